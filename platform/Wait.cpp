/*
 * Runs Qt's event loop in bounded passes until a time, a condition or the abort flag ends the
 * wait. Deadlines are read from one shared Clock(), and the timed waits block in SleepForEvents,
 * whose timer guarantees a wake-up. WaitUntilDone serves the waits on a condition, with or without
 * user input. The scale and the abort flag are shared state, read afresh as the waits run.
 */
#include "Wait.h"

#include "NestedLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

double gScale = 1.0;
const int* gAbortFlag = nullptr;

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

// Sleeps in the event loop until an event arrives or msecs pass.
void SleepForEvents(long long msecs, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents)
{
    // Without time left there must be no blocking pass, so nothing is handled here either; callers
    // that need one pass at least ask for 1 ms or call DoEvents first.
    if (msecs <= 0)
        return;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    // One sleep lasts a second at most, so callers with longer waits loop and work out the
    // remaining time again.
    wake.start(static_cast<int>(std::min<long long>(msecs, 1000)));
    QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
}

bool WaitUntilDone(const std::function<bool()>& done, double maxSeconds, QEventLoop::ProcessEventsFlags flags)
{
    NestedLoop loop(!flags.testFlag(QEventLoop::ExcludeUserInputEvents));
    const long long deadline = Clock().elapsed() + std::llround(std::max(0.0, maxSeconds) * 1000.0);
    QCoreApplication::processEvents(flags);
    while (!done()) {
        const long long remaining = deadline - Clock().elapsed();
        // The condition is asked once more on the way out, so the result tells how things stand at
        // the return.
        if (remaining <= 0 || WaitAborted())
            return done();
        // The cap of 100 ms has done() and the abort flag looked at again even when no event
        // announces their change.
        SleepForEvents(std::min<long long>(remaining, 100), flags);
    }
    return true;
}

} // namespace

void SetTimeScale(double scale) { gScale = std::max(0.0, scale); }
double TimeScale() { return gScale; }

// Only the pointer is kept, so the int must live as long as it is registered; null means that no
// wait is aborted.
void SetWaitAbortFlag(const int* flag) { gAbortFlag = flag; }
bool WaitAborted() { return gAbortFlag != nullptr && *gAbortFlag != 0; }

void DoEvents()
{
    NestedLoop loop;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void YieldToEvents(int maxMsecs)
{
    NestedLoop loop;
    if (WaitAborted()) {
        DoEvents();
        return;
    }
    SleepForEvents(std::max(1, maxMsecs));
}

void YieldAtRest(int maxMsecs)
{
    if (WaitAborted() || NestedLoop::Depth() > 0) {
        YieldToEvents(maxMsecs);
        return;
    }
    SleepForEvents(std::max(1, maxMsecs));
}

void WaitSeconds(double seconds)
{
    NestedLoop loop;
    const long long start = Clock().elapsed();
    // The scale is read once, at the start: 2 seconds at scale 0.5 make 1000 ms, and a later
    // SetTimeScale does not change this wait.
    const long long total = std::llround(std::max(0.0, seconds) * gScale * 1000.0);
    DoEvents();
    while (!WaitAborted()) {
        const long long remaining = start + total - Clock().elapsed();
        if (remaining <= 0)
            break;
        SleepForEvents(remaining);
    }
}

bool WaitUntil(const std::function<bool()>& done, double maxSeconds)
{
    return WaitUntilDone(done, maxSeconds, QEventLoop::AllEvents);
}

bool WaitUntilWithoutInput(const std::function<bool()>& done, double maxSeconds)
{
    return WaitUntilDone(done, maxSeconds, QEventLoop::ExcludeUserInputEvents);
}

bool UserInputHeld() { return NestedLoop::InputHeld(); }

void WaitSecondsWithoutInput(double seconds)
{
    // The condition never holds, so the wait runs to its deadline; the scale is applied here
    // because WaitUntilWithoutInput takes real seconds.
    WaitUntilWithoutInput([] { return false; }, std::max(0.0, seconds) * gScale);
}

void WaitWhile(const std::function<bool()>& busy)
{
    NestedLoop loop;
    DoEvents();
    while (busy() && !WaitAborted())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

StepPacer::StepPacer(double secondsPerStep) : seconds_(secondsPerStep) {}

void StepPacer::Step()
{
    NestedLoop loop;
    const long long now = Clock().elapsed();
    if (last_ < 0) {
        last_ = now;
        DoEvents();
        return;
    }
    const long long due = last_ + std::llround(seconds_ * gScale * 1000.0);
    DoEvents();
    while (Clock().elapsed() < due)
        SleepForEvents(due - Clock().elapsed());
    // The time of the actual return is kept, not the due time, so a late step delays the following
    // ones instead of making them hurry.
    last_ = Clock().elapsed();
}
