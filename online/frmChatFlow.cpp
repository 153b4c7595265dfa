// The online game flow of the chat window: the start of a game or round on
// both sides, the toss, sending the local move and replaying the opponent's,
// and the host's re-sending of the whole game with the remote's rebuilding
// of it. Player 1 is always the local player; every value that names a
// player is mirrored when it crosses the wire.

#include "online/frmChat.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/RecoverPayload.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Sound.h"
#include "platform/Wait.h"
#include "shell/frmSave.h"
#include "shell/modMenuCommands.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <initializer_list>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

FrmVorano& W() { return *frmVorano; }

bool Offline() { return gNetGame == kNetOffline; }

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Waits for a code: each pass one wait step (when pump) and one yield, with
// gNetCode read before and after each. True when the code came; false when
// the wait ended on one of the ending codes, offline, or at the program's close.
// With movesBefore (the count of move lines taken when the wait began), a
// move line taken meanwhile also ends it.
bool WaitForCode(int code, std::initializer_list<int> ending, bool pump = true, int movesBefore = -1)
{
    const auto ended = [&ending] { return Offline() || gClosing == -1 || IsOneOf(gNetCode, ending); };
    const auto done = [code, movesBefore] {
        return gNetCode == code || (movesBefore >= 0 && gNetMovesReceived != movesBefore) ||
               (code == kCodeRS && gRecoverCompleted != 0);
    };
    for (;;) {
        if (done())
            return true;
        if (ended())
            return false;
        if (pump) {
            PumpNetMessages(0);
            if (done())
                return true;
            if (ended())
                return false;
        }
        YieldToEvents();
    }
}

// Whether the player to move (player 2 here) holds a card of value besides
// the one in slot played.
bool OpponentHoldsValue(int value, int played)
{
    for (int s = 1; s <= 4; ++s)
        if (s != played && gHands[2][s] != 0 && CardValue(gHands[2][s]) == value)
            return true;
    return false;
}


// Marks the table as waiting for the opponent's move at a flow step while it lives.
class MoveAwaited {
public:
    explicit MoveAwaited(int step) : before_(gMoveAwaitedAt) { gMoveAwaitedAt = step; }
    ~MoveAwaited() { gMoveAwaitedAt = before_; }
    MoveAwaited(const MoveAwaited&) = delete;
    MoveAwaited& operator=(const MoveAwaited&) = delete;

private:
    int before_;
};

} // namespace

QString NetMoveProblem(const NetMove& move)
{
    if (gTurn != 2 || gRoundOver != 0)
        return QStringLiteral("A move arrived while it was not the other player's turn.");
    if (gCenter[0][0] != 0)
        return QStringLiteral("A move arrived while a card was still in play.");
    if (move.Kind < 1 || move.Kind > 3 || move.Card < 1 || move.Card > 4)
        return QStringLiteral("The move names no valid kind or card.");
    if (gHands[2][move.Card] == 0)
        return QStringLiteral("The move plays hand place %1, which holds no card.").arg(move.Card);
    int selections = 0;
    for (int t = 1; t <= 12; ++t) {
        if (move.Table[t] == 0)
            continue;
        if (gCenter[t][0] == 0)
            return QStringLiteral("The move selects table place %1, which is empty.").arg(t);
        if (move.Table[t] != gCenter[t][0])
            return QStringLiteral("The move selects table place %1 with the wrong value.").arg(t);
        ++selections;
    }
    // The rules decide on the table as it stands, with the opponent's card
    // and its selections as they will be when the move is replayed.
    const RuleTable table = TableNow();
    Selection selected = {};
    for (int t = 1; t <= 12; ++t)
        selected[t] = move.Table[t] != 0 ? -1 : 0;
    const int card = gHands[2][move.Card];
    const int played = CardValue(card);
    switch (move.Kind) {
    case 1:
        if (selections == 0 || !CaptureVerdict(table, played, selected).Allowed)
            return QStringLiteral("The rules do not allow that capture.");
        break;
    case 2:
        if (!BuildValueVerdict(move.Build).Allowed || !OpponentHoldsValue(move.Build, move.Card) || selections == 0 ||
            !BuildSelectionVerdict(table, played, move.Build, selected).Allowed ||
            !BuildSizeVerdict(table, selected).Allowed)
            return QStringLiteral("The rules do not allow that build.");
        break;
    default: {
        if (selections != 0)
            return QStringLiteral("A trail selects no table card.");
        RuleTable withoutBuild = table;
        withoutBuild.OwnBuild = 0;
        if (!TrailVerdict(withoutBuild, card).Allowed)
            return QStringLiteral("The table has no free place for a trail.");
        if (!TrailVerdict(table, card).Allowed)
            return QStringLiteral("The rules do not allow a trail while the player's own build waits.");
        break;
    }
    }
    return QString();
}

void FrmChat::HostGameStart()
{
    FrmVorano& w = W();
    gNetStartDone = 0;
    gDealText.clear();
    w.ShowStatusMsg(kCrLf + QStringLiteral("Waiting for Opponent..."));
    {
        const AnswerAwaited answer(kCodeGS);
        if (!gResumeText.isEmpty()) {
            NetSend(QStringLiteral("GS ") + gResumeText, 1);
            gResumeText.clear();
        } else {
            NetSend(QStringLiteral("GS ") + Str(gGamePoints), 1);
        }
        if (!WaitForCode(kCodeGS, {kCodeGO, kCodeEG}))
            return;
    }

    gDealText.clear();
    for (int i = 1; i <= 52; ++i)
        gDealText += Str(gDeck[0][i]) + QStringLiteral("#");
    gDealText += Str(gPlayerCount) + QStringLiteral("#") + Str(gFirstPlayer) + QStringLiteral("#");
    NetSend(QStringLiteral("DK #") + gDealText, 1);
    const bool acknowledged = WaitForCode(kCodeDK, {kCodeEG}, false);
    gDealText.clear();
    if (acknowledged)
        gNetStartDone = -1;
}

void FrmChat::RemoteGameStart()
{
    gNetStartDone = 0;
    if (gNetCode == kCodeGS) {
        NetSend(QStringLiteral("GS"), 1);
    } else if (gNetCode == kCodeRC) {
        gRecoverCompleted = 0;
        NetSend(QStringLiteral("RC"), 1);
        // The host's first move may come right behind its RS.
        if (!WaitForCode(kCodeRS, {kCodeEG, kCodeGO}) && gRecoverCompleted == 0)
            return;
        PlaySoundEffect(kEffectCapture);
    }
    gNetEventDone = -1;
    if (gRecoverCompleted != 0 && (gNetCode == kCodeRS || gNetCode == kCodePC)) {
        gRecoverCompleted = 0;
        gLastNetCode[0] = kCodeAfterRecovery;
        RedrawTable();
        ShowTurnIndicator();
        // Undo on this side now goes back to the position received.
        if (gTurn == 1)
            SaveTurnSnapshot();
        gNetStartDone = -1;
        return;
    }
    if (gNetCode == kCodeEG)
        return;
    gDealText.clear();
    if (!WaitForCode(kCodeDK, {kCodeGO, kCodeEG}))
        return;
    // The handler took the deck only after checking it is a whole deck.
    gDealParsePos = 0;
    for (int i = 1; i <= 52; ++i)
        gDeck[0][i] = NextDealNumber();
    gStockCount = 52;
    gPlayerCount = NextDealNumber();
    const int first = NextDealNumber();
    gFirstPlayer = first == 1 ? 2 : first == 2 ? 1 : 0;
    NetSend(QStringLiteral("DK"), 1);
    gNetStartDone = -1;
}

void FrmChat::WhoseTurn()
{
    if (gNetRole == kNetHost) {
        gNetOut = QStringLiteral("TR ") + Str(gTurn == 1 ? 2 : 1);
        const int moves = gNetMovesReceived;
        NetSend(gNetOut, 1);
        // The remote's first move, when it starts, may come right behind its answer.
        WaitForCode(kCodeTR, {kCodeGO, kCodeEG}, false, moves);
        return;
    }
    if (!WaitForCode(kCodeTR, {kCodeGO, kCodeEG, kCodeGS}))
        return;
    // The toss as the line carried it, whenever the handler took it.
    gTurn = gNetNumber;
    gFirstPlayer = gTurn;
    NetSend(QStringLiteral("TR"), 1);
    ResetStatusBar();
}

void FrmChat::Move_Transmit_PlayCard()
{
    QPointer<FrmChat> self(this);
    FrmVorano& w = W();
    Command1->setEnabled(false);
    w.Label9(0)->setText(QStringLiteral(" W A I T "));
    w.Label9(0)->adjustSize();
    w.Label9(0)->show();

    gNetOut = QStringLiteral("PC #") + QString::number(gNetMove.Kind) + QStringLiteral("#") +
              QString::number(gNetMove.Card) + QStringLiteral("#") + QString::number(gNetMove.Build) +
              QStringLiteral("#");
    for (int t = 1; t <= 12; ++t)
        gNetOut += QString::number(gNetMove.Table[t]) + QStringLiteral("#");
    const int moves = gNetMovesReceived;
    NetSend(gNetOut, 1);

    const int step = gNetFlowStep;
    // The opponent moves only after its OK: its move may come right behind it.
    if (!WaitForCode(kCodeOK, {kCodeGO, kCodeEG, kCodeGS}, true, moves) || gNetFlowStep != step)
        return;
    if (gNetMovesReceived == moves)
        ClearMoveCode();
    if (gRoundOver == -1 || !StillLoaded(self))
        return;
    Command1->setEnabled(true);
    EnableHand(true);
    w.Label9(0)->hide();
}

void FrmChat::Opponent()
{
    FrmVorano& w = W();
    w.ImgTurn1->hide();
    w.ImgTurn2->show();
    w.lblTurn->setText(kCrLf + gOpponentName + QStringLiteral("'s turn"));

    // A recovery or a move replayed by a wait nested in this one overtakes it.
    const int step = gNetFlowStep;
    const auto ended = [step] {
        return gNetFlowStep != step || Offline() || gClosing == -1 || IsOneOf(gNetCode, {kCodeGO, kCodeEG, kCodeGS});
    };
    // While this waits, a move that arrives is checked as it arrives.
    const MoveAwaited awaited(step);
    for (;;) {
        // The code is read before every step that may sleep until the next event.
        if (gNetCode == kCodePC && gNetFlowStep == step)
            break;
        if (ended())
            return;
        PumpNetMessages(0);
        if (gNetCode == kCodePC && gNetFlowStep == step)
            break;
        if (ended())
            return;
        YieldToEvents();
        if (gTurn == 1 || gNetFlowStep != step)
            return;
    }
    ++gNetFlowStep;
    // The move is checked against this table's rules before any of it is
    // replayed; one that does not fit ends the connection.
    const NetMove move = gNetMove;
    const QString problem = NetMoveProblem(move);
    if (!problem.isEmpty()) {
        DropBrokenConnection(errInvalidCall, QStringLiteral("Opponent"), problem);
        return;
    }
    NetSend(QStringLiteral("OK"), 1);

    gBusy = -1;
    if (move.Kind != 3)
        for (int t = 1; t <= 12; ++t)
            gSelected[t] = move.Table[t];
    if (move.Kind == 2) {
        gBuildValue = move.Build;
        w.lblMessage->setText(QStringLiteral("*** BUILDING: ") + Str(gBuildValue));
        Pause(gThinkDelay);
    }
    PlayHandCard(move.Card + 4 * gTurn - 4);
    Pause(gThinkDelay);
    for (int t = 1; t <= 12; ++t) {
        if (gSelected[t] == 0)
            continue;
        SelectCenterCard(t);
        Pause(gThinkDelay);
    }
    switch (move.Kind) {
    case 1:
        CaptureSelected(gTurn);
        PlaceCenterCards();
        break;
    case 2:
        if (CheckBuildSelection() != 0)
            MakeBuild();
        PlaceCenterCards();
        gBuildValue = 0;
        break;
    default:
        PlaceOnFreeSpot();
        break;
    }
    ClearMoveCode();
    Pause(gThinkDelay);
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    gLastPile = 0;
    gBuildCard = 0;
    gBuildKind[0] = kPlainCard;

    if (gNetCode == kCodeGO || gClosing == -1 || Offline()) {
        gBusy = 0;
        return;
    }
    ++gTurnCount;
    gTurn = 1;
    PlaySoundEffect(kEffectTurnPasses);
    w.ImgTurn1->show();
    w.ImgTurn2->hide();

    if (!OpenTurn())
        return;
    SaveTurnSnapshot();
    gBusy = 0;
    EnableHand(true);
    if (gClosing != -1)
        w.lblTurn->setText(kCrLf + QStringLiteral("Your turn"));
}

void FrmChat::SendRecover()
{
    FrmVorano& w = W();
    w.ShowStatusMsg(kCrLf + QStringLiteral("Waiting for opponent..."));
    gChatMsgCount = NextChatMsgCount();
    QString notice;
    if (gNetRestart != 0) {
        notice = QStringLiteral("VERRANO: Host has restarted this game.");
        gNetRestart = 0;
    } else if (gRestoringTurn == -1) {
        notice = QStringLiteral("VERRANO: Host has backed up to the previous turn.");
        gNetRestore = 0;
    } else if (gNetRestore == -1) {
        notice = QStringLiteral("VERRANO: This is a secure saved game, saved as: ") + gMessage;
        gNetRestore = 0;
    } else {
        notice = QStringLiteral("VERRANO: This is NOT a secure saved game.");
        gNetRestore = 0;
    }
    NetSend(QStringLiteral("SY ") + Str(gChatMsgCount) + QStringLiteral("#$-") + notice, 1);

    gDealText = RecoverPayloadText(LiveGameState());
    NetSend(QStringLiteral("RC ") + gDealText, 1);
    if (!WaitForCode(kCodeRC, {}))
        return;
    NetSend(QStringLiteral("RS"), 1);
    w.StatusMsg->hide();
    PlaySoundEffect(kEffectCapture);
    RedrawTable();
    gDealText.clear();
    w.lblTurn->clear();
}

void FrmChat::GetRecover()
{
    // Read apart from the game first: a state that does not hold together
    // changes nothing and ends the connection.
    RecoverPayload received;
    const QString problem = ReadRecoverPayload(gDealText, received);
    if (!problem.isEmpty()) {
        gDealText.clear();
        DropBrokenConnection(errInvalidCall, QStringLiteral("GetRecover"), problem);
        return;
    }
    FrmVorano& w = W();
    // The host does not send the game's time: a round under way here keeps
    // its clock, any other state counts from its arrival.
    const bool roundClockRuns = gRoundOver == 0 && gGameStart.isValid();
    ClearTable();
    if (gSoundOff != kSoundOff)
        PlaySoundFile(gDataPath + QStringLiteral("~121.tmp"));
    gStateSynced = 1;
    gDealParsePos = 0;
    ApplyRecoverPayload(received);
    ShowTurnIndicator();
    if (roundClockRuns)
        w.Timer1->start();
    else
        StartGameClock();
    gGameOver = 0;
    UpdateStatusBar(true);
    gDealText.clear();
    if (gTurn == 1)
        EnableHand(true);
}
