#include "platform/Form.h"

#include "platform/Dialogs.h"
#include "platform/NestedLoop.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A window that records its events and can be told to refuse closing.
class FrmProbe : public Form {
public:
    FrmProbe() : Form(QStringLiteral("frmProbe")) { ++created; }
    static inline int created = 0;
    static inline int loads = 0;
    static inline int refuseIn = 0;        // 1: QueryUnload cancels, 2: Unload cancels
    static inline int lastMode = -1;

protected:
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        lastMode = mode;
        if (refuseIn == 1)
            cancel = -1;
    }
    void Form_Unload(int& cancel) override
    {
        if (refuseIn == 2)
            cancel = -1;
    }
};

FormRef<FrmProbe> frmProbe;

// A window shown modally over the probe.
class FrmOver : public Form {
public:
    FrmOver() : Form(QStringLiteral("frmOver")) {}
};
FormRef<FrmOver> frmOver;

void Flush()
{
    DeleteReleasedObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The script as the test main sets it up: a window nobody answers fails the test.
void EnableFailingScript()
{
    ModalScript::Enable([](const QString& name, const QString& problem) {
        ADD_FAILURE() << "a modal window the test did not answer: " << name.toStdString() << " ("
                      << problem.toStdString() << ")";
    });
}

} // namespace

TEST(Form, CreatedAndLoadedOnFirstUseOnly)
{
    FrmProbe::created = FrmProbe::loads = 0;
    EXPECT_FALSE(frmProbe.IsLoaded());
    frmProbe->resize(10, 10);
    frmProbe->setWindowTitle("x");
    EXPECT_TRUE(frmProbe.IsLoaded());
    EXPECT_EQ(FrmProbe::created, 1);
    EXPECT_EQ(FrmProbe::loads, 1);
    ASSERT_EQ(Form::LoadedForms().size(), 1u);
    EXPECT_EQ(Form::LoadedForms()[0]->Name(), QStringLiteral("frmProbe"));

    EXPECT_TRUE(frmProbe.Unload());
    EXPECT_FALSE(frmProbe.IsLoaded());
    EXPECT_TRUE(Form::LoadedForms().empty());
    EXPECT_EQ(FrmProbe::lastMode, vbFormCode);
    Flush();

    frmProbe->show();   // used again: a new window, loaded again
    EXPECT_EQ(FrmProbe::created, 2);
    EXPECT_EQ(FrmProbe::loads, 2);
    frmProbe.Unload();
    Flush();
}

TEST(Form, UnloadDoesNotDeleteAtOnce)
{
    FrmProbe* raw = frmProbe.get();
    QPointer<FrmProbe> watch(raw);
    frmProbe.Unload();
    EXPECT_FALSE(watch.isNull()) << "a window unloaded inside a handler must outlive the handler";
    EXPECT_FALSE(raw->isVisible());
    Flush();
    EXPECT_TRUE(watch.isNull());
}

TEST(Form, EitherHandlerCanRefuseTheClose)
{
    for (int refuse : {1, 2}) {
        FrmProbe::refuseIn = refuse;
        frmProbe->show();
        EXPECT_FALSE(frmProbe.Unload()) << refuse;
        EXPECT_TRUE(frmProbe.IsLoaded());
        EXPECT_FALSE(frmProbe->close()) << "the close box asks the same handlers";
        EXPECT_EQ(FrmProbe::lastMode, vbFormControlMenu);
        EXPECT_TRUE(frmProbe->isVisible());
        FrmProbe::refuseIn = 0;
        EXPECT_TRUE(frmProbe->close());
        EXPECT_FALSE(frmProbe.IsLoaded());
        Flush();
    }
}

TEST(Form, UnloadingAWindowThatIsNotLoadedDoesNothing)
{
    FrmProbe::created = 0;
    EXPECT_TRUE(frmProbe.Unload());
    EXPECT_EQ(FrmProbe::created, 0);
}

TEST(Form, ShowModalReturnsWhenTheWindowIsUnloaded)
{
    // Without the script the modal wait runs until something unloads the window.
    ModalScript::Disable();
    QTimer::singleShot(10, [] { frmProbe.Unload(); });
    frmProbe->ShowModal();
    EnableFailingScript();
    EXPECT_FALSE(frmProbe.IsLoaded());
    Flush();
}

TEST(Form, TheModalScriptActsOnTheWindowInsideItsWait)
{
    std::vector<QString> unanswered;
    ModalScript::Enable([&](const QString& name, const QString&) { unanswered.push_back(name); });
    bool wasModal = false;
    ModalScript::Act(QStringLiteral("frmProbe"), [&](Form& form) {
        wasModal = form.isVisible() && form.isModal();
        form.Unload();
    });
    frmProbe->ShowModal();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(frmProbe.IsLoaded());
    EXPECT_TRUE(unanswered.empty());
    Flush();

    // A window nobody answers, or one its action leaves open, is reported and
    // closed as by its close box, so the wait ends.
    FrmProbe::lastMode = -1;
    frmProbe->ShowModal();
    ModalScript::Act(QStringLiteral("frmProbe"), [](Form&) {});
    frmProbe->ShowModal();
    EXPECT_EQ(unanswered, (std::vector<QString>{QStringLiteral("frmProbe"), QStringLiteral("frmProbe")}));
    EXPECT_EQ(FrmProbe::lastMode, vbFormControlMenu);
    EXPECT_FALSE(frmProbe.IsLoaded());
    Flush();

    // A window that refuses to close is hidden, which ends the wait all the same.
    FrmProbe::refuseIn = 1;
    frmProbe->ShowModal();
    FrmProbe::refuseIn = 0;
    EXPECT_FALSE(frmProbe->isVisible());
    frmProbe.Unload();
    Flush();
    EnableFailingScript();
}

TEST(Form, ToPixelRoundsHalvesUp)
{
    const struct {
        double in;
        int out;
    } cases[] = {{246.5, 247}, {246.49, 246}, {54.0, 54}, {-0.5, 0}, {-1.5, -1}, {393.5, 394}};
    for (const auto& c : cases)
        EXPECT_EQ(ToPixel(c.in), c.out) << c.in;
}

TEST(Form, AHeldWindowIsUnloadedAtOnceButDeletedOnlyWhenTheHoldEnds)
{
    // A handler of the window holds it while a nested loop runs; the loop
    // unloads the window and lets pending deletions happen.
    FrmProbe* window = frmProbe.get();
    QPointer<FrmProbe> alive(window);
    {
        Form::KeepAlive hold(window);
        EXPECT_TRUE(frmProbe.Unload());
        EXPECT_TRUE(window->IsUnloaded());
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(frmProbe.IsLoaded());
        Flush();
        EXPECT_FALSE(alive.isNull()) << "the window is still there for the handler that holds it";
        {
            Form::KeepAlive nested(window);
        }
        Flush();
        EXPECT_FALSE(alive.isNull()) << "the outer hold still keeps it";
    }
    Flush();
    EXPECT_TRUE(alive.isNull()) << "deleted once the last hold ended";
}

// A window whose own key handler runs a wait at rest (the online session
// runs so, started with a key in the round's breakdown or the tutorial): what
// the wait handles unloads the window, and the wait's passes delete what was
// let go of.
class FrmWaitsAtRest : public Form {
public:
    FrmWaitsAtRest() : Form(QStringLiteral("frmWaitsAtRest")) {}
    int keysHandled = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        bool over = false;
        QTimer::singleShot(0, [] { frmWaitsAtRest.Unload(); });
        QTimer::singleShot(20, [&over] { over = true; });
        while (!over)
            YieldAtRest(5);
        // The handler goes on with its window once the wait is over.
        ++keysHandled;
    }

public:
    static inline FormRef<FrmWaitsAtRest> frmWaitsAtRest;
};

TEST(Form, AWindowIsStillThereWhenItsOwnHandlerReturnsFromAWaitAtRest)
{
    FrmWaitsAtRest* window = FrmWaitsAtRest::frmWaitsAtRest.get();
    window->Show();
    const QPointer<FrmWaitsAtRest> alive(window);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &key);
    // Read through the handler's own pointer: freed under it, this is a use
    // after free.
    EXPECT_EQ(window->keysHandled, 1);
    EXPECT_FALSE(alive.isNull()) << "deleted while its handler was still below the wait";
    EXPECT_FALSE(FrmWaitsAtRest::frmWaitsAtRest.IsLoaded());
    Flush();
    EXPECT_TRUE(alive.isNull()) << "deleted once its handler returned";
}

TEST(Form, AHoldOnALoadedWindowChangesNothing)
{
    QPointer<FrmProbe> alive(frmProbe.get());
    {
        Form::KeepAlive hold(alive.data());
    }
    Flush();
    EXPECT_FALSE(alive.isNull());
    EXPECT_TRUE(frmProbe.IsLoaded());
    frmProbe.Unload();
    Flush();
    EXPECT_TRUE(alive.isNull());
}

TEST(Form, AHoldOnAWindowDeletedUnderItEndsHarmlessly)
{
    // An unload let go of the window before the hold began: its deletion
    // comes all the same.
    QPointer<FrmProbe> unloaded(frmProbe.get());
    ASSERT_TRUE(frmProbe.Unload());
    {
        Form::KeepAlive hold(unloaded.data());
        Flush();
        ASSERT_TRUE(unloaded.isNull());
    }
    Flush();

    // A window deleted with its parent.
    auto parent = std::make_unique<QWidget>();
    QPointer<Form> child(new Form(QStringLiteral("frmChild"), parent.get()));
    child->Load();
    {
        Form::KeepAlive hold(child.data());
        parent.reset();
        ASSERT_TRUE(child.isNull());
    }
    Flush();
}

TEST(Form, SlowWorkWaitsForTheWindowsFirstPaint)
{
    QWidget window;
    bool painted = false, ran = false, ranAfterPaint = false;
    struct PaintSpy : QObject {
        bool* painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } spy;
    spy.painted = &painted;
    window.installEventFilter(&spy);
    AfterFirstPaint(&window, [&] {
        ran = true;
        ranAfterPaint = painted;
    });
    window.resize(200, 100);
    window.show();
    EXPECT_FALSE(ran) << "showing alone runs nothing";
    for (int i = 0; i < 50 && !ran; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranAfterPaint);

    auto* gone = new QWidget;
    bool ranForGone = false;
    AfterFirstPaint(gone, [&] { ranForGone = true; });
    gone->show();
    delete gone;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ranForGone) << "a window deleted first runs nothing";
}

namespace {

// A dialog with a control of each kind, OK as its default button and Cancel
// as its cancel button; every press of a button is counted.
class FrmKeys : public Form {
public:
    FrmKeys() : Form(QStringLiteral("frmKeys"))
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{Text1, Box1, Check1, Option1, Combo1, cmdHelp, cmdOK,
                                                          cmdCancel})
            layout->addWidget(w);
        Combo1->addItems({QStringLiteral("one"), QStringLiteral("two")});
        for (QAbstractButton* b : {cmdHelp, cmdOK, cmdCancel})
            connect(b, &QAbstractButton::clicked, this, [this, b] { pressed << b->text(); });
        SetDefaultButton(cmdOK);
        SetCancelButton(cmdCancel);
    }
    QLineEdit* Text1 = new QLineEdit(this);
    QPlainTextEdit* Box1 = new QPlainTextEdit(this);   // multi-line
    QCheckBox* Check1 = new QCheckBox(QStringLiteral("check"), this);
    QRadioButton* Option1 = new QRadioButton(QStringLiteral("option"), this);
    QComboBox* Combo1 = new QComboBox(this);
    QPushButton* cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    QPushButton* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    QPushButton* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    QStringList pressed;
};

} // namespace

TEST(Form, EnterPressesTheDefaultButtonAndEscTheCancelButton)
{
    const struct {
        const char* what;
        std::function<QWidget*(FrmKeys&)> focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(FrmKeys&)> change;   // the window before the key
        QStringList pressed;
    } cases[] = {
        {"Enter in a text box", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Return, {}, {}, {"OK"}},
        {"Enter of the keypad", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Enter, Qt::KeypadModifier, {}, {"OK"}},
        {"Shift+Enter", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Return, Qt::ShiftModifier, {}, {"OK"}},
        {"Enter on a check box", [](FrmKeys& f) { return f.Check1; }, Qt::Key_Return, {}, {}, {"OK"}},
        {"Enter on an option button", [](FrmKeys& f) { return f.Option1; }, Qt::Key_Return, {}, {}, {"OK"}},
        {"Enter on a closed list", [](FrmKeys& f) { return f.Combo1; }, Qt::Key_Return, {}, {}, {"OK"}},
        {"Enter on the default button", [](FrmKeys& f) { return f.cmdOK; }, Qt::Key_Return, {}, {}, {"OK"}},
        {"Enter on another button", [](FrmKeys& f) { return f.cmdHelp; }, Qt::Key_Return, {}, {}, {"Help"}},
        {"Enter on the cancel button", [](FrmKeys& f) { return f.cmdCancel; }, Qt::Key_Return, {}, {}, {"Cancel"}},
        {"Enter in a multi-line text box", [](FrmKeys& f) { return f.Box1; }, Qt::Key_Return, {}, {}, {}},
        {"Enter with the default button hidden", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Return, {},
         [](FrmKeys& f) { f.cmdOK->hide(); }, {}},
        {"Enter with the default button disabled", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Return, {},
         [](FrmKeys& f) { f.cmdOK->setEnabled(false); }, {}},
        {"Enter with no default button", [](FrmKeys& f) { return f.cmdHelp; }, Qt::Key_Return, {},
         [](FrmKeys& f) { f.SetDefaultButton(nullptr); }, {}},
        {"Esc in a text box", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Escape, {}, {}, {"Cancel"}},
        {"Esc in a multi-line text box", [](FrmKeys& f) { return f.Box1; }, Qt::Key_Escape, {}, {}, {"Cancel"}},
        {"Esc on another button", [](FrmKeys& f) { return f.cmdHelp; }, Qt::Key_Escape, {}, {}, {"Cancel"}},
        {"Esc with the cancel button disabled", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Escape, {},
         [](FrmKeys& f) { f.cmdCancel->setEnabled(false); }, {}},
        {"Esc with no cancel button", [](FrmKeys& f) { return f.Text1; }, Qt::Key_Escape, {},
         [](FrmKeys& f) { f.SetCancelButton(nullptr); }, {}},
        {"another key", [](FrmKeys& f) { return f.Text1; }, Qt::Key_F5, {}, {}, {}},
    };
    for (const auto& c : cases) {
        FrmKeys f;
        f.show();
        f.activateWindow();
        if (c.change)
            c.change(f);
        QWidget* focus = c.focus(f);
        focus->setFocus();
        ASSERT_EQ(f.focusWidget(), focus) << c.what;
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(f.pressed, c.pressed) << c.what;
        if (focus == f.Box1 && c.key == Qt::Key_Return) {
            EXPECT_EQ(f.Box1->toPlainText(), QStringLiteral("\n")) << "the box starts a new line";
        }
    }
}

TEST(Form, AWindowUnloadedUnderANestedLoopIsDeletedOnlyAfterTheLoopReturned)
{
    // The probe's own code opens a loop, and what the loop handles unloads the
    // probe: the code below the loop, and a box that is the probe's child,
    // find it still there until the loop has returned.
    bool boxOfProbe = false;
    QPointer<FrmProbe> probe;   // the window of the row that runs
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            DoEvents();
    };
    const struct {
        const char* loop;
        std::function<void()> run;
    } loops[] = {
        {"a message box that really opens",
         [&] {
             DialogAnswer answer;
             answer.open = true;
             answer.meanwhile = [&] {
                 const QWidget* box = QApplication::activeModalWidget();
                 boxOfProbe = qobject_cast<const QMessageBox*>(box) != nullptr &&
                              box->parentWidget() == probe.data();
                 settle();
             };
             DialogScript::Answer(answer);
             EXPECT_EQ(MsgBox(QStringLiteral("Still there?"), vbOKCancel), vbOK);
         }},
        {"a scripted box",
         [&] {
             DialogScript::Answer({vbOK, QString(), settle});
             MsgBox(QStringLiteral("Still there?"));
         }},
        {"an input box",
         [&] {
             DialogScript::Answer({vbOK, QStringLiteral("x"), settle});
             InputBox(QStringLiteral("Still there?"));
         }},
        {"a modal window",
         [&] {
             ModalScript::Act(QStringLiteral("frmOver"), [&](Form& over) {
                 settle();
                 over.Unload();
             });
             frmOver->ShowModal();
         }},
        {"a wait", [] { WaitUntil([] { return !frmProbe.IsLoaded(); }, 10); }},
    };
    for (const auto& l : loops) {
        SCOPED_TRACE(l.loop);
        FrmProbe* window = frmProbe.get();
        probe = window;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(WaitUntil([window] { return QApplication::activeWindow() == window; }, 10));
        QPointer<FrmProbe> alive(window);
        // Something the loop handles sets off the unload, which the loop
        // handles in turn a moment later.
        QTimer::singleShot(0, window, [] { QTimer::singleShot(0, [] { frmProbe.Unload(); }); });
        l.run();
        EXPECT_FALSE(frmProbe.IsLoaded());
        EXPECT_FALSE(alive.isNull()) << "deleted under the loop";
        settle();   // the code below the loop goes on waiting
        EXPECT_FALSE(alive.isNull()) << "deleted under the code that opened the loop";
        Flush();
        EXPECT_TRUE(alive.isNull()) << "never deleted";
    }
    EXPECT_TRUE(boxOfProbe) << "the real box was not the probe's child";
}
