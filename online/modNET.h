#pragma once
// The online game's module: the line protocol (sending, decoding, the "#"
// readers, the repeated-line rule and the waits), the host's and the remote's
// reactions to each line, and the calls into the chat lines and the
// opponents' records.

#include "online/NetProtocol.h"

#include <QString>

// ---- The connection (the chat window owns its sockets) ----------------------
// Ports below 1024 need root on Linux, so the game's port lies above them.
constexpr int kDefaultNetPort = 10001;
inline int gNetPort = kDefaultNetPort;
inline QString gHostAddress;      // the host's address as the remote player typed it
inline int gSocketIndex = 0;      // the Winsock1 element of the opponent's connection
inline int gSocketCount = 0;      // the highest Winsock1 element created on the host

// The host's connection slots; the accepted opponent takes slot 1.
struct PeerSlot {
    QString Name;
    int Socket = 0;
    int State = 0;   // 7 connected, 0 free
    QString Reserved;
};
inline PeerSlot gPeerSlots[2];

inline QString gVersionText;      // the version sent in the join lines: " 1. 0. 0"
inline int gChatMsgCount = 0;     // the counter of every chat line this copy sends
inline int gNetSetupDone = 0;     // 1 once the set-up's wait has ended with the connection alive
inline int gPeerNamed = 0;        // -1 once the opponent's name line completed the join

// ---- Receiving ---------------------------------------------------------------
inline QString gRecvLine[5];      // the inbox per socket; element 0 also gets a copy of every chunk
inline int gRecvSocket = 0;       // the socket whose data is being handed on
inline int gDataArrived = 0;      // -1 from the first data of the program's run; never cleared
inline NetInbox gPartialLine[5];  // per socket, the incomplete line being collected

// ---- Decoding ----------------------------------------------------------------
inline int gNetCode = 0;          // the code of the last decoded line
inline QString gNetText;          // the text of the last NM, DK or RC line
inline int gNetNumber = 0;        // the number of the last GS, TR or MP line
inline NetMove gNetMove;          // the move of the last PC line (and of the local move being sent)
inline QString gMoveParseText;    // the "#" list of the last PC or resume GS line
inline int gMoveParsePos = 0;
inline QString gDealText;         // the "#" list read by the deck and recovery readers
inline int gDealParsePos = 0;
inline QString gPeerVersion;      // two digits of the version of the last join line
inline QString gOpponentVersion;  // the same for the current opponent
inline int gLastNetSocket = 0;    // the socket of the last protocol line reacted to
inline int gLastNetCode[5] = {};  // per socket, the code last reacted to
inline int gNetEventDone = 0;     // -1 ends WaitForNetEvent
inline QString gNetOut;           // the outgoing line being built

// ---- The opponent's record ----------------------------------------------------
inline int gNetRecordNo = 0;      // the opponent's record in the player's ".net" file; 0 none

// Sends line and its LF on socket (a negative socket becomes 1; the remote
// always sends on 0; both changes reach the caller's variable). On a socket
// whose peer has closed nothing is sent and the lost connection is reacted to.
void NetSend(const QString& line, int& socket);
inline void NetSend(const QString& line, int&& socket) { NetSend(line, socket); }

// Decodes the first line of an inbox element into the shared fields (the
// element is emptied) and returns gNetCode; 0 and nothing changed while no
// whole line is there. A broken line is reported and decodes to 0.
int GetNetCode(QString& text);
int NextMoveNumber();
int NextDealNumber();
void ClearMoveCode();

// Waits, yielding, until gNetEventDone is set or the connection or program ends.
void WaitForNetEvent();
// One step of every loop that waits for a code.
void PumpNetMessages(int socket);

// The protocol handler: decodes the line waiting in the inbox of socket, drops
// a repeat and reacts as host or as remote.
void GetMessage(int& socket);
inline void GetMessage(int&& socket) { GetMessage(socket); }

// Turns away a further caller on the host, on a socket above the opponent's
// (2 or higher): the busy line goes out at once, the end line and the close
// follow without anything waiting for them. The peer table is not touched.
void RefuseConnection(int socket);

// While one lives, a step of the host waits for the remote's answer of that
// code (GS to a game start, EG to a recovery's announcement). Only the host
// starts games and recoveries: from the remote these lines are taken only as
// awaited answers, and are lines out of turn at any other time.
class AnswerAwaited {
public:
    explicit AnswerAwaited(int code);
    ~AnswerAwaited();
    AnswerAwaited(const AnswerAwaited&) = delete;
    AnswerAwaited& operator=(const AnswerAwaited&) = delete;
    static bool Now(int code);

private:
    int code_;
};
// The hint to start the game once the opponent has joined.
void ShowNetStartPrompt();
// The host announces a recovery and waits for the remote's answer.
void NetEndGameHandshake();

// ---- The game flow over the wire -----------------------------------------------
inline int gNetStartDone = 0;     // -1 once the last game start's exchange with the other side completed
inline int gNetLineBroken = 0;    // -1 when the line just decoded failed its checks
inline int gNetMovesReceived = 0; // counts the move lines taken
inline int gRecoverCompleted = 0; // -1 once the host's RS has completed the recovery this side acknowledged
inline int gNetFlowStep = 0;      // counts recoveries and replayed moves: a wait that sees it change has been overtaken
inline int gMoveAwaitedAt = -1;   // the flow step at which the table waits for the opponent's move; -1 while it does not

// Empty when the opponent's move can be replayed on this table as the rules
// allow it; otherwise what is wrong with it. Nothing changes either way.
QString NetMoveProblem(const NetMove& move);
// A line from the other side that this copy cannot use: the problem box, and
// the connection is ended as a lost one.
void DropBrokenConnection(int number, const QString& where, const QString& description);

// The counter for the next chat line sent: 1 after 32767.
int NextChatMsgCount();

// Adds text to the chat window's transcript and moves its caret to the end.
void AppendChatLog(const QString& text);

// The online code's error box: "Here's the problem:", the error, where it
// happened and its description, then tail.
void ShowNetProblem(int number, const QString& where, const QString& description, const QString& tail = QString());

// ---- Chat lines (online/modNETChat.cpp) and the opponents' records (online/modNETRecords.cpp)
// A received chat line; the line leaves the inbox.
void GetChatLine(QString& line, int socket);
// The opponent's record once the opponent's name is known.
void OpenNetOpponent();
// The connection has ended: the running game and the match's state.
void NetConnectionLost();
// The match's state as a connection's end leaves it, the running game aside:
// a match cut off keeps its round history and is marked for resuming.
void KeepNetMatch();
// The round history of an interrupted match being resumed.
void LoadNetRoundHistory();
// Counts a finished online game in the opponent's record; won is true when the
// local player won.
void RecordNetGameResult(bool won);
// Stores the match standing after each round, so that a lost connection can be
// resumed.
void SaveNetMatchState();
// The host sends the game of gSaveSlot to the other side and both play on
// from it: a saved game, a previous turn (gRestoringTurn) or the start of the
// round (gNetRestart).
void NetRestartGame();
