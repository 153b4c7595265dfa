// The real music channel, playing through whatever sound output the machine
// has (a null sink on a machine without a sound card): every song is decoded
// by the program itself, MIDI rendered by its synthesizer, and played straight
// into the sound output.

#include "platform/Media.h"
#include "platform/Wait.h"
#include "tests/FakeMedia.h"
#include "tests/SongFiles.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Generous: a loaded machine may be slow to start the sound output. A song
// that never ended would fail here, not hang the suite.
constexpr double kPatienceSeconds = 30;

struct SongCase {
    const char* name;
    std::function<void(const QString&)> write;
    double seconds;   // how long the file plays, reckoned from what was written
};

// A tone of each kind, and two notes of MIDI (two beats at 120 a minute).
std::vector<SongCase> EveryKind(double seconds)
{
    return {
        {"tone.wav", [seconds](const QString& p) { WriteToneWav(p, seconds); }, seconds},
        {"tone.mp3", [seconds](const QString& p) { ASSERT_TRUE(WriteToneMp3(p, seconds)); }, seconds},
        {"tone.au", [seconds](const QString& p) { WriteToneAu(p, seconds); }, seconds},
        {"tone.snd", [seconds](const QString& p) { WriteToneAu(p, seconds); }, seconds},
        {"tone24.wav", [seconds](const QString& p) { WriteToneWav24(p, seconds); }, seconds},
        {"tune.mid", [](const QString& p) { WriteTuneMidi(p, 2); }, 1.0},
    };
}

// True once a library whose path holds `part` is mapped into this process.
bool Mapped(const char* part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part);
}

QByteArray Big32(quint32 v)
{
    char raw[4];
    qToBigEndian(v, raw);
    return QByteArray(raw, 4);
}

// What Qt's sound output logs while one of these lives, from whichever
// thread it logs (the sound server client's, mostly).
class SoundOutputLog {
public:
    SoundOutputLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(QLatin1String(kCategory)));
        previous_ = qInstallMessageHandler(Keep);
    }
    ~SoundOutputLog()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        const QMutexLocker locker(&mutex_);
        lines_.clear();
    }
    SoundOutputLog(const SoundOutputLog&) = delete;
    SoundOutputLog& operator=(const SoundOutputLog&) = delete;

    static bool Holds(const char* text)
    {
        const QMutexLocker locker(&mutex_);
        return !lines_.filter(QLatin1String(text)).isEmpty();
    }

private:
    static constexpr const char* kCategory = "qt.multimedia.pulseaudio.output";

    static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (context.category != nullptr && qstrcmp(context.category, kCategory) == 0) {
            const QMutexLocker locker(&mutex_);
            lines_ << text;
            return;
        }
        previous_(type, context, text);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline QMutex mutex_;
    static inline QStringList lines_;
};

} // namespace

class MediaTest : public HomeTest {
protected:
    QString Path(const char* name) const { return home_.Root() + QLatin1Char('/') + QLatin1String(name); }

    // Opens, plays and waits for the end; the milliseconds it was heard.
    qint64 PlayToTheEnd(const QString& path)
    {
        EXPECT_EQ(MusicChannel().Open(path), QString());
        QElapsedTimer clock;
        clock.start();
        MusicChannel().Play();
        EXPECT_TRUE(MusicChannel().IsPlaying());
        EXPECT_TRUE(WaitUntil([] { return !MusicChannel().IsPlaying(); }, kPatienceSeconds));
        const qint64 heard = clock.elapsed();
        MusicChannel().Close();
        return heard;
    }

    // Writes each song, then plays them one after the other, each to its end.
    void PlayEachToTheEnd(const std::vector<SongCase>& songs)
    {
        for (const SongCase& c : songs)
            c.write(Path(c.name));
        for (const SongCase& c : songs) {
            SCOPED_TRACE(c.name);
            PlayToTheEnd(Path(c.name));
        }
    }

    ScopedRealMedia media_;
};

TEST_F(MediaTest, EachKindOfSongPlaysToItsEnd)
{
    ASSERT_TRUE(MusicChannel().Available()) << "no sound output on this machine";
    for (const SongCase& c : EveryKind(0.6)) {
        SCOPED_TRACE(c.name);
        c.write(Path(c.name));
        const qint64 heard = PlayToTheEnd(Path(c.name));
        std::printf("%-10s  length %5.0f ms  heard %5lld ms\n", c.name, 1000 * c.seconds, static_cast<long long>(heard));
        // Played in real time through an output, not skipped; ended by itself,
        // not by the channel's limit five seconds past the song's length. (The
        // sound server starts a stream once it holds up to two seconds.)
        EXPECT_GE(heard, static_cast<qint64>(800 * c.seconds));
        EXPECT_LT(heard, static_cast<qint64>(1000 * c.seconds) + 5000);
    }
}

TEST_F(MediaTest, NoSongBringsInAMediaFramework)
{
    // Another test may have brought something into this process already.
    if (RanInFreshProcess())
        return;
    PlayEachToTheEnd(EveryKind(0.2));
    EXPECT_FALSE(Mapped("gstreamer"));
    EXPECT_FALSE(Mapped("mediaplugin")) << "Qt's media player back-ends (GStreamer, FFmpeg) are not needed";
}

// The songs of a play list back to back, as Play All goes through them: each
// opened as the one before has ended, and closed.
TEST_F(MediaTest, APlayListOfEveryKindPlaysBackToBack)
{
    PlayEachToTheEnd(EveryKind(0.15));
}

// At the end of what it reads, the sound output asks the sound server to
// drain its stream, and the server's answer is not cancelled when the output
// is deleted: one that came after the output had gone crashed the program
// between two songs. No song may lead the output to ask.
TEST_F(MediaTest, NoSongLeavesTheSoundOutputADrainThatCouldOutliveIt)
{
    const SoundOutputLog log;
    PlayEachToTheEnd(EveryKind(0.15));
    ASSERT_TRUE(SoundOutputLog::Holds("Opening stream")) << "the sound output's log was not read";
    EXPECT_FALSE(SoundOutputLog::Holds("Draining stream at end of buffer"));
}

// Next Song and a song picked from the menu open a song while another plays.
TEST_F(MediaTest, ASongOpenedWhileAnotherPlaysTakesItsPlace)
{
    const std::vector<SongCase> songs = EveryKind(2);
    for (const SongCase& c : songs)
        c.write(Path(c.name));
    for (int round = 0; round < 2; ++round)
        for (const SongCase& c : songs) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(MusicChannel().Open(Path(c.name)), QString());
            MusicChannel().Play();
            WaitUntil([] { return false; }, 0.05);
            EXPECT_TRUE(MusicChannel().IsPlaying());
        }
    MusicChannel().Close();
    EXPECT_FALSE(MusicChannel().IsPlaying());
    // The MIDI song that was cut off leaves nothing behind for the next one,
    // which ends by itself, before the channel's limit past its length.
    EXPECT_LT(PlayToTheEnd(Path("tune.mid")), 6000);
}

TEST_F(MediaTest, AFileThatIsNoSongCannotBeOpenedAndSaysWhy)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;   // a word the reason holds
    };
    const QByteArray header = QByteArray("MThd") + Big32(6) + QByteArray::fromHex("000000010060");
    const QByteArray notes = QByteArray::fromHex("00903C40") + QByteArray::fromHex("60803C00") + QByteArray::fromHex("00FF2F00");
    const Case cases[] = {
        {"notes.mp3", "These are words, not music.\n", ""},
        // Begins like an MP3 frame or a WAV file, and is none.
        {"noise.mp3", QByteArray("\xFF\xFB") + QByteArray(3000, '\x5A'), "MP3"},
        {"empty.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12), ""},
        {"nothing.au", QByteArray(), ""},
        {"words.snd", "Nothing but words.\n", ""},
        // An AU header with an encoding that does not exist.
        {"odd.au", QByteArray(".snd") + Big32(24) + Big32(100) + Big32(99) + Big32(8000) + Big32(1) + QByteArray(100, 'x'), ""},
        {"words.mid", "MThd, and then words.\n", "damaged"},
        {"header.mid", header, "cut short"},
        {"cut.mid", header + "MTrk" + Big32(notes.size()) + notes.left(5), "cut short"},
        {"running.mid", header + "MTrk" + Big32(4) + QByteArray::fromHex("003C4000"), "damaged"},
        {"smpte.mid", QByteArray("MThd") + Big32(6) + QByteArray::fromHex("00000001E728") + "MTrk" + Big32(notes.size()) + notes,
         "SMPTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(c.name), c.bytes);
        const QString why = MusicChannel().Open(Path(c.name));
        EXPECT_TRUE(why.startsWith(QStringLiteral("The file \"%1\" cannot be played: ").arg(QLatin1String(c.name))))
            << why.toStdString();
        EXPECT_GT(why.size(), 40) << "the reason follows";
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        MusicChannel().Play();
        EXPECT_FALSE(MusicChannel().IsPlaying()) << "nothing is open to play";
    }
}

TEST_F(MediaTest, ADamagedSongPlaysWhatItHolds)
{
    // An AU file that says it holds a second and holds a fifth of one.
    WriteToneAu(Path("whole.au"), 0.2);
    QByteArray au = ReadFile(Path("whole.au"));
    qToBigEndian<quint32>(22050 * 2, au.data() + 8);
    WriteFile(Path("cut.au"), au);
    // A MIDI track without its end mark: it ends where its chunk does.
    WriteTuneMidi(Path("whole.mid"), 1);
    QByteArray midi = ReadFile(Path("whole.mid"));
    midi.chop(4);
    qToBigEndian<quint32>(qFromBigEndian<quint32>(midi.constData() + 18) - 4, midi.data() + 18);
    WriteFile(Path("open.mid"), midi);
    for (const char* name : {"cut.au", "open.mid"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(PlayToTheEnd(Path(name)), 5500);
    }
}

// Without a sound server to play on, the channel says there is no music, and
// a song cannot be opened. Run in a copy of this program whose sound server
// does not exist: this process has its output set up already.
TEST_F(MediaTest, AMachineWithoutSoundOutputHasNoMusic)
{
    static const char kCopy[] = "VERRANO_TEST_NO_SOUND_OUTPUT";
    if (!qEnvironmentVariableIsSet(kCopy)) {
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kCopy), QStringLiteral("1"));
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Path("no-such-server"));
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=MediaTest.AMachineWithoutSoundOutputHasNoMusic")});
        ASSERT_TRUE(copy.waitForFinished(120000));
        const QByteArray output = copy.readAll();
        EXPECT_EQ(copy.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    EXPECT_FALSE(MusicChannel().Available());
    WriteToneWav(Path("tone.wav"), 0.2);
    EXPECT_EQ(MusicChannel().Open(Path("tone.wav")),
              QStringLiteral("The file \"tone.wav\" cannot be played: this machine has no sound output."));
}

TEST_F(MediaTest, AStoppedSongPlaysAgainFromItsStart)
{
    WriteToneWav(Path("tone.wav"), 0.6);
    ASSERT_EQ(MusicChannel().Open(Path("tone.wav")), QString());
    MusicChannel().Play();
    WaitUntil([] { return false; }, 0.3);
    MusicChannel().Stop();
    QElapsedTimer clock;
    clock.start();
    MusicChannel().Play();
    EXPECT_TRUE(WaitUntil([] { return !MusicChannel().IsPlaying(); }, kPatienceSeconds));
    // The whole tone again, not the half that was left.
    EXPECT_GE(clock.elapsed(), 480);
}

TEST_F(MediaTest, StopEndsTheSongAtOnce)
{
    WriteToneWav(Path("long.wav"), 20);
    WriteTuneMidi(Path("long.mid"), 40);
    for (const char* name : {"long.wav", "long.mid"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(MusicChannel().Open(Path(name)), QString());
        MusicChannel().Play();
        EXPECT_TRUE(WaitUntil([] { return false; }, 0.2) || MusicChannel().IsPlaying());
        EXPECT_TRUE(MusicChannel().IsPlaying());
        MusicChannel().Stop();
        EXPECT_FALSE(MusicChannel().IsPlaying());
        MusicChannel().Close();
        MusicChannel().Play();
        EXPECT_FALSE(MusicChannel().IsPlaying()) << "a closed channel has nothing to play";
    }
}
