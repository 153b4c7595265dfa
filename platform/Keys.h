#pragma once
// Key codes as the game code numbers them: the desktop's virtual-key codes
// (Backspace 8, Tab 9, Enter 13, Esc 27, Space 32, End 35, Home 36, the
// arrows 37..40, Delete 46, digits 48..57, letters 65..90, F1..F12 112..123).
// The modifier state is ShiftState (PictureBox.h): 1 Shift, 2 Ctrl, 4 Alt.

#include <Qt>

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyUp = 38;
constexpr int vbKeyDown = 40;
constexpr int vbKeyDelete = 46;
constexpr int vbKeyF1 = 112;

// The code of a Qt key; 0 for a key the game has no code for.
int VirtualKeyCode(int qtKey);
