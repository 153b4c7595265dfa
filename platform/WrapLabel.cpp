/*
 * Breaks plain text into lines with QTextLayout and draws them itself, so that what is painted,
 * what Lines() returns and the height asked for rest on the same WrapLines. TextBox gives the room
 * inside frame and margin, and LinesThatFit turns its height into a limit on lines. Only
 * heightForWidth wraps without that limit, since it asks how high the whole text would be.
 */
#include "platform/WrapLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

QString WithoutTrailingBlanks(QString line)
{
    // A wrapped line still holds the blanks it was broken at; they would count in its width and
    // shift centred or right-aligned text. A line of blanks alone becomes empty here.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace())
        --end;
    line.truncate(end);
    return line;
}

} // namespace

QStringList WrapLines(const QString& text, const QFont& font, int width, int maxLines)
{
    if (text.isEmpty())
        return {};
    // A box narrower than its edges gives a width of 0 or less; one pixel still lets the layout
    // advance.
    width = std::max(width, 1);
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    // Where each line starts: its paragraph and its place in it.
    std::vector<std::pair<qsizetype, int>> starts;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        if (paragraph.isEmpty()) {
            lines << QString();
            starts.emplace_back(p, 0);
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << WithoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
            starts.emplace_back(p, line.textStart());
        }
        layout.endLayout();
    }
    if (maxLines <= 0 || lines.size() <= maxLines)
        return lines;
    // Empty lines give way first, the last first.
    for (qsizetype i = lines.size() - 1; i >= 0 && lines.size() > maxLines; --i) {
        if (lines[i].isEmpty()) {
            lines.removeAt(i);
            // Both lists must stay in step, as starts is indexed by line number below. Going
            // backwards keeps the indexes still to be visited valid.
            starts.erase(starts.begin() + i);
        }
    }
    if (lines.size() <= maxLines)
        return lines;

    // The last line that fits takes the rest of the text, cut short.
    const auto [paragraph, start] = starts[static_cast<size_t>(maxLines - 1)];
    QStringList rest;
    for (qsizetype p = paragraph; p < paragraphs.size(); ++p) {
        const QString part = p == paragraph ? paragraphs[p].mid(start) : paragraphs[p];
        // Blank paragraphs are dropped, so that joining the rest with spaces leaves no wide gaps.
        if (!part.trimmed().isEmpty())
            rest << part;
    }
    lines = lines.mid(0, maxLines - 1);
    lines << QFontMetrics(font).elidedText(rest.join(QLatin1Char(' ')), Qt::ElideRight, width);
    return lines;
}

WrapLabel::WrapLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // The letters keep off the label's edges.
    setMargin(2);
}

QRect WrapLabel::TextBox() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

int WrapLabel::LinesThatFit() const
{
    // At least 1, because WrapLines takes 0 as no limit. A box 50 pixels high with a line spacing
    // of 16 holds 3 lines.
    return std::max(1, TextBox().height() / QFontMetrics(font()).lineSpacing());
}

QStringList WrapLabel::Lines() const { return WrapLines(text(), font(), TextBox().width(), LinesThatFit()); }

int WrapLabel::heightForWidth(int width) const
{
    const int edges = height() - TextBox().height();
    // The edges are measured at the present size and taken off the asked width: with edges of 4
    // pixels, a width of 104 wraps at 100.
    const int lines = static_cast<int>(WrapLines(text(), font(), width - (this->width() - TextBox().width())).size());
    return lines * QFontMetrics(font()).lineSpacing() + edges;
}

void WrapLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect box = TextBox();
    const QFontMetrics metrics(font());
    const QStringList lines = Lines();
    const Qt::Alignment align = alignment();
    const int height = static_cast<int>(lines.size()) * metrics.lineSpacing();
    int y = box.top();
    // QRect::bottom() is the last row inside the box, hence the 1 added; right() below is treated
    // the same way.
    if (align & Qt::AlignBottom)
        y = box.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        y = box.top() + (box.height() - height) / 2;
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = box.left();
        if (align & Qt::AlignHCenter)
            x += (box.width() - width) / 2;
        else if (align & Qt::AlignRight)
            x = box.right() + 1 - width;
        // drawText takes the baseline, so the ascent is added to the top of the line.
        p.drawText(x, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
}
