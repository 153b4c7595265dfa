#pragma once
// Loops inside handlers, and the objects let go of under them.
//
// A wait, a message box, an input box, a modal window or a pop-up menu runs a
// loop of its own inside the code that opened it: socket events, timers and
// closes are handled there while that code waits on the stack, and any of
// them may unload the very window the code belongs to (or the box's parent).
// Every such loop the platform runs holds a NestedLoop while it lasts.
//
// An object let go of with DeleteWhenLoopsEnd (an unloaded window, a closed
// socket) is deleted from the event loop, and only once no nested loop is open
// any more: whatever code sits below a loop finds its window still there when
// the loop returns (unloaded, and hidden, but there), and no box loses its
// parent while it waits. The deletion is asked for only when the event loop
// takes events with no nested loop open: the program's own loop, or a pass of
// a wait at rest (Wait.h). A wait made of many short loops therefore sleeps
// between its events even while something waits to be deleted.

class QObject;

class NestedLoop {
public:
    // takesInput: whether clicks and keys are handled while the loop runs;
    // a wait that keeps them queued until it returns passes false.
    explicit NestedLoop(bool takesInput = true);
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

    // How many nested loops are open now.
    static int Depth();
    // Whether the innermost loop open now keeps clicks and keys queued: a
    // loop opened inside it that takes them (a message box, DoEvents) lifts
    // the hold while it runs.
    static bool InputHeld();
};

// Deletes object from the event loop once no nested loop is open. Letting go
// of an object twice, or of one deleted meanwhile by its parent, is harmless.
void DeleteWhenLoopsEnd(QObject* object);

// Deletes at once everything let go of so far: for tests and fuzz targets
// between their steps, with no loop open (under one it does nothing).
void DeleteReleasedObjects();
