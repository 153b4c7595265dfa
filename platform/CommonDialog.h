#pragma once
// The main window's common dialog (dlgCommon): one object whose settings
// carry from one use to the next, as the program's control keeps them. It
// opens the standard dialogs through Dialogs.h, so tests answer it from the
// dialog script.

#include <cstdint>

// Flags of the colour dialog.
constexpr int32_t cdlCCRGBInit = 0x1;   // open on Color

class CommonDialog {
public:
    bool CancelError = false;   // a cancelled dialog raises error 32755
    int32_t Flags = 0;
    int32_t Color = 0;          // 0x00BBGGRR: the colour to open on, then the colour chosen

    // Shows the colour dialog, opened on Color (the colour chosen last when the
    // caller set none). A cancel changes nothing, and raises error 32755 when
    // CancelError is set.
    void ShowColor();
};

inline CommonDialog dlgCommon;
