/*
 * A button painted as one pixmap per state, scaled to its rectangle. QAbstractButton tracks the
 * pressed state and the clicks.
 */
#include "PictureButton.h"

#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent, const QString& name) : QAbstractButton(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::SetPictures(const QPixmap& up, const QPixmap& down, const QPixmap& disabled)
{
    up_ = up;
    down_ = down;
    disabled_ = disabled;
    update();
}

QSize PictureButton::sizeHint() const { return up_.isNull() ? QSize(24, 24) : up_.size(); }

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Disabled wins over pressed.
    const QPixmap& shown = !isEnabled() ? disabled_ : isDown() ? down_ : up_;
    p.drawPixmap(rect(), shown);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(ButtonNumber(event->button()));
    // Right and middle presses are reported through MouseDown but do not press the button.
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
}
