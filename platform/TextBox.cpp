/*
 * Translates line breaks between the CR LF of callers and the single LF of the text document, and
 * trims the top of the text when appending. Only AppendText applies the capacity; SetText puts in
 * text of any length.
 */
#include "TextBox.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString ToLines(QString text)
{
    // The pair goes first; otherwise its CR would become a second line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

TextBox::TextBox(QWidget* parent, const QString& name) : QPlainTextEdit(parent)
{
    setObjectName(name);
}

QString TextBox::Text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TextBox::SetText(const QString& text) { setPlainText(ToLines(text)); }

void TextBox::AppendText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(ToLines(text));
    DropOldestLines();
    MoveCaretToEnd();
}

// Whole lines go from the top until the text is within the capacity; a last
// line longer than the capacity loses its beginning.
void TextBox::DropOldestLines()
{
    QTextDocument* doc = document();
    // characterCount includes the document's closing paragraph mark, hence the 1.
    const int excess = doc->characterCount() - 1 - capacity_;
    if (capacity_ <= 0 || excess <= 0)
        return;
    // With capacity 10, the lines "abcd", "efgh" and "ij" make 12 characters, so excess is 2;
    // character 1 lies in the first line, and the cut falls at 5, where "efgh" starts.
    const QTextBlock lastDropped = doc->findBlock(excess - 1);
    const int cut = lastDropped.next().isValid() ? lastDropped.next().position() : excess;
    QTextCursor cursor(doc);
    cursor.setPosition(cut, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TextBox::MoveCaretToEnd()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::SelectAllText() { selectAll(); }
