/*
 * Turns key presses into game commands. A filter on the whole application picks out the presses
 * meant for one window, converts them and passes them to HandleShortcutKey. That handles the space
 * bar and Escape itself, then lets the exact mix of Shift, Ctrl and Alt choose one of four key
 * tables, which mostly call the menu handlers. The tables read the shared flags for network play,
 * the turn and running actions to decide whether some of the keys count.
 */
#include "game/modKeys.h"

#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/PictureBox.h"
#include "platform/Random.h"
#include "platform/RuntimeError.h"
#include "shell/frmMenu.h"
#include "shell/modBackground.h"
#include "shell/modMenuCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kF1 = 112;
constexpr int kF2 = 113;
constexpr int kF3 = 114;
constexpr int kF4 = 115;
constexpr int kF5 = 116;
constexpr int kF6 = 117;
constexpr int kF7 = 118;
constexpr int kF8 = 119;
constexpr int kF9 = 120;
constexpr int kF11 = 122;
constexpr int kF12 = 123;

// The developer's names, in exact letter case.
bool IsDeveloper(const QString& name)
{
    return name == QStringLiteral("Zevi") || name == QStringLiteral("Vizova Zevi");
}

// True from the moment a connection is being set up, not only once two copies are joined, because
// kNetConnecting also differs from kNetOffline.
bool Hosting() { return gNetGame != kNetOffline && gNetRole == kNetHost; }

// A step of the keyboard whose run-time error is passed over: the next key
// works as before.
template <class F>
void Step(F&& step)
{
    // Only RuntimeError is caught here; other exceptions go on to the caller, and whatever the
    // step changed before the error stays changed.
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

void PlainKey(int keyCode)
{
    switch (keyCode) {
    case kF1: HelpMenuCommand(0, 0); break;
    case kF2:
        if (gNetGame == kNetOffline || Hosting())
            GameMenuCommand(0);
        break;
    case kF3: GameMenuCommand(1); break;
    case kF4:
        if (gNetGame == kNetOffline)
            GameMenuCommand(7);
        else if (Hosting())
            InternetMenuCommand(6);
        break;
    case kF5: SettingsMenuCommand(0, 0); break;
    case kF6: SettingsMenuCommand(3, 0); break;
    case kF7: HelpMenuCommand(2, 0); break;
    case kF8: GameMenuCommand(10); break;
    case kF9: InternetMenuCommand(0); break;
    case kF11: HelpMenuCommand(5, 0); break;
    case kF12: GameMenuCommand(12); break;
    case vbKeyUp:
    case vbKeyDown: CycleBackground(kTableTarget, gTableBackground, keyCode); break;
    case vbKeyBack:
    case vbKeyDelete:
        // The move in progress is taken back, never while an action runs.
        if (gNetGame == kNetOffline && gTurn == 1 && gBusy != -1) {
            gUndoRequested = -1;
            UndoMove();
        }
        break;
    default: break;
    }
}

void CtrlKey(int keyCode)
{
    switch (keyCode) {
    case vbKeyUp:
    case vbKeyDown: CycleBackground(kWindowTarget, gWindowBackground, keyCode); break;
    case vbKeyBack:
        // While hosting this backs up to the previous turn as F4 does.
        if (gNetGame == kNetOffline)
            GameMenuCommand(7);
        else if (Hosting())
            InternetMenuCommand(6);
        break;
    case kF2:
        if (gBusy == -1)
            break;
        if (MsgBox(QStringLiteral("Restart this game?"), vbYesNo, QStringLiteral("Restart")) == vbYes) {
            gSaveSlot = 13;
            RestoreGame(kRoundStartRecord, kBackupChannel, kRestoreAsStored);
        }
        break;
    case kF5:
        if (MsgBox(QStringLiteral("Randomize?"), vbYesNo, QStringLiteral("Random")) == vbYes)
            Randomize();
        break;
    case kF8: ScoreRound(); break;
    case 'K': ShowOpponentHand(true); break;
    case 'H': ShowOpponentHand(false); break;
    case 'S': GameMenuCommand(4); break;
    case 'R':
        GameMenuCommand(5);
        gDialogCancelled = 0;
        break;
    case 'P': GameMenuCommand(2); break;
    case kF11: HelpMenuCommand(6, 0); break;
    case vbKeyDelete: MsgBox(QStringLiteral("What are you trying to Delete?"), vbOKOnly); break;
    default: break;
    }
}

void CtrlShiftKey(int keyCode)
{
    switch (keyCode) {
    case kF8:
        if (IsDeveloper(gPlayerName))
            gDevMode = gDevMode == -1 ? 0 : -1;
        break;
    case 'S': {
        // Accepting the suggested 0, or typing anything that is not a number in range, gives 0 and
        // ends the command without a change.
        const int n = TypedRecordNumber(InputBox(QStringLiteral("Enter a slot number to save this game (31-)"),
                                                 QStringLiteral("Tutorial Game"), QStringLiteral("0")));
        if (n == 0)
            break;
        // Caught here so that the player sees why saving failed; Step would pass over the same
        // error in silence.
        try {
            GameToRecord();
            gGameRecord.Description = QStringLiteral("Tutorial ") + Str(n);
            PutGameRecord(n);
        } catch (const RuntimeError& e) {
            ShowProblemBox(e.Number(), e.Description());
        }
        break;
    }
    case 'R': {
        if (gBusy == -1)
            break;
        const int n = TypedRecordNumber(InputBox(QStringLiteral("Enter the record number to restore a game (31-)"),
                                                 QStringLiteral("Tutorial Game"), QStringLiteral("0")));
        if (n != 0)
            RestoreGame(n, kBackupChannel, kRestoreAsStored);
        break;
    }
    default: break;
    }
}

// The diagnostic display: where the opponent's connection comes from, the
// address the remote player typed, the opponent's version.
void CtrlShiftAltKey(int keyCode)
{
    QLabel* info = frmVorano->Label9(0);
    if (info == nullptr)
        return;
    info->show();
    info->raise();
    switch (keyCode) {
    case 'A':
        // The form is tested before its socket is touched; with no connection the label keeps its
        // former text.
        if (frmChat.IsLoaded() && frmChat->Winsock1.Exists(gSocketIndex))
            info->setText(frmChat->Winsock1(gSocketIndex)->RemoteHostIP());
        break;
    case 'H': info->setText(gHostAddress); break;
    case 'V': info->setText(gOpponentVersion); break;
    default: break;
    }
}

// Sees the keys of one window before its controls do.
class KeyPreview : public QObject {
public:
    // The window is the parent, so Qt deletes the filter along with it and takes it off the
    // application.
    explicit KeyPreview(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application filter sees events of non-widgets too, which the cast below could not
        // take.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || window_.isNull())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != window_)
            return false;
        // A key that a control passes on to its parent is seen once only.
        auto* previous = qobject_cast<QWidget*>(lastReceiver_.data());
        // When a control ignores Enter, Qt offers the same event to its parent: the event address
        // matches and the new receiver is an ancestor of the old one, so it is skipped. The
        // address alone would not do, as a later event may reuse it.
        const bool passedOn =
            event == last_ && previous != nullptr && previous != widget && widget->isAncestorOf(previous);
        last_ = event;
        lastReceiver_ = widget;
        if (passedOn)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = KeyCodeOf(key->key());
        const int shift = ShiftState(key->modifiers());
        // A key without a code runs no command, yet the return below still keeps it from the
        // controls, since 0 is neither Tab nor Enter.
        if (code != 0)
            RunHandler([code, shift] { HandleShortcutKey(code, shift); });
        return code != vbKeyTab && code != vbKeyReturn;
    }

private:
    QPointer<QWidget> window_;
    const QEvent* last_ = nullptr;
    QPointer<QObject> lastReceiver_;
};

} // namespace

int KeyCodeOf(int qtKey) { return VirtualKeyCode(qtKey); }

int TypedRecordNumber(const QString& text)
{
    // At most nine digits, so toInt cannot overflow: 999999999 still fits an int, and the range
    // test then turns it into 0. A sign, as in -5, does not match.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!whole.match(text).hasMatch())
        return 0;
    const int n = text.trimmed().toInt();
    return n >= 1 && n <= 32767 ? n : 0;
}

// Installed on the application because a filter on the window itself would miss keys delivered to
// the controls inside it.
void InstallKeyPreview(QWidget* window) { qApp->installEventFilter(new KeyPreview(window)); }

void HandleShortcutKey(int keyCode, int shift)
{
    if (!frmVorano.IsLoaded())
        return;
    if (gKeysArmed == 0) {
        gKeysArmed = -1;
        return;
    }
    if (keyCode == vbKeySpace) {
        // The scoring summary comes and goes, with any modifiers.
        QLabel* summary = frmVorano->lblScoring;
        if (summary->isVisible())
            summary->hide();
        else
            ShowScoringRules();
        return;
    }
    // Escape does not return here; it goes on to the tables, none of which has a case for it.
    if (keyCode == vbKeyEscape && !frmVorano->picPanel->isHidden())
        Step([] {
            frmVorano->picPanel->hide();
            if (frmMenu.IsLoaded())
                frmMenu.Unload();
            gMenuOpen = 0;
        });

    // Shift alone and Alt alone match no case, so those combinations do nothing.
    switch (shift & (kShift | kCtrl | kAlt)) {
    case 0:
        // The tutorial turns off only the unmodified keys; the Ctrl tables still run.
        if (gTutorialMode == -1)
            return;
        // While connecting, codes up to 40 pass, which leaves the arrows (Up 38, Down 40) for the
        // table background and holds back F1 (112) and the other function keys.
        if (gNetGame == kNetConnecting && keyCode > 40)
            return;
        Step([keyCode] { PlainKey(keyCode); });
        break;
    case kCtrl: Step([keyCode] { CtrlKey(keyCode); }); break;
    case kCtrl | kShift: Step([keyCode] { CtrlShiftKey(keyCode); }); break;
    case kCtrl | kShift | kAlt: Step([keyCode] { CtrlShiftAltKey(keyCode); }); break;
    default: break;
    }
}
