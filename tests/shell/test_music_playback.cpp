// Songs played through the real music channel, to their end.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "platform/Dialogs.h"
#include "platform/Wait.h"
#include "shell/modMusic.h"
#include "tests/FakeMedia.h"
#include "tests/SongFiles.h"
#include "tests/game/GameFixture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

// Plays short generated songs through PlayAllSongs, and the program's own march through a full
// start and close, while media_ stays in place for the length of each test. The playlist tests
// write their files under the fixture's home folder, fill gSongs and set gPlayFrom. They then read
// gSongIndex and IsMusicPlaying once the blocking call has come back.
class MusicPlaybackTest : public GameTest {
protected:
    QString Path(const char* name) const { return home_.Root() + QLatin1Char('/') + QLatin1String(name); }
    ScopedRealMedia media_;
};

TEST_F(MusicPlaybackTest, AWaveAndAMidiSongPlayOneAfterTheOtherToTheEnd)
{
    WriteToneWav(Path("tone.wav"), 0.8);
    WriteTuneMidi(Path("tune.mid"), 2);   // a second
    gSongs.Add(Path("tone.wav"));
    gSongs.Add(Path("tune.mid"));
    gPlayFrom = 1;
    QElapsedTimer clock;
    clock.start();
    PlayAllSongs();
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(gSongIndex, 2);
    // The wave lasts 0.8 s and the tune about 1 s, 1.8 s together. A floor of 1500 ms leaves some
    // slack but is still longer than either song alone.
    EXPECT_GE(clock.elapsed(), 1500) << "both songs played in real time";
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(DialogScript::Log().empty());
}

TEST_F(MusicPlaybackTest, ASongThatCannotBePlayedIsShownAndTheListGoesOn)
{
    WriteFile(Path("words.mid"), "These are words, not music.\n");
    WriteToneWav(Path("tone.wav"), 0.3);
    gSongs.Add(Path("words.mid"));
    gSongs.Add(Path("tone.wav"));
    gPlayFrom = 1;
    // The answer is queued first because the message comes up inside PlayAllSongs, before that
    // call returns.
    DialogScript::AnswerButton(vbOK);
    PlayAllSongs();
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.startsWith(QStringLiteral("The file \"words.mid\" cannot be played: ")))
        << DialogScript::Log()[0].prompt.toStdString();
    EXPECT_EQ(gSongIndex, 2);
    EXPECT_FALSE(IsMusicPlaying());
}

// The march is the program's MP3.
TEST_F(MusicPlaybackTest, TheProgramStartsTheMarchAndStopsItWhenItCloses)
{
    Install();
    AddCurrentPlayer("Ann");
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(WaitUntil([] { return IsMusicPlaying(); }, 30)) << "the intro march plays";
    EXPECT_EQ(gNoMediaPlayer, 0);
    ASSERT_TRUE(CloseProgram());
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_TRUE(DialogScript::Log().empty());
}
