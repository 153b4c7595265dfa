#include "NestedLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <vector>

namespace {

struct Released {
    std::vector<bool> loopsTakeInput;       // the nested loops open now, innermost last
    std::vector<QPointer<QObject>> objects; // let go of, not deleted yet
    bool sweepPosted = false;
    QPointer<QAbstractEventDispatcher> watched;   // the event loop whose passes ask for the deletion
};

Released& TheReleased()
{
    static Released released;
    return released;
}

int OpenLoops() { return static_cast<int>(TheReleased().loopsTakeInput.size()); }

// Hands everything let go of so far, still there, to remove, unless a loop is
// open (then it stays for a pass with none).
void RemoveReleased(void (*remove)(QObject*))
{
    Released& r = TheReleased();
    if (OpenLoops() > 0)
        return;
    const std::vector<QPointer<QObject>> objects = std::move(r.objects);
    r.objects.clear();
    for (const QPointer<QObject>& object : objects)
        if (!object.isNull())
            remove(object.data());
}

// Taken inside a loop after all, it leaves the objects for the next pass with
// none open, which asks again.
void Sweep()
{
    TheReleased().sweepPosted = false;
    RemoveReleased([](QObject* object) { object->deleteLater(); });
}

// The deletion runs from the event loop, after the code that let go of the
// objects has returned. It is asked for only from a pass of the event loop
// with no nested loop open, so it never comes back, pass after pass, to a
// wait that cannot take it.
void PostSweep()
{
    Released& r = TheReleased();
    QCoreApplication* app = QCoreApplication::instance();
    if (r.sweepPosted || r.objects.empty() || app == nullptr || OpenLoops() > 0)
        return;
    r.sweepPosted = true;
    QMetaObject::invokeMethod(app, [] { Sweep(); }, Qt::QueuedConnection);
}

// Every pass of the event loop tells its dispatcher when it is about to
// sleep, and when it is awake again; a pass with no nested loop open asks for
// the deletion of what waits. When the program quits first, its event loop
// ends with what was let go of deleted, as it ends with everything deleted
// later.
void WatchEventLoop()
{
    Released& r = TheReleased();
    QCoreApplication* app = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (app == nullptr || dispatcher == nullptr || r.watched == dispatcher)
        return;
    r.watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [] { PostSweep(); });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, app, [] { PostSweep(); });
    QObject::connect(app, &QCoreApplication::aboutToQuit, dispatcher, [] { Sweep(); });
}

} // namespace

NestedLoop::NestedLoop(bool takesInput) { TheReleased().loopsTakeInput.push_back(takesInput); }

NestedLoop::~NestedLoop() { TheReleased().loopsTakeInput.pop_back(); }

int NestedLoop::Depth() { return OpenLoops(); }

bool NestedLoop::InputHeld()
{
    const std::vector<bool>& loops = TheReleased().loopsTakeInput;
    return !loops.empty() && !loops.back();
}

void DeleteWhenLoopsEnd(QObject* object)
{
    if (object == nullptr)
        return;
    Released& r = TheReleased();
    for (const QPointer<QObject>& held : r.objects)
        if (held == object)
            return;
    r.objects.emplace_back(object);
    WatchEventLoop();
    PostSweep();
}

void DeleteReleasedObjects()
{
    RemoveReleased([](QObject* object) { delete object; });
}
