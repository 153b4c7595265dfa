// The About box, the start-up splash and the keep-on-top class, and a start-up
// that leaves the network library alone.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "platform/Form.h"
#include "platform/NetBackEnd.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "shell/Class1.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "tests/game/GameFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Hands the event straight to the widget, without the window system, so that a test can send a
// press and its release apart and look at the state between them.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at = QPoint(5, 5))
{
    // Qt's last button argument is the state after the event: a release still names the button
    // that caused it, but that button is no longer held.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(VersionTexts, AboutPutsABlankBeforeEachNumberAndTheSplashNone)
{
    // Version 1.0.0, written out: the About box puts a blank before each
    // number that is not negative and ends the line; the splash has neither.
    EXPECT_EQ(AboutVersionText(), QStringLiteral("Version  1. 0. 0\r\n"));
    EXPECT_EQ(SplashVersionText(), QStringLiteral("Version 1.0.0"));
}

TEST(KeepOnTop, TheFlagChangesOnlyThroughTopFormAndTheWindowStaysPut)
{
    QWidget window;
    window.setGeometry(120, 90, 300, 200);
    window.show();
    QApplication::processEvents();
    const QRect before = window.geometry();

    Class1 topper;
    EXPECT_FALSE(topper.OnTop()) << "off when created";
    // OnTop stores the wish and TopForm carries it out on one window, so each change below takes
    // both calls, switching off included.
    topper.OnTop(true);
    EXPECT_TRUE(topper.OnTop());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint) << "OnTop alone changes no window";

    topper.TopForm(&window);
    QApplication::processEvents();
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // The widget and its native window each keep flags, so both are checked. Changing the flags of
    // a shown QWidget can hide or move it, hence the checks of visibility and geometry.
    EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    topper.OnTop(false);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    topper.TopForm(&window);
    QApplication::processEvents();
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    // A window not shown yet takes the wish when it is shown.
    QWidget later;
    topper.OnTop(true);
    topper.TopForm(&later);
    later.show();
    EXPECT_TRUE(later.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

class AboutTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Install();
        AddCurrentPlayer("Ann");
    }
    void TearDown() override
    {
        // An observer set by a test refers to that test's local variables, so it must not stay
        // registered for later sounds.
        SetSoundObserver(nullptr);
        GameTest::TearDown();
    }
};

TEST_F(AboutTest, TheSplashShowsDuringStartUpAndIsGoneAfterIt)
{
    bool shownDuringStartUp = false;
    QString version;
    // StartProgram returns after the splash has gone, so the look at it is queued beforehand and
    // runs when the start-up handles events.
    QTimer::singleShot(0, [&] {
        shownDuringStartUp = frmSplash.IsLoaded() && frmSplash->isVisible();
        // The label is read after IsLoaded has been asked, because the arrow on an unloaded form
        // creates it, as the Show calls in the splash test rely on.
        if (shownDuringStartUp)
            version = frmSplash->lblVersion->text();
    });
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(shownDuringStartUp);
    EXPECT_EQ(version, SplashVersionText());
    EXPECT_FALSE(frmSplash.IsLoaded());
    EXPECT_TRUE(frmVorano->isVisible());
}

TEST_F(AboutTest, StartingTheProgramLeavesTheNetworkLibraryUnloaded)
{
    SetNetBackEndFolder(QStringLiteral(VERRANO_STAGE_DIR));   // forgets a load by an earlier test
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    DoEvents();
    EXPECT_FALSE(NetBackEndLoaded()) << "the network library is for the first connection, not the table";
}

TEST_F(AboutTest, AKeyOrAClickOnTheSplashClosesIt)
{
    frmSplash->Show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(frmSplash.get(), &key);
    EXPECT_FALSE(frmSplash.IsLoaded());
    FlushDeletes();

    frmSplash->Show();
    // The click goes to the frame that lies on the splash, not to the form itself, so a click on a
    // child has to close it too.
    Send(frmSplash->Frame1, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(frmSplash.IsLoaded()) << "a click is a press and a release";
    Send(frmSplash->Frame1, QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(frmSplash.IsLoaded());
}

TEST_F(AboutTest, TheAboutBox)
{
    StartProgram();
    QStringList heard;
    // Keeps the file name alone. Without a slash lastIndexOf gives -1, and -1 + 1 = 0 keeps the
    // whole text.
    SetSoundObserver([&](const QString& path) { heard << path.mid(path.lastIndexOf('/') + 1); });
    gSoundOff = 2;
    bool checked = false;
    // The script is laid ready before ShowModal, which does not return until the box is closed;
    // the click on cmdOK at its end does that. The checked flag shows that the script ran at all.
    ModalScript::Act(QStringLiteral("frmAbout"), [&](Form& form) {
        FrmAbout& about = static_cast<FrmAbout&>(form);
        checked = true;
        EXPECT_TRUE(about.isVisible());
        EXPECT_TRUE(about.isModal());
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About Verrano"));
        // At 15 twips to the pixel, 2130 / 15 = 142.
        EXPECT_EQ(about.pos(), QPoint(142, 0)) << "at the screen's top, 2130 twips from its left";
        EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Verrano by Brindlow\u2122\r\n"));
        EXPECT_EQ(about.lblVersion->text(), AboutVersionText());
        EXPECT_EQ(about.lblDis->text(),
                  QStringLiteral(" Warning: Another Highly addictive game from Brindlow.\r\n\r\n"));
        EXPECT_FALSE(about.lblDescription->text().isEmpty());

        // The right button shows the thanks; a left click hides them and sounds,
        // the sound effects being off or not.
        EXPECT_TRUE(about.credit->isHidden());
        Send(about.picIcon, QEvent::MouseButtonPress, Qt::RightButton);
        Send(about.picIcon, QEvent::MouseButtonRelease, Qt::RightButton);
        EXPECT_FALSE(about.credit->isHidden());
        EXPECT_TRUE(about.credit->text().startsWith(QStringLiteral("Special thanks to:\r\n\r\n")));
        EXPECT_TRUE(heard.isEmpty());
        Send(about.picIcon, QEvent::MouseButtonPress, Qt::LeftButton);
        Send(about.picIcon, QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_TRUE(about.credit->isHidden());
        EXPECT_EQ(heard, QStringList{QStringLiteral("~119.tmp")});

        about.cmdOK->click();
    });
    frmAbout->ShowModal();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(frmAbout.IsLoaded());

    // The close box closes it as well, and the next opening is a new box.
    ModalScript::Act(QStringLiteral("frmAbout"), [](Form& form) { form.close(); });
    frmAbout->ShowModal();
    EXPECT_FALSE(frmAbout.IsLoaded());
}
