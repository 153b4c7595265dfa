// The menu commands and the keyboard: what each menu item does and refuses,
// the key tables through real key presses on the table, and the user's
// manual in the help window.

#include "game/frmPic.h"
#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/RecordFile.h"
#include "platform/Socket.h"
#include "platform/StatusBar.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "shell/frmMatch.h"
#include "shell/frmMenu.h"
#include "shell/frmOptions.h"
#include "shell/modBackground.h"
#include "shell/frmSave.h"
#include "shell/frmTip.h"
#include "shell/modMenuCommands.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <set>
#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Each test starts with the program running, Ann at the table, no game dealt, the keyboard not yet
// armed and an empty dialog log. The game's globals used here as switches hold -1 for on and 0 for
// off, so they are compared with those numbers and not with true.
class CommandsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithPlayer();
        QApplication::processEvents();
        // Cleared last, so that the counts of boxes in the tests leave out whatever the start-up
        // showed.
        DialogScript::ClearLog();
    }
    void TearDown() override
    {
        // The help window and the address override are not part of the main form, so they are put
        // away here before the base fixture unloads the rest.
        CloseHelp();
        SetMachineAddressesOverride(std::nullopt);
        ShellTest::TearDown();
    }

    // Fetches the form anew at each use. A reference kept across CloseProgram and StartProgram
    // would point to the form from before the restart.
    static FrmVorano& W() { return *frmVorano; }

    // A key pressed on the table, as the player presses it.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to the main form whatever has the focus, and the call returns after the
        // handler has run, dialogs included. Answers and modal scripts must therefore be queued
        // before it.
        QTest::keyClick(frmVorano.get(), key, modifiers);
    }

    // The first sample game dealt, the human to play.
    void DealSampleGame()
    {
        // The sample mode makes item 0 deal a prepared game instead of a random one, so that the
        // tests can name hand slots and turns.
        gSampleMode = -1;
        GameMenuCommand(0);
        ASSERT_EQ(gTurn, 1);
        ASSERT_EQ(gBusy, 0);
    }

    // The prompts shown so far, for the failure messages: a box nobody expected is then named in
    // the test's output.
    static QStringList Shown()
    {
        QStringList shown;
        for (const ShownDialog& d : DialogScript::Log())
            shown << d.prompt;
        return shown;
    }

    // Reads the record from the file, so a test sees what was written and not what the globals
    // hold. As the tests use the file, slot n is record n and its round start n + 20; 11 and 12
    // are turn snapshots, 13 is the start of the current round, and 31 and up are the numbers
    // typed with Ctrl+Shift+S.
    QByteArray Backup(int n) const { return GetRecord(QStringLiteral("backup.sav"), n, GameRecord::kLength); }
    // Writing a record past the end makes the file longer, so an unchanged size shows that no
    // record was added.
    qint64 BackupSize() const { return QFileInfo(DataPath() + QStringLiteral("backup.sav")).size(); }
};

// What a message box is expected to show. An empty title stands for the program's own title, which
// ExpectOneBox fills in.
struct Box {
    QString prompt;
    int style;
    QString title;
};

void ExpectOneBox(const Box& box, const char* what)
{
    // The count is asserted before the first entry is read: with an empty log the function returns
    // here instead of indexing past the end, and a second box fails the case as well.
    ASSERT_EQ(DialogScript::Log().size(), 1U) << what;
    const ShownDialog& d = DialogScript::Log()[0];
    EXPECT_EQ(d.kind, QStringLiteral("MsgBox")) << what;
    EXPECT_EQ(d.prompt, box.prompt) << what;
    EXPECT_EQ(d.style, box.style) << what;
    EXPECT_EQ(d.title, box.title.isEmpty() ? AppTitle() : box.title) << what;
}

} // namespace

// ---- Refusals ---------------------------------------------------------------

TEST_F(CommandsTest, TheRefusalsOfEveryMenu)
{
    const Box onlineTutorial{QStringLiteral("The tutorial and Sample Games are not available while playing online."),
                             vbInformation, QStringLiteral("Verrano Online")};
    const Box ongoing{QStringLiteral("This feature is not available during an ongoing Internet game.") + kCrLf +
                          QStringLiteral("It tends to make opponents unhappy."),
                      vbInformation, QStringLiteral("Internet Game Ongoing")};
    // One row sets every global that decides about a refusal, so no row depends on what the row
    // before it left behind.
    struct Case {
        const char* what;
        int netGame, netRole, devMode, roundOver, turn, turnCount;
        int menu, item;
        std::optional<Box> box;   // none: the command goes through without a box
    };
    // In netGame 0 is offline, 1 a joined game and 99 a connection being made; in netRole 1 is the
    // host and 0 the remote side. Each label tells who asks for what.
    const Case cases[] = {
        {"no game: save", 0, 0, 0, -1, 0, 0, kGameMenu, 4,
         Box{QStringLiteral("There's no game to save!"), vbOKOnly, QStringLiteral("Unable to Save")}},
        {"no turn yet: previous turn", 0, 0, 0, 0, 1, 0, kGameMenu, 7,
         Box{QStringLiteral("No previous turn to backup to."), vbInformation, QStringLiteral("Previous Turn")}},
        {"host: tutorial", 1, 1, 0, 0, 1, 1, kHelpMenu, 1, onlineTutorial},
        {"remote: sample game", 1, 0, 0, 0, 1, 1, kHelpMenu, 2, onlineTutorial},
        {"connecting: tutorial", 99, 1, 0, -1, 0, 0, kHelpMenu, 1, onlineTutorial},
        {"host: peek between rounds", 1, 1, 0, -1, 0, 0, kHelpMenu, 3, ongoing},
        {"remote: running tally in a round", 1, 0, 0, 0, 1, 1, kHelpMenu, 6, ongoing},
        {"offline: no internet game to save", 0, 0, 0, 0, 1, 1, kInternetMenu, 3,
         Box{QStringLiteral("There's no Internet game to save!"), vbOKOnly, QStringLiteral("Verrano Online")}},
        {"host: no round to back up in", 1, 1, 0, -1, 1, 1, kInternetMenu, 6,
         Box{QStringLiteral("No previous turn to restore!"), vbCritical, QString()}},
        {"host: backing up at turn 0 shows nothing", 1, 1, 0, 0, 1, 0, kInternetMenu, 6, std::nullopt},
        {"host: nothing to restart", 1, 1, 0, 0, 1, 0, kInternetMenu, 7,
         Box{QStringLiteral("No current game to restart! Start a new game."), vbCritical,
             QStringLiteral("Verrano Online Game")}},
    };
    for (const Case& c : cases) {
        gNetGame = c.netGame;
        gNetRole = c.netRole;
        gDevMode = c.devMode;
        gRoundOver = c.roundOver;
        gTurn = c.turn;
        gTurnCount = c.turnCount;
        const bool peek = gShowOpponentCards;
        DialogScript::ClearLog();
        // Queued before the command, because the command does not return until its box is
        // answered. A row without a box queues nothing, so that no answer is left over for the
        // next row.
        if (c.box)
            DialogScript::AnswerButton(vbOK);
        switch (c.menu) {
        case kGameMenu: GameMenuCommand(c.item); break;
        case kHelpMenu: HelpMenuCommand(c.item, 0); break;
        default: InternetMenuCommand(c.item); break;
        }
        if (c.box)
            ExpectOneBox(*c.box, c.what);
        else
            EXPECT_TRUE(DialogScript::Log().empty()) << c.what;
        EXPECT_EQ(gShowOpponentCards, peek) << c.what;
        // The tutorial rows would open the tip window if the command went through, so its absence
        // shows that the refusal stopped the command and did not merely comment on it.
        EXPECT_FALSE(frmTip.IsLoaded()) << c.what;
    }
    // The tests use kNetRemote for "no net game" as well as for the remote role, so this puts the
    // program back offline before the teardown.
    gNetGame = gNetRole = kNetRemote;
    gTurn = 0;
}

TEST_F(CommandsTest, OnlineTheDeveloperModeLetsTheHelpItemsThrough)
{
    gNetGame = kNetJoined;
    gNetRole = kNetHost;
    gRoundOver = 0;
    gDevMode = -1;
    // Peek is a switch that turns over at each call. The second call, without the developer mode,
    // leaves it at -1; had it gone through, the value would be 0 again.
    HelpMenuCommand(3, 0);   // peek
    EXPECT_EQ(gShowOpponentCards, -1);
    EXPECT_TRUE(DialogScript::Log().empty());
    gDevMode = 0;
    DialogScript::AnswerButton(vbOK);
    HelpMenuCommand(3, 0);
    EXPECT_EQ(gShowOpponentCards, -1) << "refused without the developer mode";
    EXPECT_EQ(DialogScript::Log().size(), 1U);
    gNetGame = gNetRole = kNetRemote;
}

TEST_F(CommandsTest, InTheTutorialTheMenusAreLeftAloneButTheDeveloperPreviousTurnAsksForATurn)
{
    DealSampleGame();
    ASSERT_EQ(gTurnCount, 1);
    // The deal leaves the turn count at 1. It is set to 0 by hand so that the count cannot tell
    // which snapshot to take, and the developer mode has to ask for it.
    gTurnCount = 0;
    gDevMode = -1;
    // The restore dialog is modal: the script picks the previous-turn box and confirms, and then
    // the queued text "2" answers the question that follows.
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(kPreviousTurnBox));
        Click(frmSave->cmdSave);
    });
    DialogScript::AnswerText(QStringLiteral("2"));
    GameMenuCommand(5);
    ASSERT_FALSE(DialogScript::Log().empty());
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("TurnCount 1 or 2?"));
    // The flag marks a restore that is under way; left set, it would carry over into the turns
    // played afterwards.
    EXPECT_EQ(gRestoringTurn, 0);
    EXPECT_CARDS_CONSERVED();
}

// ---- Save, restore, previous turn, restart ------------------------------------

TEST_F(CommandsTest, SaveWritesTheSlotAndItsRoundStartWithTheDescriptionPadded)
{
    DealSampleGame();
    Click(W().picPlay(1));
    Click(W().cmdDone);
    ASSERT_EQ(gTurn, 1);
    // Taken after a turn has been played. Record 13 still holds the deal while slot 3 will hold
    // the table as it is now, so the two saved records can be told apart.
    const QByteArray roundStart = Backup(13);

    // The click on the box chooses slot 3 and comes first; the text then becomes its description,
    // and cmdSave ends the dialog.
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(3));
        frmSave->Text1(3)->setText(QStringLiteral("Lunch"));
        Click(frmSave->cmdSave);
    });
    // Set to 0 so that the -1 expected below can come from nothing but the save.
    gKeysArmed = 0;
    GameMenuCommand(4);
    EXPECT_EQ(gKeysArmed, -1) << "saving arms the keys";
    const GameRecord saved = GameRecord::FromBytes(Backup(3));
    // The description field is 30 characters wide: "Lunch" has 5 and gets 25 blanks. A text of 40
    // is cut to 30, as the last check of this part shows.
    EXPECT_EQ(saved.Description, QStringLiteral("Lunch") + QString(25, QLatin1Char(' ')));
    EXPECT_EQ(saved.Hands[1][1], gHands[1][1]);
    EXPECT_EQ(saved.Turn, 1);
    EXPECT_EQ(Backup(23), roundStart) << "record n + 20 is the round start as it was";
    EXPECT_EQ(SaveDescriptionField(QString(40, QLatin1Char('x'))), QString(30, QLatin1Char('x')));

    // Restored after more play: the table of the save is back, the round
    // start with it.
    const int savedCard = gHands[1][2];
    // Playing the card from slot 2 changes the very slot that is compared after the restore;
    // without this move the comparison would hold even if nothing were restored.
    Click(W().picPlay(2));
    Click(W().cmdDone);
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(3));
        Click(frmSave->cmdSave);
    });
    GameMenuCommand(5);
    EXPECT_EQ(gHands[1][2], savedCard);
    EXPECT_EQ(Backup(13), roundStart);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(CommandsTest, ACancelledSaveWritesNothing)
{
    DealSampleGame();
    // Both the slot's bytes and the file's size are noted, since a write could change a record in
    // place or add one at the end.
    const qint64 size = BackupSize();
    const QByteArray slot1 = Backup(1);
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) { Click(frmSave->Command2); });
    GameMenuCommand(4);
    EXPECT_EQ(gDialogCancelled, 0) << "save clears the flag";
    EXPECT_EQ(Backup(1), slot1);
    EXPECT_EQ(BackupSize(), size);

    // The same cancel ends differently here: item 4 clears the flag itself, while item 5 leaves -1
    // behind. The Ctrl+R key, tested further down, clears it after calling the restore.
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) { Click(frmSave->Command2); });
    GameMenuCommand(5);
    EXPECT_EQ(gDialogCancelled, -1) << "restore leaves the flag for its caller";
}

TEST_F(CommandsTest, PreviousTurnAndRestartGoByTheTurnCount)
{
    DealSampleGame();
    // Positions of this game told apart by the human's first card: the first
    // card swapped with the second (record 11), third (12) or fourth (13).
    GameToRecord();
    // A copy, because each restore below reads another record into the global one.
    const GameRecord base = gGameRecord;
    // Writes a variant of the game to record n and returns the card that will then lie in the
    // human's slot 1. Swapping two cards of one hand keeps the pack complete, so the check for
    // conserved cards still holds after a restore.
    const auto put = [this, &base](int n, int slot) {
        GameRecord g = base;
        std::swap(g.Hands[1][1], g.Hands[1][slot]);
        PutRecord(QStringLiteral("backup.sav"), n, g.ToBytes());
        return base.Hands[1][slot];
    };
    struct Case {
        int item, turnCount, record;
    };
    // Item 7 goes back a turn, and the turn count picks the snapshot: 3 and 1 are odd and read
    // record 11, 2 is even and reads record 12. Item 8 restarts the round from record 13 whatever
    // the count.
    const Case cases[] = {{7, 3, 11}, {7, 2, 12}, {7, 1, 11}, {8, 4, 13}};
    for (const Case& c : cases) {
        // Written afresh for every case, since a command that restores a game may also change the
        // snapshots. The index below is the record less 11: record 12 is expected[1], the card
        // that came from slot 3.
        const int expected[] = {put(11, 2), put(12, 3), put(13, 4)};
        const QByteArray roundStart = Backup(13);
        gTurnCount = c.turnCount;
        GameMenuCommand(c.item);
        EXPECT_EQ(gHands[1][1], expected[c.record - 11]) << c.item << " at turn " << c.turnCount;
        EXPECT_EQ(gRestoringTurn, 0);
        EXPECT_EQ(Backup(13), roundStart) << "the round start stays";
        if (c.item == 8) {
            // The count of 4 set above gives way to 1, the count at the start of the round.
            EXPECT_EQ(gTurnCount, 1);
        }
        EXPECT_CARDS_CONSERVED();
    }
    EXPECT_TRUE(DialogScript::Log().empty()) << Shown().join(QStringLiteral(" | ")).toStdString();
}

// ---- The mended faults ---------------------------------------------------------

TEST_F(CommandsTest, CommandsThatReplaceTheGameAreIgnoredWhileTheComputerMoves)
{
    DealSampleGame();
    const int rounds = gRoundsPlayed;
    int tried = 0;
    // Keys and menu items arrive while the computer's turn waits.
    QTimer probe;
    // A timer of interval 0 fires whenever the program handles events. The click on cmdDone runs
    // the computer's whole turn before it returns, so the probe gets in during the pauses of that
    // turn.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Waits for the moment when the computer is about to move, and acts once. tried is set
        // before the first key, because a command that handled events would let the timer call
        // this again.
        if (gBusy != -1 || gTurn != 2 || tried != 0)
            return;
        tried = gTurnCount;
        Key(Qt::Key_F2);
        Key(Qt::Key_F2, Qt::ControlModifier);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        Key(Qt::Key_R, Qt::ControlModifier);
        Key(Qt::Key_P, Qt::ControlModifier);
        Key(Qt::Key_F4);
        Key(Qt::Key_F7);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_F12);
        // These are the items that deal, restore, step back or leave. No answers or scripts are
        // queued for them, so one that got through would show up in the log, the tip window, the
        // turn or the turn count.
        for (int item : {0, 1, 2, 5, 7, 8, 12})
            GameMenuCommand(item);
        HelpMenuCommand(1, 0);
        HelpMenuCommand(2, 0);
        InternetMenuCommand(9);
    });
    probe.start();
    Click(W().picPlay(1));
    Click(W().cmdDone);
    probe.stop();
    // Without this check the test would also pass if the probe had never met the state it waits
    // for.
    ASSERT_NE(tried, 0) << "the computer's turn was reached";
    EXPECT_TRUE(DialogScript::Log().empty()) << Shown().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(frmVorano.IsLoaded()) << "Exit waits as well";
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_EQ(gTurn, 1) << "the computer finished its move";
    // tried holds the turn count at the moment of the attempt. The finished move adds one; a new
    // deal or a restore would have set some other count.
    EXPECT_EQ(gTurnCount, tried + 1) << "the game went on: no new game or restore";
    EXPECT_EQ(gRoundsPlayed, rounds);
    EXPECT_CARDS_CONSERVED();

    // Once the computer has moved, Exit closes the program.
    GameMenuCommand(12);
    // Gives the program the chance to carry out a close that it has put off until the events are
    // handled.
    QApplication::processEvents();
    EXPECT_FALSE(frmVorano.IsLoaded());
}

TEST_F(CommandsTest, ExitDoesNothingWhileTheComputersTurnRuns)
{
    // Exit is asked for at every step of the action: while the human's card
    // moves after End Turn, in the pause before the computer moves, while
    // "My turn" shows, and in the pause after its move.
    const struct {
        // prepare runs before the probe is started and begin while it runs, so Exit is tried
        // during the action named in what and not during its preparation.
        const char* what;
        std::function<void()> prepare;
        std::function<void()> begin;
        std::set<std::pair<int, int>> steps;   // (gBusy, gTurn) of the steps that must be tried
    } cases[] = {
        {"End Turn", [] { Click(W().picPlay(1)); }, [] { Click(W().cmdDone); }, {{0, 1}, {0, 2}, {-1, 2}}},
        // The second sample game: the computer leads.
        {"a deal where the computer goes first", [] { gGameOver = -1; }, [] { Key(Qt::Key_F2); },
         {{-1, 2}, {0, 1}}},
    };
    DealSampleGame();
    // An unarmed keyboard would swallow the first key, and F2 or F12 would then seem to be refused
    // for the wrong reason.
    gKeysArmed = -1;
    for (const auto& c : cases) {
        std::set<std::pair<int, int>> tried;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // With no handler running the table is idle, and Exit would rightly close the program,
            // so the probe holds back then.
            if (!frmVorano.IsLoaded() || HandlersRunning() == 0)
                return;
            // Unlike the probe of the test before, this one tries at every chance. The set keeps
            // each pair of states once, and the loop below makes sure that none of the required
            // ones was missed.
            tried.insert({gBusy, gTurn});
            Key(Qt::Key_F12);
            GameMenuCommand(12);
        });
        c.prepare();
        probe.start();
        c.begin();
        probe.stop();
        // A form that had been closed might still wait for its deletion. Running the pending
        // deletes first makes such a late close visible to the check of IsLoaded.
        FlushDeletes();

        ASSERT_TRUE(frmVorano.IsLoaded()) << c.what << ": Exit did nothing";
        EXPECT_EQ(gClosing, 0) << c.what << ": no close is left waiting";
        for (const auto& step : c.steps)
            EXPECT_EQ(tried.count(step), 1U) << c.what << ": tried at gBusy " << step.first << ", turn " << step.second;
        EXPECT_EQ(gTurn, 1) << c.what << ": the computer has moved";
        EXPECT_TRUE(DialogScript::Log().empty()) << Shown().join(QStringLiteral(" | ")).toStdString();
        EXPECT_CARDS_CONSERVED();
    }

    // The window's close box, at the same moment, still closes the program
    // once the move is over.
    bool refused = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // close() returns false when the form declines, which is the answer wanted here. The test
        // of gClosing keeps the timer from asking again while a close is already waiting.
        if (gTurn == 2 && gBusy == 0 && frmVorano.IsLoaded() && gClosing == 0)
            refused = !frmVorano->close();
    });
    closer.start();
    Click(W().picPlay(1));
    Click(W().cmdDone);
    closer.stop();
    FlushDeletes();
    EXPECT_TRUE(refused) << "the close waited for the move";
    EXPECT_FALSE(frmVorano.IsLoaded()) << "and was carried out after it";
}

TEST_F(CommandsTest, AFailedSaveIsReported)
{
    DealSampleGame();
    // "backup.sav" on a full disk.
    const QString path = Channel(kBackupChannel).Path();
    CloseChannel(kBackupChannel);
    // On Linux a write to /dev/full fails with "no space left", which gives the full disk without
    // filling one. The channel's own path was noted above so that it can be opened again.
    OpenChannel(kBackupChannel, QStringLiteral("/dev/full"), GameRecord::kLength);
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(2));
        Click(frmSave->cmdSave);
    });
    DialogScript::AnswerButton(vbOK);
    GameMenuCommand(4);
    // Ctrl+Shift+S fails the same way.
    DialogScript::AnswerText(QStringLiteral("31"));
    DialogScript::AnswerButton(vbOK);
    // Set by hand, so that the key below is not used up for waking the keyboard.
    gKeysArmed = -1;
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The real file is back before the first assertion, so a failure below does not leave the
    // channel on the full device for the teardown.
    CloseChannel(kBackupChannel);
    OpenChannel(kBackupChannel, path, GameRecord::kLength);

    QStringList problems;
    // The log also holds the question for the record number. Counting message boxes alone leaves
    // the two reports, one for the menu and one for the key.
    for (const ShownDialog& d : DialogScript::Log())
        if (d.kind == QStringLiteral("MsgBox"))
            problems << d.prompt;
    ASSERT_EQ(problems.size(), 2) << Shown().join(QStringLiteral(" | ")).toStdString();
    for (const QString& p : problems) {
        EXPECT_EQ(p, QStringLiteral("Here's the problem:\r\nError  61\r\n: Disk full"));
        EXPECT_EQ(DialogScript::Log().back().style, vbExclamation);
    }
}

TEST_F(CommandsTest, ScoringPointsWorksAsTheFirstThingDone)
{
    // Makes sure that nothing has woken the keyboard yet: the menu item must work without a key
    // before it. The item is a switch, so the second call hides the text again.
    ASSERT_EQ(gKeysArmed, 0);
    HelpMenuCommand(7, 0);
    EXPECT_TRUE(W().lblScoring->isVisible());
    EXPECT_TRUE(W().lblScoring->text().contains(QStringLiteral("Most cards captured")));
    HelpMenuCommand(7, 0);
    EXPECT_FALSE(W().lblScoring->isVisible());
}

TEST_F(CommandsTest, CtrlShiftSTakesOnlyAWholeRecordNumber)
{
    DealSampleGame();
    gKeysArmed = -1;
    const qint64 size = BackupSize();
    // Too small, not a number, too many digits, empty as after Cancel, a fraction, and 32768, one
    // above the highest number taken.
    for (const char* answer : {"0", "-5", "abc", "99999999", "", "31.5", "32768"}) {
        DialogScript::ClearLog();
        DialogScript::AnswerText(QString::fromLatin1(answer));
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(DialogScript::Log().size(), 1U) << answer;
        EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Enter a slot number to save this game (31-)"));
        EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Tutorial Game"));
        EXPECT_EQ(BackupSize(), size) << answer << ": nothing written";
    }
    DialogScript::AnswerText(QStringLiteral("31"));
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const GameRecord written = GameRecord::FromBytes(Backup(31));
    // "Tutorial  31" has 12 characters, and 18 blanks fill the field of 30.
    EXPECT_EQ(written.Description, QStringLiteral("Tutorial  31") + QString(18, QLatin1Char(' ')));
    EXPECT_EQ(written.Hands[1][1], gHands[1][1]);

    // Brought back with Ctrl+Shift+R, after the table has moved on.
    const int card = gHands[1][1];
    // The card leaves slot 1, so the refused answers below can be seen to restore nothing, and the
    // good one to bring it back.
    Click(W().picPlay(1));
    Click(W().cmdDone);
    for (const char* answer : {"-5", "abc"}) {
        DialogScript::ClearLog();
        DialogScript::AnswerText(QString::fromLatin1(answer));
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(DialogScript::Log().size(), 1U) << answer;
        EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Enter the record number to restore a game (31-)"));
        EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Tutorial Game"));
        EXPECT_NE(gHands[1][1], card) << answer;
    }
    // Blanks around the number are dropped, while "3 1" in the table below, with a blank inside,
    // is refused.
    DialogScript::AnswerText(QStringLiteral(" 31 "));
    Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(gHands[1][1], card);
    EXPECT_CARDS_CONSERVED();

    // A result of 0 means "no record", so 0 itself can never be chosen. Leading zeros do no harm;
    // a plus sign or an exponent is refused although it could be read as a number.
    const struct {
        const char* text;
        int n;
    } numbers[] = {{"1", 1}, {"32767", 32767}, {"0031", 31}, {"+5", 0}, {"3 1", 0}, {"1e3", 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(TypedRecordNumber(QString::fromLatin1(n.text)), n.n) << n.text;
}

TEST_F(CommandsTest, RestoringARecordWithoutAGameLeavesTheTableAsItIs)
{
    DealSampleGame();
    gKeysArmed = -1;
    // Record 39 holds the empty game a new player starts with; 38 lies
    // between written records and was never written; 500 lies past the end.
    ClearGameRecord();
    // Record 39 lies beyond the end of the file at this point, and the gap up to it reads as zero
    // bytes. That is how record 38 comes to exist without having been written.
    PutGameRecord(39);
    ASSERT_EQ(Backup(38), QByteArray(GameRecord::kLength, '\0'));
    const qint64 size = BackupSize();
    ASSERT_LT(size, 500LL * GameRecord::kLength);

    // What a restore would replace is noted first: hand, turn, counts, the texts on the table and
    // the three snapshots. A refusal that came after part of the work would show in one of them.
    const int hand[] = {gHands[1][1], gHands[1][2], gHands[1][3], gHands[1][4]};
    const int turn = gTurn;
    const int turnCount = gTurnCount;
    const QString turnText = W().lblTurn->text();
    const QString match = W().StatusBar1->Text(kPanelMatch);
    const QByteArray snapshots[] = {Backup(11), Backup(12), Backup(13)};
    for (const char* answer : {"38", "39", "500"}) {
        DialogScript::ClearLog();
        // Two answers for two boxes: the number for the question, then OK for the refusal. The
        // refusal is therefore entry 1 of the log.
        DialogScript::AnswerText(QString::fromLatin1(answer));
        DialogScript::AnswerButton(vbOK);
        Key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(DialogScript::Log().size(), 2U) << answer << ": " << Shown().join(" | ").toStdString();
        EXPECT_EQ(DialogScript::Log()[1].prompt, QStringLiteral("There's no game to restore!")) << answer;
        EXPECT_EQ(DialogScript::Log()[1].title, QStringLiteral("Unable to Restore")) << answer;
        EXPECT_EQ(gTurn, turn) << answer;
        EXPECT_EQ(gTurnCount, turnCount) << answer;
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(gHands[1][s], hand[s - 1]) << answer << ": hand slot " << s;
        EXPECT_EQ(gGamePoints, 21) << answer;
        EXPECT_EQ(W().lblTurn->text(), turnText) << answer;
        EXPECT_EQ(W().StatusBar1->Text(kPanelMatch), match) << answer;
        EXPECT_EQ(Backup(11), snapshots[0]) << answer << ": the turn snapshots stay";
        EXPECT_EQ(Backup(12), snapshots[1]) << answer;
        EXPECT_EQ(Backup(13), snapshots[2]) << answer;
        EXPECT_EQ(BackupSize(), size) << answer;
        EXPECT_CARDS_CONSERVED();
    }

    // The game goes on from where it was.
    Click(W().picPlay(1));
    // Looking unchanged is not enough, the round must also be playable. The human's move and the
    // computer's reply together add one to the turn count.
    Click(W().cmdDone);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gTurnCount, turnCount + 1);
}

// What the manual says a restart in the middle of a round keeps: the game's
// standing, not the round on the table; Restart Current Round, given as the
// first key after the start (Ctrl wakes the keyboard), deals the round left
// again from its deal.
TEST_F(CommandsTest, AfterARestartInARoundRestartCurrentRoundDealsItAgain)
{
    DealSampleGame();
    gKeysArmed = -1;
    // Record 13 is read right after the deal and kept as the yardstick for the hand that the
    // restart has to bring back.
    const GameRecord dealt = GameRecord::FromBytes(Backup(13));
    Click(W().picPlay(1));
    Click(W().cmdDone);
    ASSERT_EQ(gTurn, 1);
    // If the hand still equalled the deal, the comparison at the end would prove nothing.
    ASSERT_NE(gHands[1][1], dealt.Hands[1][1]) << "a card has been played since the deal";
    const int points = gGamePoints;
    ASSERT_TRUE(CloseProgram());

    // A new process would start with fresh globals. Resetting them here makes sure that whatever
    // returns after StartProgram was read from the files.
    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gRoundOver, -1);
    EXPECT_EQ(gGameOver, 0) << "the game goes on";
    EXPECT_EQ(gGamePoints, points);
    EXPECT_TRUE(W().cmdDeal->isVisible());
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(gHands[1][s], 0) << "the hand is not on the table: slot " << s;

    ASSERT_EQ(gKeysArmed, 0);
    DialogScript::AnswerButton(vbYes);
    // QTest sends the press of Ctrl itself before that of F2. Ctrl arms the keyboard, and F2 then
    // already acts, unlike a plain F2 given as the first key.
    Key(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Restart this game?"));
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gTurnCount, 1);
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(gHands[1][s], dealt.Hands[1][s]) << "the hand as dealt: slot " << s;
    EXPECT_CARDS_CONSERVED();
}

// ---- Keys -----------------------------------------------------------------------

TEST_F(CommandsTest, TheFirstKeyOnlyArmsTheKeyboard)
{
    Key(Qt::Key_F2);
    EXPECT_EQ(gTurn, 0) << "the first key does nothing else";
    EXPECT_EQ(gKeysArmed, -1);
    // Set between the two presses, so that the deal started by the second is a prepared one.
    gSampleMode = -1;
    Key(Qt::Key_F2);
    EXPECT_NE(gTurn, 0) << "the second starts the game";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(CommandsTest, PlainKeys)
{
    gKeysArmed = -1;
    Key(Qt::Key_F11);
    EXPECT_TRUE(W().StatusBar1->isHidden());
    Key(Qt::Key_F11);
    EXPECT_FALSE(W().StatusBar1->isHidden());

    Key(Qt::Key_F1);
    ASSERT_NE(HelpBrowser(), nullptr);
    EXPECT_EQ(HelpBrowser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));

    // The dialogs are modal, so the script that closes each one is queued before its key is
    // pressed. shown tells whether the key opened the form of that name.
    for (const auto& [key, form] : {std::pair{Qt::Key_F5, "frmSpeed"}, std::pair{Qt::Key_F3, "frmMatch"},
                                    std::pair{Qt::Key_F6, "frmOptions"}}) {
        bool shown = false;
        // Each is closed by its close box, which changes nothing.
        ModalScript::Act(QString::fromLatin1(form), [&shown](Form& f) {
            shown = true;
            f.close();
        });
        Key(key);
        EXPECT_TRUE(shown) << form;
    }

    Key(Qt::Key_Space);
    EXPECT_TRUE(W().lblScoring->isVisible());
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(W().lblScoring->isVisible()) << "the space bar with any modifiers";

    // The menu panel is opened directly, so that Escape has something to put away.
    W().picPanel->show();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(W().picPanel->isHidden());

    // Shift+F2 and Alt+F2 do nothing; F2 deals.
    gSampleMode = -1;
    Key(Qt::Key_F2, Qt::ShiftModifier);
    Key(Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(gTurn, 0);
    Key(Qt::Key_F2);
    ASSERT_EQ(gTurn, 1);

    // Backspace takes the card in play back into the hand.
    const int card = gHands[1][1];
    Click(W().picPlay(1));
    // Checks that the click took the card out of the hand; otherwise Backspace would have nothing
    // to return, and the next comparison would hold by itself.
    ASSERT_EQ(gHands[1][1], 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(gHands[1][1], card);
    EXPECT_EQ(gCenter[0][0], 0);
    EXPECT_CARDS_CONSERVED();
    EXPECT_TRUE(DialogScript::Log().empty()) << Shown().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CommandsTest, CtrlKeys)
{
    gKeysArmed = -1;
    // Each answer is queued just before its key, and No declines both the shuffle and the restart,
    // so the state stays as it was. The log lists the boxes in the order of the keys.
    DialogScript::AnswerButton(vbNo);
    Key(Qt::Key_F5, Qt::ControlModifier);
    DialogScript::AnswerButton(vbOK);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    DialogScript::AnswerButton(vbNo);
    Key(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::Log().size(), 3U);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Randomize?"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Random"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbYesNo);
    EXPECT_EQ(DialogScript::Log()[1].prompt, QStringLiteral("What are you trying to Delete?"));
    EXPECT_EQ(DialogScript::Log()[2].prompt, QStringLiteral("Restart this game?"));
    EXPECT_EQ(DialogScript::Log()[2].title, QStringLiteral("Restart"));

    bool named = false;
    ModalScript::Act(QStringLiteral("frmName"), [&named](Form& f) {
        named = true;
        f.close();
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(named);

    DialogScript::ClearLog();
    // No game has been dealt in this test, so the refusal is the proof that Ctrl+S reaches the
    // save command.
    DialogScript::AnswerButton(vbOK);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("There's no game to save!"));

    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) { Click(frmSave->Command2); });
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(gDialogCancelled, 0) << "Ctrl+R clears the cancel the restore left";
}

TEST_F(CommandsTest, TheTutorialAndOnlineLeaveOutKeys)
{
    gKeysArmed = -1;
    gSampleMode = -1;
    // Set directly, without starting the tutorial, so that the key tables alone decide what
    // happens here.
    gTutorialMode = -1;
    Key(Qt::Key_F2);
    Key(Qt::Key_F11);
    EXPECT_EQ(gTurn, 0) << "F-keys do nothing in the tutorial";
    EXPECT_FALSE(W().StatusBar1->isHidden());
    Key(Qt::Key_Space);
    EXPECT_TRUE(W().lblScoring->isVisible()) << "the space bar still works";
    DialogScript::AnswerButton(vbOK);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(DialogScript::Log().size(), 1U) << "and the Ctrl keys";
    gTutorialMode = 0;

    // The remote side of an online game: F2, F4 and Ctrl+Backspace do nothing.
    gNetGame = kNetJoined;
    gNetRole = kNetRemote;
    DialogScript::ClearLog();
    Key(Qt::Key_F2);
    Key(Qt::Key_F4);
    Key(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(gTurn, 0);
    EXPECT_TRUE(DialogScript::Log().empty()) << Shown().join(QStringLiteral(" | ")).toStdString();

    // While connecting, plain keys above 40 are ignored.
    gNetGame = kNetConnecting;
    gNetRole = kNetHost;
    Key(Qt::Key_F11);
    EXPECT_FALSE(W().StatusBar1->isHidden());
    // The same key works once the connection state is gone, so it was that state which held it
    // back. F11 has key code 122, above the limit of 40.
    gNetGame = gNetRole = kNetRemote;
    Key(Qt::Key_F11);
    EXPECT_TRUE(W().StatusBar1->isHidden());
}

TEST_F(CommandsTest, TheDeveloperModeAnswersTwoNamesInExactCase)
{
    gKeysArmed = -1;
    // The whole name is compared as it stands: other letter cases and a trailing blank do not
    // match, and neither does an ordinary player's name.
    const struct {
        const char* name;
        bool toggles;
    } names[] = {{"Zevi", true},       {"Vizova Zevi", true}, {"zevi", false},
                 {"ZEVI", false},      {"Vizova zevi", false}, {"Ann", false},
                 {"Zevi ", false}};
    for (const auto& n : names) {
        gPlayerName = QString::fromLatin1(n.name);
        gDevMode = 0;
        // The first press switches the mode on for a matching name and the second switches it off.
        // For the other names both presses leave 0.
        Key(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(gDevMode, n.toggles ? -1 : 0) << n.name;
        Key(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(gDevMode, 0) << n.name;
    }
    gPlayerName = QStringLiteral("Ann");
}

// ---- The help window and the web links -----------------------------------------

TEST_F(CommandsTest, TheManualOpensAtTheTopicAskedFor)
{
    // The topic is looked up by name. An empty or unknown one falls back to the first page instead
    // of failing, and a topic may point to a place within a page, as "Connect" does.
    const struct {
        const char* topic;
        const char* url;
    } topics[] = {
        {"", "qrc:/help/index.html"},
        {"Connect", "qrc:/help/online.html#connect"},
        {"scoring", "qrc:/help/scoring.html"},
        {"no such topic", "qrc:/help/index.html"},
    };
    for (const auto& t : topics) {
        ShowHelp(QString::fromLatin1(t.topic));
        ASSERT_NE(HelpBrowser(), nullptr) << t.topic;
        EXPECT_EQ(HelpBrowser()->source(), QUrl(QString::fromLatin1(t.url))) << t.topic;
        EXPECT_FALSE(HelpBrowser()->toPlainText().isEmpty()) << t.topic;
    }
    ShowHelp(QStringLiteral("Connect"));
    EXPECT_TRUE(HelpBrowser()->toPlainText().contains(QStringLiteral("Connecting")));
}

// The manual's page on playing online names the host's command to deal as
// the Internet menu shows it, before a game and during one, with its key, and
// tells the joining player to click Deal.
TEST_F(CommandsTest, TheManualTellsBothPlayersHowAnOnlineRoundIsDealt)
{
    // The rows are made from a state filled in by hand, so no connection is needed. Row 9 is read
    // twice, before a game and, with gameOver at 0, during one, because its caption changes.
    MenuState host;
    host.netGame = kNetJoined;
    host.netRole = kNetHost;
    const QString first = MenuRows(kInternetMenu, host).value(9);
    host.gameOver = 0;
    const QString next = MenuRows(kInternetMenu, host).value(9);
    // A row is its caption, a tab and its key. The check also catches a missing row, for which
    // value() gives an empty text without a tab.
    ASSERT_TRUE(first.contains(QLatin1Char('\t')) && next.contains(QLatin1Char('\t')));
    ShowHelp(QStringLiteral("Connect"));
    ASSERT_NE(HelpBrowser(), nullptr);
    const QStringList paragraphs = HelpBrowser()->toPlainText().split(QLatin1Char('\n'));
    // Both texts must stand in the same paragraph, so that words scattered over the page do not
    // count. An empty result makes the checks below fail.
    const auto paragraphWith = [&paragraphs](const QString& a, const QString& b) {
        for (const QString& p : paragraphs)
            if (p.contains(a) && p.contains(b))
                return p;
        return QString();
    };
    const QString dealing = paragraphWith(first.section(QLatin1Char('\t'), 0, 0), QStringLiteral("Internet menu"));
    EXPECT_TRUE(dealing.contains(first.section(QLatin1Char('\t'), 1))) << dealing.toStdString();
    EXPECT_TRUE(dealing.contains(next.section(QLatin1Char('\t'), 0, 0))) << dealing.toStdString();
    EXPECT_FALSE(paragraphWith(QStringLiteral("joining player clicks"), QStringLiteral("Deal")).isEmpty());
}

TEST_F(CommandsTest, EveryLinkOfTheManualLeadsToAPageAndPlace)
{
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    // Without a lower bound an empty resource folder would give no pages, and the loops would pass
    // without checking one link.
    ASSERT_GE(pages.size(), 8);
    static const QRegularExpression href(QStringLiteral("(href|src)=\"([^\"]+)\""));
    for (const QString& page : pages) {
        QFile f(QStringLiteral(":/help/") + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString link = it.next().captured(2);
            // "online.html#connect" splits into the page online.html and the place connect. A link
            // such as "#connect" has no page and refers to the one it stands on. Everything else
            // is looked for in the help folder, so a web address would fail at the open below.
            const QString file = link.section(QLatin1Char('#'), 0, 0).remove(QStringLiteral("qrc:/help/"));
            const QString anchor = link.section(QLatin1Char('#'), 1);
            const QString target = file.isEmpty() ? page : file;
            QFile t(QStringLiteral(":/help/") + target);
            ASSERT_TRUE(t.open(QIODevice::ReadOnly)) << page.toStdString() << " -> " << link.toStdString();
            if (!anchor.isEmpty()) {
                // A place counts when the page marks it with a name attribute, written exactly
                // like this and in the same letter case.
                EXPECT_TRUE(QString::fromUtf8(t.readAll()).contains(QStringLiteral("name=\"%1\"").arg(anchor)))
                    << page.toStdString() << " -> " << link.toStdString();
            }
        }
    }
}

TEST_F(CommandsTest, TheWebLinksOpenTheManualAndTheMachinesAddresses)
{
    // Fixed addresses take the place of the machine's own, so that the text to look for is the
    // same on every machine. TearDown removes them.
    SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7"), QStringLiteral("198.51.100.20")});
    // The choice goes through the globals that RunMenuCommand reads, while the calls further down
    // pass it as an argument: 2 opens the addresses, 1 the manual, 0 nothing.
    frmPic->iNetChoice = 2;
    gMenuNo = kHelpMenu;
    gMenuItem = 9;
    RunMenuCommand();
    ASSERT_NE(HelpBrowser(), nullptr);
    const QString text = HelpBrowser()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("192.0.2.7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("198.51.100.20")));
    EXPECT_EQ(gMessage, kMachineAddressesAddress);

    HelpMenuCommand(9, 1);
    EXPECT_EQ(HelpBrowser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    // The window from the link before must be gone, or the check for no browser could not tell
    // whether the next call opened one.
    CloseHelp();
    HelpMenuCommand(9, 0);
    EXPECT_EQ(HelpBrowser(), nullptr) << "no link chosen: nothing opens";
    EXPECT_TRUE(DialogScript::Log().empty());
    gMenuNo = gMenuItem = 0;
}

// ---- Settings and the rest of Help ---------------------------------------------

TEST_F(CommandsTest, TheStatusBarPeekAndAbout)
{
    HelpMenuCommand(5, 0);
    EXPECT_TRUE(W().StatusBar1->isHidden());
    HelpMenuCommand(5, 0);
    EXPECT_FALSE(W().StatusBar1->isHidden());
    HelpMenuCommand(3, 0);
    EXPECT_EQ(gShowOpponentCards, -1);
    HelpMenuCommand(3, 0);
    EXPECT_EQ(gShowOpponentCards, 0);
    bool about = false;
    ModalScript::Act(QStringLiteral("frmAbout"), [&about](Form& f) {
        about = true;
        f.Unload();
    });
    HelpMenuCommand(10, 0);
    EXPECT_TRUE(about);
    W().picPanel->show();
    // Item -1 belongs to no command, so what remains is the step all the items share.
    SettingsMenuCommand(-1, 0);
    EXPECT_TRUE(W().picPanel->isHidden()) << "every handler hides the menu bar first";
}

TEST_F(CommandsTest, TheLayoutSwitchGoesBothWays)
{
    ASSERT_EQ(gCompactLayout, 0);
    SettingsMenuCommand(9, 0);
    EXPECT_EQ(gCompactLayout, -1);
    SettingsMenuCommand(9, 0);
    EXPECT_EQ(gCompactLayout, 0);
}

TEST_F(CommandsTest, GamePointsStillDealAfterACancelledPreferencesDialog)
{
    ModalScript::Act(QStringLiteral("frmOptions"), [](Form&) { Click(frmOptions->cmdCancel); });
    SettingsMenuCommand(3, 0);
    // The flag is still up from the other dialog when the game points are asked for. The deal
    // below shows that the command goes by its own dialog and not by this leftover.
    ASSERT_EQ(gDialogCancelled, -1);
    ModalScript::Act(QStringLiteral("frmMatch"), [](Form&) {
        frmMatch->txtPoints->setText(QStringLiteral("25"));
        Click(frmMatch->cmdStart);
    });
    gSampleMode = -1;
    GameMenuCommand(1);
    EXPECT_EQ(gGamePoints, 25);
    EXPECT_NE(gTurn, 0) << "the new game was dealt";
    EXPECT_CARDS_CONSERVED();

    // Cancelled, the game points dialog deals nothing and clears its flag.
    const int turnCount = gTurnCount;
    // The close box counts as a cancel here: no deal, so the turn count stays, and the flag is
    // cleared.
    ModalScript::Act(QStringLiteral("frmMatch"), [](Form& f) { f.close(); });
    GameMenuCommand(1);
    EXPECT_EQ(gDialogCancelled, 0);
    EXPECT_EQ(gTurnCount, turnCount);
}

TEST_F(CommandsTest, AddBackgroundCopiesAPictureFromElsewhereAndSelectsIt)
{
    ClearBackgrounds();
    PutBackground(QStringLiteral("Birch.jpg"), PlaceTile(40, 30));
    PutBackground(QStringLiteral("Oak.jpg"), PlaceTile(40, 30));
    const QString elsewhere = UserPath() + QStringLiteral("Maple.bmp");
    ASSERT_TRUE(PlaceTile(30, 20).save(elsewhere, "BMP"));

    // The queued text answers the file dialog as the path picked by the user; an empty text, used
    // further down, stands for Cancel.
    DialogScript::AnswerText(elsewhere);
    SettingsMenuCommand(7, 0);
    EXPECT_TRUE(QFile::exists(BackgroundsPath() + QStringLiteral("Maple.bmp"))) << "copied into the folder";
    EXPECT_EQ(gBackgroundCount, 3);
    // Compared by name, since the list is sorted: Maple lands between Birch and Oak and moves Oak
    // from 2 to 3.
    EXPECT_EQ(gBackgroundFiles.value(gTableBackground), QStringLiteral("Maple.bmp")) << "and on the table";

    // One that lies in the folder already is selected without copying.
    DialogScript::AnswerText(BackgroundsPath() + QStringLiteral("Birch.jpg"));
    SettingsMenuCommand(7, 0);
    EXPECT_EQ(gBackgroundCount, 3);
    EXPECT_EQ(gBackgroundFiles.value(gTableBackground), QStringLiteral("Birch.jpg"));

    // Cancelled: nothing changes, nothing is said.
    DialogScript::AnswerText(QString());
    SettingsMenuCommand(7, 0);
    EXPECT_EQ(gBackgroundFiles.value(gTableBackground), QStringLiteral("Birch.jpg"));
    // Three file dialogs and no message box. Entry 0 is the first dialog, whose prompt records the
    // folder it opened in.
    EXPECT_EQ(DialogScript::Log().size(), 3U);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Add Background Picture"));
    EXPECT_EQ(DialogScript::Log()[0].prompt, gDocsPath) << "it opens in the documents folder";
}

TEST_F(CommandsTest, TheArrowsStepThroughTheBackgroundsAndTheDiagnosticsShowTheConnection)
{
    gKeysArmed = -1;
    ClearBackgrounds();
    PutBackground(QStringLiteral("Birch.jpg"), PlaceTile(40, 30));
    PutBackground(QStringLiteral("Oak.jpg"), PlaceTile(40, 30));
    // The program is already running with the installed pictures in its list, so the list has to
    // be read again after the folder was changed.
    LoadBackgroundList();
    ASSERT_EQ(gBackgroundCount, 2);
    gTableBackground = 1;
    gWindowBackground = 1;
    Key(Qt::Key_Down);
    EXPECT_EQ(gTableBackground, 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(gTableBackground, 1);
    // With Ctrl the same arrow moves the window's index and must leave the table's alone.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(gWindowBackground, 2);
    EXPECT_EQ(gTableBackground, 1);

    // A connection would fill these in; set by hand, they let the diagnostic keys be tried
    // offline. Both keys write to the same label, so the second text replaces the first.
    gHostAddress = QStringLiteral("203.0.113.5");
    gOpponentVersion = QStringLiteral("10");
    const auto shift3 = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    Key(Qt::Key_H, shift3);
    EXPECT_TRUE(W().Label9(0)->isVisible());
    EXPECT_EQ(W().Label9(0)->text(), QStringLiteral("203.0.113.5"));
    Key(Qt::Key_V, shift3);
    EXPECT_EQ(W().Label9(0)->text(), QStringLiteral("10"));
    gHostAddress.clear();
    gOpponentVersion.clear();
}

TEST_F(CommandsTest, TheConnectionDialogsHelpOpensAtConnectingAndTakesClicks)
{
    bool opened = false;
    // The help is opened from within the modal dialog, so all checks on it run in the script,
    // before the dialog is closed and F9 returns.
    ModalScript::Act(QStringLiteral("frmConnect"), [&opened](Form& f) {
        Click(frmConnect->cmdHelp);
        QTextBrowser* browser = HelpBrowser();
        ASSERT_NE(browser, nullptr);
        opened = true;
        EXPECT_EQ(browser->source(), QUrl(QStringLiteral("qrc:/help/online.html#connect")));
        EXPECT_EQ(browser->window()->windowModality(), Qt::ApplicationModal)
            << "over the modal dialog the help window is modal too, so that it takes clicks";
        CloseHelp();
        f.close();
    });
    gKeysArmed = -1;
    Key(Qt::Key_F9);
    EXPECT_TRUE(opened);
    EXPECT_EQ(gNetGame, 0);
    EXPECT_FALSE(frmChat.IsLoaded()) << "a cancelled connection releases the chat window";
    // Opened again with no dialog over the table, the help is not modal: the kind of window is
    // chosen anew at each opening, and the game can go on beside it.
    ShowHelp();
    EXPECT_EQ(HelpBrowser()->window()->windowModality(), Qt::NonModal);
}
