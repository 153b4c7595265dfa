#pragma once
// The chat window: it owns the online connection, the socket control array
// Winsock1 and every step that opens, feeds and ends it, and it carries the
// chat's transcript and input line.
//
// Winsock1(0) listens on the host and is the connection to the host on the
// remote; on the host Winsock1(1) is the opponent and Winsock1(2) a further
// caller being turned away.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/Socket.h"
#include "platform/TextBox.h"

#include <QLabel>
#include <QPushButton>

class FrmChat : public Form {
    Q_OBJECT
public:
    FrmChat();

    QLabel* lblChat;
    QWidget* Picture1;
    TextBox* Text2;          // the input line
    ImageBox* imgIcon;       // the icon attached to the input line
    TextBox* Text1;          // the transcript
    QPushButton* Command1;   // Send: enabled once the opponent has joined
    ControlArray<Winsock> Winsock1{QStringLiteral("Winsock1")};

    // The Internet menu's connect and disconnect command: offline it starts an
    // online connection, online it offers to end it.
    void SetupInternet();
    // Sends the host's first join line on that socket.
    void ConnectionHandShake(int ThisSocket);
    // Ends the online connection and returns the program to offline play.
    // Safe to run twice, and after the window was unloaded.
    void NetCleanUp();
    // Reports that the machine has no network address; the attempt has failed.
    void NotOnline();

    // ---- The game flow over the wire (frmChatFlow.cpp) ----
    // New Game on the host, after the shuffle: GS, then the deck.
    void HostGameStart();
    // New Game on the remote: acknowledges the host's GS and takes the deck,
    // or completes a received recovery.
    void RemoteGameStart();
    // The toss of a round: the host sends it, the remote takes it.
    void WhoseTurn();
    // End Turn after the local move: sends it and waits for its OK.
    void Move_Transmit_PlayCard();
    // Waits for the opponent's move and replays it on the table.
    void Opponent();
    // The host re-sends the whole game after backing up, restarting or loading.
    void SendRecover();
    // The remote rebuilds the game from the received whole state.
    void GetRecover();

    // Events of Winsock1; every one runs inside the program's error boundary.
    void Winsock1_ConnectionRequest(int Index, long requestID);
    void Winsock1_DataArrival(int Index, long bytesTotal);
    void Winsock1_Error(int Index, int Number, const QString& Description);

    // Creates element index of Winsock1, wired to the events above.
    Winsock* LoadSocket(int index);
    // Closes and destroys an element; it is deleted once its events are over.
    void UnloadSocket(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void Server_Listen();
    void Client_Connect();
    void HandOn(int Index, const QString& line);

    QString mRecvChunk[5];
    QString mRecvRest[5];
    bool mQuitting = false;   // this side has said GO: what the peer does now is not reported
};

inline FormRef<FrmChat> frmChat;
