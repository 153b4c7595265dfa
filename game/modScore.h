#pragma once
// The end of a round and of a game: the cards left on the table go to the last
// capturer, the round is scored by category, added to the game and to the
// round history, and the game ends when a player reaches the target. Also the
// two small windows that show the score and a pile's cards.

#include "game/modGlobals.h"

#include <vector>

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct ScoreShared {
    int gRoundWinner = 0;   // 0 the round was tied, else the player with the higher round total
    int gGameWinner = 0;    // the player who won the game, 0 none
};
inline SharedGroup<ScoreShared> gScoreShared;
inline auto& gRoundWinner = gScoreShared.Values.gRoundWinner;
inline auto& gGameWinner = gScoreShared.Values.gGameWinner;

// The round history keeps this many rounds ("rounds.sav" and gRoundHistory);
// a game may go on longer, but its later rounds are not kept.
constexpr int kHistoryRounds = 50;

// The most games the statistics count.
constexpr int kMaxGamesPlayed = 32451;

// Counts and scores are stored as 16-bit numbers: they stop at the highest
// one instead of running over into negative numbers.
constexpr int kMaxCount = 32767;
int AddToCount(int count, int amount);

// ---- The tally: what the captured piles are worth ----------------------------

// The cards each player captured this round, and the sweeps each made.
struct RoundCaptures {
    std::vector<int> Cards[3];   // (p) player p's captured cards
    int Sweeps[3] = {};
};
// The captured piles and sweeps of both players as they stand.
RoundCaptures CapturesNow();

// A round's score by category, as gRoundPoints and gRoundCounts hold it.
struct RoundTally {
    // (p, c): 0 the round's total, 1 most cards, 2 most spades, 3 aces,
    // 4 the ten of diamonds, 5 the two of spades, 6 sweeps. Until the
    // majorities are awarded, 1 and 2 hold the cards and spades counted, and
    // the total is 0.
    int Points[3][7] = {};
    int Counts[3][3] = {};   // (p, 1) cards and (p, 2) spades captured
};
// The categories counted from the captured cards; with finished, the
// majorities awarded (the more cards 3 points, the more spades 1, nothing to
// either on a tie) and the totals formed.
RoundTally TallyRound(const RoundCaptures& captures, bool finished);
// The tally with the majorities awarded and the totals formed.
RoundTally AwardMajorities(RoundTally tally);

// What a round's totals make of the game.
struct GameTally {
    int RoundWinner = 0;     // 0 the round was tied
    int GameScore[3] = {};   // the game's totals with the round's added
    int GameWinner = 0;      // the player who won the game, 0 none
    bool TargetReached = false;
    bool Tied = false;       // both reached the target with equal totals: another round decides
};
GameTally TallyGame(const int (&roundTotals)[3], const int (&gameScoreBefore)[3], int target);

// ---- The routines that show the tally -------------------------------------------

// Ends the round: the leftovers, the score, the game's end, the sounds and
// texts, the statistics and the breakdown window. A round ended before its
// cards were played out says why (why) in the status line over the table and,
// online, in the chat.
void EndRound(const QString& why = QString());
// Counts the round's categories from the captured cards (with the majorities
// when no round is running) into gRoundPoints and gRoundCounts, and shows the
// breakdown window.
void ScoreRound();
// Turns the card and spade counts of gRoundPoints into points and forms the round totals.
void AwardMajorities();
// The round's winner, the game totals, the round history and the game's end.
void TotalRound();

void HideScoreDisplay();
// Shows the cards of the build at table position index.
void ViewBuildPile(int index);
