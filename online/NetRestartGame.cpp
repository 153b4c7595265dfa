#include "online/modNET.h"

#include "game/modGameRecord.h"

// Sending a game to the other side comes with the online game flow; until
// then the command leaves the game as it is.
void NetRestartGame() { gRestoringTurn = 0; }
