#include "Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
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
    if (holds_ == 0)
        deleteLater();
    return true;
}

Form::KeepAlive::KeepAlive(Form* form) : form_(form) { ++form_->holds_; }

Form::KeepAlive::~KeepAlive()
{
    if (--form_->holds_ == 0 && form_->unloaded_)
        form_->deleteLater();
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
