#include "shell/modMenuCommands.h"

#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "game/frmPic.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/RuntimeError.h"
#include "shell/frmAbout.h"
#include "shell/frmMatch.h"
#include "shell/frmMenu.h"
#include "shell/frmName.h"
#include "shell/frmOptions.h"
#include "shell/frmSave.h"
#include "shell/frmScores.h"
#include "shell/frmSpeed.h"
#include "shell/frmTip.h"
#include "shell/modBackground.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

const QString kManualHomeAddress = QStringLiteral("help:contents");
const QString kMachineAddressesAddress = QStringLiteral("help:addresses");

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void HideMenuBar()
{
    if (frmVorano.IsLoaded())
        frmVorano->picPanel->hide();
}

// Clears a flag when the command ends, however it ends.
class ClearOnExit {
public:
    explicit ClearOnExit(int& flag) : flag_(flag) {}
    ~ClearOnExit() { flag_ = 0; }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    int& flag_;
};

// A record that cannot be read or written is reported: the player is never
// left believing a game was saved or restored.
template <class F>
void ReportingRecordErrors(F&& step)
{
    try {
        step();
    } catch (const RuntimeError& e) {
        ShowProblemBox(e.Number(), e.Description());
    }
}

void SaveGame()
{
    gDialogCancelled = 0;
    gKeysArmed = -1;
    if (gTurn == 0) {
        gMessage = QStringLiteral("There's no game to save!");
        gMsgResult = MsgBox(gMessage, vbOKOnly, QStringLiteral("Unable to Save"));
        return;
    }
    frmSave->LoadForm(0);
    frmSave->ShowModal();
    if (gDialogCancelled == -1) {
        gDialogCancelled = 0;
        return;
    }
    if (gSaveSlot < kFirstSaveSlot || gSaveSlot > kLastSaveSlot)
        return;
    ReportingRecordErrors([] {
        GameToRecord();
        gGameRecord.Description = SaveDescriptionField(gSaveDescription);
        PutGameRecord(gSaveSlot);
        // The start of the round belongs with the saved game.
        GetGameRecord(kRoundStartRecord);
        PutGameRecord(SavedRoundStartRecord(gSaveSlot));
    });
}

void RestoreSavedGame()
{
    gDialogCancelled = 0;
    gKeysArmed = -1;
    frmSave->LoadForm(1);
    frmSave->ShowModal();
    if (gDialogCancelled == -1)
        return;   // the flag stays set for the online caller
    if (gSaveSlot == kPreviousTurnBox) {
        if (gTurnCount == 0) {
            if (gDevMode == -1) {
                gTurnCount = static_cast<int>(LeadingNumber(InputBox(QStringLiteral("TurnCount 1 or 2?"))));
            } else {
                MsgBox(QStringLiteral("No move to restore!"), vbCritical, QStringLiteral("Previous Turn"));
                return;
            }
        }
        gRestoringTurn = -1;
        if (gTurnCount % 2 == 0)
            gSaveSlot = 12;
    }
    ClearOnExit clear(gRestoringTurn);
    if (frmVorano->cmdDeal->isVisible())
        frmVorano->cmdDeal->hide();
    ReportingRecordErrors([] { RestoreGame(gSaveSlot, kBackupChannel, kRestoreAsStored); });
}

void PreviousTurn()
{
    if (gTurnCount == 0 && gDevMode != -1) {
        MsgBox(QStringLiteral("No previous turn to backup to."), vbInformation, QStringLiteral("Previous Turn"));
        return;
    }
    gRestoringTurn = -1;
    ClearOnExit clear(gRestoringTurn);
    ReportingRecordErrors([] {
        RestoreGame(gTurnCount % 2 != 0 ? kEvenTurnSnapshot : kOddTurnSnapshot, kBackupChannel, kRestoreAsStored);
    });
}

void AddBackground()
{
    try {
        const QString chosen = ShowOpen(QStringLiteral("Add Background Picture"),
                                        QStringLiteral("Pictures (*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp"), gDocsPath);
        if (chosen.isEmpty())
            return;
        const QString title = QFileInfo(chosen).fileName();
        const QString target = BackgroundFolder() + QLatin1Char('/') + title;
        if (QFileInfo(chosen).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) !=
            0) {
            // Copied beside the target first, then put in its place in one
            // step: a failed copy leaves a picture of that name as it was.
            const QString part = target + QStringLiteral(".part");
            QFile::remove(part);
            if (!QFile::copy(chosen, part)) {
                QFile::remove(part);
                RaiseError(errPathFileAccess, QStringLiteral("The picture could not be copied to ") +
                                                  QDir::toNativeSeparators(BackgroundFolder()));
            }
            if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
                QFile::remove(part);
                RaiseError(errPathFileAccess, QStringLiteral("The picture could not be copied to ") +
                                                  QDir::toNativeSeparators(BackgroundFolder()));
            }
        }
        LoadBackgroundList();
        int b = 1;
        while (b <= gBackgroundCount && gBackgroundFiles.value(b) != title)
            ++b;
        gTableBackground = b - 1;
        CycleBackground(kTableTarget, gTableBackground, 40);
    } catch (const RuntimeError& e) {
        if (e.Number() == errCancel)
            return;
        ShowProblemBox(e.Number(), e.Description());
    }
}

// Exit does nothing while a deal or the computer's turn runs: offline, from
// the End Turn button until the computer has replied and paused after its
// move. The window's close box waits for the action instead, and closes the
// program after it.
bool ExitRefused() { return gBusy == -1 || (gNetGame == kNetOffline && MoveRunning()); }

bool OnlineHelpRefused(int item)
{
    if (gNetGame == kNetOffline || gDevMode == -1)
        return false;
    if (item == 1 || item == 2) {
        MsgBox(QStringLiteral("The tutorial and Sample Games are not available while playing online."), vbInformation,
               QStringLiteral("Verrano Online"));
        return true;
    }
    if (item == 3 || (item == 6 && gRoundOver == 0)) {
        MsgBox(QStringLiteral("This feature is not available during an ongoing Internet game.") + kCrLf +
                   QStringLiteral("It tends to make opponents unhappy."),
               vbInformation, QStringLiteral("Internet Game Ongoing"));
        return true;
    }
    return false;
}

// The connection's wait lasts until the first game starts, and the whole
// online game runs inside it: started under another action (a deal's pause, a
// card's slide, the computer's turn, the round's breakdown, a box), it would
// keep that action from returning for as long as the connection lasts, and
// what waits for the action would wait as long. So going online is refused
// while another action runs, nothing is kept for later, and the player is
// told to start it again once the table is free; the text goes when it is.
//
// Every action that marks the game busy (a new game, a deal, the computer's
// turn) runs inside the handler of the click, key or command that started it
// and ends before that handler returns, so a key or command that comes
// meanwhile is a second handler at work: HandlersRunning() > 1 holds for it,
// and gBusy adds nothing.
bool OnlineStartRefused()
{
    if (gNetGame != kNetOffline || HandlersRunning() <= 1)
        return false;
    if (frmVorano.IsLoaded()) {
        frmVorano->ShowStatusMsg(kOnlineStartRefusedText);
        WhenAllHandlersDone([] {
            if (frmVorano.IsLoaded() && frmVorano->StatusMsg->text() == kOnlineStartRefusedText)
                frmVorano->StatusMsg->hide();
        });
    }
    return true;
}

} // namespace

const QString kOnlineStartRefusedText =
    QStringLiteral("Please wait until the game has finished what it is doing, then start the Internet game again.");

QString SaveDescriptionField(const QString& description)
{
    return description.left(30).leftJustified(30, QLatin1Char(' '));
}

bool ReplacesGame(int menu, int item)
{
    switch (menu) {
    case kGameMenu: return item == 0 || item == 1 || item == 2 || item == 5 || item == 7 || item == 8;
    case kInternetMenu: return item == 4 || item == 6 || item == 7 || item == 9 || item == 10;
    case kHelpMenu: return item == 1 || item == 2;
    default: return false;
    }
}

void RunMenuCommand()
{
    switch (gMenuNo) {
    case kGameMenu: GameMenuCommand(gMenuItem); break;
    case kSettingsMenu: SettingsMenuCommand(gMenuItem, 0); break;
    case kInternetMenu: InternetMenuCommand(gMenuItem); break;
    case kHelpMenu: HelpMenuCommand(gMenuItem, gMenuItem == 9 ? frmPic->iNetChoice : 0); break;
    default: break;
    }
}

void GameMenuCommand(int item)
{
    HideMenuBar();
    if ((gBusy == -1 && ReplacesGame(kGameMenu, item)) || (item == 12 && ExitRefused()))
        return;
    switch (item) {
    case 0: NewGame(); break;
    case 1:
        gDialogCancelled = 0;
        frmMatch->ShowModal();
        if (gDialogCancelled == -1) {
            gDialogCancelled = 0;
            return;
        }
        if (gGameOver == -1)
            NewGame();
        break;
    case 2:
        frmName->ShowModal();
        if (frmVorano.IsLoaded()) {
            frmVorano->activateWindow();
            frmVorano->setFocus();
        }
        break;
    case 4: SaveGame(); break;
    case 5: RestoreSavedGame(); break;
    case 7: PreviousTurn(); break;
    case 8:
        gSaveSlot = 13;
        ReportingRecordErrors([] { RestoreGame(kRoundStartRecord, kBackupChannel, kRestoreAsStored); });
        break;
    case 10: frmScores->Show(); break;
    case 12: frmVorano.Unload(); break;
    default: break;
    }
}

void SettingsMenuCommand(int item, int /*choice*/)
{
    HideMenuBar();
    switch (item) {
    case 0:
        frmSpeed->ShowModal();
        frmSpeed.Unload();
        break;
    case 3: frmOptions->ShowModal(); break;
    case 5: CycleBackground(kTableTarget, gTableBackground, 32); break;
    case 6: CycleBackground(kWindowTarget, gWindowBackground, 32); break;
    case 7: AddBackground(); break;
    case 9:
        if (gCompactLayout != 0) {
            LayoutTable();
            SizeTableAndLabels();
        } else {
            LayoutCompact();
        }
        break;
    default: break;   // 1: the sound pop-up of the drop-down has switched the effects already
    }
}

void HelpMenuCommand(int item, int choice)
{
    HideMenuBar();
    if (OnlineHelpRefused(item))
        return;
    if (gBusy == -1 && ReplacesGame(kHelpMenu, item))
        return;
    switch (item) {
    case 0: ShowHelp(); break;
    case 1: frmTip->Show(); break;
    case 2:
        gSampleMode = -1;
        gGameOver = -1;
        GameMenuCommand(0);
        break;
    case 3:
        gShowOpponentCards = gShowOpponentCards == -1 ? 0 : -1;
        ShowOpponentHand(gShowOpponentCards == -1);
        break;
    case 5:
        if (frmVorano.IsLoaded())
            frmVorano->StatusBar1->setVisible(frmVorano->StatusBar1->isHidden());
        break;
    case 6: ScoreRound(); break;
    case 7:
        // The menu is the player's first action as much as a key is: the
        // summary shows even when no key has been pressed yet.
        gKeysArmed = -1;
        HandleShortcutKey(32, 0);
        break;
    case 9:
        if (choice == 1)
            gMessage = kManualHomeAddress;
        else if (choice == 2)
            gMessage = kMachineAddressesAddress;
        else
            return;
        OpenInBrowser(gMessage);
        break;
    case 10: frmAbout->ShowModal(); break;
    default: break;
    }
}

void InternetMenuCommand(int item)
{
    HideMenuBar();
    if (gBusy == -1 && ReplacesGame(kInternetMenu, item))
        return;
    switch (item) {
    case 0:
        if (OnlineStartRefused())
            return;
        frmChat->SetupInternet();
        if (gNetGame == kNetOffline)
            frmChat.Unload();
        break;
    case 1: frmScores->Show(); break;
    case 3:
        if (gTurn != 0 && gNetGame != kNetOffline) {
            GameMenuCommand(4);
        } else {
            gMessage = QStringLiteral("There's no Internet game to save!");
            gMsgResult = MsgBox(gMessage, vbOKOnly, QStringLiteral("Verrano Online"));
        }
        break;
    case 4: NetRestartGame(); break;
    case 6:
        if (gRoundOver == -1) {
            MsgBox(QStringLiteral("No previous turn to restore!"), vbCritical);
        } else if (gTurnCount != 0) {
            gRestoringTurn = -1;
            gSaveSlot = gTurnCount % 2 != 0 ? 11 : 12;
            NetRestartGame();
        }
        break;
    case 7:
        if (gTurnCount == 0) {
            MsgBox(QStringLiteral("No current game to restart! Start a new game."), vbCritical,
                   QStringLiteral("Verrano Online Game"));
        } else if (MsgBox(QStringLiteral("Start this game over from the beginning?"), vbOKCancel,
                          QStringLiteral("Restart Game")) == vbOK) {
            gNetRestart = -1;
            gSaveSlot = 13;
            NetRestartGame();
        }
        break;
    case 9: GameMenuCommand(0); break;
    case 10: GameMenuCommand(1); break;
    default: break;
    }
}
