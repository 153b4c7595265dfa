#include "Socket.h"

#include "NetBackEnd.h"
#include "RuntimeError.h"

#include <QTimer>
#include <algorithm>
#include <map>

namespace {

QString& ListenAddress()
{
    static QString address = QStringLiteral("0.0.0.0");
    return address;
}

std::optional<QStringList>& AddressOverride()
{
    static std::optional<QStringList> addresses;
    return addresses;
}

// Callers a listener has announced and nobody has accepted yet, by request id.
struct PendingRequest {
    std::unique_ptr<NetConnection> socket;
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

// The network library, or the run-time error that says it is missing.
NetBackEnd& RequiredNetBackEnd()
{
    NetBackEnd* backEnd = LoadedNetBackEnd();
    if (backEnd == nullptr)
        RaiseError(sckNetworkNotReady, SocketErrorDescription(sckNetworkNotReady));
    return *backEnd;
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
    case sckNetworkNotReady: return QStringLiteral("The network library could not be loaded");
    case sckHostNotFound: return QStringLiteral("Host not found");
    case sckBadState: return QStringLiteral("Wrong connection state for this request");
    default: return ErrorDescription(number);
    }
}

Winsock::Winsock(QObject* parent) : QObject(parent) {}

Winsock::~Winsock() { Close(); }

void Winsock::SetListenAddress(const QString& address) { ListenAddress() = address; }

QString Winsock::LocalIP() const { return MachineIPv4Addresses().value(0); }

QString Winsock::RemoteHostIP() const
{
    if (socket_ == nullptr || state_ != sckConnected)
        return QString();
    return socket_->PeerAddress();
}

void Winsock::Listen()
{
    if (state_ != sckClosed)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    int number = 0;
    std::unique_ptr<NetListener> server = RequiredNetBackEnd().Listen(
        ListenAddress(), localPort_,
        [this](std::unique_ptr<NetConnection> caller) { OnNewConnection(std::move(caller)); }, &number);
    if (server == nullptr)
        RaiseError(number, SocketErrorDescription(number));
    server_ = std::move(server);
    localPort_ = server_->Port();
    state_ = sckListening;
}

void Winsock::OnNewConnection(std::unique_ptr<NetConnection> caller)
{
    if (server_ == nullptr)
        return;
    const long id = NextRequestId();
    PendingRequests()[id] = {std::move(caller), this};
    Post({Event::Request, id});
}

void Winsock::Connect()
{
    if (state_ != sckClosed)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    if (remoteHost_.trimmed().isEmpty() || remotePort_ < 1 || remotePort_ > 65535)
        RaiseError(sckAddressNotAvailable, SocketErrorDescription(sckAddressNotAvailable));
    socket_ = RequiredNetBackEnd().NewConnection({
        .connected =
            [this] {
                if (connectTimer_ != nullptr)
                    connectTimer_->stop();
                state_ = sckConnected;
            },
        .readyRead = [this] { Drain(); },
        .closed = [this] { OnPeerClosed(); },
        .failed = [this](int number) { OnSocketError(number); },
    });
    if (socket_ == nullptr)
        RaiseError(sckNetworkNotReady, SocketErrorDescription(sckNetworkNotReady));
    peerGone_ = false;
    if (connectTimer_ == nullptr) {
        connectTimer_ = new QTimer(this);
        connectTimer_->setSingleShot(true);
        connect(connectTimer_, &QTimer::timeout, this, [this] {
            if (state_ != sckConnecting)
                return;
            if (socket_ != nullptr) {
                socket_->Detach();
                socket_->Abort();
            }
            Post({Event::Failure, 0, sckTimedOut, SocketErrorDescription(sckTimedOut)});
        });
    }
    state_ = sckConnecting;
    connectTimer_->start(kConnectTimeoutMs);
    socket_->ConnectToHost(remoteHost_.trimmed(), remotePort_);
}

void Winsock::Accept(long requestID)
{
    auto& requests = PendingRequests();
    const auto it = requests.find(requestID);
    if (state_ != sckClosed || it == requests.end() || it->second.socket == nullptr)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    std::unique_ptr<NetConnection> caller = std::move(it->second.socket);
    requests.erase(it);
    Adopt(std::move(caller));
}

void Winsock::Adopt(std::unique_ptr<NetConnection> socket)
{
    socket_ = std::move(socket);
    peerGone_ = false;
    state_ = sckConnected;
    socket_->SetEvents({
        .readyRead = [this] { Drain(); },
        .closed = [this] { OnPeerClosed(); },
        .failed = [this](int number) { OnSocketError(number); },
    });
    Drain();
    if (!socket_->IsConnected())
        OnPeerClosed();
}

// What has arrived moves into the control's own buffer, as far as its limit
// allows; the rest waits in the connection until a handler takes some.
void Winsock::Drain()
{
    if (socket_ == nullptr || peerGone_)
        return;
    const qint64 room = kReceiveLimit - received_.size();
    if (room > 0)
        Hold(socket_->Read(room));
}

void Winsock::Hold(const QByteArray& data)
{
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
    // The connection has read everything up to the close (its own bounded
    // buffer holds what the control had no room for): all of it comes in now,
    // so that the close follows the last data.
    Hold(socket_->Read(-1));
    peerGone_ = true;
    socket_->Detach();
    Post({Event::PeerClosed});
}

void Winsock::OnSocketError(int number)
{
    if (state_ != sckConnecting && state_ != sckConnected)
        return;
    if (connectTimer_ != nullptr)
        connectTimer_->stop();
    if (state_ == sckConnected)
        Hold(socket_->Read(-1));
    peerGone_ = true;
    socket_->Detach();
    Post({Event::Failure, 0, number, SocketErrorDescription(number)});
}

QByteArray Winsock::GetData(int count)
{
    QByteArray part;
    if (count < 0 || count >= received_.size()) {
        part.swap(received_);
    } else {
        part = received_.left(count);
        received_.remove(0, count);
    }
    taken_ += part.size();
    // The room made lets more in from the connection.
    if (!part.isEmpty())
        Drain();
    return part;
}

bool Winsock::RequestsWaiting() const
{
    return std::any_of(events_.begin(), events_.end(), [](const Event& e) { return e.kind == Event::Request; });
}

void Winsock::SendData(const QByteArray& data)
{
    if (state_ != sckConnected || socket_ == nullptr)
        RaiseError(sckBadState, SocketErrorDescription(sckBadState));
    // A connection that broke a moment ago takes nothing; its end is reported
    // as an event of its own.
    if (socket_->IsConnected())
        socket_->Write(data);
}

void Winsock::Post(Event event)
{
    // One data event stands for everything that arrives before it is delivered.
    if (event.kind == Event::Data && !events_.empty() && events_.back().kind == Event::Data)
        return;
    events_.push_back(std::move(event));
    ScheduleDelivery();
}

void Winsock::ScheduleDelivery()
{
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

// Delivers the first event kept; the next one comes from a later pass of the
// event loop.
void Winsock::Deliver()
{
    if (delivering_ || events_.empty())
        return;   // the handler that is running hears of it when it returns
    QPointer<Winsock> self(this);
    const Event event = events_.front();
    events_.pop_front();
    const qint64 takenBefore = taken_;
    delivering_ = true;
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
    case Event::Request:
        emit ConnectionRequest(event.id);
        // A caller the handler did not accept is turned away (destroying
        // the connection cuts it off).
        PendingRequests().erase(event.id);
        break;
    }
    if (!self)
        return;
    delivering_ = false;
    // Data a handler took part of is offered again before anything later; data
    // it did not touch waits for the next arrival.
    if (event.kind == Event::Data && taken_ != takenBefore && !received_.isEmpty())
        events_.push_front({Event::Data});
    if (!events_.empty())
        ScheduleDelivery();
}

void Winsock::DropPendingRequests()
{
    auto& requests = PendingRequests();
    for (auto it = requests.begin(); it != requests.end();) {
        if (it->second.listener == this || it->second.listener.isNull())
            it = requests.erase(it);
        else
            ++it;
    }
}

void Winsock::ReleaseSocket()
{
    if (socket_ == nullptr)
        return;
    std::unique_ptr<NetConnection> socket = std::move(socket_);
    socket->ShutDown();
}

void Winsock::Close()
{
    if (connectTimer_ != nullptr)
        connectTimer_->stop();
    server_.reset();
    DropPendingRequests();
    ReleaseSocket();
    events_.clear();
    received_.clear();
    peerGone_ = false;
    state_ = sckClosed;
}

QStringList MachineIPv4Addresses()
{
    if (AddressOverride())
        return *AddressOverride();
    NetBackEnd* backEnd = LoadedNetBackEnd();
    return backEnd == nullptr ? QStringList() : backEnd->MachineIPv4Addresses();
}

void SetMachineAddressesOverride(std::optional<QStringList> addresses) { AddressOverride() = std::move(addresses); }
