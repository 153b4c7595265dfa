// Verrano: the program runs while its main window is loaded.

#include "game/frmVorano.h"
#include "game/modSessionEnd.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>
#include <thread>

int main(int argc, char** argv)
{
    // The game places and measures its own windows, which a Wayland session
    // does not allow: ask for X11 (XWayland) unless the user chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Music and sounds go through GStreamer, which copes with machines that
    // have no audio device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");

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
    if (!frmVorano.IsLoaded())
        return 0;
    QObject::connect(frmVorano.get(), &Form::Unloaded, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
