// The program's end while its sound plays. However the program is ended, its
// process ends by itself with exit code 0; it never aborts on the sound
// server connections that playing brought up. Those are Qt Multimedia's,
// served by threads of their own, and were taken down after main without the
// lock that keeps those threads out, which aborted a copy now and then. The
// real program on a private X server, with the sound server check preloaded
// (tests/SoundServerCheck.cpp), which fails such a take-down every time.

#include "game/modUtil.h"
#include "tests/TestSupport.h"
#include "tests/game/DesktopFixture.h"

#include <QDir>
#include <csignal>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Verrano by Brindlow");

// A way out of the program, taken once its intro march plays.
struct WayOut {
    const char* name;   // the test's name
    bool firstRun;   // no player yet: the new-player dialog is open over the table
    std::function<bool(PrivateDisplay& display, RealProgram& program)> take;
};

void PrintTo(const WayOut& way, std::ostream* os) { *os << way.name; }

bool ClickCloseBox(PrivateDisplay& display, RealProgram&) { return display.CloseWindow(kTitle); }

bool SendSigterm(PrivateDisplay&, RealProgram& program)
{
    program.Signal(SIGTERM);
    return true;
}

} // namespace

class ProgramEndTest : public DesktopTest, public ::testing::WithParamInterface<WayOut> {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        if (!IsSkipped() && !GetParam().firstRun)
            AddCurrentPlayer(QStringLiteral("Ann"));
    }
};

TEST_P(ProgramEndTest, EndsByItselfWhileItsSoundPlays)
{
    const SoundServerCheck check;
    RealProgram program(home_.Root(), display_.Name());
    ASSERT_TRUE(program.Started());
    // The intro march starts once the table is on screen.
    ASSERT_TRUE(PollUntil([&] { return program.Errors().contains(SoundServerCheck::kSoundPlays); }, 60))
        << "no sound played: the test command starts a sound server with a null sink\n"
        << program.Errors().toStdString();

    ASSERT_TRUE(GetParam().take(display_, program));
    ASSERT_TRUE(program.WaitFinished(30)) << "still running after " << GetParam().name << "\n"
                                          << program.Errors().toStdString();
    EXPECT_TRUE(program.EndedNormally(0)) << program.Errors().toStdString();
    // Nothing of the run is left behind: not its lock, nor the sound files it wrote.
    const QDir data(GetAppDataFolder());
    EXPECT_FALSE(data.exists(QStringLiteral("verrano.lock")));
    const QDir sounds(data.filePath(QStringLiteral("Data")));
    EXPECT_EQ(sounds.entryList({QStringLiteral("~*.tmp")}, QDir::Files), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, ProgramEndTest,
    ::testing::Values(WayOut{"TheCloseBox", false, ClickCloseBox}, WayOut{"Sigterm", false, SendSigterm},
                      WayOut{"SigtermWhileTheFirstRunAsksForAPlayer", true, SendSigterm}),
    [](const ::testing::TestParamInfo<WayOut>& way) { return std::string(way.param.name); });
