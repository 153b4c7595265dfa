#include "shell/Class1.h"

#include <QWidget>
#include <QWindow>

void Class1::TopForm(QWidget* form) const
{
    Qt::WindowFlags flags = form->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop_);
    if (flags == form->windowFlags())
        return;
    // Changing a shown window's flags through the widget would hide it and
    // make it again; its native window takes the new stacking wish in place.
    if (QWindow* window = form->windowHandle()) {
        form->overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        form->setWindowFlags(flags);
    }
}
