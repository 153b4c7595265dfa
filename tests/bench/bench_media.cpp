// What music costs. Starting the media back-end (its library is loaded, the
// audio output is set up) happens once a process, so every measurement runs
// in a fresh copy of this program:
//
//   BackEnd/cold   starting the back-end with an empty cache, as on the first
//                  run after an installation;
//   BackEnd/warm   the same on every later run;
//   StartUp        the program's start-up until its table is first painted, and
//                  until the intro march plays (the back-end starts in between),
//                  with an empty cache and with a built one;
//   MidiSong       a MIDI song of eight voices playing: the share of one core
//                  the whole process uses while it plays (cpu_percent), and
//                  how long the first MIDI song takes to open (open_ms, with
//                  the sound font's loading).

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "platform/Folders.h"
#include "platform/Media.h"
#include "platform/Wait.h"
#include "shell/modMusic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <sys/resource.h>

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

// A song of a few minutes: eight channels, each on an instrument of its own,
// playing eighth notes in chords at 120 beats a minute.
QByteArray BusyMidiSong()
{
    constexpr int kTicksPerBeat = 96;
    constexpr int kEighths = 2 * 4 * 60;   // 60 bars of four beats
    QByteArray track;
    track += QByteArray::fromHex("00FF510307A120");
    const char programs[8] = {0, 24, 32, 40, 48, 56, 65, 73};
    for (int ch = 0; ch < 8; ++ch)
        track += QByteArray(1, '\0') + static_cast<char>(0xC0 | ch) + programs[ch];
    for (int e = 0; e < kEighths; ++e) {
        for (int ch = 0; ch < 8; ++ch) {
            const char key = static_cast<char>(48 + (e * 5 + ch * 7) % 36);
            track += QByteArray(1, '\0') + static_cast<char>(0x90 | ch) + key + '\x50';
        }
        for (int ch = 0; ch < 8; ++ch) {
            const char key = static_cast<char>(48 + (e * 5 + ch * 7) % 36);
            track += QByteArray(1, ch == 0 ? static_cast<char>(kTicksPerBeat / 2) : '\0') +
                     static_cast<char>(0x80 | ch) + key + '\0';
        }
    }
    track += QByteArray::fromHex("00FF2F00");
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(track.size()), length);
    return QByteArray("MThd") + QByteArray::fromHex("00000006000000010060") + "MTrk" + QByteArray(length, 4) + track;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Milliseconds the song took to open, and the share of a core used over the
// seconds it then played.
int MeasureMidiSong()
{
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/busy.mid");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(BusyMidiSong()) < 0)
        return 1;
    file.close();
    if (!MusicChannel().Available())
        return 1;
    QElapsedTimer clock;
    clock.start();
    if (!MusicChannel().Open(path).isEmpty())
        return 1;
    const double openMs = clock.nsecsElapsed() / 1e6;
    MusicChannel().Play();
    WaitUntil([] { return !MusicChannel().IsPlaying(); }, 1.0);   // the output settles
    const double cpu = CpuSeconds();
    clock.restart();
    WaitUntil([] { return !MusicChannel().IsPlaying(); }, 10.0);
    const bool played = MusicChannel().IsPlaying();
    const double share = 100 * (CpuSeconds() - cpu) / (clock.nsecsElapsed() / 1e9);
    MusicChannel().Close();
    std::printf("%f %f\n", openMs, share);
    return played ? 0 : 1;
}

int RunMeasuredCopy(const std::string& what)
{
    if (what == "backend")
        return MeasureBackEnd();
    if (what == "startup")
        return MeasureStartUp();
    if (what == "midi")
        return MeasureMidiSong();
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

void BM_MidiSong(benchmark::State& state)
{
    QTemporaryDir cache;
    double open = 0, cpu = 0;
    for (auto _ : state) {
        const QList<double> n = Measure(QStringLiteral("midi"), cache.path());
        if (n.size() != 2) {
            state.SkipWithError("the MIDI song did not play");
            return;
        }
        open += n[0];
        cpu += n[1];
        state.SetIterationTime(n[0] / 1000);
    }
    state.counters["open_ms"] = benchmark::Counter(open / static_cast<double>(state.iterations()));
    state.counters["cpu_percent"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MidiSong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
