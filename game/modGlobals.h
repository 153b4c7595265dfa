#pragma once
// The game's shared state. Every part of the program reads and writes these
// directly; arrays are indexed the way the game counts (players 1..2 of 0..4,
// table positions 1..12 of 0..12, stock places 1..52 of 0..52).
//
// Flags hold -1 for true and 0 for false.

#include <QString>
#include <cstdint>
#include <functional>

// The shared variables of a module form one group: their declarations are the
// members of one struct, the group holds its single object, and each variable
// keeps its own name as a reference to its member. A reset of every group
// (ResetSharedGroups) thus puts each variable back to its start value, and
// cannot miss one.
template <class Values_>
class SharedGroup {
public:
    SharedGroup() { RegisterSharedGroup([this] { Values = Values_{}; }); }
    Values_ Values;
};

// Registers a group's reset; the groups register themselves at program start.
void RegisterSharedGroup(std::function<void()> reset);
// Every group of shared variables back to its values at program start.
void ResetSharedGroups();

// gBuildKind: what a table pile is.
constexpr int kPlainCard = 0;
constexpr int kSingleBuild = 1;
constexpr int kMultipleBuild = 2;

// gSoundOff: the card sound effects play, or are silent.
constexpr int kSoundOn = 0;
constexpr int kSoundOff = 2;

// gNetGame: no online game, a connection being set up, or two copies joined.
// The host counts the callers that have sent their join line from
// kNetJoined up, so a value above it means another caller is knocking.
constexpr int kNetOffline = 0;
constexpr int kNetJoined = 1;
constexpr int kNetConnecting = 99;
// gNetRole: this copy hosts, joins the host (or plays offline), or its
// connection failed.
constexpr int kNetRemote = 0;
constexpr int kNetHost = 1;
constexpr int kNetFailed = 9;

struct GlobalsShared {
    // ---- Folders and the program's modes ---------------------------------------
    QString gAppPath;     // the program folder, no trailing '/'
    QString gDataPath;    // the per-user data folder, ending in '/'
    QString gUserPath;    // the per-user folder of the player's own files, ending in '/'
    QString gDocsPath;    // the documents folder (start folder of file dialogs)
    int gDevMode = 0;     // the hidden developer mode
    int gTutorialMode = 0;
    int gTutorialGo = 0;  // -1 once the tutorial has shown its current tip
    int gSampleMode = 0;
    int gSampleGameNo = 0;
    int gKeysArmed = 0;   // -1 once a first key or a click on the window has armed the shortcuts

    // ---- Start-up, shut-down and waits -----------------------------------------
    int gClosing = 0;     // a close was asked for; every wait ends at once. Never cleared.
    int gBusy = 0;        // a new game, a deal or the computer's turn is running
    int gNoIntroMusic = 0;
    int gNoMediaPlayer = 0;
    int32_t gScreenWidthTw = 0;
    int32_t gScreenHeightTw = 0;
    int gColorBits = 0;
    int gCaptionHeight = 0;
    int gLargeFonts = 0;  // -1 when the screen is not at 96 logical pixels per inch
    int gPlayerCount = 2;
    int gTableLeft = 0;   // left edge of the 564-pixel table, in pixels

    // ---- The cards --------------------------------------------------------------
    int gDeck[2][53] = {};        // (0, i) the card at stock place i
    int gStockCount = 0;          // the top of the stock is place gStockCount
    int gHands[5][5] = {};        // (p, 1..4) hand cards; (p, 0) the position of p's build
    int gCenter[13][11] = {};     // (t, 0) pile value, (t, 1..10) its cards bottom first; t = 0 the card in play
    int gInPlaySlot = 0;          // the hand slot (1..4) the card in play came from
    int gPileCount[13] = {};
    int gBuildKind[13] = {};      // kPlainCard, kSingleBuild or kMultipleBuild
    int gSelected[13] = {};
    int gCaptured[5][53] = {};    // each player's captured cards in capture order
    int gCapturedCount[5] = {};
    int gLastCapturer = 0;

    // ---- Turns, rounds and the match -------------------------------------------
    int gTurn = 0;          // 0 none, 1 the human, 2 the opponent
    int gFirstPlayer = 0;   // 0: the toss is due
    int gPlayNumber = 0;    // play 1..4 within the dealt hands
    int gTurnCount = 0;     // the human's turn number in the round
    int gRoundOver = -1;    // -1 no round in progress
    int gGameOver = -1;     // -1 no game in progress
    int gRoundsPlayed = 0;
    int gRoundPoints[5][7] = {};   // (p, c): 0 total, 1 most cards, 2 most spades, 3 aces, 4 ten of diamonds, 5 two of spades, 6 sweeps
    int gRoundCounts[5][3] = {};   // (p, 1) cards and (p, 2) spades captured this round
    int gGameScore[5] = {};
    int gRoundHistory[5][51] = {}; // (p, 0) rounds won (0, 0 tied rounds), (p, r) round totals
    int gGamePoints = 21;          // the target

    // ---- The current player -----------------------------------------------------
    int gPlayerNo = 0;      // record 1..10 of "players.sav"; 0 none yet (first run)
    QString gPlayerName;

    // ---- The player's options ---------------------------------------------------
    int gDeckFaceStyle = 1;
    int gBackStyle = 0;
    int32_t gDeckColor = 0;
    int32_t gMatColor = 0xB3994D;
    int32_t gFontColor = 0xFFFFFF;
    int gFontSize = 14;
    int gCardSoundStyle = 0;   // 0 wood, 1 metallic
    int gSoundOff = kSoundOn;   // kSoundOn or kSoundOff
    int gMenuStyle = 0;        // 0 wood, 1 stone
    int gPlaceHolderStyle = -1; // -1 gold, 0 steel
    int gCompactLayout = 0;
    int gShowOpponentCards = 0;
    int gMoveSteps = 70;
    float gThinkDelay = 0.0F;
    int gWindowBackground = 0;
    int gTableBackground = 0;
    int gBackgroundCount = 0;
    int gDialogCancelled = 0;   // -1 when the last modal dialog was cancelled

    // ---- Online play ------------------------------------------------------------
    int gNetGame = kNetOffline;   // kNetOffline, kNetConnecting or kNetJoined
    int gNetRole = kNetRemote;    // kNetHost, kNetRemote (also offline) or kNetFailed
    QString gOpponentName;
    QString gHostName = QStringLiteral("Verrano");   // the host's player name, as the remote side knows it
};
inline SharedGroup<GlobalsShared> gGlobals;
inline auto& gAppPath = gGlobals.Values.gAppPath;
inline auto& gDataPath = gGlobals.Values.gDataPath;
inline auto& gUserPath = gGlobals.Values.gUserPath;
inline auto& gDocsPath = gGlobals.Values.gDocsPath;
inline auto& gDevMode = gGlobals.Values.gDevMode;
inline auto& gTutorialMode = gGlobals.Values.gTutorialMode;
inline auto& gTutorialGo = gGlobals.Values.gTutorialGo;
inline auto& gSampleMode = gGlobals.Values.gSampleMode;
inline auto& gSampleGameNo = gGlobals.Values.gSampleGameNo;
inline auto& gKeysArmed = gGlobals.Values.gKeysArmed;
inline auto& gClosing = gGlobals.Values.gClosing;
inline auto& gBusy = gGlobals.Values.gBusy;
inline auto& gNoIntroMusic = gGlobals.Values.gNoIntroMusic;
inline auto& gNoMediaPlayer = gGlobals.Values.gNoMediaPlayer;
inline auto& gScreenWidthTw = gGlobals.Values.gScreenWidthTw;
inline auto& gScreenHeightTw = gGlobals.Values.gScreenHeightTw;
inline auto& gColorBits = gGlobals.Values.gColorBits;
inline auto& gCaptionHeight = gGlobals.Values.gCaptionHeight;
inline auto& gLargeFonts = gGlobals.Values.gLargeFonts;
inline auto& gPlayerCount = gGlobals.Values.gPlayerCount;
inline auto& gTableLeft = gGlobals.Values.gTableLeft;
inline auto& gDeck = gGlobals.Values.gDeck;
inline auto& gStockCount = gGlobals.Values.gStockCount;
inline auto& gHands = gGlobals.Values.gHands;
inline auto& gCenter = gGlobals.Values.gCenter;
inline auto& gInPlaySlot = gGlobals.Values.gInPlaySlot;
inline auto& gPileCount = gGlobals.Values.gPileCount;
inline auto& gBuildKind = gGlobals.Values.gBuildKind;
inline auto& gSelected = gGlobals.Values.gSelected;
inline auto& gCaptured = gGlobals.Values.gCaptured;
inline auto& gCapturedCount = gGlobals.Values.gCapturedCount;
inline auto& gLastCapturer = gGlobals.Values.gLastCapturer;
inline auto& gTurn = gGlobals.Values.gTurn;
inline auto& gFirstPlayer = gGlobals.Values.gFirstPlayer;
inline auto& gPlayNumber = gGlobals.Values.gPlayNumber;
inline auto& gTurnCount = gGlobals.Values.gTurnCount;
inline auto& gRoundOver = gGlobals.Values.gRoundOver;
inline auto& gGameOver = gGlobals.Values.gGameOver;
inline auto& gRoundsPlayed = gGlobals.Values.gRoundsPlayed;
inline auto& gRoundPoints = gGlobals.Values.gRoundPoints;
inline auto& gRoundCounts = gGlobals.Values.gRoundCounts;
inline auto& gGameScore = gGlobals.Values.gGameScore;
inline auto& gRoundHistory = gGlobals.Values.gRoundHistory;
inline auto& gGamePoints = gGlobals.Values.gGamePoints;
inline auto& gPlayerNo = gGlobals.Values.gPlayerNo;
inline auto& gPlayerName = gGlobals.Values.gPlayerName;
inline auto& gDeckFaceStyle = gGlobals.Values.gDeckFaceStyle;
inline auto& gBackStyle = gGlobals.Values.gBackStyle;
inline auto& gDeckColor = gGlobals.Values.gDeckColor;
inline auto& gMatColor = gGlobals.Values.gMatColor;
inline auto& gFontColor = gGlobals.Values.gFontColor;
inline auto& gFontSize = gGlobals.Values.gFontSize;
inline auto& gCardSoundStyle = gGlobals.Values.gCardSoundStyle;
inline auto& gSoundOff = gGlobals.Values.gSoundOff;
inline auto& gMenuStyle = gGlobals.Values.gMenuStyle;
inline auto& gPlaceHolderStyle = gGlobals.Values.gPlaceHolderStyle;
inline auto& gCompactLayout = gGlobals.Values.gCompactLayout;
inline auto& gShowOpponentCards = gGlobals.Values.gShowOpponentCards;
inline auto& gMoveSteps = gGlobals.Values.gMoveSteps;
inline auto& gThinkDelay = gGlobals.Values.gThinkDelay;
inline auto& gWindowBackground = gGlobals.Values.gWindowBackground;
inline auto& gTableBackground = gGlobals.Values.gTableBackground;
inline auto& gBackgroundCount = gGlobals.Values.gBackgroundCount;
inline auto& gDialogCancelled = gGlobals.Values.gDialogCancelled;
inline auto& gNetGame = gGlobals.Values.gNetGame;
inline auto& gNetRole = gGlobals.Values.gNetRole;
inline auto& gOpponentName = gGlobals.Values.gOpponentName;
inline auto& gHostName = gGlobals.Values.gHostName;
