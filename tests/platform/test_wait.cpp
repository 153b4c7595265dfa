#include "platform/Wait.h"

#include "platform/Dialogs.h"
#include "platform/NestedLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Restores the suite's time scale and abort flag after a test that changes them.
struct RealTime {
    explicit RealTime(double scale) { SetTimeScale(scale); }
    ~RealTime()
    {
        SetTimeScale(0);
        SetWaitAbortFlag(nullptr);
    }
};

// The event loop as the program's main loop runs it: no wait of ours open.
void MainLoopPass()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Counts the queued calls delivered while it lives (the deletion of what
// was let go of is asked for with one).
class QueuedCalls : public QObject {
public:
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

} // namespace

TEST(Wait, WaitsTheScaledTimeAndHandlesEventsMeanwhile)
{
    RealTime scale(1.0);
    bool fired = false;
    QTimer::singleShot(20, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    WaitSeconds(0.1);
    EXPECT_GE(t.elapsed(), 95);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(fired) << "events must be handled during a wait";
}

TEST(Wait, TimeScaleZeroReturnsAtOnceButStillYields)
{
    RealTime scale(0.0);
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    WaitSeconds(5);
    EXPECT_LT(t.elapsed(), 100);
    EXPECT_TRUE(fired);
}

TEST(Wait, AbortFlagEndsAWaitAlreadyRunning)
{
    RealTime scale(1.0);
    int closing = 0;
    SetWaitAbortFlag(&closing);
    QTimer::singleShot(30, [&] { closing = -1; });
    QElapsedTimer t;
    t.start();
    WaitSeconds(10);
    EXPECT_LT(t.elapsed(), 2000);
    t.restart();
    WaitSeconds(10);   // once closing, a wait does not wait at all
    EXPECT_LT(t.elapsed(), 50);
}

TEST(Wait, IdleWaitSleepsInsteadOfSpinning)
{
    RealTime scale(1.0);
    const std::clock_t cpuBefore = std::clock();
    WaitSeconds(0.3);
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.1) << "a wait must not keep a core busy";
}

TEST(Wait, WaitUntilStopsWhenDoneOrAtTheDeadline)
{
    bool done = false;
    QTimer::singleShot(20, [&] { done = true; });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 5));

    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(WaitUntil([] { return false; }, 0.05));
    EXPECT_GE(t.elapsed(), 45);
    EXPECT_LT(t.elapsed(), 1000);
}

TEST(Wait, StepPacerSpacesStepsAtTheScaledRate)
{
    RealTime scale(1.0);
    StepPacer pacer(0.005);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 21; ++i)
        pacer.Step();
    EXPECT_GE(t.elapsed(), 95);   // 20 intervals of 5 ms
    SetTimeScale(0);
    t.restart();
    for (int i = 0; i < 1000; ++i)
        pacer.Step();
    EXPECT_LT(t.elapsed(), 500);
}

TEST(Wait, WaitWhileSleepsUntilTheConditionEnds)
{
    // A wait on the user has no deadline: it ends when the condition does,
    // and meanwhile checks it only when an event has come, never in a loop.
    bool open = true;
    int checks = 0;
    QTimer::singleShot(200, [&] { open = false; });
    const std::clock_t cpuBefore = std::clock();
    WaitWhile([&] {
        ++checks;
        return open;
    });
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    EXPECT_FALSE(open);
    EXPECT_LT(checks, 20);
    EXPECT_LT(cpuSeconds, 0.1);
}

TEST(Wait, WaitWhileEndsWhenTheProgramCloses)
{
    RealTime scale(0);
    int closing = 0;
    SetWaitAbortFlag(&closing);
    QTimer::singleShot(0, [&] { closing = -1; });
    WaitWhile([] { return true; });
    EXPECT_EQ(closing, -1);
}

TEST(NestedLoopTest, AnObjectLetGoOfIsDeletedFromTheEventLoopOnceNoLoopIsOpen)
{
    const auto mainLoopPass = MainLoopPass;

    auto* atTop = new QObject;
    QPointer<QObject> top(atTop);
    DeleteWhenLoopsEnd(atTop);
    DeleteWhenLoopsEnd(atTop);   // twice is harmless
    EXPECT_FALSE(top.isNull()) << "never at once";
    mainLoopPass();
    EXPECT_TRUE(top.isNull());

    // Let go of two waits deep: there after the inner wait, after the outer
    // one, and gone once the main loop runs again.
    auto* deep = new QObject;
    QPointer<QObject> held(deep);
    bool afterInner = false, letGo = false;
    QTimer::singleShot(0, [&] {
        WaitUntil(
            [&] {
                if (!letGo) {
                    letGo = true;
                    DeleteWhenLoopsEnd(deep);
                }
                return true;
            },
            1);
        DoEvents();
        afterInner = !held.isNull();
    });
    WaitUntil([&] { return letGo; }, 10);
    WaitSeconds(0);
    EXPECT_TRUE(afterInner);
    EXPECT_FALSE(held.isNull()) << "the waits are over, but no pass of the main loop has come";
    mainLoopPass();
    EXPECT_TRUE(held.isNull());
}

TEST(NestedLoopTest, AWaitMadeOfShortLoopsIsNotWokenByWhatWaitsToBeDeleted)
{
    // The online waits are made of passes, each a loop of its own, with no
    // loop open between two of them. Something let go of in one pass cannot
    // be deleted while the wait lasts; the passes after it must not be woken,
    // pass after pass, by a deletion that cannot run there.
    MainLoopPass();
    auto* object = new QObject;
    QPointer<QObject> held(object);
    {
        NestedLoop pass;
        DeleteWhenLoopsEnd(object);
    }
    QueuedCalls calls;
    for (int i = 0; i < 10; ++i)
        DoEvents();
    EXPECT_EQ(calls.count, 0) << "every pass was woken";
    EXPECT_FALSE(held.isNull()) << "deleted under a wait";
    MainLoopPass();
    EXPECT_TRUE(held.isNull());
}

TEST(NestedLoopTest, APassOfAWaitAtRestDeletesWhatWasLetGoOfUnlessALoopIsOpenBelowIt)
{
    RealTime scale(0);
    // Each pass ends at once: a timer is due.
    const auto passesAtRest = [] {
        for (int i = 0; i < 3; ++i) {
            QTimer::singleShot(0, [] {});
            YieldAtRest(5000);
        }
    };
    const auto letGoOf = [](QObject* object) {
        NestedLoop pass;
        DeleteWhenLoopsEnd(object);
    };

    QPointer<QObject> atRest(new QObject);
    letGoOf(atRest);
    passesAtRest();
    EXPECT_TRUE(atRest.isNull()) << "the wait at rest is where the program sits";

    // Under a loop the code below it may still use the object.
    QPointer<QObject> underALoop(new QObject);
    {
        NestedLoop below;
        letGoOf(underALoop);
        passesAtRest();
        EXPECT_FALSE(underALoop.isNull());
    }
    // Nor while the program closes: the window below the wait is going.
    int closing = -1;
    SetWaitAbortFlag(&closing);
    passesAtRest();
    EXPECT_FALSE(underALoop.isNull());
    SetWaitAbortFlag(nullptr);
    MainLoopPass();
    EXPECT_TRUE(underALoop.isNull());
}

TEST(NestedLoopTest, WhatIsLetGoOfAsTheProgramQuitsIsDeletedAsItsEventLoopEnds)
{
    // The quit comes from a timer's handler, inside a wait: the program's
    // event loop ends before it takes another posted event.
    auto* object = new QObject;
    QPointer<QObject> held(object);
    QTimer::singleShot(0, [object] {
        NestedLoop wait;
        DeleteWhenLoopsEnd(object);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(held.isNull());
}

TEST(Wait, AWaitThatKeepsInputQueuedHoldsItOnlyWhileItIsTheInnermostLoop)
{
    EXPECT_FALSE(UserInputHeld());
    bool inTheWait = false, inABox = true, inDoEvents = true, afterThem = false, finished = false;
    QTimer::singleShot(0, [&] {
        inTheWait = UserInputHeld();
        // A box opened meanwhile (by a socket event, say) takes clicks and keys.
        DialogScript::Answer({vbOK, QString(), [&] { inABox = UserInputHeld(); }});
        MsgBox(QStringLiteral("A box inside the wait."));
        QTimer::singleShot(0, [&] { inDoEvents = UserInputHeld(); });
        DoEvents();
        afterThem = UserInputHeld();
        finished = true;
    });
    WaitUntilWithoutInput([&] { return finished; }, 10);
    EXPECT_TRUE(inTheWait);
    EXPECT_FALSE(inABox);
    EXPECT_FALSE(inDoEvents);
    EXPECT_TRUE(afterThem);
    EXPECT_FALSE(UserInputHeld());
}
