#pragma once
// The keyboard shortcuts: the main window and the dialogs that preview their
// keys pass each key here with its code and modifier state (Keys.h).

void HandleShortcutKey(int KeyCode, int Shift);
