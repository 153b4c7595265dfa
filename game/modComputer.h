#pragma once
// The computer opponent: how it chooses its move from the table and its hand,
// and how it plays that move through the card engine.
//
// The choosing routines read the table and the hand of the player to move
// (gTurn) and write only their ComputerState (and gCanCapture); nothing on the
// table or in the window changes until CompCapturing carries the move out.
// "Slot" is a slot 1..4 of the sorted hand, "pile" a table position 1..12.

#include "game/modGlobals.h"
#include <vector>

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct ComputerShared {
    int gCanCapture = 0;   // -1: some capture was found this turn
};
inline SharedGroup<ComputerShared> gComputerShared;
inline auto& gCanCapture = gComputerShared.Values.gCanCapture;

// Capture lists hold at most this many piles.
constexpr int kCaptureListSize = 12;

struct BuildPlanT {
    int BuildValue = 0;
    int BuildCardPos = 0;         // the slot whose card captures the build later
    int CombineHandCardPos = 0;   // the slot whose card is played into the build now
};

struct TestRow {
    int Pile = 0;
    int Value = 0;
    int Used = 0;
};

// The computer's working state for one turn.
struct ComputerState {
    int HandPicBase = 0;      // added to a dealt slot gives the picPlay box of the player to move
    int HandCount = 0;
    int TablePileCount = 0;
    int SavedHand[5] = {};    // the hand in dealt order
    int SortedHand[5] = {};
    // (slot, 0) the list's length (later the slot's score); (slot, 1..12) the
    // piles that slot's card would take, 0 = no entry.
    int CompCapture[5][kCaptureListSize + 1] = {};
    int OwnBuildSlot = 0;
    int PairValue = 0;
    int AceFound = 0;
    int BuildChosen = 0;
    int PilesClaimed = 0;
    BuildPlanT BuildPlan;
    int Selected[13] = {};    // the piles chosen so far, by position
    TestRow TestArray[13];    // rows 1..TestCount
    int TestCount = 0;
    int TenBonus = -1;        // 0: the ten of diamonds adds no weight to a capture
};

struct ComputerMove {
    enum Kind { None, Capture, Build, Trail };
    Kind kind = None;
    int Slot = 0;          // the slot of the card played
    int BuildValue = 0;    // for a build
    int Piles[13] = {};    // non-zero for each pile taken or built on
};

// Clears the state and reads the hand of the player to move and the table:
// the hand is copied and sorted, the piles counted.
void ReadHandAndTable(ComputerState& st);
void CompSortHand(ComputerState& st);

// The whole choice of a turn, from a freshly read state.
ComputerMove ChooseComputerMove(ComputerState& st);

// The routines the choice is made of.
bool MoveCkCenterForSame(ComputerState& st, int HandPos, int HandVal);
bool MoveCkforCapture(ComputerState& st, int HandPos, int HandVal);
void SetBuildValues(ComputerState& st, int BuildCardPos, int CombineHandCardPos, bool MarkCaptured);
void CompCreateTestArray(ComputerState& st, int FromValue);
void MoveCkForBuild(ComputerState& st);
void BuildTestManual(ComputerState& st, int cenB);
bool TrailBuildCk(const ComputerState& st, int handCardPos);
bool CompDupFaceCk(const ComputerState& st);
ComputerMove MoveBuilding(ComputerState& st);
ComputerMove TrailCard(const ComputerState& st);

// Whether the rules allow the move on the present table and the card engine
// can carry it out (a trail or a new build needs a free table position).
bool IsLegalMove(const ComputerState& st, const ComputerMove& move);

// Whether the player to move can make any move the rules allow: a capture, a
// trail or a build.
bool HasLegalMove(const ComputerState& st);

// The legal moves to fall back on when the chosen one cannot be made: the
// best capture of each card, best first, then a trail chosen as TrailCard
// chooses, then a build of each card. With onlySlot set, only that slot's
// card is considered (it is in play already). Empty when no move at all is
// possible.
std::vector<ComputerMove> FallbackMoves(const ComputerState& st, int onlySlot);

// Plays the chosen move: the card, the piles, and End Turn.
void CompCapturing(const ComputerState& st, const ComputerMove& move);
// Plays the move and sees the turn through: when the engine refuses it, the
// card stays in play and that card's other moves are tried (a refused trail
// takes the card back, and another move is chosen); when no move at all is
// possible, the round ends.
void PlayComputerMove(const ComputerState& st, const ComputerMove& move);

// The computer's whole turn.
void ComputerTurn();
