#include "game/modComputer.h"

#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"

// Until the computer player chooses its moves, it trails its first card.
void ComputerTurn()
{
    for (int slot = 1; slot <= 4; ++slot) {
        if (gHands[2][slot] != 0) {
            PlayHandCard(slot + 4);
            EndTurn();
            return;
        }
    }
}
