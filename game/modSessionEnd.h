#pragma once
// The ends of the program that do not come through the main window's close
// box, and the session manager's request to store:
//
// - SIGTERM, SIGINT and SIGHUP (the desktop session ends, the machine shuts
//   down, the terminal closes), and the session manager telling the program
//   to quit, close it as its close box does, with no question asked: the game
//   and the player are stored and the program exits. A close that waits for
//   an action (a deal, the computer's turn) cuts the action's waits short as
//   any close does; should the program still run some seconds later, it
//   stores what it can and exits all the same.
// - The session manager's request to store (at a logout, or a checkpoint)
//   stores the game, the player and the window's place as a close does; the
//   program runs on.
// - When the display goes away the windowing system ends the program at once;
//   the game and the player are stored first, without touching a window.

// Catches these ends from now on; an end asked for while the program starts
// is carried out once start-up is over.
void HookSessionEnds();
void UnhookSessionEnds();

// The close an end asks for, run inside a handler (RunHandler).
void EndSession();
// What the session manager's request to store stores.
void StoreForSession();
// Stores what can be stored without a window (the game, the player; the
// window's place stays as stored) and removes the sound files: for an end
// that leaves no time to close the windows.
void StoreWithoutWindows();
