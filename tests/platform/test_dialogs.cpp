#include "platform/Dialogs.h"

#include <gtest/gtest.h>

TEST(DialogScript, AnswersInOrderAndLogsWhatWasShown)
{
    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbNo);
    DialogScript::AnswerText(QStringLiteral("Ann"));
    EXPECT_EQ(MsgBox(QStringLiteral("Randomize?"), vbYesNo, QStringLiteral("Random")), vbNo);
    EXPECT_EQ(InputBox(QStringLiteral("Name?")), QStringLiteral("Ann"));
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    EXPECT_EQ(DialogScript::Log()[0].kind, QStringLiteral("MsgBox"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Random"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbYesNo);
    EXPECT_EQ(DialogScript::Log()[1].title, AppTitle()) << "a box without a title shows the program's title";
}

TEST(DialogScript, AnUnscriptedDialogIsReportedAndCancelled)
{
    std::vector<QString> reported;
    DialogScript::Enable([&](const ShownDialog& shown) { reported.push_back(shown.prompt); });
    const struct {
        int style;
        int expected;
    } cases[] = {{vbOKOnly, vbOK}, {vbYesNo, vbNo}, {vbYesNoCancel, vbCancel}, {vbOKCancel | vbCritical, vbCancel}};
    for (const auto& c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("?"), c.style), c.expected) << c.style;
    EXPECT_EQ(InputBox(QStringLiteral("typed?")), QString());
    EXPECT_EQ(reported.size(), 5u);
    // Back to the suite's strict handler.
    DialogScript::Enable([](const ShownDialog& shown) {
        ADD_FAILURE() << "a dialog the test did not script: " << shown.prompt.toStdString();
    });
}
