#pragma once
// The TCP socket control: one listener or one connection, with the control's
// own state numbers, events and error numbers. The transport underneath comes
// from the network library (NetBackEnd.h), loaded the first time a control
// listens or connects, or the machine's addresses are asked for; making a
// control, setting it up and closing it do not load it.
//
// Events come from the event loop, never from inside a call of one of the
// control's methods, and never nested: while a handler of this control's
// events runs (and whatever wait or message box it sits in), further events of
// this control are kept and delivered, in order, once that handler returns.
// Data that arrives meanwhile is therefore never lost, and a peer's close is
// reported only after the data it sent before closing. Each event comes from a
// pass of the event loop of its own, so that key presses and painting go on
// between two of them.
//
// The control holds at most kReceiveLimit bytes that no handler has taken.
// Beyond that it reads no more from the connection, and TCP holds the sender
// back until a handler takes some. A data handler may take part of what is
// waiting: what it leaves is offered again, by another data arrival from a
// later pass, before any later event.
//
// A peer that closes its end (or whose connection breaks) is reported as a
// data arrival on a socket in the closing state (8): nothing more can be read.
//
// Close never throws away what was sent: the connection is shut down after the
// data already written has gone out, even when the control is destroyed at once.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class NetConnection;
class NetListener;
class QTimer;

enum SocketState : int {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,
    sckError = 9,
};

// The error numbers the control reports, in the events and as run-time errors.
enum SocketError : int {
    sckPermissionDenied = 10013,
    sckAddressInUse = 10048,
    sckAddressNotAvailable = 10049,
    sckNetworkUnreachable = 10051,
    sckConnectionAborted = 10053,
    sckConnectionReset = 10054,
    sckTimedOut = 10060,
    sckConnectionRefused = 10061,
    sckNetworkNotReady = 10091,   // the network library could not be loaded
    sckHostNotFound = 11001,
    sckBadState = 40006,
};

class Winsock : public QObject {
    Q_OBJECT
public:
    explicit Winsock(QObject* parent = nullptr);
    ~Winsock() override;

    int State() const { return state_; }

    int LocalPort() const { return localPort_; }
    void SetLocalPort(int port) { localPort_ = port; }
    QString RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host) { remoteHost_ = host; }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int port) { remotePort_ = port; }

    // This machine's address as others reach it; empty without any network.
    QString LocalIP() const;
    // The address of the other end of a connection; empty when not connected.
    QString RemoteHostIP() const;

    // Listens on LocalPort (0: a free port, which LocalPort then tells).
    // Raises sckAddressInUse, sckPermissionDenied, ... when the port cannot
    // be had, sckNetworkNotReady without the network library, sckBadState
    // unless closed.
    void Listen();
    // Starts connecting to RemoteHost:RemotePort. Raises sckBadState unless
    // closed, sckNetworkNotReady without the network library; the outcome
    // comes later (the Error event, or data arriving).
    void Connect();
    // Takes over the caller of a ConnectionRequest event; only during that
    // event's handler. Raises sckBadState for an unknown request.
    void Accept(long requestID);
    // Raises sckBadState unless connected.
    void SendData(const QByteArray& data);
    int BytesReceived() const { return static_cast<int>(received_.size()); }
    // Takes up to count bytes (all with a negative count) of what has arrived.
    QByteArray GetData(int count = -1);
    // What has arrived and not been taken, left where it is.
    QByteArray PeekData() const { return received_; }
    // Whether a listener holds callers that no ConnectionRequest event has
    // announced yet (they come, one an event, once the handler running returns).
    bool RequestsWaiting() const;
    void Close();

    // The address Listen binds to, in dotted form: "0.0.0.0" (every IPv4
    // address) by default; tests use "127.0.0.1".
    static void SetListenAddress(const QString& address);
    // How long a connection attempt may take before sckTimedOut.
    static constexpr int kConnectTimeoutMs = 20000;
    // The most the control holds of what has arrived and not been taken.
    static constexpr int kReceiveLimit = 64 * 1024;

signals:
    void ConnectionRequest(long requestID);
    void DataArrival(long bytesTotal);
    void Error(int number, const QString& description);

private:
    struct Event {
        enum Kind { Data, Request, Failure, PeerClosed } kind;
        long id = 0;
        int number = 0;
        QString description;
    };

    void Post(Event event);
    void ScheduleDelivery();
    void Deliver();
    void Adopt(std::unique_ptr<NetConnection> socket);
    void Drain();
    void Hold(const QByteArray& data);
    void OnPeerClosed();
    void OnSocketError(int number);
    void OnNewConnection(std::unique_ptr<NetConnection> caller);
    void ReleaseSocket();
    void DropPendingRequests();

    int state_ = sckClosed;
    int localPort_ = 0;
    QString remoteHost_;
    int remotePort_ = 0;
    std::unique_ptr<NetListener> server_;
    std::unique_ptr<NetConnection> socket_;
    QTimer* connectTimer_ = nullptr;
    QByteArray received_;
    qint64 taken_ = 0;          // bytes handlers have taken, ever
    bool peerGone_ = false;     // the peer's close or a failure has been seen: nothing more comes
    std::deque<Event> events_;
    bool delivering_ = false;
    bool deliveryQueued_ = false;
};

// This machine's IPv4 addresses in dotted form, those other machines can reach
// first (the loopback address only when there is no other); empty without any,
// and without the network library.
QStringList MachineIPv4Addresses();
// Puts a list of addresses in place of the machine's (tests); nullopt undoes it.
void SetMachineAddressesOverride(std::optional<QStringList> addresses);

// The description the control gives for one of its error numbers.
QString SocketErrorDescription(int number);
