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
#include "platform/Line.h"
#include "platform/PictureBox.h"
#include "platform/Socket.h"
#include "platform/TextBox.h"
#include "shell/Class1.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class FrmChat : public Form {
    Q_OBJECT
public:
    FrmChat();

    QLabel* lblChat = nullptr;
    QWidget* Picture1 = nullptr;
    TextBox* Text2 = nullptr;          // the input line
    ImageBox* imgIcon = nullptr;       // the icon attached to the input line
    TextBox* Text1 = nullptr;          // the transcript
    QPushButton* Command1 = nullptr;   // Send: enabled once the opponent has joined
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

    // Ticks while the host's caller has not yet joined (its join and name
    // lines): a caller still silent kJoinSeconds after it was accepted is
    // let go of, and the host listens for the next one.
    QTimer* tmrJoin = nullptr;
    static constexpr int kJoinSeconds = 15;
    void tmrJoin_Timer();
    // Whether socket Index is a caller the host holds that has not completed
    // its join.
    bool CallerOn(int Index);
    // A caller that goes before it has joined (it hangs up, is cut off or
    // reset, says GO, sends a line that cannot be used, or stays silent too
    // long) was nobody's opponent: it is forgotten without a word to the
    // player, told the connection has ended while it still listens, and the
    // host listens on and takes the next caller at once. True when socket
    // Index was such a caller; otherwise nothing changes.
    bool LetCallerGo(int Index);
    // Turns away the further caller on socket Index without holding up the
    // game or the next caller: busyLine goes out at once, the end line and
    // the close follow from the event loop. The element is free at once.
    void TurnAway(int Index, const QByteArray& busyLine);
    // The pause between a refused caller's busy line, its end line and the close.
    static constexpr double kRefusalPauseSeconds = 0.05;

    // Creates element index of Winsock1, wired to the events above.
    Winsock* LoadSocket(int index);
    // Closes and destroys an element; it is deleted once its events are over.
    void UnloadSocket(int index);

    // ---- The chat: sending, stored phrases, icons, sounds, avatar, frame ------
    QPushButton* cmdIcon = nullptr;          // shows the icon list
    QPushButton* cmdShowSounds = nullptr;    // shows the sound list
    QComboBox* lstIcons = nullptr;           // "-Select Icon:", "(refresh)", the icons
    QComboBox* lstWavs = nullptr;            // "-Select Sound:", the commands, the sounds
    ControlArray<QPushButton> cmdText{QStringLiteral("cmdText")};   // 0 larger, 1 smaller font
    QPushButton* cmdSize = nullptr;          // 0.8 and back
    QPushButton* cmdOnTop = nullptr;         // pins and unpins the window
    ControlArray<ImageBox> imgPin{QStringLiteral("imgPin")};        // 0 pinned, 1 unpinned picture
    ControlArray<QPushButton> CmdChat{QStringLiteral("CmdChat")};   // 1..20 stored phrases
    TextBox* txtbutton = nullptr;            // the phrase editor
    ImageBox* ImgAvatar = nullptr;           // the opponent's picture
    ImageBox* imgSlap = nullptr;             // shown over the avatar by a slap
    ControlArray<ImageBox> imgMouse{QStringLiteral("imgMouse")};    // the pointers over avatar and slap
    ControlArray<LineControl> Line1{QStringLiteral("Line1")};       // upright frame lines 0, 1
    ControlArray<LineControl> Line2{QStringLiteral("Line2")};       // level frame lines 0, 1

    void OnTop(bool IsTop);
    void GetSoundList();
    void GetIconList();
    void IconShow(bool DoShow, const QString& WhatPic);
    // Finds one emoticon shortcut in the text, attaches its icon and returns
    // the text without the shortcut.
    QString ShortCutCheck(const QString& CheckString);
    void Add_Sounds();
    void Add_Avatars();
    void AvatarSlap();
    void ScaleAvatar(const QString& whichAvatar);

    void Command1_Click();
    void CmdChat_Click(int Index);
    void CmdChat_MouseDown(int Index, int Button);
    void txtbutton_KeyPress(int& KeyAscii);
    void cmdIcon_Click();
    void cmdShowSounds_Click();
    void cmdText_Click(int Index);
    void cmdSize_Click();
    void cmdOnTop_Click();
    void lstIcons_Click();
    void lstWavs_Click();
    void Text2_KeyPress(int& KeyAscii);
    void Text2_MouseDown();
    void ImgAvatar_MouseUp(int Button, int Shift);
    void imgSlap_Click();

    // The icon list's entry shown, as the shortcuts and the picks set it.
    void SelectIcon(const QString& entry);
    bool IconAttached() const { return mIconAttached != 0; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Server_Listen();
    void Client_Connect();
    void HandOn(int Index, const QString& line);

    // ---- The chat's own state ----
    void MakeChatControls();
    void LoadChatWindow();
    // The host fits the opponent's picture at once; the slap picture stands
    // over the avatar's lower edge.
    void PlaceAvatar();
    void PlaceBelowMainWindow();
    void PositionButtons();
    void DragForm(int Button, const QPoint& globalPos);
    void ReadChatButtons();
    void WriteChatButtons();
    void SetButtonTip(int n);
    QString mOutText;
    QString mSoundFile;
    QString mSoundName;
    int mIconAttached = 0;
    int mEditButton = 0;
    QStringList mIconFiles;
    int mIconCount = 0;
    Class1 mTopper;
    bool mPinned = false;
    bool mSizeToggle = false;
    bool mListFromCode = false;
    QPoint mDragFrom;

    QString mRecvChunk[5];
    QString mRecvRest[5];
    bool mQuitting = false;   // this side has said GO: what the peer does now is not reported
    QDateTime mCallerSince;   // when the host accepted the caller that is joining

    // The player is told of callers turned away by a notice that holds
    // nothing up; while it shows, further callers are turned away without
    // another.
    void ReportRefusal();
    QPointer<QWidget> mRefusalNotice;
    // Whether the host holds a caller that has not completed its join.
    bool CallerJoining();
    void ForgetCaller();
};

inline FormRef<FrmChat> frmChat;

// Where, on the screen, lies what the player works with: the table's controls
// (cards, piles, buttons, messages) and the chat window. A notice of the
// connection keeps clear of them.
std::vector<QRect> PlayersWorkRects();
