// A connection that ends while one of the chat window's message boxes is
// open: the box is a real one, parented to the chat window and waiting in its
// own event loop, and the peer's lines reach the program from that loop. The
// window goes when the box is answered, never under it.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Wait.h"
#include "tests/online/NetFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The chat window as the window the player works in: boxes opened now are
// its children.
void ActivateChat()
{
    frmChat->activateWindow();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activeWindow() == frmChat.get(); }, 10));
}

// What the player sees while the box is open, and how the box was made.
struct WhileOpen {
    bool boxOfChat = false;     // the open box is a child of the chat window
    bool chatUnloaded = false;  // the connection's end unloaded the chat window
    bool chatThere = false;     // ... and the window was still there under its box
};

// A box that really opens; while it is open the peer does what leave does
// and the program handles it from the box's own loop; then button.
DialogAnswer OpenBox(int button, WhileOpen& seen, const std::function<void()>& leave)
{
    DialogAnswer answer;
    answer.button = button;
    answer.open = true;
    answer.meanwhile = [&seen, leave] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const QPointer<FrmChat> chat(frmChat.IsLoaded() ? frmChat.get() : nullptr);
        seen.boxOfChat = box != nullptr && chat != nullptr && box->parentWidget() == chat.data();
        leave();
        seen.chatUnloaded = WaitUntil([] { return gNetGame == 0 && !frmChat.IsLoaded(); }, 10);
        // Whatever else the loop has for the program runs too.
        for (int i = 0; i < 3; ++i)
            DoEvents();
        seen.chatThere = !chat.isNull();
    };
    return answer;
}

} // namespace

class LeavingTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7")});
        StartOnline(QStringLiteral("Alice"));
    }
};

// The host's player closes the chat window, and is asked whether to end the
// game, just as the opponent leaves too.
TEST_F(LeavingTest, BothPlayersLeaveAtOnce)
{
    ScriptedPeer bob;
    WhileOpen seen;
    HostAndJoin(bob, [&] {
        ActivateChat();
        DialogScript::Answer(OpenBox(vbYes, seen, [&] { bob.Send("SY  1#Bob Quit!^\nGO\n"); }));
        DialogScript::AnswerButton(vbOK);   // Bob quit the game.
        frmChat->close();
        ASSERT_TRUE(Eventually([] { return DialogScript::Pending() == 0 && gNetGame == 0; }));
        EXPECT_TRUE(bob.WaitClosed());
    });
    EXPECT_TRUE(seen.boxOfChat);
    EXPECT_TRUE(seen.chatUnloaded);
    EXPECT_TRUE(seen.chatThere) << "the window went under its own box";
    EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("TERMINATE Verrano Connection|Do you want to end this Verrano "
                                                   "Online Game?"),
                                    QStringLiteral("Verrano|Bob quit the game.")}));
    EXPECT_EQ(gNetRole, 0);
    EXPECT_FALSE(frmChat.IsLoaded());
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(frmVorano->lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
}

// A second caller is turned away, and while its notice shows the joined
// opponent leaves: with its end line, or by dropping the connection. The
// notice belongs to the table, not to the connection: it stays, unharmed.
TEST_F(LeavingTest, TheOpponentLeavesWhileARefusedCallersNoticeShows)
{
    const struct {
        const char* how;
        bool drop;
    } cases[] = {{"GO", false}, {"dropped", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ResetNetState();
        DialogScript::ClearLog();
        ScriptedPeer bob;
        ScriptedPeer eve;
        QPointer<QWidget> notice;
        HostAndJoin(bob, [&] {
            ActivateChat();
            ASSERT_TRUE(eve.Call(gNetPort));
            EXPECT_TRUE(eve.WaitClosed());
            notice = OpenNotice(QStringLiteral("Connection Request Denied"));
            ASSERT_FALSE(notice.isNull());
            DialogScript::AnswerButton(vbOK);   // Bob quit the game.
            if (c.drop)
                bob.Drop();
            else
                bob.Send("GO\n");
            ASSERT_TRUE(Eventually([] { return DialogScript::Pending() == 0 && gNetGame == 0; }));
        });
        EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("Connection Request Denied|A new opponent tried to join this "
                                                       "game.\r\n\r\nVerrano is a 2-player game and you already "
                                                       "have an online opponent."),
                                        QStringLiteral("Verrano|Bob quit the game.")}));
        FlushDeletes();
        EXPECT_FALSE(frmChat.IsLoaded());
        ASSERT_TRUE(frmVorano.IsLoaded());
        ASSERT_FALSE(notice.isNull());
        EXPECT_TRUE(notice->isVisible());
        notice->close();
        FlushDeletes();
        EXPECT_TRUE(notice.isNull()) << "the notice goes once it is closed";
    }
}
