#pragma once
// The end of a round and of a game, and the windows that show the score and a
// pile's cards.

void EndRound();
void HideScoreDisplay();
// Shows the cards of the build at table position index.
void ViewBuildPile(int index);
