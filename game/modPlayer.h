#pragma once
// The player records of "players.sav" and the round histories of "rounds.sav".

#include <QList>
#include <QString>
#include <cstdint>

struct PlayerRecord;

// The options every new player starts with, as they ship; the window picture
// is stored by its place in the list of backgroundsFolder's pictures.
PlayerRecord NewPlayerTemplate(const QString& backgroundsFolder);
// Puts the template for new players back as it ships, with the processor's
// slide steps, when "players.sav" has lost it: cut short before its end, or
// damaged (its name, which is left blank and which nothing changes, holds
// anything else). True when it did.
bool PutBackPlayerTemplate();

// Reads the application record, then the current player's record (the
// new-player template on a first run) into the player buffer.
bool ReadStartupRecord();
// Loads a player's record and makes it the current options; with a current
// player also that player's match standing and round history.
void LoadPlayer(int recNo);
// Stores the current options into the current player's record.
void SavePlayer();
// Starts a fresh match tally.
void ResetGameTotals();
// Clears the round histories of records first..last, in the file and in memory.
void ClearRoundHistory(int first, int last);
// The processor's clock in MHz; with setSteps = -1 also the default slide steps.
int32_t ReadCpuMhz(int setSteps);
// The default number of slide steps for a processor of this clock.
int MoveStepsForMhz(int32_t mhz);
// Resets Stats(slot) of the player buffer (not written).
void ResetPlayerStats(int slot);
// True, after a warning box, when the name holds a character a file name cannot hold.
bool HasBadFileChars(const QString& name);

// The characters of a player's name that a record's name field holds.
constexpr int kPlayerNameWidth = 20;
// True when a record's name field holds the name as typed and every character
// of it can be shown: longer names, characters the file's code page lacks and
// control characters are refused.
bool FitsNameField(const QString& name);
// True for a name made only of the byte a damaged or never finished file is
// filled with (0xFF, which the file's code page reads as "ÿ"): no player has it.
bool IsFillName(const QString& name);
// True for a name the player dialog makes a player of: not empty, without
// blanks at either end, held by the name field as it stands, not made only of
// fill bytes, and without a character that a file name cannot hold.
bool IsPlayerName(const QString& name);
// What keeps a record of records 1..10 of "players.sav" from being a player's,
// in a few words ("no valid name"): a name the player dialog would not take,
// a name of fill bytes, or a name of zero bytes in a record that was written
// (wiped; a record never written is zero bytes throughout, and free). Empty
// for a player's record, and for a free one (no name). The figures of a
// record do not decide whose it is: see MendPlayerFigures.
QString PlayerRecordProblem(const PlayerRecord& r);
// The name of the player a record of records 1..10 holds; empty for a free
// record and for one that is no player's.
QString PlayerNameOnFile(const PlayerRecord& r);
// What is wrong with the statistics of a player's record, which no player
// can have: a count of games played or won below 0 (the counts start at 0
// when the player is made and only go up: kImpossibleGames), or more games
// won than played while the games are still counted (kMoreWinsThanGames).
// Empty for sound figures, which alone are shown.
inline const QString kImpossibleGames = QStringLiteral("an impossible number of games");
inline const QString kMoreWinsThanGames = QStringLiteral("more wins than games");
QString PlayerFiguresProblem(const PlayerRecord& r);
// Puts right the statistics that PlayerFiguresProblem finds wrong: a count
// below 0 becomes 0, and wins beyond the games played become the games
// played. True when it changed anything.
bool MendPlayerFigures(PlayerRecord& r);
// True when "backup.sav" holds a current game for player record playerNo
// whose match standing can be played on. Every player has one from the
// moment the player dialog makes the player until the player is deleted, so
// a record that holds no player and has one has lost its player to a damaged
// "players.sav".
bool HoldsCurrentGame(int playerNo);

// What one of records 1..10 of "players.sav" holds, as the player dialog sees it.
struct PlayerPlace {
    enum Kind {
        Free,       // a blank record without a game on file: a new player may take it
        Player,     // a player's record, with the player's name
        LostGame,   // no player (a blank or damaged name), but its player's game is still on file
        Damaged,    // a damaged record without a game: passed over and kept as it is
    };
    Kind kind = Free;
    QString name;   // the player's name, for a player's record
};
// The place a record makes, from the record and whether "backup.sav" holds
// its current game (HoldsCurrentGame).
PlayerPlace PlaceOfRecord(const PlayerRecord& r, bool gameOnFile);
// The places of records 1..10, read without disturbing the player buffer,
// which holds the current player's record for whoever writes it next.
QList<PlayerPlace> ReadPlayerPlaces();
