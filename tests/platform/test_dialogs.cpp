#include "platform/Dialogs.h"

#include "platform/Wait.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QWindow>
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

TEST(DialogScript, APopupMenuRunsTheChosenEntryAndReturnsIt)
{
    QMenu menu;
    QAction* on = menu.addAction(QStringLiteral("Sound Effects On"));
    QAction* off = menu.addAction(QStringLiteral("Sound Effects Off"));
    int chosen = 0;
    QObject::connect(on, &QAction::triggered, [&] { chosen = 1; });
    QObject::connect(off, &QAction::triggered, [&] { chosen = 2; });

    DialogScript::ClearLog();
    DialogScript::AnswerText(QStringLiteral("Sound Effects Off"));
    EXPECT_EQ(PopupMenu(&menu, on), off);
    EXPECT_EQ(chosen, 2) << "the entry's own handler has run when the menu returns";
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].kind, QStringLiteral("PopupMenu"));
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Sound Effects On\nSound Effects Off"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Sound Effects On")) << "the default entry";

    chosen = 0;
    DialogScript::AnswerText(QString());
    EXPECT_EQ(PopupMenu(&menu), nullptr) << "dismissed";
    EXPECT_EQ(chosen, 0);
}

TEST(DialogScript, WhatTheUserDoesMeanwhileRunsWhileTheDialogIsOpen)
{
    bool clickedElsewhere = false;
    DialogScript::Answer({vbYes, QString(), [&] { clickedElsewhere = true; }});
    EXPECT_EQ(MsgBox(QStringLiteral("Restart?"), vbYesNo), vbYes);
    EXPECT_TRUE(clickedElsewhere);
}

namespace {

// A window the player works in: boxes opened now are its children.
void Activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(WaitUntil([&window] { return QApplication::activeWindow() == &window; }, 10));
}

} // namespace

TEST(DialogScript, ABoxThatReallyOpensIsAnsweredFromItsOwnLoop)
{
    QWidget owner;
    Activate(owner);
    QString seen;
    DialogAnswer answer;
    answer.button = vbNo;
    answer.open = true;
    answer.meanwhile = [&] {
        const auto* box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible() && box->parentWidget() == &owner)
            seen = box->windowTitle() + QLatin1Char('|') + box->text();
    };
    DialogScript::Answer(answer);
    EXPECT_EQ(MsgBox(QStringLiteral("Restart?"), vbYesNo, QStringLiteral("Random")), vbNo);
    EXPECT_EQ(seen, QStringLiteral("Random|Restart?"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Dialogs, ABoxWhoseParentGoesWhileItWaitsGivesItsCancellingAnswer)
{
    // The parent is a window of no script of ours: Qt deletes the box with it.
    const struct {
        int style;
        int answered;
        int expected;
    } cases[] = {{vbYesNoCancel, vbYes, vbCancel}, {vbYesNo, vbYes, vbNo}, {vbOKOnly, vbOK, vbOK}};
    for (const auto& c : cases) {
        auto* owner = new QWidget;
        Activate(*owner);
        DialogAnswer answer;
        answer.button = c.answered;
        answer.open = true;
        answer.meanwhile = [owner] { delete owner; };
        DialogScript::Answer(answer);
        EXPECT_EQ(MsgBox(QStringLiteral("Still there?"), c.style), c.expected) << c.style;
    }
}

// A box is at least as wide as its title needs in the title bar the window
// manager draws: the title in bold lettering beside the window's icon and its
// three buttons, each about as wide as a title bar is high. A box whose prompt
// needs more keeps the width its prompt gives it.
TEST(Dialogs, ABoxIsAsWideAsItsTitleNeeds)
{
    QWidget owner;
    Activate(owner);
    const auto widthOf = [](const QString& prompt, const QString& title) {
        int width = 0;
        DialogAnswer answer;
        answer.open = true;
        answer.meanwhile = [&width] {
            if (const auto* box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget()))
                width = box->width();
        };
        DialogScript::Answer(answer);
        MsgBox(prompt, vbOKOnly, title);
        return width;
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int buttonPx = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QString prompt = QStringLiteral("There's no game to restore!");
    for (const QString& title : {QStringLiteral("Unable to Restore"), QStringLiteral("Non-standard filename character")}) {
        EXPECT_GE(widthOf(prompt, title), QFontMetrics(bold).horizontalAdvance(title) + 4 * buttonPx)
            << title.toStdString();
    }
    const QString wide = QStringLiteral("A game can be played to at most 32767 points. Please set the game points to "
                                        "32767 or lower.");
    EXPECT_EQ(widthOf(wide, QStringLiteral("Unable to Restore")), widthOf(wide, QStringLiteral("V")));
}

// A box opened while a window keeps itself above the others shows above it:
// it keeps itself on top too, whichever window it belongs to. Otherwise it
// stays among the other windows.
TEST(Dialogs, ABoxShowsAboveAWindowThatKeepsItselfOnTop)
{
    const auto boxKeepsOnTop = [] {
        bool onTop = false;
        bool seen = false;
        DialogAnswer answer;
        answer.open = true;
        answer.meanwhile = [&] {
            if (const auto* box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            }
        };
        DialogScript::Answer(answer);
        MsgBox(QStringLiteral("To start the Tutorial again, go to the Help Menu and select Tutorial."), vbOKOnly,
               QStringLiteral("Tutorial"));
        EXPECT_TRUE(seen) << "the box opened";
        return onTop;
    };
    QWidget owner;
    Activate(owner);
    EXPECT_FALSE(boxKeepsOnTop()) << "no window keeps itself on top";

    QWidget tutorial;
    tutorial.setWindowFlag(Qt::WindowStaysOnTopHint);
    tutorial.show();
    EXPECT_TRUE(boxKeepsOnTop()) << "a box of the active window";
    owner.hide();
    QApplication::processEvents();
    EXPECT_TRUE(boxKeepsOnTop()) << "a box of no window";
    tutorial.hide();
    EXPECT_FALSE(boxKeepsOnTop()) << "a hidden window keeps nothing on top";
}

// A dialog of the table opened while the player works in a window that keeps
// itself on top belongs to that window meanwhile (a window manager keeps a
// dialog with the window it belongs to); opened from the table, it belongs
// to the table again. Making the dialog's window so leaves the table's
// controls painted by the table: were each made a window of its own, the X
// server would keep what another window left over them (a tip's text over a
// caption) until something redrew that very control.
TEST(Dialogs, ADialogOfTheTableOpenedFromAWindowOnTopBelongsToThatWindow)
{
    QWidget table;
    QLabel caption(QStringLiteral("Your Captures"), &table);
    QWidget tutorial;
    tutorial.setWindowFlag(Qt::WindowStaysOnTopHint);
    tutorial.show();
    Activate(table);
    Activate(tutorial);
    QWidget dialog(&table, Qt::Tool);
    KeepAboveWindowsOnTop(&dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), tutorial.windowHandle());
    EXPECT_EQ(caption.internalWinId(), WId(0)) << "the table's caption was made a window of its own";
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));

    Activate(table);
    KeepAboveWindowsOnTop(&dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the tutorial is still shown";
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), table.windowHandle());
    tutorial.hide();
    KeepAboveWindowsOnTop(&dialog);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

namespace {

// A key event as the window system hands it to a window: at a moment (ms).
void KeyToWindow(QWidget* window, QEvent::Type type, int key, quint64 moment, bool markedRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString(),
                    markedRepeat);
    event.setTimestamp(moment);
    QApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace

// The window system repeats a key held down as a release and a press at the
// same moment, sometimes marked as a repeat and sometimes not. A box takes
// none of the repeats of a key held down since before it opened (a window
// manager gives the box the keyboard as it maps it): the player sees it. A
// key pressed afresh answers it, held down there it repeats as usual, and a
// key held down before answers once it is pressed again.
TEST(Dialogs, AKeyHeldDownBeforeABoxOpenedDoesNotAnswerIt)
{
    QWidget owner;
    Activate(owner);
    const struct {
        const char* what;
        std::function<void(QWidget*)> keys;
        bool answered;   // by the default button, Yes
    } cases[] = {
        {"a held Return's repeats",
         [](QWidget* box) {
             for (quint64 t : {1000, 1033, 1066}) {
                 KeyToWindow(box, QEvent::KeyRelease, Qt::Key_Return, t);
                 KeyToWindow(box, QEvent::KeyPress, Qt::Key_Return, t);
             }
         },
         false},
        {"repeats marked as such",
         [](QWidget* box) {
             KeyToWindow(box, QEvent::KeyRelease, Qt::Key_Return, 1000, true);
             KeyToWindow(box, QEvent::KeyPress, Qt::Key_Return, 1000, true);
         },
         false},
        {"a held Escape's repeats",
         [](QWidget* box) {
             KeyToWindow(box, QEvent::KeyRelease, Qt::Key_Escape, 1000);
             KeyToWindow(box, QEvent::KeyPress, Qt::Key_Escape, 1000);
         },
         false},
        {"a Return pressed afresh", [](QWidget* box) { KeyToWindow(box, QEvent::KeyPress, Qt::Key_Return, 1000); },
         true},
        {"a held Return let go and pressed again",
         [](QWidget* box) {
             KeyToWindow(box, QEvent::KeyRelease, Qt::Key_Return, 1000);
             KeyToWindow(box, QEvent::KeyPress, Qt::Key_Return, 1000);
             KeyToWindow(box, QEvent::KeyRelease, Qt::Key_Return, 1020);
             KeyToWindow(box, QEvent::KeyPress, Qt::Key_Return, 1250);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool stillOpen = false;
        QString answeredWith;
        DialogAnswer answer;
        answer.button = vbNo;
        answer.open = true;
        answer.meanwhile = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->windowHandle(), nullptr);
            c.keys(box);
            stillOpen = box->isVisible();
            if (box->clickedButton() != nullptr)
                answeredWith = box->clickedButton()->text();
        };
        DialogScript::Answer(answer);
        MsgBox(QStringLiteral("Start a new game?"), vbYesNo | vbQuestion);
        EXPECT_EQ(stillOpen, !c.answered);
        EXPECT_EQ(answeredWith, c.answered ? QStringLiteral("&Yes") : QString());
    }
}

// A key pressed afresh in a box and held there repeats as usual: a text box
// takes each repeat.
TEST(Dialogs, AKeyPressedInABoxRepeatsThere)
{
    QWidget owner;
    Activate(owner);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    edit->setFocus();
    ASSERT_NE(window.windowHandle(), nullptr);
    QObject* watch = IgnoreKeysHeldBefore(&window);
    KeyToWindow(&window, QEvent::KeyRelease, Qt::Key_A, 900);   // a key held before: not typed
    KeyToWindow(&window, QEvent::KeyPress, Qt::Key_A, 900);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    x.setTimestamp(1000);
    QApplication::sendEvent(window.windowHandle(), &x);
    for (quint64 t : {1500, 1533}) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
        up.setTimestamp(t);
        QApplication::sendEvent(window.windowHandle(), &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
        down.setTimestamp(t);
        QApplication::sendEvent(window.windowHandle(), &down);
    }
    EXPECT_EQ(edit->text(), QStringLiteral("xxx"));
    delete watch;
}
