#pragma once
// The home a benchmark starts the program in: the per-user folder the staged
// installer lays down (in $XDG_DATA_HOME), with one player who is the current
// player, stored as the player dialog stores a new player.

#include <QString>

// Points HOME, XDG_DATA_HOME and XDG_CONFIG_HOME at the folder root and
// folders below it, for the benchmark's whole run.
void UseHome(const QString& root);

// False when the installer failed. Without introMusic the player has the
// intro march turned off.
bool InstallWithPlayer(const QString& name, bool introMusic = true);
