#pragma once
// Copying the live game into the game record and back: the snapshot at the
// start of each of the human's turns, restoring a record onto the table, and
// undo. Records of "backup.sav": 1-10 saved games, 11 and 12 the turn
// snapshots, 13 the start of the round, 14 the latest snapshot, 21-30 the round
// starts of the saved games, 31-40 tutorial positions, 41-50 each player's
// current game.

#include "game/modGlobals.h"
#include <QString>

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct GameRecordShared {
    int gSaveSlot = 0;        // the record to save to or restore from
    int gRestoringTurn = 0;   // -1 while a previous-turn restore runs
    QString gMessage;         // the description of the game last restored
};
inline SharedGroup<GameRecordShared> gGameRecordShared;
inline auto& gSaveSlot = gGameRecordShared.Values.gSaveSlot;
inline auto& gRestoringTurn = gGameRecordShared.Values.gRestoringTurn;
inline auto& gMessage = gGameRecordShared.Values.gMessage;

void GameToRecord();
void RecordToGame();
void SaveTurnSnapshot();
void RestoreGame(int recNo, int fileNo, int mode);
void ClearGameRecord();
void UndoMove();
