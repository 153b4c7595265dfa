/*
 * Lays numbered panels side by side along a bar and paints them. Two lists run in step: the panels
 * as they were set up, and the pixel rectangles that Layout computes from them. Painting, tool
 * tips and hit testing read the rectangles, so a change of width, of a fitted text or of the bar's
 * size must go through Layout. A one-shot timer, started when a time-of-day panel is added,
 * refreshes such panels and then starts itself again.
 */
#include "StatusBar.h"

#include "PictureBox.h"
#include "RuntimeError.h"
#include "Screen.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <QToolTip>
#include <cmath>

namespace {

constexpr int kTextMargin = 4;
constexpr int kBevelInset = 1;   // the bevel's line on each side of a panel


} // namespace

StatusBar::StatusBar(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole bar
    // itself or old text would show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(fontMetrics().height() + 8);
    // The time of day shows minutes: the clock wakes once a minute, just
    // after the minute turns, and each tick sets the next from the time of day.
    clock_.setSingleShot(true);
    // A coarse timer may be off by five percent, some three seconds in a minute; firing early it
    // would read the old minute, as the margin past the turn is only 20 ms.
    clock_.setTimerType(Qt::PreciseTimer);
    connect(&clock_, &QTimer::timeout, this, [this] {
        for (int i = 1; i <= Count(); ++i)
            if (At(i).style == TimePanel)
                SetText(i, TimeOfDayText());
        StartClock();
    });
}

QString StatusBar::TimeOfDayText() { return QTime::currentTime().toString(QStringLiteral("h:mm AP")); }

// At 12:34:56.000 the remainder is 56000, which gives 4020 ms; exactly on the minute it is 0,
// which gives a full 60020 and never zero.
int MsToNextMinute(const QTime& now)
{
    constexpr int kMinuteMs = 60 * 1000;
    // A little past the turn, so that the time read then is the new minute's.
    constexpr int kPastTheTurnMs = 20;
    return kMinuteMs - (now.msecsSinceStartOfDay() % kMinuteMs) + kPastTheTurnMs;
}

void StatusBar::StartClock() { clock_.start(MsToNextMinute(QTime::currentTime())); }

int StatusBar::AddPanel(const Panel& panel)
{
    panels_.push_back(panel);
    if (panel.style == TimePanel) {
        panels_.back().text = TimeOfDayText();
        StartClock();
    }
    Layout();
    return Count();
}

StatusBar::Panel& StatusBar::At(int index)
{
    if (index < 1 || index > Count())
        throw RuntimeError(35600, QStringLiteral("Index out of bounds"));
    return panels_[static_cast<size_t>(index - 1)];
}

const StatusBar::Panel& StatusBar::Panels(int index) const { return const_cast<StatusBar*>(this)->At(index); }

QString StatusBar::Text(int index) const { return Panels(index).text; }

void StatusBar::SetWidthTw(int index, int widthTw)
{
    At(index).widthTw = widthTw;
    Layout();
}

void StatusBar::SetText(int index, const QString& text)
{
    Panel& p = At(index);
    if (p.text == text)
        return;
    p.text = text;
    // Only a contents panel changes width with its text; the others keep their rectangles and need
    // just a repaint.
    if (p.autoSize == Contents)
        Layout();
    update();
}

QRect StatusBar::PanelRect(int index) const
{
    return index >= 1 && index <= static_cast<int>(rects_.size()) ? rects_[static_cast<size_t>(index - 1)] : QRect();
}

QRect StatusBar::TextRect(int index) const
{
    return PanelRect(index).adjusted(kBevelInset + kTextMargin, 2, -(kBevelInset + kTextMargin), -2);
}

int StatusBar::PanelAt(int x) const
{
    // QRect's right() is the last pixel inside, so neighbours don't share one, and a panel of zero
    // width is never found.
    for (size_t i = 0; i < rects_.size(); ++i)
        if (x >= rects_[i].left() && x <= rects_[i].right())
            return static_cast<int>(i) + 1;
    return 0;
}

// Fixed panels take their width, contents panels grow to fit their text, and
// the spring panels share what is left (never below their minimum).
void StatusBar::Layout()
{
    std::vector<int> widths;
    int used = 0;
    int springs = 0;
    for (const Panel& p : panels_) {
        int w = TwipsToPxX(p.widthTw);
        if (p.autoSize == Contents)
            w = std::max(w, fontMetrics().horizontalAdvance(p.text) + 2 * (kBevelInset + kTextMargin));
        if (p.autoSize == Spring)
            ++springs;
        widths.push_back(w);
        used += w;
    }
    // With a bar 400 wide, a fixed panel of 100 and two springs of 50, spare is 200 and each
    // spring becomes 150. When the panels overrun the bar, spare counts as 0 and the springs keep
    // their own width. The division is reached only for a spring panel, so springs is at least 1
    // there.
    const int spare = width() - used;
    for (size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i].autoSize == Spring)
            widths[i] = std::max(TwipsToPxX(panels_[i].minWidthTw), widths[i] + std::max(0, spare) / springs);
    rects_.clear();
    int x = 0;
    for (int w : widths) {
        rects_.emplace_back(x, 0, w, height());
        x += w;
    }
    update();
}

void StatusBar::resizeEvent(QResizeEvent*) { Layout(); }

bool StatusBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = PanelAt(help->pos().x());
    // 0 must be ruled out first, because Panels throws for it.
    if (index != 0 && !Panels(index).toolTip.isEmpty())
        QToolTip::showText(help->globalPos(), Panels(index).toolTip, this);
    else
        QToolTip::hideText();
    return true;
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    for (size_t i = 0; i < panels_.size(); ++i) {
        const Panel& panel = panels_[i];
        const QRect r = rects_[i].adjusted(kBevelInset, 2, -kBevelInset, -2);
        if (panel.bevel != NoBevel) {
            const QColor dark = pal.color(QPalette::Dark);
            const QColor light = pal.color(QPalette::Light);
            const QColor topLeft = panel.bevel == Inset ? dark : light;
            const QColor bottomRight = panel.bevel == Inset ? light : dark;
            p.setPen(topLeft);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
        const int align = panel.alignment == AlignCenter  ? Qt::AlignHCenter
                          : panel.alignment == AlignRight ? Qt::AlignRight
                                                          : Qt::AlignLeft;
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(TextRect(static_cast<int>(i) + 1), align | Qt::AlignVCenter, panel.text);
    }
}

void StatusBar::mousePressEvent(QMouseEvent* event)
{
    // The position is relative to the bar, so a handler can pass x to PanelAt to learn which panel
    // was pressed.
    emit PanelClick(ButtonNumber(event->button()), static_cast<int>(event->position().x()),
                    static_cast<int>(event->position().y()));
}
