// What the table shows on screen, against a fresh drawing of it, after each
// change that moves, hides or shows something over it: the tutorial's window
// and arrow, the layout switched up and down, a table cleared when the
// tutorial closes or a round ends, the window's background and the status bar.
//
// On the offscreen platform "the screen" is the window's backing store, the
// picture a repaint of an exposed part of the window is copied from: a part
// the program forgot to repaint shows there as it was. On an X server
// (QT_QPA_PLATFORM=xcb; test_shell_tablepaint_x11 runs these tests under
// xvfb-run with Openbox) it is the server's own pixels, so a part of the
// window that the server or the window manager left unpainted shows too;
// parts that another window of the program covers are not compared.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/Screen.h"
#include "platform/Wait.h"
#include "shell/frmTip.h"
#include "shell/modMenuCommands.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kF11 = 122;

FrmVorano& W() { return *frmVorano; }

// What the window's inside shows on the screen now.
QImage OnScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's inside drawn afresh, every control painting itself now.
QImage DrawnAfresh(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The parts of the window's inside that other shown windows of the program
// cover on an X server; offscreen every window has a screen of its own.
QRegion CoveredByOthers(QWidget& window)
{
    QRegion covered;
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        return covered;
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible())
            covered += other->frameGeometry().intersected(inside).translated(-inside.topLeft());
    return covered;
}

struct Difference {
    int pixels = 0;
    QRect box;
};

Difference Compare(const QImage& screen, const QImage& fresh, const QRegion& skip)
{
    Difference d;
    if (screen.size() != fresh.size()) {
        d.pixels = -1;
        return d;
    }
    for (int y = 0; y < screen.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            if (a[x] != b[x] && !skip.contains(QPoint(x, y))) {
                ++d.pixels;
                d.box |= QRect(x, y, 1, 1);
            }
    }
    return d;
}

// The screen shows the table as it draws afresh. An X server repaints from
// events of its own: it gets until a deadline to catch up.
void ExpectShowsAsDrawn(const char* what)
{
    QWidget& window = W();
    QElapsedTimer clock;
    clock.start();
    Difference d;
    QImage screen, fresh;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        screen = OnScreen(window);
        fresh = DrawnAfresh(window);
        d = Compare(screen, fresh, CoveredByOthers(window));
    } while (d.pixels != 0 && clock.elapsed() < 3000);
    if (d.pixels == 0)
        return;
    const QString name = ShellTest::PictureFolder() + QStringLiteral("/tablepaint-") + QString::fromLatin1(what);
    screen.save(name + QStringLiteral("-screen.png"));
    fresh.save(name + QStringLiteral("-fresh.png"));
    ADD_FAILURE() << what << ": the screen differs from a fresh drawing in " << d.pixels << " pixels within ("
                  << d.box.x() << ", " << d.box.y() << ") " << d.box.width() << " x " << d.box.height()
                  << "; both pictures are in " << name.toStdString() << "-*.png";
}

// Where a control of the main window lies on the screen.
QRect OnScreenRect(const QWidget* control) { return QRect(W().mapToGlobal(control->pos()), control->size()); }

} // namespace

class TablePaintTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The table laid out for the screen the window is on, so that all of
        // it lies on that screen.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        SetScreenOverride(ScreenMetrics{screen.width(), screen.height(), 96, 96, 24, 24});
        StartWithPlayer();
        DialogScript::ClearAnswers();
        W().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W()));
    }

    void TearDown() override
    {
        if (frmTip.IsLoaded())
            frmTip.Unload();
        ShellTest::TearDown();
    }

    // Opens the tutorial over the human's captured pile and its caption.
    FrmTip& OpenTutorialOverTheCaptures()
    {
        frmTip->Show();
        FrmTip& tip = *frmTip;
        tip.move(OnScreenRect(W().imgLblCaptured(0)).topLeft() - QPoint(10, 10));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tip));
        return tip;
    }

    // Next up to tip 3, which moves the tutorial beside the table and shows
    // the arrow at the Deal button.
    void GoToTipThree(FrmTip& tip)
    {
        while (tip.TipIndex() < 3 && tip.cmdNextTip->isEnabled())
            Click(tip.cmdNextTip);
        ASSERT_EQ(tip.TipIndex(), 3);
    }

    // The tutorial's deal, as the player clicks Deal at tip 3.
    void DealTheTutorialGame(FrmTip& tip)
    {
        GoToTipThree(tip);
        Click(W().cmdDeal);
        ASSERT_TRUE(W().picPlay(1)->isVisible());
    }

    // A game against the computer, dealt.
    void DealAGame()
    {
        GameMenuCommand(0);
        ASSERT_TRUE(W().picPlay(1)->isVisible());
    }

    static int CardBoxesShown()
    {
        int shown = 0;
        for (int i = 1; i <= 8; ++i)
            shown += W().picPlay(i)->isVisible() ? 1 : 0;
        for (int n = 0; n <= 12; ++n)
            shown += W().picCenter(n)->isVisible() ? 1 : 0;
        return shown;
    }
};

TEST_F(TablePaintTest, TheFirstTipLeavesNothingOverTheCapturesWhenTheTutorialMovesOn)
{
    FrmTip& tip = OpenTutorialOverTheCaptures();
    ExpectShowsAsDrawn("tip-1");
    GoToTipThree(tip);
    EXPECT_FALSE(tip.frameGeometry().intersects(OnScreenRect(W().imgLblCaptured(0))));
    ExpectShowsAsDrawn("tip-3-moved");
}

TEST_F(TablePaintTest, TipThreesArrowShowsAtTheDealButton)
{
    FrmTip& tip = OpenTutorialOverTheCaptures();
    GoToTipThree(tip);
    ASSERT_TRUE(W().imgTipUp->isVisible());
    EXPECT_EQ(W().imgTipUp->y(), W().cmdDeal->y() + W().cmdDeal->height());
    ExpectShowsAsDrawn("tip-3-arrow");
    // The arrow on the screen is the arrow's own picture.
    const QRect arrow = W().imgTipUp->geometry();
    const QImage shown = OnScreen(W()).copy(arrow);
    EXPECT_EQ(shown, DrawnAfresh(W()).copy(arrow));
    EXPECT_NE(shown, QImage(shown.size(), shown.format())) << "nothing drawn where the arrow is";
}

TEST_F(TablePaintTest, TheCaptionsShowAgainWhenTheCardsMoveUpAndDown)
{
    DealAGame();
    SettingsMenuCommand(9, 0);
    ASSERT_EQ(gCompactLayout, -1);
    ExpectShowsAsDrawn("layout-up");
    SettingsMenuCommand(9, 0);
    ASSERT_EQ(gCompactLayout, 0);
    for (QWidget* caption : {static_cast<QWidget*>(W().imgLblCaptured(0)), static_cast<QWidget*>(W().imgPlayer),
                             static_cast<QWidget*>(W().imglblTable)})
        EXPECT_TRUE(caption->isVisible()) << caption->objectName().toStdString();
    ExpectShowsAsDrawn("layout-down");
}

TEST_F(TablePaintTest, NoCardsStayWhenTheTutorialClosesOrARoundEnds)
{
    FrmTip& tip = OpenTutorialOverTheCaptures();
    DealTheTutorialGame(tip);
    DialogScript::AnswerButton(vbYes);
    DialogScript::AnswerButton(vbOK);
    Click(tip.cmdOK);
    ASSERT_FALSE(frmTip.IsLoaded());
    EXPECT_EQ(CardBoxesShown(), 0);
    ExpectShowsAsDrawn("tutorial-closed");

    // A round whose hands are played out and whose stock is dealt out ends
    // at the next deal.
    DealAGame();
    std::fill(&gHands[0][0], &gHands[0][0] + sizeof gHands / sizeof(int), 0);
    for (int i = 1; i <= 8; ++i)
        W().picPlay(i)->hide();
    gStockCount = 0;
    DealCards();
    EXPECT_EQ(gRoundOver, -1);
    ExpectShowsAsDrawn("round-over");
}

TEST_F(TablePaintTest, ANewWindowBackgroundLeavesNoneOfTheOldBesideTheHand)
{
    DealAGame();
    gKeysArmed = -1;
    for (int i = 0; i < 2; ++i) {
        RunHandler([] { HandleShortcutKey(vbKeyUp, 2); });
        ExpectShowsAsDrawn(i == 0 ? "background-1" : "background-2");
    }
}

TEST_F(TablePaintTest, TheStatusBarKeepsItsColourWhenHiddenAndShownAndWhateverTheBackground)
{
    const QPoint spot = W().StatusBar1->geometry().topLeft() + QPoint(2, W().StatusBar1->height() / 2);
    const QColor before = OnScreen(W()).pixelColor(spot);
    gKeysArmed = -1;
    RunHandler([] { HandleShortcutKey(kF11, 0); });
    ASSERT_TRUE(W().StatusBar1->isHidden());
    ExpectShowsAsDrawn("status-bar-hidden");
    RunHandler([] { HandleShortcutKey(kF11, 0); });
    ASSERT_TRUE(W().StatusBar1->isVisible());
    ExpectShowsAsDrawn("status-bar-shown");
    EXPECT_EQ(OnScreen(W()).pixelColor(spot), before);

    // The window's backgrounds round once, through the plain mat and on to
    // its pictures again: the bar looks as it did, in each.
    for (int i = 0; i <= gBackgroundCount; ++i) {
        RunHandler([] { HandleShortcutKey(vbKeyUp, 2); });
        RunHandler([] { HandleShortcutKey(kF11, 0); });
        RunHandler([] { HandleShortcutKey(kF11, 0); });
        ExpectShowsAsDrawn("status-bar-background");
        EXPECT_EQ(OnScreen(W()).pixelColor(spot), before) << "window background " << gWindowBackground;
    }
}

TEST_F(TablePaintTest, DraggingTheTutorialWhileItsBoxIsUpLeavesNothingOnTheTable)
{
    FrmTip& tip = OpenTutorialOverTheCaptures();
    const QPoint over = tip.pos();
    DialogAnswer no;
    no.button = vbNo;
    no.open = true;
    // The player drags the tutorial about over the table, then away.
    no.meanwhile = [&tip, over] {
        for (int step = 0; step <= 10; ++step) {
            tip.move(over + QPoint(40 * step, 8 * step));
            QCoreApplication::processEvents();
        }
    };
    DialogScript::Answer(no);
    Click(tip.cmdOK);
    ASSERT_TRUE(frmTip.IsLoaded()) << "No keeps the tutorial";
    EXPECT_FALSE(tip.frameGeometry().intersects(OnScreenRect(W().imgLblCaptured(0))));
    ExpectShowsAsDrawn("tutorial-dragged");
}

// A dialog of the table opened from the tutorial (Ctrl+P there) belongs to
// the tutorial while it shows. Making its window so leaves every control of
// the table painted by the table: a control made a window of its own keeps,
// on an X server, whatever another window left over it, the tutorial's text
// over "Your Captures" for the rest of the session.
TEST_F(TablePaintTest, ThePlayerDialogOpenedFromTheTutorialLeavesTheTablesControlsToTheTable)
{
    FrmTip& tip = OpenTutorialOverTheCaptures();
    tip.activateWindow();
    ASSERT_TRUE(WaitUntil([&tip] { return QApplication::activeWindow() == &tip; }, 10));
    const auto ownWindows = [] {
        QStringList own;
        for (const QWidget* control : W().findChildren<QWidget*>())
            if (!control->isWindow() && control->internalWinId() != 0)
                own << control->objectName();
        return own;
    };
    bool opened = false;
    QStringList ownWhileOpen;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form& name) {
        opened = true;
        ownWhileOpen = ownWindows();
        // The player drags the tutorial off the captures meanwhile.
        tip.move(tip.pos() + QPoint(400, 120));
        QCoreApplication::processEvents();
        name.close();
    });
    QTest::keyClick(&tip, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(opened) << "Ctrl+P in the tutorial opens the player dialog";
    EXPECT_EQ(ownWhileOpen.join(QStringLiteral(", ")), QString());
    EXPECT_EQ(ownWindows().join(QStringLiteral(", ")), QString());
    EXPECT_FALSE(tip.frameGeometry().intersects(OnScreenRect(W().imgLblCaptured(0))));
    ExpectShowsAsDrawn("player-dialog-from-tutorial");
}
