#pragma once
// The human's side of the game: starting a game or the next round, the moves
// made with the mouse, and the end of a turn.

#include "game/modGlobals.h"

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct PlayShared {
    int gBuildCard = 0;       // the hand box of the card being combined into a build; 0 none
    int gBuildValue = 0;      // the declared value of the build under way
    int gUndoRequested = 0;   // -1 just before an undo is asked for
    int gStateSynced = 0;     // an online whole-state recovery replaced the next round start
    int TurnDone = 0;         // -1 when EndTurn completed the turn (or refused a trail with message 15)
};
inline SharedGroup<PlayShared> gPlayShared;
inline auto& gBuildCard = gPlayShared.Values.gBuildCard;
inline auto& gBuildValue = gPlayShared.Values.gBuildValue;
inline auto& gUndoRequested = gPlayShared.Values.gUndoRequested;
inline auto& gStateSynced = gPlayShared.Values.gStateSynced;
inline auto& TurnDone = gPlayShared.Values.TurnDone;

void NewGame();
void SelectCenterCard(int index);
void EndTurn();

// A round where the player to move has no legal move left (nothing to capture
// or build, and no free table position to trail onto, or no card at all) ends
// where it stands, whichever player is to move: the last capturer takes the
// table, and the cards still in the stock and the hands count for nobody.
// True when it ended the round.
bool EndRoundIfBlocked();
void EndBlockedRound();
// Why such a round ended, as both players are told: player (1 this side's,
// 2 the opponent) had no move left, on a full table (tableFull) or holding
// no card (holdsCards false); opponent names the opponent online, empty offline.
QString BlockedRoundReason(int player, bool tableFull, bool holdsCards, const QString& opponent);
// The turn has passed to gTurn: when it is back with the player who led, a
// play is done, and after the fourth the next hands are dealt; then the round
// ends if the stock ran out or nobody can move. False when the round ended.
bool OpenTurn();

// The mouse on the table, as the main window passes it on.
void HandBoxMouseDown(int index, int button);
void TablePileMouseDown(int index, int button);
void EndTurnClick();
void UndoClick();
// Marks a move as being carried out for as long as it lives. The End Turn
// button's handler holds one (the human's move, the turn passing, and offline
// the computer's reply with the pauses before and after it), and so does the
// computer's turn, wherever it began (a deal, a restore).
class MoveUnderWay {
public:
    MoveUnderWay();
    ~MoveUnderWay();
    MoveUnderWay(const MoveUnderWay&) = delete;
    MoveUnderWay& operator=(const MoveUnderWay&) = delete;
};
// True while a move is carried out (see MoveUnderWay).
bool MoveRunning();
