#pragma once
// The player records of "players.sav" and the round histories of "rounds.sav".

#include <QString>
#include <cstdint>

// Reads the application record, then the current player's record (the
// new-player template on a first run) into the player buffer.
bool ReadStartupRecord();
// Loads a player's record and makes it the current options; with a current
// player also that player's match standing and round history.
void LoadPlayer(int recNo);
// Stores the current options into the current player's record.
void SavePlayer();
// Starts a fresh match tally.
void ResetGameTotals();
// Clears the round histories of records first..last, in the file and in memory.
void ClearRoundHistory(int first, int last);
// The processor's clock in MHz; with setSteps = -1 also the default slide steps.
int32_t ReadCpuMhz(int setSteps);
// The default number of slide steps for a processor of this clock.
int MoveStepsForMhz(int32_t mhz);
// Resets Stats(slot) of the player buffer (not written).
void ResetPlayerStats(int slot);
// True, after a warning box, when the name holds a character a file name cannot hold.
bool HasBadFileChars(const QString& name);
