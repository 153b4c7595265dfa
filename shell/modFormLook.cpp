#include "shell/modFormLook.h"

#include "game/frmVorano.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QFont ArialFont(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void PlaceTw(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height));
}

void MakeFixedDialog(QWidget* form, const QString& caption, int widthTw, int heightTw)
{
    form->setWindowTitle(caption);
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(TwipsToPxX(widthTw), TwipsToPxY(heightTw));
}

QWidget* DialogOwner() { return frmVorano.IsLoaded() ? frmVorano.get() : nullptr; }

void CentreOverMainWindow(QWidget* window)
{
    QRect area;
    if (QWidget* owner = DialogOwner(); owner != nullptr && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}
