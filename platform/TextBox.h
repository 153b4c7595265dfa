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
    // Adds text at the end and puts the caret after it, in view; beyond the
    // capacity the oldest lines go.
    void AppendText(const QString& text);
    // The most characters AppendText leaves in the box (a line break counts
    // as one); 0, the default, sets no bound.
    void SetCapacity(int characters) { capacity_ = characters; }
    void MoveCaretToEnd();
    void SelectAllText();

private:
    void DropOldestLines();
    int capacity_ = 0;
};
