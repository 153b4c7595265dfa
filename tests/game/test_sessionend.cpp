// The ends of the program that do not come through its close box: the signals
// a desktop sends at a logout or a shutdown, the session manager's requests,
// and the display going away. The real program in a process of its own on a
// private X server, and the program's window in this process.

#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modSessionEnd.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/Wait.h"
#include "shell/frmOptions.h"
#include "shell/frmTip.h"
#include "shell/modMenuCommands.h"
#include "tests/game/DesktopFixture.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kKeyF2 = 0xffbf;   // the X keysym of F2
const QString kTitle = QStringLiteral("Verrano by Brindlow");

QStringList TempSoundFiles(const QString& dataPath)
{
    return QDir(dataPath).entryList({QStringLiteral("*.tmp")}, QDir::Files);
}

// The standing of a game that has just begun: no round played, nothing scored.
Standing NewGameStanding(int gamePoints)
{
    Standing s{0, 0, gamePoints, 0, {}, {}, {}};
    for (int p = 1; p <= 2; ++p)
        s.history[p].assign(50, 0);
    return s;
}

} // namespace

class SessionEndTest : public GameTest {
protected:
    void TearDown() override
    {
        UnhookSessionEnds();
        GameTest::TearDown();
    }

    // Ann's options and match standing as she changed them in this run.
    void ChangeOptionsAndStanding()
    {
        gMatColor = 0x336699;
        gGameScore[1] = 7;
        gGameScore[2] = 12;
        gRoundsPlayed = 2;
        gGameOver = 0;
    }

    // What a start finds of them (the round history goes to disk at a
    // round's end, not at a close).
    void ExpectStoredAfterRestart(const Standing& before)
    {
        ResetGameState();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        EXPECT_EQ(gMatColor, 0x336699);
        EXPECT_EQ(gGameScore[1], before.score[1]);
        EXPECT_EQ(gGameScore[2], before.score[2]);
        EXPECT_EQ(gRoundsPlayed, before.roundsPlayed);
        EXPECT_EQ(gGameOver, before.gameOver);
    }

    // A modal window open when the signal comes is closed (and may be gone)
    // while its modal wait still runs.
    static void ExpectClosedMeanwhile(Form& form)
    {
        const QPointer<Form> window(&form);
        EXPECT_TRUE(PollUntil([&window] { return window.isNull() || !window->isVisible(); }, 10));
    }

    // Waits until the program has closed: the signal's end runs from the event loop.
    static bool Closed() { return PollUntil([] { return !frmVorano.IsLoaded(); }, 20); }
};

TEST_F(SessionEndTest, EachEndSignalClosesTheProgramAsItsCloseBoxDoesWithNoQuestion)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Under nohup or in the background this suite starts with the signal ignored.
        const DefaultSignalAction byDefault(signal);
        ResetGameState();
        UnhookSessionEnds();
        QDir(DataPath()).removeRecursively();
        StartWithPlayer();
        HookSessionEnds();
        ChangeOptionsAndStanding();
        const Standing before = Standing::Now();
        DialogScript::ClearLog();

        raise(signal);
        ASSERT_TRUE(Closed());
        FlushDeletes();
        EXPECT_TRUE(DialogScript::Log().empty()) << "no question asked";
        EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
        const GameRecord game = GameRecord::FromBytes(GetRecord("backup.sav", 41, GameRecord::kLength));
        EXPECT_EQ(game.RoundsPlayed, 2);
        EXPECT_EQ(PlayerRecord::FromBytes(GetRecord("players.sav", kAppRecord, PlayerRecord::kLength)).Speed, 1);
        ExpectStoredAfterRestart(before);
        frmVorano->NoSaveOnClose = -1;
        frmVorano.Unload();
        FlushDeletes();
        CloseAllChannels();
        UnhookSessionEnds();
    }
}

TEST_F(SessionEndTest, ASignalDuringAnActionEndsItsWaitsAndClosesOnceItReturns)
{
    StartWithPlayer();
    HookSessionEnds();
    ChangeOptionsAndStanding();
    const Standing before = Standing::Now();

    // An action that holds gBusy and waits, as a deal or the computer's turn does.
    QTimer::singleShot(10, [] { raise(SIGTERM); });
    SetTimeScale(1);
    QElapsedTimer t;
    t.start();
    bool loadedAfterTheWait = false;
    RunHandler([&] {
        gBusy = -1;
        Pause(30);
        loadedAfterTheWait = frmVorano.IsLoaded();
    });
    SetTimeScale(0);
    EXPECT_LT(t.elapsed(), 5000) << "the signal cuts the wait short";
    EXPECT_TRUE(loadedAfterTheWait) << "the action ends before the window closes";
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded()) << "closed when the action returned";
    ExpectStoredAfterRestart(before);
}

TEST_F(SessionEndTest, ASignalClosesAnOpenMessageBoxAsItsCancelButtonDoes)
{
    StartWithPlayer();
    HookSessionEnds();
    ChangeOptionsAndStanding();
    const Standing before = Standing::Now();

    // A real box this time, in its own modal loop.
    DialogScript::Disable();
    QTimer::singleShot(10, [] { raise(SIGTERM); });
    int answer = 0;
    RunHandler([&] {
        answer = MsgBox(QStringLiteral("Restart this game?"), vbYesNo | vbQuestion, QStringLiteral("Restart"));
    });
    // Any box the close would bring up now takes its cancel answer unseen.
    const int later = MsgBox(QStringLiteral("Another question?"), vbYesNo);
    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.prompt.toStdString();
    });
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(later, vbNo);
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());
    ExpectStoredAfterRestart(before);
}

TEST_F(SessionEndTest, ASignalClosesAnOpenDialogAsItsCloseBoxDoes)
{
    StartWithPlayer();
    HookSessionEnds();
    ChangeOptionsAndStanding();
    const Standing before = Standing::Now();

    // The preferences dialog is open when the session ends.
    bool shown = false;
    ModalScript::Act(QStringLiteral("frmOptions"), [&](Form& form) {
        shown = form.isVisible();
        raise(SIGTERM);
        ExpectClosedMeanwhile(form);
    });
    RunHandler([] { SettingsMenuCommand(3, 0); });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmOptions.IsLoaded());
    ASSERT_TRUE(Closed());
    FlushDeletes();
    ExpectStoredAfterRestart(before);
}

TEST_F(SessionEndTest, ASignalDuringTheTutorialEndsTheProgram)
{
    StartWithPlayer();
    HookSessionEnds();
    frmTip->Show();
    ASSERT_EQ(gTutorialMode, -1);
    raise(SIGTERM);
    ASSERT_TRUE(Closed());
    FlushDeletes();
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_EQ(PlayerRecord::FromBytes(GetRecord("players.sav", kAppRecord, PlayerRecord::kLength)).Speed, 1);
}

TEST_F(SessionEndTest, ASignalWhileTheProgramStartsIsCarriedOutOnceItHasStarted)
{
    Install();
    HookSessionEnds();
    // A first run: the signal comes while the player dialog is open.
    bool asked = false;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form& form) {
        asked = true;
        raise(SIGTERM);
        ExpectClosedMeanwhile(form);
    });
    StartProgram();
    EXPECT_TRUE(asked);
    ASSERT_TRUE(Closed());
    FlushDeletes();
    EXPECT_FALSE(frmTip.IsLoaded()) << "no tutorial is left open";
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    EXPECT_TRUE(DialogScript::Log().empty());
}

// ---- The real program, ended by the desktop --------------------------------------

class DesktopEndTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (IsSkipped())
            return;
        // Ann's last game is over: five rounds, 23 to 15. Her cards slide in
        // one step and the computer thinks for a tenth of a second, so that a
        // deal is quick.
        AddCurrentPlayer("Ann", [](PlayerRecord& r) {
            r.MoveSteps = 1;
            r.Speed = 6;
        });
        GameRecord over;
        over.PlayerCount = 2;
        over.GameOver = -1;
        over.GamePoints = 21;
        over.RoundsPlayed = 5;
        over.GameScore[1] = 23;
        over.GameScore[2] = 15;
        over.RoundTable[0][1] = 3;
        over.RoundTable[0][2] = 1;
        over.Description = QString(30, QLatin1Char(' '));
        PutRecord("backup.sav", CurrentGameRecord(1), over.ToBytes());
        RoundsRecord history;
        const int rounds[3][6] = {{}, {0, 5, 4, 6, 3, 5}, {0, 2, 4, 1, 5, 3}};
        for (int p = 1; p <= 2; ++p)
            for (int r = 1; r <= 5; ++r)
                history.Scores[p][r] = rounds[p][r];
        PutRecord("rounds.sav", 1, history.ToBytes());
    }

    // Starts a new game in the running program with F2; true once the deal's
    // snapshot is on disk. The program is ready for keys once its window has
    // its icon, which it gets when start-up is over; the first key after
    // start-up only arms the keys, and one that comes while the cards are
    // dealt is ignored: F2 again until it deals.
    bool DealANewGame()
    {
        if (!PollUntil([this] { return display_.HasWindow(kTitle, true); }, 60))
            return false;
        const auto dealt = [this] {
            return GameRecord::FromBytes(GetRecord("backup.sav", kLatestSnapshotRecord, GameRecord::kLength)).Turn != 0;
        };
        for (int presses = 0; presses < 8 && !dealt(); ++presses)
            if (!display_.PressKey(kTitle, kKeyF2) || PollUntil(dealt, 5))
                break;
        return dealt();
    }

    // The standing the next start finds.
    Standing StandingAfterRestart()
    {
        ResetGameState();
        StartProgram();
        EXPECT_TRUE(frmVorano.IsLoaded());
        return Standing::Now();
    }
};

TEST_F(DesktopEndTest, SigtermStoresTheNewGameAndEndsTheProgram)
{
    RealProgram program(home_.Root(), display_.Name());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(DealANewGame()) << program.Errors().toStdString();

    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitFinished(30)) << "still running after SIGTERM";
    EXPECT_TRUE(program.EndedNormally(0)) << program.Errors().toStdString();
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    EXPECT_EQ(StandingAfterRestart(), NewGameStanding(21));
}

TEST_F(DesktopEndTest, TheSessionManagersSaveRequestStoresTheGameAndItsQuitEndsTheProgram)
{
    TestSessionManager manager;
    ASSERT_TRUE(manager.Listening());
    RealProgram program(home_.Root(), display_.Name(), manager.Address());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(manager.WaitForClient(60)) << program.Errors().toStdString();
    ASSERT_TRUE(DealANewGame()) << program.Errors().toStdString();

    // A checkpoint: the program stores and runs on.
    ASSERT_TRUE(manager.SaveYourself(false, 30)) << program.Errors().toStdString();
    const GameRecord stored = GameRecord::FromBytes(GetRecord("backup.sav", CurrentGameRecord(1), GameRecord::kLength));
    EXPECT_EQ(stored.GameOver, 0) << "the new game is the player's current game";
    EXPECT_EQ(stored.RoundsPlayed, 0);
    EXPECT_EQ(stored.GameScore[1], 0);
    EXPECT_FALSE(program.WaitFinished(0));

    // The logout: the program is told to quit and ends as its close box ends it.
    manager.Die();
    ASSERT_TRUE(program.WaitFinished(30)) << "still running after the session manager's quit";
    EXPECT_TRUE(program.EndedNormally(0)) << program.Errors().toStdString();
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    EXPECT_EQ(StandingAfterRestart(), NewGameStanding(21));
}

TEST_F(DesktopEndTest, LosingTheDisplayStoresTheGame)
{
    RealProgram program(home_.Root(), display_.Name());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(DealANewGame()) << program.Errors().toStdString();

    display_.Kill();
    ASSERT_TRUE(program.WaitFinished(30)) << "still running without its display";
    EXPECT_TRUE(program.EndedNormally(1)) << program.Errors().toStdString();
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    EXPECT_EQ(StandingAfterRestart(), NewGameStanding(21));
}
