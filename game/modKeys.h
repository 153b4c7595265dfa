#pragma once
// The keyboard: key presses of the table and of the windows that pass their
// keys on (the score display, the dialogs that preview their keys) become the
// program's commands.
//
// So far only the space bar is handled (it shows or hides the scoring
// summary); the other shortcut keys and the developer mode come with the
// rest of the keyboard.

#include <Qt>

// Key codes as the program numbers them (Backspace 8, Space 32, 'A'..'Z'
// 65..90, F1..F12 112..123 ...; platform/Keys.h); 0 for a key it has no
// number for.
int KeyCodeOf(int qtKey);

// Turns a key press into a command. shift: 1 Shift, 2 Ctrl, 4 Alt.
void HandleShortcutKey(int keyCode, int shift);
