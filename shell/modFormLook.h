#pragma once
// What the program's small dialogs share: their fonts, placing controls at
// positions given in twips, the fixed dialog frame, and the main window as the
// owner they open over.

#include <QFont>
#include <QString>

class QLineEdit;
class QWidget;

QFont ArialFont(double points, bool bold = false);

// Places a control at a position and size given in twips.
void PlaceTw(QWidget* control, int left, int top, int width, int height);

// Widens a text box, to its left, so that text shows whole in its font: the
// fonts found here can run wider than those the box was designed for.
void WidenToShow(QLineEdit* box, const QString& text);

// A dialog with a caption and a close box, neither a minimise nor a maximise
// box, and an inside of the given size in twips that the user cannot change.
void MakeFixedDialog(QWidget* form, const QString& caption, int widthTw, int heightTw);

// The main window when it is loaded, else nothing: the owner a dialog opens over.
QWidget* DialogOwner();

// Puts a window in the middle of the main window (of the screen when the main
// window is not loaded).
void CentreOverMainWindow(QWidget* window);
