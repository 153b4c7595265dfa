#pragma once
// The whole game state the host re-sends after backing up, restarting the
// round or loading a saved game: the body of its RC line. The text is a list
// of numbers, each written with one blank before it when not negative and
// followed by "#" (the first with no "#" before it).
//
// Reading a received payload fills a RecoverPayload apart from the game and
// checks all of it; only a sound payload is ever applied, and then whole. A
// sound payload is a whole game: every value in its range, and the game it
// makes passes the check of a stored game with each of the 52 cards in
// exactly one place.

#include <QString>

struct RecoverPayload {
    int Turn = 0;            // 1 the sender's player to move, 2 the other's
    int PlayerCount = 2;
    int FirstPlayer = 0;
    int LastCapturer = 0;
    int PlayNumber = 0;
    int RoundsPlayed = 0;
    int GamePoints = 21;
    int GameScore[3] = {};
    int RoundsWon[3] = {};
    int RoundPoints[3][7] = {};
    int Hands[3][5] = {};    // (p, 0) the position of p's own build, (p, 1..4) the hand
    int StockCount = 0;
    int Deck[53] = {};       // the cards at stock places 1..StockCount
    int CapturedCount[3] = {};
    int Captured[3][53] = {};
    int PileCount[13] = {};
    int BuildKind[13] = {};
    int Center[13][11] = {}; // (t, 0) the pile value, (t, 1..count) its cards bottom first
};

// The payload as the sender writes it.
QString RecoverPayloadText(const RecoverPayload& p);

// Reads a received payload into out as the receiver sees it: whose turn, the
// first player and the last capturer mirrored (1 becomes 2, anything else 1)
// and each player's values swapped. Empty when the payload is sound;
// otherwise what is wrong with it, and out is not to be used.
QString ReadRecoverPayload(const QString& text, RecoverPayload& out);

// The live game's state to send, and a received state put onto the live game
// (the table's pictures are the caller's).
RecoverPayload RecoverPayloadFromGame();
void ApplyRecoverPayload(const RecoverPayload& p);
