/*
 * Gives dialogs their common look, converting sizes in twips to pixels separately for x and y.
 * Widening a text box works on its current geometry and font, so both must be set first. Centring
 * likewise reads the window's current size, so it comes after sizing.
 */
#include "shell/modFormLook.h"

#include "game/frmVorano.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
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

void WidenToShow(QLineEdit* box, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // The line box's own margins, two pixels a side, and its cursor.
    const QMargins margins = box->textMargins();
    const QFontMetrics metrics(box->font());
    const QSize content(metrics.horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right(),
                        metrics.height());
    // The style adds its frame and padding to the bare text size, so the comparison is between
    // whole box widths.
    const int width = box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, box).width();
    // A box that is already wide enough is left alone; it never shrinks.
    if (width <= box->width())
        return;
    const QRect was = box->geometry();
    // QRect::right() is left + width - 1, hence the + 1: a box at 100, 50 wide, widened to 70
    // moves to 80 and still ends at 149.
    box->setGeometry(was.right() + 1 - width, was.y(), width, was.height());
}

void MakeFixedDialog(QWidget* form, const QString& caption, int widthTw, int heightTw)
{
    form->setWindowTitle(caption);
    // Qt hides a visible window when its flags change, so this belongs before showing.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(TwipsToPxX(widthTw), TwipsToPxY(heightTw));
}

QWidget* DialogOwner() { return frmVorano.IsLoaded() ? frmVorano.get() : nullptr; }

void CentreOverMainWindow(QWidget* window)
{
    QRect area;
    // A main window that is loaded but hidden does not count; the primary screen's free area
    // serves instead.
    if (QWidget* owner = DialogOwner(); owner != nullptr && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}
