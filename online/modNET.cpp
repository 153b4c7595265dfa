#include "online/modNET.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modLayout.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/RecoverPayload.h"
#include "online/frmChat.h"
#include "platform/Dialogs.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "shell/frmSave.h"
#include "shell/modMenuCommands.h"

#include <QApplication>
#include <QPointer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The longest a pass of the online waits sleeps when nothing happens.
constexpr int kNetPassMsecs = 250;

FrmVorano& W() { return *frmVorano; }

void EnableSendButton()
{
    if (frmChat.IsLoaded() && !frmChat->Command1->isEnabled())
        frmChat->Command1->setEnabled(true);
}

// Whether this side expects a line of that code now. Lines out of turn are
// taken as lines without a code: nothing reacts to them.
bool ExpectedNow(int code)
{
    const bool joining = gNetGame == kNetConnecting;
    const bool connected = gNetGame != kNetOffline && !joining;
    switch (code) {
    case kCodeNone:
    case kCodeGO: return true;
    case kCodeIP: return joining;
    case kCodeNM: return connected && (gPeerNamed == 0 || (gNetRole != kNetRemote && gNetGame > kNetJoined));
    case kCodeGS:
    case kCodeEG:
        // The host starts games and recoveries: from the remote these are
        // only the answers that one of the host's steps waits for.
        return connected && gPeerNamed != 0 && (gNetRole == kNetRemote || AnswerAwaited::Now(code));
    default: return connected && gPeerNamed != 0;
    }
}

void ApplyLine(const NetLine& line)
{
    if (line.code == kCodeIP) {
        if (gNetRole == kNetHost)
            gNetGame = (gNetGame == kNetConnecting ? kNetOffline : gNetGame) + 1;
        gPeerVersion = line.peerVersion;
        if (gNetGame == kNetJoined || gNetRole == kNetRemote)
            gOpponentVersion = gPeerVersion;
    }
    if (line.setsText)
        gNetText = line.text;
    if (line.setsNumber)
        gNetNumber = line.number;
    if (line.code == kCodePC)
        gMoveParsePos = 0;
    if (line.setsList && !line.list.isEmpty()) {
        gMoveParseText = line.list;
        gMoveParsePos = line.listPos;
    }
    if (line.setsMove) {
        gNetMove = line.move;
        ++gNetMovesReceived;
    }
    if (line.resume) {
        // The host's player 1 is this side's player 2.
        GameState standing = LiveGameState();
        standing.RoundsPlayed = line.rounds;
        for (int p = 1; p <= 2; ++p) {
            standing.GameScore[3 - p] = line.score[p];
            standing.RoundTable[0][3 - p] = line.won[p];
        }
        standing.GameOver = 0;
        SetLiveStanding(standing);
        LoadNetRoundHistory();
    }
}

// A whole state must hold together before it is taken.
QString GameLineProblem(const NetLine& line)
{
    // A line without a move never is one. A move is checked against the table
    // at once when the table waits for it, whatever else runs meanwhile (a
    // dialog the player has open); otherwise (the table still dealing, this
    // side's own move not yet answered) when it is replayed.
    if (line.code == kCodePC && !line.setsMove)
        return QStringLiteral("The move line carries no move.");
    if (line.code == kCodePC && gMoveAwaitedAt == gNetFlowStep)
        return NetMoveProblem(line.move);
    if (line.code == kCodeRC && gNetRole == kNetRemote) {
        RecoverPayload checked;
        return ReadRecoverPayload(line.text, checked);
    }
    return QString();
}

void ShowGetMessageProblem(const RuntimeError& e, const QString& where, int socket)
{
    ShowNetProblem(e.Number(), where, e.Description(),
                   kCrLf + QStringLiteral("From ") + Str(socket) + QStringLiteral(", Netmessage: ") + Str(gNetCode));
}

// The host's reactions; false when the code is not to be remembered.
bool HostReaction(int& socket)
{
    FrmVorano& w = W();
    switch (gNetCode) {
    case kCodeIP:
        NetSend(QStringLiteral("NM ") + gPlayerName + QStringLiteral("^") + NetReservedField(), socket);
        break;
    case kCodeNM: {
        if (gNetGame > kNetJoined) {
            gNetCode = gLastNetCode[socket];
            return false;
        }
        const QString name = gNetText;
        gPeerNamed = -1;
        PlaySoundFile(gDataPath + QStringLiteral("~108.tmp"));
        w.lblTurn->setText(name + QStringLiteral(" has joined the game."));
        gOpponentName = name;
        AppendChatLog(kCrLf + QStringLiteral("VERRANO: ") + name + QStringLiteral(" has joined the game."));
        if (socket >= 0 && socket < static_cast<int>(std::size(gPeerSlots)))
            gPeerSlots[socket].Name = name;
        OpenNetOpponent();
        EnableSendButton();
        ShowNetStartPrompt();
        break;
    }
    case kCodeGS:
        w.Label9(0)->clear();
        w.Label9(0)->hide();
        gNetEventDone = -1;
        break;
    case kCodeTR:
        w.Label9(0)->setText(QStringLiteral(" "));
        w.Label9(0)->hide();
        EnableSendButton();
        break;
    case kCodeGO: {
        // A caller that has not joined was nobody's opponent yet.
        if (frmChat.IsLoaded() && frmChat->LetCallerGo(socket))
            return false;
        if (frmChat.IsLoaded() && frmChat->Winsock1.Exists(socket))
            frmChat->Winsock1(socket)->Close();
        PeerSlot* slot = socket >= 0 && socket < static_cast<int>(std::size(gPeerSlots)) ? &gPeerSlots[socket] : nullptr;
        if (slot != nullptr) {
            slot->State = 0;
            slot->Socket = 0;
        }
        QApplication::beep();
        const QString text = gOpponentName + QStringLiteral(" quit the game.");
        w.lblTurn->setText(text);
        if (gTurn == 0)
            MsgBox(text, vbCritical);
        if (slot != nullptr) {
            slot->Name.clear();
            slot->Reserved.clear();
        }
        frmChat->NetCleanUp();
        gNetRole = kNetRemote;
        gNetEventDone = -1;
        return false;
    }
    case kCodeRC:
        gNetEventDone = -1;
        break;
    default:
        // The waiting steps of the game flow see these codes.
        break;
    }
    return true;
}

// The remote's table when the host has begun a new game or round: cleared,
// with the Deal button for its player.
void ShowHostNewStart(int points)
{
    FrmVorano& w = W();
    if (points != 0) {
        gGamePoints = points;
        UpdateStatusBar(true);
    }
    ClearTable();
    w.ShowStatusMsg(QStringLiteral("HOST began a NEW game/round!") + kCrLf +
                    QStringLiteral("Click the DEAL button to begin."));
    EnableHand(false);
    w.lblMessage->setText(QStringLiteral("Click the DEAL button to begin:"));
    w.lblTurn->setText(QStringLiteral("HOST began a NEW game/round!"));
    AppendChatLog(kCrLf + QStringLiteral("VERRANO: Host began a NEW game/round."));
    QApplication::beep();
    w.cmdDeal->show();
    w.Label9(0)->hide();
}

// The remote's reactions; false when the code is not to be remembered.
bool RemoteReaction(int& /*socket*/)
{
    FrmVorano& w = W();
    switch (gNetCode) {
    case kCodeIP:
        w.ShowStatusMsg(QStringLiteral("Waiting for dealer to start game..."));
        NetSend(QStringLiteral("IP ") + NetReservedField() + QStringLiteral("^") + gVersionText, 1);
        gNetGame = kNetJoined;
        break;
    case kCodeNM: {
        const QString name = gNetText;
        gPeerNamed = -1;
        gOpponentName = name;
        gHostName = name;
        NetSend(QStringLiteral("NM ") + gPlayerName, 1);
        OpenNetOpponent();
        w.lblTurn->setText(QStringLiteral("You are connected to Host: ") + name);
        if (frmChat.IsLoaded())
            frmChat->Text1->SetText(QStringLiteral("VERRANO: You are connected to Host: ") + name);
        EnableSendButton();
        break;
    }
    case kCodeGS: {
        // Whatever this side was doing is overtaken: its waits end, and the
        // table is cleared for the new start once the step under way (a
        // deal, a replayed move) is over.
        const int step = ++gNetFlowStep;
        const int points = gNetNumber;
        WhenHandlersDone([step, points] {
            if (gNetFlowStep == step && gNetGame != kNetOffline && gClosing != -1 && frmVorano.IsLoaded())
                ShowHostNewStart(points);
        });
        break;
    }
    case kCodeDK:
        gDealText = gNetText;
        break;
    case kCodeTR:
        gTurn = gNetNumber;
        w.Label9(0)->hide();
        EnableSendButton();
        break;
    case kCodeGO:
        if (frmChat.IsLoaded() && frmChat->Winsock1.Exists(gSocketIndex))
            frmChat->Winsock1(gSocketIndex)->Close();
        w.lblTurn->setText(QStringLiteral("Dealer has terminated game."));
        MsgBox(QStringLiteral("Dealer has terminated game."), vbCritical);
        frmChat->NetCleanUp();
        gNetEventDone = -1;
        gLastNetCode[0] = kCodeGO;
        return false;
    case kCodeMP:
        gGamePoints = gNetNumber;
        UpdateStatusBar(false);
        break;
    case kCodeRC:
        ++gNetFlowStep;
        gDealText = gNetText;
        frmChat->GetRecover();
        w.ShowStatusMsg(QStringLiteral("Click the Deal button to resume this game."));
        w.cmdDeal->show();
        QApplication::beep();
        break;
    case kCodeRS:
        gRecoverCompleted = -1;
        break;
    case kCodeEG:
        ++gNetFlowStep;
        w.lblTurn->setText(QStringLiteral("Waiting for Host..."));
        NetSend(QStringLiteral("EG"), 1);
        break;
    default:
        // The waiting steps of the game flow see these codes.
        break;
    }
    return true;
}

// The connection after a line that could not be used: handled as a lost one.
void EndBrokenConnection(int socket)
{
    gNetCode = kCodeGO;
    const bool host = gNetRole != kNetRemote;
    try {
        if (host)
            HostReaction(socket);
        else
            RemoteReaction(socket);
    } catch (const RuntimeError& e) {
        ShowGetMessageProblem(e, host ? QStringLiteral("GetMessage-HOST") : QStringLiteral("GetMessage-REMOTE"),
                              socket);
    }
}

} // namespace

void DropBrokenConnection(int number, const QString& where, const QString& description)
{
    ShowNetProblem(number, where, description);
    EndBrokenConnection(gNetRole != kNetRemote ? gSocketIndex : 0);
}

void ShowNetProblem(int number, const QString& where, const QString& description, const QString& tail)
{
    MsgBox(QStringLiteral("Here's the problem:") + kCrLf + QStringLiteral("Error ") + Str(number) + kCrLf +
               QStringLiteral("Unanticipated error in ") + where + QStringLiteral(": ") + description + tail,
           vbExclamation);
}

void NetSend(const QString& line, int& socket)
{
    const QString text = line + QLatin1Char('\n');
    if (socket < 0)
        socket = 1;
    if (gNetRole == kNetRemote)
        socket = 0;
    if (!frmChat.IsLoaded())
        return;   // without the chat window there is no connection to send on
    Winsock* winsock = frmChat->Winsock1(socket);
    if (winsock->State() == sckClosing) {
        if (frmVorano.IsLoaded()) {
            QLabel* label = W().Label9(0);
            label->setText(QStringLiteral("Opponent quit!"));
            label->adjustSize();
            label->show();
        }
        gNetCode = kCodeGO;
        int inbox = 0;
        if (gClosing == 0)
            GetMessage(inbox);
        if (gNetCode != kCodeGO) {
            gNetCode = kCodeGO;
            inbox = 0;
            if (gClosing == 0)
                GetMessage(inbox);
        }
        return;
    }
    if (winsock->State() != sckClosed)
        winsock->SendData(ToAnsi(text));
}

namespace {

// Decodes as GetNetCode does; a broken line is reported only with report.
int DecodeNetLine(QString& text, bool report)
{
    const int lf = text.indexOf(QLatin1Char('\n'));
    if (lf < 0)
        return 0;
    const QString line = text.left(lf);
    text.clear();
    gNetCode = kCodeNone;
    gNetLineBroken = 0;
    NetLine decoded = ParseNetLine(line, gNetRole);
    const bool expected = decoded.error == 0 && ExpectedNow(decoded.code);
    if (expected) {
        // What a line means for the game on this table is checked before any of it is taken.
        const QString problem = GameLineProblem(decoded);
        if (!problem.isEmpty()) {
            decoded.error = errInvalidCall;
            decoded.description = problem;
        }
    }
    if (decoded.error != 0) {
        if (report)
            ShowNetProblem(decoded.error, QStringLiteral("GetNetCode"), decoded.description);
        gNetLineBroken = -1;
        return gNetCode;
    }
    if (!expected)
        return gNetCode;
    ApplyLine(decoded);
    gNetCode = decoded.code;
    return gNetCode;
}

} // namespace

int GetNetCode(QString& text) { return DecodeNetLine(text, true); }

int NextMoveNumber() { return NextListNumber(gMoveParseText, gMoveParsePos); }

int NextDealNumber() { return NextListNumber(gDealText, gDealParsePos); }

void ClearMoveCode() { gNetMove = NetMove{}; }

namespace {

// One wait step, its passes made by yield.
void PumpNetMessagesWith(int socket, void (*yield)(int))
{
    if (!gRecvLine[socket].isEmpty())
        return;
    yield(kNetPassMsecs);
    if (gClosing == -1)
        return;
    for (;;) {
        if (gNetGame == kNetOffline) {
            gNetCode = kCodeGO;
            return;
        }
        if (gNetCode == kCodeGO || gNetCode == kCodeEG || gDataArrived != 0)
            return;
        yield(kNetPassMsecs);
        if (gClosing == -1)
            return;
    }
}

} // namespace

void WaitForNetEvent()
{
    // The whole online game runs inside this wait: meanwhile the table takes
    // clicks. The wait only waits, and the connection's set-up below it looks
    // at its window again when it returns: its passes are passes at rest, in
    // which what was let go of meanwhile is deleted.
    const HandlerAtRest rest;
    gNetEventDone = 0;
    while (gNetGame != kNetOffline) {
        PumpNetMessagesWith(0, YieldAtRest);
        if (gNetGame == kNetOffline)
            return;
        YieldAtRest(kNetPassMsecs);
        if (gClosing == -1)
            return;
        if (gNetEventDone == -1) {
            if (frmVorano.IsLoaded())
                W().Label9(0)->hide();
            return;
        }
    }
}

void PumpNetMessages(int socket) { PumpNetMessagesWith(socket, YieldToEvents); }

void GetMessage(int& socket)
{
    if (socket < 0 || socket >= static_cast<int>(std::size(gRecvLine))) {
        ShowGetMessageProblem(RuntimeError(errSubscript), QStringLiteral("GetMessage-TOP"), socket);
        return;
    }
    try {
        // A caller that has not joined yet is nobody's opponent: a line of
        // its that cannot be used lets it go without a word.
        const bool caller = frmChat.IsLoaded() && frmChat->CallerOn(socket);
        DecodeNetLine(gRecvLine[socket], !caller);
        if (gNetLineBroken != 0) {
            gNetLineBroken = 0;
            gLastNetSocket = socket;
            gRecvLine[socket].clear();
            // Reported already: the connection ends as a lost one.
            if (!caller || !frmChat->LetCallerGo(socket))
                EndBrokenConnection(socket);
            return;
        }
        if (socket == gLastNetSocket && gNetCode == gLastNetCode[socket])
            return;   // a repeat of the line last reacted to on this socket
        gLastNetSocket = socket;
        gRecvLine[socket].clear();
        if (gNetCode == kCodePC)
            gNetEventDone = -1;
    } catch (const RuntimeError& e) {
        ShowGetMessageProblem(e, QStringLiteral("GetMessage-TOP"), socket);
    }

    bool remember = true;
    const bool host = gNetRole != kNetRemote;
    try {
        remember = host ? HostReaction(socket) : RemoteReaction(socket);
    } catch (const RuntimeError& e) {
        ShowGetMessageProblem(e, host ? QStringLiteral("GetMessage-HOST") : QStringLiteral("GetMessage-REMOTE"),
                              socket);
    }
    if (remember)
        gLastNetCode[socket] = gNetCode;
}

void RefuseConnection(int socket)
{
    // Built apart from gNetOut: a line the game is building there meanwhile
    // is left as it is.
    const QString busyLine = QStringLiteral("SY ") + Str(1) + QStringLiteral("#") +
                             QStringLiteral("VERRANO: So you want to play with us? Sorry I'm busy!") +
                             QLatin1Char('\n');
    if (socket <= gSocketCount && frmChat.IsLoaded())
        frmChat->TurnAway(socket, ToAnsi(busyLine));
    if (gNetGame == kNetOffline)
        gNetCode = kCodeGO;
}

void ShowNetStartPrompt()
{
    FrmVorano& w = W();
    const QString start = gGameOver != 0 ? QStringLiteral("Press F2 or choose New Game")
                                         : QStringLiteral("Press F2 or choose New Round");
    w.ShowStatusMsg(start + QStringLiteral(" from the Internet Menu to start the game."));
}

void NetEndGameHandshake()
{
    const AnswerAwaited answer(kCodeEG);
    NetSend(QStringLiteral("EG"), 1);
    while (gNetCode != kCodeEG) {
        PumpNetMessages(0);
        if (gNetCode == kCodeEG)
            return;
        YieldToEvents();
        if (gNetGame == kNetOffline)
            gNetCode = kCodeGO;
        if (gNetCode == kCodeGO || gClosing == -1)
            return;
    }
}

void NetRestartGame()
{
    if (gNetGame == kNetOffline || gNetGame == kNetConnecting) {
        MsgBox(QStringLiteral("You have to connect to another player first!"), vbOKOnly,
               QStringLiteral("Verrano Not Online"));
        return;
    }
    gStateSynced = 1;
    ++gNetFlowStep;
    if (gNetRestart == -1 || gRestoringTurn == -1) {
        NetEndGameHandshake();
        if (gNetGame == kNetOffline || gClosing == -1) {
            gStateSynced = 0;
            gRestoringTurn = 0;
            return;
        }
        RestoreGame(gSaveSlot, kBackupChannel, kRestoreAsStored);
    } else {
        GameMenuCommand(5);
        if (gDialogCancelled == -1) {
            gDialogCancelled = 0;
            gStateSynced = 0;
            return;
        }
        NetEndGameHandshake();
    }
    if (gNetGame == kNetOffline || gClosing == -1 || !frmChat.IsLoaded()) {
        gStateSynced = 0;
        gRestoringTurn = 0;
        return;
    }
    frmChat->SendRecover();
    gStateSynced = 0;
    gRestoringTurn = 0;
    ShowTurnIndicator();
    if (gNetGame == kNetOffline || gClosing == -1)
        return;
    // A state sent where the player to move has no move left ends its round
    // on both tables, as the remote decides from the same state.
    if (EndRoundIfBlocked())
        return;
    if (gTurn == 2)
        frmChat->Opponent();
    else
        EnableHand(true);
}

namespace {
int gAnswersAwaited[kCodeEG + 1] = {};
} // namespace

AnswerAwaited::AnswerAwaited(int code) : code_(code) { ++gAnswersAwaited[code_]; }

AnswerAwaited::~AnswerAwaited() { --gAnswersAwaited[code_]; }

bool AnswerAwaited::Now(int code) { return code >= 0 && code <= kCodeEG && gAnswersAwaited[code] > 0; }

int NextChatMsgCount() { return gChatMsgCount >= 32767 ? 1 : gChatMsgCount + 1; }

void AppendChatLog(const QString& text) { frmChat->Text1->AppendText(text); }

// The chat lines are read in online/modNETChat.cpp, the opponents' records kept
// in online/modNETRecords.cpp.
