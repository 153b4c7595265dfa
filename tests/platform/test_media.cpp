// The real music channel, playing through whatever sound output the machine
// has (a null sink on a machine without a sound card): MP3 and plain WAV songs
// decoded by the program itself, every other song through QMediaPlayer on
// GStreamer.

#include "platform/Media.h"
#include "platform/Wait.h"
#include "tests/FakeMedia.h"
#include "tests/SongFiles.h"
#include "tests/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Generous: a loaded machine may be slow to start GStreamer.
constexpr double kPatienceSeconds = 30;

struct SongCase {
    const char* name;
    std::function<void(const QString&)> write;
    double seconds;
};

// True once a GStreamer library or plugin is mapped into this process.
bool GStreamerLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("gstreamer");
}

} // namespace

class MediaTest : public HomeTest {
protected:
    QString Path(const char* name) const { return home_.Root() + QLatin1Char('/') + QLatin1String(name); }
    ScopedRealMedia media_;
};

TEST_F(MediaTest, EachKindOfSongPlaysToItsEnd)
{
    const SongCase cases[] = {
        {"tone.wav", [](const QString& p) { WriteToneWav(p, 0.6); }, 0.6},
        {"tone.mp3", [](const QString& p) { ASSERT_TRUE(WriteToneMp3(p, 0.6)); }, 0.6},
        {"tone.au", [](const QString& p) { WriteToneAu(p, 0.6); }, 0.6},
        {"tone.snd", [](const QString& p) { WriteToneAu(p, 0.6); }, 0.6},
        {"tune.mid", [](const QString& p) { WriteTuneMidi(p, 2); }, 1.0},
    };
    ASSERT_TRUE(MusicChannel().Available()) << "no media back-end on this machine";
    for (const SongCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(Path(c.name));
        ASSERT_EQ(MusicChannel().Open(Path(c.name)), QString());
        QElapsedTimer clock;
        clock.start();
        MusicChannel().Play();
        EXPECT_TRUE(MusicChannel().IsPlaying());
        EXPECT_TRUE(WaitUntil([] { return !MusicChannel().IsPlaying(); }, kPatienceSeconds));
        // Played in real time through an output, not skipped.
        EXPECT_GE(clock.elapsed(), static_cast<qint64>(800 * c.seconds));
        MusicChannel().Close();
    }
}

TEST_F(MediaTest, AFileThatIsNoSongCannotBeOpenedAndSaysWhy)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"notes.mp3", "These are words, not music.\n"},
        // Begins like an MP3 frame or a WAV file, and is none.
        {"noise.mp3", QByteArray("\xFF\xFB") + QByteArray(3000, '\x5A')},
        {"empty.wav", QByteArray("RIFF\x04\0\0\0WAVE", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path(c.name), c.bytes);
        const QString why = MusicChannel().Open(Path(c.name));
        EXPECT_TRUE(why.startsWith(QStringLiteral("The file \"%1\" cannot be played: ").arg(QLatin1String(c.name))))
            << why.toStdString();
        EXPECT_GT(why.size(), 40) << "the reason follows";
        MusicChannel().Play();
        EXPECT_FALSE(MusicChannel().IsPlaying()) << "nothing is open to play";
    }
}

TEST_F(MediaTest, MP3AndWavSongsPlayWithoutGStreamer)
{
    // Another test may have brought GStreamer into this process already.
    if (RanInFreshProcess())
        return;
    ASSERT_TRUE(WriteToneMp3(Path("tone.mp3"), 0.3));
    WriteToneWav(Path("tone.wav"), 0.3);
    const QString intro = QStringLiteral(VERRANO_STAGE_DIR "/Data/marchmelody.mp3");
    for (const QString& song : {Path("tone.mp3"), Path("tone.wav"), intro}) {
        SCOPED_TRACE(song.toStdString());
        ASSERT_EQ(MusicChannel().Open(song), QString());
        MusicChannel().Play();
        EXPECT_TRUE(MusicChannel().IsPlaying());
        // The short tones to their end, the march for a moment.
        WaitUntil([] { return !MusicChannel().IsPlaying(); }, song == intro ? 0.3 : kPatienceSeconds);
        MusicChannel().Close();
    }
    EXPECT_FALSE(GStreamerLoaded());
    // Which the check would see: an AU song needs the full media player.
    WriteToneAu(Path("tone.au"), 0.1);
    ASSERT_EQ(MusicChannel().Open(Path("tone.au")), QString());
    EXPECT_TRUE(GStreamerLoaded());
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
    ASSERT_EQ(MusicChannel().Open(Path("long.wav")), QString());
    MusicChannel().Play();
    EXPECT_TRUE(WaitUntil([] { return false; }, 0.2) || MusicChannel().IsPlaying());
    EXPECT_TRUE(MusicChannel().IsPlaying());
    MusicChannel().Stop();
    EXPECT_FALSE(MusicChannel().IsPlaying());
    MusicChannel().Close();
    MusicChannel().Play();
    EXPECT_FALSE(MusicChannel().IsPlaying()) << "a closed channel has nothing to play";
}
