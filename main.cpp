// Verrano: the program runs while its main window is loaded.

#include "game/frmStdSm.h"
#include "game/frmVorano.h"

#include <QApplication>
#include <QIcon>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window shows the program's icon; the desktop entry the installer
    // writes has the same name, so the desktop ties the windows to it.
    QApplication::setWindowIcon(QIcon(ProgramPicture(QStringLiteral("icon"))));
    QGuiApplication::setDesktopFileName(QStringLiteral("verrano"));

    frmVorano.get();
    if (!frmVorano.IsLoaded())
        return 0;
    QObject::connect(frmVorano.get(), &Form::Unloaded, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
