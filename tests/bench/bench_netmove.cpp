// How long an opponent's move takes to reach this table over the wire: from
// the moment its PC line is written on the other side of a loopback
// connection to the moment the replayed move is drawn on this copy's table.
// The game's own pauses and card slides are taken out (time scale 0): what is
// left is the network, the decoding and its checks, the replay through the
// card engine, the acknowledgement and the turn snapshot.
//
// The program runs as the remote player in a fresh home; the host is a plain
// socket in the same process.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modRecords.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Socket.h"
#include "platform/Wait.h"
#include "tests/bench/BenchHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QTcpSocket* gHost = nullptr;

bool StartProgramAsRemote()
{
    if (!InstallWithPlayer(QStringLiteral("Bob")))
        return false;
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    SetTimeScale(0);
    DialogScript::Enable(nullptr);
    frmVorano.get();
    if (!frmVorano.IsLoaded())
        return false;

    static QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return false;
    Winsock* socket = frmChat->Winsock1(0);
    socket->SetRemoteHost(QStringLiteral("127.0.0.1"));
    socket->SetRemotePort(server.serverPort());
    socket->Connect();
    if (!WaitUntil([socket] { return socket->State() == sckConnected && server.hasPendingConnections(); }, 10))
        return false;
    gHost = server.nextPendingConnection();
    gNetRole = kNetRemote;
    gNetGame = kNetJoined;
    gPeerNamed = -1;
    gSocketIndex = 0;
    gOpponentName = QStringLiteral("Alice");
    return true;
}

// The host to move; on the table a four of diamonds at 3 and a two of hearts
// at 4; the host holds the five, nine, King and Queen of clubs.
void LayPosition()
{
    for (auto& pile : gCenter)
        std::fill(std::begin(pile), std::end(pile), 0);
    std::fill(std::begin(gPileCount), std::end(gPileCount), 0);
    std::fill(std::begin(gBuildKind), std::end(gBuildKind), 0);
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    const int table[][2] = {{3, 17}, {4, 28}};
    for (const auto& [t, card] : table) {
        gCenter[t][0] = (card - 1) % 13 + 1;
        gCenter[t][1] = card;
        gPileCount[t] = 1;
    }
    const int host[5] = {0, 5, 9, 13, 12};
    const int mine[5] = {0, 27, 29, 32, 34};
    std::copy(std::begin(host), std::end(host), gHands[2]);
    std::copy(std::begin(mine), std::end(mine), gHands[1]);
    gCapturedCount[1] = gCapturedCount[2] = 0;
    gStockCount = 20;
    gTurn = 2;
    gFirstPlayer = 1;
    gPlayNumber = 1;
    gRoundOver = 0;
    gGameOver = 0;
    gNetCode = kCodeOK;
    gBusy = 0;
    RedrawTable();
    DoEvents();
}

void ReplayOne(benchmark::State& state, const QByteArray& line, int shownAt)
{
    // When the line reaches the program, apart from the whole.
    QElapsedTimer clock;
    qint64 arrived = 0;
    double arrivedTotal = 0;
    const QMetaObject::Connection heard = QObject::connect(frmChat->Winsock1(0), &Winsock::DataArrival, [&] {
        if (arrived == 0)
            arrived = clock.nsecsElapsed();
    });
    for (auto _ : state) {
        state.PauseTiming();
        LayPosition();
        gHost->readAll();
        state.ResumeTiming();

        arrived = 0;
        clock.start();
        gHost->write(line);
        gHost->flush();
        frmChat->Opponent();
        // The table shows the move once its box has been painted.
        frmVorano->picCenter(shownAt)->repaint();
        const qint64 elapsed = clock.nsecsElapsed();
        if (gTurn != 1 || gCenter[shownAt][0] == 0) {
            state.SkipWithError("the move was not replayed");
            return;
        }
        state.SetIterationTime(static_cast<double>(elapsed) / 1e9);
        arrivedTotal += static_cast<double>(arrived) / 1e6;
    }
    QObject::disconnect(heard);
    state.counters["arrived_ms"] = benchmark::Counter(arrivedTotal / static_cast<double>(state.iterations()));
}

// A trail of the five of clubs: it lands on the first free place, 1.
void BM_ReplayTrail(benchmark::State& state) { ReplayOne(state, "PC #3#1#0#0#0#0#0#0#0#0#0#0#0#0#0#\n", 1); }
BENCHMARK(BM_ReplayTrail)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// A build of 9: the five of clubs onto the four of diamonds, checked by the
// build rules before it is replayed; the build lands on place 1.
void BM_ReplayBuild(benchmark::State& state) { ReplayOne(state, "PC #2#1#9#0#0#4#0#0#0#0#0#0#0#0#0#\n", 1); }
BENCHMARK(BM_ReplayBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UseHome(home.path());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (!StartProgramAsRemote()) {
        std::fprintf(stderr, "the program did not start or connect\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gClosing = -1;
    return 0;
}
