#include "game/modPlay.h"

#include "game/frmVorano.h"

// Dealing arrives with the card engine; until then the Deal button stays.
void NewGame() { frmVorano->cmdDeal->show(); }
