/*
 * Gives windows a life from Load through Show or ShowModal to Unload, a drawing that outlasts
 * repaints, and buttons for Enter and Escape. Unload asks the window's handlers, then hides the
 * window and leaves its deletion to DeleteWhenLoopsEnd, or to the last KeepAlive if one is held.
 * ShowModal processes events until the window is hidden, unloaded or gone. When the script is
 * enabled, ShowModal first lets the next queued action answer the window. The paint methods change
 * only the drawing and ask for an update; paintEvent puts it on the screen.
 */
#include "Form.h"

#include "Color.h"
#include "DesktopSession.h"
#include "Dialogs.h"
#include "NestedLoop.h"
#include "Screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {

std::vector<Form*>& Registry()
{
    static std::vector<Form*> forms;
    return forms;
}

// Unload and the destructor both call this; the second call finds nothing to remove.
void Forget(Form* form)
{
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

struct ScriptedAction {
    QString formName;
    std::function<void(Form&)> action;
};

struct Script {
    bool enabled = false;
    std::function<void(const QString&, const QString&)> onUnscripted;
    std::deque<ScriptedAction> actions;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Closes a modal window the script could not answer, as its close box does;
// a window that refuses is hidden, which ends the modal wait all the same.
void CloseUnanswered(Form& form, const QString& problem)
{
    if (TheScript().onUnscripted)
        TheScript().onUnscripted(form.Name(), problem);
    QPointer<Form> guard(&form);
    if (!form.Unload(vbFormControlMenu) && guard)
        guard->hide();
}

void RunScriptedAction(Form& form)
{
    Script& s = TheScript();
    // Actions are taken strictly in order. If the first is for another window, this one is closed
    // unanswered and the action stays queued.
    if (s.actions.empty() || s.actions.front().formName != form.Name()) {
        CloseUnanswered(form, QStringLiteral("no action was scripted for it"));
        return;
    }
    // Taken off the queue before it runs, because the action may open another modal window, which
    // then needs the next entry.
    const auto action = std::move(s.actions.front().action);
    s.actions.pop_front();
    QPointer<Form> guard(&form);
    action(form);
    if (guard && !guard->IsUnloaded() && guard->isVisible())
        CloseUnanswered(*guard, QStringLiteral("its scripted action left it open"));
}

// Watches a window for its first paint; a child of the window, so it goes
// with it.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> action)
        : QObject(window), window_(window), action_(std::move(action))
    {
        window->installEventFilter(this);
        // Runs the action even if no paint comes within this time.
        QTimer::singleShot(kNeverPaintedMs, this, [this] { Fire(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            // One paint is enough; later ones would queue further calls.
            window_->removeEventFilter(this);
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, [this] { Fire(); });
        }
        return false;
    }

private:
    static constexpr int kNeverPaintedMs = 2000;

    void Fire()
    {
        if (!action_)
            return;
        // The action may delete the window and this watcher with it, so it runs from a local copy.
        // Emptying the member makes the action run once, though both the paint and the time limit
        // can lead here.
        const std::function<void()> action = std::move(action_);
        action_ = nullptr;
        QPointer<FirstPaintWatcher> self(this);
        action();
        if (!self.isNull())
            self->deleteLater();
    }

    QWidget* window_;
    std::function<void()> action_;
};

} // namespace

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window), name_(name)
{
    setObjectName(name);
}

Form::~Form() { Forget(this); }

void Form::Load()
{
    if (loaded_)
        return;
    // Set before the handler runs, so a Load called from within Form_Load returns at once.
    loaded_ = true;
    Registry().push_back(this);
    Form_Load();
}

bool Form::Unload(int mode)
{
    if (unloaded_)
        return true;
    // A handler that calls Unload again gets false instead of starting a second round of
    // questions.
    if (unloading_)
        return false;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    // Either handler can keep the window by setting cancel; the second is not asked once the first
    // has refused.
    if (cancel == 0)
        Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0)
        return false;
    // Set before the signal, so a Show or Unload called by a receiver has no further effect.
    unloaded_ = true;
    Forget(this);
    hide();
    emit Unloaded();
    if (holds_ == 0)
        DeleteWhenLoopsEnd(this);
    return true;
}

Form::KeepAlive::KeepAlive(Form* form) : form_(form)
{
    if (form_)
        ++form_->holds_;
}

// When the close box is used, event() holds the window, so Unload sees a count of 1 and does not
// arrange the deletion. The count falls to 0 here, and this does it.
Form::KeepAlive::~KeepAlive()
{
    if (form_ && --form_->holds_ == 0 && form_->unloaded_)
        DeleteWhenLoopsEnd(form_);
}

void Form::Show()
{
    if (!unloaded_)
        show();
}

void Form::ShowModal()
{
    if (unloaded_)
        return;
    if (DesktopSession::Ending()) {
        // Nobody is there to answer it: closed as its close box closes it.
        QPointer<Form> guard(this);
        if (!Unload(vbFormControlMenu) && guard)
            guard->hide();
        return;
    }
    NestedLoop loop;
    setWindowModality(Qt::ApplicationModal);
    KeepAboveWindowsOnTop(this);
    const QPointer<QObject> heldKeys = IgnoreKeysHeldBefore(this);
    show();
    QPointer<Form> guard(this);
    // Runs after show(), so the action meets a visible window. By the time it returns the window
    // has been closed or hidden, unless it was shown again, and the loop below has nothing to wait
    // for.
    if (ModalScript::Enabled())
        RunScriptedAction(*this);
    // The guard is tested first, since the window may be deleted while events are processed.
    while (guard && guard->isVisible() && !guard->unloaded_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
    // Null if the object is already gone, and deleting null does nothing.
    delete heldKeys.data();
}

// Returns a copy, so the caller's list does not change when windows load or unload during a walk
// over it.
std::vector<Form*> Form::LoadedForms() { return Registry(); }

void Form::SetDefaultButton(QAbstractButton* button)
{
    if (auto* old = qobject_cast<QPushButton*>(defaultButton_.data()))
        old->setDefault(false);
    defaultButton_ = button;
    // A push button shows that it is the default one.
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true);
}

void Form::SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }

// False means that nothing was pressed, and keyPressEvent then passes the key on. Visibility is
// judged relative to this window, so a button on a hidden panel does not count.
bool Form::Press(QAbstractButton* button)
{
    if (button == nullptr || !button->isVisibleTo(this) || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool Form::PressCancelButton() { return Press(cancelButton_); }

QAbstractButton* Form::EnterButton() const
{
    if (defaultButton_.isNull())
        return nullptr;
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    const bool choice = qobject_cast<QCheckBox*>(focused) != nullptr || qobject_cast<QRadioButton*>(focused) != nullptr;
    // A focused button takes Enter before the default one, except for check boxes and radio
    // buttons, where Enter still means the default. Without a default button, Enter presses
    // nothing at all.
    return focused != nullptr && !choice && focused->window() == this ? focused : defaultButton_.data();
}

bool Form::event(QEvent* event)
{
    // A wait at rest deletes what was let go of in its passes (Wait.h): the
    // window stays at least until its own handler, below that wait, returns.
    const KeepAlive hold(this);
    return QWidget::event(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Press(EnterButton()))
        return;
    if (key == Qt::Key_Escape && PressCancelButton())
        return;
    QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    // A close that Unload started itself goes through; the close box asks first.
    if (unloaded_ || Unload(vbFormControlMenu))
        event->accept();
    else
        event->ignore();
}

namespace ModalScript {

void Enable(std::function<void(const QString&, const QString&)> onUnscripted)
{
    TheScript().enabled = true;
    TheScript().onUnscripted = std::move(onUnscripted);
}

// Queued actions and the callback stay; ClearActions empties the queue.
void Disable() { TheScript().enabled = false; }
bool Enabled() { return TheScript().enabled; }
void Act(const QString& formName, std::function<void(Form&)> action)
{
    TheScript().actions.push_back({formName, std::move(action)});
}
void ClearActions() { TheScript().actions.clear(); }
int Pending() { return static_cast<int>(TheScript().actions.size()); }

} // namespace ModalScript

int32_t Form::BackColor() const { return BgrFromColor(palette().color(QPalette::Window)); }

void Form::SetBackColor(int32_t bgr)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFromBgr(bgr));
    setPalette(pal);
    // What was drawn before would otherwise still cover the new colour.
    Cls();
}

void Form::PaintPicture(const QPixmap& source, int destX, int destY)
{
    // The surface covers at least the whole window; what falls outside it is lost, even if the
    // window grows later.
    QPainter p(&drawing_.Surface(size()));
    p.drawPixmap(destX, destY, source);
    update();
}

void Form::PaintTiled(const QPixmap& tile, const QRect& area)
{
    drawing_.Tile(tile, area);
    update();
}

void Form::Cls()
{
    drawing_.Clear();
    update();
}

QPixmap Form::Image() const
{
    QPixmap image(size());
    // The drawing is transparent where nothing was painted, so the background goes in first. Child
    // controls are not in the picture.
    image.fill(palette().color(QPalette::Window));
    QPainter p(&image);
    drawing_.Draw(p, image.rect());
    return image;
}

void Form::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    drawing_.Draw(p, event->rect());
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int ToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

void AfterFirstPaint(QWidget* window, std::function<void()> action)
{
    // The window owns the watcher, which also deletes itself once the action has run.
    new FirstPaintWatcher(window, std::move(action));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    // Width and height are converted as lengths, not from the far edges, so equal sizes stay equal
    // wherever they are placed.
    return {TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height)};
}

QFont DesignFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    // Takes fractions of a point, such as 8.25; the size must be above zero.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
