#pragma once
// The line protocol between two copies as plain functions of text: the
// numbers on the wire, the "#" lists, the decoding of one line with every
// check of what it carries, and the framing of arriving data into lines.
// No window, no socket and no shared state: modNET wraps these.

#include <QString>
#include <QStringList>

// The number of each line's code.
enum NetCode : int {
    kCodeNone = 0,
    kCodeIP = 1,    // join: version exchange
    kCodeNM = 2,    // join: player names
    kCodeGS = 3,    // start of a game or round, and its acknowledgement
    kCodeDK = 4,    // the deck of a round, and its acknowledgement
    kCodeTR = 5,    // who plays first, and its acknowledgement
    kCodeGO = 6,    // the connection ends (also set when it is found lost)
    kCodePC = 7,    // a move
    kCodeMP = 8,    // new game points
    kCodeOK = 9,    // a move acknowledged
    kCodeAfterRecovery = 10,   // carried by no line: written into the repeat memory after a recovery
    kCodeRC = 12,   // the whole game state, and its acknowledgement
    kCodeRS = 13,   // recovery complete
    kCodeEG = 15,   // recovery announced, and its acknowledgement
};

// The move of one PC line.
struct NetMove {
    int Kind = 0;     // 1 capture, 2 build, 3 trail; 0 none
    int Card = 0;     // the hand place 1..4 of the card played
    int Build = 0;    // the declared build value
    int Table[13] = {};   // the selection value per table position 1..12
};

// A line is cut off after this many characters; what follows up to its LF is dropped.
constexpr int kMaxNetLineLength = 8192;
// Text held for a line not yet complete never grows beyond this.
constexpr int kMaxNetHeldText = 65536;
// Received lines are handled this many at a time, each batch from a pass of
// the event loop of its own, so that key presses and painting go on during a
// flood.
constexpr int kNetLinesPerSlice = 32;
// The longest player name, as the records keep it.
constexpr int kNetNameLength = 20;
// The reserved field of the join lines: exactly 19 characters that no receiver reads.
QString NetReservedField();

// The number in a text as the wire writes it: blanks are skipped wherever they
// stand, then an optional sign and digits up to the first other character; no
// digits give 0. overflow: outside -32768..32767 (the result is then 0);
// digits: any digit was read.
int NetNumber(const QString& text, bool* overflow = nullptr, bool* digits = nullptr);

// Reads the next number of a "#" list: finds the first "#" after the 1-based
// position pos, moves pos there and returns the number after it. Past the last
// "#" pos returns to 0 and the value is that of the list's beginning.
// valid: a "#" was found and a 16-bit number with digits follows it.
int NextListNumber(const QString& list, int& pos, bool* valid = nullptr);

// A peer's name as the program takes it: no control characters or line
// breaks, trimmed, at most 20 characters.
QString CleanPeerName(const QString& name);

// Empty when a deck list ("#" each of the 52 stock cards, the player count and
// the first player) is sound: a permutation of 1..52, two players, a first
// player 0..2. Otherwise what is wrong with it.
QString DeckListProblem(const QString& list);

// What one line (without its LF) carries, decoded as the side netRole
// (1 host, else the remote's rules) reads it.
struct NetLine {
    int code = kCodeNone;
    bool setsText = false;     // NM, DK, RC
    QString text;
    bool setsNumber = false;   // GS and MP on the remote, TR, GO
    int number = 0;
    bool setsMove = false;     // a PC line with its fields
    NetMove move;
    bool setsList = false;     // a PC line or a resume GS line: the list and the read position
    QString list;
    int listPos = 0;
    bool resume = false;       // a resume GS line: the match to go on with, seen from the host
    int rounds = 0;
    int score[3] = {};         // the host's player 1 and 2
    int won[3] = {};
    QString peerVersion;       // IP: the first digits of the major and minor version
    int error = 0;             // a broken line: the error number and what is wrong
    QString description;
};
NetLine ParseNetLine(const QString& line, int netRole);

// One socket's received text that is being collected into whole lines.
struct NetInbox {
    QString held;
    bool pending = false;
};
// How much of the data waiting on a socket to take for one batch of lines:
// through the LF that ends its lines-th line when that many are waiting, else
// all of it.
qsizetype SliceLength(const QByteArray& waiting, int lines);
// Takes one arrival of data on a socket. Returns the text to hand on now, or
// an empty text while a line is still incomplete. Online, a chunk that does not
// end with LF is held whole until an arrival ending with LF completes it;
// offline it is handed on at once. Lines are cut to kMaxNetLineLength, and
// held text that holds kNetLinesPerSlice complete lines, or more than
// kMaxNetHeldText characters, gives up its complete lines at once.
QString TakeArrival(NetInbox& inbox, const QString& data, bool online);
// The lines of text to hand on, one at a time: each with its LF, the last as it is.
QStringList SplitArrival(const QString& text);
