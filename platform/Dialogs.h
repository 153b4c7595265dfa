#pragma once
// Message boxes, input boxes and the other standard dialogs, with the button,
// icon and result numbers the game code uses.
//
// While the program is ending (DesktopSession.h) no dialog opens: each returns
// its cancel answer at once.
//
// Tests answer dialogs from a script: once the script is enabled no real
// dialog opens; each dialog takes the next scripted answer and is logged. A
// dialog with no answer waiting is reported to the script's handler (the
// tests fail) and gets its cancel answer, so a test never hangs on a box.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QObject;
class QMenu;
class QWidget;

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A dialog about to open while a window of the program keeps itself above the
// others (the tutorial, the drop-down menu, a pinned chat window) keeps itself
// above them too, so that it shows over them; otherwise it stays among the
// other windows. Opened from such a window while it belongs to another one,
// it belongs to the window on top meanwhile. Every dialog here opens so, and
// so does every window shown modally (Form::ShowModal).
void KeepAboveWindowsOnTop(QWidget* dialog);

// From now on, until a key is pressed afresh in the window, the repeats of a
// key held down since before it opened do not reach it: a box is not
// answered by a Return that was held down when it appeared. Every dialog here
// opens so, and so does every window shown modally (Form::ShowModal). Returns
// the watcher, a child of the window; deleting it ends the watch.
QObject* IgnoreKeysHeldBefore(QWidget* window);

// The title boxes get when the caller names none: the application's title.
QString AppTitle();

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Where a notice stands: clear of what the player works with. Rectangles are
// in screen pixels and asked for afresh each time the notice is placed.
struct NoticePlacement {
    // What it must not cover.
    std::function<std::vector<QRect>()> keepClear;
    // Where it may stand, tried in order: the first that has room for it clear
    // of keepClear takes it, as near that area's centre as there is room.
    // Where none has, it stands where it covers least of keepClear in the first.
    std::function<std::vector<QRect>()> areas;
    // Windows whose moves and changes of size place it again.
    std::vector<QWidget*> watched;
};

// A box that tells the player something without holding anything up: it opens
// over parent (the active window when none is given) with an OK button that
// closes it, and the call returns at once; whatever the game does goes on
// while it stays open. It takes neither the keyboard nor the active window
// from the window the player works in: it is the player's to go to (a click
// on it), and once it is, Enter and Esc close it too. With a placement whose
// areas give a place, it opens there, and is placed again when a watched
// window moves or changes its size. Returns the box, which deletes itself once closed; null
// while the program is ending. A script logs it as a dialog of kind "Notice"
// and takes no answer for it: the box opens all the same.
QWidget* ShowNotice(const QString& prompt, int style, const QString& title, QWidget* parent = nullptr,
                    const NoticePlacement& placement = {});

// The top left corner for a frame of that size in area, where it meets none
// of keepClear, as near as there is room to where it stands centred in area;
// none when there is no such place.
std::optional<QPoint> ClearPlace(const QSize& frame, const QRect& area, const std::vector<QRect>& keepClear);
// The top left corner in area (as far as it has room) where a frame of that
// size covers least of keepClear, nearest the centre among equals.
QPoint LeastCoveringPlace(const QSize& frame, const QRect& area, const std::vector<QRect>& keepClear);

// Returns the text typed, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Pops a menu up at the pointer and returns when it closes: the chosen entry,
// whose own handler has run by then, or nullptr when the menu was dismissed.
// defaultEntry is shown as the default (bold) entry. A script answers with the
// chosen entry's caption, or an empty text for a dismissed menu.
QAction* PopupMenu(QMenu* menu, QAction* defaultEntry = nullptr);

// The colour dialog, opened on colour (0x00BBGGRR): true with the chosen
// colour in colour, false when it was cancelled (colour unchanged). A script
// answers it with vbOK and the colour as decimal text, or with vbCancel.
bool ShowColor(int32_t& colour);

// The file-open dialog: filter is written "Description|*.a;*.b" (more pairs
// may follow, each after a "|"), startFolder is where it opens. Only an
// existing file can be chosen. Returns the chosen file's full path, or an
// empty text when the user cancelled.
QString ShowOpen(const QString& title, const QString& filter, const QString& startFolder);

struct DialogAnswer {
    int button = vbOK;   // message boxes
    QString text;        // input boxes; the chosen entry of a pop-up menu; the
                         // chosen path for ShowOpen ("" cancels)
    // What the user does elsewhere while the dialog is open, before answering
    // it (a click on another window, say); runs inside the dialog's call.
    std::function<void()> meanwhile;
    // Message boxes: the box really opens, parented and run in its own event
    // loop as the player meets it; meanwhile runs from that loop, then the
    // button is clicked (a box gone by then gives its cancelling answer).
    bool open = false;
};

struct ShownDialog {
    QString kind;        // "MsgBox", "Notice", "InputBox", "PopupMenu", "ShowColor", "ShowOpen"
    QString prompt;      // a pop-up menu: its entries' captions, one a line;
                         // ShowOpen: the folder it opens in
    QString title;       // a pop-up menu: the default entry's caption
    int style = 0;
};

namespace DialogScript {
// From now on dialogs are answered from the script; onUnscripted hears of a
// dialog that found no answer waiting.
void Enable(std::function<void(const ShownDialog&)> onUnscripted);
void Disable();
bool Enabled();

// Hears of every dialog as it is shown, before it is answered (a test can act
// while the box would be open); an empty function stops it.
void OnShown(std::function<void(const ShownDialog&)> onShown);

void Answer(const DialogAnswer& answer);
void AnswerButton(int button);
void AnswerText(const QString& text);
void ClearAnswers();
int Pending();

const std::vector<ShownDialog>& Log();
void ClearLog();
} // namespace DialogScript
