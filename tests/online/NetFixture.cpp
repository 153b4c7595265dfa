/*
 * Plays the other end of an online game over loopback TCP while the real program runs in the same
 * process and event loop. A ScriptedPeer collects incoming bytes in one buffer, which feeds both
 * its automatic replies and ReadLine. During runs the program's blocking call and starts the
 * test's script from a timer inside that call's wait; HostAndJoin and JoinAsRemote build on it to
 * go through the join and name lines before handing over. Because the online state is global,
 * SetUp resets it before each test, and the dialog answer must be scripted before the menu command
 * runs.
 */
#include "tests/online/NetFixture.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modVersion.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "shell/modMenuCommands.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Socket.h"
#include "platform/Sound.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <sys/socket.h>

// The join and name lines' reserved field: the program's name, padded to 19.
static const QByteArray kReserved19 = "Verrano            ";

ScriptedPeer::ScriptedPeer()
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        if (QTcpSocket* caller = server_.nextPendingConnection())
            Adopt(caller);
    });
}

// Aborting in the destructor's body lets the disconnected handler run while the buffer and flag it
// touches still exist.
ScriptedPeer::~ScriptedPeer()
{
    if (socket_)
        socket_->abort();
}

quint16 ScriptedPeer::Listen()
{
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    return server_.serverPort();
}

bool ScriptedPeer::WaitForCaller(double seconds)
{
    return WaitUntil([this] { return !socket_.isNull(); }, seconds);
}

bool ScriptedPeer::Call(quint16 port, double seconds)
{
    auto* socket = new QTcpSocket(this);
    // Adopted before connecting, so that the handlers are in place for the first bytes or an early
    // disconnect. The Receive inside Adopt does nothing yet, as the socket is not open.
    Adopt(socket);
    socket->connectToHost(QHostAddress::LocalHost, port);
    return WaitUntil([socket] { return socket->state() == QAbstractSocket::ConnectedState; }, seconds);
}

bool ScriptedPeer::CallUnheard(quint16 port)
{
    auto* socket = new QTcpSocket(this);
    Adopt(socket);
    socket->connectToHost(QHostAddress::LocalHost, port);
    // Blocks on this socket alone for up to 10 s. The system completes the TCP handshake for a
    // listening port by itself, so this can succeed before the program has accepted the call.
    return socket->waitForConnected(10000);
}

void ScriptedPeer::Adopt(QTcpSocket* socket)
{
    socket_ = socket;
    socket->setParent(this);
    connect(socket, &QIODevice::readyRead, this, &ScriptedPeer::Receive);
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        // Takes in what is still unread before closed_ is set, so a test that waits for the close
        // finds the last lines in the buffer.
        Receive();
        closed_ = true;
    });
    // Bytes may have come before readyRead was connected, and no further signal is promised for
    // them.
    Receive();
}

void ScriptedPeer::Receive()
{
    if (!socket_ || !socket_->isReadable())
        return;
    buffer_ += socket_->readAll();
    // scanned_ marks where the search for unanswered lines goes on. With "GS\nDK" in the buffer
    // the LF is at 2, scanned_ becomes 3, and "DK" waits until its own LF arrives. The bytes stay
    // in buffer_ for ReadLine.
    for (int lf; (lf = buffer_.indexOf('\n', scanned_)) >= 0; scanned_ = lf + 1) {
        const QByteArray line = buffer_.mid(scanned_, lf - scanned_);
        const auto reply = replies_.find(line);
        if (reply != replies_.end())
            Send(reply->second);
        // Every matching prefix answers, in the order registered and in addition to an exact
        // match.
        for (const auto& [prefix, answer] : prefixReplies_)
            if (line.startsWith(prefix))
                Send(answer);
    }
}

void ScriptedPeer::Send(const QByteArray& bytes)
{
    // A failed ASSERT leaves only Send; the caller goes on.
    ASSERT_TRUE(socket_) << "no connection to send on";
    socket_->write(bytes);
    socket_->flush();
}

QByteArray ScriptedPeer::ReadLine(double seconds)
{
    // An empty result can also be an empty line that did arrive, not just a timeout.
    if (!WaitUntil([this] { return buffer_.contains('\n'); }, seconds))
        return {};
    const int lf = buffer_.indexOf('\n');
    const QByteArray line = buffer_.left(lf);
    buffer_.remove(0, lf + 1);
    // Keeps the mark on the same byte after the cut. With "GS\nDK\n" fully scanned it is 6;
    // reading "GS" removes 3 bytes and leaves 3, so "DK" is not answered twice.
    scanned_ = std::max(0, scanned_ - (lf + 1));
    return line;
}

bool ScriptedPeer::WaitClosed(double seconds)
{
    return WaitUntil([this] { return closed_; }, seconds);
}

void ScriptedPeer::Drop()
{
    if (socket_)
        socket_->abort();
    // Set here as well, so WaitClosed succeeds even if there was no socket to abort.
    closed_ = true;
}

void ScriptedPeer::HangUp()
{
    // closed_ is left to the disconnected signal, which comes once pending writes are out, so a
    // test follows this with WaitClosed if it needs the end.
    if (socket_)
        socket_->disconnectFromHost();
}

void ScriptedPeer::Reset()
{
    if (socket_) {
        // Closing with a zero linger time resets the connection.
        const linger cut{1, 0};
        ::setsockopt(static_cast<int>(socket_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &cut, sizeof cut);
        // Must come after the option is set, since abort closes the descriptor.
        socket_->abort();
    }
    closed_ = true;
}

QByteArray Trail(int slot) { return "PC #3#" + QByteArray::number(slot) + "#0#0#0#0#0#0#0#0#0#0#0#0#0#"; }

void AnswerTheGameStart(ScriptedPeer& peer)
{
    // GS must match as a whole line, while DK and TR go by prefix because the rest of those lines
    // may vary. Replies are looked up as a line arrives, so they have to be registered before the
    // host sends it.
    peer.ReplyTo("GS  21", "GS\n");
    peer.ReplyToPrefix("DK #", "DK\n");
    peer.ReplyToPrefix("TR ", "TR\n");
}

void ResetNetState()
{
    // The tests share one process, so a variable left out here would carry its value into the next
    // test. Not all of them start at zero or empty: the port, gHostName and gMoveAwaitedAt have
    // values of their own.
    gNetPort = kDefaultNetPort;
    gHostAddress.clear();
    gSocketIndex = gSocketCount = 0;
    for (PeerSlot& slot : gPeerSlots)
        slot = PeerSlot{};
    gVersionText.clear();
    gChatMsgCount = gNetSetupDone = gPeerNamed = 0;
    gHostName = QStringLiteral("Verrano");
    for (QString& line : gRecvLine)
        line.clear();
    gRecvSocket = gDataArrived = 0;
    for (NetInbox& inbox : gPartialLine)
        inbox = NetInbox{};
    gNetCode = gNetNumber = gMoveParsePos = gDealParsePos = gLastNetSocket = gNetEventDone = 0;
    gNetText.clear();
    gNetMove = NetMove{};
    gMoveParseText.clear();
    gDealText.clear();
    gPeerVersion.clear();
    gOpponentVersion.clear();
    std::fill(std::begin(gLastNetCode), std::end(gLastNetCode), 0);
    gNetOut.clear();
    gNetRecordNo = 0;
    gNetRestart = gNetStartDone = gNetLineBroken = gNetFlowStep = gRecoverCompleted = gNetMovesReceived = 0;
    gMoveAwaitedAt = -1;
    gResumeText.clear();
}

quint16 FreePort()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The probe stops listening when it goes out of scope, which frees the port for the program to
    // listen on.
    return probe.serverPort();
}

QString ExpectedVersionText()
{
    return QStringLiteral(" %1. %2. %3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QByteArray JoinLine(bool host)
{
    QByteArray line = "IP " + kReserved19 + "^" + ExpectedVersionText().toLatin1();
    // Only the host's line has this extra field: for version 1.0.0 it ends in "^ 1. 0. 0^ 1", the
    // joining side's in "^ 1. 0. 0".
    if (host)
        line += "^ 1";
    return line;
}

void OnlineTest::SetUp()
{
    GameTest::SetUp();
    ResetNetState();
    Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
    // Keeps the part after the last slash; without a slash lastIndexOf gives -1 and the whole path
    // is kept.
    SetSoundObserver([this](const QString& path) { heard_ << path.mid(path.lastIndexOf('/') + 1); });
}

void OnlineTest::TearDown()
{
    // The observer captures this fixture, so it goes before anything else is taken down. The forms
    // are unloaded and their deferred deletes run before the base class ends its own setup.
    SetSoundObserver(nullptr);
    DialogScript::OnShown(nullptr);
    frmConnect.Unload();
    frmChat.Unload();
    FlushDeletes();
    SetMachineAddressesOverride(std::nullopt);
    Winsock::SetListenAddress(QStringLiteral("0.0.0.0"));
    GameTest::TearDown();
}

void OnlineTest::StartOnline(const QString& playerName)
{
    Install();
    AddCurrentPlayer(playerName);
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
}

void OnlineTest::AnswerConnectDialog(bool host, quint16 port, const QString& address)
{
    // Only registers the answer, which runs when the dialog comes up; hence the captures by value.
    // As host, the dialog's preset side is kept and address goes unused.
    ModalScript::Act(QStringLiteral("frmConnect"), [host, port, address](Form&) {
        FrmConnect& dialog = *frmConnect;
        if (!host) {
            dialog.Option2->click();
            dialog.Text2->setText(address);
        }
        dialog.Text3->setText(QString::number(port));
        dialog.cmdConnect->click();
    });
}

void OnlineTest::During(const std::function<void()>& call, const std::function<void()>& script, double maxSeconds)
{
    // The script starts once the connection dialog is over and the program
    // listens or connects (or has given up), from the wait the call then sits
    // in, never from inside the dialog's own loop.
    const auto done = std::make_shared<bool>(false);
    auto* start = new QTimer(&context_);
    start->setInterval(5);
    QObject::connect(start, &QTimer::timeout, &context_, [start, done, script] {
        // IsLoaded is tested first, so the socket is not asked for while the chat form is not
        // loaded.
        const bool socketOpen = frmChat.IsLoaded() && frmChat->Winsock1(0)->State() != sckClosed;
        if (frmConnect.IsLoaded() || !(socketOpen || gNetGame == kNetOffline))
            return;
        // The script waits in event loops of its own, in which a running timer would fire again
        // and start it a second time.
        start->stop();
        start->deleteLater();
        script();
        *done = true;
    });
    start->start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the online exchange took too long";
        // Ends the program's waits so that call can return and the test fails instead of hanging.
        gClosing = -1;
    });
    watchdog.start(static_cast<int>(maxSeconds * 1000));
    call();
    // call may return before the script has finished, so the event loop is kept running for it.
    WaitUntil([done] { return *done; }, maxSeconds);
    watchdog.stop();
    EXPECT_TRUE(*done) << "the other side's script did not finish";
}

void OnlineTest::HostAndJoin(ScriptedPeer& peer, const std::function<void()>& script, const QByteArray& peerName)
{
    // Chosen beforehand, because the dialog and the peer must use the same number.
    const quint16 port = FreePort();
    AnswerConnectDialog(true, port);
    During(SetupInternet, [&] {
        ASSERT_TRUE(peer.Call(port));
        ASSERT_EQ(peer.ReadLine(), JoinLine(true));
        peer.Send(JoinLine(false) + "\n");
        ASSERT_EQ(peer.ReadLine(), "NM Alice^" + kReserved19);
        peer.Send("NM " + peerName + "\n");
        // Waits until the program has taken in the name, not merely until it was sent. A failed
        // ASSERT in here skips script, yet During still counts the exchange as finished.
        ASSERT_TRUE(Eventually([&] { return gOpponentName == QString::fromLatin1(peerName); }));
        script();
    });
}

void OnlineTest::JoinAsRemote(ScriptedPeer& peer, const std::function<void()>& script)
{
    // The peer must be listening before the dialog is answered, as Connect makes the program call
    // it.
    const quint16 port = peer.Listen();
    AnswerConnectDialog(false, port);
    During(SetupInternet, [&] {
        ASSERT_TRUE(peer.WaitForCaller());
        // The roles are reversed here: the peer speaks first, and its name line is the one with
        // the reserved field.
        peer.Send(JoinLine(true) + "\n");
        ASSERT_EQ(peer.ReadLine(), JoinLine(false));
        peer.Send("NM Carol^" + kReserved19 + "\n");
        ASSERT_EQ(peer.ReadLine(), "NM Alice");
        ASSERT_TRUE(Eventually([] { return gPeerNamed == -1; }));
        script();
    });
}

void OnlineTest::SetupInternet() { InternetMenuCommand(0); }

QWidget* OnlineTest::OpenNotice(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title && qobject_cast<QMessageBox*>(window) != nullptr)
            return window;
    return nullptr;
}

bool OnlineTest::Eventually(const std::function<bool()>& done, double seconds) { return WaitUntil(done, seconds); }

QStringList OnlineTest::Boxes()
{
    QStringList boxes;
    for (const ShownDialog& shown : DialogScript::Log())
        boxes << shown.title + QLatin1Char('|') + shown.prompt;
    return boxes;
}
