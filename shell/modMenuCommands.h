#pragma once
// The commands of the Game, Settings, Internet and Help menus, addressed as
// (menu, item) with the item numbers of the drop-down menu's rows.

// Runs the row chosen in the drop-down (gMenuNo, gMenuItem) once it has closed.
void RunMenuCommand();
// The Help menu's commands; choice is the web link chosen for item 9.
void HelpMenuCommand(int item, int choice);
