#include "NestedLoop.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <vector>

namespace {

struct Released {
    int depth = 0;                          // nested loops open now
    std::vector<QPointer<QObject>> objects; // let go of, not deleted yet
    bool sweepPosted = false;
};

Released& TheReleased()
{
    static Released released;
    return released;
}

void Sweep();

// The deletion runs from the event loop, after the code that let go of the
// objects (or that closed the last loop) has returned. When the program quits
// first, its event loop ends with what was let go of deleted, as it ends with
// everything deleted later.
void PostSweep()
{
    Released& r = TheReleased();
    QCoreApplication* app = QCoreApplication::instance();
    if (r.sweepPosted || r.objects.empty() || app == nullptr)
        return;
    static bool sweepsAtQuit = false;
    if (!sweepsAtQuit) {
        sweepsAtQuit = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { Sweep(); });
    }
    r.sweepPosted = true;
    QMetaObject::invokeMethod(app, [] { Sweep(); }, Qt::QueuedConnection);
}

void Sweep()
{
    Released& r = TheReleased();
    r.sweepPosted = false;
    // Handled inside a loop: the last loop to end posts it again.
    if (r.depth > 0)
        return;
    const std::vector<QPointer<QObject>> objects = std::move(r.objects);
    r.objects.clear();
    for (const QPointer<QObject>& object : objects)
        if (!object.isNull())
            object->deleteLater();
}

} // namespace

NestedLoop::NestedLoop() { ++TheReleased().depth; }

NestedLoop::~NestedLoop()
{
    if (--TheReleased().depth == 0)
        PostSweep();
}

int NestedLoop::Depth() { return TheReleased().depth; }

void DeleteWhenLoopsEnd(QObject* object)
{
    if (object == nullptr)
        return;
    Released& r = TheReleased();
    for (const QPointer<QObject>& held : r.objects)
        if (held == object)
            return;
    r.objects.emplace_back(object);
    if (r.depth == 0)
        PostSweep();
}

void DeleteReleasedObjects()
{
    Released& r = TheReleased();
    if (r.depth > 0)
        return;
    const std::vector<QPointer<QObject>> objects = std::move(r.objects);
    r.objects.clear();
    for (const QPointer<QObject>& object : objects)
        delete object.data();
}
