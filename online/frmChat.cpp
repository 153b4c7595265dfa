#include "online/frmChat.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "game/modVersion.h"
#include "online/ChatText.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/NestedLoop.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QFont>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The main window's controls, only while it is there.
FrmVorano* Main() { return frmVorano.IsLoaded() ? frmVorano.get() : nullptr; }

// Runs one step of a clean-up: a run-time error skips to the next.
void Step(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

// The table as offline play finds it once a connection has ended: no round
// and no turn, the hands shut, and the hint to start a new game.
void ShowOfflineTable()
{
    const QPointer<FrmVorano> w(Main());
    Step([w] {
        if (w == nullptr)
            return;
        w->Label9(0)->hide();
        w->lblTurn->clear();
        w->cmdDeal->hide();
    });
    Step([w] {
        ResetGameTotals();
        if (w != nullptr)
            ResetStatusBar();
        gTurn = 0;
        gTurnCount = 0;
        gRoundOver = -1;
        gGameOver = -1;
        gFirstPlayer = 0;
        if (w != nullptr)
            EnableHand(false);
    });
    Step([w] {
        if (w != nullptr && gScreenWidthTw <= 12000) {
            LayoutTable();
            SizeTableAndLabels();
        }
    });
    Step([w] {
        if (w == nullptr)
            return;
        w->lblMessage->setText(QStringLiteral("Select NEW from the Game Menu to start a new game."));
        w->imgLogo->show();
    });
}

} // namespace

FrmChat::FrmChat() : Form(QStringLiteral("frmChat"))
{
    setWindowTitle(QStringLiteral(" VR Chat"));
    resize(TwipsToPxX(9465), TwipsToPxY(1860));

    lblChat = new QLabel(QStringLiteral(" Verrano Chat"), this);
    lblChat->setObjectName(QStringLiteral("lblChat"));
    lblChat->setGeometry(TwipsRect(15, 15, 1620, 300));
    lblChat->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblChat->setFont(DesignFont(QStringLiteral("Arial"), 9, true));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(150, 330, 3810, 600));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);

    Text2 = new TextBox(Picture1, QStringLiteral("Text2"));
    Text2->setGeometry(0, 0, Picture1->width(), Picture1->height());
    Text2->setFont(DesignFont(QStringLiteral("Times New Roman"), 8.25));
    imgIcon = new ImageBox(Picture1, QStringLiteral("imgIcon"));
    imgIcon->setGeometry(TwipsRect(0, 0, 765, 612));
    imgIcon->SetStretch(true);
    imgIcon->hide();

    Text1 = new TextBox(this, QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(4080, 300, 3900, 1530));
    Text1->setFont(DesignFont(QStringLiteral("Times New Roman"), 8.25));
    Text1->setReadOnly(true);
    // The transcript only grows from the program: it keeps no undo history,
    // and a flood of lines cannot make it grow without bound.
    Text1->setUndoRedoEnabled(false);
    Text1->SetCapacity(kTranscriptCapacity);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = Text1->palette();
    grey.setColor(QPalette::Base, ColorFromBgr(0x00E0E0E0));
    grey.setColor(QPalette::Text, Qt::black);
    Text1->setPalette(grey);

    Command1 = new QPushButton(QStringLiteral("Send"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(105, 1440, 3870, 345));
    Command1->setEnabled(false);

    tmrJoin = new QTimer(this);
    tmrJoin->setObjectName(QStringLiteral("tmrJoin"));
    tmrJoin->setInterval(1000);
    connect(tmrJoin, &QTimer::timeout, this, [this] { RunHandler([this] { tmrJoin_Timer(); }); });

    LoadSocket(0);
    MakeChatControls();
}

void FrmChat::Form_Load() { LoadChatWindow(); }

// The window's close box, while a connection lives, is the Internet menu's
// question whether to end it: the connection ends only through its clean-up.
void FrmChat::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != vbFormControlMenu || gNetGame == kNetOffline)
        return;
    cancel = -1;
    // Asked from the event loop; a window unloaded by then asks nothing.
    QTimer::singleShot(0, this, [this] {
        if (!IsUnloaded())
            RunHandler([this] { SetupInternet(); });
    });
}

Winsock* FrmChat::LoadSocket(int index)
{
    auto* socket = new Winsock(this);
    socket->setObjectName(QStringLiteral("Winsock1(%1)").arg(index));
    Winsock1.Set(index, socket);
    connect(socket, &Winsock::ConnectionRequest, this,
            [this, index](long requestID) { RunHandler([&] { Winsock1_ConnectionRequest(index, requestID); }); });
    connect(socket, &Winsock::DataArrival, this,
            [this, index](long bytesTotal) { RunHandler([&] { Winsock1_DataArrival(index, bytesTotal); }); });
    connect(socket, &Winsock::Error, this, [this, index](int number, const QString& description) {
        RunHandler([&] { Winsock1_Error(index, number, description); });
    });
    return socket;
}

void FrmChat::UnloadSocket(int index)
{
    if (!Winsock1.Exists(index))
        return;
    Winsock* socket = Winsock1(index);
    Winsock1.Set(index, nullptr);
    socket->Close();
    DeleteWhenLoopsEnd(socket);
}

void FrmChat::SetupInternet()
{
    QPointer<FrmChat> self(this);
    if (gNetGame != kNetOffline) {
        if (MsgBox(QStringLiteral("Do you want to end this Verrano Online Game?"), vbYesNo,
                   QStringLiteral("TERMINATE Verrano Connection")) != vbYes)
            return;
        // The connection may have ended while the box was open: the window
        // is then unloaded already, and there is nothing left to end.
        if (!StillLoaded(self)) {
            gNetRole = kNetRemote;
            return;
        }
        if (Winsock1.Exists(gSocketIndex) && Winsock1(gSocketIndex)->State() == sckConnected) {
            // The peer closes its end when it hears GO; the player who chose to
            // leave is not told that the other side has gone.
            mQuitting = true;
            gChatMsgCount = NextChatMsgCount();
            NetSend(QStringLiteral("SY ") + Str(gChatMsgCount) + QStringLiteral("#") + gPlayerName +
                        QStringLiteral(" Quit!^"),
                    1);
            NetSend(QStringLiteral("GO"), 1);
            Pause(0.5F);
        }
        if (StillLoaded(self)) {
            NetCleanUp();
            mQuitting = false;
            Unload();
        }
        gNetRole = kNetRemote;
        return;
    }

    gChatMsgCount = 0;
    frmConnect->ShowModal();
    if (!self)
        return;
    if (gNetGame == kNetOffline) {
        frmConnect.Unload();
        Unload();
        return;
    }

    gNetSetupDone = 0;
    gPeerNamed = 0;
    for (NetInbox& inbox : gPartialLine)
        inbox = NetInbox{};
    if (FrmVorano* w = Main())
        w->cmdDeal->hide();
    // The window was made before the dialog chose the side: a host shows
    // the default picture now, not only once its opponent has joined.
    PlaceAvatar();
    Show();
    if (gNetRole == kNetHost) {
        Text1->setFocus();
        Text1->MoveCaretToEnd();
    }
    gVersionText = Str(kVersionMajor) + QStringLiteral(".") + Str(kVersionMinor) + QStringLiteral(".") +
                   Str(kVersionRevision);

    if (gNetRole == kNetHost) {
        gSocketCount = 0;
        Server_Listen();
        if (!self)
            return;
        if (gNetRole != kNetHost) {
            MsgBox(QStringLiteral("Network connection failed."), vbExclamation);
            if (!self)
                return;
            if (Winsock1.Exists(gSocketIndex))
                Winsock1(gSocketIndex)->Close();
            gNetRole = kNetRemote;
            NetCleanUp();
            return;
        }
    } else {
        Client_Connect();
        if (!self)
            return;
        if (gNetRole == kNetFailed) {
            MsgBox(QStringLiteral("Network connection failed."), vbExclamation);
            gNetRole = kNetRemote;
            if (!self)
                return;
            if (Winsock1.Exists(gSocketIndex))
                Winsock1(gSocketIndex)->Close();
            NetCleanUp();
            return;
        }
    }

    WaitForNetEvent();
    if (!self)
        return;
    if (gNetGame != kNetOffline)
        gNetSetupDone = 1;
    else
        Unload();
}

void FrmChat::Server_Listen()
{
    try {
        gSocketIndex = 0;
        Winsock* listener = Winsock1(0);
        listener->Close();
        listener->SetLocalPort(0);
        listener->SetLocalPort(gNetPort);
        listener->Listen();
        if (!listener->LocalIP().isEmpty()) {
            if (FrmVorano* w = Main())
                w->ShowStatusMsg(QStringLiteral("Give your IP address to the player waiting to connect to your game."));
            QApplication::beep();
        } else {
            NotOnline();
        }
    } catch (const RuntimeError& e) {
        MsgBox(QStringLiteral("Here's the problem:") + kCrLf + QStringLiteral("Error ") + Str(e.Number()) + kCrLf +
                   e.Description(),
               vbInformation);
        gNetRole = kNetRemote;
        if (e.Number() == sckAddressInUse)
            MsgBox(QStringLiteral("If you have changed the Port number, that Port number is already in use by "
                                  "another application."),
                   vbInformation);
        else if (e.Number() == sckPermissionDenied)
            MsgBox(QStringLiteral("Port numbers below 1024 are reserved for the system.") + kCrLf +
                       QStringLiteral("Please choose a Port number from 1024 to 65535 (the game's own is 10001)."),
                   vbInformation);
        NetCleanUp();
    }
}

void FrmChat::Client_Connect()
{
    Winsock* socket = Winsock1(gSocketIndex);
    if (socket->State() != sckClosed)
        socket->Close();
    socket->SetRemoteHost(gHostAddress);
    socket->SetRemotePort(gNetPort);
    if (socket->State() != sckClosed)
        socket->Close();
    if (socket->LocalIP().isEmpty()) {
        NotOnline();
        return;
    }
    try {
        socket->SetLocalPort(0);
        socket->Connect();
        if (FrmVorano* w = Main())
            w->ShowStatusMsg(QStringLiteral("Waiting for Host confirmation..."));
    } catch (const RuntimeError&) {
        MsgBox(QStringLiteral("We're sorry, that number is not in service at this time.") + kCrLf +
                   QStringLiteral("Please check your number and dial again."),
               vbExclamation, QStringLiteral("Verrano"));
        gNetRole = kNetFailed;
    }
}

void FrmChat::NotOnline()
{
    MsgBox(QStringLiteral("Nobody to connect to!") + kCrLf + QStringLiteral("You must be on the Internet first."),
           vbCritical);
    gNetRole = kNetFailed;
}

void FrmChat::ConnectionHandShake(int ThisSocket)
{
    gNetOut = QStringLiteral("IP ") + NetReservedField() + QStringLiteral("^") + gVersionText + QStringLiteral("^") +
              Str(ThisSocket);
    NetSend(gNetOut, ThisSocket);
}

void FrmChat::Winsock1_ConnectionRequest(int /*Index*/, long requestID)
{
    gPeerVersion.clear();
    int index = 0;
    bool created = false;
    if (gSocketCount <= gNetGame) {
        // The inboxes hold five sockets; a caller beyond them is turned away.
        if (gSocketCount + 1 >= static_cast<int>(std::size(gRecvLine)))
            return;
        index = gSocketCount + 1;
        LoadSocket(index);
        gSocketCount = index;
        created = true;
    } else {
        for (int i = 1; i <= gSocketCount && i < static_cast<int>(std::size(gPeerSlots)); ++i) {
            if (gPeerSlots[i].State == 0 && Winsock1.Exists(i) && Winsock1(i)->State() == sckClosed) {
                index = i;
                break;
            }
        }
        if (index == 0)
            return;   // no socket can take the call: the control turns it away
    }

    Winsock* socket = Winsock1(index);
    socket->SetLocalPort(gNetPort);
    try {
        socket->Accept(requestID);
    } catch (const RuntimeError&) {
        // The caller is gone already: forget the socket made for it.
        if (created) {
            UnloadSocket(index);
            gSocketCount = index - 1;
        }
        return;
    }

    if (index >= 2) {
        // The game with the opponent goes on meanwhile: the code its waits
        // watch for is left as it is.
        RefuseConnection(index);
        ReportRefusal();
        return;
    }

    gPeerSlots[index].State = sckConnected;
    gPeerSlots[index].Socket = 1;
    gSocketIndex = 1;
    mCallerSince = Now();
    tmrJoin->start();
    ConnectionHandShake(1);
}

void FrmChat::TurnAway(int Index, const QByteArray& busyLine)
{
    if (!Winsock1.Exists(Index))
        return;
    Winsock* caller = Winsock1(Index);
    Winsock1.Set(Index, nullptr);
    if (Index == gSocketCount)
        --gSocketCount;
    // Nothing it sends or does touches the game: what it sends is dropped.
    disconnect(caller, nullptr, this, nullptr);
    connect(caller, &Winsock::DataArrival, caller, [caller] { caller->GetData(); });
    if (caller->State() == sckConnected)
        caller->SendData(busyLine);
    const int gap = static_cast<int>(std::lround(kRefusalPauseSeconds * TimeScale() * 1000.0));
    QTimer::singleShot(gap, caller, [caller, gap] {
        if (caller->State() == sckConnected)
            caller->SendData(QByteArrayLiteral("GO\n"));
        QTimer::singleShot(gap, caller, [caller] {
            caller->Close();
            DeleteWhenLoopsEnd(caller);
        });
    });
}

void FrmChat::ReportRefusal()
{
    if (mRefusalNotice || IsUnloaded())
        return;
    NoticePlacement placement;
    placement.keepClear = [] { return PlayersWorkRects(); };
    placement.areas = [] {
        std::vector<QRect> areas;
        if (FrmVorano* w = Main()) {
            areas.push_back(w->geometry());
            if (const QScreen* screen = w->screen())
                areas.push_back(screen->availableGeometry());
        }
        return areas;
    };
    if (FrmVorano* w = Main())
        placement.watched.push_back(w);
    placement.watched.push_back(this);
    mRefusalNotice = ShowNotice(QStringLiteral("A new opponent tried to join this game.") + kCrLf + kCrLf +
                                    QStringLiteral("Verrano is a 2-player game and you already have an online "
                                                   "opponent."),
                                vbInformation, QStringLiteral("Connection Request Denied"), Main(), placement);
}

std::vector<QRect> PlayersWorkRects()
{
    std::vector<QRect> rects;
    // The table's every control shown (the hands, the table, the piles, the
    // stock, the messages), and where cards and buttons show during play
    // (the card in play, End Turn, Undo, Deal, the menu bar).
    if (FrmVorano* w = Main())
        for (QWidget* control : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool showsInPlay =
                qobject_cast<PictureBox*>(control) != nullptr || qobject_cast<QAbstractButton*>(control) != nullptr;
            if (!control->isWindow() && (control->isVisible() || showsInPlay))
                rects.emplace_back(w->mapToGlobal(control->geometry().topLeft()), control->size());
        }
    // The chat window, its input line and transcript with it.
    if (frmChat.IsLoaded() && frmChat->isVisible())
        rects.push_back(frmChat->frameGeometry());
    return rects;
}

void FrmChat::tmrJoin_Timer()
{
    if (!CallerJoining()) {
        tmrJoin->stop();
        return;
    }
    // A further caller being turned away is seen off first.
    if (mCallerSince.secsTo(Now()) < kJoinSeconds || gSocketCount > 1)
        return;
    LetCallerGo(1);
}

bool FrmChat::CallerJoining()
{
    return gNetRole == kNetHost && gPeerNamed == 0 && Winsock1.Exists(1);
}

bool FrmChat::CallerOn(int Index) { return Index == 1 && CallerJoining(); }

bool FrmChat::LetCallerGo(int Index)
{
    if (!CallerOn(Index))
        return false;
    ForgetCaller();
    return true;
}

// Tells the caller the connection has ended and forgets it.
void FrmChat::ForgetCaller()
{
    tmrJoin->stop();
    if (!Winsock1.Exists(1))
        return;
    if (Winsock1(1)->State() == sckConnected)
        Winsock1(1)->SendData(QByteArrayLiteral("GO\n"));
    UnloadSocket(1);
    gSocketCount = 0;
    gSocketIndex = 0;
    gPeerSlots[1] = PeerSlot{};
    gNetGame = kNetConnecting;
    gPeerVersion.clear();
    gOpponentVersion.clear();
    gPartialLine[1] = NetInbox{};
    gRecvLine[1].clear();
    mRecvChunk[1].clear();
    mRecvRest[1].clear();
    // The next caller's join line on this socket is no repeat of this one's,
    // and no wait takes this caller's end for the opponent's.
    gLastNetCode[1] = 0;
    gNetCode = kCodeNone;
}

void FrmChat::Winsock1_DataArrival(int Index, long /*bytesTotal*/)
{
    if (Index < 0 || Index >= static_cast<int>(std::size(gRecvLine)) || !Winsock1.Exists(Index))
        return;
    Winsock* socket = Winsock1(Index);
    // A peer this side is leaving is not listened to.
    if (mQuitting) {
        socket->GetData();
        return;
    }
    if (socket->State() == sckClosed || socket->State() == sckClosing) {
        if (LetCallerGo(Index))
            return;
        gNetCode = kCodeGO;
        GetMessage(Index);
        QApplication::beep();
        return;
    }

    // One batch of lines now; the control offers the rest again from a later
    // pass of the event loop, so the window keeps answering during a flood.
    const int n = static_cast<int>(SliceLength(socket->PeekData(), kNetLinesPerSlice));
    mRecvChunk[Index] = FromAnsi(socket->GetData(n));
    const QString chunk = TakeArrival(gPartialLine[Index], mRecvChunk[Index], gNetGame != kNetOffline);
    if (chunk.isEmpty() || n <= 0)
        return;

    mRecvChunk[Index] = chunk;
    gRecvLine[Index] = chunk;
    gRecvLine[0] = chunk;
    gDataArrived = -1;
    gRecvSocket = Index;
    mRecvRest[Index] = chunk;

    QPointer<FrmChat> self(this);
    const QStringList lines = SplitArrival(chunk);
    qsizetype dispatched = 0;
    for (const QString& line : lines) {
        dispatched += line.size();
        mRecvChunk[Index] = line;
        mRecvRest[Index] = chunk.mid(dispatched);
        gRecvLine[Index] = line;
        HandOn(Index, line);
        // A caller let go of meanwhile is heard no more.
        if (!StillLoaded(self) || gNetGame == kNetOffline || !Winsock1.Exists(Index))
            return;
    }
    if (mRecvChunk[Index].startsWith(QLatin1String("RC")))
        PumpNetMessages(Index);
}

// A chat line goes to the chat, every other line to the protocol.
void FrmChat::HandOn(int Index, const QString& line)
{
    if (line.startsWith(QLatin1String("SY")))
        GetChatLine(gRecvLine[Index], Index);
    else
        GetMessage(Index);
}

void FrmChat::Winsock1_Error(int Index, int Number, const QString& Description)
{
    // The errors of a connection this side is ending are not the game's.
    if (mQuitting || LetCallerGo(Index))
        return;
    QPointer<FrmChat> self(this);
    const QString errorLine = QStringLiteral("Error ") + Str(Number) + kCrLf + Description;
    const QString title = QStringLiteral("Verrano");
    switch (Number) {
    case sckConnectionRefused:
        if (gNetRole == kNetRemote)
            MsgBox(QStringLiteral("The HOST is not listening!") + kCrLf +
                       QStringLiteral("HOST must obtain IP ADDRESS first and have started their Connection.") + kCrLf +
                       QStringLiteral("Check that you have the correct IP ADDRESS from the HOST.") + kCrLf,
                   vbCritical, title);
        else
            MsgBox(QStringLiteral("If you are acting as the HOST, your Firewall may be blocking the game.") + kCrLf +
                       QStringLiteral("Change your Firewall settings to allow Verrano to act as a server.") + kCrLf,
                   vbCritical, title);
        MsgBox(QStringLiteral("Restart Verrano to connect correctly.") + kCrLf + errorLine, vbInformation, title);
        if (StillLoaded(self))
            NetCleanUp();
        gNetRole = kNetFailed;
        break;
    case sckAddressInUse:
        MsgBox(QStringLiteral("Resetting the Local Port!") + kCrLf + errorLine + kCrLf +
                   QStringLiteral("(No problem, just do the Verrano connection again.)"),
               vbCritical, title);
        if (self && Winsock1.Exists(Index))
            Winsock1(Index)->SetLocalPort(0);
        break;
    case sckConnectionReset:
        MsgBox(QStringLiteral("Here's the problem:") + kCrLf + errorLine, vbInformation);
        MsgBox(QStringLiteral("That means somebody got bumped off line.") + kCrLf +
                   QStringLiteral("And GRELL had absolutely nothing to do with it!"),
               vbCritical, title);
        break;
    default:
        MsgBox(QStringLiteral("Here's the problem:") + kCrLf + errorLine, vbInformation);
        break;
    }
    if (FrmVorano* w = Main())
        w->StatusMsg->hide();
    if (StillLoaded(self) && gNetRole != kNetFailed)
        NetCleanUp();
}

void FrmChat::NetCleanUp()
{
    QPointer<FrmChat> self(this);
    // A deal or a replayed move that is under way goes on to its end.
    const bool stepUnderWay = gBusy == -1;
    tmrJoin->stop();
    for (int i = 0; i < static_cast<int>(std::size(gRecvLine)); ++i) {
        Step([&] {
            if (!self || !Winsock1.Exists(i))
                return;
            if (Winsock1(i)->State() != sckClosed)
                Winsock1(i)->Close();
            if (i > 0) {
                UnloadSocket(i);
                DoEvents();
            }
        });
    }
    Step([] {
        gSocketIndex = 0;
        gSocketCount = 0;
    });
    Step([] { NetConnectionLost(); });
    Step([] { gNetRecordNo = 0; });
    Step([&] {
        // A picture received with a chat line belongs to the online game.
        if (FrmVorano* w = Main()) {
            w->StatusMsg->hide();
            w->imgIcon->hide();
        }
        if (self)
            imgIcon->hide();
    });
    Step([&] {
        gNetGame = kNetOffline;
        for (NetInbox& inbox : gPartialLine)
            inbox = NetInbox{};
        gPeerNamed = 0;
        if (self)
            Command1->setEnabled(false);
        gNetOut.clear();
        gOpponentVersion.clear();
    });
    Step([] { gHostName = QStringLiteral("Verrano"); });
    ShowOfflineTable();
    // The step's waits end as they see the connection gone, but it may lay
    // cards meanwhile: once it has returned the table is cleared again.
    if (stepUnderWay)
        WhenAllHandlersDone([] {
            if (gNetGame != kNetOffline || !frmVorano.IsLoaded())
                return;
            Step([] { ClearTable(); });
            ShowOfflineTable();
        });
    Step([&] {
        if (self)
            Unload();
    });
}
