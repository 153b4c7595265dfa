#include "game/modScore.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"

// The scoring of a round arrives with the score display; until then a round
// simply ends and the next one can be dealt.
void EndRound()
{
    frmVorano->Timer1->stop();
    gTurn = 0;
    gTurnCount = 0;
    frmVorano->cmdDeal->show();
    gBusy = 0;
}

void HideScoreDisplay() {}

void ViewBuildPile(int) {}
