#pragma once
// Special folders, the program folder and the file-system tests the game code uses.
// Paths use '/' wherever the program writes '\'.

#include <QString>

// The folder of the executable, without a trailing separator.
QString ProgramFolder();
// Puts another program folder in place of the executable's (tests run the
// game from the staged program folder); an empty path undoes it.
void SetProgramFolder(const QString& folder);
// The user's data folder ($XDG_DATA_HOME, default ~/.local/share), without a
// trailing separator; empty when it cannot be told. Nothing is created.
QString UserDataFolder();
// The folder of the program's per-user settings: $XDG_CONFIG_HOME/Brindlow
// (default ~/.config/Brindlow), read from the environment on every call.
QString UserConfigFolder();
// The user's documents folder; empty when it cannot be told.
QString DocumentsFolder();
// True when something matches path: a file, a folder, or a pattern with
// * and ? in its last component that matches at least one entry.
bool PathMatches(const QString& path);
// The system's error number for opening the file at path for reading (and,
// with writing, for writing too, making a missing file); 0 when it opens.
int OpenErrorOf(const QString& path, bool writing);
// Deletes every file that matches pattern (wildcards in the last component).
// Returns the number of files deleted; errors are ignored.
int DeleteMatching(const QString& pattern);
