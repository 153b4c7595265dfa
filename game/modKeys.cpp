#include "game/modKeys.h"

#include "game/frmVorano.h"
#include "game/modRules.h"

namespace {

constexpr int kKeySpace = 32;

} // namespace

int KeyCodeOf(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_End: return 35;
    case Qt::Key_Up: return 38;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

void HandleShortcutKey(int keyCode, int /*shift*/)
{
    if (!frmVorano.IsLoaded())
        return;
    // The space bar, with any modifiers: the scoring summary comes and goes.
    if (keyCode == kKeySpace) {
        QLabel* summary = frmVorano->lblScoring;
        if (summary->isVisible())
            summary->hide();
        else
            ShowScoringRules();
    }
}
