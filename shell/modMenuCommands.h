#pragma once
// The commands of the Game, Settings, Internet and Help menus, addressed as
// (menu, item) with the item numbers of the drop-down menu's rows. The
// keyboard calls the same handlers with the same numbers.

#include <QString>

// Runs the row chosen in the drop-down (gMenuNo, gMenuItem) once it has closed.
void RunMenuCommand();

void GameMenuCommand(int item);
// choice is 0 from every caller and has no effect.
void SettingsMenuCommand(int item, int choice);
// choice is the web link chosen for item 9 (1 the manual's home page, 2 this
// machine's network addresses).
void HelpMenuCommand(int item, int choice);
// Item 0 offline starts an Internet game: the key, the menu and every other
// way to go online come through here. Going online is refused while another
// action runs: nothing opens, and the status message kOnlineStartRefusedText
// asks the player to start it again, until the table is free.
void InternetMenuCommand(int item);
extern const QString kOnlineStartRefusedText;

inline int gMsgResult = 0;   // the answer of the last message box
inline int gNetRestart = 0;  // -1 when the host restarts the online game from the beginning

// The addresses Help item 9 opens: the manual's home page, and the page that
// shows this machine's network addresses.
extern const QString kManualHomeAddress;
extern const QString kMachineAddressesAddress;

// Whether (menu, item) restarts, restores or replaces the game on the table:
// such a command is ignored while a new game, a deal, a slide or the
// computer's turn runs (gBusy), because the suspended action would write its
// stale cards back when it resumes.
bool ReplacesGame(int menu, int item);

// A saved game's description as the record keeps it: cut or padded with
// blanks to 30 characters.
QString SaveDescriptionField(const QString& description);
