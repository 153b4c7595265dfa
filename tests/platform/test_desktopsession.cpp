// The signals that end the program, caught or left to their default action.
// Each case runs in a child process of its own, which the signal ends or the
// program's own action ends with an exit code.

#include "platform/DesktopSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Exit codes of the child process.
constexpr int kEndActionRan = 3;
constexpr int kNothingEnded = 4;
constexpr int kPipesNotRefused = 5;

// From now on the kernel refuses every pipe made with flags, as it refuses
// one to a process that has run out of file descriptors. Plain pipes (the
// sanitizers check memory through them) are still made.
void RefusePipesWithFlags()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pipe2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EMFILE & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        _exit(kPipesNotRefused);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0)
        _exit(kPipesNotRefused);
}

// Hooks the session with an end action that ends the process with its own
// code, sends the signal, and lets the event loop run for the action.
[[noreturn]] void HookAndSignal(int signal)
{
    DesktopSession::Actions actions;
    actions.end = [](int) { _exit(kEndActionRan); };
    DesktopSession::Hook(std::move(actions));
    raise(signal);
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    _exit(kNothingEnded);
}

// The signals the program ends on; one this process was started to ignore
// (nohup's SIGHUP) stays ignored, and is left out.
std::vector<int> EndSignals()
{
    std::vector<int> ends;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
            ends.push_back(signal);
    }
    return ends;
}

} // namespace

TEST(DesktopSession, AnEndSignalReachesTheProgramsEndAction)
{
    for (const int signal : EndSignals()) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(HookAndSignal(signal), ::testing::ExitedWithCode(kEndActionRan), "");
    }
}

TEST(DesktopSession, WithoutThePipeAnEndSignalStillEndsTheProgram)
{
    // A caught signal could reach nobody: the default action ends the process.
    for (const int signal : EndSignals()) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                RefusePipesWithFlags();
                HookAndSignal(signal);
            },
            ::testing::KilledBySignal(signal), "");
    }
}
