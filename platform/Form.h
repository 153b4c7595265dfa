#pragma once
// Windows of the program: each is a single instance created on first use and
// destroyed by Unload, reached through a FormRef:
//
//     frmChat->Show();      // creates and loads the window when needed
//     frmChat.Unload();     // asks the window, then hides and deletes it
//     frmChat.IsLoaded();
//
// Unload runs the window's QueryUnload and Unload handlers, either of which may
// cancel. It never deletes the window at once: the window is hidden, and
// deleted from the event loop once every nested loop (a wait, a message box, a
// modal window, a menu: NestedLoop.h) has returned. Code that opened such a
// loop finds its window still there when the loop returns, but it may have
// been unloaded meanwhile: check StillLoaded (below) before working on it.
// A Form::KeepAlive holds a window beyond that, until the last hold ends; the
// window holds itself so while it handles an event of its own (a key, a
// click, a close), so that a handler that waits (and in its wait sees the
// window unloaded) returns through a window that is still there.

#include "Drawing.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

// Why a window is closing, as QueryUnload is told.
enum UnloadMode : int {
    vbFormControlMenu = 0,   // the user's close box
    vbFormCode = 1,          // Unload from the program
    vbAppWindows = 2,        // the desktop session is ending
};

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    const QString& Name() const { return name_; }

    // Runs Form_Load once; FormRef calls it when it creates the window.
    void Load();

    // Returns true when the window was unloaded, false when a handler cancelled.
    bool Unload(int mode = vbFormCode);
    bool IsUnloaded() const { return unloaded_; }

    // Shows the window (an unloaded one stays hidden).
    void Show();
    // Shows the window modally: returns when it is hidden or unloaded.
    // Under the modal script (below) the scripted action runs first. While
    // the program is ending (DesktopSession.h) it is closed at once, as its
    // close box closes it.
    void ShowModal();

    // Every window loaded now, in the order they were loaded.
    static std::vector<Form*> LoadedForms();

    // Keeps the window from being deleted while it lives; check IsUnloaded()
    // after each nested loop returns. A window deleted all the same (by its
    // parent, or let go of before the hold began) ends the hold harmlessly.
    class KeepAlive {
    public:
        explicit KeepAlive(Form* form);
        ~KeepAlive();
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;

    private:
        QPointer<Form> form_;
    };

    // The buttons Enter and Esc press, as a dialog's default and cancel
    // buttons are pressed. Enter, with any modifiers, presses the default
    // button, or the button that has the focus when that is another one
    // (check boxes and option buttons excepted); Esc presses the cancel
    // button. A hidden or disabled button is not pressed. A control that uses
    // the key itself keeps it: Enter in a multi-line text box starts a line,
    // Esc closes an open list. Either button may be null (none).
    void SetDefaultButton(QAbstractButton* button);
    void SetCancelButton(QAbstractButton* button);
    QAbstractButton* DefaultButton() const { return defaultButton_; }
    QAbstractButton* CancelButton() const { return cancelButton_; }
    // Presses the cancel button as Esc does: false when there is none to press.
    bool PressCancelButton();

    // The window's own background: a colour, and a persistent drawing over it
    // (PaintPicture copies pictures onto it; transparent pixels leave the
    // colour). Setting the colour, and Cls, clear the drawing.
    int32_t BackColor() const;
    void SetBackColor(int32_t bgr);
    void PaintPicture(const QPixmap& source, int destX, int destY);
    // Fills the rectangle with copies of the picture, the first at its top
    // left; what lies beyond the control is kept for when it grows.
    void PaintTiled(const QPixmap& tile, const QRect& area);
    void Cls();
    // What the background shows now: the colour and the drawing, the window's size.
    QPixmap Image() const;

signals:
    void Unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Enter and Esc that no control used press the default and cancel buttons.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The button Enter presses now; null for none.
    QAbstractButton* EnterButton() const;
    bool Press(QAbstractButton* button);

    QString name_;
    Drawing drawing_;   // the persistent drawing over the colour
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
    int holds_ = 0;
    QPointer<QAbstractButton> defaultButton_;
    QPointer<QAbstractButton> cancelButton_;
};

// Whether a window held across a nested loop is still there to work on: not
// deleted, and not unloaded by what the loop handled.
template <class T>
bool StillLoaded(const QPointer<T>& form)
{
    return !form.isNull() && !form->IsUnloaded();
}

// Tests answer modal windows from a script, as they answer message boxes
// (Dialogs.h). Once the script is enabled, a window shown modally is handed
// straight away to the next scripted action, which acts on it (types, clicks)
// inside its modal wait and closes it. A modal window that finds no action
// for its name waiting, or that its action leaves open, is reported to the
// script's handler and closed as its close box closes it: a test never hangs
// on a window.
namespace ModalScript {
void Enable(std::function<void(const QString& formName, const QString& problem)> onUnscripted);
void Disable();
bool Enabled();

void Act(const QString& formName, std::function<void(Form&)> action);
void ClearActions();
int Pending();
} // namespace ModalScript

// Whether a reference to an unloaded window loads it again (as the program's
// windows do), or keeps to the one instance (the main window: the program runs
// while it is loaded, and code still running after its close must not start
// the program anew).
enum class FormLoad { Again, Once };

template <class T, FormLoad kLoad = FormLoad::Again>
class FormRef {
public:
    T* operator->() { return get(); }
    T& operator*() { return *get(); }

    // The window, created and loaded first when it is not loaded. With
    // FormLoad::Once an unloaded window stays what the reference gives, until
    // it has been deleted.
    T* get()
    {
        const bool reload = kLoad == FormLoad::Again && !form_.isNull() && form_->IsUnloaded();
        if (form_.isNull() || reload) {
            form_ = new T();
            form_->Load();
        }
        return form_.data();
    }

    bool IsLoaded() const { return !form_.isNull() && !form_->IsUnloaded(); }

    // Unloading a window that is not loaded does nothing and succeeds.
    bool Unload(int mode = vbFormCode) { return IsLoaded() ? form_->Unload(mode) : true; }

private:
    QPointer<T> form_;
};

// A control's place as the windows are designed in twips, on whole pixels.
QRect TwipsRect(int left, int top, int width, int height);
// A font as the windows are designed with it.
QFont DesignFont(const QString& family, double points, bool bold = false);

// Rounds a position the program computes in fractional pixels to the whole
// pixel a control is placed on: halves go up (246.5 -> 247).
int ToPixel(double value);

// Runs action from the event loop once window has been painted for the first
// time, so that slow work can wait until the window is on screen; a window that
// is never painted runs it after two seconds. Nothing runs when the window is
// deleted first.
void AfterFirstPaint(QWidget* window, std::function<void()> action);
