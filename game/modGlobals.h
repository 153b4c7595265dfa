#pragma once
// The game's shared state. Every part of the program reads and writes these
// directly; arrays are indexed the way the game counts (players 1..2 of 0..4,
// table positions 1..12 of 0..12, stock places 1..52 of 0..52).
//
// Flags hold -1 for true and 0 for false.

#include <QString>
#include <cstdint>

// ---- Folders and the program's modes ---------------------------------------
inline QString gAppPath;     // the program folder, no trailing '/'
inline QString gDataPath;    // the per-user data folder, ending in '/'
inline QString gUserPath;    // the per-user folder of the player's own files, ending in '/'
inline QString gDocsPath;    // the documents folder (start folder of file dialogs)
inline int gDevMode = 0;     // the hidden developer mode
inline int gTutorialMode = 0;
inline int gTutorialGo = 0;  // -1 once the tutorial has shown its current tip
inline int gSampleMode = 0;
inline int gSampleGameNo = 0;
inline int gKeysArmed = 0;   // -1 once a first key or a click on the window has armed the shortcuts

// ---- Start-up, shut-down and waits -----------------------------------------
inline int gClosing = 0;     // a close was asked for; every wait ends at once. Never cleared.
inline int gBusy = 0;        // a new game, a deal or the computer's turn is running
inline int gNoIntroMusic = 0;
inline int gNoMediaPlayer = 0;
inline int32_t gScreenWidthTw = 0;
inline int32_t gScreenHeightTw = 0;
inline int gColorBits = 0;
inline int gCaptionHeight = 0;
inline int gLargeFonts = 0;  // -1 when the screen is not at 96 logical pixels per inch
inline int gPlayerCount = 2;
inline int gTableLeft = 0;   // left edge of the 564-pixel table, in pixels

// ---- The cards --------------------------------------------------------------
inline int gDeck[2][53] = {};        // (0, i) the card at stock place i
inline int gStockCount = 0;          // the top of the stock is place gStockCount
inline int gHands[5][5] = {};        // (p, 1..4) hand cards; (p, 0) the position of p's build
inline int gCenter[13][11] = {};     // (t, 0) pile value, (t, 1..10) its cards bottom first; t = 0 the card in play
inline int gPileCount[13] = {};
inline int gBuildKind[13] = {};      // 0 plain card, 1 single build, 2 multiple build
inline int gSelected[13] = {};
inline int gCaptured[5][53] = {};    // each player's captured cards in capture order
inline int gCapturedCount[5] = {};
inline int gLastCapturer = 0;

// ---- Turns, rounds and the match -------------------------------------------
inline int gTurn = 0;          // 0 none, 1 the human, 2 the opponent
inline int gFirstPlayer = 0;   // 0: the toss is due
inline int gPlayNumber = 0;    // play 1..4 within the dealt hands
inline int gTurnCount = 0;     // the human's turn number in the round
inline int gRoundOver = -1;    // -1 no round in progress
inline int gGameOver = -1;     // -1 no game in progress
inline int gRoundsPlayed = 0;
inline int gRoundPoints[5][7] = {};   // (p, c): 0 total, 1 most cards, 2 most spades, 3 aces, 4 ten of diamonds, 5 two of spades, 6 sweeps
inline int gRoundCounts[5][3] = {};   // (p, 1) cards and (p, 2) spades captured this round
inline int gGameScore[5] = {};
inline int gRoundHistory[5][51] = {}; // (p, 0) rounds won (0, 0 tied rounds), (p, r) round totals
inline int gGamePoints = 21;          // the target

// ---- The current player -----------------------------------------------------
inline int gPlayerNo = 0;      // record 1..10 of "players.sav"; 0 none yet (first run)
inline QString gPlayerName;

// ---- The player's options ---------------------------------------------------
inline int gDeckFaceStyle = 1;
inline int gBackStyle = 0;
inline int32_t gDeckColor = 0;
inline int32_t gMatColor = 0xB3994D;
inline int32_t gFontColor = 0xFFFFFF;
inline int gFontSize = 14;
inline int gCardSoundStyle = 0;   // 0 wood, 1 metallic
inline int gSoundOff = 0;         // 0 on, 2 off
inline int gMenuStyle = 0;        // 0 wood, 1 stone
inline int gPlaceHolderStyle = -1; // -1 gold, 0 steel
inline int gCompactLayout = 0;
inline int gShowOpponentCards = 0;
inline int gMoveSteps = 70;
inline float gThinkDelay = 0.0F;
inline int gWindowBackground = 0;
inline int gTableBackground = 0;
inline int gBackgroundCount = 0;
inline int gDialogCancelled = 0;   // -1 when the last modal dialog was cancelled

// ---- Online play ------------------------------------------------------------
inline int gNetGame = 0;   // 0 offline, 99 connecting, else joined
inline int gNetRole = 0;   // 1 host, 0 remote or offline, 9 failed
inline QString gOpponentName;
inline QString gHostName = QStringLiteral("Verrano");   // the host's player name, as the remote side knows it
