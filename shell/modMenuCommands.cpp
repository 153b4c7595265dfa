#include "shell/modMenuCommands.h"

// The menu commands are not built yet: a chosen row does nothing.
void RunMenuCommand() {}
void HelpMenuCommand(int, int) {}
