// The drop-down menu window: its rows in every state, their sizes, and what
// a click on each kind of row does.

#include "game/frmPic.h"
#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "platform/Dialogs.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"
#include "platform/Wait.h"
#include "shell/frmMenu.h"
#include "shell/modMusic.h"
#include "tests/FakeMedia.h"
#include "tests/game/GameFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A separator is a row of text like the others, so it has an index of its own, and the row numbers
// in the click tests below count it. Rows are compared as whole strings, so the run must be
// exactly 21 dashes.
const QString kSep(21, QChar(0x2014));

// The tab divides a command from its key hint in one string. The test of the hint column also
// looks for this tab to tell which rows carry a hint.
QString T(const char* command, const char* key) { return QString::fromUtf8(command) + '\t' + key; }

// Only the first two commands depend on whether a game is running, so they are passed in. The list
// has 13 rows with separators at 3, 6, 9 and 11; the size and click tests repeat those numbers and
// must change with it.
QStringList GameRows(const char* first, const char* second)
{
    return {T(first, "F2"),       T(second, "F3"),       T("Change/New Player", "Ctrl+P"),
            kSep,                 T("Save", "Ctrl+S"),   T("Restore", "Ctrl+R"),
            kSep,                 T("Previous Turn", "F4"), T("Restart Current Round", "Ctrl+F2"),
            kSep,                 T("Scores and Stats", "F8"), kSep,
            T("Exit", "F12")};
}

} // namespace

// Calls MenuRows directly with a state built by hand, so no window is needed. Whole lists are
// compared, which makes a missing, extra or misplaced row fail.
TEST(MenuRows, EveryMenuInEveryState)
{
    struct Case {
        const char* what;
        int menu;
        MenuState state;
        QStringList rows;
    };
    MenuState fresh;                      // offline, no game running
    MenuState playing = fresh;
    // The int flags here use 0 for false and -1 for true. Clearing this one changes the first two
    // Game rows to "New Round" and "New Game or Change Points".
    playing.gameOver = 0;
    MenuState compact = fresh;
    compact.compactLayout = -1;
    // Built from the state without a game, with netGame 99 where the host and remote states have
    // 1. The END row is already there, but the rows for saving and for steering the game are not.
    // A netRole of 1 gives "Host" in that row and 0 gives "Remote".
    MenuState connecting = fresh;
    connecting.netGame = 99;
    connecting.netRole = 1;
    MenuState host = playing;
    host.netGame = 1;
    host.netRole = 1;
    MenuState remote = playing;
    remote.netGame = 1;
    remote.netRole = 0;
    MenuState peekHidden = fresh;
    peekHidden.showOpponentCards = -1;
    peekHidden.statusBarShown = false;

    const QStringList settings = {T("Speed", "F5"),
                                  "Sound",
                                  kSep,
                                  T("Preferences", "F6"),
                                  kSep,
                                  T("Table Background", "Up/Down arrows"),
                                  T("Game Background", "CTRL+arrows"),
                                  "Add Background",
                                  kSep,
                                  "Layout-Move cards up"};
    // Copying the list and changing one entry pins down that the layout flag touches the last row
    // and leaves the other nine alone.
    QStringList compactSettings = settings;
    compactSettings[9] = "Layout-Move cards down";
    const QStringList help = {T("Help - User's Manual", "F1"),
                              "Tutorial",
                              "Play Next Sample Game",
                              "Turn Peek ON",
                              kSep,
                              T("Hide Status Bar", "F11"),
                              T("Running Tally", "Ctrl+F11"),
                              T("Scoring Points", "Spacebar"),
                              kSep,
                              "Visit the Internet Site",
                              "About"};
    // Two independent flags are tested in one state: row 3 follows showOpponentCards and row 5
    // follows statusBarShown. Both rows name what a click will do, so they read the opposite of
    // the current state.
    QStringList helpPeeking = help;
    helpPeeking[3] = "Turn Peek Off";
    helpPeeking[5] = T("Show Status Bar", "F11");

    const Case cases[] = {
        {"game, no game", kGameMenu, fresh, GameRows("Start New Game", "Setup Game Points")},
        {"game, a game running", kGameMenu, playing, GameRows("New Round", "New Game or Change Points")},
        {"settings", kSettingsMenu, fresh, settings},
        {"settings, compact", kSettingsMenu, compact, compactSettings},
        {"internet, offline", kInternetMenu, fresh, {T("Start Internet Game", "F9"), "Internet Game Scores", kSep}},
        {"internet, connecting", kInternetMenu, connecting,
         {"Host - END Internet Game", "Internet Game Scores", kSep}},
        {"internet, remote", kInternetMenu, remote,
         {"Remote - END Internet Game", "Internet Game Scores", kSep, "Save This Game"}},
        {"internet, host",
         kInternetMenu,
         host,
         {"Host - END Internet Game", "Internet Game Scores", kSep, "Save This Game", "Send Saved Internet Game",
          kSep, T("Backup to Previous Turn", "F4"), "Restart Current Game", kSep, T("New Round", "F2"),
          T("New Game or Change Points", "F3")}},
        {"help", kHelpMenu, fresh, help},
        {"help, peeking, no status bar", kHelpMenu, peekHidden, helpPeeking},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuRows(c.menu, c.state), c.rows) << c.what;

    // The tutorial and the developer mode change no menu's rows.
    for (int menu = kGameMenu; menu <= kHelpMenu; ++menu) {
        // The expected rows are read anew for each menu while both flags are off. That is why the
        // flags are cleared at the end of each round: left on, they would already be in force when
        // the next menu's rows are read, and the comparison would prove nothing.
        const QStringList before = MenuRows(menu, fresh);
        gTutorialMode = gDevMode = -1;
        EXPECT_EQ(MenuRows(menu, fresh), before) << menu;
        gTutorialMode = gDevMode = 0;
    }
}

// With no song or one song the fixed rows are two and songs start at row 2. From two songs on,
// "Play All" and "Next Song" come in before the separator, and songs start at row 4.
TEST(MenuRows, TheMusicMenuByTheNumberOfSongs)
{
    MenuState s;
    EXPECT_EQ(MenuRows(kMusicMenu, s), (QStringList{"Add Song to Play List", kSep}));
    s.songs = QStringList{"/home/ann/Music/march.mp3"};
    EXPECT_EQ(MenuRows(kMusicMenu, s), (QStringList{"Add Song to Play List", kSep, "march.mp3"}));
    // The second path uses backslashes, so the titles show that the folder is cut off after either
    // kind of slash.
    s.songs << "C:\\Songs\\waltz.mid";
    EXPECT_EQ(MenuRows(kMusicMenu, s),
              (QStringList{"Add Song to Play List", "Play All", "Next Song", kSep, "march.mp3", "waltz.mid"}));
}

class MenuTest : public PlayerGameTest {
protected:
    void SetUp() override
    {
        // The base class prepares the game first; the events it leaves waiting are then handled
        // here, so that they do not run in the middle of a test with the menu open.
        PlayerGameTest::SetUp();
        QApplication::processEvents();
    }

    // Opens menu index as the caller does, without waiting for it.
    FrmMenu& Open(int index)
    {
        // The list is filled before the window is shown, and the two flags are set as they stand
        // while a menu is open and nothing has been picked. A test that later finds gMenuPicked at
        // -1 or gMenuOpen at 0 therefore knows this menu set them. The returned reference must not
        // be used once the menu is closed and FlushDeletes has run.
        FrmMenu* menu = frmMenu.get();
        menu->LoadList(index);
        gMenuPicked = 0;
        gMenuOpen = -1;
        menu->Show();
        return *menu;
    }

    // Gives a point in the coordinates of the list's viewport, which is what Send expects. The
    // menu must be open and the row must exist.
    static QPoint RowCentre(int row)
    {
        QListWidget* list = frmMenu->List1;
        return list->visualItemRect(list->item(row)).center();
    }

    static void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
    {
        // An item view gets its mouse events through its viewport, so the event goes there and not
        // to the list itself. sendEvent returns only after the event has been handled, which lets
        // the tests check the result on the next line.
        QWidget* viewport = frmMenu->List1->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    static void PressRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // No release follows the press, so the tests hold the menu to acting on the press alone.
        Send(QEvent::MouseButtonPress, RowCentre(row), button);
    }

    static bool ClosedWith(int menu, int item)
    {
        // A choice leaves gMenuPicked at -1, while a menu closed from outside leaves it at 0, so
        // this also tells the two kinds of closing apart. The item is the row's index, separators
        // included, or -1 for a click below the rows.
        return !frmMenu.IsLoaded() && gMenuOpen == 0 && gMenuPicked == -1 && gMenuNo == menu && gMenuItem == item;
    }
};

// Expected sizes are worked out in twips, 15 to a pixel, and turned to pixels at the end. If a row
// were 20 pixels high, the Game menu's list would be 13 * 20 * 15 + 125 = 4025 twips high and its
// window 4425.
TEST_F(MenuTest, TheWindowIsSizedInTwipsByItsRows)
{
    const struct {
        int menu;
        int rows;
        int listWidthTw;
        int extraTw;
    } cases[] = {
        {kGameMenu, 13, 3400, 125}, {kSettingsMenu, 10, 3400, 125}, {kInternetMenu, 3, 3100, 125},
        {kHelpMenu, 11, 3100, 125}, {kMusicMenu, 3, 3400, 750},   // a first play list holds the intro march
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        FrmMenu& menu = Open(c.menu);
        const int itemHeight = menu.List1->sizeHintForRow(0);
        // The row height depends on the font, so it is measured, not written down. Without a
        // positive height the sizes computed from it would mean nothing.
        ASSERT_GT(itemHeight, 0);
        const double listHeightTw = c.rows * itemHeight * 15.0 + c.extraTw;
        EXPECT_EQ(menu.List1->count(), c.rows);
        EXPECT_EQ(menu.List1->geometry(), QRect(14, 12, TwipsToPxX(c.listWidthTw), TwipsToPxY(listHeightTw)));
        EXPECT_EQ(menu.size(), QSize(TwipsToPxX(c.listWidthTw + 500), TwipsToPxY(listHeightTw + 400)));
        EXPECT_FALSE(menu.imgTop(0)->isHidden()) << "the wood header";
        EXPECT_EQ(menu.imgTop(0)->size(), QSize(menu.width(), 34));
        EXPECT_TRUE(menu.imgTop(1)->isHidden());
        // Closing the window does not delete it at once. Flushing the pending deletion here lets
        // the next round start with no old window left over.
        frmMenu.Unload();
        FlushDeletes();
    }

    gMenuStyle = 1;
    // Two songs make six rows: three commands, the separator and the songs. The style and the
    // songs are set before Open because the window takes its header and height from them.
    SetSongs({"/a.mp3", "/b.mp3"});
    FrmMenu& music = Open(kMusicMenu);
    EXPECT_FALSE(music.imgTop(1)->isHidden()) << "the stone header";
    EXPECT_TRUE(music.imgTop(0)->isHidden());
    EXPECT_EQ(music.List1->geometry().height(),
              TwipsToPxY(6 * music.List1->sizeHintForRow(0) * 15.0 + 600)) << "two songs or more: 600 twips more";
    EXPECT_EQ(music.List1->currentRow(), 0) << "the Music menu starts on its first row";
}

// In every menu the key hints stand in one column, the Settings menu's "Up/Down
// arrows" and "CTRL+arrows" with the others, and none runs to the list's right
// edge. Read from the drawn rows: a
// hint starts after the widest gap in its row.
TEST_F(MenuTest, TheKeyHintsStandInOneColumnClearOfTheEdge)
{
    for (const int index : {kGameMenu, kSettingsMenu, kHelpMenu}) {
        SCOPED_TRACE(index);
        FrmMenu& menu = Open(index);
        QListWidget* list = menu.List1;
        // A selected row is drawn with a highlight, which would count as ink over its whole width
        // and hide the gap being looked for.
        list->setCurrentRow(-1);
        const QImage picture = list->viewport()->grab().toImage();
        // The bottom right corner serves as the background colour. This holds only while nothing
        // is drawn there, which the empty space below the last row provides.
        const QRgb paper = picture.pixel(picture.width() - 1, picture.height() - 1);
        QList<int> starts;
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            if (!text.contains(QLatin1Char('\t')))
                continue;
            const QRect band = list->visualItemRect(list->item(row));
            // Flattens the row to one flag per pixel column: true if some pixel of that column
            // within the row differs from the background.
            std::vector<bool> ink(static_cast<size_t>(picture.width()), false);
            for (int x = 0; x < picture.width(); ++x)
                for (int y = band.top(); y <= band.bottom(); ++y)
                    if (picture.pixel(x, y) != paper)
                        ink[static_cast<size_t>(x)] = true;
            int widestGap = 0;
            int hint = -1;
            int last = -1;
            for (int x = 0; x < picture.width(); ++x) {
                if (!ink[static_cast<size_t>(x)])
                    continue;
                // Waiting for a first inked column keeps the left margin from counting as a gap.
                // With ink at column 40 and next at 90, the gap is 49 and the hint is taken to
                // start at 90; smaller gaps between letters and words lose to it.
                if (last >= 0 && x - last - 1 > widestGap) {
                    widestGap = x - last - 1;
                    hint = x;
                }
                last = x;
            }
            // A widest gap under 8 pixels could be an ordinary space between words, and the hint's
            // start would then be wrong.
            ASSERT_GE(widestGap, 8) << text.toStdString();
            // In a picture 200 pixels wide the last ink may be at column 195, which leaves at
            // least four blank columns at the right.
            EXPECT_LE(last, picture.width() - 5) << "the hint keeps off the edge: " << text.toStdString();
            starts << hint;
        }
        ASSERT_FALSE(starts.isEmpty());
        // Hints begin with different characters, whose first ink need not fall on the same pixel,
        // so a difference of one is allowed. The message lists the start of every hint, since one
        // number would not show which row is out of line.
        for (const int start : starts)
            EXPECT_NEAR(start, starts.first(), 1) << "hint starts: " << QStringList([&] {
                QStringList all;
                for (int x : starts)
                    all << QString::number(x);
                return all;
            }()).join(QLatin1Char(' ')).toStdString();
        frmMenu.Unload();
        FlushDeletes();
    }
}

TEST_F(MenuTest, TheSelectionFollowsThePointer)
{
    FrmMenu& menu = Open(kHelpMenu);
    EXPECT_EQ(menu.List1->currentRow(), -1);
    Send(QEvent::MouseMove, RowCentre(2));
    EXPECT_EQ(menu.List1->currentRow(), 2);
    EXPECT_TRUE(menu.List1->item(2)->isSelected());
    // Row 10 is the last of the eleven Help rows. The 40 pixels must reach past its lower half, so
    // the point lies outside the rows only while a row is less than 80 pixels high.
    Send(QEvent::MouseMove, RowCentre(10) + QPoint(0, 40));   // below the last row
    EXPECT_EQ(menu.List1->currentRow(), -1);
    EXPECT_TRUE(menu.List1->selectedItems().isEmpty());
}

TEST_F(MenuTest, SeparatorsKeepItOpenAndAnyOtherClickClosesItWithTheChoice)
{
    const struct {
        int menu;
        std::vector<int> separators;
    } cases[] = {
        {kGameMenu, {3, 6, 9, 11}}, {kSettingsMenu, {2, 4, 8}}, {kHelpMenu, {4, 8}}, {kInternetMenu, {2}},
    };
    for (const auto& c : cases) {
        Open(c.menu);
        for (int row : c.separators) {
            // Both buttons are tried on each separator, and the menu must survive all of them,
            // because the loop goes on using the same window.
            PressRow(row);
            PressRow(row, Qt::RightButton);
            EXPECT_TRUE(frmMenu.IsLoaded()) << c.menu << " row " << row;
            EXPECT_EQ(gMenuPicked, 0);
        }
        // In these menus the right button chooses a command as the left one does. The Music menu
        // differs: there it is kept for removing songs.
        PressRow(0, Qt::RightButton);
        EXPECT_TRUE(ClosedWith(c.menu, 0)) << c.menu;
        FlushDeletes();
    }

    // A click below the last row closes it too, with no row.
    Open(kGameMenu);
    // This counts as a pick, with gMenuPicked at -1 and the item at -1. Code that reads gMenuItem
    // after a pick must therefore expect a value that is no row.
    Send(QEvent::MouseButtonPress, RowCentre(12) + QPoint(0, 30), Qt::LeftButton);
    EXPECT_TRUE(ClosedWith(kGameMenu, -1));
}

TEST_F(MenuTest, TheSoundRowClosesWhateverThePopupGets)
{
    const struct {
        int soundOff;
        const char* answer;
        int after;
    } cases[] = {{0, "Sound Effects Off", 2}, {2, "Sound Effects On", 0}, {2, "", 2}};
    for (const auto& c : cases) {
        gSoundOff = c.soundOff;
        DialogScript::ClearLog();
        // The answer is queued before the press because the pop-up opens, and is answered, while
        // the press is still being handled. In the third case the answer names neither entry:
        // gSoundOff stays at 2, yet the menu closes with row 1.
        DialogScript::AnswerText(QString::fromUtf8(c.answer));
        Open(kSettingsMenu);
        PressRow(1);
        EXPECT_EQ(gSoundOff, c.after) << c.answer;
        EXPECT_TRUE(ClosedWith(kSettingsMenu, 1)) << c.answer;
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].title,
                  c.soundOff == 0 ? QStringLiteral("Sound Effects On") : QStringLiteral("Sound Effects Off"))
            << "the current setting is the pop-up's default entry";
        FlushDeletes();
    }
}

TEST_F(MenuTest, TheWebLinksStayOpenWhenThePopupIsDismissed)
{
    Open(kHelpMenu);
    DialogScript::AnswerText(QStringLiteral("IP Address Check"));
    PressRow(9);
    EXPECT_TRUE(ClosedWith(kHelpMenu, 9));
    EXPECT_EQ(frmPic->iNetChoice, 2);
    FlushDeletes();

    // Dismissed, also after a link was chosen before: the menu stays.
    Open(kHelpMenu);
    DialogScript::AnswerText(QString());
    PressRow(9);
    EXPECT_TRUE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuOpen, -1);
    // The value 2 from the first half must not survive a dismissed pop-up, or the earlier link
    // could be taken for a new choice.
    EXPECT_EQ(frmPic->iNetChoice, 0);
}

// The Music menu over a play list of three songs that exist, on a quiet channel.
class MusicMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Start-up's intro march has come and gone before the menu is used.
        ASSERT_TRUE(WaitUntil([this] { return media_->availableAsked > 0; }, 10));
        // The log is cleared after the stop, since stopping may itself be logged. The tests that
        // expect an untouched channel need it empty from here on.
        StopMusic();
        media_->log.clear();
        for (const char* name : {"a.mp3", "b.mid", "c.wav"})
            songs_ << SongFile(QString::fromLatin1(name));
        // Three songs give the rows used below: 0 to 2 are the commands, 3 is the separator, and 4
        // to 6 are the songs.
        SetSongs(songs_);
    }

    QStringList ListFile() const { return ParseMusicList(ReadFile(UserPath() + QStringLiteral("MusicList.txt"))); }

    // A member is constructed before SetUp runs, so the channel is already in place when the base
    // class starts the game.
    ScopedFakeMedia media_;
    QStringList songs_;
};

TEST_F(MusicMenuTest, ASongRowPlaysThatSongAlone)
{
    Open(kMusicMenu);
    // Row 5 is the second song, because songs start at row 4. gSongIndex counts from 1 and so
    // becomes 2, while songs_ counts from 0.
    PressRow(5);
    EXPECT_TRUE(ClosedWith(kMusicMenu, 5));
    EXPECT_EQ(media_->Played(), QStringList{songs_[1]});
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(gSongIndex, 2);
    EXPECT_EQ(gMusicChoice, 0) << "the music button's handler plays no list after it";
}

TEST_F(MusicMenuTest, PlayAllAndNextSongStopTheSongAndPrepareTheList)
{
    // Play All from the first song; Next Song from the one after the current,
    // and from the first after the last or before any.
    const struct {
        int row;
        int songIndex;
        int choice;
        int from;
    } cases[] = {{1, 2, 1, 1}, {2, 2, 2, 3}, {2, 3, 2, 1}, {2, 0, 2, 1}};
    for (const auto& c : cases) {
        // A song has to be playing for the stop to be seen. The log is cleared afterwards so that
        // this song does not count as played by the menu, and gSongIndex is set after it so that
        // the case's value is the one in force.
        PlaySong(songs_[0]);
        media_->log.clear();
        gMusicChoice = 0;
        gSongIndex = c.songIndex;
        Open(kMusicMenu);
        PressRow(c.row);
        EXPECT_TRUE(ClosedWith(kMusicMenu, c.row));
        EXPECT_EQ(gMusicChoice, c.choice) << c.row << ", song " << c.songIndex;
        EXPECT_EQ(gPlayFrom, c.from) << c.row << ", song " << c.songIndex;
        EXPECT_FALSE(IsMusicPlaying()) << "the song that played is stopped";
        EXPECT_TRUE(media_->Played().isEmpty()) << "the list plays once the menu has gone";
        FlushDeletes();
    }
}

TEST_F(MusicMenuTest, AnAddedSongJoinsTheListAndPlaysAtOnce)
{
    // Nothing chosen: the menu still closes with a choice, and nothing plays.
    DialogScript::AnswerText(QString());
    Open(kMusicMenu);
    PressRow(0);
    EXPECT_TRUE(ClosedWith(kMusicMenu, 0));
    EXPECT_EQ(gNewSongPath, QString());
    EXPECT_EQ(gSongs.Items(), songs_);
    EXPECT_TRUE(media_->Played().isEmpty());
    FlushDeletes();

    const QString added = SongFile(QStringLiteral("d.au"));
    DialogScript::ClearLog();
    DialogScript::AnswerText(added);
    Open(kMusicMenu);
    PressRow(0);
    EXPECT_TRUE(ClosedWith(kMusicMenu, 0));
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Add Song to Play List"));
    EXPECT_EQ(gSongs.Items(), songs_ + QStringList{added});
    EXPECT_EQ(ListFile(), songs_ + QStringList{added});
    EXPECT_EQ(media_->Played(), QStringList{added});
}

TEST_F(MusicMenuTest, TheSeparatorAndTheSpaceBelowTheRowsLeaveItOpen)
{
    Open(kMusicMenu);
    PressRow(3);
    // Unlike the other menus, this one ignores a click below its last row.
    Send(QEvent::MouseButtonPress, RowCentre(6) + QPoint(0, 30), Qt::LeftButton);
    EXPECT_TRUE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuPicked, 0);
    EXPECT_TRUE(media_->log.isEmpty());
}

TEST_F(MusicMenuTest, RemovingSongsWithTheRightButtonKeepsTheLayout)
{
    FrmMenu& menu = Open(kMusicMenu);
    const QString remove = QStringLiteral("Remove Song From List");

    // Right button on a row that is no song: nothing, no pop-up.
    PressRow(1, Qt::RightButton);
    EXPECT_TRUE(frmMenu.IsLoaded());
    EXPECT_TRUE(DialogScript::Log().empty());

    DialogScript::AnswerText(QStringLiteral("Cancel"));
    PressRow(4, Qt::RightButton);
    EXPECT_EQ(gSongs.Count(), 3);

    DialogScript::AnswerText(remove);
    // Row 4 is the first song. Once it is gone the others move up by one row, so "c.wav" goes from
    // row 6 to row 5, which the next removal relies on.
    PressRow(4, Qt::RightButton);
    EXPECT_EQ(gSongs.Items(), (QStringList{songs_[1], songs_[2]}));
    EXPECT_EQ(ListFile(), gSongs.Items()) << "the list file is rewritten at once";
    EXPECT_EQ(menu.List1->count(), 6);
    EXPECT_EQ(gRemoveSong, 0);

    // The list is down to one song, yet Play All and Next Song keep their rows:
    // the song shown on row 5 is the second one.
    DialogScript::AnswerText(remove);
    PressRow(5, Qt::RightButton);
    EXPECT_EQ(gSongs.Items(), QStringList{songs_[1]});
    EXPECT_EQ(ListFile(), gSongs.Items());
    // Reopened with one song, the menu would show it on row 2. While it stays open the song
    // remains on row 4, so a row is still turned into a song by the layout the menu was opened
    // with.
    EXPECT_EQ(menu.List1->item(4)->text(), QStringLiteral("b.mid"));
    EXPECT_TRUE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuOpen, -1);
    EXPECT_EQ(gMenuPicked, 0) << "no command was recorded";
    EXPECT_TRUE(media_->log.isEmpty()) << "nothing played or stopped";
}

TEST_F(MenuTest, ClosedFromOutsideDuringItsPopupTheWindowOutlivesItsHandler)
{
    FrmMenu& menu = Open(kSettingsMenu);
    // QPointer turns null when the window is destroyed, which lets the test ask about the window
    // without touching it.
    QPointer<FrmMenu> alive(&menu);
    DialogAnswer answer;
    answer.text = QStringLiteral("Sound Effects Off");
    // Runs while the pop-up is open, that is, inside the menu's own mouse handler. The menu is
    // closed and deletions are flushed at this point, so a plain deferred delete would destroy the
    // window its handler still has to return to.
    answer.meanwhile = [&] {
        frmVorano->Form_Resize();   // a resize closes the drop-down
        EXPECT_FALSE(frmMenu.IsLoaded());
        EXPECT_EQ(gMenuOpen, 0);
        FlushDeletes();
        EXPECT_FALSE(alive.isNull()) << "not deleted while its handler runs";
    };
    DialogScript::Answer(answer);
    PressRow(1);
    EXPECT_EQ(gMenuPicked, 0) << "a window closed from outside records no choice";
    EXPECT_EQ(gSoundOff, 2) << "the pop-up's entry acted";
    // With the handler finished nothing holds the window any longer, and the same flush that
    // spared it before must now delete it.
    FlushDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(MenuTest, TheWindowStaysOnTopAndAnyCloseEndsTheCallersWait)
{
    FrmMenu& menu = Open(kGameMenu);
    EXPECT_TRUE(menu.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
    // Closes the window without any click. gMenuOpen must fall to 0 here as well, or a caller
    // waiting on it would wait for ever.
    frmMenu.Unload();
    EXPECT_EQ(gMenuOpen, 0) << "every way of closing ends the caller's wait";
    EXPECT_EQ(gMenuPicked, 0);
}
