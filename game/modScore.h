#pragma once
// The end of a round and of a game: the cards left on the table go to the last
// capturer, the round is scored by category, added to the game and to the
// round history, and the game ends when a player reaches the target. Also the
// two small windows that show the score and a pile's cards.

inline int gRoundWinner = 0;   // 0 the round was tied, else the player with the higher round total
inline int gGameWinner = 0;    // the player who won the game, 0 none

// The round history keeps this many rounds ("rounds.sav" and gRoundHistory);
// a game may go on longer, but its later rounds are not kept.
constexpr int kHistoryRounds = 50;

// The most games the statistics count.
constexpr int kMaxGamesPlayed = 32451;

// Counts and scores are stored as 16-bit numbers: they stop at the highest
// one instead of running over into negative numbers.
constexpr int kMaxCount = 32767;
int AddToCount(int count, int amount);

// Ends the round: the leftovers, the score, the game's end, the sounds and
// texts, the statistics and the breakdown window.
void EndRound();
// Counts the round's categories from the captured cards (with the majorities
// when no round is running) and shows the breakdown window.
void ScoreRound();
// Turns the card and spade counts into points and forms the round totals.
void AwardMajorities();
// The round's winner, the game totals, the round history and the game's end.
void TotalRound();

void HideScoreDisplay();
// Shows the cards of the build at table position index.
void ViewBuildPile(int index);
