#include "game/modPlay.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modRules.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "shell/frmTip.h"

#include <QApplication>

namespace {

const QString kApp = QStringLiteral("Brindlow");
const QString kOptions = QStringLiteral("Verrano-Options");

FrmVorano& W() { return *frmVorano; }

int StoredSampleGame() { return GetSetting(kApp, kOptions, gPlayerName, QStringLiteral("0")).toInt(); }

// Where a selected pile is raised to: 30 pixels towards the middle, on row 350
// (300 in the compact layout), in front of the others.
void RaisePile(int index)
{
    PictureBox* box = W().picCenter(index);
    box->Move(gCenterPos[index][0] + (index <= 6 ? 30 : -30), gCompactLayout == -1 ? 300 : 350);
    box->ZOrder(0);
}

void DropPile(int index)
{
    W().picCenter(index)->Move(gCenterPos[index][0], gCenterPos[index][1] - (gCompactLayout == -1 ? kCompactShift : 0));
}

// The opponent's refused trail: its card goes back to the first free hand
// slot (the human's is taken back by undoing to the start of the turn).
void ReturnCardToHand()
{
    for (int s = 1; s <= 4; ++s) {
        if (gHands[gTurn][s] == 0) {
            gHands[gTurn][s] = gCenter[gLastPile][1];
            break;
        }
    }
    gCenter[gLastPile][0] = 0;
    gCenter[gLastPile][1] = 0;
    gPileCount[gLastPile] = 0;
    W().picCenter(gLastPile)->hide();
    RedrawTable();
}

void CancelBuild()
{
    gBuildCard = 0;
    W().lblCombineSelected->hide();
    W().lblMessage->clear();
}

// A click on the table counts while the human is to move and nothing else
// runs: not during an action, nor inside the wait of another click's move.
bool TableTakesClicks() { return gBusy != -1 && gTurn == 1 && HandlersRunning() == 1; }

} // namespace

void NewGame()
{
    FrmVorano& w = W();
    const bool online = gNetGame != kNetOffline;
    gRoundOver = 0;
    w.cmdDeal->hide();
    w.cmdUndo->hide();
    w.cmdDone->hide();
    // The remote keeps the whole state it has just received.
    const bool received = gNetGame != kNetOffline && gNetRole != kNetHost && gNetCode == kCodeRC;
    if (!received)
        ClearTable();
    gTurnCount = 0;
    HideScoreDisplay();
    gBusy = -1;

    if (gTutorialMode == -1)
        RandomizeRepeatable(2);
    else
        Randomize();

    if (gSampleMode == -1 && gTutorialMode == 0) {
        gSampleGameNo = StoredSampleGame();
        if (gGameOver == -1) {
            gRoundsPlayed = 0;
            ++gSampleGameNo;
            if (gSampleGameNo > 10) {
                MsgBox(QStringLiteral("How are you doing so far? You've played 10 different games.\r\n\r\n"
                                      "Out of the 10 sample games, 5 of them are winnable if you play your cards "
                                      "right!\r\n\r\nDon't forget to read the User's Manual for helpful "
                                      "information about improving your game."),
                       vbInformation, QStringLiteral("Sample Games"));
                gSampleGameNo = 1;
            }
            gFirstPlayer = 0;
        }
        if (gSampleGameNo == 0)
            gSampleGameNo = 1;
        RandomizeRepeatable(gSampleGameNo * 6 - 5 + gRoundsPlayed);
        SaveSetting(kApp, kOptions, gPlayerName, QString::number(gSampleGameNo));
    }

    if (gGameOver == -1) {
        ResetGameTotals();
        ResetStatusBar();
    }
    if (gNetGame != kNetOffline && gNetRole != kNetHost) {
        frmChat->RemoteGameStart();
    } else {
        ShuffleDeck();
        if (gNetGame != kNetOffline)
            frmChat->HostGameStart();
    }
    // A start the other side did not complete deals nothing: the clean-up, the
    // recovery or the next start takes over. Nor does one whose connection has
    // ended meanwhile go on as a game against the computer.
    if (online && (gNetGame == kNetOffline || gNetStartDone == 0)) {
        gBusy = 0;
        return;
    }
    w.StatusMsg->hide();
    if (gStateSynced != 0) {
        gStateSynced = 0;
        // A whole state received may leave the player to move without a
        // move: the round ends here as it does on the host's table.
        EndRoundIfBlocked();
    } else {
        StartRound();
    }
    if (gClosing == -1 || (online && gNetGame == kNetOffline)) {
        gBusy = 0;
        return;
    }

    if (gTurn == 2) {
        w.ImgTurn2->show();
        if (gTutorialMode == 0) {
            if (gNetGame != kNetOffline)
                frmChat->Opponent();
            else
                ComputerTurn();
        }
        if (gClosing == -1)
            return;
        w.ImgTurn1->setVisible(gTurn == 1);
        w.ImgTurn2->setVisible(gTurn == 2);
    } else if (gTurn == 1) {
        w.ImgTurn1->show();
    }
    if (gTutorialMode == -1)
        EnableHand(false);
    gBusy = 0;
}

namespace {

void HandBoxClicked(int index, int button)
{
    FrmVorano& w = W();
    // Nothing in the hands is played while the opponent moves or an action runs.
    if (!TableTakesClicks())
        return;
    // An empty hand slot holds nothing to play.
    const int player = index <= 4 ? 1 : 2;
    if (gHands[player][index - 4 * (player - 1)] == 0)
        return;
    if (gNetGame == kNetOffline)
        w.lblMessage->clear();
    if (index > 4) {
        QApplication::beep();
        return;
    }
    if (gCenter[0][0] != 0) {
        ShowRuleMessage(kRuleCardAlreadyInPlay);
        return;
    }
    if (button == vbRightButton || gBuildCard != 0) {
        w.lblTurn->clear();
        if (gBuildCard == 0) {
            if (CheckHandForBuild() == 0)
                return;
            gBuildCard = index;
            PictureBox* box = w.picPlay(index);
            w.lblCombineSelected->move(box->Left() - 5, box->Top() - 5);
            w.lblCombineSelected->show();
            w.lblCombineSelected->stackUnder(box);
            w.lblMessage->setText(QStringLiteral("COMBINING to form a build. Right-click your hand card that is able "
                                                 "to capture the BUILD you are creating."));
            Pause(0.1F);
            return;
        }
        if (index == gBuildCard) {
            CancelBuild();
            return;
        }
        gBuildValue = CardValue(gHands[1][index]);
        const int combined = CardValue(gHands[1][gBuildCard]);
        const RuleVerdict declared = DeclareBuildVerdict(TableNow(), gBuildValue, combined);
        if (!declared.Allowed) {
            CancelBuild();
            ShowVerdict(declared);
            return;
        }
        w.lblMessage->setText(QStringLiteral("BUILDING :") + Str(gBuildValue) +
                              QStringLiteral("\r\nSelect the table card(s) you wish to combine with your card in "
                                             "play to create this Build."));
        w.lblCombineSelected->hide();
        index = gBuildCard;
    }
    if (gNetGame != kNetOffline)
        gNetMove.Card = index;
    PlayHandCard(index);
}

void TablePileClicked(int index, int button)
{
    if (button == vbRightButton && gBuildKind[index] != kPlainCard) {
        ViewBuildPile(index);
        return;
    }
    if (button == vbLeftButton) {
        W().lblMessage->clear();
        SelectCenterCard(index);
    }
}

} // namespace

void HandBoxMouseDown(int index, int button)
{
    RunHandler([index, button] { HandBoxClicked(index, button); });
}

void TablePileMouseDown(int index, int button)
{
    RunHandler([index, button] {
        if (TableTakesClicks())
            TablePileClicked(index, button);
    });
}

void SelectCenterCard(int index)
{
    if (gTurn == 1 && gCenter[0][0] == 0)
        return;
    if (index != gLastPile || gTurn == 2) {
        if (gSelected[index] != 0 && gTurn <= 1) {
            gSelected[index] = 0;
            DropPile(index);
        } else {
            gSelected[index] = gCenter[index][0];
            RaisePile(index);
        }
        return;
    }
    if (gBuildCard != 0 && MsgBox(QStringLiteral("Cancel the build?"), vbYesNo) == vbYes) {
        gBuildCard = 0;
        gUndoRequested = -1;
        UndoMove();
    }
}

namespace {

int gMoveDepth = 0;   // moves under way, each inside a wait of the one before

} // namespace

MoveUnderWay::MoveUnderWay() { ++gMoveDepth; }
MoveUnderWay::~MoveUnderWay() { --gMoveDepth; }
bool MoveRunning() { return gMoveDepth > 0; }

void EndTurnClick()
{
    RunHandler([] {
        if (!TableTakesClicks() || gCenter[0][0] == 0)
            return;
        const MoveUnderWay underWay;
        W().cmdDone->hide();
        EndTurn();
        if (TurnDone == 0)
            W().cmdDone->show();
    });
}

void UndoClick()
{
    RunHandler([] {
        if (!TableTakesClicks())
            return;
        gUndoRequested = -1;
        UndoMove();
    });
}

bool EndRoundIfBlocked()
{
    if (gRoundOver != 0 || (gTurn != 1 && gTurn != 2))
        return false;
    ComputerState st;
    ReadHandAndTable(st);
    if (HasLegalMove(st))
        return false;
    EndBlockedRound();
    return true;
}

bool OpenTurn()
{
    if (gTurn == gFirstPlayer) {
        ++gPlayNumber;
        if (gPlayNumber > 4) {
            DealCards();
            if (gRoundOver == -1)
                return false;
            AnimateDeal();
            gPlayNumber = 1;
        }
    }
    // The same position ends the round on both sides when nobody can move.
    return !EndRoundIfBlocked();
}

QString BlockedRoundReason(int player, bool tableFull, bool holdsCards, const QString& opponent)
{
    const QString whose = player == 1            ? QStringLiteral("your")
                          : opponent.isEmpty() ? QStringLiteral("my")
                                               : opponent + QStringLiteral("'s");
    QString why;
    if (!holdsCards) {
        why = player == 1            ? QStringLiteral("You have")
              : opponent.isEmpty() ? QStringLiteral("I have")
                                   : opponent + QStringLiteral(" has");
        why += QStringLiteral(" no card left to play");
    } else if (tableFull) {
        why = QStringLiteral("The table is full and none of ") + whose + QStringLiteral(" cards can capture or build");
    } else {
        why = QStringLiteral("None of ") + whose + QStringLiteral(" cards can be played");
    }
    return why + QStringLiteral(": the round ends here.");
}

void EndBlockedRound()
{
    FrmVorano& w = W();
    bool full = true;
    for (int t = 1; t <= 12; ++t)
        full = full && gCenter[t][0] != 0;
    bool holds = false;
    for (int s = 1; s <= 4; ++s)
        holds = holds || (gTurn >= 1 && gTurn <= 2 && gHands[gTurn][s] != 0);
    const QString why =
        BlockedRoundReason(gTurn, full, holds, gNetGame != kNetOffline ? gOpponentName : QString());
    gBuildCard = 0;
    gBuildValue = 0;
    w.lblCombineSelected->hide();
    w.cmdDone->hide();
    w.cmdUndo->hide();
    gRoundOver = -1;
    EndRound(why);
}

void EndTurn()
{
    FrmVorano& w = W();
    TurnDone = 0;
    if (gBuildCard != 0) {
        const RuleVerdict size = BuildSizeVerdict(TableNow(), gSelected);
        if (gBuildValue == 0 || ShowVerdict(size) == 0 || CheckBuildSelection() == 0) {
            ResetSelections();
            gSelected[0] = 0;
            return;
        }
        if (gNetGame != kNetOffline) {
            gNetMove.Kind = 2;
            gNetMove.Build = gBuildValue;
        }
        MakeBuild();
        if (gTableFull == -1) {
            ResetSelections();
            gSelected[0] = 0;
            return;
        }
        PlaceCenterCards();
        gBuildCard = 0;
        gBuildValue = 0;
    } else if (CheckCapture() != 0) {
        if (gNetGame != kNetOffline)
            gNetMove.Kind = 1;
        CaptureSelected(gTurn);
        PlaceCenterCards();
    } else {
        ResetSelections();
        if (gSelected[0] != 0) {
            gSelected[0] = 0;
            return;
        }
        // A trail onto a full table is refused where the card would be laid.
        if (TrailVerdict(TableNow(), gCenter[gLastPile][1]).Message == kRuleOwnBuildOnTable) {
            if (gTurn == 1) {
                gUndoRequested = -1;
                UndoMove();
            } else {
                ReturnCardToHand();
            }
            TurnDone = -1;
            ShowRuleMessage(kRuleOwnBuildOnTable);
            return;
        }
        if (gNetGame != kNetOffline) {
            gNetMove.Kind = 3;
            gNetMove.Build = 0;
            std::fill(std::begin(gNetMove.Table), std::end(gNetMove.Table), 0);
        }
        PlaceOnFreeSpot();
        if (gTableFull == -1)
            return;
    }

    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    gLastPile = 0;
    gBuildCard = 0;
    w.lblMessage->clear();
    gBuildKind[0] = kPlainCard;
    TurnDone = -1;

    if (gTurn == 1) {
        w.cmdDone->hide();
        w.cmdUndo->hide();
        if (gNetGame != kNetOffline) {
            const int step = gNetFlowStep;
            frmChat->Move_Transmit_PlayCard();
            // A connection lost meanwhile has been cleaned up, and a new start
            // or a recovery from the host takes over: no turn passes.
            if (gNetGame == kNetOffline || gClosing == -1 || gNetFlowStep != step)
                return;
        }
        gTurn = 2;
    } else {
        gTurn = 1;
        ++gTurnCount;
        w.lblTurn->setText(QStringLiteral("\r\nYour turn"));
    }
    PlaySoundEffect(kEffectTurnPasses);
    w.ImgTurn1->setVisible(gTurn == 1);
    w.ImgTurn2->setVisible(gTurn == 2);

    if (!OpenTurn())
        return;
    if (gTurn == 1)
        SaveTurnSnapshot();
    gBusy = 0;
    EnableHand(true);
    if (gNetGame == kNetOffline)
        Pause(0.5F);
    if (gTutorialMode == -1) {
        // The tutorial moves the computer when the player asks for the next
        // tip; meanwhile the table says that it is not the player's turn.
        EnableHand(false);
        if (gTurn == 2)
            ShowTurnIndicator();
        if (frmTip.IsLoaded())
            frmTip->cmdNextTip->setEnabled(true);
        W().imgTip->hide();
        return;
    }
    if (gTurn == 2) {
        if (gNetGame != kNetOffline)
            frmChat->Opponent();
        else
            ComputerTurn();
    }
}
