// A whole offline game in the real window, from an installed folder to the
// exit: the deals, the human's moves made with the mouse, the computer's
// answers, an undo, a restart of the round, the scoring after every round, and
// what the record files hold afterwards.

#include "game/frmScoreDisplay.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Click(QWidget* w)
{
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

// The human's move: capture a loose card of the same value when there is one,
// else trail the first card.
void HumanMove()
{
    FrmVorano& w = *frmVorano;
    for (int s = 1; s <= 4; ++s) {
        if (gHands[1][s] == 0)
            continue;
        for (int t = 1; t <= 12; ++t) {
            if (gBuildKind[t] == 0 && gCenter[t][0] != 0 && gCenter[t][0] == CardValue(gHands[1][s])) {
                Click(w.picPlay(s));
                Click(w.picCenter(t));
                Click(w.cmdDone);
                return;
            }
        }
    }
    for (int s = 1; s <= 4; ++s) {
        if (gHands[1][s] != 0) {
            Click(w.picPlay(s));
            Click(w.cmdDone);
            return;
        }
    }
}

} // namespace

class EndToEndTest : public GameTest {
protected:
    // The player quits, and starts the program again (the sample games deal
    // the same cards every time, so the game is repeatable).
    void Restart()
    {
        ASSERT_TRUE(CloseProgram());
        ResetGameState();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        gSampleMode = -1;
    }

    // Ann's program started. A tied game asks for another round; any other
    // box (a damaged record) is a fault.
    void StartAnnAllowingTies()
    {
        Install();
        AddCurrentPlayer("Ann");
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        DialogScript::Enable([](const ShownDialog& shown) {
            if (!shown.prompt.startsWith(QStringLiteral("Tie Score")))
                ADD_FAILURE() << "an unexpected box: " << shown.prompt.toStdString();
        });
    }

    // The program ends without storing anything at exit, as a crash or a
    // power loss ends it, and starts again.
    void CrashAndRestart()
    {
        frmVorano->NoSaveOnClose = -1;
        frmVorano.Unload();
        FlushDeletes();
        CloseAllChannels();
        ResetGameState();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        gSampleMode = -1;
    }

    // Plays the human's turns until the round is over.
    void PlayOutTheRound()
    {
        for (int turns = 0; gRoundOver == 0 && gTurn == 1; ++turns) {
            ASSERT_LT(turns, 60) << "the round does not end";
            HumanMove();
        }
        ASSERT_EQ(gRoundOver, -1);
    }
};

TEST_F(EndToEndTest, AWholeGameAgainstTheComputer)
{
    Install();
    AddCurrentPlayer("Ann");
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    FrmVorano& w = *frmVorano;
    // The sample games deal the same cards every time, so the game is repeatable.
    gSampleMode = -1;
    // A tied game asks for another round; every other box would be a fault.
    DialogScript::Enable([](const ShownDialog& shown) {
        if (!shown.prompt.startsWith(QStringLiteral("Tie Score")))
            ADD_FAILURE() << "an unexpected box: " << shown.prompt.toStdString();
    });

    bool undone = false;
    bool restarted = false;
    int rounds = 0;
    for (; rounds < 40; ++rounds) {
        ASSERT_TRUE(w.cmdDeal->isVisible()) << "round " << rounds;
        Click(w.cmdDeal);
        int turns = 0;
        while (gRoundOver == 0 && gTurn == 1) {
            ASSERT_LT(++turns, 60) << "the round does not end";
            if (!undone && rounds == 0 && turns == 2) {
                // Play a card, think better of it.
                const int card = gHands[1][1] != 0 ? gHands[1][1] : gHands[1][2];
                const int box = gHands[1][1] != 0 ? 1 : 2;
                Click(w.picPlay(box));
                EXPECT_EQ(gCenter[0][1], card);
                Click(w.cmdUndo);
                EXPECT_EQ(gHands[1][box], card) << "the card is back in the hand";
                EXPECT_EQ(gCenter[0][0], 0);
                undone = true;
            }
            if (!restarted && rounds == 0 && turns == 4) {
                // Restart the round from its first deal.
                const GameRecord start = GameRecord::FromBytes(Channel(kBackupChannel).Get(13));
                RestoreGame(kRoundStartRecord, kBackupChannel, 0);
                // When the computer began the round it has moved again already.
                EXPECT_EQ(gTurnCount, start.Turn == 2 ? 2 : 1);
                for (int s = 1; s <= 4; ++s)
                    EXPECT_EQ(gHands[1][s], start.Hands[1][s]);
                restarted = true;
                if (gTurn != 1)
                    continue;
            }
            HumanMove();
        }
        ASSERT_EQ(gRoundOver, -1) << "round " << rounds;
        EXPECT_TRUE(frmScoreDisplay.IsLoaded() && frmScoreDisplay->isVisible()) << "the breakdown after the round";
        if (gGameOver == -1)
            break;
    }
    ASSERT_EQ(gGameOver, -1) << "the game ends";
    // The table at the game's end: the notice whole, no turn marker left, and
    // a picture of it for a person to look at (see the table pictures).
    EXPECT_TRUE(w.lblMatch->isVisible());
    EXPECT_EQ(TextOverflow(w.lblMatch), std::string());
    EXPECT_FALSE(w.ImgTurn1->isVisible()) << "the human's turn marker";
    EXPECT_FALSE(w.ImgTurn2->isVisible()) << "the opponent's turn marker";
    const QString pictures = qEnvironmentVariable("VERRANO_PICTURES", QStringLiteral(VERRANO_BINARY_DIR "/pictures"));
    QDir().mkpath(pictures);
    EXPECT_TRUE(w.grab().save(pictures + QStringLiteral("/game-over.png")));
    EXPECT_TRUE(undone);
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(gGameScore[1] >= 21 || gGameScore[2] >= 21);
    const bool humanWon = gGameScore[1] > gGameScore[2];
    const int roundsPlayed = gRoundsPlayed;
    const int lastHumanTotal = gRoundHistory[1][std::min(roundsPlayed, 50)];

    // The snapshots of the last round are in the backup file.
    EXPECT_NE(GameRecord::FromBytes(Channel(kBackupChannel).Get(13)).Turn, 0);
    EXPECT_NE(GameRecord::FromBytes(Channel(kBackupChannel).Get(14)).Turn, 0);

    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.prompt.toStdString();
    });
    ASSERT_TRUE(CloseProgram());

    const PlayerRecord ann = PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength));
    EXPECT_EQ(ann.Name.trimmed(), QStringLiteral("Ann"));
    EXPECT_EQ(ann.Stats[0].A, 1) << "one game played";
    EXPECT_EQ(ann.Stats[0].B, humanWon ? 1 : 0);
    EXPECT_EQ(ann.Stats[0].D, 21);
    EXPECT_EQ(PlayerRecord::FromBytes(GetRecord("players.sav", kAppRecord, PlayerRecord::kLength)).Speed, 1);
    const GameRecord current = GameRecord::FromBytes(GetRecord("backup.sav", 41, GameRecord::kLength));
    EXPECT_EQ(current.GameOver, -1) << "the finished game is the player's current game";
    EXPECT_EQ(current.RoundsPlayed, roundsPlayed);
    EXPECT_EQ(current.GameScore[1], gGameScore[1]);
    const RoundsRecord history = RoundsRecord::FromBytes(GetRecord("rounds.sav", 1, RoundsRecord::kLength));
    EXPECT_EQ(history.Scores[1][std::min(roundsPlayed, 50)], lastHumanTotal);
}

TEST_F(EndToEndTest, TheStandingSurvivesARestartWhereverThePlayerQuits)
{
    StartAnnAllowingTies();

    // Quitting in the middle of a round, after two rounds have been played.
    // A game to 61 points, which three rounds never reach.
    gGamePoints = 61;
    gSampleMode = -1;
    Click(frmVorano->cmdDeal);
    PlayOutTheRound();
    Click(frmVorano->cmdDeal);
    PlayOutTheRound();
    Click(frmVorano->cmdDeal);
    ASSERT_EQ(gTurn, 1);
    HumanMove();
    ASSERT_EQ(gRoundOver, 0);
    Standing before = Standing::Now();
    ASSERT_EQ(before.roundsPlayed, 2);
    Restart();
    EXPECT_TRUE(Standing::Now() == before) << "after quitting in the middle of a round";

    // Quitting at the end of a round.
    Click(frmVorano->cmdDeal);
    PlayOutTheRound();
    before = Standing::Now();
    ASSERT_EQ(before.roundsPlayed, 3);
    Restart();
    EXPECT_TRUE(Standing::Now() == before) << "after quitting at the end of a round";

    // Quitting at the end of the game.
    for (int rounds = 0; gGameOver != -1; ++rounds) {
        ASSERT_LT(rounds, 40) << "the game does not end";
        Click(frmVorano->cmdDeal);
        PlayOutTheRound();
    }
    before = Standing::Now();
    ASSERT_EQ(before.gameOver, -1);
    Restart();
    EXPECT_TRUE(Standing::Now() == before) << "after quitting at the end of the game";

    // The next deal starts a new game.
    Click(frmVorano->cmdDeal);
    EXPECT_EQ(gGameOver, 0);
    EXPECT_EQ(gRoundsPlayed, 0);
    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.prompt.toStdString();
    });
}

TEST_F(EndToEndTest, ACrashAfterARoundsEndLosesNothingOfTheRound)
{
    StartAnnAllowingTies();

    // A game to 61 points; the player changes her mat colour on the way.
    gGamePoints = 61;
    gSampleMode = -1;
    gMatColor = 0x224466;
    Click(frmVorano->cmdDeal);
    PlayOutTheRound();
    Standing before = Standing::Now();
    ASSERT_EQ(before.roundsPlayed, 1);
    CrashAndRestart();
    EXPECT_EQ(Standing::Now(), before) << "after a crash at the end of a round";
    EXPECT_EQ(gMatColor, 0x224466) << "the player's options went to disk with the round";

    // A crash at the end of the game: the next start finds the game over,
    // and the next deal tosses for a new one.
    for (int rounds = 0; gGameOver != -1; ++rounds) {
        ASSERT_LT(rounds, 40) << "the game does not end";
        Click(frmVorano->cmdDeal);
        PlayOutTheRound();
    }
    before = Standing::Now();
    ASSERT_EQ(before.firstPlayer, 0);
    CrashAndRestart();
    EXPECT_EQ(Standing::Now(), before) << "after a crash at the end of the game";
    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.prompt.toStdString();
    });
}
