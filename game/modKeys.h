#pragma once
// The keyboard: key presses of the table and of the windows that pass their
// keys on (the score display, the dialogs that preview their keys) become the
// program's commands, mostly through the menu handlers with the menu's item
// numbers. The same handler switches the hidden developer mode.

#include <Qt>

class QWidget;

// Key codes as the program numbers them (Backspace 8, Space 32, 'A'..'Z'
// 65..90, F1..F12 112..123 ...; platform/Keys.h); 0 for a key it has no
// number for.
int KeyCodeOf(int qtKey);

// Turns a key press into a command. shift: 1 Shift, 2 Ctrl, 4 Alt.
void HandleShortcutKey(int keyCode, int shift);

// The window sees every key pressed in it before its controls do and hands
// it to HandleShortcutKey. The keys reach none of its controls (a focused
// button would take the space bar for a click), Tab and Enter excepted.
void InstallKeyPreview(QWidget* window);

// The record number typed into the Ctrl+Shift+S and Ctrl+Shift+R boxes: a
// whole number from 1 to 32767, blanks around it allowed; 0 for anything else.
int TypedRecordNumber(const QString& text);
