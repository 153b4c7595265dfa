// Connections on 127.0.0.1 with the other copy played by the test: the join
// and its exact bytes, quitting, a further caller turned away, a port in use,
// nobody listening, a lost connection, lines split across arrivals and lines
// that arrive while a message box is open, and a host without the network
// library.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/frmScoreDisplay.h"
#include "game/modScore.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Clock.h"
#include "platform/NetBackEnd.h"
#include "platform/Socket.h"
#include "platform/Wait.h"
#include "shell/frmMatch.h"
#include "shell/modMenuCommands.h"
#include "tests/online/NetFixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether a port below 1024 needs a right on this machine (it does, unless
// the system opened them to everyone).
bool LowPortsNeedARight()
{
    QFile start(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    return !start.open(QIODevice::ReadOnly) || start.readAll().trimmed().toInt() > 1;
}

// Takes from this process the right to listen on a port below 1024, which
// root holds without asking.
bool GiveUpTheRightToLowPorts()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[2]{};
    if (syscall(SYS_capget, &header, rights) != 0)
        return false;
    rights[0].effective &= ~(1u << CAP_NET_BIND_SERVICE);
    rights[0].permitted &= ~(1u << CAP_NET_BIND_SERVICE);
    return syscall(SYS_capset, &header, rights) == 0;
}

const QByteArray kR19 = "Verrano            ";
const QByteArray kBusyLine = "SY  1#VERRANO: So you want to play with us? Sorry I'm busy!";
const QString kDeniedNotice = QStringLiteral("Connection Request Denied|A new opponent tried to join this game."
                                             "\r\n\r\nVerrano is a 2-player game and you already have an "
                                             "online opponent.");

// The peer's lines up to the first that begins with prefix, which it returns.
QByteArray ReadPast(ScriptedPeer& peer, const QByteArray& prefix)
{
    for (;;) {
        const QByteArray line = peer.ReadLine();
        if (line.isEmpty() || line.startsWith(prefix))
            return line;
    }
}

// Runs what once, from the event loop, as soon as ready holds.
void When(const std::function<bool()>& ready, const std::function<void()>& what)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [poll, ready, what] {
        if (!ready())
            return;
        poll->stop();
        poll->deleteLater();
        what();
    });
    poll->start();
}

// Runs what once, as soon as the table waits for Bob's move.
void OnBobsTurn(const std::function<void()>& what)
{
    When([] { return gTurn == 2 && gMoveAwaitedAt >= 0; }, what);
}

// Alice, hosting, starts the next round of a game under way, which Bob
// begins; Bob answers the start. Returns once the table has replayed Bob's
// first move (or given up waiting for it).
void HostRoundBobBegins(ScriptedPeer& bob)
{
    AnswerTheGameStart(bob);
    gGameOver = 0;
    gFirstPlayer = 1;
    InternetMenuCommand(9);
}

FrmVorano& W() { return *frmVorano; }

// Bob calls the listening host and joins with the exact lines.
void BobJoins(ScriptedPeer& bob, quint16 port)
{
    ASSERT_TRUE(bob.Call(port));
    EXPECT_EQ(bob.ReadLine(), JoinLine(true));
    bob.Send(JoinLine(false) + "\n");
    EXPECT_EQ(bob.ReadLine(), "NM Alice^" + kR19);
    bob.Send("NM Bob\n");
    ASSERT_TRUE(WaitUntil([] { return gPeerSlots[1].Name == QStringLiteral("Bob"); }, 10));
}

} // namespace

class SessionTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        SetMachineAddressesOverride(QStringList{QStringLiteral("192.0.2.7"), QStringLiteral("198.51.100.20")});
        StartOnline(QStringLiteral("Alice"));
    }
};

TEST_F(SessionTest, TheHostJoinsItsOpponentWithTheExactLinesAndQuitsWithGo)
{
    ScriptedPeer bob;
    const quint16 port = FreePort();
    AnswerConnectDialog(true, port);
    During(SetupInternet, [&] {
        // The dialog has written this machine's addresses for the host to read out.
        EXPECT_EQ(frmChat->Text1->Text(),
                  QStringLiteral("You can verify the IP Address by going to the Help Menu, Visit the Internet Site, "
                                 "IP Address Check\r\n\r\nHOST IP ADDRESS:\r\n192.0.2.7\r\n198.51.100.20"));
        EXPECT_EQ(W().StatusMsg->text(),
                  QStringLiteral("Give your IP address to the player waiting to connect to your game."));
        EXPECT_EQ(gNetGame, 99);
        EXPECT_EQ(gNetRole, 1);
        EXPECT_FALSE(W().cmdDeal->isVisible());

        ASSERT_TRUE(bob.Call(port));
        EXPECT_EQ(bob.ReadLine(), "IP Verrano            ^" + ExpectedVersionText().toLatin1() + "^ 1");
        bob.Send("IP Verrano            ^" + ExpectedVersionText().toLatin1() + "\n");
        EXPECT_EQ(bob.ReadLine(), "NM Alice^Verrano            ");
        EXPECT_EQ(gNetGame, 1);
        bob.Send("NM Bob\n");
        ASSERT_TRUE(Eventually([] { return gOpponentName == QStringLiteral("Bob"); }));
        EXPECT_TRUE(frmChat->Text1->Text().endsWith(QStringLiteral("\r\nVERRANO: Bob has joined the game.")));
        EXPECT_TRUE(frmChat->Command1->isEnabled());

        // No to the quit question changes nothing.
        DialogScript::AnswerButton(vbNo);
        SetupInternet();
        EXPECT_EQ(gNetGame, 1);
        EXPECT_TRUE(bob.Pending().isEmpty());

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
        EXPECT_EQ(bob.ReadLine(), "SY  1#Alice Quit!^");
        EXPECT_EQ(bob.ReadLine(), "GO");
        EXPECT_TRUE(bob.WaitClosed());
        EXPECT_EQ(gNetGame, 0);
        EXPECT_EQ(gNetRole, 0);
    });
    FlushDeletes();
    EXPECT_FALSE(frmChat.IsLoaded());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("TERMINATE Verrano Connection|Do you want to end this Verrano "
                                                  "Online Game?")} +
                           QStringList{QStringLiteral("TERMINATE Verrano Connection|Do you want to end this Verrano "
                                                      "Online Game?")});
}

TEST_F(SessionTest, TheHostShowsTheDefaultAvatarWhileItWaitsForItsOpponent)
{
    AnswerConnectDialog(true, FreePort());
    During(SetupInternet, [&] {
        FrmChat& c = *frmChat;
        EXPECT_EQ(gNetGame, 99) << "nobody has joined yet";
        EXPECT_EQ(gOpponentAvatar, QStringLiteral("avatar.jpg"));
        EXPECT_FALSE(c.ImgAvatar->Picture().isNull());
        EXPECT_FALSE(c.ImgAvatar->isHidden());
        // Fitted as the default picture is fitted.
        const QRect shown = c.ImgAvatar->geometry();
        const QImage picture = c.ImgAvatar->Picture().toImage();
        c.ScaleAvatar(QStringLiteral("avatar.jpg"));
        EXPECT_EQ(c.ImgAvatar->geometry(), shown);
        EXPECT_EQ(c.ImgAvatar->Picture().toImage(), picture);
        // The host gives up waiting.
        DialogScript::AnswerButton(vbYes);
        SetupInternet();
        EXPECT_EQ(gNetGame, 0);
    });
    FlushDeletes();
    EXPECT_FALSE(frmChat.IsLoaded());
}

TEST_F(SessionTest, TheRemoteJoinsItsHostAndHearsOfTheNewGame)
{
    ScriptedPeer carol;
    const quint16 port = carol.Listen();
    AnswerConnectDialog(false, port);
    During(SetupInternet, [&] {
        ASSERT_TRUE(carol.WaitForCaller());
        EXPECT_EQ(W().StatusMsg->text(), QStringLiteral("Waiting for Host confirmation..."));
        carol.Send(JoinLine(true) + "\n");
        EXPECT_EQ(carol.ReadLine(), "IP Verrano            ^" + ExpectedVersionText().toLatin1());
        EXPECT_EQ(W().StatusMsg->text(), QStringLiteral("Waiting for dealer to start game..."));
        EXPECT_EQ(gNetGame, 1);
        EXPECT_EQ(gOpponentVersion, QStringLiteral("10"));
        carol.Send("NM Carol^" + kR19 + "\n");
        EXPECT_EQ(carol.ReadLine(), "NM Alice");
        EXPECT_EQ(frmChat->Text1->Text(), QStringLiteral("VERRANO: You are connected to Host: Carol"));

        carol.Send("GS  25\n");
        ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
        EXPECT_EQ(gGamePoints, 25);
        EXPECT_EQ(W().lblTurn->text(), QStringLiteral("HOST began a NEW game/round!"));

        // The host quits: its quit notice, then its end line.
        DialogScript::AnswerButton(vbOK);
        carol.Send("SY  1#Carol Quit!^\nGO\n");
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
        EXPECT_EQ(W().lblTurn->text(), QString());   // cleared by the clean-up after the box
        EXPECT_EQ(gLastNetCode[0], kCodeGO);
        EXPECT_TRUE(carol.WaitClosed());
    });
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Verrano|Dealer has terminated game.")));
}

TEST_F(SessionTest, AFurtherCallerIsTurnedAwayAndTheGameGoesOn)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        ScriptedPeer eve;
        ASSERT_TRUE(eve.Call(gNetPort));
        EXPECT_EQ(eve.ReadLine(), kBusyLine);
        EXPECT_EQ(eve.ReadLine(), "GO");
        EXPECT_TRUE(eve.WaitClosed());
        EXPECT_EQ(Boxes(), QStringList{kDeniedNotice});
        QWidget* notice = OpenNotice(QStringLiteral("Connection Request Denied"));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(gSocketCount, 1);
        EXPECT_EQ(gPeerSlots[1].Name, QStringLiteral("Bob"));
        EXPECT_EQ(gPeerSlots[1].State, sckConnected);
        EXPECT_EQ(gNetGame, 1);

        // A caller that says GO and leaves at once touches nothing either; the
        // notice still open tells of it too.
        ScriptedPeer mallory;
        ASSERT_TRUE(mallory.Call(gNetPort));
        EXPECT_FALSE(mallory.ReadLine().isEmpty());
        mallory.Send("GO\nNM Mallory\n");
        mallory.Drop();
        ASSERT_TRUE(Eventually([] { return gSocketCount == 1 && !frmChat->Winsock1.Exists(2); }));
        EXPECT_EQ(gNetGame, 1);
        EXPECT_EQ(gOpponentName, QStringLiteral("Bob"));
        EXPECT_EQ(Boxes().size(), 1);

        // Once the player has closed it, the next caller gets a notice of its own.
        notice->close();
        ScriptedPeer trent;
        ASSERT_TRUE(trent.Call(gNetPort));
        EXPECT_EQ(trent.ReadLine(), kBusyLine);
        EXPECT_EQ(Boxes(), (QStringList{kDeniedNotice, kDeniedNotice}));

        // The opponent's connection still carries lines both ways.
        NetSend(QStringLiteral("MP # 30"), 1);
        EXPECT_EQ(bob.ReadLine(), "MP # 30");
        bob.Send("OK\n");
        ASSERT_TRUE(Eventually([] { return gLastNetCode[1] == kCodeOK; }));

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
    if (QWidget* notice = OpenNotice(QStringLiteral("Connection Request Denied")))
        notice->close();
}

TEST_F(SessionTest, CallersAreTurnedAwayAtOnceAndTheGameGoesOnWhileTheNoticeShows)
{
    ScriptedPeer bob;
    std::vector<std::unique_ptr<ScriptedPeer>> callers;
    HostAndJoin(bob, [&] {
        OnBobsTurn([&] {
            // Twenty callers knock at once while the table waits for Bob's
            // move: each is told at once that the host is busy, and let go,
            // and the notice is left open.
            for (int i = 0; i < 20; ++i) {
                callers.push_back(std::make_unique<ScriptedPeer>());
                ASSERT_TRUE(callers.back()->CallUnheard(gNetPort));
            }
            for (auto& caller : callers) {
                EXPECT_EQ(caller->ReadLine(), kBusyLine);
                EXPECT_EQ(caller->ReadLine(), "GO");
                EXPECT_TRUE(caller->WaitClosed());
            }
            EXPECT_NE(OpenNotice(QStringLiteral("Connection Request Denied")), nullptr);
            // Bob's move comes while the notice shows.
            bob.Send(Trail(1) + "\n");
        });
        HostRoundBobBegins(bob);
        // Answered and played, the notice still open.
        EXPECT_EQ(ReadPast(bob, "OK"), "OK");
        EXPECT_EQ(gTurn, 1);
        EXPECT_EQ(gHands[2][1], 0) << "Bob's card left his hand";
        EXPECT_NE(OpenNotice(QStringLiteral("Connection Request Denied")), nullptr);
        EXPECT_EQ(Boxes(), QStringList{kDeniedNotice});
        EXPECT_EQ(gSocketCount, 1);
        EXPECT_EQ(gPeerSlots[1].Name, QStringLiteral("Bob"));

        DialogScript::AnswerButton(vbYes);
        DialogScript::AnswerButton(vbNo);   // the game on the table is not saved
        SetupInternet();
    });
    if (QWidget* notice = OpenNotice(QStringLiteral("Connection Request Denied")))
        notice->close();
}

namespace {

// What the player works with, as the screen shows it: the hand and the
// opponent's cards, the table and its cards (the card in play too), the
// piles, the stock, the buttons (End Turn, Undo, Deal, music), and the chat
// window with its input line and transcript.
std::vector<std::pair<QString, QRect>> PlayersThings()
{
    FrmVorano& w = W();
    std::vector<std::pair<QString, QRect>> things;
    const auto add = [&](const QString& name, QWidget* control) {
        things.emplace_back(name, QRect(w.mapToGlobal(control->geometry().topLeft()), control->size()));
    };
    for (int i = 1; i <= 8; ++i)
        add(QStringLiteral("picPlay(%1)").arg(i), w.picPlay(i));
    for (int i = 0; i <= 12; ++i)
        add(QStringLiteral("picCenter(%1)").arg(i), w.picCenter(i));
    add(QStringLiteral("picTable"), w.picTable);
    add(QStringLiteral("picCapture(1)"), w.picCapture(1));
    add(QStringLiteral("picCapture(2)"), w.picCapture(2));
    add(QStringLiteral("picStock"), w.picStock(0));
    add(QStringLiteral("End Turn"), w.cmdDone);
    add(QStringLiteral("Undo"), w.cmdUndo);
    add(QStringLiteral("Deal"), w.cmdDeal);
    add(QStringLiteral("music"), w.cmdMusic);
    FrmChat& c = *frmChat;
    things.emplace_back(QStringLiteral("chat line"), QRect(c.Text2->mapToGlobal(QPoint(0, 0)), c.Text2->size()));
    things.emplace_back(QStringLiteral("chat text"), QRect(c.Text1->mapToGlobal(QPoint(0, 0)), c.Text1->size()));
    things.emplace_back(QStringLiteral("chat window"), c.frameGeometry());
    return things;
}

// What of the player's things the notice covers, one a line.
QString CoveredBy(const QWidget* notice)
{
    QStringList covered;
    for (const auto& [name, rect] : PlayersThings())
        if (rect.intersects(notice->frameGeometry()))
            covered << name;
    return covered.join(QLatin1Char(' '));
}

} // namespace

TEST_F(SessionTest, TheNoticeOfACallerTurnedAwayCoversNothingThePlayerWorksWith)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        FrmChat& c = *frmChat;
        c.Show();
        ScriptedPeer eve;
        ASSERT_TRUE(eve.Call(gNetPort));
        EXPECT_EQ(eve.ReadLine(), kBusyLine);
        QWidget* notice = OpenNotice(QStringLiteral("Connection Request Denied"));
        ASSERT_NE(notice, nullptr);
        DoEvents();
        EXPECT_EQ(CoveredBy(notice), QString());
        EXPECT_TRUE(W().geometry().contains(notice->frameGeometry()))
            << "it stands on the table's free wood, not off in a corner of the screen";

        // The table moves and changes its size: the notice keeps out of the way.
        const struct {
            const char* what;
            std::function<void()> change;
        } changes[] = {
            {"the table moves", [] { W().move(W().pos() + QPoint(40, 30)); }},
            {"the table shrinks", [] { W().resize(W().width() - 120, W().height() - 90); }},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            change.change();
            ASSERT_TRUE(Eventually([notice] { return CoveredBy(notice).isEmpty(); }, 2)) << CoveredBy(notice).toStdString();
        }
        notice->close();
        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(SessionTest, TypingGoesOnIntoTheChatLineWhileACallerIsTurnedAway)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        FrmChat& c = *frmChat;
        c.Show();
        c.activateWindow();
        ASSERT_TRUE(Eventually([&c] { return QGuiApplication::focusWindow() == c.windowHandle(); }));
        c.Text2->setFocus();
        // Keys as the player types them: to the window that has the keyboard.
        const auto type = [](const QString& keys) {
            for (const QChar key : keys)
                QTest::keyClick(QGuiApplication::focusWindow(), key.toLatin1());
        };
        type(QStringLiteral("abc"));
        ScriptedPeer eve;
        ASSERT_TRUE(eve.Call(gNetPort));
        EXPECT_EQ(eve.ReadLine(), kBusyLine);
        QWidget* notice = OpenNotice(QStringLiteral("Connection Request Denied"));
        ASSERT_NE(notice, nullptr);
        // Whatever the window system made of the notice's showing has happened.
        for (int pass = 0; pass < 5; ++pass)
            DoEvents();
        type(QStringLiteral("def"));
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        EXPECT_EQ(bob.ReadLine(), "SY  1#Alice: abcdef");
        EXPECT_EQ(OpenNotice(QStringLiteral("Connection Request Denied")), notice) << "the notice is still there to read";

        // The player goes to the notice: now the keyboard closes it.
        QTest::mouseClick(notice, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(Eventually([notice] { return QGuiApplication::focusWindow() == notice->windowHandle(); }, 2));
        const QPointer<QWidget> held(notice);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        EXPECT_TRUE(Eventually([&held] { return held.isNull() || !held->isVisible(); }, 2));

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(SessionTest, TheRoundsBreakdownWhoseKeyWentOnlineIsStillThereWhenTheKeysHandlerReturns)
{
    // F9 in the round's breakdown runs the whole connection inside that
    // window's key handler. Meanwhile the window is unloaded (as the next
    // round's end unloads it), and the connection's wait deletes what was let
    // go of in its passes; then the host gives up waiting.
    frmScoreDisplay->Show();
    FrmScoreDisplay* window = frmScoreDisplay.get();
    const QPointer<FrmScoreDisplay> alive(window);
    gKeysArmed = -1;
    AnswerConnectDialog(true, FreePort());
    When([] { return frmChat.IsLoaded() && frmChat->Winsock1(0)->State() == sckListening; }, [] {
        frmScoreDisplay.Unload();
        QTimer::singleShot(50, [] {
            DialogScript::AnswerButton(vbYes);
            RunHandler([] { InternetMenuCommand(0); });
        });
    });
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &f9);
    EXPECT_EQ(gNetGame, kNetOffline);
    // Read through the handler's own pointer: freed under it, this is a use
    // after free.
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_FALSE(alive.isNull()) << "deleted while its key handler was below the connection's wait";
    FlushDeletes();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(SessionTest, ALineTheRemoteMayNotSendWhileTheHostWaitsForItsMoveIsPassedOver)
{
    // Only the host starts games and recoveries: GS and EG from the remote are
    // answers to the host's own lines, and the others are answers too, or lines
    // of the join. None of them may keep the table from Bob's next move.
    const char* const strays[] = {"EG", "GS", "GS  21", "RS", "RC", "DK", "TR", "OK", "MP # 30",
                                  "IP Verrano            ^ 1. 0. 0", "NM Mallory", "XX what is this"};
    for (const char* stray : strays) {
        SCOPED_TRACE(stray);
        ResetNetState();
        DialogScript::ClearLog();
        ScriptedPeer bob;
        HostAndJoin(bob, [&] {
            // The stray line, and a chat line behind it: once the chat line
            // shows, the table has passed the stray line by, and Bob moves.
            OnBobsTurn([&] {
                bob.Send(QByteArray(stray) + "\nSY  1#Bob: my move comes\n");
                When([] { return frmChat->Text1->Text().endsWith(QStringLiteral("Bob: my move comes")); },
                     [&] { bob.Send(Trail(2) + "\n"); });
            });
            HostRoundBobBegins(bob);
            EXPECT_EQ(ReadPast(bob, "OK"), "OK");
            EXPECT_EQ(gTurn, 1);
            EXPECT_EQ(gHands[2][2], 0) << "Bob's card left his hand";
            EXPECT_EQ(gNetGame, 1);
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('\n')).toStdString();
            DialogScript::AnswerButton(vbYes);
            DialogScript::AnswerButton(vbNo);
            SetupInternet();
        });
        FlushDeletes();
    }
}

TEST_F(SessionTest, GoingOnlineIsRefusedWhileAnotherActionRunsAndSaysSo)
{
    // The connection's wait would hold whatever action it started under until
    // the connection ended. Each action here runs in the handler of the click
    // or key that started it, and F9 comes from its first wait, as a key a
    // player presses during its pause does.
    const auto humanToMove = [] {
        LayPosition({{{3, {Heart(5)}}}, {Club(8), Club(3)}, 16, {}, {Club(12), Heart(12)}, 0, 1, 0, 1, 1, 1});
        RedrawTable();
    };
    const auto computerToMove = [] {
        LayPosition({{{3, {Heart(5)}}}, {Club(8), Club(3)}, 16, {}, {Club(12), Heart(12)}});
        RedrawTable();
    };
    const auto roundPlayedOut = [] {
        LayPosition({{{3, {Heart(5)}}}, {0, 0, 0, 0}, 0, {}, {0, 0, 0, 0}, 0, 1});
        RedrawTable();
    };
    const struct {
        const char* action;
        std::function<void()> lay;   // the position the action starts from
        std::function<void()> run;   // the click or key, with its handler
    } cases[] = {
        {"a new game's deal", [] {}, [] { RunHandler([] { GameMenuCommand(0); }); }},
        {"a card's slide", humanToMove, [] { HandBoxMouseDown(1, vbLeftButton); }},
        {"the computer's turn", computerToMove, [] { RunHandler([] { ComputerTurn(); }); }},
        {"the end of a round, before its breakdown shows", roundPlayedOut, [] { RunHandler([] { EndRound(); }); }},
        {"a message box", [] {},
         [] {
             DialogAnswer answer;
             answer.open = true;
             DialogScript::Answer(answer);
             RunHandler([] { MsgBox(QStringLiteral("A box.")); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        c.lay();
        frmVorano->StatusMsg->clear();
        frmVorano->StatusMsg->hide();
        gKeysArmed = -1;
        QCoreApplication::postEvent(frmVorano.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier));
        c.run();
        // Nothing opened; the player was told why, and is told no more once
        // the table is free.
        EXPECT_EQ(W().StatusMsg->text(), kOnlineStartRefusedText);
        EXPECT_FALSE(W().StatusMsg->isVisible());
        EXPECT_FALSE(frmConnect.IsLoaded());
        EXPECT_EQ(gNetGame, kNetOffline);

        // Then F9 goes online.
        bool opened = false;
        ModalScript::Act(QStringLiteral("frmConnect"), [&opened](Form& dialog) {
            opened = true;
            dialog.Unload(vbFormControlMenu);
        });
        QCoreApplication::postEvent(frmVorano.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier));
        EXPECT_TRUE(Eventually([&opened] { return opened && !frmConnect.IsLoaded(); }));
        EXPECT_EQ(gNetGame, kNetOffline);
        FlushDeletes();
    }
}

TEST_F(SessionTest, ACallerThatDoesNotJoinWithin15SecondsIsDroppedAndTheNextPlayerJoins)
{
    // The clock is the test's: the seconds pass without waiting for them.
    QDateTime now(QDate(2024, 5, 1), QTime(20, 0));
    SetClockOverride([&now] { return now; });
    struct Case {
        const char* what;
        QByteArray says;   // all the caller sends after the host's join line
    };
    const Case cases[] = {
        {"a caller that never speaks", {}},
        {"a caller that answers the join line but gives no name", JoinLine(false) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNetState();
        DialogScript::ClearLog();
        const quint16 port = FreePort();
        AnswerConnectDialog(true, port);
        During(SetupInternet, [&] {
            ScriptedPeer silent;
            ASSERT_TRUE(silent.Call(port));
            ASSERT_EQ(silent.ReadLine(), JoinLine(true));
            if (!c.says.isEmpty()) {
                silent.Send(c.says);
                ASSERT_EQ(silent.ReadLine(), "NM Alice^" + kR19);
            }
            EXPECT_TRUE(frmChat->tmrJoin->isActive());
            // 14 seconds after it was accepted it still holds the host's one place.
            now = now.addSecs(14);
            frmChat->tmrJoin_Timer();
            EXPECT_EQ(gSocketCount, 1);
            EXPECT_EQ(gPeerSlots[1].State, sckConnected);
            // At 15 it is told the connection has ended, and let go.
            now = now.addSecs(1);
            frmChat->tmrJoin_Timer();
            EXPECT_EQ(silent.ReadLine(), "GO");
            EXPECT_TRUE(silent.WaitClosed());
            EXPECT_FALSE(frmChat->tmrJoin->isActive());
            EXPECT_EQ(gNetGame, 99);
            EXPECT_EQ(gSocketCount, 0);
            EXPECT_EQ(gPeerSlots[1].State, 0);
            EXPECT_EQ(W().StatusMsg->text(),
                      QStringLiteral("Give your IP address to the player waiting to connect to your game."));

            // The real player who calls next joins with the exact lines, and
            // a join in time stops the watch.
            ScriptedPeer bob;
            BobJoins(bob, port);
            EXPECT_EQ(gNetGame, 1);
            EXPECT_EQ(gOpponentName, QStringLiteral("Bob"));
            now = now.addSecs(60);
            frmChat->tmrJoin_Timer();
            EXPECT_FALSE(frmChat->tmrJoin->isActive());
            EXPECT_EQ(gSocketCount, 1);
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('\n')).toStdString();

            DialogScript::AnswerButton(vbYes);
            SetupInternet();
            EXPECT_EQ(bob.ReadLine(), "SY  1#Alice Quit!^");
        });
    }
}

TEST_F(SessionTest, ACallerThatGoesBeforeItHasJoinedIsForgottenAtOnceAndTheNextPlayerJoins)
{
    // The clock stands still: no caller is dropped for its silence here.
    const QDateTime now(QDate(2024, 5, 1), QTime(20, 0));
    SetClockOverride([now] { return now; });
    struct Case {
        const char* what;
        std::function<void(ScriptedPeer&)> go;   // what the caller does once connected
    };
    // A caller that answers the join line and then sends a name line whose
    // name field is what is given.
    const auto namesItself = [](const QByteArray& name) {
        return [name](ScriptedPeer& c) {
            ASSERT_EQ(c.ReadLine(), JoinLine(true));
            c.Send(JoinLine(false) + "\n");
            ASSERT_EQ(c.ReadLine(), "NM Alice^" + kR19);
            c.Send(name + "\n");
        };
    };
    const Case cases[] = {
        {"a port check that hangs up at once", [](ScriptedPeer& c) { c.HangUp(); }},
        {"a first try that is cut off", [](ScriptedPeer& c) { c.Drop(); }},
        {"a caller whose connection is reset", [](ScriptedPeer& c) { c.Reset(); }},
        {"a caller whose connection fails with an error",
         [](ScriptedPeer& c) {
             ASSERT_EQ(c.ReadLine(), JoinLine(true));
             // The control reports a reset as its error event.
             emit frmChat->Winsock1(1)->Error(sckConnectionReset, SocketErrorDescription(sckConnectionReset));
         }},
        {"a caller that hangs up after the host's join line",
         [](ScriptedPeer& c) {
             ASSERT_EQ(c.ReadLine(), JoinLine(true));
             c.HangUp();
         }},
        {"a caller that answers the join line and hangs up before its name",
         [](ScriptedPeer& c) {
             ASSERT_EQ(c.ReadLine(), JoinLine(true));
             c.Send(JoinLine(false) + "\n");
             ASSERT_EQ(c.ReadLine(), "NM Alice^" + kR19);
             c.HangUp();
         }},
        {"a caller that says it ends the connection",
         [](ScriptedPeer& c) {
             ASSERT_EQ(c.ReadLine(), JoinLine(true));
             c.Send("GO\n");
         }},
        // A name line without a name cannot be used: the caller is let go of
        // as one that went, and holds the host's one place no longer.
        {"a name line with nothing after its code", namesItself("NM")},
        {"a name line with a blank for a name", namesItself("NM ")},
        {"a name line of blanks", namesItself("NM " + QByteArray(300, ' '))},
        {"a name line of control characters", namesItself("NM \t\x01\x02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNetState();
        DialogScript::ClearLog();
        const quint16 port = FreePort();
        AnswerConnectDialog(true, port);
        During(SetupInternet, [&] {
            {
                ScriptedPeer caller;
                ASSERT_TRUE(caller.Call(port));
                c.go(caller);
                ASSERT_TRUE(Eventually([] { return gSocketCount == 0 && !frmChat->Winsock1.Exists(1); }));
                EXPECT_TRUE(caller.WaitClosed());
            }
            // Nobody's opponent went: the player is told nothing.
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(gNetGame, 99);
            EXPECT_EQ(gNetRole, 1);
            EXPECT_EQ(gPeerSlots[1].State, 0);
            EXPECT_EQ(frmChat->Winsock1(0)->State(), sckListening);
            EXPECT_EQ(W().lblTurn->text(), QString());
            EXPECT_EQ(W().StatusMsg->text(),
                      QStringLiteral("Give your IP address to the player waiting to connect to your game."));

            // The next caller is taken at once, and joins with the exact lines.
            ScriptedPeer bob;
            BobJoins(bob, port);
            EXPECT_EQ(gNetGame, 1);
            EXPECT_EQ(W().lblTurn->text(), QStringLiteral("Bob has joined the game."));
            EXPECT_TRUE(Boxes().isEmpty());

            // Bob is the opponent now: his going is reported as before.
            DialogScript::AnswerButton(vbOK);
            bob.HangUp();
            ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
            EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Verrano|Bob quit the game.")});
        });
        FlushDeletes();
    }
}

TEST_F(SessionTest, TheHostsNewGamePointsReachTheOtherSide)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        gGameOver = 0;   // a game runs: the host goes on with it to a new target
        FrmMatch& dialog = *frmMatch;
        dialog.txtPoints->setText(QStringLiteral("35"));
        dialog.cmdCancel->click();
        EXPECT_FALSE(frmMatch.IsLoaded());
        EXPECT_EQ(gGamePoints, 35);
        const QByteArray line = bob.ReadLine();
        EXPECT_EQ(line, "MP # 35");
        const NetLine heard = ParseNetLine(QString::fromLatin1(line), 0);
        EXPECT_EQ(heard.code, kCodeMP);
        EXPECT_EQ(heard.number, 35) << "the remote takes the same target";

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(SessionTest, APortInUseIsReportedAndNothingStaysOpen)
{
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    AnswerConnectDialog(true, squatter.serverPort());
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbOK);
    During(SetupInternet, [] {});
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0], QStringLiteral("Verrano|Here's the problem:\r\nError  10048\r\nAddress in use"));
    EXPECT_EQ(boxes[1], QStringLiteral("Verrano|If you have changed the Port number, that Port number is already "
                                       "in use by another application."));
    EXPECT_EQ(boxes[2], QStringLiteral("Verrano|Network connection failed."));
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gNetRole, 0);
    FlushDeletes();
    EXPECT_FALSE(frmChat.IsLoaded());
}

TEST_F(SessionTest, APortThatNeedsRootGetsAHint)
{
    if (!LowPortsNeedARight())
        GTEST_SKIP() << "this machine lets anyone listen on any port";
    // Root may listen on any port: the test gives up that right in a process
    // of its own.
    if (geteuid() == 0) {
        if (RanInFreshProcess())
            return;
        ASSERT_TRUE(GiveUpTheRightToLowPorts());
    }
    AnswerConnectDialog(true, 1);
    for (int i = 0; i < 3; ++i)
        DialogScript::AnswerButton(vbOK);
    During(SetupInternet, [] {});
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0], QStringLiteral("Verrano|Here's the problem:\r\nError  10013\r\nPermission denied"));
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("from 1024 to 65535"))) << boxes[1].toStdString();
    EXPECT_EQ(boxes[2], QStringLiteral("Verrano|Network connection failed."));
    EXPECT_EQ(gNetGame, 0);
}

TEST_F(SessionTest, AHostWithoutTheNetworkLibraryIsToldAndNothingStaysOpen)
{
    QTemporaryDir empty;
    SetNetBackEndFolder(empty.path());
    AnswerConnectDialog(true, 10001);
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbOK);
    During(SetupInternet, [] {});
    SetNetBackEndFolder(QStringLiteral(VERRANO_STAGE_DIR));
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QStringLiteral("Verrano|Here's the problem:\r\nError  10091\r\nThe network library could "
                                       "not be loaded"));
    EXPECT_EQ(boxes[1], QStringLiteral("Verrano|Network connection failed."));
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gNetRole, 0);
    FlushDeletes();
    EXPECT_FALSE(frmChat.IsLoaded());
}

TEST_F(SessionTest, NobodyListeningAtTheHostsAddress)
{
    const quint16 port = FreePort();
    AnswerConnectDialog(false, port);
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbOK);
    During(SetupInternet, [] {});
    const QStringList boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0], QStringLiteral("Verrano|The HOST is not listening!\r\nHOST must obtain IP ADDRESS first and "
                                       "have started their Connection.\r\nCheck that you have the correct IP "
                                       "ADDRESS from the HOST.\r\n"));
    EXPECT_EQ(boxes[1], QStringLiteral("Verrano|Restart Verrano to connect correctly.\r\nError  10061\r\nConnection "
                                       "refused"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
    EXPECT_EQ(DialogScript::Log()[1].style, vbInformation);
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gNetRole, 9);
    FlushDeletes();
    EXPECT_FALSE(frmChat.IsLoaded());
}

TEST_F(SessionTest, NoNetworkAtAll)
{
    SetMachineAddressesOverride(QStringList());
    AnswerConnectDialog(true, FreePort());
    for (int i = 0; i < 3; ++i)
        DialogScript::AnswerButton(vbOK);
    During(SetupInternet, [] {});
    EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("Verrano|Winsock.dll is not responding."),
                                    QStringLiteral("Verrano|Nobody to connect to!\r\nYou must be on the Internet first."),
                                    QStringLiteral("Verrano|Network connection failed.")}));
    EXPECT_EQ(gNetGame, 0);
    EXPECT_EQ(gNetRole, 0);
}

TEST_F(SessionTest, TheHostSeesAKilledOpponentQuit)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        DialogScript::AnswerButton(vbOK);
        bob.Drop();
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
        EXPECT_EQ(gNetRole, 0);
    });
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Verrano|Bob quit the game.")));
    EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
}

TEST_F(SessionTest, TheRemoteSeesAKilledHost)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        DialogScript::AnswerButton(vbOK);
        carol.Drop();
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
    });
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Verrano|Dealer has terminated game.")));
}

TEST_F(SessionTest, LinesSplitAcrossArrivalsAreHandledWhole)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        carol.Send("MP # 2");
        ASSERT_TRUE(Eventually([] { return gPartialLine[0].pending; }));
        EXPECT_EQ(gGamePoints, 21);
        // A whole line and the start of the next are held together until the next ends.
        carol.Send("6\nOK\nGS  2");
        ASSERT_TRUE(Eventually([] { return gPartialLine[0].held.endsWith(QStringLiteral("GS  2")); }));
        EXPECT_EQ(gGamePoints, 21);
        carol.Send("7\n");
        ASSERT_TRUE(Eventually([] { return W().cmdDeal->isVisible(); }));
        EXPECT_EQ(gGamePoints, 27);
        EXPECT_FALSE(gPartialLine[0].pending);

        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(SessionTest, DataThatArrivesWhileABoxIsOpenWaitsAndABrokenLineEndsTheConnection)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        int pointsWhileOpen = 0;
        bool hooked = false;
        DialogScript::OnShown([&](const ShownDialog&) {
            if (hooked)
                return;
            hooked = true;
            // While the box about the broken line is open, two more lines come in.
            carol.Send("MP # 33\n");
            carol.Send("OK\nMP # 34\n");
            EXPECT_TRUE(Eventually([] { return frmChat->Winsock1(0)->BytesReceived() >= 19; }));
            // Whatever the event loop has for the program runs now, as it would under an open box.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                DoEvents();
            }
            pointsWhileOpen = gGamePoints;
        });
        DialogScript::AnswerButton(vbOK);
        DialogScript::AnswerButton(vbOK);
        carol.Send("TR  9\n");
        // The line cannot be used: after its box the connection ends as a lost
        // one, and nothing that came after it is taken.
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
        EXPECT_TRUE(hooked);
        EXPECT_EQ(pointsWhileOpen, 21);
        EXPECT_EQ(gGamePoints, 21);
        EXPECT_TRUE(carol.WaitClosed());
        const QStringList boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("GetNetCode: Player 9 cannot play first.")));
        EXPECT_EQ(boxes[1], QStringLiteral("Verrano|Dealer has terminated game."));
        DialogScript::OnShown(nullptr);
    });
}

TEST_F(SessionTest, TheHostAnnouncesARecoveryAndWaitsForTheAnswer)
{
    ScriptedPeer bob;
    HostAndJoin(bob, [&] {
        bob.ReplyTo("EG", "EG\n");
        NetEndGameHandshake();
        EXPECT_EQ(gNetCode, kCodeEG);
        EXPECT_EQ(bob.ReadLine(), "EG");
        DialogScript::AnswerButton(vbYes);
        SetupInternet();
    });
}

TEST_F(SessionTest, TheRemoteAnswersARecoveryAnnouncement)
{
    ScriptedPeer carol;
    JoinAsRemote(carol, [&] {
        carol.Send("EG\n");
        EXPECT_EQ(carol.ReadLine(), "EG");
        EXPECT_EQ(W().lblTurn->text(), QStringLiteral("Waiting for Host..."));
        DialogScript::AnswerButton(vbYes);
        SetupInternet();
        EXPECT_EQ(carol.ReadLine(), "SY  1#Alice Quit!^");
        EXPECT_EQ(carol.ReadLine(), "GO");
    });
}

TEST_F(SessionTest, CancellingTheDialogOpensNothing)
{
    ModalScript::Act(QStringLiteral("frmConnect"), [](Form&) { frmConnect->cmdCancel->click(); });
    gGameScore[1] = 7;
    SetupInternet();
    FlushDeletes();
    EXPECT_EQ(gNetGame, 0);
    EXPECT_FALSE(frmChat.IsLoaded());
    EXPECT_FALSE(frmConnect.IsLoaded());
    EXPECT_EQ(gGameScore[1], 7);

    // The close box counts as Cancel.
    ModalScript::Act(QStringLiteral("frmConnect"), [](Form& dialog) { dialog.close(); });
    SetupInternet();
    FlushDeletes();
    EXPECT_EQ(gNetGame, 0);
    EXPECT_FALSE(frmChat.IsLoaded());
}
