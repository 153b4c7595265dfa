// What a flooding peer does to this copy: the program runs as the remote
// player, joined to a host that is a plain blocking socket on its own thread
// (so that the host is held back by TCP alone, as a real one is).
//
//   verrano_bench_flood box [SECONDS]
//       The host sends a web address, whose question box stays open for
//       SECONDS (30), and then 1 MB chat lines for as long as it stays open.
//       Prints the program's resident memory each second, what the host got
//       sent meanwhile, and the time from the box's answer until the last
//       line sent has been handled.
//   verrano_bench_flood chat [SECONDS] [LINES_PER_SECOND]
//       The host sends 60-byte chat lines for SECONDS (30) at LINES_PER_SECOND
//       (1950; 0: as fast as it can). Meanwhile F6 and a typed word are sent as
//       real key presses (xdotool, so run it on an X screen: xvfb-run); prints
//       the time each took to act, the lines handled, the memory, the
//       transcript's size, and the time from the flood's end until its last
//       line has been handled.
//
// VERRANO_BENCH_KEYS=1 prints every key press and window shown; with
// VERRANO_BENCH_QUIET=1 no sound reaches the sound server;
// VERRANO_BENCH_SHOTS=FOLDER saves pictures of the chat window in the chat run.
//
// Run the Release build on a quiet machine; the figures are wall-clock times.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "platform/Socket.h"
#include "platform/Sound.h"
#include "platform/Wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Every chat line shown plays its sound: the lines handled so far.
int gLinesHandled = 0;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The host: listens on 127.0.0.1, takes the program's call, then sends what
// the run asks for with blocking writes.
class FloodingHost {
public:
    FloodingHost()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~FloodingHost()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        ::close(connection_);
        ::close(listener_);
    }

    int Port() const { return port_; }

    // Runs send(write) on the host's thread once the program has called.
    void Start(std::function<void(const std::function<bool(const QByteArray&)>&)> send)
    {
        thread_ = std::thread([this, send] {
            connection_ = ::accept(listener_, nullptr, nullptr);
            send([this](const QByteArray& bytes) { return Write(bytes); });
        });
    }
    bool Stopping() const { return stop_; }
    std::atomic<long long> sent{0};

private:
    bool Write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(connection_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                                     MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
            sent += n;
        }
        return true;
    }

    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

bool StartProgramAsRemote(FloodingHost& host)
{
    QProcess installer;
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), {});
    if (!installer.waitForFinished(30000) || installer.exitCode() != 0)
        return false;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Brindlow/Verrano/Data/");
    {
        RecordFile players;
        players.Open(data + QStringLiteral("players.sav"), PlayerRecord::kLength);
        PlayerRecord player = PlayerRecord::FromBytes(players.Get(kTemplateRecord));
        player.Name = QStringLiteral("Bob");
        players.Put(1, player.ToBytes());
        PlayerRecord app = PlayerRecord::FromBytes(players.Get(kAppRecord));
        app.Speed = 1;
        players.Put(kAppRecord, app.ToBytes());
    }
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    frmVorano.get();
    if (!frmVorano.IsLoaded())
        return false;
    frmVorano->show();
    frmChat->Show();
    Winsock* socket = frmChat->Winsock1(0);
    socket->SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket->SetRemotePort(host.Port());
    socket->Connect();
    if (!WaitUntil([socket] { return socket->State() == sckConnected; }, 10))
        return false;
    gNetRole = 0;
    gNetGame = 1;
    gPeerNamed = -1;
    gSocketIndex = 0;
    gOpponentName = QStringLiteral("Carol");
    gOpponentVersion = QStringLiteral("10");
    gKeysArmed = -1;   // as after the player's first click on the table
    return true;
}

QByteArray ChatLine(int n, const QByteArray& text) { return "SY " + QByteArray::number(n).rightJustified(2) + "#Carol: " + text + "\n"; }

// Watches the transcript for its last line and counts the lines handled.
struct Transcript {
    QByteArray end = "Carol: END";
    bool ended = false;
    Clock::time_point endedAt;
    Transcript()
    {
        QObject::connect(frmChat->Text1, &QPlainTextEdit::textChanged, [this] {
            if (!ended && frmChat->Text1->document()->lastBlock().text().toLatin1() == end) {
                ended = true;
                endedAt = Clock::now();
            }
        });
    }
};

int RunBox(FloodingHost& host, int seconds)
{
    const QByteArray big = ChatLine(3, QByteArray(1024 * 1024, 'x'));
    std::atomic<bool> boxOpen{true};
    host.Start([&](const std::function<bool(const QByteArray&)>& write) {
        write(ChatLine(1, "https://example.com/"));
        while (boxOpen && write(big)) {
        }
        write(ChatLine(4, "END"));
    });
    Transcript transcript;
    DialogScript::Disable();
    const Clock::time_point start = Clock::now();
    long peak = 0;
    Clock::time_point answered;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        const long kb = ResidentKb();
        peak = std::max(peak, kb);
        std::printf("%5.1f s  resident %7.1f MB  host sent %8.1f MB\n", Since(start), kb / 1024.0,
                    static_cast<double>(host.sent) / 1048576.0);
        std::fflush(stdout);
        if (Since(start) < seconds)
            return;
        sample.stop();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxOpen = false;
            answered = Clock::now();
            if (QAbstractButton* no = box->escapeButton())
                no->click();
            else
                box->reject();
        } else {
            std::printf("no box is open\n");
            boxOpen = false;
            answered = Clock::now();
        }
    });
    sample.start(1000);
    std::printf("resident at the start %.1f MB\n", ResidentKb() / 1024.0);
    if (!WaitUntil([&] { return transcript.ended; }, seconds + 600))
        std::printf("the last line was not handled in time\n");
    else
        std::printf("backlog worked through %.2f s after the box was answered; peak resident %.1f MB, now %.1f MB\n",
                    std::chrono::duration<double>(transcript.endedAt - answered).count(), peak / 1024.0,
                    ResidentKb() / 1024.0);
    return 0;
}

// VERRANO_BENCH_SHOTS=FOLDER: pictures of the chat window as it stands.
void Shoot(const QString& name)
{
    const QString folder = qEnvironmentVariable("VERRANO_BENCH_SHOTS");
    if (!folder.isEmpty())
        frmChat->grab().save(folder + QStringLiteral("/chat-") + name + QStringLiteral(".png"));
}

// A real key press on the X screen; returns when xdotool has sent it.
void PressKeys(const QStringList& arguments) { QProcess::execute(QStringLiteral("xdotool"), arguments); }

int RunChat(FloodingHost& host, int seconds, int perSecond)
{
    const QByteArray text = QByteArray(40, 'y');
    std::atomic<Clock::time_point> floodEnded{Clock::time_point::max()};
    host.Start([&](const std::function<bool(const QByteArray&)>& write) {
        const Clock::time_point start = Clock::now();
        long long n = 0;
        while (Since(start) < seconds) {
            const long long due = perSecond > 0 ? static_cast<long long>(Since(start) * perSecond) + 1 : n + 64;
            QByteArray batch;
            for (; n < due; ++n)
                batch += ChatLine(static_cast<int>(n % 90 + 10), text);
            if (!write(batch))
                return;
            if (perSecond > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        floodEnded = Clock::now();
        std::printf("host: %lld lines, %.1f MB in %.1f s\n", n, static_cast<double>(host.sent) / 1048576.0,
                    Since(start));
        write(ChatLine(4, "END"));
    });
    Transcript transcript;
    SetSoundObserver([](const QString&) { ++gLinesHandled; });
    DialogScript::Disable();
    const Clock::time_point start = Clock::now();

    // What acted, when: Preferences shown, the typed word in the input line.
    std::atomic<double> pressedAt{-1};
    double actedAt = -1;
    int linesAtPress = 0;
    int linesAtAct = 0;
    struct Watch : QObject {
        std::function<void(QObject*, QEvent*)> seen;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            seen(o, e);
            return false;
        }
    } watch;
    watch.seen = [&](QObject* o, QEvent* e) {
        if (e->type() == QEvent::KeyPress && std::getenv("VERRANO_BENCH_KEYS") != nullptr)
            std::printf("%5.3f s  key %d to %s\n", Since(start), static_cast<QKeyEvent*>(e)->key(),
                        qPrintable(o->objectName()));
        if (e->type() == QEvent::Show && std::getenv("VERRANO_BENCH_KEYS") != nullptr && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow())
            std::printf("%5.3f s  shown %s %s\n", Since(start), o->metaObject()->className(), qPrintable(o->objectName()));
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmOptions") && actedAt < 0) {
            actedAt = Since(start);
            linesAtAct = gLinesHandled;
            QTimer::singleShot(0, [] {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
            });
        }
    };
    qApp->installEventFilter(&watch);
    QObject::connect(frmChat->Text2, &QPlainTextEdit::textChanged, [&] {
        if (frmChat->Text2->toPlainText().contains(QLatin1String("hello")) && actedAt < 0) {
            actedAt = Since(start);
            linesAtAct = gLinesHandled;
        }
    });

    const auto press = [&](const char* what, const QStringList& keys, QWidget* target) {
        actedAt = -1;
        target->activateWindow();
        target->setFocus();
        DoEvents();
        linesAtPress = gLinesHandled;
        const double at = Since(start);
        std::thread([keys] { PressKeys(keys); }).detach();
        pressedAt = at;
        if (!WaitUntil([&] { return actedAt >= 0; }, 60)) {
            std::printf("%5.1f s  %s: no effect within 60 s\n", at, what);
            return;
        }
        std::printf("%5.1f s  %s acted after %.3f s (%d lines handled meanwhile), resident %.1f MB\n", at, what,
                    actedAt - at, linesAtAct - linesAtPress, ResidentKb() / 1024.0);
        std::fflush(stdout);
    };
    WaitUntil([] { return false; }, seconds / 3.0);
    press("F6", {QStringLiteral("key"), QStringLiteral("F6")}, frmVorano.get());
    WaitUntil([&] { return Since(start) > seconds / 2.0; }, seconds);
    Shoot(QStringLiteral("flood"));
    frmChat->Text2->clear();
    press("typing", {QStringLiteral("type"), QStringLiteral("hello")}, frmChat->Text2);
    WaitUntil([&] { return Since(start) > seconds * 2 / 3.0; }, seconds);
    press("F6", {QStringLiteral("key"), QStringLiteral("F6")}, frmVorano.get());
    qApp->removeEventFilter(&watch);

    if (!WaitUntil([&] { return transcript.ended; }, 900))
        std::printf("the last line was not handled in time\n");
    else
        std::printf("backlog worked through %.2f s after the host's last flood line\n",
                    std::chrono::duration<double>(transcript.endedAt - floodEnded.load()).count());
    Shoot(QStringLiteral("after"));
    std::printf("resident %.1f MB; %d lines handled; transcript %d lines, %lld characters\n", ResidentKb() / 1024.0,
                gLinesHandled, frmChat->Text1->blockCount(),
                static_cast<long long>(frmChat->Text1->document()->characterCount()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode != QLatin1String("box") && mode != QLatin1String("chat")) {
        std::fprintf(stderr, "usage: verrano_bench_flood box [SECONDS] | chat [SECONDS] [LINES_PER_SECOND]\n");
        return 2;
    }
    FloodingHost host;
    DialogScript::Enable(nullptr);
    // VERRANO_BENCH_QUIET: no sound reaches the sound server (what the sounds cost).
    if (qEnvironmentVariableIsSet("VERRANO_BENCH_QUIET"))
        SetSoundOutputEnabled(false);
    if (!StartProgramAsRemote(host)) {
        std::fprintf(stderr, "the program did not start or connect\n");
        return 1;
    }
    const int seconds = args.value(2, QStringLiteral("30")).toInt();
    const int rc = mode == QLatin1String("box") ? RunBox(host, seconds)
                                                : RunChat(host, seconds, args.value(3, QStringLiteral("1950")).toInt());
    gClosing = -1;
    std::fflush(stdout);
    std::_Exit(rc);
}
