#pragma once
// A label of plain text that never runs past its box. The text wraps between
// words and, where one word is wider than the box (a long name), within the
// word; when its lines need more height than the box has, the last line that
// fits shows the rest of the text cut short with an ellipsis. The letters
// keep two pixels off the label's edges (its margin). The label keeps its
// text as it was set; only the drawing differs from a plain label's.

#include <QFont>
#include <QLabel>
#include <QString>
#include <QStringList>

// The lines text takes in font at width pixels, at most maxLines of them
// (any number when maxLines is 0 or less). A line break in the text (LF,
// or CR LF) starts a new line. Where there are too many lines the empty ones
// are left out first; then the last line takes the rest of the text, cut
// short with an ellipsis.
QStringList WrapLines(const QString& text, const QFont& font, int width, int maxLines = 0);

class WrapLabel : public QLabel {
public:
    explicit WrapLabel(QWidget* parent = nullptr);

    // The lines the label shows at its present size.
    QStringList Lines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the lines go: the label less its frame and margin.
    QRect TextBox() const;
    int LinesThatFit() const;
};
