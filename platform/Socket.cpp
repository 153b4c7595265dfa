#include "Socket.h"

#include "RuntimeError.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>

namespace {

QHostAddress& ListenAddress()
{
    static QHostAddress address(QHostAddress::AnyIPv4);
    return address;
}

std::optional<QStringList>& AddressOverride()
{
    static std::optional<QStringList> addresses;
    return addresses;
}

// Callers a listener has announced and nobody has accepted yet, by request id.
struct PendingRequest {
    QPointer<QTcpSocket> socket;
    QPointer<QObject> listener;
};

std::map<long, PendingRequest>& PendingRequests()
{
    static std::map<long, PendingRequest> requests;
    return requests;
}

long NextRequestId()
{
    static long last = 0;
    return ++last;
}

int ErrorNumberOf(int qtError)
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
void ShutDownGracefully(QTcpSocket* socket, QObject* owner)
{
    QObject::disconnect(socket, nullptr, owner, nullptr);
    socket->setParent(nullptr);
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Unread data at the close would make the system reset the connection
        // and could cost the peer the last lines sent to it.
        socket->waitForReadyRead(0);
        socket->readAll();
        socket->flush();
        socket->disconnectFromHost();
    }
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(5000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

} // namespace

QString SocketErrorDescription(int number)
{
    switch (number) {
    case sckPermissionDenied: return QStringLiteral("Permission denied");
    case sckAddressInUse: return QStringLiteral("Address in use");
    case sckAddressNotAvailable: return QStringLiteral("Address not available");
    case sckNetworkUnreachable: return QStringLiteral("Network is unreachable");
    case sckConnectionAborted: return QStringLiteral("Connection aborted");
    case sckConnectionReset: return QStringLiteral("Connection reset by the other side");
    case sckTimedOut: return QStringLiteral("Connection timed out");
    case sckConnectionRefused: return QStringLiteral("Connection refused");
    case sckHostNotFound: return QStringLiteral("Host not found");
    case sckBadState: return QStringLiteral("Wrong connection state for this request");
    default: return ErrorDescription(number);
    }
}

Winsock::Winsock(QObject* parent) : QObject(parent) {}

Winsock::~Winsock() { Close(); }

void Winsock::SetListenAddress(const QHostAddress& address) { ListenAddress() = address; }

QString Winsock::LocalIP() const { return MachineIPv4Addresses().value(0); }

QString Winsock::RemoteHostIP() const
{
    if (socket_ == nullptr || state_ != sckConnected)
        return QString();
    const QHostAddress peer = socket_->peerAddress();
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : peer.toString();
}

void Winsock::Listen()
{
    if (state_ != sckClosed)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    auto* server = new QTcpServer(this);
    if (!server->listen(ListenAddress(), static_cast<quint16>(localPort_))) {
        const int number = ErrorNumberOf(server->serverError());
        delete server;
        RaiseError(number, SocketErrorDescription(number));
    }
    server_ = server;
    localPort_ = server_->serverPort();
    connect(server_, &QTcpServer::newConnection, this, &Winsock::OnNewConnection);
    state_ = sckListening;
}

void Winsock::OnNewConnection()
{
    while (server_ != nullptr && server_->hasPendingConnections()) {
        QTcpSocket* caller = server_->nextPendingConnection();
        caller->setParent(this);
        const long id = NextRequestId();
        PendingRequests()[id] = {caller, this};
        Post({Event::Request, id});
    }
}

void Winsock::Connect()
{
    if (state_ != sckClosed)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    if (remoteHost_.trimmed().isEmpty() || remotePort_ < 1 || remotePort_ > 65535)
        RaiseError(sckAddressNotAvailable, SocketErrorDescription(sckAddressNotAvailable));
    socket_ = new QTcpSocket(this);
    connect(socket_, &QAbstractSocket::connected, this, [this] {
        if (connectTimer_ != nullptr)
            connectTimer_->stop();
        state_ = sckConnected;
    });
    connect(socket_, &QIODevice::readyRead, this, &Winsock::Drain);
    connect(socket_, &QAbstractSocket::disconnected, this, &Winsock::OnPeerClosed);
    connect(socket_, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { OnSocketError(e); });
    if (connectTimer_ == nullptr) {
        connectTimer_ = new QTimer(this);
        connectTimer_->setSingleShot(true);
        connect(connectTimer_, &QTimer::timeout, this, [this] {
            if (state_ != sckConnecting)
                return;
            if (socket_ != nullptr) {
                QObject::disconnect(socket_, nullptr, this, nullptr);
                socket_->abort();
            }
            Post({Event::Failure, 0, sckTimedOut, SocketErrorDescription(sckTimedOut)});
        });
    }
    state_ = sckConnecting;
    connectTimer_->start(kConnectTimeoutMs);
    socket_->connectToHost(remoteHost_.trimmed(), static_cast<quint16>(remotePort_), QIODevice::ReadWrite,
                           QAbstractSocket::IPv4Protocol);
}

void Winsock::Accept(long requestID)
{
    auto& requests = PendingRequests();
    const auto it = requests.find(requestID);
    if (state_ != sckClosed || it == requests.end() || it->second.socket.isNull())
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    QTcpSocket* caller = it->second.socket.data();
    requests.erase(it);
    Adopt(caller);
}

void Winsock::Adopt(QTcpSocket* socket)
{
    socket_ = socket;
    socket_->setParent(this);
    state_ = sckConnected;
    connect(socket_, &QIODevice::readyRead, this, &Winsock::Drain);
    connect(socket_, &QAbstractSocket::disconnected, this, &Winsock::OnPeerClosed);
    connect(socket_, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { OnSocketError(e); });
    Drain();
    if (socket_->state() != QAbstractSocket::ConnectedState)
        OnPeerClosed();
}

// Everything that has arrived moves into the control's own buffer at once, so
// nothing depends on when the handler reads it.
void Winsock::Drain()
{
    if (socket_ == nullptr || !socket_->isReadable())
        return;
    const QByteArray data = socket_->readAll();
    if (data.isEmpty())
        return;
    received_ += data;
    Post({Event::Data});
}

void Winsock::OnPeerClosed()
{
    // A connection refused or broken before it was made is reported by the error event.
    if (socket_ == nullptr || state_ != sckConnected)
        return;
    Drain();
    QObject::disconnect(socket_, nullptr, this, nullptr);
    Post({Event::PeerClosed});
}

void Winsock::OnSocketError(int qtError)
{
    if (qtError == QAbstractSocket::RemoteHostClosedError) {
        OnPeerClosed();
        return;
    }
    if (state_ != sckConnecting && state_ != sckConnected)
        return;
    if (connectTimer_ != nullptr)
        connectTimer_->stop();
    if (state_ == sckConnected)
        Drain();
    QObject::disconnect(socket_, nullptr, this, nullptr);
    const int number = ErrorNumberOf(qtError);
    Post({Event::Failure, 0, number, SocketErrorDescription(number)});
}

QByteArray Winsock::GetData(int count)
{
    if (count < 0 || count >= received_.size()) {
        QByteArray all;
        all.swap(received_);
        return all;
    }
    QByteArray part = received_.left(count);
    received_.remove(0, count);
    return part;
}

void Winsock::SendData(const QByteArray& data)
{
    if (state_ != sckConnected || socket_ == nullptr)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    // A connection that broke a moment ago takes nothing; its end is reported
    // as an event of its own.
    if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(data);
}

void Winsock::Post(Event event)
{
    // One data event stands for everything that arrives before it is delivered.
    if (event.kind == Event::Data && !events_.empty() && events_.back().kind == Event::Data)
        return;
    events_.push_back(std::move(event));
    if (deliveryQueued_)
        return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            deliveryQueued_ = false;
            Deliver();
        },
        Qt::QueuedConnection);
}

void Winsock::Deliver()
{
    if (delivering_)
        return;   // the handler that is running hears of it when it returns
    QPointer<Winsock> self(this);
    delivering_ = true;
    while (self && !events_.empty()) {
        const Event event = events_.front();
        events_.pop_front();
        switch (event.kind) {
        case Event::Data:
            if (!received_.isEmpty())
                emit DataArrival(received_.size());
            break;
        case Event::PeerClosed:
            state_ = sckClosing;
            emit DataArrival(received_.size());
            break;
        case Event::Failure:
            state_ = sckError;
            emit Error(event.number, event.description);
            break;
        case Event::Request: {
            emit ConnectionRequest(event.id);
            // A caller the handler did not accept is turned away.
            const auto it = PendingRequests().find(event.id);
            if (it != PendingRequests().end()) {
                if (QTcpSocket* caller = it->second.socket.data()) {
                    caller->abort();
                    caller->deleteLater();
                }
                PendingRequests().erase(it);
            }
            break;
        }
        }
    }
    if (self)
        delivering_ = false;
}

void Winsock::DropPendingRequests()
{
    auto& requests = PendingRequests();
    for (auto it = requests.begin(); it != requests.end();) {
        if (it->second.listener == this || it->second.listener.isNull()) {
            if (QTcpSocket* caller = it->second.socket.data()) {
                caller->abort();
                caller->deleteLater();
            }
            it = requests.erase(it);
        } else {
            ++it;
        }
    }
}

void Winsock::ReleaseSocket()
{
    if (socket_ == nullptr)
        return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    ShutDownGracefully(socket, this);
}

void Winsock::Close()
{
    if (connectTimer_ != nullptr)
        connectTimer_->stop();
    if (server_ != nullptr) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    DropPendingRequests();
    ReleaseSocket();
    events_.clear();
    received_.clear();
    state_ = sckClosed;
}

QStringList MachineIPv4Addresses()
{
    if (AddressOverride())
        return *AddressOverride();
    QStringList reachable;
    QStringList loopback;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            (ip.isLoopback() ? loopback : reachable).append(ip.toString());
        }
    }
    return reachable.isEmpty() ? loopback : reachable;
}

void SetMachineAddressesOverride(std::optional<QStringList> addresses) { AddressOverride() = std::move(addresses); }
