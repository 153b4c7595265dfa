// How idle the program is while it waits online: the processor time it uses
// and how often it wakes, in every state where a player waits: the offline
// table, a host listening for its opponent, both sides joined before a game,
// and each side waiting for the other's move; each of these also with a
// message box open. The chat window is open in every online state.
//
//   verrano_bench_idle [SECONDS]
//       SECONDS (10) is how long each state is measured, after a settling
//       second. Prints one line a state and copy: the share of one core used,
//       and the wake-ups (context switches) a second.
//
// Two copies of the program (verrano-netpeer, which the program's own code
// drives from commands) run in fresh homes on 127.0.0.1 in real time, without
// the intro march. VERRANO_BENCH_NETPEER names another build's verrano-netpeer
// to measure. Run it on a quiet machine: other work on the same cores shows
// in the figures.

#include "tests/bench/BenchHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// What the kernel has counted for a process so far.
struct Usage {
    double cpuSeconds = 0;
    long long switches = 0;
};

Usage UsageOf(qint64 pid)
{
    Usage u;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // The fields after the command's name, which ends with the last ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        if (fields.size() > 12)
            u.cpuSeconds = (fields[11].toLongLong() + fields[12].toLongLong()) / tick;   // utime, stime
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                u.switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return u;
}

// One copy of the program in a home of its own, driven by commands.
class Copy {
public:
    Copy(const QString& player, const QString& netpeer)
    {
        UseHome(home_.path());
        ok_ = InstallWithPlayer(player, /*introMusic=*/false);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(env);
        process_.start(netpeer, {QStringLiteral("--loopback"), QStringLiteral("--time-scale"), QStringLiteral("1")});
        ok_ = ok_ && process_.waitForStarted(10000) && !ReadUntil("READY", 30).isEmpty();
    }
    ~Copy()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

    bool Ok() const { return ok_; }
    qint64 Pid() const { return process_.processId(); }

    void Command(const QByteArray& line)
    {
        process_.write(line + "\n");
        process_.waitForBytesWritten(5000);
    }

    QJsonObject State()
    {
        Command("state");
        return QJsonDocument::fromJson(ReadUntil("STATE ", 10).mid(6)).object();
    }

    bool WaitFor(const std::function<bool(const QJsonObject&)>& pred, double seconds = 30)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            if (pred(State()))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

private:
    QByteArray ReadUntil(const QByteArray& prefix, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const qsizetype lf = out_.indexOf('\n');
            if (lf >= 0) {
                const QByteArray line = out_.left(lf);
                out_.remove(0, lf + 1);
                if (line.startsWith(prefix))
                    return line;
                continue;
            }
            if (clock.elapsed() > seconds * 1000 || process_.state() == QProcess::NotRunning)
                return {};
            process_.waitForReadyRead(200);
            out_ += process_.readAllStandardOutput();
        }
    }

    QTemporaryDir home_;
    QProcess process_;
    QByteArray out_;
    bool ok_ = false;
};

QString Text(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toString(); }
int Number(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }
int GameNumber(const QJsonObject& s, const char* key)
{
    return s.value(QLatin1String("game")).toObject().value(QLatin1String(key)).toInt();
}

// Whether a copy has nothing under way: no handler at work, no deal or move.
bool AtRest(const QJsonObject& s) { return Number(s, "handlers") == 0 && GameNumber(s, "busy") != -1; }

double gSeconds = 10;

// Measures the copies side by side for gSeconds after a settling second.
void Measure(const char* state, const std::vector<std::pair<const char*, Copy*>>& copies)
{
    QThread::msleep(1000);
    std::vector<Usage> before;
    for (const auto& [name, copy] : copies)
        before.push_back(UsageOf(copy->Pid()));
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(static_cast<unsigned long>(gSeconds * 1000));
    const double elapsed = clock.elapsed() / 1000.0;
    for (size_t i = 0; i < copies.size(); ++i) {
        const Usage after = UsageOf(copies[i].second->Pid());
        std::printf("%-52s %-6s %6.2f %% of a core  %8.1f wake-ups/s\n", state, copies[i].first,
                    100.0 * (after.cpuSeconds - before[i].cpuSeconds) / elapsed,
                    static_cast<double>(after.switches - before[i].switches) / elapsed);
    }
    std::fflush(stdout);
}

// The same with a message box open on one copy.
void MeasureWithBox(const char* state, Copy& boxed, const char* name)
{
    boxed.Command("box");
    Measure(state, {{name, &boxed}});
    boxed.Command("closebox");
    QThread::msleep(300);
}

quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "verrano_bench_idle: %s\n", what);
    return false;
}

bool Run(const QString& netpeer)
{
    Copy host(QStringLiteral("Alice"), netpeer);
    Copy remote(QStringLiteral("Bob"), netpeer);
    if (!host.Ok() || !remote.Ok())
        return Fail("a copy of the program did not start");
    host.WaitFor(AtRest);
    remote.WaitFor(AtRest);
    Measure("offline table", {{"host", &host}, {"remote", &remote}});
    MeasureWithBox("offline table, a box open", host, "host");

    const QByteArray port = QByteArray::number(FreePort());
    host.Command("host " + port);
    if (!host.WaitFor([](const QJsonObject& s) { return Number(s, "netGame") == 99 && !Text(s, "statusMsg").isEmpty(); }))
        return Fail("the host did not listen");
    Measure("listening, nobody joined yet", {{"host", &host}});
    MeasureWithBox("listening, a box open", host, "host");

    remote.Command("remote 127.0.0.1 " + port);
    const auto joined = [](const QJsonObject& s) { return Number(s, "netGame") == 1 && !Text(s, "opponent").isEmpty(); };
    if (!host.WaitFor(joined) || !remote.WaitFor(joined))
        return Fail("the copies did not join");
    Measure("joined, no game yet", {{"host", &host}, {"remote", &remote}});
    MeasureWithBox("joined, no game yet, a box open", host, "host");
    MeasureWithBox("joined, no game yet, a box open", remote, "remote");

    host.Command("newgame");
    if (!remote.WaitFor([](const QJsonObject& s) { return s.value(QLatin1String("dealShown")).toBool(); }))
        return Fail("the host's game did not reach the remote");
    remote.Command("deal");
    const auto dealt = [](const QJsonObject& s) { return GameNumber(s, "turn") != 0; };
    if (!host.WaitFor(dealt) || !remote.WaitFor(dealt)) {
        std::fprintf(stderr, "host: %s\nremote: %s\n", QJsonDocument(host.State()).toJson().constData(),
                     QJsonDocument(remote.State()).toJson().constData());
        return Fail("the game was not dealt");
    }
    Copy& mover = GameNumber(host.State(), "turn") == 1 ? host : remote;
    Copy& waiter = &mover == &host ? remote : host;
    if (!mover.WaitFor(AtRest))
        return Fail("the side to move did not come to rest");
    const char* moverName = &mover == &host ? "host" : "remote";
    const char* waiterName = &waiter == &host ? "host" : "remote";
    Measure("in a game, one side to move, the other waiting", {{moverName, &mover}, {waiterName, &waiter}});
    MeasureWithBox("in a game, waiting for the move, a box open", waiter, waiterName);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        gSeconds = std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble());
    const QString netpeer = qEnvironmentVariable("VERRANO_BENCH_NETPEER", QStringLiteral(VERRANO_NETPEER));
    std::printf("%-52s %-6s %s\n", "state", "copy", "over each measured stretch");
    return Run(netpeer) ? 0 : 1;
}
