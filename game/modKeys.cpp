#include "game/modKeys.h"

#include "game/frmVorano.h"
#include "game/modRules.h"
#include "platform/Keys.h"

int KeyCodeOf(int qtKey) { return VirtualKeyCode(qtKey); }

void HandleShortcutKey(int keyCode, int /*shift*/)
{
    if (!frmVorano.IsLoaded())
        return;
    // The space bar, with any modifiers: the scoring summary comes and goes.
    if (keyCode == vbKeySpace) {
        QLabel* summary = frmVorano->lblScoring;
        if (summary->isVisible())
            summary->hide();
        else
            ShowScoringRules();
    }
}
