#include "DesktopSession.h"

#include "Form.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's end the signal handler writes into; -1 before the first Hook.
volatile sig_atomic_t gSignalPipe = -1;

extern "C" void OnEndSignal(int signal)
{
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe already holds a request: nothing is lost by a failed write.
    [[maybe_unused]] const ssize_t written = write(gSignalPipe, &number, 1);
    errno = saved;
}

// Passes the Quit events of the application to the quit action.
class QuitFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Session {
    DesktopSession::Actions actions;
    int readEnd = -1;
    QPointer<QSocketNotifier> notifier;
    QPointer<QuitFilter> quitFilter;
    QMetaObject::Connection saveRequests;
    QtMessageHandler otherMessages = nullptr;
    bool messagesWatched = false;
    bool ending = false;
};

Session& TheSession()
{
    static Session session;
    return session;
}

bool QuitFilter::eventFilter(QObject* watched, QEvent* event)
{
    const auto& quit = TheSession().actions.quit;
    if (watched == qApp && event->type() == QEvent::Quit && quit && quit())
        return true;
    return QObject::eventFilter(watched, event);
}

void ReadSignals()
{
    Session& s = TheSession();
    char numbers[64];
    int last = 0;
    for (ssize_t n; (n = read(s.readEnd, numbers, sizeof numbers)) > 0;)
        last = numbers[n - 1];
    if (last != 0 && s.actions.end)
        s.actions.end(last);
}

// Whether the program's connection to the X server has broken.
bool DisplayBroken()
{
    const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

// Every message Qt logs passes here on its way to the log. Qt logs a warning
// right before it ends the program over a broken display connection.
void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Session& s = TheSession();
    if (s.otherMessages != nullptr)
        s.otherMessages(type, context, text);
    const bool onMainThread = qApp != nullptr && QThread::currentThread() == qApp->thread();
    if (type == QtDebugMsg || type == QtInfoMsg || !onMainThread || !s.actions.displayLost || !DisplayBroken())
        return;
    // Taken out first: the action runs once, whatever it logs.
    const std::function<void()> displayLost = std::move(s.actions.displayLost);
    s.actions.displayLost = nullptr;
    displayLost();
}

void OpenSignalPipe(Session& s)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    s.readEnd = ends[0];
    gSignalPipe = ends[1];
    s.notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, qApp);
    QObject::connect(s.notifier, &QSocketNotifier::activated, qApp, [] { ReadSignals(); });
}

// A signal the program was started to ignore (nohup's SIGHUP) stays ignored.
void SetEndSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

// Closes one modal window or pop-up menu.
void CloseModal(QWidget* modal)
{
    QPointer<QWidget> guard(modal);
    if (auto* form = qobject_cast<Form*>(modal))
        form->Unload(vbFormControlMenu);
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    // A window that refuses to close is hidden, which ends its modal wait all the same.
    if (guard && guard->isVisible())
        guard->hide();
}

} // namespace

namespace DesktopSession {

void Hook(Actions actions)
{
    Session& s = TheSession();
    s.actions = std::move(actions);
    if (s.readEnd < 0)
        OpenSignalPipe(s);
    // Without the pipe a caught signal would reach nobody and the program
    // could no longer be ended by one: the signals keep their default
    // actions, which end it.
    if (s.readEnd >= 0)
        SetEndSignals(OnEndSignal);
    if (!s.saveRequests)
        s.saveRequests = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
            if (TheSession().actions.save)
                TheSession().actions.save();
        });
    if (s.quitFilter.isNull()) {
        s.quitFilter = new QuitFilter(qApp);
        qApp->installEventFilter(s.quitFilter);
    }
    // The lost display is caught through Qt's log alone: its xcb platform
    // logs a warning over a broken connection and then calls exit(), with no
    // other word to the program. A Qt that ended without that warning would
    // end the program unstored.
    if (!s.messagesWatched) {
        s.otherMessages = qInstallMessageHandler(WatchMessages);
        s.messagesWatched = true;
    }
}

void Unhook()
{
    SetEndSignals(SIG_DFL);
    TheSession().actions = Actions{};
}

bool Ending() { return TheSession().ending; }
void SetEnding(bool ending) { TheSession().ending = ending; }

void CloseOpenDialogs()
{
    // The topmost goes first, then the one it covered; one that will not go ends the loop.
    QWidget* last = nullptr;
    for (QWidget* open; (open = QApplication::activePopupWidget()) != nullptr && open != last;) {
        last = open;
        CloseModal(open);
    }
    for (QWidget* open; (open = QApplication::activeModalWidget()) != nullptr && open != last;) {
        last = open;
        CloseModal(open);
    }
}

} // namespace DesktopSession
