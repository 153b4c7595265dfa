// A label whose plain text wraps between words, and within a word too wide
// for it, and ends in an ellipsis where its lines do not all fit.

#include "platform/WrapLabel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QChar kEllipsis(0x2026);
const QString kWide(20, QLatin1Char('W'));

QFont TableFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(14);
    font.setBold(true);
    return font;
}

QString Letters(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

} // namespace

TEST(WrapLines, TextThatFitsKeepsItsLinesAndLineBreaks)
{
    const QFont font = TableFont();
    EXPECT_EQ(WrapLines(QStringLiteral("Bob has joined the game."), font, 1000),
              QStringList{QStringLiteral("Bob has joined the game.")});
    EXPECT_EQ(WrapLines(QStringLiteral("\r\nIt's still your turn."), font, 1000),
              (QStringList{QString(), QStringLiteral("It's still your turn.")}));
    EXPECT_EQ(WrapLines(QStringLiteral("You won the toss and dealt.\r\n\r\nI go first."), font, 1000),
              (QStringList{QStringLiteral("You won the toss and dealt."), QString(), QStringLiteral("I go first.")}));
    EXPECT_EQ(WrapLines(QString(), font, 1000), QStringList{});
}

// Words go to the next line whole while they fit a line of their own; a word
// wider than the line is broken where the line is full.
TEST(WrapLines, AWordTooWideForTheLineIsBrokenWhereTheLineIsFull)
{
    const QFont font = TableFont();
    const QFontMetrics metrics(font);
    // Room for eight of them and not nine (the layout counts fractions of a pixel).
    const int eight = metrics.horizontalAdvance(QString(8, QLatin1Char('W'))) + 1;
    const QStringList lines = WrapLines(kWide + QStringLiteral(" has joined the game."), font, eight);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QString(8, QLatin1Char('W')));
    EXPECT_EQ(lines[1], QString(8, QLatin1Char('W')));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("WWWW"))) << lines[2].toStdString();
    EXPECT_EQ(Letters(lines.join(QString())), Letters(kWide + QStringLiteral(" has joined the game.")));
    for (const QString& word : {QStringLiteral("has"), QStringLiteral("joined"), QStringLiteral("game.")}) {
        const auto whole = [&](const QString& line) { return line.split(QLatin1Char(' ')).contains(word); };
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), whole)) << word.toStdString();
    }
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), eight) << line.toStdString();
}

// Where the lines do not all fit, the last that fits takes the rest of the
// text and ends in an ellipsis, within the width.
TEST(WrapLines, TheLastLineThatFitsEndsInAnEllipsis)
{
    const QFont font = TableFont();
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("No Internet games played by ") + kWide;
    const int width = metrics.horizontalAdvance(text) * 3 / 4;
    const struct {
        int maxLines;
        int lines;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLines);
        const QStringList lines = WrapLines(text, font, width, c.maxLines);
        ASSERT_EQ(lines.size(), c.lines);
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        const QString shown = Letters(lines.join(QString()));
        if (c.maxLines == 1) {
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("No Internet games played by W"))) << lines[0].toStdString();
            ASSERT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
            EXPECT_TRUE(Letters(text).startsWith(shown.chopped(1)));
        } else {
            EXPECT_EQ(shown, Letters(text));
        }
    }
    // Empty lines that do not fit are left out before any letter is.
    const QString result = QStringLiteral("Round over\r\n\r\n 5\r\n 7");
    EXPECT_EQ(WrapLines(result, font, 1000, 4).size(), 4);
    EXPECT_EQ(WrapLines(result, font, 1000, 3),
              (QStringList{QStringLiteral("Round over"), QStringLiteral(" 5"), QStringLiteral(" 7")}));
    EXPECT_EQ(WrapLines(result, font, 1000, 2), (QStringList{QStringLiteral("Round over"), QStringLiteral(" 5  7")}));
}

// The label draws the lines it reports, within its margin, and its text stays
// as it was set.
TEST(WrapLabel, DrawsItsLinesInsideItsMargin)
{
    WrapLabel label;
    label.setFont(TableFont());
    label.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QString text = kWide + QStringLiteral(" won the toss and dealt.\r\n\r\nYou go first.");
    label.setText(text);
    label.resize(230, 120);
    EXPECT_EQ(label.text(), text);
    ASSERT_GE(label.Lines().size(), 3);
    EXPECT_EQ(Letters(label.Lines().join(QString())), Letters(text));
    EXPECT_EQ(label.heightForWidth(230), static_cast<int>(label.Lines().size()) * QFontMetrics(label.font()).lineSpacing() + 4)
        << "the lines and the margin above and below";

    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(pal);
    QImage picture(label.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(label.rect().adjusted(2, 2, -2, -2).contains(ink))
        << ink.x() << ", " << ink.y() << ", " << ink.width() << " x " << ink.height();

    // A box of one line's height shows one line, cut short.
    label.resize(230, QFontMetrics(label.font()).lineSpacing() + 4);
    ASSERT_EQ(label.Lines().size(), 1);
    EXPECT_TRUE(label.Lines()[0].endsWith(kEllipsis));
}
