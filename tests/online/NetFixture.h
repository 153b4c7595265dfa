#pragma once
// Online tests: the real program in a fresh home, a scripted other copy on
// 127.0.0.1, the connection dialog answered, and every online variable as a
// fresh run of the program has it.

#include "tests/game/GameFixture.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// The other copy as a test plays it, over a real TCP connection on 127.0.0.1:
// a caller of our host, or a host our remote calls. Every wait has a deadline.
class ScriptedPeer : public QObject {
    Q_OBJECT
public:
    ScriptedPeer();
    ~ScriptedPeer() override;

    // As a host: listens on an ephemeral port of 127.0.0.1 and returns it.
    quint16 Listen();
    bool WaitForCaller(double seconds = 10);
    // As a caller.
    bool Call(quint16 port, double seconds = 10);
    // The same without running the event loop meanwhile: the program hears of
    // the call only at its next wait, together with every other made so.
    bool CallUnheard(quint16 port);

    void Send(const QByteArray& bytes);
    // The next whole line, without its LF; empty when none came in time.
    QByteArray ReadLine(double seconds = 10);
    // Everything that came and was not read as a line yet.
    QByteArray Pending() const { return buffer_; }
    // Answers a line the moment it arrives (it is still read as a line too).
    void ReplyTo(const QByteArray& line, const QByteArray& reply) { replies_[line] = reply; }
    // The same for every line that begins with prefix.
    void ReplyToPrefix(const QByteArray& prefix, const QByteArray& reply) { prefixReplies_.emplace_back(prefix, reply); }
    void ClearReplies()
    {
        replies_.clear();
        prefixReplies_.clear();
    }
    bool WaitClosed(double seconds = 10);
    bool Closed() const { return closed_; }
    // Drops the connection without a word, as a program that is killed does.
    void Drop();
    // Closes its end in good order once what it sent has gone out.
    void HangUp();
    // Cuts the connection off, so that the other side finds it reset.
    void Reset();

private:
    void Adopt(QTcpSocket* socket);
    void Receive();

    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QByteArray buffer_;
    int scanned_ = 0;
    bool closed_ = false;
    std::map<QByteArray, QByteArray> replies_;
    std::vector<std::pair<QByteArray, QByteArray>> prefixReplies_;
};

// A trail of the card in hand place slot, as its move line carries it (no LF).
QByteArray Trail(int slot);
// The remote's answers to the host's start of a game or round, each sent as
// the host's line comes: GS, DK and, when the toss is due, TR.
void AnswerTheGameStart(ScriptedPeer& peer);

// Every variable of the online module back to its value at program start.
void ResetNetState();
// A port of 127.0.0.1 that nothing listens on just now (the system's choice).
quint16 FreePort();
// The join line as the Part writes it: "IP ", the 19-character reserved field, "^", the version.
QByteArray JoinLine(bool host);
// The version text of this program, written out independently: " 1. 0. 0".
QString ExpectedVersionText();

class OnlineTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs, makes the current player and starts the program.
    void StartOnline(const QString& playerName = QStringLiteral("Alice"));
    // Answers the connection dialog as soon as it is up: the side, the
    // host's address (remote) and the port, then Connect.
    void AnswerConnectDialog(bool host, quint16 port, const QString& address = QStringLiteral("127.0.0.1"));
    // Runs call, which waits inside the program, while script plays the other
    // side from the event loop; fails the test, and ends every wait of the
    // program, when the two take longer than maxSeconds.
    void During(const std::function<void()>& call, const std::function<void()>& script, double maxSeconds = 30);
    // Alice (the player StartOnline makes) hosts on a fresh port and the
    // peer joins as Bob (or peerName); script then runs, joined, inside the
    // Internet menu's wait.
    void HostAndJoin(ScriptedPeer& peer, const std::function<void()>& script, const QByteArray& peerName = "Bob");
    // Alice joins, as the remote, the peer hosting as Carol; script then runs,
    // joined, inside the Internet menu's wait.
    void JoinAsRemote(ScriptedPeer& peer, const std::function<void()>& script);
    // As the player's Internet menu does.
    static void SetupInternet();
    // Waits (with a deadline) until done holds.
    static bool Eventually(const std::function<bool()>& done, double seconds = 10);

    // The message boxes and notices shown so far, as "title|prompt".
    static QStringList Boxes();
    // The notice of that title that is open now; null when none is.
    static QWidget* OpenNotice(const QString& title);
    QStringList heard_;   // the sound files played

private:
    QObject context_;
};
