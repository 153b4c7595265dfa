#include "Form.h"

#include "Screen.h"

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

QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height)};
}

QFont DesignFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
