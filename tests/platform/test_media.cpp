// The real music channel: QMediaPlayer on GStreamer, playing through whatever
// sound output the machine has (a null sink on a machine without a sound card).

#include "platform/Media.h"
#include "platform/Wait.h"
#include "tests/FakeMedia.h"
#include "tests/SongFiles.h"
#include "tests/TestSupport.h"

#include <QElapsedTimer>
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
    WriteFile(Path("notes.mp3"), "These are words, not music.\n");
    const QString why = MusicChannel().Open(Path("notes.mp3"));
    EXPECT_TRUE(why.startsWith(QStringLiteral("The file \"notes.mp3\" cannot be played: "))) << why.toStdString();
    EXPECT_GT(why.size(), 40) << "the reason follows";
    MusicChannel().Play();
    EXPECT_FALSE(MusicChannel().IsPlaying()) << "nothing is open to play";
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
