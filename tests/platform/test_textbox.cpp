// The multi-line text box: lines kept apart with CR LF, and a capacity that
// lets the oldest lines go when text is appended beyond it.

#include "platform/TextBox.h"

#include <gtest/gtest.h>

TEST(TextBoxTest, AppendingBeyondTheCapacityDropsTheOldestWholeLines)
{
    struct Case {
        const char* name;
        int capacity;
        QString start;
        QStringList appended;
        QString expected;   // the text afterwards, CR LF between lines
    };
    // A line break counts as one character: "two\nthree" is 9.
    const Case cases[] = {
        {"no capacity keeps everything", 0, QString(), {QStringLiteral("one\r\ntwo\r\nthree")},
         QStringLiteral("one\r\ntwo\r\nthree")},
        {"exactly the capacity stays whole", 13, QString(), {QStringLiteral("one\r\ntwo\r\nthree")},
         QStringLiteral("one\r\ntwo\r\nthree")},
        {"one character over drops the first line", 12, QString(), {QStringLiteral("one\r\ntwo\r\nthree")},
         QStringLiteral("two\r\nthree")},
        {"as many lines go as it takes", 5, QString(), {QStringLiteral("one\r\ntwo\r\nthree")},
         QStringLiteral("three")},
        {"a last line longer than the capacity loses its beginning", 5, QString(),
         {QStringLiteral("abcdefghijkl")}, QStringLiteral("hijkl")},
        {"appended lines push out what was set", 6, QStringLiteral("aa\r\nbb"), {QStringLiteral("\r\ncc")},
         QStringLiteral("bb\r\ncc")},
        {"a stream of appended lines keeps the newest", 11, QString(),
         {QStringLiteral("\r\nline 1"), QStringLiteral("\r\nline 2"), QStringLiteral("\r\nline 3")},
         QStringLiteral("line 3")},
        {"setting the text is not cut", 3, QStringLiteral("setting"), {}, QStringLiteral("setting")},
    };
    for (const Case& c : cases) {
        TextBox box(nullptr, QStringLiteral("Text1"));
        box.SetCapacity(c.capacity);
        box.SetText(c.start);
        for (const QString& text : c.appended)
            box.AppendText(text);
        EXPECT_EQ(box.Text(), c.expected) << c.name;
        if (!c.appended.isEmpty()) {
            EXPECT_EQ(box.textCursor().position(), box.toPlainText().size()) << c.name << ": the caret is at the end";
        }
    }
}
