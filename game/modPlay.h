#pragma once
// The human's side of the game: starting a game or the next round, the moves
// made with the mouse, and the end of a turn.

inline int gBuildCard = 0;       // the hand box of the card being combined into a build; 0 none
inline int gBuildValue = 0;      // the declared value of the build under way
inline int gUndoRequested = 0;   // -1 just before an undo is asked for
inline int gStateSynced = 0;     // an online whole-state recovery replaced the next round start
inline int TurnDone = 0;         // -1 when EndTurn completed the turn (or refused a trail with message 15)

void NewGame();
void SelectCenterCard(int index);
void EndTurn();

// The mouse on the table, as the main window passes it on.
void HandBoxMouseDown(int index, int button);
void TablePileMouseDown(int index, int button);
void EndTurnClick();
void UndoClick();
