// The TCP socket control on 127.0.0.1: listening on a free port, taking a
// caller, data both ways, events that never nest, a peer's close after its
// data, the error numbers, a close that still delivers what was sent, and the
// network library: loaded by the first real use only, and its absence reported.

#include "platform/NetBackEnd.h"
#include "platform/RuntimeError.h"
#include "platform/Socket.h"
#include "platform/Wait.h"
#include "platform/net/MachineAddresses.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// A listener on 127.0.0.1 whose first caller is accepted on `connection`.
struct Listening {
    Winsock listener;
    std::unique_ptr<Winsock> connection = std::make_unique<Winsock>();
    int requests = 0;

    Listening()
    {
        Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
        listener.Listen();
        QObject::connect(&listener, &Winsock::ConnectionRequest, [this](long id) {
            ++requests;
            connection->Accept(id);
        });
    }
    ~Listening() { Winsock::SetListenAddress(QStringLiteral("0.0.0.0")); }

    // Calls the listener from a plain Qt socket.
    bool Call(QTcpSocket& client) const
    {
        client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(listener.LocalPort()));
        return client.waitForConnected(5000);
    }
};

bool Eventually(const std::function<bool()>& done) { return WaitUntil(done, 10); }

// Makes the loader look for the network library afresh in one folder, and
// points it back at the staged library at the end.
struct NetLibraryIn {
    explicit NetLibraryIn(const QString& folder) { SetNetBackEndFolder(folder); }
    ~NetLibraryIn() { SetNetBackEndFolder(QStringLiteral(VERRANO_STAGE_DIR)); }
};

} // namespace

TEST(SocketTest, ListensOnAFreePortAndTakesACallerWithItsData)
{
    Listening l;
    EXPECT_EQ(l.listener.State(), sckListening);
    ASSERT_GT(l.listener.LocalPort(), 0);

    QByteArray received;
    QObject::connect(l.connection.get(), &Winsock::DataArrival, [&](long n) {
        EXPECT_EQ(n, l.connection->BytesReceived());
        received += l.connection->GetData(static_cast<int>(n));
    });
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    client.write("hello\n");
    ASSERT_TRUE(Eventually([&] { return received == "hello\n"; }));
    EXPECT_EQ(l.connection->State(), sckConnected);
    EXPECT_EQ(l.connection->RemoteHostIP(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(l.requests, 1);

    l.connection->SendData("back\n");
    ASSERT_TRUE(Eventually([&] { return client.bytesAvailable() >= 5; }));
    EXPECT_EQ(client.readAll(), "back\n");
}

TEST(SocketTest, ACallerNobodyAcceptsIsTurnedAway)
{
    Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
    Winsock listener;
    listener.Listen();
    int requests = 0;
    QObject::connect(&listener, &Winsock::ConnectionRequest, [&](long) { ++requests; });
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(listener.LocalPort()));
    EXPECT_TRUE(Eventually([&] { return requests == 1 && client.state() == QAbstractSocket::UnconnectedState; }));
    Winsock::SetListenAddress(QStringLiteral("0.0.0.0"));
}

TEST(SocketTest, EventsOfOneControlNeverNestAndKeepTheirOrder)
{
    Listening l;
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));

    QList<QByteArray> deliveries;
    int depth = 0;
    int deepest = 0;
    QObject::connect(l.connection.get(), &Winsock::DataArrival, [&](long) {
        deepest = std::max(deepest, ++depth);
        deliveries << l.connection->GetData();
        if (deliveries.size() == 1) {
            // The handler waits, as under a message box, while more comes in.
            client.write("two\n");
            client.write("three\n");
            EXPECT_TRUE(Eventually([&] { return l.connection->BytesReceived() == 10; }));
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents();
                DoEvents();
            }
        }
        --depth;
    });
    client.write("one\n");
    ASSERT_TRUE(Eventually([&] { return deliveries.size() == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(deliveries, (QList<QByteArray>{"one\n", "two\nthree\n"}));
}

TEST(SocketTest, WhileAHandlerWaitsTheControlHoldsAtMostItsLimitAndTheSenderIsHeldBack)
{
    Listening l;
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    ASSERT_TRUE(Eventually([&] { return l.connection->State() == sckConnected; }));

    // Far more than every buffer on the way can take, each byte telling its place.
    QByteArray sent(32 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i % 251);
    QByteArray received;
    int mostHeld = 0;
    qint64 leftWithSender = -1;
    bool waited = false;
    QObject::connect(l.connection.get(), &Winsock::DataArrival, [&](long) {
        received += l.connection->GetData();
        if (waited)
            return;
        waited = true;
        // The handler sits in a wait, as under an open message box, while the
        // sender writes on, until the sender has had no room for 200 passes of
        // the event loop in a row (or everything has gone).
        int stuck = 0;
        for (int pass = 0; pass < 1000000 && stuck < 200 && client.bytesToWrite() > 0; ++pass) {
            const qint64 before = client.bytesToWrite();
            client.flush();
            DoEvents();
            mostHeld = std::max(mostHeld, l.connection->BytesReceived());
            stuck = client.bytesToWrite() == before ? stuck + 1 : 0;
        }
        leftWithSender = client.bytesToWrite();
    });
    client.write(sent);
    ASSERT_TRUE(Eventually([&] { return leftWithSender >= 0; }));
    EXPECT_LE(mostHeld, Winsock::kReceiveLimit);
    EXPECT_GT(leftWithSender, sent.size() / 4) << "the sender was not held back";

    // Once the handler is over, everything comes, whole and in order.
    ASSERT_TRUE(Eventually([&] { return received.size() >= sent.size(); }));
    EXPECT_TRUE(received == sent);
}

TEST(SocketTest, WhatAHandlerLeavesIsOfferedAgainAfterOtherEventsAndBeforeTheClose)
{
    Listening l;
    QStringList order;
    QByteArray received;
    QObject::connect(l.connection.get(), &Winsock::DataArrival, [&](long) {
        if (l.connection->State() == sckClosing) {
            order << QStringLiteral("close");
            return;
        }
        received += l.connection->GetData(4);
        order << QStringLiteral("data");
        // Something else the event loop is asked to do meanwhile (a key press, say).
        QMetaObject::invokeMethod(
            qApp, [&] { order << QStringLiteral("other"); }, Qt::QueuedConnection);
    });
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    client.write("aaaabbbbcccc");
    client.disconnectFromHost();
    ASSERT_TRUE(Eventually([&] { return order.contains(QStringLiteral("close")); }));
    EXPECT_EQ(received, "aaaabbbbcccc");
    EXPECT_EQ(order, (QStringList{"data", "other", "data", "other", "data", "other", "close"}));
}

TEST(SocketTest, APeersCloseIsReportedAfterItsData)
{
    Listening l;
    QList<std::pair<int, QByteArray>> seen;   // the state at each delivery and what was read
    QObject::connect(l.connection.get(), &Winsock::DataArrival,
                     [&](long) { seen << std::make_pair(l.connection->State(), l.connection->GetData()); });
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    client.write("last words\n");
    client.disconnectFromHost();
    ASSERT_TRUE(Eventually([&] { return !seen.isEmpty() && seen.last().first == sckClosing; }));
    QByteArray all;
    for (const auto& [state, data] : seen)
        all += data;
    EXPECT_EQ(all, "last words\n");
    EXPECT_EQ(seen.last().second, QByteArray());
    EXPECT_EQ(l.connection->State(), sckClosing);
    EXPECT_EQ(ErrorOf([&] { l.connection->SendData("x"); }), sckBadState);
}

TEST(SocketTest, ConnectingWhereNobodyListensIsRefused)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();

    Winsock socket;
    std::vector<std::pair<int, QString>> errors;
    QObject::connect(&socket, &Winsock::Error, [&](int n, const QString& d) { errors.emplace_back(n, d); });
    socket.SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket.SetRemotePort(port);
    socket.Connect();
    EXPECT_EQ(socket.State(), sckConnecting);
    ASSERT_TRUE(Eventually([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].first, sckConnectionRefused);
    EXPECT_EQ(errors[0].second, QStringLiteral("Connection refused"));
    EXPECT_EQ(socket.State(), sckError);
    socket.Close();
    EXPECT_EQ(socket.State(), sckClosed);
}

TEST(SocketTest, WrongStatesAndTakenPortsAreRunTimeErrors)
{
    Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    Winsock socket;
    socket.SetLocalPort(squatter.serverPort());
    EXPECT_EQ(ErrorOf([&] { socket.Listen(); }), sckAddressInUse);
    EXPECT_EQ(socket.State(), sckClosed);

    EXPECT_EQ(ErrorOf([&] { socket.SendData("x"); }), sckBadState);
    socket.SetLocalPort(0);
    socket.Listen();
    EXPECT_EQ(ErrorOf([&] { socket.Listen(); }), sckBadState);
    EXPECT_EQ(ErrorOf([&] { socket.Connect(); }), sckBadState);
    EXPECT_EQ(ErrorOf([&] { socket.SendData("x"); }), sckBadState);
    Winsock other;
    EXPECT_EQ(ErrorOf([&] { other.Accept(123456); }), sckBadState);

    if (geteuid() != 0) {
        Winsock low;
        low.SetLocalPort(1);
        EXPECT_EQ(ErrorOf([&] { low.Listen(); }), sckPermissionDenied);
    }
    Winsock::SetListenAddress(QStringLiteral("0.0.0.0"));
}

TEST(SocketTest, ACloseStillDeliversWhatWasSent)
{
    Listening l;
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    ASSERT_TRUE(Eventually([&] { return l.connection->State() == sckConnected; }));

    const QByteArray big(3 * 1024 * 1024, 'v');
    l.connection->SendData(big);
    l.connection->SendData("GO\n");
    l.connection.reset();   // closed and destroyed at once

    QByteArray received;
    bool closed = false;
    QObject::connect(&client, &QTcpSocket::disconnected, [&] { closed = true; });
    ASSERT_TRUE(Eventually([&] {
        received += client.readAll();
        return closed;
    }));
    received += client.readAll();
    EXPECT_EQ(received.size(), big.size() + 3);
    EXPECT_TRUE(received.endsWith("GO\n"));
}

TEST(SocketTest, ASocketDestroyedInItsOwnHandlerGoesOnlyAfterIt)
{
    Listening l;
    QTcpSocket client;
    ASSERT_TRUE(l.Call(client));
    ASSERT_TRUE(Eventually([&] { return l.connection->State() == sckConnected; }));

    QPointer<Winsock> connection(l.connection.release());
    int handled = 0;
    QObject::connect(connection.data(), &Winsock::DataArrival, [&](long) {
        ++handled;
        connection->Close();
        connection->deleteLater();
        DoEvents();   // a nested pass of the event loop does not delete it under the handler
        EXPECT_FALSE(connection.isNull());
    });
    client.write("a\n");
    client.write("b\n");
    // Deleted once the handler is over (Qt leaves a deletion put off by a
    // nested loop for the next pass that delivers posted events).
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return connection.isNull();
    }));
    EXPECT_EQ(handled, 1);
}

TEST(SocketTest, TheMachinesAddressesPutTheReachableFirst)
{
    const QString lo = QStringLiteral("127.0.0.1");
    struct Case {
        const char* machine;
        std::vector<MachineInterface> interfaces;
        QStringList expected;
    };
    const Case cases[] = {
        {"loopback and a network card", {{true, {lo}}, {true, {"192.168.1.20"}}}, {"192.168.1.20"}},
        {"the loopback interface listed last", {{true, {"10.0.0.5"}}, {true, {lo}}}, {"10.0.0.5"}},
        {"two cards, one with two addresses",
         {{true, {"10.0.0.5", "10.0.0.6"}}, {true, {lo}}, {true, {"192.168.1.7"}}},
         {"10.0.0.5", "10.0.0.6", "192.168.1.7"}},
        {"the only card is down", {{true, {lo}}, {false, {"10.0.0.5"}}}, {lo}},
        {"a second loopback address", {{true, {lo, "127.0.1.1"}}}, {lo, "127.0.1.1"}},
        {"no IPv4 at all", {{true, {}}}, {}},
        {"nothing running", {{false, {lo}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(ReachableAddressesFirst(c.interfaces), c.expected);
    }

    SetMachineAddressesOverride(QStringList{QStringLiteral("10.0.0.5")});
    Winsock socket;
    EXPECT_EQ(socket.LocalIP(), QStringLiteral("10.0.0.5"));
    SetMachineAddressesOverride(QStringList());
    EXPECT_EQ(socket.LocalIP(), QString());
    SetMachineAddressesOverride(std::nullopt);

    // The real machine: IPv4 in dotted form; when it has an address other
    // than the loopback one, the control offers that first.
    const QStringList real = MachineIPv4Addresses();
    for (const QString& address : real)
        EXPECT_FALSE(QHostAddress(address).isNull()) << address.toStdString();
    bool reachable = false;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            reachable |= nic.flags().testFlag(QNetworkInterface::IsRunning) &&
                         entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback();
    if (reachable)
        EXPECT_FALSE(QHostAddress(socket.LocalIP()).isLoopback()) << socket.LocalIP().toStdString();
    else
        EXPECT_EQ(socket.LocalIP(), lo);
}

TEST(SocketTest, OnlyListeningConnectingOrTheMachinesAddressesLoadTheNetworkLibrary)
{
    NetLibraryIn staged(QStringLiteral(VERRANO_STAGE_DIR));
    ASSERT_FALSE(NetBackEndLoaded());

    // Made, set up, read from and closed: the control needs no transport.
    auto socket = std::make_unique<Winsock>();
    socket->SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket->SetRemotePort(1);
    socket->SetLocalPort(0);
    EXPECT_EQ(socket->State(), sckClosed);
    EXPECT_EQ(socket->RemoteHostIP(), QString());
    EXPECT_TRUE(socket->GetData().isEmpty());
    socket->Close();
    // Addresses put in place of the machine's need no library either.
    SetMachineAddressesOverride(QStringList{QStringLiteral("10.0.0.5")});
    EXPECT_EQ(socket->LocalIP(), QStringLiteral("10.0.0.5"));
    SetMachineAddressesOverride(std::nullopt);
    socket.reset();
    EXPECT_FALSE(NetBackEndLoaded());

    Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
    Winsock listener;
    listener.Listen();
    Winsock::SetListenAddress(QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(NetBackEndLoaded());
    EXPECT_EQ(listener.State(), sckListening);
}

TEST(SocketTest, WithoutTheNetworkLibraryListenAndConnectAreRunTimeErrors)
{
    QTemporaryDir empty;
    NetLibraryIn missing(empty.path() + QStringLiteral("/gone"));
    const QString description = QStringLiteral("The network library could not be loaded");
    EXPECT_EQ(SocketErrorDescription(sckNetworkNotReady), description);

    struct Case {
        const char* name;
        std::function<void(Winsock&)> call;
    };
    const Case cases[] = {
        {"listen", [](Winsock& s) { s.Listen(); }},
        {"connect",
         [](Winsock& s) {
             s.SetRemoteHost(QStringLiteral("127.0.0.1"));
             s.SetRemotePort(10001);
             s.Connect();
         }},
    };
    for (const Case& c : cases) {
        Winsock socket;
        try {
            c.call(socket);
            ADD_FAILURE() << c.name << " without the library went through";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), sckNetworkNotReady) << c.name;
            EXPECT_EQ(e.Description(), description) << c.name;
        }
        EXPECT_EQ(socket.State(), sckClosed) << c.name << ": nothing stays open";
        // The control can still be closed and tried again.
        socket.Close();
        EXPECT_THROW(c.call(socket), RuntimeError) << c.name;
    }
    // No addresses without the library.
    EXPECT_TRUE(MachineIPv4Addresses().isEmpty());
    EXPECT_EQ(Winsock().LocalIP(), QString());
    EXPECT_FALSE(NetBackEndLoaded());
}
