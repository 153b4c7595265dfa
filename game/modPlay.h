#pragma once
// The human's side of the game: starting a game or the next round, the moves
// made with the mouse, and the end of a turn.

inline int gBuildCard = 0;    // the hand box of the card being combined into a build; 0 none
inline int gBuildValue = 0;   // the declared value of the build under way

void NewGame();
