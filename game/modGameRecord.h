#pragma once
// Copying the live game into the game record and back: the snapshot at the
// start of each of the human's turns, restoring a record onto the table, and
// undo.

#include "game/modGlobals.h"
#include "game/modRecords.h"
#include <QList>
#include <QString>

struct GameRecord;
class RecordFile;

// The records of "backup.sav".
constexpr int kFirstSaveSlot = 1;          // the saved games: records 1 to 10
constexpr int kLastSaveSlot = 10;
constexpr int kEvenTurnSnapshot = 11;      // the start of the human's even-numbered turns
constexpr int kOddTurnSnapshot = 12;       // the start of the human's odd-numbered turns (and turn 0)
constexpr int kRoundStartRecord = 13;      // the start of the round being played
constexpr int kLatestSnapshotRecord = 14;  // the latest turn snapshot
// The start of the round of the game saved in slot n: records 21 to 30.
constexpr int SavedRoundStartRecord(int slot) { return slot + 20; }
// Tutorial position n: records 31 to 40.
constexpr int TutorialRecord(int n) { return n + 30; }
// The current game of player record n of "players.sav": records 41 to 50.
constexpr int CurrentGameRecord(int playerNo) { return playerNo + 40; }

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

// The live game's state, and a state put onto the live game: the one place
// where the game's shared variables and a GameState meet. Setting a state
// empties the played-card place.
GameState LiveGameState();
void SetLiveGameState(const GameState& s);
// A state's match standing put onto the live game, and nothing else: whether
// a game runs, its target (0 stands for the default), the rounds played and
// won, the game totals, the round's tallies and the round's first player.
// SetLiveGameState puts it with the rest.
void SetLiveStanding(const GameState& s);

void GameToRecord();
void RecordToGame();
void SaveTurnSnapshot();
// RestoreGame's modes: the game as stored, or with the other player to move.
constexpr int kRestoreAsStored = 0;
constexpr int kRestoreOtherToMove = 99;
void RestoreGame(int recNo, int fileNo, int mode);
// A game record that holds no game: no cards, no standing, the default
// target, a blank description. ClearGameRecord puts one into the buffer.
GameRecord NoGameRecord();
void ClearGameRecord();
// The tutorial's positions ship beside the program ("Data/TutorialPositions.sav",
// records 31 onward, its first record being record 31). Each goes back into
// "backup.sav" where that record is missing (TutorialPositionMissing); every
// other record stays as it is. The tutorial can do without them, so a
// failure is passed over. Returns the positions (1..10) that were put back
// in place of a damaged record, for the start to tell.
QList<int> PutBackTutorialPositions();
// The same into an open "backup.sav", from the shipped file's bytes; true
// when a position was put back, and the positions put back in place of a
// damaged record go to damaged. Raises the error of a failed read or write.
bool PutBackTutorialPositions(RecordFile& backup, const QByteArray& shipped, QList<int>* damaged = nullptr);
// Whether the tutorial position a record of "backup.sav" should hold is
// missing: the record holds nothing (never written, or lost with the end of
// a file cut short, or wiped), or it is damaged (it fails the record check).
// A position of the player's own, saved with the developer's key, passes.
bool TutorialPositionMissing(const QByteArray& record);
void UndoMove();

// Stores the live game as the current game of player record playerNo, from
// which the next start takes the match standing.
void StoreCurrentGame(int playerNo);
// The same at a moment when an action may be half done: a game caught in the
// middle of a move or of a round's end does not make a record that reads
// back, and is stored with its standing alone.
void StoreCurrentStanding(int playerNo);
// A game record's match standing alone (what a start takes from the player's
// current game): no cards anywhere, nobody to move.
GameRecord StandingOnly(const GameRecord& g);
// The standing a start takes from a player's current game whose figures are
// sound (StandingProblem), whatever else of the record is damaged: the rest
// of the standing (StandingTallyProblem) is put right (a tally below 0 is 0,
// the rounds played are at least the rounds won and as many as the scores
// need), a game state out of range becomes what the figures tell (a match
// with rounds played and no winner yet goes on; any other starts anew at the
// next deal), and a first player out of range leaves the next round to a toss.
GameRecord StandingToKeep(const GameRecord& g);
