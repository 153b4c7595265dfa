#include "game/modGameRecord.h"

#include "game/modGlobals.h"
#include "game/modRecords.h"

void GameToRecord()
{
    GameRecord& g = gGameRecord;
    g.Turn = gTurn;
    g.PlayerCount = gPlayerCount;
    g.FirstPlayer = gFirstPlayer;
    g.LastCapturer = gLastCapturer;
    g.PlayNumber = gPlayNumber;
    g.GameOver = gGameOver;
    g.RoundsPlayed = gRoundsPlayed;
    g.GamePoints = gGamePoints;
    for (int p = 1; p <= 4; ++p) {
        g.GameScore[p] = gGameScore[p];
        g.RoundTable[0][p] = gRoundHistory[p][0];
        for (int c = 0; c <= 6; ++c)
            g.RoundTable[p][c] = gRoundPoints[p][c];
        for (int s = 0; s <= 4; ++s)
            g.Hands[p][s] = gHands[p][s];
        g.CapturedCount[p] = gCapturedCount[p];
        for (int i = 1; i <= 52; ++i)
            g.Captured[p][i] = gCaptured[p][i];
    }
    g.StockCount = gStockCount;
    for (int r = 0; r <= 1; ++r)
        for (int i = 1; i <= 52; ++i)
            g.Deck[r][i] = gDeck[r][i];
    for (int t = 1; t <= 12; ++t) {
        g.PileCount[t] = gPileCount[t];
        g.BuildKind[t] = gBuildKind[t];
        for (int k = 0; k <= 10; ++k)
            g.Centre[t][k] = gCenter[t][k];
    }
    // The game clock arrives with the status bar; until then a game is stored
    // with the clock at 00:00:00.
    g.Elapsed = 0.0;
}
