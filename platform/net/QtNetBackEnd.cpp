// libverrano-net.so: the TCP transport over Qt Network, loaded by the program
// the first time it listens, connects or asks for the machine's addresses.

#include "platform/NetBackEnd.h"
#include "platform/Socket.h"
#include "platform/net/MachineAddresses.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Serves both connections and listeners; errors without a number of their own are reported as an
// aborted connection.
int ErrorNumberOf(QAbstractSocket::SocketError qtError)
{
    switch (qtError) {
    case QAbstractSocket::ConnectionRefusedError: return sckConnectionRefused;
    case QAbstractSocket::HostNotFoundError: return sckHostNotFound;
    case QAbstractSocket::SocketAccessError: return sckPermissionDenied;
    case QAbstractSocket::SocketTimeoutError: return sckTimedOut;
    case QAbstractSocket::NetworkError: return sckNetworkUnreachable;
    case QAbstractSocket::AddressInUseError: return sckAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError: return sckAddressNotAvailable;
    default: return sckConnectionAborted;
    }
}

// Lets a socket finish sending what was written, then disposes of it; a peer
// that never completes the shutdown is cut off after a few seconds.
void ShutDownGracefully(QTcpSocket* socket)
{
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Unread data at the close would make the system reset the connection
        // and could cost the peer the last lines sent to it.
        socket->setReadBufferSize(0);
        // With the buffer limit lifted above, a wait of zero milliseconds takes in what the system
        // already holds without blocking the thread, and readAll throws it away.
        socket->waitForReadyRead(0);
        socket->readAll();
        socket->flush();
        // Closes only after pending writes have gone out, so the socket may stay in its closing
        // state for a while.
        socket->disconnectFromHost();
    }
    // Looked at again because the disconnect can complete at once. The disconnected signal has
    // then already been sent, and a connection made to it below would wait in vain.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so the timer dies with it if the close completes earlier.
    QTimer::singleShot(5000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

// Turns a QTcpSocket's signals into the callbacks in events_. The handlers look up events_ at each
// signal, so SetEvents takes effect from the next one, and an empty callback is skipped.
class QtNetConnection final : public NetConnection {
public:
    // The application owns the socket too: it goes when the application does.
    QtNetConnection(QTcpSocket* socket, NetConnectionEvents events) : socket_(socket), events_(std::move(events))
    {
        // An accepted socket starts as a child of its QTcpServer; the new parent lets it outlive
        // the listener.
        socket->setParent(QCoreApplication::instance());
        // Once this much lies unread, Qt stops taking more from the system and TCP holds the
        // sender back, so an owner that does not read bounds the memory used.
        socket->setReadBufferSize(kNetReadBufferBytes);
        QObject::connect(socket, &QAbstractSocket::connected, &relay_, [this] {
            if (events_.connected)
                events_.connected();
        });
        QObject::connect(socket, &QIODevice::readyRead, &relay_, [this] {
            if (events_.readyRead)
                events_.readyRead();
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, &relay_, [this] {
            if (events_.closed)
                events_.closed();
        });
        QObject::connect(socket, &QAbstractSocket::errorOccurred, &relay_, [this](QAbstractSocket::SocketError e) {
            // A peer's ordinary close comes as an error in Qt and is told as a close, not a
            // failure. Qt sends disconnected as well, so the closed callback can run twice for one
            // close.
            if (e == QAbstractSocket::RemoteHostClosedError) {
                if (events_.closed)
                    events_.closed();
            } else if (events_.failed) {
                events_.failed(ErrorNumberOf(e));
            }
        });
        // At exit the application deletes the sockets it still owns, and a
        // socket being destroyed reports its close: nobody may hear that and
        // read from it while it is half gone.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, &relay_, [this] { Detach(); });
    }

    ~QtNetConnection() override
    {
        if (QTcpSocket* socket = socket_.data()) {
            // Must come before abort, which emits disconnected and would call back into an owner
            // that is letting go of this object. Deletion waits for the event loop because this
            // destructor may run inside one of the socket's signals.
            Detach();
            socket->abort();
            socket->deleteLater();
        }
    }

    void SetEvents(NetConnectionEvents events) override { events_ = std::move(events); }

    // Cuts the socket's links to relay_ only. The socket itself stays open and can still be read,
    // written or shut down, but its owner hears nothing more.
    void Detach() override
    {
        if (!socket_.isNull())
            QObject::disconnect(socket_.data(), nullptr, &relay_, nullptr);
    }

    // Returns before the connection is made; the outcome arrives through the connected or failed
    // callback. Only IPv4 is tried, and port must fit in 16 bits, as the cast keeps no more.
    void ConnectToHost(const QString& host, int port) override
    {
        if (!socket_.isNull())
            socket_->connectToHost(host, static_cast<quint16>(port), QIODevice::ReadWrite,
                                   QAbstractSocket::IPv4Protocol);
    }

    bool IsConnected() const override
    {
        return !socket_.isNull() && socket_->state() == QAbstractSocket::ConnectedState;
    }

    // A negative maxBytes asks for everything buffered. The result is empty both when nothing has
    // arrived and when the socket is gone or closed.
    QByteArray Read(qint64 maxBytes) override
    {
        if (socket_.isNull() || !socket_->isReadable())
            return QByteArray();
        return maxBytes < 0 ? socket_->readAll() : socket_->read(maxBytes);
    }

    // Queues the data and returns; the socket sends it from the event loop. Without a socket the
    // data is dropped without a report.
    void Write(const QByteArray& data) override
    {
        if (!socket_.isNull())
            socket_->write(data);
    }

    QString PeerAddress() const override
    {
        if (socket_.isNull() || socket_->state() != QAbstractSocket::ConnectedState)
            return QString();
        const QHostAddress peer = socket_->peerAddress();
        bool mapped = false;
        // An IPv4 peer can appear as an IPv4-mapped IPv6 address. `mapped` is true for that form
        // and for plain IPv4, so both come out dotted; other IPv6 addresses keep their own form.
        const quint32 v4 = peer.toIPv4Address(&mapped);
        return mapped ? QHostAddress(v4).toString() : peer.toString();
    }

    // Drops unsent data. The callbacks stay linked, so closing a connected socket can run the
    // closed callback before this returns.
    void Abort() override
    {
        if (!socket_.isNull())
            socket_->abort();
    }

    void ShutDown() override
    {
        if (socket_.isNull())
            return;
        Detach();
        QTcpSocket* socket = socket_.data();
        // Forgotten before the hand-over, so that the destructor does not abort a socket still
        // sending its last data. From here on this object behaves as one without a connection, and
        // ShutDownGracefully sees to the deletion.
        socket_.clear();
        ShutDownGracefully(socket);
    }

private:
    // Becomes null by itself when the application deletes the socket, hence the null checks in the
    // methods.
    QPointer<QTcpSocket> socket_;
    NetConnectionEvents events_;
    // The receiver of the socket's signals: what disconnects them all at once.
    QObject relay_;
};

class QtNetListener final : public NetListener {
public:
    QtNetListener(QTcpServer* server, std::function<void(std::unique_ptr<NetConnection>)> incoming)
        : server_(server), incoming_(std::move(incoming))
    {
        QObject::connect(server, &QTcpServer::newConnection, &relay_, [this] {
            // One signal can stand for several waiting callers, so the queue is emptied each time.
            while (!server_.isNull() && server_->hasPendingConnections()) {
                // The connection starts without callbacks; the receiver sets them with SetEvents,
                // and data arriving before that stays in the socket's buffer. If there is no
                // receiver, the connection is aborted when caller goes out of scope.
                auto caller = std::make_unique<QtNetConnection>(server_->nextPendingConnection(), NetConnectionEvents{});
                if (incoming_)
                    incoming_(std::move(caller));
            }
        });
    }

    ~QtNetListener() override
    {
        if (QTcpServer* server = server_.data()) {
            QObject::disconnect(server, nullptr, &relay_, nullptr);
            // Ends listening only: connections already handed out belong to the application and
            // carry on.
            server->close();
            server->deleteLater();
        }
    }

    // The port really in use, which matters after listening on port 0, where the system chooses
    // one. It is 0 once the server is gone.
    int Port() const override { return server_.isNull() ? 0 : server_->serverPort(); }

private:
    QPointer<QTcpServer> server_;
    std::function<void(std::unique_ptr<NetConnection>)> incoming_;
    QObject relay_;
};

class QtNetBackEnd final : public NetBackEnd {
public:
    std::unique_ptr<NetConnection> NewConnection(NetConnectionEvents events) override
    {
        // Sockets need the application as their parent and its event loop for their signals, so
        // without one there is no connection.
        if (QCoreApplication::instance() == nullptr)
            return nullptr;
        return std::make_unique<QtNetConnection>(new QTcpSocket, std::move(events));
    }

    std::unique_ptr<NetListener> Listen(const QString& address, int port,
                                        std::function<void(std::unique_ptr<NetConnection>)> incoming,
                                        int* error) override
    {
        QHostAddress host;
        // The address must be a literal IP address; host names are not looked up. *error is
        // written only when null is returned.
        if (QCoreApplication::instance() == nullptr || !host.setAddress(address)) {
            *error = sckAddressNotAvailable;
            return nullptr;
        }
        auto* server = new QTcpServer(QCoreApplication::instance());
        if (!server->listen(host, static_cast<quint16>(port))) {
            *error = ErrorNumberOf(server->serverError());
            // Deleted directly, since nothing is connected to it yet, and only after its error has
            // been read.
            delete server;
            return nullptr;
        }
        return std::make_unique<QtNetListener>(server, std::move(incoming));
    }

    QStringList MachineIPv4Addresses() override
    {
        std::vector<MachineInterface> interfaces;
        for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
            const auto flags = nic.flags();
            MachineInterface found;
            // Both flags are needed: IsUp says the interface is enabled, IsRunning that it is
            // operational, so an enabled one without a link is left out.
            found.running = flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
            for (const QNetworkAddressEntry& entry : nic.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    found.ipv4.append(entry.ip().toString());
            interfaces.push_back(found);
        }
        return ReachableAddressesFirst(interfaces);
    }
};

} // namespace

// The C linkage keeps the exported name unmangled, so it can be looked up by name in the loaded
// library. The object is made on the first call and stays owned by the library; the caller must
// not delete it.
extern "C" Q_DECL_EXPORT NetBackEnd* VerranoNetBackEnd()
{
    static QtNetBackEnd backEnd;
    return &backEnd;
}
