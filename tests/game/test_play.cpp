// Playing hands in the real window: the deal, captures, builds and trails made
// with the mouse, as a player makes them.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/RecordFile.h"
#include "platform/Settings.h"
#include "tests/game/GameFixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <set>

class PlayTest : public RunningGameTest {
protected:

    FrmVorano& W() { return *frmVorano; }

    void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, button, Qt::NoModifier, QPoint(10, 10));
    }

    // A position in the middle of a round: the human to move, the given
    // table piles (plain cards), hands, and the rest of the cards in the stock.
    // The hands say which play of the deal this is: equal hands when the human
    // plays first, one card more for the human when the opponent began.
    void SetPosition(std::vector<std::pair<int, int>> table, std::vector<int> human, std::vector<int> opponent,
                     int stockCards = 16)
    {
        const int held = static_cast<int>(human.size());
        ASSERT_TRUE(held == static_cast<int>(opponent.size()) || held == static_cast<int>(opponent.size()) + 1);
        Position p;
        for (const auto& [t, card] : table)
            p.table.push_back({t, {card}});
        p.human = human;
        p.hand = opponent;
        p.stock = stockCards;
        p.restTo = 2;   // the rest go to the opponent's captured pile
        p.turn = 1;
        p.firstPlayer = held == static_cast<int>(opponent.size()) ? 1 : 2;
        p.playNumber = 5 - held;
        ClearTable();
        LayPosition(p);
        RedrawTable();
        SaveTurnSnapshotForTest();
    }

    static void SaveTurnSnapshotForTest();
};

void PlayTest::SaveTurnSnapshotForTest() { SaveTurnSnapshot(); }

TEST_F(PlayTest, TheShuffleIsAPermutationAndTheDealIsPinned)
{
    RandomizeRepeatable(1);
    ShuffleDeck();
    EXPECT_EQ(gStockCount, 52);
    std::set<int> all(&gDeck[0][1], &gDeck[0][53]);
    EXPECT_EQ(all.size(), 52u);
    // The sample games and the tutorial are dealt from these.
    const int top[] = {14, 43, 18, 48, 31, 8, 36, 27, 45, 49, 37, 52};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gDeck[0][52 - i], top[i]) << i;
    RandomizeRepeatable(2);
    ShuffleDeck();
    const int top2[] = {19, 43, 7, 2, 41, 28, 45, 22, 9, 38, 50, 15};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(gDeck[0][52 - i], top2[i]) << i;
}

TEST_F(PlayTest, TheFirstDealGoesToTheFirstPlayerFirstAndFourCardsToTheTable)
{
    RandomizeRepeatable(1);
    ShuffleDeck();
    gFirstPlayer = 2;
    gFirstDeal = -1;
    DealCards();
    const int opponent[] = {14, 43, 31, 8};
    const int human[] = {18, 48, 36, 27};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(gHands[2][s], opponent[s - 1]);
        EXPECT_EQ(gHands[1][s], human[s - 1]);
    }
    const std::pair<int, int> table[] = {{3, 45}, {4, 49}, {9, 37}, {10, 52}};
    for (const auto& [t, card] : table) {
        EXPECT_EQ(gCenter[t][1], card);
        EXPECT_EQ(gCenter[t][0], CardValue(card));
        EXPECT_EQ(gPileCount[t], 1);
    }
    for (int t : {1, 2, 5, 6, 7, 8, 11, 12})
        EXPECT_EQ(gCenter[t][0], 0);
    EXPECT_EQ(gStockCount, 40);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, SixDealsEmptyTheStockAndASeventhEndsTheRound)
{
    RandomizeRepeatable(3);
    ShuffleDeck();
    gFirstPlayer = 1;
    gFirstDeal = -1;
    gRoundOver = 0;
    for (int deal = 1; deal <= 6; ++deal) {
        for (int p = 1; p <= 2; ++p)
            for (int s = 1; s <= 4; ++s) {
                gCaptured[p][++gCapturedCount[p]] = gHands[p][s];
                gHands[p][s] = 0;
            }
        DealCards();
        AnimateDeal();
        gFirstDeal = 0;
        EXPECT_EQ(gRoundOver, 0) << deal;
    }
    EXPECT_EQ(gStockCount, 0);
    DealCards();
    EXPECT_EQ(gRoundOver, -1);
}

TEST_F(PlayTest, ACaptureThatEmptiesTheTableIsASweep)
{
    SetPosition({{2, 3}, {8, 17}}, {7, 30, 12}, {26, 39});   // 3 of clubs + 4 of diamonds, taken by the 7 of clubs
    Click(W().picPlay(1));
    EXPECT_EQ(gCenter[0][1], 7);
    Click(W().picCenter(2));
    Click(W().picCenter(8));
    EXPECT_EQ(gSelected[2], 3);
    Click(W().cmdDone);
    EXPECT_EQ(gRoundPoints[1][6], 1) << "one sweep for the human";
    EXPECT_EQ(W().StatusBar1->Text(3), QStringLiteral(" 1"));
    std::set<int> captured(&gCaptured[1][1], &gCaptured[1][1] + gCapturedCount[1]);
    EXPECT_TRUE(captured.count(3) && captured.count(17) && captured.count(7));
    EXPECT_EQ(gLastCapturer, 1);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, ARefusedCaptureDropsThePilesBackAndKeepsTheCardInPlay)
{
    SetPosition({{1, 2}, {2, 3}, {5, 9}}, {7, 30}, {26, 39});
    Click(W().picPlay(1));
    Click(W().picCenter(1));
    Click(W().picCenter(2));   // 2 + 3 is not 7
    EXPECT_EQ(W().picCenter(1)->Top(), 350) << "a selected pile is raised";
    Click(W().cmdDone);
    EXPECT_EQ(W().lblMessage->text(), RuleMessageText(7));
    EXPECT_EQ(gCenter[0][1], 7) << "the card stays in play";
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(W().picCenter(1)->Top(), gCenterPos[1][1]) << "the piles drop back";
    EXPECT_EQ(gSelected[1], 0);
    // End Turn again trails the card.
    Click(W().cmdDone);
    EXPECT_EQ(gCenter[3][1], 7) << "trailed onto the first free position";
    EXPECT_EQ(gTurnCount, 2) << "the turn passed, and came back after the opponent's move";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, ABuildMadeWithTheRightButtonIsCapturedOnALaterTurn)
{
    // Hand: 3 of clubs and 8 of clubs; a 5 of hearts on the table: build 8.
    SetPosition({{4, 31}}, {3, 8, 13}, {26, 39, 52});
    Click(W().picPlay(1), Qt::RightButton);
    EXPECT_EQ(gBuildCard, 1);
    EXPECT_TRUE(W().lblCombineSelected->isVisibleTo(&W()));
    Click(W().picPlay(2), Qt::RightButton);
    EXPECT_EQ(gBuildValue, 8);
    EXPECT_EQ(gCenter[0][1], 3) << "the combined card is played";
    Click(W().picCenter(4));
    Click(W().cmdDone);
    int build = 0;
    for (int t = 1; t <= 12; ++t)
        if (gBuildKind[t] == 1)
            build = t;
    ASSERT_NE(build, 0);
    EXPECT_EQ(gCenter[build][0], 8);
    EXPECT_EQ(gPileCount[build], 2);
    EXPECT_EQ(gHands[1][0], build) << "the builder owns the build";
    EXPECT_CARDS_CONSERVED();

    // The opponent has moved meanwhile; on the human's next turn the 8 takes the build.
    ASSERT_EQ(gTurn, 1);
    ASSERT_EQ(gHands[1][2], 8);
    Click(W().picPlay(2));
    Click(W().picCenter(build));
    Click(W().cmdDone);
    const std::set<int> captured(&gCaptured[1][1], &gCaptured[1][1] + gCapturedCount[1]);
    EXPECT_TRUE(captured.count(3) && captured.count(31) && captured.count(8));
    EXPECT_EQ(gHands[1][0], 0) << "capturing a build ends its ownership";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, TrailingWhileOwningABuildIsRefusedUntilNoCardCanTakeIt)
{
    SetPosition({{2, 7}, {11, 14}}, {4, 8, 20}, {26, 39, 52});
    gCenter[2][0] = 8;   // player 1 owns a build of 8 at position 2: the 7 and the ace
    gCenter[2][2] = 14;
    gPileCount[2] = 2;
    gBuildKind[2] = 1;
    gHands[1][0] = 2;
    gCenter[11][0] = gCenter[11][1] = gPileCount[11] = 0;
    RedrawTable();
    SaveTurnSnapshot();
    Click(W().picPlay(1));   // the 4 of clubs, trailed
    Click(W().cmdDone);
    EXPECT_EQ(W().lblMessage->text(), RuleMessageText(15));
    EXPECT_EQ(gHands[1][1], 4) << "the card goes back to the hand";
    EXPECT_EQ(gCenter[0][0], 0);
    EXPECT_EQ(gTurn, 1);

    // With no 8 left in hand the same trail goes through.
    gHands[1][2] = 0;
    SaveTurnSnapshot();
    RedrawTable();
    Click(W().picPlay(1));
    Click(W().cmdDone);
    EXPECT_NE(W().lblMessage->text(), RuleMessageText(15));
    EXPECT_EQ(gCenter[1][1], 4);
}

TEST_F(PlayTest, ABuildPastTenCardsIsRefused)
{
    SetPosition({}, {1, 10, 30}, {26, 39, 52});
    // A multiple build of 10 holding ten cards at position 3, and a 10 and an ace.
    gCenter[3][0] = 10;
    gBuildKind[3] = 2;
    const int cards[] = {2, 8, 3, 7, 4, 6, 5, 18, 19, 42};
    gPileCount[3] = 10;
    for (int k = 0; k < 10; ++k)
        gCenter[3][k + 1] = cards[k];
    gCenter[5][0] = 9;
    gCenter[5][1] = 35;
    gPileCount[5] = 1;
    RedrawTable();
    SaveTurnSnapshot();
    // The ace combined with the 9 on the table, declared as 10, adding to the full build.
    Click(W().picPlay(1), Qt::RightButton);
    Click(W().picPlay(2), Qt::RightButton);
    Click(W().picCenter(3));
    Click(W().picCenter(5));
    Click(W().cmdDone);
    EXPECT_EQ(W().lblMessage->text(), RuleMessageText(18));
    EXPECT_EQ(gPileCount[3], 10);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gCenter[0][1], 1) << "the card stays in play";
}

TEST_F(PlayTest, ABuildOnAFullTableTakesThePlaceOfItsFirstPile)
{
    // Twelve piles; the 2 of clubs joins the 5 of hearts at position 7 as a 7.
    std::vector<std::pair<int, int>> table;
    const int cards[] = {9, 10, 11, 12, 22, 24, 31, 35, 36, 37, 38, 39};
    for (int t = 1; t <= 12; ++t)
        table.push_back({t, cards[t - 1]});
    SetPosition(table, {2, 7}, {26, 52});
    Click(W().picPlay(1), Qt::RightButton);
    Click(W().picPlay(2), Qt::RightButton);
    Click(W().picCenter(7));
    Click(W().cmdDone);
    EXPECT_EQ(gBuildKind[7], 1);
    EXPECT_EQ(gCenter[7][0], 7);
    EXPECT_EQ(gCenter[7][1], 2) << "the played card at the bottom";
    EXPECT_EQ(gCenter[7][2], 31);
    EXPECT_EQ(gHands[1][0], 7);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, ClicksOutOfTurnAreIgnored)
{
    SetPosition({{2, 3}}, {7, 30}, {26, 39});
    gTurn = 2;
    Click(W().picPlay(1));
    EXPECT_EQ(gCenter[0][0], 0);
    gTurn = 1;
    gBusy = -1;
    Click(W().picPlay(1));
    EXPECT_EQ(gCenter[0][0], 0);
    gBusy = 0;
    Click(W().picPlay(1));
    Click(W().picPlay(2));
    EXPECT_EQ(W().lblMessage->text(), RuleMessageText(17)) << "a second card while one is in play";
}

namespace {

// Eleven face cards on table positions 1..11: the jacks, the queens, and three kings.
std::vector<std::pair<int, int>> ElevenFaceCards()
{
    const int faces[] = {11, 24, 37, 50, 12, 25, 38, 51, 13, 26, 39};
    std::vector<std::pair<int, int>> table;
    for (int t = 1; t <= 11; ++t)
        table.push_back({t, faces[t - 1]});
    return table;
}

} // namespace

TEST_F(PlayTest, WhenTheHumanHasNoMoveLeftTheRoundEnds)
{
    // The computer trails its 9 onto the last free position; the human's 2 and
    // 3 can then neither capture nor build, and no card can be trailed.
    SetPosition(ElevenFaceCards(), {2, 3}, {9});
    gTurn = 2;
    gLastCapturer = 1;
    const int stock = gStockCount;
    frmVorano->cmdDeal->hide();
    ComputerTurn();
    EXPECT_EQ(gCapturedCount[1], 12) << "the 9 was trailed, and the human, who captured last, took the twelve "
                                        "table cards";
    EXPECT_EQ(gRoundOver, -1) << "the round ended";
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gBusy, 0);
    EXPECT_TRUE(W().cmdDeal->isVisible());
    EXPECT_EQ(gHands[1][1], 2) << "the cards still in hand stay there";
    EXPECT_EQ(gHands[1][2], 3);
    EXPECT_EQ(gStockCount, stock) << "and so do those in the stock";
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(gCenter[t][0], 0) << "the last capturer took the table";
    EXPECT_CARDS_CONSERVED();
    EXPECT_EQ(gRoundCounts[1][1], gCapturedCount[1]) << "the majorities count the captured cards";
    EXPECT_TRUE(W().lblMessage->text().startsWith(QStringLiteral("Round over: "))) << W().lblMessage->text().toStdString();
    EXPECT_TRUE(W().StatusMsg->isVisible());
    EXPECT_EQ(W().StatusMsg->text(),
              QStringLiteral("The table is full and none of your cards can capture or build: the round ends here."));
}

// A full table after one player's trail, where the other holds the four and
// the five and the table offers only two threes among face cards: the rules
// would take the four with both threes as a double build of five, but no
// player can declare that build (the table offers no five to make with a
// four), so the player has no move left. Either player: the round ends with
// the reason shown.
TEST_F(PlayTest, APlayerWhoseOnlyBuildCannotBeDeclaredHasNoMoveLeft)
{
    std::vector<std::pair<int, int>> table;
    const int cards[11] = {11, 24, 37, 50, 12, 25, 38, 51, 13, 3, 16};
    for (int t = 1; t <= 11; ++t)
        table.push_back({t, cards[t - 1]});
    struct Case {
        int blocked;   // the player left without a move
        const char* why;
    };
    const Case cases[] = {
        {1, "The table is full and none of your cards can capture or build: the round ends here."},
        {2, "The table is full and none of my cards can capture or build: the round ends here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        frmVorano->cmdDeal->hide();
        if (c.blocked == 1) {
            SetPosition(table, {4, 5}, {9, 10});
            // The human cannot start the build: the table gives a four no way to make five.
            Click(W().picPlay(1), Qt::RightButton);
            Click(W().picPlay(2), Qt::RightButton);
            EXPECT_EQ(W().lblMessage->text(), RuleMessageText(kRuleNothingToBuildWith));
            EXPECT_EQ(gCenter[0][0], 0);
            gTurn = 2;
            ComputerTurn();
        } else {
            SetPosition(table, {9, 10}, {4, 5});
            Click(W().picPlay(1));
            Click(W().cmdDone);
        }
        EXPECT_EQ(gRoundOver, -1) << "the round ended";
        EXPECT_EQ(gTurn, 0);
        EXPECT_EQ(gStockCount, 16) << "the stock stays";
        EXPECT_EQ(CardValue(gHands[c.blocked][1]), 4) << "the cards in hand stay";
        EXPECT_TRUE(W().cmdDeal->isVisible());
        EXPECT_TRUE(W().lblMessage->text().startsWith(QStringLiteral("Round over: "))) << W().lblMessage->text().toStdString();
        EXPECT_TRUE(W().StatusMsg->isVisible());
        EXPECT_EQ(W().StatusMsg->text(), QString::fromLatin1(c.why));
        EXPECT_CARDS_CONSERVED();
    }
}

TEST_F(PlayTest, ARestoredGameWhereTheHumanHasNoMoveEndsItsRound)
{
    auto table = ElevenFaceCards();
    table.push_back({12, 9});
    SetPosition(table, {2, 3}, {10});
    GameToRecord();
    PutGameRecord(4);
    ClearTable();
    frmVorano->cmdDeal->hide();
    RestoreGame(4, kBackupChannel, 0);
    EXPECT_EQ(gRoundOver, -1);
    EXPECT_EQ(gTurn, 0);
    EXPECT_TRUE(W().cmdDeal->isVisible());
    EXPECT_EQ(gHands[1][1], 2);
    EXPECT_EQ(gCenter[12][1], 9) << "nobody captured in the round: the table stays";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, AHumanWhoCanStillBuildOnAFullTablePlaysOn)
{
    // The ace on the table and the human's 2 make a build of 3, taken by the 3 later.
    auto table = ElevenFaceCards();
    table.push_back({12, 1});
    SetPosition(table, {2, 3}, {9, 10});
    EXPECT_FALSE(EndRoundIfBlocked());
    EXPECT_EQ(gRoundOver, 0);
    Click(W().picPlay(1), Qt::RightButton);
    Click(W().picPlay(2), Qt::RightButton);
    Click(W().picCenter(12));
    Click(W().cmdDone);
    EXPECT_EQ(gHands[1][0], 12) << "the human owns the build of 3";
    EXPECT_EQ(gCenter[12][0], 3);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, AClickOnAnEmptyHandSlotDoesNothing)
{
    SetPosition({{2, 3}}, {7, 30}, {26, 39});
    gHands[1][2] = 0;
    gHands[1][3] = 30;   // slots 2 and 4 empty
    RedrawTable();
    for (int button : {vbLeftButton, vbRightButton}) {
        HandBoxMouseDown(2, button);
        HandBoxMouseDown(4, button);
        EXPECT_EQ(gCenter[0][0], 0) << button;
        EXPECT_EQ(gPileCount[0], 0) << button;
        EXPECT_EQ(gBuildCard, 0) << button;
        EXPECT_FALSE(W().cmdDone->isVisible()) << button;
    }
    // Nor while a build is under way.
    HandBoxMouseDown(1, vbRightButton);
    ASSERT_EQ(gBuildCard, 1);
    HandBoxMouseDown(2, vbRightButton);
    EXPECT_EQ(gBuildCard, 1) << "the build is still under way";
    EXPECT_NE(W().lblMessage->text(), RuleMessageText(9));
    EXPECT_EQ(gCenter[0][0], 0);
}

TEST_F(PlayTest, AFailedWriteDuringPlayIsReportedAndTheGameGoesOn)
{
    SetPosition({{2, 3}}, {7, 30}, {26, 39});
    // The disk is full: "backup.sav" takes no more writes.
    CloseChannel(kBackupChannel);
    OpenChannel(kBackupChannel, QStringLiteral("/dev/full"), GameRecord::kLength);
    DialogScript::AnswerButton(vbOK);
    Click(W().picPlay(1));   // the 7, trailed
    Click(W().cmdDone);      // the computer answers; the human's next turn cannot be stored
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Here's the problem:\r\nError  61\r\n: Disk full"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gBusy, 0);
    EXPECT_CARDS_CONSERVED();
    // The game goes on: the human plays the next card.
    Click(W().picPlay(2));
    EXPECT_EQ(gCenter[0][1], 30);
}

TEST_F(PlayTest, TheSecondPlayersFourthPlayDealsNewHands)
{
    SetPosition({{2, 3}}, {5}, {}, 8);
    gFirstPlayer = 2;
    gPlayNumber = 4;
    RedrawTable();
    Click(W().picPlay(1));
    Click(W().cmdDone);
    EXPECT_EQ(gStockCount, 0) << "the last eight cards were dealt";
    EXPECT_EQ(gPlayNumber, 1);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(PlayTest, SampleGamesGoRoundTenGamesAndStartAtOne)
{
    gPlayerName = "Ann";
    gSampleMode = -1;
    const struct {
        QString stored;
        int expected;
        bool box;
    } cases[] = {{"10", 1, true}, {"0", 1, false}, {"4", 5, false}};
    for (const auto& c : cases) {
        SaveSetting("Brindlow", "Verrano-Options", "Ann", c.stored);
        gGameOver = -1;
        DialogScript::ClearLog();
        if (c.box)
            DialogScript::AnswerButton(vbOK);
        gTurn = 0;
        // Only the start of NewGame matters here: stop before the computer moves.
        gClosing = -1;
        NewGame();
        gClosing = 0;
        EXPECT_EQ(gSampleGameNo, c.expected) << c.stored.toStdString();
        EXPECT_EQ(GetSetting("Brindlow", "Verrano-Options", "Ann"), QString::number(c.expected));
        ASSERT_EQ(DialogScript::Log().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Sample Games"));
        }
        gBusy = 0;
    }
    gSampleMode = 0;
}
