#pragma once
// A multi-line text box. The program keeps its lines apart with CR LF, as
// the text it shows and stores does; the box shows them as lines.

#include <QPlainTextEdit>
#include <QString>

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    TextBox(QWidget* parent, const QString& name);

    // The text with CR LF between lines.
    QString Text() const;
    // CR LF, a lone CR and a lone LF all start a new line.
    void SetText(const QString& text);
    // Adds text at the end and puts the caret after it, in view.
    void AppendText(const QString& text);
    void MoveCaretToEnd();
    void SelectAllText();
};
