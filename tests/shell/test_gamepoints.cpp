// The game-point setup: the target, going on with the current game or
// starting a new one, and telling the other side online.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "shell/frmMatch.h"
#include "tests/shell/ShellFixture.h"

#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Checks the parser directly, without a dialog. The cases sit on both sides of each limit: 20 is
// too few and 21 is accepted, 32767 is accepted and 32768 is too many. Empty text and a negative
// number count as too few, so they share a verdict with 20. Spaces are ignored even between
// digits, so " 2 5" gives 25.
TEST(GamePoints, TheTargetTyped)
{
    const struct {
        const char* text;
        GamePointsCheck::Verdict verdict;
        int points;
    } cases[] = {
        {"21", GamePointsCheck::Accepted, 21},   {"25", GamePointsCheck::Accepted, 25},
        {"32767", GamePointsCheck::Accepted, 32767}, {"20", GamePointsCheck::TooFew, 0},
        {"", GamePointsCheck::TooFew, 0},        {"-30", GamePointsCheck::TooFew, 0},
        {"32768", GamePointsCheck::TooMany, 0},  {"40000", GamePointsCheck::TooMany, 0},
        {"99999", GamePointsCheck::TooMany, 0},  {" 2 5", GamePointsCheck::Accepted, 25},
    };
    for (const auto& c : cases) {
        const GamePointsCheck check = CheckGamePoints(QString::fromLatin1(c.text));
        EXPECT_EQ(check.verdict, c.verdict) << c.text;
        // The points are compared only for accepted text; the 0 in the refused cases is a filler
        // that nothing checks.
        if (c.verdict == GamePointsCheck::Accepted) {
            EXPECT_EQ(check.points, c.points) << c.text;
        }
    }
    EXPECT_EQ(GamePointsLine(25), QStringLiteral("MP # 25"));
}

// Each test starts with the main form loaded, a game running and a target of 21. Tests that need
// another state change the globals before they first touch frmMatch, because the dialog takes its
// text and its visible buttons from them.
class GamePointsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartProgram();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use a
        // main form that was not loaded.
        ASSERT_TRUE(frmVorano.IsLoaded());
        gGameOver = 0;   // a game runs
        gGamePoints = 21;
    }

    QString TargetPanel() const { return frmVorano->StatusBar1->Text(kPanelMatch); }

    // Types the target and presses a button of the dialog.
    void Enter(const QString& text, QPushButton* FrmMatch::*button)
    {
        // Dereferencing frmMatch loads the dialog if it is not loaded yet, so a test can call this
        // again after an earlier press has closed it.
        FrmMatch& f = *frmMatch;
        f.txtPoints->setText(text);
        Click(f.*button);
    }

    const QString tooFew_ = QStringLiteral("A game is completed when a player reaches a minimum of 21 points. Please "
                                           "set the game points to 21 or higher.");
};

TEST_F(GamePointsTest, ContinuingTakesATargetOf21OrMore)
{
    FrmMatch& f = *frmMatch;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Game Point Setup"));
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("21"));
    EXPECT_TRUE(f.cmdCancel->isVisibleTo(&f));
    // Despite its name, cmdCancel is the button that goes on with the current game: it takes the
    // typed target and leaves gDialogCancelled at 0.
    Enter(QStringLiteral("25"), &FrmMatch::cmdCancel);
    EXPECT_FALSE(frmMatch.IsLoaded());
    EXPECT_EQ(gGamePoints, 25);
    EXPECT_EQ(gPlayerRecord.Extra[0], 25);
    EXPECT_EQ(gGameOver, 0) << "the game goes on";
    EXPECT_EQ(gDialogCancelled, 0);
    EXPECT_EQ(TargetPanel(), QStringLiteral("Game:  25 points"));
}

TEST_F(GamePointsTest, TooSmallOrTooLargeATargetIsRefused)
{
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {QStringLiteral("20"), tooFew_},
        {QString(), tooFew_},
        {QStringLiteral("40000"), QStringLiteral("A game can be played to at most 32767 points. Please set the game "
                                                 "points to 32767 or lower.")},
    };
    for (const auto& c : cases) {
        // Both buttons must apply the same limits, so each bad text is tried with each of them.
        for (auto button : {&FrmMatch::cmdCancel, &FrmMatch::cmdStart}) {
            DialogScript::ClearLog();
            // The answer is queued before the click because the message box opens while the click
            // is being handled.
            DialogScript::AnswerButton(vbOK);
            Enter(c.text, button);
            ASSERT_EQ(DialogScript::Log().size(), 1u) << c.text.toStdString();
            EXPECT_EQ(DialogScript::Log()[0].prompt, c.message);
            EXPECT_EQ(DialogScript::Log()[0].style, vbOKOnly);
            EXPECT_TRUE(frmMatch.IsLoaded());
            // A refusal keeps the dialog open and puts the current target back in the field, so
            // the bad text is gone before the next pass.
            EXPECT_EQ(frmMatch->txtPoints->text(), QStringLiteral("21"));
            EXPECT_EQ(gGamePoints, 21);
            EXPECT_EQ(gGameOver, 0);
        }
    }
}

TEST_F(GamePointsTest, TheCloseBoxKeepsThePreviousTarget)
{
    gGamePoints = 30;
    // A valid, a too small and an empty entry are all dropped alike. No answer is queued, since
    // closing must not bring up the range message.
    for (const char* typed : {"25", "5", ""}) {
        FrmMatch& f = *frmMatch;
        f.txtPoints->setText(QString::fromLatin1(typed));
        gDialogCancelled = 0;
        // The panel is blanked first, so the text expected below can only come from the close.
        frmVorano->StatusBar1->SetText(kPanelMatch, QString());
        f.close();
        EXPECT_FALSE(frmMatch.IsLoaded());
        EXPECT_EQ(gDialogCancelled, -1);
        EXPECT_EQ(gGamePoints, 30) << typed;
        EXPECT_EQ(TargetPanel(), QStringLiteral("Game:  30 points")) << "the status bar is refreshed";
        // Clears the closed dialog's pending deletion before the next pass loads a new one.
        FlushDeletes();
    }
}

TEST_F(GamePointsTest, StartingANewGameResetsTheMatch)
{
    // Every value set here differs from the one expected after the reset, so a field that the
    // reset missed would show up.
    gRoundsPlayed = 3;
    gRoundOver = 0;
    gFirstPlayer = 2;
    gGameScore[1] = 14;
    gGameScore[2] = 9;
    gRoundHistory[1][2] = 5;
    gSampleMode = -1;
    Enter(QStringLiteral("31"), &FrmMatch::cmdStart);
    EXPECT_FALSE(frmMatch.IsLoaded());
    EXPECT_EQ(gGamePoints, 31);
    EXPECT_EQ(gGameOver, -1) << "no game runs: the Game menu deals the new one";
    EXPECT_EQ(gRoundsPlayed, 0);
    EXPECT_EQ(gRoundOver, -1);
    EXPECT_EQ(gFirstPlayer, 0);
    EXPECT_EQ(gGameScore[1], 0);
    EXPECT_EQ(gGameScore[2], 0);
    EXPECT_EQ(gRoundHistory[1][2], 0);
    EXPECT_EQ(gSampleMode, 0);
    EXPECT_EQ(frmVorano->StatusBar1->Text(kPanelPlayerScore), QStringLiteral(" 0 "));
    EXPECT_EQ(TargetPanel(), QStringLiteral("Game:  31 points"));
}

TEST_F(GamePointsTest, WithNoGameRunningOnlyANewGameIsOffered)
{
    // Both globals are set before the dialog loads, since it decides then whether to show
    // cmdCancel and which target to fill in.
    gGameOver = -1;
    gGamePoints = 40;
    FrmMatch& f = *frmMatch;
    EXPECT_FALSE(f.cmdCancel->isVisibleTo(&f));
    EXPECT_TRUE(f.cmdStart->isVisibleTo(&f));
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("40"));
    EXPECT_TRUE(f.lblMatch->text().startsWith(QStringLiteral("To set up the number of points it takes to win a game")));
}

TEST_F(GamePointsTest, OnlyDigitsCanBeTyped)
{
    FrmMatch& f = *frmMatch;
    f.txtPoints->setText(QStringLiteral("2"));
    // Puts the cursor after the 2 with nothing selected, so the keys that follow append: 2 and
    // then 7 gives 27.
    f.txtPoints->end(false);
    DialogScript::AnswerButton(vbOK);
    QTest::keyClick(f.txtPoints, Qt::Key_A);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Enter a number"));
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("2"));
    QTest::keyClicks(f.txtPoints, QStringLiteral("7"));
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("27"));
    QTest::keyClick(f.txtPoints, Qt::Key_Backspace);
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("2"));
    // The minus sign passes the key filter without a message; a negative target is caught later by
    // the range check, as too few.
    QTest::keyClick(f.txtPoints, Qt::Key_Minus);
    EXPECT_EQ(f.txtPoints->text(), QStringLiteral("2-"));
    EXPECT_EQ(DialogScript::Log().size(), 1u);
    // The field holds "2-" here, so only three of the six digits fit.
    QTest::keyClicks(f.txtPoints, QStringLiteral("123456"));
    EXPECT_EQ(f.txtPoints->text().size(), 5) << "five characters at most";
}

TEST_F(GamePointsTest, OnlineContinuingTellsTheOtherSide)
{
    std::vector<std::pair<QString, int>> sent;
    // SendLine belongs to the class and not to one dialog, so the replacement stays in force for
    // every dialog loaded below. It is put back at the end because the lambda refers to the local
    // list.
    const auto realSender = FrmMatch::SendLine;
    FrmMatch::SendLine = [&](const QString& line, int& socket) { sent.emplace_back(line, socket); };
    gNetGame = kNetJoined;
    gNetRole = kNetHost;
    Enter(QStringLiteral("25"), &FrmMatch::cmdCancel);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, QStringLiteral("MP # 25")) << "the sending routine ends it with a line feed";
    EXPECT_EQ(sent[0].second, 1);

    // Starting a new game sends nothing, nor does continuing offline.
    Enter(QStringLiteral("26"), &FrmMatch::cmdStart);
    gNetGame = kNetOffline;
    // Starting a new game has just set gGameOver to -1; it goes back to 0 so that the next dialog
    // again has a game to continue.
    gGameOver = 0;
    Enter(QStringLiteral("27"), &FrmMatch::cmdCancel);
    EXPECT_EQ(sent.size(), 1u);
    FrmMatch::SendLine = realSender;
}

TEST_F(GamePointsTest, TheRemoteSideOfAnOnlineGameCannotSetTheTarget)
{
    gNetGame = kNetJoined;
    gNetRole = kNetRemote;
    gDialogCancelled = 0;
    DialogScript::AnswerButton(vbOK);
    frmMatch->ShowModal();   // a dialog that opened would go unanswered and fail the test
    EXPECT_FALSE(frmMatch.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Only the host of an Internet game can set its game points."));
    EXPECT_EQ(gDialogCancelled, -1) << "the Game menu then does nothing more";
    EXPECT_EQ(gGamePoints, 21);

    // The host can.
    FlushDeletes();
    gNetRole = kNetHost;
    // Loading alone is enough to show that the host is let in, so the dialog is never run modally
    // and needs no answer.
    frmMatch.get();
    EXPECT_TRUE(frmMatch.IsLoaded());
}
