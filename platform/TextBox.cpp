#include "TextBox.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

QString ToLines(QString text)
{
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
    MoveCaretToEnd();
}

void TextBox::MoveCaretToEnd()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextBox::SelectAllText() { selectAll(); }
