#pragma once
// The online opponents' records of module modNET: each local player's file of
// opponents ("Net/<player>.net", one NetOpponentRecord per opponent) with the
// games played and won and the standing of an interrupted match, and the
// round history of that match ("Net/<opponent>.rnd").
//
// The calls the game makes (OpenNetOpponent, NetConnectionLost,
// LoadNetRoundHistory, RecordNetGameResult, SaveNetMatchState) are declared in
// online/modNET.h; the rest of the module's records part is declared here.

#include <QByteArray>
#include <QString>
#include <vector>

// The channels the two files are opened on.
constexpr int kNetChannel = 17;     // the player's ".net" file, open while gNetFileOpen is -1
constexpr int kNetRoundChannel = 44;  // an opponent's ".rnd" file, open only while it is read or written

// Counters on disk are 16-bit: past this they stay where they are.
constexpr int kNetCounterLimit = 32767;
// Past this many games a win is no longer counted.
constexpr int kNetGamesLimit = 32000;

struct NetStatsEntry {
    static constexpr int kLength = 16;
    int A = 0;
    int B = 0;
    int C = 0;
    int D = 0;
    double When = 0.0;   // days since 30 December 1899
};

struct NetOpponentRecord {
    static constexpr int kLength = 120;

    QString Name;       // 20 characters; blank = a free record, which ends the list
    QString Avatar;     // 50 characters: the opponent's picture in "Avatars/"
    int Finished = 0;   // 0: an interrupted match can be resumed; -1 none
    // (0) A games played, B games the local player won, C the first player of
    // the last completed round, D the match's game points, When the last
    // saved round; (1) the local player and (2) the opponent in the saved
    // match: A rounds played, B rounds won, C game score.
    NetStatsEntry Stats[3];

    QByteArray ToBytes() const;
    static NetOpponentRecord FromBytes(const QByteArray& bytes);
};

struct NetRoundHistory {
    static constexpr int kLength = 530;

    QString Name;               // 20 characters: the local player who wrote it
    int History[5][51] = {};    // (p, r) player p's total in round r

    QByteArray ToBytes() const;
    static NetRoundHistory FromBytes(const QByteArray& bytes);
};

inline NetOpponentRecord gNetRecord;        // the current opponent's record
inline int gNetFileOpen = 0;                // -1 while the player's ".net" file is open
inline std::vector<QString> gNetOpponents;  // the opponents' names, elements 1..gNetOpponentCount
inline int gNetOpponentCount = 0;
inline QString gOpponentAvatar;             // the opponent's avatar file name
inline QString gResumeText;                 // the match the host's next GS line resumes; empty for none

// A name as a record holds it: its first 20 characters without the blanks
// around them.
QString NetRecordName(const QString& name);
// Two names are the same opponent when their record names are equal without
// regard to letter case ("FakeHost" and "fakehost").
bool SameOpponent(const QString& a, const QString& b);

// Whether an opponent's record holds what the game writes: a name of
// printable characters (not the fill of a damaged file), a match that can be
// resumed or not, and games, wins, rounds, scores, first player, target and
// date each within its range. The answer names what is wrong ("an impossible
// number of games"), or is empty for a sound record or a free one.
QString NetOpponentRecordProblem(const NetOpponentRecord& r);

// The folder of the online files, in the user folder, ending in '/'.
QString NetFolder();
// The file of a player's or an opponent's name (ext ".net" or ".rnd") in the
// "Net" folder, made when missing if makeFolder (writers make it, readers
// find nothing without it). A name becomes a file name character by
// character: every character a file name cannot hold, a control character and
// '%' are written as '%' and two hex digits, so no two names share a file and
// none leaves the folder. Empty when there is no such file name (an empty
// name, or a path that would lie outside the folder).
QString NetFilePath(const QString& name, const QString& ext, bool makeFolder = true);
// The ".rnd" file of an opponent: the file already there for that opponent
// under any letter case of the name, else the name's own file (as NetFilePath).
QString RoundHistoryPath(const QString& opponent, bool makeFolder = true);

// Reading and writing the opponent buffer through the ".net" channel.
void GetNetRecord(int recNo);
void PutNetRecord(int recNo);
// Whether record recNo lies past the last whole record of the ".net" file
// (a piece after it is no record).
bool NetRecordPastEnd(int recNo);

// Fills the name list from the ".net" file and reads the current record back.
void LoadNetOpponents();
// Resets the statistics of the buffer; with clearName also its name and
// avatar, and no match to resume. Nothing is written.
void ClearNetRecord(bool clearName);
// Closes the open ".net" file and opens the current player's, when there is
// one. A file that cannot be opened or read is left closed, and its error
// goes to the caller.
void OpenPlayerNetFile();
// Deletes a player's ".net" file (the current player's is closed first).
void DeletePlayerNetFile(const QString& playerName);
