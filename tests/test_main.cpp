// The main of every test suite: an offscreen Qt application in a private home,
// waits and card slides made instant, music on a quiet channel, and dialogs
// and modal windows answered from their scripts.

#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Form.h"
#include "platform/MediaBackEnd.h"
#include "platform/NetBackEnd.h"
#include "platform/ProgramEnd.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "tests/FakeMedia.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The suite while its application and its home live; what it ends with.
int RunSuite(int& argc, char** argv)
{
    // A home of its own for the whole run; tests that need a fresh one make
    // a ScopedHome inside it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));

    SetTimeScale(0);
    // The sound and music back-end's library is staged with the program, not
    // beside the test executables; load it from there once for the whole run.
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    LoadedMediaBackEnd();
    SetProgramFolder(QString());
    // The network library too; it is loaded only by the tests that use the network.
    SetNetBackEndFolder(QStringLiteral(VERRANO_STAGE_DIR));
    SetSoundOutputEnabled(false);
    // Music plays on a quiet channel; the tests of real playback put the real one in.
    SetMusicChannel(std::make_unique<FakeMediaChannel>());
    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.kind.toStdString() << " \""
                      << shown.prompt.toStdString() << "\"";
    });
    ModalScript::Enable([](const QString& formName, const QString& problem) {
        ADD_FAILURE() << "a modal window the test did not answer: " << formName.toStdString() << " ("
                      << problem.toStdString() << ")";
    });
    const int code = RUN_ALL_TESTS();
    ReleaseSoundAndMusic();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return EndProcess(RunSuite(argc, argv));
}
