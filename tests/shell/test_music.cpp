// The play list and its file, and how songs are played, on a quiet channel
// that answers at once.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "shell/modMusic.h"
#include "tests/FakeMedia.h"
#include "tests/game/GameFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The macro is a string literal, joined to the rest at compile time. MusicTest points gAppPath at
// the same folder, so a path the program builds for the intro can be compared with this one as
// text.
const QString kIntro = QStringLiteral(VERRANO_STAGE_DIR "/Data/marchmelody.mp3");

QStringList Songs() { return gSongs.Items(); }

// The music button's left click, as the main window's frame does it.
void ClickStop()
{
    // The request is left in gStopMusic even when nothing plays. It stays there until a running
    // list or the next PlaySong uses it up, which is how a stop between two songs still takes
    // effect.
    if (IsMusicPlaying())
        StopMusic();
    gStopMusic = -1;
}

// The Music menu's "Play All" row, then the music button's wait for the menu.
void ChoosePlayAll()
{
    if (IsMusicPlaying())
        StopMusic();
    // Waiting events are handled first, and gPlayFrom is set directly before the call that reads
    // it, so nothing that runs in DoEvents can change the starting song.
    DoEvents();
    gPlayFrom = 1;
    PlayAllSongs();
}

} // namespace

// Folders as start-up sets them, three song files, and the quiet channel.
class MusicTest : public GameTest {
protected:
    void SetUp() override
    {
        // Only the folders are made here. No list file is written, so a test that calls
        // LoadMusicList without writing one gets the case of a first start.
        GameTest::SetUp();
        gAppPath = QStringLiteral(VERRANO_STAGE_DIR);
        gUserPath = UserPath();
        gDocsPath = home_.Root() + QStringLiteral("/Documents");
        QDir().mkpath(gUserPath);
        QDir().mkpath(gDocsPath);
        for (const char* name : {"one.mp3", "two.mid", "three.wav"})
            songs_ << SongFile(QString::fromLatin1(name));
    }

    QString ListPath() const { return UserPath() + QStringLiteral("MusicList.txt"); }
    // Returns the raw bytes, not parsed songs, so that the tests also check line ends and blank
    // lines.
    QByteArray ListFile() const { return ReadFile(ListPath()); }

    ScopedFakeMedia media_;
    QStringList songs_;
};

// ---- The play list and its file ---------------------------------------------

TEST(MusicListText, ReadLineByLineSkippingBlankLines)
{
    // All three line endings are taken, and the last line needs none. A line of blanks alone is
    // dropped, but blanks around a path may belong to the file's name. A byte-order mark is
    // removed at the start of any line, not just the first, and a line that holds nothing else
    // counts as blank.
    const struct {
        QByteArray text;
        QStringList songs;
    } cases[] = {
        {"", {}},
        {"/a.mp3\r\n/b.mid\r\n", {"/a.mp3", "/b.mid"}},
        {"/a.mp3\n/b.mid", {"/a.mp3", "/b.mid"}},
        {"/a.mp3\r/b.mid\r", {"/a.mp3", "/b.mid"}},
        {"\r\n   \r\n  /a b.mp3 \r\n\r\n", {"  /a b.mp3 "}},   // blanks around a path are kept
        {"\xEF\xBB\xBF/a.mp3\r\n\xEF\xBB\xBF\r\n\xEF\xBB\xBF/b.mid", {"/a.mp3", "/b.mid"}},   // byte-order marks
        {"/Musik/S\xC3\xBC\xC3\x9F.mid\r\n", {QStringLiteral("/Musik/S\u00FC\u00DF.mid")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ParseMusicList(c.text), c.songs);
    }
    // Every entry gets CR LF, the last one too, and its blanks are written as they are. Reading
    // this text back therefore gives the same songs, which LoadMusicList needs to recognise a file
    // that requires no rewriting.
    EXPECT_EQ(MusicListText({"/a.mp3", " /b.mid "}), QByteArray("/a.mp3\r\n /b.mid \r\n"));
    EXPECT_EQ(MusicListText({}), QByteArray());
}

TEST(MusicListText, ALineLongerThanAnyPathIsNoSongAndAListHoldsTwoThousandSongsAtMost)
{
    // The longest path Linux takes is 4095 bytes; a line of 4096 characters
    // is the longest taken, whatever its bytes.
    const QString longest = QStringLiteral("/") + QString(4095, QLatin1Char('a'));
    // Shows that characters are counted and not bytes: one slash and 4095 letters make 4096
    // characters, but 1 + 2 * 4095 = 8191 bytes in UTF-8.
    const QString wide = QStringLiteral("/") + QString(4095, QChar(0x00FC));   // 8191 bytes
    // One character over the limit drops that line and no other: the song after it is still read.
    // The last case is a single line of 100000 zero characters, which goes the same way.
    const struct {
        QString text;
        QStringList songs;
    } cases[] = {
        {longest + "\r\n/b.mid\r\n", {longest, "/b.mid"}},
        {longest + "a\r\n/b.mid\r\n", {"/b.mid"}},
        {wide + "\r\n" + wide + "\u00FC\r\n", {wide}},
        {QString(100000, QChar(0)) + "\n/b.mid", {"/b.mid"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMusicList(c.text.toUtf8()), c.songs) << c.text.left(20).toStdString();

    QStringList many;
    for (int i = 1; i <= 2001; ++i)
        many << QStringLiteral("/Music/song %1.mp3").arg(i);
    // With 2001 songs written, the last entry read is number 2000, so the surplus is cut from the
    // end and the first songs are kept.
    const QStringList read = ParseMusicList(MusicListText(many));
    ASSERT_EQ(read.size(), 2000);
    EXPECT_EQ(read.back(), QStringLiteral("/Music/song 2000.mp3"));
}

// Both slashes count as separators wherever they occur, even a backslash that Linux would allow
// inside a file name. A path that ends in a slash has an empty title.
TEST(MusicListText, FileTitleIsThePartAfterTheLastSlash)
{
    const std::pair<QString, QString> cases[] = {
        {"/home/ann/Music/march.mp3", "march.mp3"},
        {"C:\\Music\\Old\\tune.mid", "tune.mid"},
        {"/home/ann/odd\\name.wav", "name.wav"},
        {"C:\\Music/mixed.au", "mixed.au"},
        {"song.snd", "song.snd"},
        {"/home/ann/Music/", ""},
        {"", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(GetFileTitle(path), title) << path.toStdString();
}

TEST_F(MusicTest, AMissingListIsCreatedWithTheIntroAlone)
{
    LoadMusicList();
    EXPECT_EQ(Songs(), QStringList({kIntro}));
    EXPECT_EQ(ListFile(), (kIntro + QStringLiteral("\r\n")).toUtf8());
}

TEST_F(MusicTest, SongsWhoseFilesAreGoneLeaveTheListFromTheSecondEntryOn)
{
    const QString gone = home_.Root() + QStringLiteral("/Music/gone.mp3");
    const QString firstGone = home_.Root() + QStringLiteral("/elsewhere/intro.mp3");
    // Mixes both line endings, a line of blanks, an empty line and two missing files. After
    // loading, the file holds just the two songs kept, each ended by CR LF.
    WriteFile(ListPath(), (firstGone + "\r\n" + gone + "\r\n   \r\n" + songs_[0] + "\n\n" + gone + "2\r\n").toUtf8());
    LoadMusicList();
    EXPECT_EQ(Songs(), QStringList({firstGone, songs_[0]})) << "the first entry stays even when its file is gone";
    EXPECT_EQ(ListFile(), (firstGone + "\r\n" + songs_[0] + "\r\n").toUtf8());
}

TEST_F(MusicTest, AListThatReadsAsItWouldBeWrittenIsLeftAlone)
{
    // Written exactly as MusicListText would write it, and all the files exist, so loading has
    // nothing to correct.
    WriteFile(ListPath(), (kIntro + "\r\n" + songs_[0] + "\r\n" + songs_[1] + "\r\n").toUtf8());
    // A time far in the past makes a write visible at once; with the current time, a write within
    // the same tick could go unnoticed.
    const QDateTime long_ago = QDateTime::fromSecsSinceEpoch(1000000000);
    {
        QFile list(ListPath());
        // setFileTime works only on an open file. The block closes it again before the state is
        // recorded and the list is loaded.
        ASSERT_TRUE(list.open(QIODevice::ReadWrite) && list.setFileTime(long_ago, QFileDevice::FileModificationTime));
    }
    // The inode is compared as well as the time, because saving through a new file that replaces
    // the old one would change it.
    const FileOnDisk before = OnDisk(ListPath());
    LoadMusicList();
    EXPECT_EQ(Songs(), QStringList({kIntro, songs_[0], songs_[1]}));
    EXPECT_EQ(OnDisk(ListPath()).inode, before.inode);
    EXPECT_EQ(QFileInfo(ListPath()).lastModified(), long_ago) << "not written";
}

TEST_F(MusicTest, AListOverAMebibyteIsReadToItsLastWholeLineWithinAndLeftAsItIs)
{
    constexpr qsizetype kMebibyte = 1024 * 1024;
    const QByteArray head = (kIntro + "\r\n" + songs_[0] + "\r\n").toUtf8();
    const QByteArray tail = (songs_[1] + "\r\n" + songs_[2] + "\r\n").toUtf8();
    // A line of blanks pads the list so that the third song's line starts
    // five bytes before the first mebibyte ends and runs on past it; with a
    // little less padding the whole list fits.
    const QByteArray straddling = head + QByteArray(kMebibyte - 5 - head.size() - 2, ' ') + "\r\n" + tail;
    // The padding is the mebibyte less both parts and the 2 bytes of its own line end, so the text
    // is exactly 1048576 bytes long. That is the largest list still read whole.
    const QByteArray fitting = head + QByteArray(kMebibyte - tail.size() - head.size() - 2, ' ') + "\r\n" + tail;
    ASSERT_EQ(fitting.size(), kMebibyte);
    // In the first case only part of the file was read, so writing the list back would lose the
    // songs beyond the limit; the file must stay untouched. In the second everything was read, and
    // the rewrite merely drops the line of blanks.
    const struct {
        QByteArray text;
        QStringList songs;
        QByteArray written;   // what the file holds afterwards
    } cases[] = {
        {straddling, {kIntro, songs_[0]}, straddling},
        {fitting, {kIntro, songs_[0], songs_[1], songs_[2]}, head + tail},
    };
    for (const auto& c : cases) {
        WriteFile(ListPath(), c.text);
        LoadMusicList();
        EXPECT_EQ(Songs(), c.songs);
        // Compared inside EXPECT_TRUE so that a failure reports the size and does not print a
        // mebibyte of text.
        EXPECT_TRUE(ListFile() == c.written) << "the list file holds " << ListFile().size() << " bytes";
    }
}

TEST_F(MusicTest, AnUnwritableListStopsWithThePathError)
{
    // With the folder gone the list can be neither read nor created. LoadMusicList lets the error
    // out to its caller, unlike AddSong, which shows it in a message box.
    QDir(gUserPath).removeRecursively();
    EXPECT_EQ(ErrorOf([] { LoadMusicList(); }), errPathNotFound);
}

// ---- Adding songs -------------------------------------------------------------

TEST_F(MusicTest, AnAddedSongJoinsTheEndOfTheListAndItsFolderIsRemembered)
{
    SetSongs({kIntro});
    // The file dialog takes its answer from this queue, so it must be filled before AddSong is
    // called. One AddSong then changes three things: the list in memory, the list file, and the
    // remembered folder.
    DialogScript::AnswerText(songs_[1]);
    AddSong();
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].kind, QStringLiteral("ShowOpen"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Add Song to Play List"));
    EXPECT_EQ(DialogScript::Log()[0].prompt, gDocsPath) << "the first song is looked for in the documents folder";
    EXPECT_EQ(gNewSongPath, songs_[1]);
    EXPECT_EQ(Songs(), QStringList({kIntro, songs_[1]}));
    EXPECT_EQ(ListFile(), (kIntro + "\r\n" + songs_[1] + "\r\n").toUtf8());
    const QString folder = home_.Root() + QStringLiteral("/Music");
    EXPECT_EQ(GetSetting("Brindlow", "Verrano-Startup", "Music"), folder);

    // Clearing the log makes entry 0 the second dialog. Its starting folder now comes from the
    // setting the first AddSong saved.
    DialogScript::ClearLog();
    DialogScript::AnswerText(songs_[2]);
    AddSong();
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, folder) << "the next song is looked for where the last one was";
    EXPECT_EQ(Songs(), QStringList({kIntro, songs_[1], songs_[2]}));
}

TEST_F(MusicTest, ACancelledAddChangesNothing)
{
    SetSongs({kIntro});
    // This text differs from the list in memory on purpose: if a cancelled dialog saved the list
    // anyway, the text would be replaced and the check below would fail.
    WriteFile(ListPath(), "unchanged\r\n");
    DialogScript::AnswerText(QString());
    AddSong();
    EXPECT_EQ(gNewSongPath, QString());
    EXPECT_EQ(Songs(), QStringList({kIntro}));
    EXPECT_EQ(ListFile(), QByteArray("unchanged\r\n"));
    EXPECT_EQ(GetSetting("Brindlow", "Verrano-Startup", "Music"), QString());
}

TEST_F(MusicTest, ARememberedFolderThatIsGoneFallsBackToTheDocuments)
{
    // The saved folder is never created, so AddSong has to check that it exists before offering
    // it.
    SaveSetting("Brindlow", "Verrano-Startup", "Music", home_.Root() + QStringLiteral("/gone"));
    DialogScript::AnswerText(QString());
    AddSong();
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, gDocsPath);
}

TEST_F(MusicTest, AListThatCannotBeWrittenShowsTheProblemAndTheCommandGoesOn)
{
    SetSongs({kIntro});
    QDir(gUserPath).removeRecursively();
    DialogScript::AnswerText(songs_[0]);
    // Two dialogs are expected, the file dialog and then the message box, and each needs its own
    // answer.
    DialogScript::AnswerButton(vbOK);
    AddSong();
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    EXPECT_EQ(DialogScript::Log()[1].prompt, QStringLiteral("Here's the problem:\r\nError  76\r\n: Path not found"));
    EXPECT_EQ(DialogScript::Log()[1].style, vbExclamation);
    EXPECT_EQ(gErrorText, DialogScript::Log()[1].prompt);
    // The failed write undoes nothing: the song stays in the list for this run and its folder is
    // remembered, though the file could not be saved.
    EXPECT_EQ(Songs(), QStringList({kIntro, songs_[0]}));
    EXPECT_EQ(GetSetting("Brindlow", "Verrano-Startup", "Music"), home_.Root() + QStringLiteral("/Music"));
}

// ---- Playing one song -----------------------------------------------------------

TEST_F(MusicTest, AFileThatHasGonePlaysNothingAndSaysNothing)
{
    PlayMusicFile(home_.Root() + QStringLiteral("/Music/gone.mp3"));
    EXPECT_TRUE(media_->Played().isEmpty());
    EXPECT_FALSE(media_->log.join(' ').contains("open")) << "nothing is asked of the channel";
    EXPECT_FALSE(IsMusicPlaying());
}

TEST_F(MusicTest, AFileTheChannelCannotOpenShowsWhyAndPlaysNothing)
{
    const QString why = QStringLiteral("The file \"one.mp3\" cannot be played: Could not determine type of stream.");
    // The file itself exists, so the check for a missing file passes and the refusal comes from
    // the channel. That is the case which gets a message box; a missing file is passed over
    // silently.
    media_->openErrors[songs_[0]] = why;
    DialogScript::AnswerButton(vbOK);
    PlayMusicFile(songs_[0]);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, why);
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
    EXPECT_EQ(DialogScript::Log()[0].title, AppTitle());
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_TRUE(media_->Played().isEmpty());
}

TEST_F(MusicTest, PlaySongStopsTheSongThatPlaysAndStartsTheNewOne)
{
    PlaySong(songs_[0]);
    EXPECT_TRUE(IsMusicPlaying());
    // Starting the first song is logged too. Without clearing, the first entry would belong to
    // that song and would say nothing about the order of the stop and the new start.
    media_->log.clear();
    PlaySong(songs_[1]);
    EXPECT_TRUE(IsMusicPlaying());
    ASSERT_GE(media_->log.size(), 2);
    EXPECT_EQ(media_->log.first(), QStringLiteral("stop")) << "the song that played is stopped first";
    EXPECT_EQ(media_->Played(), QStringList({songs_[1]}));
}

TEST_F(MusicTest, PlaySongPlaysNothingWhileClosingOrWhenAStopIsWaiting)
{
    gStopMusic = -1;
    PlaySong(songs_[0]);
    // The first call both obeys the request and resets it. The second call is thus held back by
    // gClosing alone, and the empty log covers the two reasons separately.
    EXPECT_EQ(gStopMusic, 0) << "the stop request is used up";
    gClosing = -1;
    PlaySong(songs_[1]);
    EXPECT_TRUE(media_->log.isEmpty());
}

// ---- Playing the list -----------------------------------------------------------

TEST_F(MusicTest, PlayAllPlaysFromItsStartToTheEndInOrder)
{
    const QString gone = home_.Root() + QStringLiteral("/Music/gone.mp3");
    // Made as a real file, so that it gets past the check for missing files and fails only when
    // the channel tries to open it.
    const QString broken = SongFile(QStringLiteral("broken.au"));
    const struct {
        const char* what;
        int from;
        QStringList list;
        QStringList played;
        int boxes;
    } cases[] = {
        {"Play All", 1, songs_, songs_, 0},
        {"after start-up", 2, songs_, {songs_[1], songs_[2]}, 0},
        {"past the end", 4, songs_, {}, 0},
        {"a song that has gone is passed over", 1, {songs_[0], gone, songs_[2]}, {songs_[0], songs_[2]}, 0},
        {"a song that cannot be opened is shown and passed over", 1, {songs_[0], broken, songs_[2]},
         {songs_[0], songs_[2]}, 1},
    };
    // Each song ends by itself, which lets PlayAllSongs move on and return without anyone stopping
    // it.
    media_->autoEnd = true;
    media_->openErrors[broken] = QStringLiteral("The file \"broken.au\" cannot be played: damaged.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        media_->log.clear();
        for (int i = 0; i < c.boxes; ++i)
            DialogScript::AnswerButton(vbOK);
        DialogScript::ClearLog();
        SetSongs(c.list);
        // Positions count from 1: starting at 2 in a list of three plays the second and third
        // songs, and starting at 4 plays none.
        gPlayFrom = c.from;
        PlayAllSongs();
        EXPECT_EQ(media_->Played(), c.played);
        EXPECT_EQ(static_cast<int>(DialogScript::Log().size()), c.boxes);
        EXPECT_FALSE(IsMusicPlaying());
        // gSongIndex holds the position in the list, not the number of songs heard. With the
        // middle song passed over, only two are played and it still ends at 3. When nothing plays,
        // the test makes no demand on it.
        if (!c.played.isEmpty()) {
            EXPECT_EQ(gSongIndex, 3);
        }
    }
}

TEST_F(MusicTest, StoppingTheMusicEndsTheListAndTheNextPlayAllPlaysAgain)
{
    SetSongs(songs_);
    media_->autoEnd = true;
    // The callback runs while PlayAllSongs is waiting for the song to end, as a real click would.
    // Stopping during the second song must end the whole list, not merely move on to the third.
    media_->whilePlaying = [&](const QString& path) {
        if (path == songs_[1])
            ClickStop();
    };
    ChoosePlayAll();
    EXPECT_EQ(media_->Played(), QStringList({songs_[0], songs_[1]}));
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(gStopMusic, 0);

    media_->log.clear();
    media_->whilePlaying = nullptr;
    // A stop request left over from the first run would cut this one short, so hearing all three
    // songs proves it was used up.
    ChoosePlayAll();
    EXPECT_EQ(media_->Played(), songs_);
}

TEST_F(MusicTest, ClosingTheProgramEndsTheWaitAtOnce)
{
    SetSongs(songs_);
    // autoEnd stays off, so the song would go on for ever and gClosing is the one thing that can
    // end the wait. If PlayAllSongs did not look at it, this test would hang.
    media_->whilePlaying = [](const QString&) { gClosing = -1; };   // the song itself never ends
    gPlayFrom = 1;
    PlayAllSongs();
    EXPECT_EQ(media_->Played(), QStringList({songs_[0]}));
}

TEST_F(MusicTest, APlayAllInsideAnotherPlaysFirstThenTheOuterGoesOn)
{
    SetSongs(songs_);
    media_->autoEnd = true;
    bool nested = false;
    media_->whilePlaying = [&](const QString&) {
        if (nested)
            return;
        // Set before the nested call, because the songs of the inner list run this same callback
        // and would otherwise open list after list.
        nested = true;
        ChoosePlayAll();   // the Music menu opened again while the first song plays
    };
    gPlayFrom = 2;
    PlayAllSongs();
    // The outer list starts at song 2 and is interrupted; the inner one plays 1, 2 and 3; then the
    // outer goes on with 3. The outer must keep its own position, since the inner run changes both
    // gPlayFrom and gSongIndex.
    EXPECT_EQ(media_->Played(), QStringList({songs_[1], songs_[0], songs_[1], songs_[2], songs_[2]}));
}

TEST_F(MusicTest, AStopEndsOnlyTheInnermostPlayAll)
{
    SetSongs(songs_);
    media_->autoEnd = true;
    int started = 0;
    media_->whilePlaying = [&](const QString&) {
        // Counted before the nested call, so the inner list's first song already finds 2 and
        // presses stop. The inner list uses up the request, and the outer one, whose own song 1
        // was cut off when the menu was used, continues with songs 2 and 3.
        ++started;
        if (started == 1)
            ChoosePlayAll();   // inner list: song 1, ...
        else if (started == 2)
            ClickStop();       // ... stopped while it plays
    };
    gPlayFrom = 1;
    PlayAllSongs();
    EXPECT_EQ(media_->Played(), QStringList({songs_[0], songs_[0], songs_[1], songs_[2]}));
}

TEST_F(MusicTest, SongsRemovedWhileTheListPlaysAreNotReadPastTheEnd)
{
    SetSongs(songs_);
    media_->autoEnd = true;
    media_->whilePlaying = [&](const QString& path) {
        if (path == songs_[1]) {   // the Music menu removes the last song while the second plays
            // Positions count from 1, so this removes the last song. PlayAllSongs must compare its
            // position with the current count before each song; a count taken at the start would
            // send it on to entry 3, which no longer exists.
            gSongs.Remove(3);
            SaveMusicList();
        }
    };
    gPlayFrom = 1;
    EXPECT_NO_THROW(PlayAllSongs());
    EXPECT_EQ(media_->Played(), QStringList({songs_[0], songs_[1]}));
    EXPECT_EQ(ParseMusicList(ListFile()), QStringList({songs_[0], songs_[1]}));
}

// ---- Start-up and shut-down ------------------------------------------------------

class MusicStartupTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Install();
    }

    // Waits until the start-up's music step has run.
    void WaitForMusicStart()
    {
        // Start-up asks whether a media back-end is available even when it then plays nothing, so
        // this count shows that the step has run in every case, where the list of played songs
        // would not.
        EXPECT_TRUE(WaitUntil([&] { return media_->availableAsked > 0; }, 10));
    }

    ScopedFakeMedia media_;
};

TEST_F(MusicStartupTest, TheIntroBeginsOnceTheTableIsOnScreen)
{
    AddCurrentPlayer("Ann");
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(frmVorano->isVisible());
    EXPECT_TRUE(media_->log.isEmpty()) << "the media back-end waits until the window has been drawn";
    WaitForMusicStart();
    EXPECT_EQ(media_->Played(), QStringList({kIntro}));
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(gNoMediaPlayer, 0);
    EXPECT_EQ(Songs(), QStringList({kIntro})) << "a first list holds the intro alone";
    // The intro is entry 1 and has just been played, so playing the list afterwards begins with
    // entry 2. This is the "after start-up" case of the list test.
    EXPECT_EQ(gPlayFrom, 2);

    ASSERT_TRUE(CloseProgram());
    EXPECT_FALSE(IsMusicPlaying()) << "closing stops the music";
    EXPECT_EQ(media_->log.mid(media_->log.size() - 2), QStringList({"stop", "close"}));
}

TEST_F(MusicStartupTest, APlayerWhoTurnedTheIntroOffHearsNothing)
{
    // The player's choice silences the intro but does not mark the back-end as missing:
    // gNoMediaPlayer stays 0, so songs can still be played later.
    AddCurrentPlayer("Ann", [](PlayerRecord& p) { p.NoIntroMusic = -1; });
    StartProgram();
    WaitForMusicStart();
    EXPECT_TRUE(media_->Played().isEmpty());
    EXPECT_EQ(gNoMediaPlayer, 0);
}

TEST_F(MusicStartupTest, WithoutAMediaBackEndMusicIsOffForTheRun)
{
    AddCurrentPlayer("Ann");
    // Must be set before the program starts, because the answer is fetched during start-up. Both
    // flags end at -1, although this player's record does not turn the intro off.
    media_->available = false;
    StartProgram();
    WaitForMusicStart();
    EXPECT_TRUE(media_->Played().isEmpty());
    EXPECT_EQ(gNoMediaPlayer, -1);
    EXPECT_EQ(gNoIntroMusic, -1);
    EXPECT_TRUE(DialogScript::Log().empty()) << "start-up goes on without a word";
}

TEST_F(MusicStartupTest, AddedSongsAreThereAfterARestart)
{
    AddCurrentPlayer("Ann");
    const QString song = home_.Root() + QStringLiteral("/Music/waltz.mid");
    // The file has to exist, whatever it contains: from the second entry on, a song without a file
    // is dropped when the list is next loaded.
    WriteFile(song, "not heard");
    StartProgram();
    DialogScript::AnswerText(song);
    AddSong();
    ASSERT_TRUE(CloseProgram());

    // Clears the state in memory, so the songs found after the second start can only have come
    // from the list file.
    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(Songs(), QStringList({kIntro, song}));
}

TEST_F(MusicStartupTest, AHugeListDoesNotHoldUpTheStartAndIsLeftAsItIs)
{
    AddCurrentPlayer("Ann");
    const QString song = SongFile(QStringLiteral("waltz.mid"));
    const QString list = UserPath() + QStringLiteral("MusicList.txt");
    // A gibibyte of zero bytes that takes no room on the disk, after the
    // lines given.
    constexpr qint64 kSize = qint64(1) << 30;
    // In the first case the file has no usable line, and the list stays empty. The intro is put in
    // only when the file is missing, not when it holds no songs.
    const struct {
        QByteArray lines;
        QStringList songs;
    } cases[] = {
        {"", {}},
        {(kIntro + "\r\n" + song + "\r\n").toUtf8(), {kIntro, song}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        WriteFile(list, c.lines);
        {
            QFile file(list);
            // Growing the file by resize adds zeros without writing them. The block closes the
            // file before its state is recorded.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(kSize));
        }
        const FileOnDisk before = OnDisk(list);
        // Checks the ground the test stands on: where the file system stored all the zeros, the
        // allocation compared at the end would show nothing.
        ASSERT_LT(before.allocated, 1 << 20) << "the file system keeps sparse files";

        ResetGameState();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        EXPECT_EQ(Songs(), c.songs) << "the list held is the lines before the zeros";
        ASSERT_TRUE(CloseProgram());
        // Size, inode and allocated space are checked together: a shortened file, a replacement
        // file and a full rewrite of the zeros would each change at least one of them.
        EXPECT_EQ(QFileInfo(list).size(), kSize);
        EXPECT_EQ(OnDisk(list).inode, before.inode) << "the list is not written back";
        EXPECT_LT(OnDisk(list).allocated, 1 << 20);
    }
}
