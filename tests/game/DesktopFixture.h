#pragma once
// The real program as a desktop runs it: the staged "verrano" in a process of
// its own on a private X server, keys sent to its window as a keyboard sends
// them, a session manager of the X session protocol, and the ways a desktop
// ends a program: a signal, the session manager, the display going away.

#include "tests/game/GameFixture.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>

// An X server (Xvfb) on a free display of its own while it lives.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Running() const { return !name_.isEmpty() && server_.state() == QProcess::Running; }
    QString Name() const { return name_; }   // ":N"
    // The server dies at once, as when the desktop's X server crashes.
    void Kill();

    // Presses and releases the key of the X keysym (0xffbf is F2) in the
    // shown top-level window of that title. False when there is no such window.
    bool PressKey(const QString& windowTitle, uint32_t keysym);
    // Asks the shown top-level window of that title to close, as a click on
    // its close box does (the window manager's WM_DELETE_WINDOW). False when
    // there is no such window.
    bool CloseWindow(const QString& windowTitle);
    // Whether such a window is shown, withIcon once it has its icon.
    bool HasWindow(const QString& windowTitle, bool withIcon = false);

private:
    QProcess server_;
    QString name_;
};

// A session manager of the X session protocol for the one program that
// registers with it. Address() is what SESSION_MANAGER names.
class TestSessionManager {
public:
    TestSessionManager();
    ~TestSessionManager();
    TestSessionManager(const TestSessionManager&) = delete;
    TestSessionManager& operator=(const TestSessionManager&) = delete;

    bool Listening() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }
    // Takes the program's connection and registration.
    bool WaitForClient(double seconds);
    // Asks the program to save its data and its state, as a logout or a
    // checkpoint does, and waits for its answer; true when it said it saved.
    bool SaveYourself(bool shutdown, double seconds);
    // Tells the program to quit.
    void Die();

    struct State;

private:
    bool ProcessUntil(const std::function<bool()>& done, double seconds);
    std::unique_ptr<State> state_;
    QString address_;
};

// The staged program in the given home, on the given display, with or without
// a session manager.
class RealProgram {
public:
    RealProgram(const QString& home, const QString& display, const QString& sessionManager = QString());
    ~RealProgram();

    bool Started() const { return started_; }
    void Signal(int signal);
    // Waits for the program to end by itself; true when it did in time.
    bool WaitFinished(double seconds);
    bool EndedNormally(int exitCode) const;
    // What the program wrote to its standard error.
    QByteArray Errors();

private:
    QTemporaryDir runtime_;
    QProcess process_;
    QByteArray errors_;
    bool started_ = false;
};

// A test of the real program: a private display and an installed home. It is
// skipped where no X server (Xvfb) can be started; a fixture built on it
// returns from its own SetUp when IsSkipped().
class DesktopTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        if (!display_.Running())
            GTEST_SKIP() << "no X server (Xvfb) to run the program on";
        Install();
    }

    PrivateDisplay display_;
};
