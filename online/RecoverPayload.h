#pragma once
// The whole game state the host re-sends after backing up, restarting the
// round or loading a saved game: the body of its RC line. The text is a list
// of numbers, each written with one blank before it when not negative and
// followed by "#" (the first with no "#" before it).
//
// It carries a game's state (GameState) without the game-over flag, the
// deck's second row and players 3 and 4. Reading a received payload fills a
// RecoverPayload apart from the game and checks all of it; only a sound
// payload is ever applied, and then whole. A sound payload is a whole game:
// every value in its range, and the game it makes passes the check of a
// stored game with each of the 52 cards in exactly one place.

#include "game/modRecords.h"

#include <QString>

struct RecoverPayload : GameState {
    RecoverPayload()
    {
        PlayerCount = 2;
        GamePoints = 21;
    }
};

// The payload as the sender writes it.
QString RecoverPayloadText(const GameState& p);

// Reads a received payload into out as the receiver sees it: whose turn, the
// first player and the last capturer mirrored (1 becomes 2, anything else 1)
// and each player's values swapped. Empty when the payload is sound;
// otherwise what is wrong with it, and out is not to be used.
QString ReadRecoverPayload(const QString& text, RecoverPayload& out);

// Puts a received state onto the live game: what the payload does not carry
// stays as the game has it, and the round-by-round history and the selections
// are cleared (the table's pictures are the caller's).
void ApplyRecoverPayload(const RecoverPayload& p);
