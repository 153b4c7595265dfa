#pragma once
// The TCP transport (Qt Network) lives in a library of its own beside the
// program, libverrano-net.so, loaded the first time the network is really
// used: listening, connecting or asking for the machine's addresses. The
// program starts without Qt Network and what it brings in (Kerberos, the proxy
// library, ...).
//
// The library gives connections and listeners; what the program makes of them
// (the socket control's states, its events and their order, its run-time
// errors) stays in Socket.cpp. Failures come back as the control's error
// numbers (Socket.h), never as exceptions.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What a connection holds of the data that has arrived and is not read yet:
// beyond it the rest waits in the system, and once the system's buffers are
// full TCP holds the sender back.
constexpr qint64 kNetReadBufferBytes = 64 * 1024;

// What a connection reports, from the event loop.
struct NetConnectionEvents {
    std::function<void()> connected;          // a connection attempt succeeded
    std::function<void()> readyRead;          // data arrived
    std::function<void()> closed;             // the peer closed its end, or the connection ended
    std::function<void(int number)> failed;   // a failure, as one of the control's error numbers
};

// One TCP connection, made by connecting or taken from a listener. Destroying
// it cuts the connection off at once, unless ShutDown came first.
class NetConnection {
public:
    virtual ~NetConnection() = default;

    // Who hears of the connection's events; a connection from a listener
    // reports nothing until it has them.
    virtual void SetEvents(NetConnectionEvents events) = 0;
    // No event of this connection is reported any more.
    virtual void Detach() = 0;
    // Starts connecting to host:port over IPv4; the outcome comes as an event
    // (which may be reported from inside this call).
    virtual void ConnectToHost(const QString& host, int port) = 0;
    virtual bool IsConnected() const = 0;
    // Up to maxBytes (everything with a negative count) of what has arrived
    // and is not read yet; empty once the connection has been cut off. Reading
    // makes room: what the system holds comes in, and readyRead tells of it.
    virtual QByteArray Read(qint64 maxBytes) = 0;
    virtual void Write(const QByteArray& data) = 0;
    // The other end's address in dotted form; empty when not connected.
    virtual QString PeerAddress() const = 0;
    // Cuts the connection off at once, throwing away what was not sent.
    virtual void Abort() = 0;
    // Stops reporting, lets what was written go out, shuts the connection down
    // and lets it go on its own: destroying the object afterwards cuts nothing off.
    virtual void ShutDown() = 0;
};

// A listening port; destroying it stops listening (callers already taken keep
// their connections).
class NetListener {
public:
    virtual ~NetListener() = default;
    virtual int Port() const = 0;
};

class NetBackEnd {
public:
    virtual ~NetBackEnd() = default;

    // A connection that is not connected yet; null without a running application.
    virtual std::unique_ptr<NetConnection> NewConnection(NetConnectionEvents events) = 0;
    // Listens on address ("0.0.0.0": every IPv4 address) and port (0: a free
    // one); each caller comes to incoming. Null with *error set to the
    // control's error number when the port cannot be had.
    virtual std::unique_ptr<NetListener> Listen(const QString& address, int port,
                                                std::function<void(std::unique_ptr<NetConnection>)> incoming,
                                                int* error) = 0;
    // This machine's IPv4 addresses in dotted form, those other machines can
    // reach first (the loopback address only when there is no other).
    virtual QStringList MachineIPv4Addresses() = 0;
};

// The back-end, its library loaded on the first call; null when the library
// cannot be loaded. Looked for in the program folder, then beside the executable.
NetBackEnd* LoadedNetBackEnd();
// True once the library has been loaded.
bool NetBackEndLoaded();
// Tests: the library is looked for in this folder alone (empty: the usual
// places), and the next call of LoadedNetBackEnd looks for it again. A library
// loaded before stays loaded for what it has made.
void SetNetBackEndFolder(const QString& folder);

// The entry point the library exports.
extern "C" {
using NetBackEndEntry = NetBackEnd* (*)();
}
constexpr const char* kNetBackEndLibrary = "libverrano-net.so";
constexpr const char* kNetBackEndEntry = "VerranoNetBackEnd";
