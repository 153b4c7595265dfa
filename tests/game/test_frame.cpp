// The main window's frame: the drawn menu bar and its drop-downs, the music
// button, the small clicks on the table, resizing and the game clock.

#include "game/frmPic.h"
#include "game/frmView.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "shell/frmMenu.h"
#include "shell/modMusic.h"
#include "tests/FakeMedia.h"
#include "tests/game/GameFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

void Press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void Click(QWidget* widget, QPoint at)
{
    Press(widget, at);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void Move(QWidget* widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A press on row `row` of the open drop-down.
void PressRow(int row, Qt::MouseButton button = Qt::LeftButton)
{
    QListWidget* list = frmMenu->List1;
    Press(list->viewport(), list->visualItemRect(list->item(row)).center(), button);
}

// The middle of a menu's region on the bar.
QPoint RegionCentre(int menu)
{
    const int left[] = {0, 31, 195, 348, 500};
    const int right[] = {0, 183, 335, 491, 649};
    return {(left[menu] + right[menu]) / 2, 41};
}

} // namespace

TEST(MenuBar, RegionsAreExclusiveAtTheirEdgesAndTheBandIsStrict)
{
    const struct {
        int x, y, region;
    } cases[] = {
        {100, 22, -1}, {100, 60, -1}, {100, 23, 1},  {100, 59, 1},  {100, 0, -1}, {100, 71, -1},
        {31, 40, 0},   {32, 40, 1},   {182, 40, 1},  {183, 40, 0},  {190, 40, 0}, {195, 40, 0},
        {196, 40, 2},  {334, 40, 2},  {335, 40, 0},  {348, 40, 0},  {349, 40, 3}, {490, 40, 3},
        {491, 40, 0},  {500, 40, 0},  {501, 40, 4},  {648, 40, 4},  {649, 40, 0}, {670, 40, 0},
        {10, 40, 0},   {190, 22, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuBarRegion(c.x, c.y), c.region) << c.x << ", " << c.y;
}

TEST(MenuBar, DropDownPlacesWithNormalAndLargeFonts)
{
    // A window whose frame is at (1500, 750) twips, its caption 24 pixels high.
    const struct {
        int dpi, menu, menuStyle, panelHeight;
        double left, top;
    } cases[] = {
        // 15 twips a pixel: the top is 750 + (36 + 24) x 15 + 300.
        {96, kGameMenu, 0, 72, 1500 + 400, 750 + 900 + 300},
        {96, kGameMenu, 1, 93, 1500 + 600, 750 + 46.5 * 15 + 24 * 15 + 300},
        {96, kSettingsMenu, 0, 72, 1500 + 2850, 1950},
        {96, kInternetMenu, 0, 72, 1500 + 5200, 1950},
        {96, kHelpMenu, 0, 72, 1500 + 7550, 1950},
        // Large fonts, 12 twips a pixel: 250 lower than the bar's centre plus caption.
        {120, kGameMenu, 0, 72, 1500 + 400, 750 + 60 * 12 + 250},
        {120, kGameMenu, 1, 72, 1500 + 600, 1720},
        {120, kSettingsMenu, 0, 72, 1500 + 2200, 1720},
        {120, kInternetMenu, 0, 72, 1500 + 4100, 1720},
        {120, kHelpMenu, 1, 72, 1500 + 6000, 1720},
    };
    for (const auto& c : cases) {
        SetScreenOverride(ScreenMetrics{1280, 1024, c.dpi, c.dpi, 24, 24});
        const QPointF at = DropDownPlace(c.menu, 1500, 750, c.panelHeight, 24, c.menuStyle, c.dpi == 96 ? 0 : -1);
        EXPECT_DOUBLE_EQ(at.x(), c.left) << c.dpi << " dpi, menu " << c.menu;
        EXPECT_DOUBLE_EQ(at.y(), c.top) << c.dpi << " dpi, menu " << c.menu;
    }
    SetScreenOverride(std::nullopt);
}

TEST(MenuBar, TheMusicMenuOpensAboveTheButtonAtTheRightEdge)
{
    // Window 19200 x 15000 twips at (300, 150), the button's top edge at 14100.
    const QPointF at = MusicMenuPlace(QRectF(300, 150, 19200, 15000), 14100, 3900, 2000);
    EXPECT_DOUBLE_EQ(at.x(), 300 + 19200 - 3900);
    EXPECT_DOUBLE_EQ(at.y(), 14100 - 2000) << "the menu's bottom edge on the button's top edge";
}

TEST(MenuBar, TheMusicMenuMayReachUpToTheTopOfTheScreensWorkArea)
{
    EXPECT_DOUBLE_EQ(MusicMenuRoomTw(14100, 0), 14100);
    EXPECT_DOUBLE_EQ(MusicMenuRoomTw(14100, 450), 14100 - 450) << "a panel along the top";
}

TEST(MenuBar, AListTooLongForItsRoomShowsTheWholeRowsThatFit)
{
    // Rows 240 twips high, a margin of 600 under them.
    const struct {
        int rows;
        double roomTw;
        int onView;
    } cases[] = {
        {10, 3000, 10},   // exactly room for all
        {10, 2999, 9},    {10, 2760, 9}, {10, 2759, 8},
        {1005, 14400, 57},  // (14400 - 600) / 240 = 57.5
        {10, 500, 1},     // no room at all: one row still shows
        {0, 500, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuRowsOnView(c.rows, 240, 600, c.roomTw), c.onView) << c.rows << " rows in " << c.roomTw;
}

TEST(StatusBarClick, OnlyTheRightButtonInItsBandAsksForTheRunningTally)
{
    const struct {
        int button;
        double x;
        bool tally;
    } cases[] = {
        {vbRightButton, 8999, false}, {vbRightButton, 9000, true},    {vbRightButton, 12499, true},
        {vbRightButton, 12500, false}, {vbLeftButton, 10000, false}, {vbMiddleButton, 10000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRunningTallyClick(c.button, c.x), c.tally) << c.button << " at " << c.x;
}

TEST(GameClock, HoursMinutesAndSeconds)
{
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},       {307, "00:05:07"},     {3599, "00:59:59"},   {3600, "01:00:00"},
        {75 * 60, "01:15:00"}, {125 * 60 + 30, "02:05:30"}, {360000, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameClockText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

class FrameTest : public PlayerGameTest {
protected:
    void SetUp() override
    {
        PlayerGameTest::SetUp();
        // The window has settled on its size before the tests open menus
        // (a resize closes an open drop-down).
        QApplication::processEvents();
        SetSoundObserver([this](const QString& path) { heard_ << path.mid(path.lastIndexOf('/') + 1); });
        // Should a test leave a drop-down open, its wait must not hang the suite.
        safety_.setSingleShot(true);
        safety_.setInterval(5000);
        QObject::connect(&safety_, &QTimer::timeout, [] {
            if (frmMenu.IsLoaded()) {
                ADD_FAILURE() << "a drop-down was left open";
                frmMenu.Unload();
            }
        });
    }

    void TearDown() override
    {
        safety_.stop();
        SetSoundObserver(nullptr);
        GameTest::TearDown();
    }

    FrmVorano& W() { return *frmVorano; }

    // Runs `whileOpen` inside the wait of the handler that the next call starts.
    void WhileWaiting(std::function<void()> whileOpen)
    {
        safety_.start();
        QTimer::singleShot(0, std::move(whileOpen));
    }

    void ClickBar(int menu) { Press(W().picPanel, RegionCentre(menu)); }

    QStringList heard_;
    QTimer safety_;
};

TEST_F(FrameTest, ThePointerAtTheTopEdgeRevealsTheMenuBar)
{
    EXPECT_TRUE(W().picPanel->isHidden());
    EXPECT_EQ(W().picPanel->size(), QSize(680, 72)) << "the bar takes its wood picture's size";
    Move(&W(), QPoint(300, 5));
    EXPECT_TRUE(W().picPanel->isHidden()) << "only above y = 5";
    Move(&W(), QPoint(W().ScreenWidthPx - 100, 2));
    EXPECT_TRUE(W().picPanel->isHidden()) << "not at the edge's right end";
    Move(&W(), QPoint(300, 4));
    EXPECT_FALSE(W().picPanel->isHidden());
    EXPECT_EQ(heard_, QStringList{QStringLiteral("~106.tmp")});

    W().PanelHide();
    gSoundOff = 2;
    Move(W().imgMenu, QPoint(5, 40));
    EXPECT_FALSE(W().picPanel->isHidden()) << "the handle reveals the bar wherever the pointer is on it";
    EXPECT_EQ(heard_.size(), 1) << "no sound with the effects off";
}

TEST_F(FrameTest, DuringTheTutorialTheMenuBarStaysHiddenAndSaysWhy)
{
    gTutorialMode = -1;
    for (int i = 0; i < 2; ++i) {
        DialogScript::AnswerButton(vbOK);
        Move(&W(), QPoint(300, 1));
    }
    DialogScript::AnswerButton(vbOK);
    Move(W().imgMenu, QPoint(5, 40));
    EXPECT_TRUE(W().picPanel->isHidden());
    ASSERT_EQ(DialogScript::Log().size(), 3u) << "every time the pointer gets there";
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Please don't use the Menus during the tutorial. Close "
                                                            "the tutorial if you are finished using it."));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Tutorial On"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbInformation);
    gTutorialMode = 0;
}

TEST_F(FrameTest, EachMenuOpensAtItsPlaceAndARowClosesItWithTheChoice)
{
    gGameOver = -1;
    W().picPanel->show();
    const QRect frame = W().frameGeometry();
    const int captionPx = W().geometry().top() - frame.top();
    const struct {
        int menu;
        double leftTw;
        int rows;
        const char* firstRow;
    } cases[] = {
        {kGameMenu, 400, 13, "Start New Game\tF2"},
        {kSettingsMenu, 2850, 10, "Speed\tF5"},
        {kInternetMenu, 5200, 3, "Start Internet Game\tF9"},
        {kHelpMenu, 7550, 11, "Help - User's Manual\tF1"},
    };
    // The rows' own commands run too: the speed and connection dialogs are closed at once.
    for (const char* dialog : {"frmSpeed", "frmConnect"})
        ModalScript::Act(QString::fromLatin1(dialog), [](Form& f) { f.close(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        heard_.clear();
        bool seen = false;
        WhileWaiting([&] {
            ASSERT_TRUE(frmMenu.IsLoaded());
            FrmMenu& menu = *frmMenu;
            seen = true;
            EXPECT_TRUE(menu.isVisible());
            EXPECT_EQ(gMenuOpen, -1);
            EXPECT_EQ(gMenuNo, c.menu);
            // In twips: the frame's left plus the menu's offset; the frame's top
            // plus half the bar and the caption, and 300 more.
            EXPECT_EQ(menu.pos().x(), std::lround((frame.left() * 15.0 + c.leftTw) / 15));
            EXPECT_EQ(menu.pos().y(), frame.top() + 36 + captionPx + 20);
            ASSERT_EQ(menu.List1->count(), c.rows);
            EXPECT_EQ(menu.List1->item(0)->text(), QString::fromUtf8(c.firstRow));
            EXPECT_TRUE(menu.windowFlags() & Qt::WindowStaysOnTopHint);
            PressRow(0);
            EXPECT_EQ(gMenuPicked, -1);
            EXPECT_EQ(gMenuNo, c.menu);
            EXPECT_EQ(gMenuItem, 0);
            EXPECT_EQ(gMenuOpen, 0);
        });
        ClickBar(c.menu);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(frmMenu.IsLoaded());
        EXPECT_EQ(gMenuNo, 0) << "cleared once the command has run";
        EXPECT_EQ(gMenuItem, 0);
        EXPECT_EQ(heard_.value(0), QStringLiteral("~107.tmp")) << "the menu's sound before the command's own";
    }
    CloseHelp();
}

TEST_F(FrameTest, ASeparatorKeepsTheMenuOpen)
{
    W().picPanel->show();
    WhileWaiting([] {
        PressRow(3);
        EXPECT_TRUE(frmMenu.IsLoaded());
        EXPECT_EQ(gMenuOpen, -1);
        EXPECT_EQ(gMenuPicked, 0);
        PressRow(12, Qt::RightButton);   // Exit: either button chooses
        EXPECT_EQ(gMenuItem, 12);
        EXPECT_EQ(gMenuPicked, -1);
    });
    ClickBar(kGameMenu);
    EXPECT_FALSE(frmMenu.IsLoaded());
}

TEST_F(FrameTest, ClicksOutsideTheRegions)
{
    W().picPanel->show();
    WhileWaiting([this] {
        // On the band's edges nothing happens; between the regions the open menu closes.
        Press(W().picPanel, QPoint(100, 22));
        Press(W().picPanel, QPoint(100, 60));
        EXPECT_TRUE(frmMenu.IsLoaded());
        Press(W().picPanel, QPoint(189, 40));
        EXPECT_FALSE(frmMenu.IsLoaded());
        EXPECT_EQ(gMenuOpen, 0);
    });
    ClickBar(kGameMenu);
    EXPECT_EQ(gMenuPicked, 0) << "closed without a choice";
    EXPECT_EQ(heard_, QStringList{QStringLiteral("~107.tmp")}) << "only a region's click sounds";
}

TEST_F(FrameTest, AClickOnAnotherRegionReplacesTheOpenMenu)
{
    W().picPanel->show();
    int nested = 0;
    WhileWaiting([&] {
        EXPECT_EQ(gMenuNo, kGameMenu);
        QTimer::singleShot(0, [&] {
            ++nested;
            EXPECT_EQ(gMenuNo, kHelpMenu);
            EXPECT_EQ(frmMenu->List1->count(), 11);
            ModalScript::Act(QStringLiteral("frmAbout"), [](Form& f) { f.Unload(); });
            PressRow(10);
        });
        ClickBar(kHelpMenu);   // arrives while the Game menu's handler waits
        EXPECT_EQ(gMenuNo, 0);
    });
    ClickBar(kGameMenu);
    EXPECT_EQ(nested, 1);
    EXPECT_FALSE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuOpen, 0);
}

TEST_F(FrameTest, RefusedMenus)
{
    W().picPanel->show();
    // Online the Game menu points to the Internet menu.
    gNetGame = kNetJoined;
    DialogScript::AnswerButton(vbOK);
    ClickBar(kGameMenu);
    EXPECT_FALSE(frmMenu.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Use the Internet Menu during Internet games"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Verrano Online"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbInformation);
    gNetGame = kNetOffline;

    // Offline the Internet menu waits for the human's turn, silently.
    gTurn = 2;
    ClickBar(kInternetMenu);
    EXPECT_FALSE(frmMenu.IsLoaded());

    // While a deal is animated the bar takes no clicks at all.
    gTurn = 1;
    gDealing = -1;
    heard_.clear();
    ClickBar(kSettingsMenu);
    EXPECT_FALSE(frmMenu.IsLoaded());
    EXPECT_TRUE(heard_.isEmpty());
    gDealing = 0;
    EXPECT_EQ(DialogScript::Log().size(), 1u);
}

TEST_F(FrameTest, MovingOntoTheBarsLeftOrTopStripClosesTheMenu)
{
    W().picPanel->show();
    WhileWaiting([this] {
        Move(W().picPanel, QPoint(300, 30));
        EXPECT_TRUE(frmMenu.IsLoaded());
        Move(W().picPanel, QPoint(300, 22));
        EXPECT_FALSE(frmMenu.IsLoaded());
    });
    ClickBar(kSettingsMenu);
    EXPECT_EQ(gMenuPicked, 0);
}

TEST_F(FrameTest, AClickOnTheWindowArmsTheKeysAndHidesTheBar)
{
    W().picPanel->show();
    WhileWaiting([this] {
        Press(&W(), QPoint(600, 700));
        EXPECT_FALSE(frmMenu.IsLoaded());
    });
    ClickBar(kHelpMenu);
    EXPECT_TRUE(W().picPanel->isHidden());
    EXPECT_EQ(gKeysArmed, -1);
}

TEST_F(FrameTest, SmallClicksOnTheTable)
{
    const struct {
        const char* what;
        std::function<QWidget*()> control;
    } hiders[] = {
        {"table", [this] { return W().picTable; }},
        {"message", [this] { return W().lblMessage; }},
        {"turn label", [this] { return W().lblTurn; }},
        {"logo", [this] { return W().imgLogo; }},
    };
    for (const auto& h : hiders) {
        W().picPanel->show();
        Press(h.control(), QPoint(3, 3));
        EXPECT_TRUE(W().picPanel->isHidden()) << h.what;
        EXPECT_EQ(gKeysArmed, 0) << h.what << ": only the window's own background arms the keys";
    }

    W().lblScoring->show();
    Press(W().lblScoring, QPoint(3, 3));
    EXPECT_TRUE(W().lblScoring->isHidden());
    for (ImageBox* picture : {W().imgIcon, W().imgLogo}) {
        picture->show();
        Click(picture, QPoint(2, 2));
        EXPECT_TRUE(picture->isHidden()) << picture->Name().toStdString();
    }
}

TEST_F(FrameTest, TheMusicButtonWithoutAMediaBackend)
{
    gNoMediaPlayer = -1;
    DialogScript::AnswerButton(vbOK);
    Click(W().cmdMusic, QPoint(5, 5));
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.contains(QStringLiteral("sound server")));
    EXPECT_EQ(gStopMusic, 0) << "nothing else happens";

    Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(frmMenu.IsLoaded()) << "the right button does nothing";
    EXPECT_TRUE(heard_.isEmpty());
}

// The music button over a play list of three songs, on a quiet channel whose
// songs end by themselves.
class FrameMusicTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Start-up's intro march has come and gone before the button is used.
        ASSERT_TRUE(WaitUntil([this] { return media_->availableAsked > 0; }, 10));
        StopMusic();
        media_->log.clear();
        media_->autoEnd = true;
        for (const char* name : {"a.mp3", "b.mid", "c.wav"})
            songs_ << SongFile(QString::fromLatin1(name));
        SetSongs(songs_);
    }

    // Opens the Music menu with the right button and picks a row in it.
    void PickMusicRow(int row)
    {
        WhileWaiting([row] { PressRow(row); });
        Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
    }

    ScopedFakeMedia media_;
    QStringList songs_;
};

TEST_F(FrameMusicTest, TheMusicButtonStopsTheMusicAndOpensTheMusicMenuAboveIt)
{
    // The left button stops the song that plays.
    media_->autoEnd = false;
    PlaySong(songs_[0]);
    Click(W().cmdMusic, QPoint(5, 5));
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(gStopMusic, -1) << "a running play list stops at its next check";

    // Next Song while the last song plays: the list starts again at its first
    // song and plays to its end once the menu has gone.
    gStopMusic = 0;    // a waiting stop request would keep the song from starting
    PlaySong(songs_[2]);
    gSongIndex = 3;
    gStopMusic = -1;   // as the left click leaves it
    media_->log.clear();
    WhileWaiting([this] {
        ASSERT_TRUE(frmMenu.IsLoaded());
        EXPECT_EQ(gStopMusic, 0) << "cleared before the menu opens";
        const FrmMenu& menu = *frmMenu;
        const QRect frame = W().frameGeometry();
        // Right edges together; the menu's bottom on the button's top.
        EXPECT_NEAR(menu.x() + menu.width(), frame.right() + 1, 1);
        EXPECT_EQ(menu.y() + menu.height(), W().cmdMusic->mapToGlobal(QPoint(0, 0)).y());
        EXPECT_EQ(menu.List1->count(), 7);
        EXPECT_TRUE(IsMusicPlaying());
        media_->autoEnd = true;   // the songs of the list end by themselves
        PressRow(2);
    });
    Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(frmMenu.IsLoaded());
    EXPECT_EQ(gMusicChoice, 2);
    EXPECT_EQ(gPlayFrom, 1);
    EXPECT_EQ(media_->Played(), songs_);
    EXPECT_EQ(gSongIndex, 3);
    EXPECT_FALSE(IsMusicPlaying());

    // A second right click while the menu is open only closes it.
    media_->log.clear();
    WhileWaiting([this] {
        Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
        EXPECT_FALSE(frmMenu.IsLoaded());
    });
    Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(gMusicChoice, 0);
    EXPECT_TRUE(media_->Played().isEmpty());
}

// Where a click at a point of the screen lands: on the drop-down where it
// lies, for it keeps itself above every other window, else on the table.
QWidget* UnderThePointer(FrmVorano& table, QPoint global)
{
    QWidget* window = &table;
    if (frmMenu.IsLoaded() && frmMenu->isVisible() && frmMenu->frameGeometry().contains(global))
        window = frmMenu.get();
    QWidget* control = window->childAt(window->mapFromGlobal(global));
    return control != nullptr ? control : window;
}

// The Music menu opens just above the music button and leaves it clear: a
// second right click on the button reaches the button and closes the menu.
TEST_F(FrameMusicTest, ASecondRightClickOnTheMusicButtonClosesTheMusicMenu)
{
    const QRect button(W().cmdMusic->mapToGlobal(QPoint(0, 0)), W().cmdMusic->size());
    const auto rightClick = [this, &button] {
        QWidget* target = UnderThePointer(W(), button.center());
        Press(target, target->mapFromGlobal(button.center()), Qt::RightButton);
        return target;
    };
    QWidget* second = nullptr;
    WhileWaiting([&] {
        ASSERT_TRUE(frmMenu.IsLoaded());
        const QRect menu = frmMenu->frameGeometry();
        EXPECT_FALSE(menu.intersects(button)) << "the menu's bottom at " << menu.bottom() << ", the button's top at "
                                              << button.top();
        EXPECT_EQ(menu.bottom() + 1, button.top()) << "just above the button";
        second = rightClick();
        if (frmMenu.IsLoaded())
            frmMenu.Unload();   // it did not close: end the wait all the same
    });
    EXPECT_EQ(rightClick(), W().cmdMusic);
    EXPECT_EQ(second, W().cmdMusic) << "the second click reached the button";
    EXPECT_FALSE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuOpen, 0);
    EXPECT_EQ(gMusicChoice, 0) << "nothing was chosen";
    EXPECT_TRUE(media_->Played().isEmpty());
}

// The manual opened while the Music menu is open (F1) does not find the menu
// above it: the menu gives way to the window that takes the keyboard.
TEST_F(FrameMusicTest, TheMusicMenuGivesWayToTheManual)
{
    gKeysArmed = -1;
    bool manualShown = false;
    bool menuGone = false;
    WhileWaiting([&] {
        ASSERT_TRUE(frmMenu.IsLoaded());
        QTest::keyClick(&W(), Qt::Key_F1);
        manualShown = HelpBrowser() != nullptr && HelpBrowser()->window()->isVisible();
        menuGone = WaitUntil([] { return !frmMenu.IsLoaded(); }, 5);
        if (!menuGone)
            frmMenu.Unload();   // end the wait all the same
    });
    Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(manualShown);
    EXPECT_TRUE(menuGone) << "the menu stayed open above the manual";
    EXPECT_EQ(gMenuOpen, 0);
    EXPECT_EQ(gMusicChoice, 0);
    CloseHelp();
}

TEST_F(FrameMusicTest, ALongPlayListScrollsInAMusicMenuThatStaysOnTheScreen)
{
    for (const int count : {60, 1005}) {
        SCOPED_TRACE(count);
        QStringList songs;
        for (int i = 1; i <= count; ++i)
            songs << QStringLiteral("/nowhere/song %1.mp3").arg(i);
        SetSongs(songs);
        gSongIndex = 0;
        const int lastRow = count + 3;   // after Add, Play All, Next Song and the separator
        WhileWaiting([this, count, lastRow] {
            ASSERT_TRUE(frmMenu.IsLoaded());
            const FrmMenu& menu = *frmMenu;
            const QRect work = W().screen()->availableGeometry();
            EXPECT_TRUE(work.contains(menu.frameGeometry()))
                << "menu at y = " << menu.y() << ", " << menu.height() << " high";
            EXPECT_EQ(menu.y() + menu.height(), W().cmdMusic->mapToGlobal(QPoint(0, 0)).y())
                << "still just above the music button";
            QListWidget* list = menu.List1;
            ASSERT_EQ(list->count(), count + 4);
            // Rows run wider than the list (it scrolls sideways too): only their height counts.
            const auto onView = [list](int row) {
                const QRect rect = list->visualItemRect(list->item(row));
                return rect.top() >= 0 && rect.bottom() <= list->viewport()->rect().bottom();
            };
            for (int row : {0, 1, 2})
                EXPECT_TRUE(onView(row)) << "command row " << row;
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
            // The last song is a scroll away, and a click on it plays it.
            list->scrollToBottom();
            EXPECT_TRUE(onView(lastRow));
            PressRow(lastRow);
        });
        Press(W().cmdMusic, QPoint(5, 5), Qt::RightButton);
        EXPECT_FALSE(frmMenu.IsLoaded());
        EXPECT_EQ(gSongIndex, count) << "the last song was chosen";
    }
}

TEST_F(FrameMusicTest, WhileThePlayListPlaysTheTableTakesClicksAndACloseGoesThrough)
{
    // A round is under way and the human is to move.
    gRoundOver = 0;
    gTurn = 1;
    gHands[1][1] = 23;   // the ten of diamonds
    media_->autoEnd = false;   // the first song plays on
    bool closed = false;
    media_->whilePlaying = [this, &closed](const QString&) {
        Press(W().picPlay(1), QPoint(10, 10));
        EXPECT_EQ(gCenter[0][1], 23) << "the card went into play while the list played";
        closed = W().close();
    };
    PickMusicRow(1);   // Play All
    EXPECT_TRUE(closed) << "the play list holds no close up";
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());
    EXPECT_EQ(media_->Played(), QStringList{songs_[0]}) << "the list ended with the close";
}

TEST_F(FrameMusicTest, ALeftClickWhileTheListPlaysEndsItAndTheNextPlayAllPlaysAgain)
{
    media_->whilePlaying = [this](const QString& path) {
        if (path == songs_[1])
            Click(W().cmdMusic, QPoint(5, 5));
    };
    PickMusicRow(1);   // Play All
    EXPECT_EQ(media_->Played(), (QStringList{songs_[0], songs_[1]}));
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(gStopMusic, 0) << "the list used the stop request up";

    media_->log.clear();
    media_->whilePlaying = nullptr;
    PickMusicRow(1);
    EXPECT_EQ(media_->Played(), songs_);
}

TEST_F(FrameTest, ResizingPlacesTheMusicButtonAndClosesTheDropDownAndViewer)
{
    W().resize(1100, 800);
    QApplication::processEvents();
    // In twips from the window's outer size: 200 from the right edge, 600
    // above the status bar.
    const QSize outer = W().frameGeometry().size();
    EXPECT_EQ(W().cmdMusic->x(), std::lround((outer.width() * 15.0 - 26 * 15 - 200) / 15));
    EXPECT_EQ(W().cmdMusic->y(), outer.height() - W().StatusBar1->height() - 26 - 40);
    EXPECT_EQ(W().StatusBar1->y() + W().StatusBar1->height(), W().height());

    W().picPanel->show();
    WhileWaiting([this] {
        frmView->ViewCards(QStringLiteral("picStock"), 0);
        W().resize(1000, 760);
        QApplication::processEvents();
        EXPECT_FALSE(frmMenu.IsLoaded());
        EXPECT_FALSE(frmView.IsLoaded());
    });
    ClickBar(kGameMenu);
    EXPECT_EQ(gMenuOpen, 0);
}

TEST_F(FrameTest, MinutesSpentMinimisedAreLeftOutOfTheGameClock)
{
    QDateTime now = QDateTime::currentDateTime();
    SetClockOverride([&] { return now; });
    gRoundOver = 0;
    StartGameClock();
    now = now.addSecs(5 * 60 + 7);
    W().Timer1_Timer();
    EXPECT_EQ(W().StatusBar1->Text(kPanelElapsed), QStringLiteral("00:05:07"));

    W().showMinimized();
    EXPECT_FALSE(W().Timer1->isActive()) << "the clock pauses";
    now = now.addSecs(10 * 60);
    W().showNormal();
    EXPECT_TRUE(W().Timer1->isActive());
    W().Timer1_Timer();
    EXPECT_EQ(W().StatusBar1->Text(kPanelElapsed), QStringLiteral("00:05:07")) << "ten minutes away are not counted";
    now = now.addSecs(60);
    W().Timer1_Timer();
    EXPECT_EQ(W().StatusBar1->Text(kPanelElapsed), QStringLiteral("00:06:07"));
}

TEST_F(FrameTest, ARoundThatEndsWhileMinimisedLeavesTheClockStopped)
{
    QDateTime now = QDateTime::currentDateTime();
    SetClockOverride([&] { return now; });
    gRoundOver = 0;
    StartGameClock();
    W().showMinimized();
    gRoundOver = -1;   // the round is scored meanwhile
    now = now.addSecs(60);
    W().showNormal();
    EXPECT_FALSE(W().Timer1->isActive());

    // Minimised with no round running: stopped before, stopped after.
    W().showMinimized();
    W().showNormal();
    EXPECT_FALSE(W().Timer1->isActive());
}

TEST_F(FrameTest, AClosedAskedForDuringTheMenuIsCarriedOutWhenItCloses)
{
    W().picPanel->show();
    WhileWaiting([this] {
        // A close refused while an action is marked as running; the wait
        // ends with it.
        gBusy = -1;
        EXPECT_FALSE(W().close());
        EXPECT_EQ(gClosing, -1);
        EXPECT_FALSE(frmMenu.IsLoaded());
    });
    ClickBar(kSettingsMenu);
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded()) << "carried out when the menu's handler returned";
}

TEST_F(FrameTest, UnderARunningActionTheMenuLeavesTheDeferredCloseToTheAction)
{
    W().picPanel->show();
    // The handler of an action (the computer's turn, say) waits under this click.
    RunHandler([this] {
        gBusy = -1;
        WhileWaiting([this] {
            EXPECT_FALSE(W().close()) << "refused while the action runs";
            EXPECT_EQ(gClosing, -1);
        });
        ClickBar(kHelpMenu);
        FlushDeletes();
        EXPECT_TRUE(frmVorano.IsLoaded()) << "the menu's handler leaves the close to the action";
        EXPECT_FALSE(frmMenu.IsLoaded()) << "the wait ended with the close request";
    });
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded()) << "the action's handler carried the close out when it returned";
}

TEST_F(FrameTest, WhileTheMenuIsOpenTheTableTakesClicks)
{
    // A game is under way and the human is to move.
    gRoundOver = 0;
    gTurn = 1;
    gHands[1][1] = 23;
    gHands[1][2] = 41;
    W().picPanel->show();
    WhileWaiting([this] {
        Press(W().picPlay(1), QPoint(10, 10));
        EXPECT_EQ(gCenter[0][1], 23) << "the card went into play while the menu waited";
        Press(&W(), QPoint(600, 600));   // a click on the window's background closes the menu
    });
    ClickBar(kGameMenu);
    EXPECT_FALSE(frmMenu.IsLoaded());
}

TEST_F(FrameTest, ClosingTheProgramDuringTheMenuWaitGoesThrough)
{
    W().picPanel->show();
    WhileWaiting([this] { EXPECT_TRUE(W().close()); });
    ClickBar(kGameMenu);
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());
    EXPECT_FALSE(frmMenu.IsLoaded());
}

TEST_F(FrameTest, ADropDownClosedFromOutsideDuringItsPopupIsNotDeletedUnderItsHandler)
{
    W().picPanel->show();
    // Help > Visit the Internet Site pops a menu up; while it is open the user
    // clicks the bar's Settings region, and in that menu picks Speed.
    bool pickedInSettings = false;
    DialogAnswer dismissed;
    dismissed.meanwhile = [&] {
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(gMenuNo, kSettingsMenu);
            ModalScript::Act(QStringLiteral("frmSpeed"), [](Form& f) { f.Unload(); });
            PressRow(0);
            pickedInSettings = true;
        });
        ClickBar(kSettingsMenu);
        FlushDeletes();   // whatever is due for deletion goes now
    };
    DialogScript::Answer(dismissed);
    WhileWaiting([] { PressRow(9); });
    ClickBar(kHelpMenu);
    EXPECT_TRUE(pickedInSettings);
    FlushDeletes();
    EXPECT_FALSE(frmMenu.IsLoaded());
    EXPECT_EQ(gMenuOpen, 0);
    EXPECT_EQ(DialogScript::Log().back().kind, QStringLiteral("PopupMenu"));
}
