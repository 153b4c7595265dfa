#include "game/modKeys.h"

// The shortcut keys are not built yet: a key passed here does nothing.
void HandleShortcutKey(int /*KeyCode*/, int /*Shift*/) {}
