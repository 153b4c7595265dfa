#pragma once
// The desktop session around the program, and the ends of the program that do
// not come through a window's close box:
//
// - SIGTERM, SIGINT and SIGHUP (the session ends, the machine shuts down, the
//   terminal closes, Ctrl+C) ask the program to end. The signal handler only
//   writes the signal's number into a pipe; what the program does about it
//   runs from the event loop. When no pipe can be made (the process has run
//   out of file descriptors) the signals keep their default actions and end
//   the program at once.
// - The session manager asks the program to store its data (Qt's commit-data
//   request), at a logout or a checkpoint, and may then tell it to quit.
// - The connection to the X server breaks (the server died, the session
//   ended): Qt's xcb platform then logs a warning and ends the program at
//   once with exit(). The warning is the last moment the program is whole:
//   what it can still store is stored then, without touching a window.
//
// Once the program is ending no dialog opens: each takes its cancel answer at
// once (a message box's text goes to the standard error instead), and a
// window shown modally is closed as its close box closes it.

#include <functional>

namespace DesktopSession {

struct Actions {
    // A signal asked the program to end; runs from the event loop.
    std::function<void(int signal)> end;
    // The session manager asks for the data to be stored.
    std::function<void()> save;
    // The session manager tells the program to quit (a Quit event reaches
    // the application): true when the program takes care of it itself.
    std::function<bool()> quit;
    // The connection to the display broke and the program is about to end;
    // runs on the program's main thread, once.
    std::function<void()> displayLost;
};

// Catches the signals and the session manager's requests from now on (a
// second call replaces the actions). Needs the application object.
void Hook(Actions actions);
// The signals' default actions again, and no actions.
void Unhook();

// Whether the program has been asked to end.
bool Ending();
void SetEnding(bool ending);

// Closes every menu, dialog and modal window open now, as their Cancel
// buttons and close boxes do.
void CloseOpenDialogs();

} // namespace DesktopSession
