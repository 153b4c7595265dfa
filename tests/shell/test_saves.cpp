// The saved-games dialog in save and restore mode, and a saved game that
// survives a restart.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "shell/frmSave.h"
#include "shell/modMenuCommands.h"
#include "tests/shell/ShellFixture.h"

#include <QLocale>
#include <functional>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The mark "^^" opens the description of a game saved online. The whole text is 23 characters, 21
// of them shown, so a field of 30 leaves 7 blanks at the end. The restore texts below count on
// that padding.
const QString kNetSlot = QStringLiteral("^^NET 01/02/24_10:00Bob");
// Exactly 30 characters, the full width of the description field, so neither padding nor trimming
// changes it on the way to disk and back.
const QString kThirty = QStringLiteral("A description thirty chars lon");

// The date and time a slot takes, as the player's desktop writes them.
QString Stamp(const QDateTime& t)
{
    // The date follows the locale of the machine the tests run on, so expected texts are built
    // through this function and not written out. The time is fixed at hours and minutes: two
    // stamps taken within one minute are equal.
    return QLocale::system().toString(t.date(), QLocale::ShortFormat) + QStringLiteral("_") +
           t.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

// The tests that lay records write them before StartProgram. Globals such as gTurn, gNetGame and
// gSampleMode are what the dialog goes by, so a test sets them before the step that reads them.
class SavesTest : public ShellTest {
protected:
    // Slots 1..6 as a player's file may hold them; the file ends after slot 6.
    void LaySlots()
    {
        // The slot number is the record number in "backup.sav": slot 1 is record 1.
        PutRecord("backup.sav", 1, SavedGame(QStringLiteral("Monday game")).ToBytes());
        PutRecord("backup.sav", 2, SavedGame(kNetSlot).ToBytes());
        // Slot 3 lies in a gap: never written.
        PutRecord("backup.sav", 4, SavedGame(QStringLiteral("Finished"), 0).ToBytes());
        // The blanks at both ends show that the dialog trims a plain description in both modes:
        // "Spaced out" is what the tests expect.
        PutRecord("backup.sav", 5, SavedGame(QStringLiteral("  Spaced out  ")).ToBytes());
        // The last record laid. Slots 7 to 10 have no bytes in the file, which is a different case
        // from the gap at slot 3, yet both must read as unused.
        PutRecord("backup.sav", 6, SavedGame(kThirty).ToBytes());
    }

    // 0 opens the dialog for saving and 1 for restoring. It is shown without a modal loop, so the
    // test goes on to click and check by itself. Once a click may have closed the dialog, ask
    // frmSave.IsLoaded() and leave the returned reference alone.
    FrmSave& Open(int whichForm)
    {
        frmSave->LoadForm(whichForm);
        frmSave->Show();
        return *frmSave;
    }
};

// Checks the text functions on records in memory, with no dialog and no program running. The
// second argument of SaveSlotText is needed for a slot without a game, whose text is made from its
// number.
TEST(SaveSlots, TheTextsOfASlot)
{
    // A record of zero bytes is how a slot never written reads. It gets a text for saving but is
    // not enabled for restoring.
    GameRecord never = GameRecord::FromBytes(QByteArray(1276, '\0'));
    EXPECT_EQ(SaveSlotText(never, 3), QStringLiteral("game  3"));
    // The number is not padded to a width: two blanks stand before 10 just as before 3.
    EXPECT_EQ(SaveSlotText(never, 10), QStringLiteral("game  10"));
    EXPECT_FALSE(RestoreSlotText(never).enabled);

    // This record has not been through its disk form yet, so its description is still 23
    // characters, without padding.
    GameRecord net = ShellTest::SavedGame(kNetSlot, 2);
    EXPECT_EQ(SaveSlotText(net, 2), QStringLiteral("NET 01/02/24_10:00Bob"));
    // The mark is hidden from the shown text, but the record keeps it: IsNetSave still knows the
    // game as one saved online.
    EXPECT_TRUE(IsNetSave(net));
    EXPECT_TRUE(RestoreSlotText(net).enabled);
    // On disk the description is 30 characters: after the mark come 28.
    net = GameRecord::FromBytes(net.ToBytes());
    // The restore text drops the 2 characters of the mark from the 30 and keeps the rest: 28 less
    // the 21 visible ones leaves 7 blanks. The padding is part of the expected text and must not
    // be trimmed here.
    EXPECT_EQ(RestoreSlotText(net).text, QStringLiteral("NET 01/02/24_10:00Bob") + QString(7, QLatin1Char(' ')));
}

// A slot whose record fails the record check holds no game that can be
// restored: it is marked, offered for saving over, and never for restoring.
TEST(SaveSlots, ADamagedSlotIsMarkedAndNotRestorable)
{
    // Padded to the 30 characters of the field, so that the record in memory carries the same
    // description as one read back from disk.
    GameRecord sound = ShellTest::SavedGame(QStringLiteral("Monday game").leftJustified(30));
    // An empty problem text means the record passes the check. The cases below each spoil this
    // record in one way, so if it failed already, they would pass for the wrong reason.
    ASSERT_EQ(GameRecordProblem(sound).toStdString(), "");

    // Each lambda captures the sound record by value and is called on the spot. Being mutable, it
    // changes its own copy, so the cases do not add up and the record stays sound for the second
    // loop.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"every byte 0xFF", QByteArray(GameRecord::kLength, '\xFF')},
        {"a card in both hands", [sound]() mutable {
             // The opponent's first card becomes the player's first card, so one card is held
             // twice and another is missing from the deck.
             sound.Hands[2][1] = sound.Hands[1][1];
             return sound.ToBytes();
         }()},
        {"a turn of 3", [sound]() mutable {
             // The turn is 0 with no game running, 1 for the human and 2 for the opponent, so 3 is
             // the first value past the range.
             sound.Turn = 3;
             return sound.ToBytes();
         }()},
        {"a game clock of a day and more", [sound]() mutable {
             // The clock counts in days: 1.5 is 36 hours.
             sound.Elapsed = 1.5;
             return sound.ToBytes();
         }()},
        {"the player's score -1", [sound]() mutable {
             sound.GameScore[1] = -1;
             return sound.ToBytes();
         }()},
        {"the opponent's score -1", [sound]() mutable {
             // The two scores are spoiled in separate cases, so a check that looked at one side
             // alone would fail here.
             sound.GameScore[2] = -1;
             return sound.ToBytes();
         }()},
        {"the opponent's score 32767", [sound]() mutable {
             // The largest value of a signed 16-bit number. Scores have an upper bound too, not
             // just the floor at zero.
             sound.GameScore[2] = 32767;
             return sound.ToBytes();
         }()},
        {"a description of fill bytes", [sound]() mutable {
             sound.Description = QString(30, QChar(0xFF));
             return sound.ToBytes();
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRecord g = GameRecord::FromBytes(c.bytes);
        EXPECT_TRUE(IsDamagedSlot(g));
        // For saving, the slot's number is added to the mark, as it is for an unused slot. The
        // restore text has no number.
        EXPECT_EQ(SaveSlotText(g, 3), QStringLiteral("damaged game  3"));
        EXPECT_FALSE(RestoreSlotText(g).enabled);
        EXPECT_EQ(RestoreSlotText(g).text, QStringLiteral("damaged game"));
    }
    // A sound game whose round's start is damaged is a damaged slot too.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in the round's start");
        const GameRecord start = GameRecord::FromBytes(c.bytes);
        // The second record is the start of the round the game was saved in. Either record can
        // condemn the slot, since restoring needs both.
        EXPECT_TRUE(IsDamagedSlot(sound, start));
        // The game's own description, "Monday game", gives way to the mark although its own record
        // is sound.
        EXPECT_EQ(SaveSlotText(sound, 3, start), QStringLiteral("damaged game  3"));
        EXPECT_FALSE(RestoreSlotText(sound, start).enabled);
        EXPECT_EQ(RestoreSlotText(sound, start).text, QStringLiteral("damaged game"));
    }
    // Neither a sound game nor a slot never written is damaged.
    EXPECT_FALSE(IsDamagedSlot(sound));
    EXPECT_FALSE(IsDamagedSlot(sound, sound));
    // Zero bytes must pass as a slot never written. If the check took them for damage, an unused
    // slot in the middle of the file would read "damaged game".
    EXPECT_FALSE(IsDamagedSlot(GameRecord::FromBytes(QByteArray(GameRecord::kLength, '\0'))));
    EXPECT_EQ(SaveSlotText(sound, 3), QStringLiteral("Monday game"));
    EXPECT_TRUE(RestoreSlotText(sound).enabled);
}

TEST(SaveSlots, TheDefaultDescriptionOfAClickedSlot)
{
    // This test has no fixture to clear the globals, so it resets them itself here and again at
    // its end. Otherwise the network and sample settings would leak into the tests that follow.
    ResetGameState();
    const QDateTime t(QDate(2024, 3, 9), QTime(21, 5));
    EXPECT_EQ(DefaultSaveDescription(t), Stamp(t));
    EXPECT_TRUE(DefaultSaveDescription(t).endsWith(QStringLiteral("_21:05")));

    // Online the text gains "NET " in front and the other player's name behind. The host takes
    // that name from gOpponentName, the remote side from gHostName. The "^^" mark is not part of
    // it yet; it is added when the game is saved.
    gNetGame = kNetJoined;
    gNetRole = kNetHost;
    gOpponentName = QStringLiteral("Bob");
    gHostName = QStringLiteral("Hal");
    EXPECT_EQ(DefaultSaveDescription(t), QStringLiteral("NET ") + Stamp(t) + QStringLiteral("Bob"));
    gNetRole = kNetRemote;
    EXPECT_EQ(DefaultSaveDescription(t), QStringLiteral("NET ") + Stamp(t) + QStringLiteral("Hal"));

    // gNetGame still says online here, so this also shows that the sample game's name goes before
    // the network text.
    gSampleMode = -1;
    gSampleGameNo = 7;
    EXPECT_EQ(DefaultSaveDescription(t), QStringLiteral("Sample Game 7"));
    ResetGameState();
}

TEST_F(SavesTest, EachSlotInSaveAndRestoreMode)
{
    LaySlots();
    StartProgram();
    // The two modes differ where a slot cannot be restored: slots 3, 4, 7 and 10 have a text for
    // saving but an empty one for restoring. "Finished" was laid with 0 as its turn, so its name
    // shows for saving over while there is no running game to restore. Slot 2 keeps its 7 blanks
    // in restore mode.
    const struct {
        int slot;
        QString saveText;
        QString restoreText;
        bool restorable;
    } cases[] = {
        {1, QStringLiteral("Monday game"), QStringLiteral("Monday game"), true},
        {2, QStringLiteral("NET 01/02/24_10:00Bob"), QStringLiteral("NET 01/02/24_10:00Bob       "), true},
        {3, QStringLiteral("game  3"), QString(), false},
        {4, QStringLiteral("Finished"), QString(), false},
        {5, QStringLiteral("Spaced out"), QStringLiteral("Spaced out"), true},
        {6, kThirty, kThirty, true},
        // Past the end of the file.
        {7, QStringLiteral("game  7"), QString(), false},
        {10, QStringLiteral("game  10"), QString(), false},
    };

    FrmSave& save = Open(0);
    EXPECT_EQ(save.windowTitle(), QStringLiteral("Saved Games"));
    EXPECT_EQ(save.cmdSave->text(), QStringLiteral("Save"));
    EXPECT_FALSE(save.Text1(kPreviousTurnBox)->isVisible());
    for (const auto& c : cases) {
        EXPECT_EQ(save.Text1(c.slot)->text(), c.saveText) << c.slot;
        EXPECT_TRUE(save.Text1(c.slot)->isEnabled()) << c.slot;
        // Opening the dialog also fills gSlotDescriptions, and it must agree with the boxes.
        EXPECT_EQ(gSlotDescriptions[c.slot], c.saveText) << c.slot;
    }
    // The form is unloaded and its deferred deletion carried out before it is opened in the other
    // mode, so the second half works on a new form.
    frmSave.Unload();
    FlushDeletes();

    FrmSave& restore = Open(1);
    EXPECT_EQ(restore.cmdSave->text(), QStringLiteral("Restore"));
    for (const auto& c : cases) {
        EXPECT_EQ(restore.Text1(c.slot)->text(), c.restoreText) << c.slot;
        EXPECT_EQ(restore.Text1(c.slot)->isEnabled(), c.restorable) << c.slot;
    }
    // A slot that holds no game cannot be chosen.
    Click(restore.Text1(7));
    EXPECT_EQ(restore.SelectedBox(), 0);
}

// A "backup.sav" whose saved games are damaged: those slots are marked and
// cannot be chosen for restoring; a game saved over one comes back after a
// restart.
TEST_F(SavesTest, ADamagedSlotIsNeverOfferedAndAGameSavedOverItComesBack)
{
    LaySlots();
    // Slot 3, left as a gap by LaySlots, now holds 0xFF bytes, and slot 7 below holds a game with
    // one card in two hands. One fails as a whole, the other in a single figure, and both must be
    // treated alike.
    PutRecord("backup.sav", 3, QByteArray(GameRecord::kLength, '\xFF'));
    GameRecord twice = SavedGame(QStringLiteral("Tuesday game"));
    twice.Hands[2][1] = twice.Hands[1][1];
    PutRecord("backup.sav", 7, twice.ToBytes());
    StartProgram();

    FrmSave& restore = Open(1);
    for (int slot : {3, 7}) {
        EXPECT_EQ(restore.Text1(slot)->text(), QStringLiteral("damaged game")) << slot;
        EXPECT_FALSE(restore.Text1(slot)->isEnabled()) << slot;
        Click(restore.Text1(slot));
        // 0 means no box is chosen: the click on a disabled box has had no effect.
        EXPECT_EQ(restore.SelectedBox(), 0) << slot;
    }
    EXPECT_TRUE(restore.Text1(1)->isEnabled()) << "a sound slot stays on offer";
    frmSave.Unload();
    FlushDeletes();

    // A game saved over the damaged slot 3.
    gSampleMode = -1;   // a repeatable deal
    Click(frmVorano->cmdDeal);
    ASSERT_EQ(gTurn, 1) << "the human is to play";
    // The script is registered before the command that opens the dialog, because the command does
    // not return until the modal dialog closes. The checks inside run while it is open.
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        EXPECT_EQ(frmSave->Text1(3)->text(), QStringLiteral("damaged game  3"));
        EXPECT_EQ(frmSave->Text1(7)->text(), QStringLiteral("damaged game  7"));
        EXPECT_TRUE(frmSave->Text1(3)->isEnabled());
        Click(frmSave->Text1(3));
        // The text is typed after the click, since clicking a slot replaces its text with the
        // default description.
        frmSave->Text1(3)->setText(QStringLiteral("Over the damage"));
        Click(frmSave->cmdSave);
    });
    // Menu command 4 saves and 5, used in the last test, restores.
    GameMenuCommand(4);
    ASSERT_TRUE(CloseProgram());
    // The globals are wiped between the two runs, so what the dialog shows next can come from the
    // file alone.
    ResetGameState();
    FlushDeletes();

    StartProgram();
    FrmSave& again = Open(1);
    EXPECT_EQ(again.Text1(3)->text(), QStringLiteral("Over the damage"));
    EXPECT_TRUE(again.Text1(3)->isEnabled());
    // Saving over slot 3 has left slot 7 as damaged as it was.
    EXPECT_EQ(again.Text1(7)->text(), QStringLiteral("damaged game"));
    EXPECT_FALSE(again.Text1(7)->isEnabled());
}

// A slot whose figures no game can have, or whose round's start is damaged,
// is not offered for restoring, and restoring it anyway changes nothing:
// neither the table nor the current round's start.
TEST_F(SavesTest, ASlotWithImpossibleFiguresOrADamagedRoundStartIsNotRestored)
{
    LaySlots();
    GameRecord minusOne = SavedGame(QStringLiteral("Minus one"));
    minusOne.GameScore[1] = -1;
    PutRecord("backup.sav", 2, minusOne.ToBytes());
    GameRecord badStart = SavedGame(QStringLiteral("Start of the round"));
    badStart.Turn = 3;
    // The round start of saved slot n lies in record 20 + n: 21 for slot 1, 24 for slot 4. Slot
    // 1's own record stays sound.
    PutRecord("backup.sav", 21, badStart.ToBytes());   // slot 1's round start
    StartProgram();
    // Record 13 holds the start of the current round. It is read after the start of the program,
    // so that whatever the start writes belongs to the bytes compared at the end.
    const QByteArray roundStart = GetRecord("backup.sav", 13, GameRecord::kLength);

    FrmSave& restore = Open(1);
    for (int slot : {1, 2}) {
        EXPECT_EQ(restore.Text1(slot)->text(), QStringLiteral("damaged game")) << slot;
        EXPECT_FALSE(restore.Text1(slot)->isEnabled()) << slot;
    }
    EXPECT_TRUE(restore.Text1(5)->isEnabled()) << "a sound slot stays on offer";
    frmSave.Unload();
    FlushDeletes();
    FrmSave& save = Open(0);
    EXPECT_EQ(save.Text1(1)->text(), QStringLiteral("damaged game  1"));
    EXPECT_EQ(save.Text1(2)->text(), QStringLiteral("damaged game  2"));
    frmSave.Unload();
    FlushDeletes();

    DialogScript::ClearLog();
    // One answer for each of the two refusals below. They are queued first because RestoreGame
    // asks before it returns.
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbOK);
    // Called past the dialog, which would not let these slots be chosen: RestoreGame has to check
    // the records itself before it touches the table.
    RestoreGame(1, 4, 0);
    RestoreGame(2, 4, 0);
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    // The two messages tell the causes apart: slot 1 is refused for its round start in record 21,
    // slot 2 for its own record.
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("The saved game cannot be restored: the record of its round's start is damaged.\r\n\r\n"
                             "It holds an impossible turn (3)."));
    EXPECT_EQ(DialogScript::Log()[1].prompt,
              QStringLiteral("The saved game cannot be restored: its record is damaged.\r\n\r\nIt holds an "
                             "impossible score (-1)."));
    EXPECT_EQ(gTurn, 0) << "nothing is on the table";
    EXPECT_EQ(gGameScore[1], 0);
    EXPECT_EQ(GetRecord("backup.sav", 13, GameRecord::kLength), roundStart) << "the round's start stays";
}

TEST_F(SavesTest, ThePreviousTurnIsOfferedOfflineInRestoreModeWhileAGameRuns)
{
    StartProgram();
    // The two conditions work independently: being online hides the box, and a turn of 0 disables
    // it. That is why the last case is hidden and yet enabled.
    const struct {
        int turn;
        int netGame;
        bool shown;
        bool enabled;
    } cases[] = {{0, 0, true, false}, {1, 0, true, true}, {2, 0, true, true}, {1, 1, false, true}};
    for (const auto& c : cases) {
        gTurn = c.turn;
        gNetGame = c.netGame;
        FrmSave& f = Open(1);
        EXPECT_EQ(f.Text1(kPreviousTurnBox)->isVisible(), c.shown) << c.turn << " " << c.netGame;
        EXPECT_EQ(f.Text1(kPreviousTurnBox)->isEnabled(), c.enabled) << c.turn << " " << c.netGame;
        EXPECT_EQ(f.Text1(kPreviousTurnBox)->text(), QStringLiteral("Previous Turn"));
        frmSave.Unload();
        FlushDeletes();
    }
    // The last case left gNetGame at 1, which would hide the box that is clicked next.
    gNetGame = kNetOffline;
    gTurn = 1;
    FrmSave& f = Open(1);
    Click(f.Text1(kPreviousTurnBox));
    Click(f.cmdSave);
    EXPECT_FALSE(frmSave.IsLoaded());
    // The previous turn is handed back as slot 11, just past the ten saved games. gDialogCancelled
    // at 0 tells the caller that a choice was made; a cancelled dialog leaves -1.
    EXPECT_EQ(gSaveSlot, 11);
    EXPECT_EQ(gDialogCancelled, 0);
}

TEST_F(SavesTest, AClickedSlotTakesTheDateAndTimeOffline)
{
    LaySlots();
    StartProgram();
    gTurn = 1;
    FrmSave& f = Open(0);
    // The minute can change during the click, so the time is taken on both sides of it and either
    // stamp is accepted.
    const QDateTime before = QDateTime::currentDateTime();
    Click(f.Text1(3));
    const QDateTime after = QDateTime::currentDateTime();
    const QString shown = f.Text1(3)->text();
    EXPECT_TRUE(shown == Stamp(before) || shown == Stamp(after)) << shown.toStdString();
    EXPECT_EQ(f.Text1(3)->palette().color(QPalette::Base), f.palette().color(QPalette::ToolTipBase))
        << "the chosen slot shows the tool tip's colours";

    // The player types over it, then thinks better and takes slot 1: slot 3
    // shows its old text again and slot 1 the date.
    f.Text1(3)->setText(QStringLiteral("Typed"));
    Click(f.Text1(1));
    EXPECT_EQ(f.Text1(3)->text(), QStringLiteral("game  3"));
    EXPECT_NE(f.Text1(3)->palette().color(QPalette::Base), f.palette().color(QPalette::ToolTipBase));
    // Compared with the old text and not with a stamp, because the minute may have changed since.
    EXPECT_NE(f.Text1(1)->text(), QStringLiteral("Monday game"));

    // A click inside the slot being edited keeps what was typed.
    QTest::keyClick(f.Text1(1), Qt::Key_End);
    // Typed at the end of the stamp, so the text differs from both the old description and a new
    // stamp. A second click that stamped the slot again would lose " tea".
    QTest::keyClicks(f.Text1(1), QStringLiteral(" tea"));
    const QString typed = f.Text1(1)->text();
    Click(f.Text1(1));
    EXPECT_EQ(f.Text1(1)->text(), typed);

    Click(f.cmdSave);
    EXPECT_FALSE(frmSave.IsLoaded());
    EXPECT_EQ(gDialogCancelled, 0);
    EXPECT_EQ(gSaveSlot, 1);
    EXPECT_EQ(gSaveDescription, typed.trimmed());
}

TEST_F(SavesTest, AnEmptiedSlotIsSavedAsSavedGameAndItsNumber)
{
    StartProgram();
    gTurn = 1;
    FrmSave& f = Open(0);
    Click(f.Text1(4));
    // Emptied after the click, which had filled in the date. The fallback is "saved game 4" and
    // not the "game  4" that an unused slot shows.
    f.Text1(4)->clear();
    Click(f.cmdSave);
    EXPECT_EQ(gSaveSlot, 4);
    EXPECT_EQ(gSaveDescription, QStringLiteral("saved game 4"));
}

TEST_F(SavesTest, OnlineASlotIsSavedWithTheMarkAndTheOtherPlayersName)
{
    StartProgram();
    gTurn = 1;
    // Set before the dialog opens, because the button's caption already depends on being online.
    gNetGame = kNetJoined;
    gNetRole = kNetHost;
    gOpponentName = QStringLiteral("Bob");
    FrmSave& f = Open(0);
    EXPECT_EQ(f.cmdSave->text(), QStringLiteral("NET Save"));
    f.Text1(2)->setText(QStringLiteral("kept online"));
    // Press and release are sent apart to look at the text between them: the press leaves it
    // alone, and by the release it has become the network description.
    QTest::mousePress(f.Text1(2), Qt::LeftButton);
    EXPECT_EQ(f.Text1(2)->text(), QStringLiteral("kept online")) << "online a pressed slot is not emptied";
    QTest::mouseRelease(f.Text1(2), Qt::LeftButton);
    const QString shown = f.Text1(2)->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("NET ")) && shown.endsWith(QStringLiteral("Bob"))) << shown.toStdString();
    Click(f.cmdSave);
    // The mark is put in front on saving and is not shown in the box. It is what later makes
    // IsNetSave recognise the game.
    EXPECT_EQ(gSaveDescription, QStringLiteral("^^") + shown);
}

TEST_F(SavesTest, SampleGamesAreSavedUnderTheirName)
{
    StartProgram();
    gTurn = 1;
    gSampleMode = -1;
    gSampleGameNo = 4;
    FrmSave& f = Open(0);
    Click(f.Text1(6));
    EXPECT_EQ(f.Text1(6)->text(), QStringLiteral("Sample Game 4"));
}

TEST_F(SavesTest, AGameSavedOnlineIsRestoredOnlyOnlineOrInDeveloperMode)
{
    LaySlots();
    StartProgram();
    const QString refusal = QStringLiteral("Saved Internet games can only be restored online from the Internet Menu.");
    const struct {
        int netGame;
        int devMode;
        int slot;
        bool refused;
        int netRestore;
    } cases[] = {
        {0, 0, 2, true, 0},    // offline: refused
        {0, -1, 2, false, 0},  // developer mode: allowed
        {1, 0, 2, false, -1},  // online: allowed, and marked as saved online
        {1, -1, 2, false, -1},
        {1, 0, 1, false, 0},   // a game saved offline, restored online
        {0, 0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.netGame << " " << c.devMode << " " << c.slot);
        gNetGame = c.netGame;
        gDevMode = c.devMode;
        // 7 is a value the dialog does not set, so finding 0 or -1 afterwards proves that the
        // click wrote it, even when the game was refused.
        gNetRestore = 7;
        DialogScript::ClearLog();
        // An answer is queued just for the case that asks, so none is left over for a later one.
        if (c.refused)
            DialogScript::AnswerButton(vbOK);
        FrmSave& f = Open(1);
        Click(f.Text1(c.slot));
        EXPECT_EQ(gNetRestore, c.netRestore);
        if (c.refused) {
            ASSERT_EQ(DialogScript::Log().size(), 1u);
            EXPECT_EQ(DialogScript::Log()[0].prompt, refusal);
            EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Internet Game"));
            EXPECT_EQ(DialogScript::Log()[0].style, vbInformation);
            EXPECT_EQ(f.SelectedBox(), 0);
            // The refused slot is neither chosen nor highlighted, as though it had not been
            // clicked.
            EXPECT_NE(f.Text1(c.slot)->palette().color(QPalette::Base), f.palette().color(QPalette::Highlight));
            // Restore now finds no slot chosen.
            Click(f.cmdSave);
            EXPECT_TRUE(frmSave.IsLoaded());
            EXPECT_EQ(f.Label1->text(), QStringLiteral("Select a game slot!"));
            // After a refusal the dialog is still open and has to be unloaded here. In the other
            // branch Restore has closed it.
            frmSave.Unload();
        } else {
            EXPECT_TRUE(DialogScript::Log().empty());
            EXPECT_EQ(f.Text1(c.slot)->palette().color(QPalette::Base), f.palette().color(QPalette::Highlight));
            Click(f.cmdSave);
            EXPECT_FALSE(frmSave.IsLoaded());
            EXPECT_EQ(gSaveSlot, c.slot);
        }
        FlushDeletes();
    }
}

TEST_F(SavesTest, WithoutASlotTheButtonAsksForOne)
{
    StartProgram();
    gTurn = 1;
    // 5 is neither "chosen" (0) nor "cancelled" (-1), so finding it unchanged shows that the
    // button did not end the dialog.
    gDialogCancelled = 5;
    FrmSave& f = Open(0);
    Click(f.cmdSave);
    EXPECT_TRUE(frmSave.IsLoaded());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Select a game slot!"));
    EXPECT_EQ(gDialogCancelled, 5);
    Click(f.Text1(1));
    EXPECT_TRUE(f.Label1->text().isEmpty()) << "a click clears the prompt";
}

TEST_F(SavesTest, CancellingAsksFirstWhenASlotIsChosenForSaving)
{
    StartProgram();
    gTurn = 1;
    const QString question = QStringLiteral("Did you want to save this game?\r\nClick the Save button to save.");

    FrmSave& f = Open(0);
    Click(f.Text1(2));
    // Yes means the player did want to save: the dialog stays open for the Save button and saves
    // nothing by itself.
    DialogScript::AnswerButton(vbYes);
    Click(f.Command2);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, question);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Save game?"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbYesNo);
    EXPECT_TRUE(frmSave.IsLoaded()) << "Yes keeps the dialog open";
    DialogScript::AnswerButton(vbNo);
    Click(f.Command2);
    EXPECT_FALSE(frmSave.IsLoaded());
    EXPECT_EQ(gDialogCancelled, -1);
    FlushDeletes();

    // With nothing chosen, and in restore mode, Cancel closes at once.
    for (int mode : {0, 1}) {
        gDialogCancelled = 0;
        DialogScript::ClearLog();
        FrmSave& g = Open(mode);
        if (mode == 1) {
            gTurn = 1;
            Click(g.Text1(kPreviousTurnBox));
        }
        Click(g.Command2);
        EXPECT_TRUE(DialogScript::Log().empty()) << mode;
        EXPECT_FALSE(frmSave.IsLoaded()) << mode;
        EXPECT_EQ(gDialogCancelled, -1) << mode;
        FlushDeletes();
    }

    // The close box cancels without asking.
    gDialogCancelled = 0;
    FrmSave& h = Open(0);
    // A slot is chosen for saving, the case in which Cancel would ask. No answer is queued here,
    // and the close box still cancels at once.
    Click(h.Text1(2));
    h.close();
    EXPECT_FALSE(frmSave.IsLoaded());
    EXPECT_EQ(gDialogCancelled, -1);
}

TEST_F(SavesTest, EnterSavesOrRestoresAndEscCancels)
{
    LaySlots();
    StartProgram();
    gTurn = 1;
    const struct {
        const char* what;
        int mode;           // 0 save, 1 restore
        Qt::Key key;
        int slot;           // the slot clicked first (and given the focus); 0 none
        int cancelled;      // gDialogCancelled afterwards
        int saveSlot;       // gSaveSlot afterwards when not cancelled
    } cases[] = {
        {"Enter in a chosen slot, saving", 0, Qt::Key_Return, 3, 0, 3},
        {"Enter of the keypad, restoring", 1, Qt::Key_Enter, 5, 0, 5},
        {"Esc, saving, with nothing chosen", 0, Qt::Key_Escape, 0, -1, 0},
        {"Esc, restoring a chosen slot", 1, Qt::Key_Escape, 1, -1, 0},
    };
    for (const auto& c : cases) {
        // Both results are reset for each case, so a value from the case before cannot pass for
        // this one's. After a cancel gSaveSlot must still be this 0.
        gDialogCancelled = 0;
        gSaveSlot = 0;
        FrmSave& f = Open(c.mode);
        // Without a slot the key goes to the form. With one it goes to the slot's text box, and
        // the dialog must still act on it from there.
        QWidget* target = &f;
        if (c.slot != 0) {
            Click(f.Text1(c.slot));
            target = f.Text1(c.slot);
        }
        QTest::keyClick(target, c.key);
        EXPECT_FALSE(frmSave.IsLoaded()) << c.what;
        EXPECT_EQ(gDialogCancelled, c.cancelled) << c.what;
        EXPECT_EQ(gSaveSlot, c.saveSlot) << c.what;
        FlushDeletes();
    }

    // Esc asks first when a slot is chosen for saving, as Cancel does.
    FrmSave& f = Open(0);
    Click(f.Text1(2));
    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbYes);
    QTest::keyClick(f.Text1(2), Qt::Key_Escape);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Save game?"));
    EXPECT_TRUE(frmSave.IsLoaded()) << "Yes keeps the dialog open";
    frmSave.Unload();
}

TEST_F(SavesTest, FillingTheSlotsLeavesTheGameRecordBufferAlone)
{
    LaySlots();
    StartProgram();
    // The buffer is shared by the whole program. The dialog has to read ten slots without using
    // it, so a known text is left here to reveal any overwriting, both on opening and on choosing
    // a slot.
    gGameRecord.Description = QStringLiteral("in the buffer");
    Open(0);
    frmSave.Unload();
    Open(1);
    DialogScript::AnswerButton(vbOK);   // a game saved online, chosen offline
    Click(frmSave->Text1(2));
    EXPECT_EQ(gGameRecord.Description, QStringLiteral("in the buffer"))
        << "a later snapshot would carry a slot's description, the online mark too";
}

// Saved through the dialog, the program closed and started again, restored
// through the dialog: the same table stands, and the saved game's round start
// is the round start of the restored game.
TEST_F(SavesTest, ASavedGameSurvivesARestart)
{
    StartProgram();
    FrmVorano& w = *frmVorano;
    gSampleMode = -1;   // a repeatable deal
    Click(w.cmdDeal);
    ASSERT_EQ(gTurn, 1) << "the human is to play";
    // One move, so the game is past its round start: trail the first card.
    Click(w.picPlay(1));
    Click(w.cmdDone);
    ASSERT_EQ(gTurn, 1);

    // The dialog as the save and restore commands show it.
    const auto showSaves = [](int whichForm, const std::function<void(Form&)>& answer) {
        // The answer is set up before ShowModal, which does not return until the dialog closes.
        // The callers' lambdas reach the dialog through frmSave.
        ModalScript::Act(QStringLiteral("frmSave"), answer);
        gDialogCancelled = 0;
        frmSave->LoadForm(whichForm);
        frmSave->ShowModal();
        EXPECT_EQ(gDialogCancelled, 0);
    };

    // Save to slot 4 as the save command does with the dialog's answer.
    showSaves(0, [](Form&) {
        Click(frmSave->Text1(4));
        frmSave->Text1(4)->setText(QStringLiteral("Before lunch"));
        Click(frmSave->cmdSave);
    });
    ASSERT_EQ(gSaveSlot, 4);
    // The order matters, for one buffer serves both records: the table is copied in, given its
    // description and written to slot 4, and then the round start is read over it and written to
    // record 24. Reading the round start first would lose the copy of the table.
    GameToRecord();
    gGameRecord.Description = gSaveDescription;
    PutGameRecord(gSaveSlot);
    GetGameRecord(kRoundStartRecord);
    PutGameRecord(SavedRoundStartRecord(gSaveSlot));

    const QByteArray saved = Channel(kBackupChannel).Get(4);
    const QByteArray roundStart = Channel(kBackupChannel).Get(13);
    const GameRecord table = GameRecord::FromBytes(saved);
    // If the two records were alike, the checks after the restart could not tell the saved game
    // from its round start.
    EXPECT_NE(saved.mid(0, 1238), roundStart.mid(0, 1238)) << "the game has moved on from its round start";
    ASSERT_TRUE(CloseProgram());

    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    FrmVorano& v = *frmVorano;
    // With the hands empty, the equalities below cannot be met by cards left over from before the
    // restart.
    EXPECT_TRUE(std::all_of(&gHands[0][0], &gHands[0][0] + 25, [](int c) { return c == 0; })) << "an empty table";

    showSaves(1, [](Form&) {
        EXPECT_EQ(frmSave->Text1(4)->text(), QStringLiteral("Before lunch"));
        Click(frmSave->Text1(4));
        Click(frmSave->cmdSave);
    });
    ASSERT_EQ(gSaveSlot, 4);
    RestoreGame(gSaveSlot, kBackupChannel, 0);

    // The expected values come from the bytes read before the program closed, not from globals
    // that the restore itself fills.
    EXPECT_EQ(gTurn, table.Turn);
    EXPECT_EQ(gStockCount, table.StockCount);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(gHands[1][s], table.Hands[1][s]) << s;
        EXPECT_EQ(gHands[2][s], table.Hands[2][s]) << s;
        // A place in the hand without a card (0) must be hidden as well, so the window is checked
        // along with the globals.
        EXPECT_EQ(v.picPlay(s)->isVisible(), table.Hands[1][s] != 0) << s;
    }
    for (int t = 1; t <= 12; ++t) {
        EXPECT_EQ(gPileCount[t], table.PileCount[t]) << t;
        for (int k = 0; k <= 10; ++k)
            EXPECT_EQ(gCenter[t][k], table.Centre[t][k]) << t << " " << k;
        EXPECT_EQ(v.picCenter(t)->isVisible(), table.Centre[t][0] != 0) << t;
    }
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(gCapturedCount[p], table.CapturedCount[p]);
        EXPECT_EQ(gGameScore[p], table.GameScore[p]);
    }
    EXPECT_EQ(gMessage.trimmed(), QStringLiteral("Before lunch"));
    // Record 13 must be byte for byte what it was before the restart, and record 24, its source,
    // must be unchanged.
    EXPECT_EQ(Channel(kBackupChannel).Get(13), roundStart) << "record 24 is the round start again";
    EXPECT_EQ(Channel(kBackupChannel).Get(24), roundStart);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(SavesTest, ACardInPlayIsSavedInTheHandItCameFrom)
{
    StartProgram();
    FrmVorano& w = *frmVorano;
    gSampleMode = -1;   // a repeatable deal
    Click(w.cmdDeal);
    ASSERT_EQ(gTurn, 1) << "the human is to play";
    // The second card goes into play; End Turn is not pressed.
    const int played = gHands[1][2];
    Click(w.picPlay(2));
    // Pile 0 of gCenter holds the card in play, so the card has left the hand but the turn is not
    // finished.
    ASSERT_EQ(gCenter[0][1], played);
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(3));
        Click(frmSave->cmdSave);
    });
    GameMenuCommand(4);
    ASSERT_TRUE(CloseProgram());

    ResetGameState();
    StartProgram();
    ModalScript::Act(QStringLiteral("frmSave"), [](Form&) {
        Click(frmSave->Text1(3));
        Click(frmSave->cmdSave);
    });
    GameMenuCommand(5);
    // No refusal was shown. The message calls front() safely, as it is evaluated when the check
    // fails, and then the log is not empty.
    EXPECT_TRUE(DialogScript::Log().empty()) << DialogScript::Log().front().prompt.toStdString();
    // The whole deck is on the table again, the card in the hand it was played from.
    EXPECT_CARDS_CONSERVED();
    // The card is back in place 2 of the hand and pile 0 is empty: the unfinished move was undone
    // in the saved record and no card was lost or doubled.
    EXPECT_EQ(gHands[1][2], played);
    EXPECT_EQ(gCenter[0][0], 0);
    EXPECT_EQ(gTurn, 1);
}
