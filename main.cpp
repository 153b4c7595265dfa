// Verrano: the program runs while its main window is loaded.

#include "game/frmVorano.h"
#include "game/modSessionEnd.h"
#include "platform/ProgramEnd.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>

namespace {

// The program while its application lives; what it ends with.
int RunProgram(int& argc, char** argv)
{
    // The font configuration (some sixty files) is read while the display
    // connection is made: the table's first caption finds it ready.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    fonts.join();
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The windows belong to the desktop entry the installer writes; they get
    // the program's icon once the table is on screen.
    QGuiApplication::setDesktopFileName(QStringLiteral("verrano"));

    // The session's end, a shutdown, a lost display: the game is stored all the same.
    HookSessionEnds();
    frmVorano.get();
    int code = 0;
    if (frmVorano.IsLoaded()) {
        QObject::connect(frmVorano.get(), &Form::Unloaded, &app, &QCoreApplication::quit);
        code = QApplication::exec();
    }
    ReleaseSoundAndMusic();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // The game places and measures its own windows, which a Wayland session
    // does not allow: ask for X11 (XWayland) unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    return EndProcess(RunProgram(argc, argv));
}
