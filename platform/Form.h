#pragma once
// Windows of the program: each is a single instance created on first use and
// destroyed by Unload, reached through a FormRef:
//
//     frmChat->Show();      // creates and loads the window when needed
//     frmChat.Unload();     // asks the window, then hides and deletes it
//     frmChat.IsLoaded();
//
// Unload runs the window's QueryUnload and Unload handlers, either of which may
// cancel. It never deletes the window at once: the window is hidden and deleted
// from the event loop, so an Unload inside a nested wait is safe.

#include <QPointer>
#include <QString>
#include <QWidget>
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
    void ShowModal();

    // Every window loaded now, in the order they were loaded.
    static std::vector<Form*> LoadedForms();

signals:
    void Unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}

    void closeEvent(QCloseEvent* event) override;

private:
    QString name_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool unloaded_ = false;
};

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

// Rounds a position the program computes in fractional pixels to the whole
// pixel a control is placed on: halves go up (246.5 -> 247).
int ToPixel(double value);
