#pragma once
// Waiting that keeps the window alive: every wait yields to the message loop,
// so clicks, keys, timers and sockets are handled while it lasts, and no wait
// spins a core (it sleeps in the event loop until an event or its deadline).
//
// Every wait is a nested loop (NestedLoop.h): a window unloaded by what it
// handles is deleted only after the wait, and every wait around it, returned.
//
// A time scale makes waits and card slides shorter: 1 is real time, 0 makes
// them instant (tests run at 0). The program's closing flag ends every wait.

#include <functional>

void SetTimeScale(double scale);
double TimeScale();

// Waits end at once while *flag is not 0 (the program's closing flag).
void SetWaitAbortFlag(const int* flag);
bool WaitAborted();

// One pass over the pending events; never blocks.
void DoEvents();

// One pass of a polling loop: handles what is pending, or sleeps in the event
// loop until something happens or maxMsecs (not scaled) pass. Never spins.
void YieldToEvents(int maxMsecs = 250);

// One pass of a wait at rest: a wait that only waits, and whose caller
// reaches its windows and sockets through guarded pointers and looks at them
// again after each pass (the online session waits so for as long as it
// lasts). When no other loop is open below it, the pass is no nested loop:
// what was let go of is deleted in it, as in the program's own event loop.
// Under another loop, and while the program closes, it is an ordinary pass.
void YieldAtRest(int maxMsecs = 250);

// Waits the scaled number of seconds; always yields at least once.
// Returns early when the wait is aborted.
void WaitSeconds(double seconds);

// Waits until done() holds, the wait is aborted, or maxSeconds (not scaled)
// have passed. Returns done().
bool WaitUntil(const std::function<bool()>& done, double maxSeconds);

// Waits while busy() holds and the wait is not aborted, with no deadline: for
// waits on the user (an open menu). It sleeps in the event loop between events.
void WaitWhile(const std::function<bool()>& busy);

// As WaitUntil, but clicks and keys stay queued until it returns: for a short
// wait inside an operation that the user must not start again meanwhile.
bool WaitUntilWithoutInput(const std::function<bool()>& done, double maxSeconds);
// Whether such a wait is the innermost loop now: a click or key made meanwhile
// is handled only once it has returned. A loop opened inside it that takes
// clicks and keys (a message box, DoEvents) lifts the hold while it runs.
bool UserInputHeld();
// As WaitSeconds (the scaled number of seconds, ended early when the wait is
// aborted), with clicks and keys queued until it returns.
void WaitSecondsWithoutInput(double seconds);

// Paces one step of an animation: returns once the scaled number of seconds
// has passed since the previous call with the same clock (or at once when the
// step already took that long), yielding meanwhile.
class StepPacer {
public:
    explicit StepPacer(double secondsPerStep);
    void Step();

private:
    double seconds_;
    long long last_ = -1;
};
