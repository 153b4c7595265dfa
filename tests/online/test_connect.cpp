// The connection dialog: its texts, the choice of side, the address and port
// checks that keep it open, what Connect and Cancel leave behind, and the
// host's addresses written for the player to read out.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Socket.h"
#include "tests/online/NetFixture.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The result is a code: 0 accepts the address, 1 is a matter of length (empty or over 15
// characters), 2 means fewer than three points were found.
TEST(HostAddressTest, TheRemotesAddressChecks)
{
    struct Case {
        const char* address;
        int problem;
    };
    const Case cases[] = {
        {"10.0.0.1", 0},
        {"192.168.100.200", 0},
        {"1..2.3", 0},                   // three points are there
        {"a.b.c.d", 0},                  // what lies between the points is not examined
        {"1.2.3.4.5", 0},
        {"", 1},
        {"192.168.1.1 (example)", 1},    // longer than 15 characters
        {"192.168.100.2001", 1},
        {"10.0.0", 2},
        {".1.2.3", 2},                   // the leading point is not searched
        {"localhost", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostAddressProblem(QString::fromLatin1(c.address)), c.problem) << c.address;
}

// Blanks are skipped, even between digits, and reading stops at the first character that does not
// belong to a number. Halves go to the even neighbour: 10001.5 gives 10002, 10000.5 gives 10000. A
// huge number is held at 1000000000, and negative ones come through, so the caller still has to
// check the range.
TEST(PortTextTest, TheLeadingNumberRounded)
{
    struct Case {
        const char* text;
        int port;
    };
    const Case cases[] = {
        {"10001", 10001}, {"1001", 1001}, {"abc", 0},      {"12ab", 12},       {" 1 0 0 0 1", 10001},
        {"10001.5", 10002}, {"10000.5", 10000}, {"", 0}, {"-5", -5}, {"99999999999", 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortFromText(QString::fromLatin1(c.text)), c.port) << c.text;
}

// Each test starts with the player Alice online and the connection dialog at hand.
class ConnectDialogTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Fixed addresses make the host's text independent of the network of the machine that runs
        // the tests.
        SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7")});
        StartOnline(QStringLiteral("Alice"));
    }
    // Goes through frmConnect on each call, so it also yields a usable dialog after an earlier one
    // was closed. A reference kept from before the close must not be used again.
    FrmConnect& Dialog() { return *frmConnect; }
};

TEST_F(ConnectDialogTest, OpensForTheHostWithTheGamesPort)
{
    FrmConnect& d = Dialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Verrano Connection"));
    EXPECT_EQ(d.lblPlayerName->text(), QStringLiteral("Your online player name is: \r\nAlice"));
    EXPECT_EQ(d.Label5->text(), QStringLiteral("Click CONNECT to get your IP ADDRESS"));
    EXPECT_TRUE(d.lblSetup->text().startsWith(QStringLiteral("One player must act as Host for an Internet game.")));
    EXPECT_TRUE(d.Option1->isChecked());
    EXPECT_TRUE(d.Text2->isHidden());
    EXPECT_EQ(d.Text2->text(), QStringLiteral("192.168.1.1 (example)"));
    EXPECT_EQ(d.Text3->text(), QStringLiteral("10001"));
    EXPECT_EQ(d.cmdConnect->text(), QStringLiteral("Connect"));

    // Option1 is the host and Option2 the remote. Choosing the remote shows the address box with
    // its example selected, so typing replaces it; going back hides the box and restores the
    // button's text.
    d.Option2->click();
    EXPECT_EQ(d.Label5->text(), QStringLiteral("Enter the Host's IP Address here:"));
    EXPECT_FALSE(d.Text2->isHidden());
    EXPECT_EQ(d.Text2->selectedText(), QStringLiteral("192.168.1.1 (example)"));
    EXPECT_EQ(d.cmdConnect->text(), QStringLiteral("Ready to Connect"));
    d.Option1->click();
    EXPECT_TRUE(d.Text2->isHidden());
    EXPECT_EQ(d.cmdConnect->text(), QStringLiteral("Connect"));
}

// Each row has one wrong entry, either address or port, so the box shown belongs to that check. 0
// and 65536 lie just outside the allowed range, and "port" reads as 0.
TEST_F(ConnectDialogTest, AddressAndPortErrorsKeepTheDialogOpenAndChangeNothing)
{
    struct Case {
        const char* address;
        const char* port;
        QString box;
    };
    const Case cases[] = {
        {"192.168.1.1 (example)", "10001",
         QStringLiteral("Internet/LAN Game|That's not a valid IP Address.\r\n\r\nPlease get your HOST'S IP "
                        "Address.\r\nYou need to enter it for the connection to be made.")},
        {".1.2.3", "10001",
         QStringLiteral("Incorrect IP Address!|Not a valid number. Must be in the format:\r\nxxx.xxx.xxx.xxx")},
        {"10.0.0.1", "0",
         QStringLiteral("Internet/LAN Game|That's not a valid PORT number.\r\nPlease enter a number from 1 to 65535.")},
        {"10.0.0.1", "65536",
         QStringLiteral("Internet/LAN Game|That's not a valid PORT number.\r\nPlease enter a number from 1 to 65535.")},
        {"10.0.0.1", "port",
         QStringLiteral("Internet/LAN Game|That's not a valid PORT number.\r\nPlease enter a number from 1 to 65535.")},
    };
    // A score other than zero shows whether a refused attempt has already reset the match.
    gGameScore[1] = 9;
    for (const Case& c : cases) {
        FrmConnect& d = Dialog();
        d.Option2->click();
        d.Text2->setText(QString::fromLatin1(c.address));
        d.Text3->setText(QString::fromLatin1(c.port));
        // Without this the log would still hold the previous row's box, and the comparison with a
        // single box would fail.
        DialogScript::ClearLog();
        // The answer has to be waiting before the click, because the message box comes up while
        // the click is being handled.
        DialogScript::AnswerButton(vbOK);
        d.cmdConnect->click();
        EXPECT_EQ(Boxes(), QStringList{c.box}) << c.address << " " << c.port;
        EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
        EXPECT_TRUE(frmConnect.IsLoaded());
        EXPECT_EQ(gNetGame, 0);
        EXPECT_EQ(gHostAddress, QString());
        EXPECT_EQ(gGameScore[1], 9);
    }
}

TEST_F(ConnectDialogTest, TheRemoteLeavesItsHostsAddressAndStartsAFreshMatch)
{
    // Each value is set to something other than what a fresh match holds, so the checks below
    // prove that Connect wrote them.
    gGameScore[1] = 9;
    gGameOver = 0;
    gTurn = 1;
    gShowOpponentCards = -1;
    FrmConnect& d = Dialog();
    d.Option2->click();
    // The blanks around the address are trimmed before it is stored.
    d.Text2->setText(QStringLiteral("  10.0.0.1 "));
    d.Text3->setText(QStringLiteral("12345"));
    d.cmdConnect->click();
    EXPECT_FALSE(frmConnect.IsLoaded());
    EXPECT_EQ(gNetGame, 99);
    EXPECT_EQ(gNetRole, 0);
    EXPECT_EQ(gHostAddress, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(gNetPort, 12345);
    EXPECT_EQ(gGameScore[1], 0);
    EXPECT_EQ(gGameOver, -1);
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gShowOpponentCards, 0);
    EXPECT_FALSE(frmVorano->imgLogo->isVisible());
}

TEST_F(ConnectDialogTest, TheHostIsShownItsAddressesWhateverTheAddressBoxHolds)
{
    // Replaces the fixture's list after the player is already online. Both new addresses appear
    // below, so the list is read when Connect is pressed.
    SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7"), QStringLiteral("10.9.8.7")});
    FrmConnect& d = Dialog();
    // The remote would be refused with this text. The host's address box is hidden and its content
    // is not checked.
    d.Text2->setText(QStringLiteral("rubbish"));
    d.cmdConnect->click();
    EXPECT_FALSE(frmConnect.IsLoaded());
    EXPECT_EQ(gNetGame, 99);
    EXPECT_EQ(gNetRole, 1);
    EXPECT_EQ(gNetPort, 10001);
    // The addresses stand at the end of the chat's transcript, one to a line and in the order of
    // the list.
    EXPECT_TRUE(frmChat->Text1->Text().endsWith(QStringLiteral("HOST IP ADDRESS:\r\n192.0.2.7\r\n10.9.8.7")));
}

// Both ways out unload the dialog and leave gNetGame at 0. The score of 9 survives Cancel, since
// only an accepted Connect starts a new match.
TEST_F(ConnectDialogTest, CancelAndTheCloseBoxLeaveTheProgramOffline)
{
    gGameScore[1] = 9;
    Dialog().cmdCancel->click();
    EXPECT_FALSE(frmConnect.IsLoaded());
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gGameScore[1], 9);

    gNetGame = kNetConnecting;   // whatever it held, the close box counts as Cancel
    Dialog().close();
    EXPECT_FALSE(frmConnect.IsLoaded());
    EXPECT_EQ(gNetGame, 0);
}

// Help is the one button here that neither connects nor unloads the dialog.
TEST_F(ConnectDialogTest, HelpKeepsTheDialogOpen)
{
    Dialog().cmdHelp->click();
    EXPECT_TRUE(frmConnect.IsLoaded());
}

TEST_F(ConnectDialogTest, EnterPressesConnectUnlessAnotherButtonHasTheFocus)
{
    enum Outcome { kConnected, kCancelled, kStillOpen };
    const struct {
        const char* what;
        bool remote;
        // A function rather than a pointer, because each round has its own dialog and the widget
        // must be taken from the current one.
        std::function<QWidget*(FrmConnect&)> focus;
        Outcome outcome;
    } cases[] = {
        {"the host choice", false, [](FrmConnect& d) { return d.Option1; }, kConnected},
        {"the port box", false, [](FrmConnect& d) { return d.Text3; }, kConnected},
        {"the address box of the remote", true, [](FrmConnect& d) { return d.Text2; }, kConnected},
        {"the remote choice", true, [](FrmConnect& d) { return d.Option2; }, kConnected},
        {"the Connect button", false, [](FrmConnect& d) { return d.cmdConnect; }, kConnected},
        {"the Cancel button", false, [](FrmConnect& d) { return d.cmdCancel; }, kCancelled},
        {"the Help button", false, [](FrmConnect& d) { return d.cmdHelp; }, kStillOpen},
    };
    for (const auto& c : cases) {
        // A connected round leaves 99 here and its addresses in the transcript. Both are cleared
        // so that each round is judged by its own results.
        gNetGame = kNetOffline;
        frmChat->Text1->SetText(QString());
        FrmConnect& d = Dialog();
        d.show();
        d.activateWindow();
        // The address box is hidden until the remote is chosen, so this must come before the focus
        // is set. The example address would be refused, which is why a valid one replaces it.
        if (c.remote) {
            d.Option2->click();
            d.Text2->setText(QStringLiteral("10.0.0.1"));
        }
        QWidget* focus = c.focus(d);
        focus->setFocus();
        // If the focus did not arrive, the key press would test a different widget, so the test
        // stops here.
        ASSERT_EQ(d.focusWidget(), focus) << c.what;
        QTest::keyClick(focus, Qt::Key_Return);
        // Carries out pending deletions, so that IsLoaded is asked after the dialog has really
        // gone.
        FlushDeletes();
        EXPECT_EQ(frmConnect.IsLoaded(), c.outcome == kStillOpen) << c.what;
        EXPECT_EQ(gNetGame, c.outcome == kConnected ? 99 : 0) << c.what;
        if (c.outcome == kConnected) {
            EXPECT_EQ(gNetRole, c.remote ? 0 : 1) << c.what;
            if (!c.remote) {
                // A count of 2 would mean that one key press had triggered Connect twice, for
                // instance through the focused button and again through the default button.
                EXPECT_EQ(frmChat->Text1->Text().count(QStringLiteral("HOST IP ADDRESS:")), 1) << c.what << ": once";
            }
        }
        // The Help row leaves its dialog open; unloading it here gives every round a new one with
        // the host chosen.
        frmConnect.Unload();
        FlushDeletes();
    }
}
