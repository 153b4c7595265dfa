#pragma once
// Message boxes, input boxes and the other standard dialogs, with the button,
// icon and result numbers the game code uses.
//
// Tests answer dialogs from a script: once the script is enabled no real
// dialog opens; each dialog takes the next scripted answer and is logged. A
// dialog with no answer waiting is reported to the script's handler (the
// tests fail) and gets its cancel answer, so a test never hangs on a box.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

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

// The title boxes get when the caller names none: the application's title.
QString AppTitle();

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Returns the text typed, or an empty text when cancelled.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

struct DialogAnswer {
    int button = vbOK;   // message boxes
    QString text;        // input boxes
};

struct ShownDialog {
    QString kind;        // "MsgBox", "InputBox"
    QString prompt;
    QString title;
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
