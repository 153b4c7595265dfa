#pragma once
// The records the game keeps on disk: the whole state of a game (the records of
// "backup.sav"), a player's name, options and statistics ("players.sav"), and a
// player's round-by-round scores ("rounds.sav").
//
// In memory the arrays are indexed as the game counts, (i, j) as [i][j]. On
// disk every field is written explicitly, packed with no gaps, little-endian;
// two-dimensional arrays are stored with the first index varying fastest.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The channels the record files stay open on from start-up to shut-down.
constexpr int kBackupChannel = 4;    // "backup.sav"
constexpr int kPlayersChannel = 5;   // "players.sav"
constexpr int kRoundsChannel = 7;    // "rounds.sav"

// The fewest points a game can be played to, and the target a game is played
// to until its player sets another.
constexpr int kMinimumGamePoints = 21;
constexpr int kDefaultGamePoints = kMinimumGamePoints;
// The target a game is played to by its stored target: a record written
// before any target was set holds 0, which stands for the default.
constexpr int GameTargetOf(int storedPoints) { return storedPoints == 0 ? kDefaultGamePoints : storedPoints; }

// A game's state: every value of the game that a stored game record holds
// and the whole state sent to the other copy carries, indexed as the game's
// own variables are (players 1..4, table places 1..12). The game's variables
// and a state meet in one place, LiveGameState and SetLiveGameState
// (modGameRecord.h); the record's bytes and the line's text are each written
// from a state.
struct GameState {
    int Turn = 0;
    int PlayerCount = 0;
    int FirstPlayer = 0;
    int LastCapturer = 0;
    int PlayNumber = 0;
    int GameOver = 0;
    int GamePoints = 0;
    int GameScore[5] = {};
    int RoundsPlayed = 0;
    int RoundTable[5][7] = {};   // (p, c) round points by category; (0, p) rounds won
    int Hands[5][5] = {};        // (p, 0) the place of p's own build, (p, 1..4) the hand
    int Deck[2][53] = {};        // row 0: the cards at stock places 1..StockCount
    int StockCount = 0;
    int Captured[5][53] = {};
    int CapturedCount[5] = {};
    int Centre[13][11] = {};     // (t, 0) the pile value, (t, 1..count) its cards bottom first
    int PileCount[13] = {};
    int BuildKind[13] = {};
};

// A record of "backup.sav": a game's state, its description and its clock.
struct GameRecord : GameState {
    static constexpr int kLength = 1276;

    QString Description;         // 30 characters on disk
    double Elapsed = 0.0;        // the game clock, as a time of day

    QByteArray ToBytes() const;
    static GameRecord FromBytes(const QByteArray& bytes);
};

struct PlayerStats {
    static constexpr int kLength = 16;

    int A = 0;   // games played
    int B = 0;   // games won
    int C = 0;
    int D = 0;   // the target of the last finished game
    double Stamp = 0.0;
};

struct PlayerRecord {
    static constexpr int kLength = 154;

    QString Name;                  // 20 characters; all blanks = a free record
    int FontSize = 0;
    QString TableBackground;       // 40 characters
    int WindowBackground = 0;
    int Speed = 0;                 // the application record: the current player's record number
    int MoveSteps = 0;
    int Reserved68 = 0;
    int NoIntroMusic = 0;
    int CardSound = 0;             // 0 wood, 1 metallic, 2 effects off
    int FaceStyle = 0;
    int BackStyle = 0;
    int32_t FontColor = 0;
    int32_t MatColor = 0;
    QByteArray Reserved86;         // 4 bytes, kept as they were read
    int PlaceHolder = 0;
    int Reserved92 = 0;
    int MenuStyle = 0;
    int CompactLayout = 0;
    int Extra[4] = {};             // (0) the game-point target, (1) opponent's hand face up
    PlayerStats Stats[3];          // (0) statistics; in the application record (1) is the window geometry

    QByteArray ToBytes() const;
    static PlayerRecord FromBytes(const QByteArray& bytes);
};

struct RoundsRecord {
    static constexpr int kLength = 510;

    int Scores[5][51] = {};   // (p, r) player p's total in round r

    QByteArray ToBytes() const;
    static RoundsRecord FromBytes(const QByteArray& bytes);
};

// A player's name as the record holds it, without the blanks that pad it (a
// record never written holds zero bytes there); empty for a free record.
QString TrimmedName(const PlayerRecord& r);

// The one buffer of each record type.
inline GameRecord gGameRecord;
inline PlayerRecord gPlayerRecord;
inline RoundsRecord gRoundsRecord;

// Records of "players.sav" with a meaning of their own.
constexpr int kAppRecord = 11;        // the application record
constexpr int kTemplateRecord = 12;   // the options a new player starts with

// Whether play can go on from a game record: its standing (StandingProblem,
// StandingTallyProblem), a description that is text, every count, card, player and
// pile number within its range, each of the 52 cards in one place at most,
// piles and builds made of their cards, and, while a round runs, hands and
// stock that the deal leaves. Every record the game writes passes. A damaged
// file or a peer can hold anything, so every place that applies a game record
// asks this first; the answer names what is wrong ("a stock of 5 cards, which
// no deal leaves"), or is empty for a sound record.
QString GameRecordProblem(const GameRecord& g);
// The check of a game's cards and turn, without its standing, for a game with
// no card in play, such as the whole state the other copy sends: besides,
// each of the 52 cards lies in exactly one place.
QString WholeGameRecordProblem(const GameRecord& g);

// The most points one player can score in a round: most cards 3, most
// spades 1, four aces, the ten of diamonds 2, the two of spades 1, and a
// sweep with each of the player's 24 plays.
constexpr int kMostRoundPoints = 35;

// Only players 1 and 2 score: the standing keeps no figure of another.
constexpr bool IsScoringPlayer(int p) { return p == 1 || p == 2; }
// Whether RoundTable(p, c) of a standing is a tally the game keeps: a scoring
// player's points of the last round (p 1 or 2, every category), or the rounds
// that player has won (p 0, c 1 or 2). Every other entry is 0.
constexpr bool IsStandingTally(int p, int c) { return IsScoringPlayer(p) || (p == 0 && IsScoringPlayer(c)); }

// Whether the figures of the match standing a game record holds can be a
// game's: its target (21 or more, or 0, which stands for 21) and the two
// players' scores, none below 0 nor above what the rounds played can give.
// The answer names what is wrong, as GameRecordProblem does, or is empty for
// sound figures. Only figures that fail this make a standing worthless:
// whatever else of the record is damaged is put right from them
// (StandingToKeep, modGameRecord.h).
QString StandingProblem(const GameRecord& g);
// The rest of a standing: the rounds played (no fewer than the rounds won),
// the rounds won and the last round's points (none below 0), and no figure
// for a player who is not playing. Empty when sound.
QString StandingTallyProblem(const GameRecord& g);

// A record never written: every byte of it zero.
bool IsBlankRecord(const QByteArray& record);

// True when nobody is to move and no card lies anywhere in the record: a
// record never written, or the empty game a new player starts with. Such a
// record passes the check, but there is no game in it to put on the table.
bool HoldsNoGame(const GameRecord& g);

// Record recNo of the record file open on channel, without touching a
// buffer. Records are read whole: a piece past the last whole record of a
// file (cut inside a record, or with bytes appended) is no record, and reads
// as one never written.
QByteArray ReadRecord(int channel, int32_t recNo);

// Reading and writing the buffers through the open channels.
void GetGameRecord(int32_t recNo);
void PutGameRecord(int32_t recNo);
void GetPlayerRecord(int32_t recNo);
void PutPlayerRecord(int32_t recNo);
void GetRoundsRecord(int32_t recNo);
void PutRoundsRecord(int32_t recNo);
