#include "platform/Line.h"

#include "platform/Color.h"
#include "platform/Screen.h"

#include <QPainter>

LineControl::LineControl(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    Place();
}

void LineControl::SetPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Place();
}

void LineControl::SetBorderColor(int32_t bgr)
{
    color_ = bgr;
    update();
}

void LineControl::SetBorderWidth(int pixels)
{
    width_ = std::max(1, pixels);
    Place();
}

// The control covers the line's pixels: the box of its two ends, as wide as the pen.
void LineControl::Place()
{
    const int ax = TwipsToPxX(x1_), ay = TwipsToPxY(y1_), bx = TwipsToPxX(x2_), by = TwipsToPxY(y2_);
    setGeometry(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + width_, std::abs(by - ay) + width_);
    update();
}

void LineControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int ax = TwipsToPxX(x1_) - x(), ay = TwipsToPxY(y1_) - y();
    const int bx = TwipsToPxX(x2_) - x(), by = TwipsToPxY(y2_) - y();
    const QColor colour = ColorFromBgr(color_);
    // A pen of width w covers w pixels to the right of and below each point.
    painter.fillRect(QRect(QPoint(std::min(ax, bx), std::min(ay, by)),
                           QPoint(std::max(ax, bx) + width_ - 1, std::max(ay, by) + width_ - 1)),
                     colour);
}
