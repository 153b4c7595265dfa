#include "Help.h"

// The manual and its help window come with the menu commands; until they are
// here there is nothing to show.
void ShowHelp(const QString& /*topic*/) {}
