// What music costs the start-up. Starting the media back-end (its library
// is loaded, the audio output is set up; GStreamer, which reads its plug-in
// registry, only for songs that are neither MP3 nor plain WAV) happens once a
// process, so every measurement runs in a fresh copy of this program:
//
//   BackEnd/cold   starting the back-end with an empty cache, as on the first
//                  run after an installation, when GStreamer would build its
//                  registry;
//   BackEnd/warm   the same on every later run;
//   StartUp        the program's start-up until its table is first painted, and
//                  until the intro march plays (the back-end starts in between),
//                  with an empty cache and with a built one.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "platform/Folders.h"
#include "platform/Media.h"
#include "platform/Wait.h"
#include "shell/modMusic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

// ---- The measured copy ---------------------------------------------------------

int MeasureBackEnd()
{
    // The back-end's library is staged with the program.
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    QElapsedTimer clock;
    clock.start();
    const bool available = MusicChannel().Available();
    std::printf("%f\n", clock.nsecsElapsed() / 1e9);
    return available ? 0 : 1;
}

// Seconds to the table's first paint, then to the intro playing.
int MeasureStartUp()
{
    QProcess installer;
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), {});
    if (!installer.waitForFinished(30000) || installer.exitCode() != 0)
        return 1;
    // One player, so that the table opens without the first run's dialogs.
    QProcess player;
    player.start(QStringLiteral(VERRANO_BENCH_HOME), {});
    if (!player.waitForFinished(30000) || player.exitCode() != 0)
        return 1;
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    SetTimeScale(0);   // the splash window's pause is not what is measured

    QElapsedTimer clock;
    clock.start();
    qint64 painted = -1;
    struct PaintSpy : QObject {
        QElapsedTimer* clock;
        qint64* painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && *painted < 0 && watched->objectName() == QStringLiteral("frmVorano"))
                *painted = clock->nsecsElapsed();
            return false;
        }
    } spy;
    spy.clock = &clock;
    spy.painted = &painted;
    qApp->installEventFilter(&spy);
    frmVorano.get();
    // The intro starts once the table has been painted.
    const bool playing = WaitUntil([] { return IsMusicPlaying(); }, 60);
    const qint64 intro = clock.nsecsElapsed();
    qApp->removeEventFilter(&spy);
    std::printf("%f %f\n", painted / 1e9, intro / 1e9);
    if (frmVorano.IsLoaded())
        frmVorano->close();
    return playing && painted > 0 ? 0 : 1;
}

int RunMeasuredCopy(const std::string& what)
{
    if (what == "backend")
        return MeasureBackEnd();
    if (what == "startup")
        return MeasureStartUp();
    return 2;
}

// ---- The benchmarks ----------------------------------------------------------------

// Runs one measured copy with a home of its own and the given cache folder;
// the numbers it printed.
QList<double> Measure(const QString& what, const QString& cache)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_MEDIA_BACKEND"), QStringLiteral("gstreamer"));
    QProcess copy;
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::SeparateChannels);
    copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), what});
    QList<double> numbers;
    if (!copy.waitForFinished(120000) || copy.exitCode() != 0)
        return numbers;
    for (const QByteArray& n : copy.readAllStandardOutput().trimmed().split(' '))
        numbers << n.toDouble();
    return numbers;
}

void BM_BackEnd(benchmark::State& state, bool cold)
{
    QTemporaryDir shared;
    if (!cold)
        Measure(QStringLiteral("backend"), shared.path());   // builds the registry once
    for (auto _ : state) {
        QTemporaryDir fresh;
        const QList<double> n = Measure(QStringLiteral("backend"), cold ? fresh.path() : shared.path());
        if (n.isEmpty()) {
            state.SkipWithError("the media back-end did not start");
            return;
        }
        state.SetIterationTime(n[0]);
    }
}
BENCHMARK_CAPTURE(BM_BackEnd, cold, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BackEnd, warm, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartUp(benchmark::State& state, bool cold)
{
    QTemporaryDir shared;
    if (!cold)
        Measure(QStringLiteral("backend"), shared.path());
    double painted = 0, intro = 0;
    for (auto _ : state) {
        QTemporaryDir fresh;
        const QList<double> n = Measure(QStringLiteral("startup"), cold ? fresh.path() : shared.path());
        if (n.size() != 2) {
            state.SkipWithError("the program did not start, or the intro did not play");
            return;
        }
        painted += n[0];
        intro += n[1];
        state.SetIterationTime(n[0]);
    }
    state.counters["table_ms"] = benchmark::Counter(1000 * painted / static_cast<double>(state.iterations()));
    state.counters["intro_ms"] = benchmark::Counter(1000 * intro / static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_StartUp, cold, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_StartUp, warm, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure") {
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Verrano"));
        return RunMeasuredCopy(argv[2]);
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
