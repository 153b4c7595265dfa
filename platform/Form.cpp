#include "Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

std::vector<Form*>& Registry()
{
    static std::vector<Form*> forms;
    return forms;
}

void Forget(Form* form)
{
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

// Watches a window for its first paint; a child of the window, so it goes
// with it.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> action)
        : QObject(window), window_(window), action_(std::move(action))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kNeverPaintedMs, this, [this] { Fire(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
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
    loaded_ = true;
    Registry().push_back(this);
    Form_Load();
}

bool Form::Unload(int mode)
{
    if (unloaded_)
        return true;
    if (unloading_)
        return false;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel == 0)
        Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0)
        return false;
    unloaded_ = true;
    Forget(this);
    hide();
    emit Unloaded();
    deleteLater();
    return true;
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
    setWindowModality(Qt::ApplicationModal);
    show();
    while (isVisible() && !unloaded_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    setWindowModality(Qt::NonModal);
}

std::vector<Form*> Form::LoadedForms() { return Registry(); }

void Form::closeEvent(QCloseEvent* event)
{
    // A close that Unload started itself goes through; the close box asks first.
    if (unloaded_ || Unload(vbFormControlMenu))
        event->accept();
    else
        event->ignore();
}

int ToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

void AfterFirstPaint(QWidget* window, std::function<void()> action)
{
    new FirstPaintWatcher(window, std::move(action));
}
