// The program's start-up and shut-down, through the real main window.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "game/modRecords.h"
#include "platform/Cpu.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Wait.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Matches on the ending alone, so a user's own "*.tmp" file in the folder is counted too. Tests
// that need the sound files themselves also check the names "~<number>.tmp".
QStringList TempSoundFiles(const QString& dataPath)
{
    return QDir(dataPath).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
}

// What start-up says when the disk that holds dataPath is full.
QString DiskFullAtStartUp(const QString& dataPath)
{
    // cleanPath drops the slash that DataPath() ends with, so the sentence closes with the
    // folder's name and a full stop.
    return QStringLiteral("Unexpected error while setting up Verrano\r\nError #  61 occurred: \r\nDisk full\r\n\r\n"
                          "Please make room on the disk that holds ") +
           QDir::cleanPath(dataPath) + QStringLiteral(".");
}

} // namespace

class StartupTest : public GameTest {
protected:
    // An installed folder with one player, "Ann", who is the current player.
    void InstallWithPlayer()
    {
        Install();
        AddCurrentPlayer("Ann");
    }

    // Reads the record from the disk, not from the program's globals, so after a close it shows
    // what was really stored. The application record shares the layout of a player's record but
    // uses the fields differently: Speed holds the number of the current player (0 for none) and
    // Stats[1] the window's geometry.
    PlayerRecord AppRecord() const
    {
        return PlayerRecord::FromBytes(GetRecord("players.sav", kAppRecord, PlayerRecord::kLength));
    }
};

TEST_F(StartupTest, FirstRunOpensAnEmptyTableAndClosesCleanly)
{
    Install();
    // Taken before the start, because a close with a current player makes the file longer. The
    // comparison at the end shows that a close without a player leaves the size alone.
    const qint64 installed = QFileInfo(DataPath() + "backup.sav").size();   // the tutorial's positions
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(frmVorano->isVisible());
    EXPECT_TRUE(frmVorano->cmdDeal->isVisible());
    EXPECT_EQ(gPlayerNo, 0);
    EXPECT_EQ(gRoundOver, -1);
    // A first run on a screen wider than 19000 twips opens a window of 18420 x 11130 twips.
    EXPECT_FALSE(frmVorano->isMaximized());
    // At 96 dpi a pixel is 15 twips: 18420 / 15 = 1228 and 11130 / 15 = 742.
    EXPECT_EQ(frmVorano->size(), QSize(1228, 742));
    EXPECT_EQ(gTableLeft, 512 - 282);
    EXPECT_EQ(frmVorano->windowTitle(), QStringLiteral("Verrano by Brindlow"));

    // The first run stores the processor-based slide steps in the template.
    const int mhz = ProcessorMhz();
    // The expected value follows the machine the test runs on. Each limit belongs to the band
    // above it: 849 MHz gives 20 steps, 850 gives 70, 1800 gives 210 and 2400 gives 240.
    const int steps = mhz < 850 ? 20 : mhz < 1800 ? 70 : mhz < 2400 ? 210 : 240;
    EXPECT_EQ(PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, 154)).MoveSteps, steps);

    // The count and the loop belong together: the loop finds a file for each sound number, and the
    // equal count rules out any further "*.tmp" file.
    EXPECT_EQ(TempSoundFiles(DataPath()).size(), SoundResourceNumbers().size());
    for (int n : SoundResourceNumbers())
        EXPECT_TRUE(QFile::exists(DataPath() + QStringLiteral("~%1.tmp").arg(n))) << n;

    ASSERT_TRUE(CloseProgram());
    EXPECT_FALSE(frmVorano.IsLoaded());
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty()) << "the temporary sound files are deleted at exit";
    // No player yet: the application record says so, and no game record is written.
    EXPECT_EQ(AppRecord().Speed, 0);
    EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), installed);
}

TEST_F(StartupTest, TheWindowGetsTheProgramsIconOnceItHasBeenDrawn)
{
    // A Qt window without an icon of its own reports the application's icon. Clearing that one
    // first makes sure the wait below ends because of the window's own icon.
    QGuiApplication::setWindowIcon(QIcon());
    InstallWithPlayer();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(WaitUntil([] { return !frmVorano->windowIcon().isNull(); }, 10));
    // The same 256-pixel picture the desktop entry's icon is.
    EXPECT_EQ(frmVorano->windowIcon().availableSizes(), QList<QSize>({QSize(256, 256)}));
    ASSERT_TRUE(CloseProgram());
}

TEST_F(StartupTest, RequiredFilesMissing)
{
    QTemporaryDir emptyProgramFolder;
    // The two cases fail on different sides and have different messages: first the program folder
    // is complete but nothing is installed for the user, then the installation is there but the
    // program folder is empty.
    const struct {
        bool installed;
        QString programFolder;
        QString message;
    } cases[] = {
        {false, QStringLiteral(VERRANO_STAGE_DIR), QStringLiteral("Files are missing.")},
        {true, emptyProgramFolder.path(), QStringLiteral("Files are missing or corrupt.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ScopedHome home;
        ResetGameState();
        if (c.installed)
            Install();
        SetProgramFolder(c.programFolder);
        DialogScript::ClearLog();
        // The answer is queued before the start because the message box opens inside StartProgram,
        // which does not return until the box has been answered.
        DialogScript::AnswerButton(vbOK);
        StartProgram();
        EXPECT_FALSE(frmVorano.IsLoaded());
        // An ASSERT rather than an EXPECT, since the next lines index the log and would read past
        // its end if no box had been shown.
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf + c.message);
        EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
        EXPECT_FALSE(QFile::exists(DataPath() + "backup.sav")) << "no record file is opened";
        EXPECT_FALSE(QFile::exists(DataPath() + "rounds.sav"));
        FlushDeletes();
    }
}

TEST_F(StartupTest, WithoutAHomeFolderTheProgramRefusesToStart)
{
    Install();
    // Both variables have to go, as either one is enough to find the data folder. Install runs
    // before this because it still needs the folder.
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    DialogScript::AnswerButton(vbOK);
    StartProgram();
    EXPECT_FALSE(frmVorano.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf +
                  QStringLiteral("Your home folder is not known (neither HOME nor XDG_DATA_HOME is set), so your "
                                 "players and games cannot be found."));
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
    EXPECT_EQ(gDataPath, QString()) << "no data folder at the root of the file system";
}

TEST_F(StartupTest, ADamagedPlayersFileIsReportedAndEveryIntactPlayerIsKept)
{
    const QString damaged = QStringLiteral("The player file \"players.sav\" is damaged: ");
    // Changes just the current player's number and writes the rest of the application record back
    // as it was read, so the number is the sole damage in the cases that use it.
    const auto makeCurrent = [this](int n) {
        PlayerRecord app = AppRecord();
        app.Speed = n;
        PutRecord("players.sav", kAppRecord, app.ToBytes());
    };
    // The damage is kept as a function because it must run after the loop has made a fresh
    // installation. Records count from 1: five whole records end before the application record, so
    // the current player is lost; eleven records and 20 bytes keep it and cut into the twelfth,
    // the template, so player 1 stays current.
    const struct {
        const char* what;
        std::function<void()> damage;
        QString reason;
        int currentPlayer;   // after the start
    } cases[] = {
        {"a current player who cannot exist",
         [&] { makeCurrent(57); },
         "it names player 57, who cannot exist", 0},
        {"a current player without a name",
         [&] { makeCurrent(2); },
         "the current player's record holds no name", 0},
        {"a file cut short before its application record",
         [this] { QFile(DataPath() + "players.sav").resize(5 * PlayerRecord::kLength); },
         "it is cut short", 0},
        {"a file cut short in its template",
         [this] { QFile(DataPath() + "players.sav").resize(11 * PlayerRecord::kLength + 20); },
         "it is cut short", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(DataPath()).removeRecursively();   // a fresh installation for each case
        ResetGameState();
        InstallWithPlayer();
        c.damage();
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        // The player chooses again only when the current player is lost.
        EXPECT_EQ(DialogScript::Log()[0].prompt,
                  damaged + c.reason + QStringLiteral(".") + kCrLf + kCrLf +
                      (c.currentPlayer == 0
                           ? QStringLiteral("Every player's record that is intact is kept. Please choose your player.")
                           : QStringLiteral("Every player's record that is intact is kept; you play on as Ann.")));
        EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
        EXPECT_EQ(gPlayerNo, c.currentPlayer);
        EXPECT_EQ(gPlayerName, c.currentPlayer == 1 ? QStringLiteral("Ann") : QString());
        ASSERT_TRUE(CloseProgram());
        // Read after the close, so this covers both the repair at the start and what the close
        // writes. The name is trimmed because it is compared without the padding of its
        // fixed-length field.
        EXPECT_EQ(PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength)).Name.trimmed(),
                  QStringLiteral("Ann"))
            << "Ann's record is kept";
        // The close stores the player number the program settled on: where the file named player
        // 57, it now holds 0.
        EXPECT_EQ(AppRecord().Speed, c.currentPlayer);
        FlushDeletes();
    }
}

TEST_F(StartupTest, SoundFilesAreMadeAfreshAndOnlyTheyAreDeletedAtExit)
{
    InstallWithPlayer();
    // The user's own files in the data folder: a file of the same ending, a
    // link where a sound file goes, and a stale, longer sound file.
    WriteFile(DataPath() + "notes.tmp", "mine");
    WriteFile(home_.Root() + "/letter.txt", "Dear Ann");
    ASSERT_TRUE(QFile::link(home_.Root() + "/letter.txt", DataPath() + "~110.tmp"));
    WriteFile(DataPath() + "~106.tmp", QByteArray(1 << 20, 'Z'));

    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    for (int n : SoundResourceNumbers()) {
        const QString path = DataPath() + QStringLiteral("~%1.tmp").arg(n);
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << n;
        // The whole content is compared, so a tail left over from the 1 MiB file of Z's at
        // "~106.tmp" would show up here, as would the letter's text read through the link at
        // "~110.tmp".
        EXPECT_EQ(ReadFile(path), *LoadResourceBytes(n, "SOUND")) << n;
    }
    EXPECT_EQ(ReadFile(home_.Root() + "/letter.txt"), QByteArray("Dear Ann")) << "nothing is written through a link";

    ASSERT_TRUE(CloseProgram());
    EXPECT_TRUE(TempSoundFiles(DataPath()).contains("notes.tmp")) << "the user's own file stays";
    // Together with the line above, a count of one means that "notes.tmp" is the one file left.
    EXPECT_EQ(TempSoundFiles(DataPath()).size(), 1);
    EXPECT_EQ(ReadFile(home_.Root() + "/letter.txt"), QByteArray("Dear Ann"));
}

TEST_F(StartupTest, WithLargeFontsTheTableKeepsItsPixelSizes)
{
    // At 120 dpi a pixel is 12 twips, not 15, so sizes worked out in twips for 96 dpi would come
    // out a quarter larger in pixels. The screen is 1600 * 12 = 19200 twips wide, well above the
    // limit for the resolution warning.
    SetScreenOverride(ScreenMetrics{1600, 1200, 120, 120, 24, 24});
    InstallWithPlayer();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    ASSERT_EQ(gLargeFonts, -1);
    FrmVorano& w = *frmVorano;
    for (PictureBox* box : {w.picPlay(1), w.picPlay(6), w.picStock(0), w.picCenter(0), w.picCenter(9), w.picSmoke(0),
                            w.picCapture(1), w.picCapture(2)})
        EXPECT_EQ(box->size(), QSize(71, 96)) << box->objectName().toStdString();
    // A frame is 10 pixels larger than a card box each way: 71 + 10 = 81 and 96 + 10 = 106.
    for (QLabel* frame : {w.lblCaptured(1), w.lblCaptured(2), w.lblCombineSelected})
        EXPECT_EQ(frame->size(), QSize(81, 106)) << frame->objectName().toStdString();
}

TEST_F(StartupTest, AMissingRoundsFileIsCreatedAsTenZeroRecords)
{
    Install();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    // Ten records of 510 bytes make 5100. The file is read while the program still runs, so it
    // must be complete on the disk by the end of the start.
    EXPECT_EQ(ReadFile(DataPath() + "rounds.sav"), QByteArray(5100, '\0'));
}

TEST_F(StartupTest, AnExistingRoundsFileIsLeftAsItIs)
{
    InstallWithPlayer();
    // Three records that are not zero: filling the file up to ten records would change its length,
    // and starting it afresh would change its bytes.
    const QByteArray rounds = QByteArray(3 * 510, '\x05');
    WriteFile(DataPath() + "rounds.sav", rounds);
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(ReadFile(DataPath() + "rounds.sav"), rounds);
}

// Calls the rule directly with numbers, without a window. The arguments run height, left, top,
// width, the order in which the application record stores them. The bottom edge is not limited:
// top 7679 with height 9000 reaches 16679 on a screen 15360 high and still fits, because the top
// is above 15360 / 2 = 7680. On the right, 7200 + 12000 = 19200 just fits.
TEST(Startup, StoredGeometryFitsOnlyWithinTheScreen)
{
    // A screen of 19200 x 15360 twips.
    const struct {
        int height, left, top, width;
        bool fits;
    } cases[] = {
        {9000, 0, 0, 12000, true},
        {8000, 0, 0, 12000, false},     // height must be above 8000
        {8001, 0, 0, 12000, true},
        {15360, 0, 0, 12000, true},     // the whole screen height
        {15361, 0, 0, 12000, false},
        {9000, 0, 0, 11000, false},     // width must be above 11000
        {9000, 0, 0, 11001, true},
        {9000, 0, 0, 19200, true},
        {9000, 0, 0, 19201, false},
        {9000, 0, 7679, 12000, true},   // the top must stay above half the screen height
        {9000, 0, 7680, 12000, false},
        {9000, 0, -1, 12000, false},
        {9000, -1, 0, 12000, false},
        {9000, 7200, 0, 12000, true},   // the right edge exactly at the screen's
        {9000, 7201, 0, 12000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredGeometryFits(c.height, c.left, c.top, c.width, 19200, 15360), c.fits)
            << c.height << " " << c.left << " " << c.top << " " << c.width;
}

TEST_F(StartupTest, AStoredGeometryThatFitsIsRestored)
{
    InstallWithPlayer();
    PlayerRecord app = AppRecord();
    // The order is height, left, top, width, in twips. The record must be written before
    // StartProgram, which reads it to place the window.
    app.Stats[1] = {9000, 1500, 600, 12000, 0.0};   // 600 x 800 pixels at (100, 40)
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_FALSE(frmVorano->isMaximized());
    EXPECT_EQ(frmVorano->pos(), QPoint(100, 40));
    EXPECT_EQ(frmVorano->size(), QSize(800, 600));
    // The table's left edge follows from half the window's width: 800 / 2 - 282 = 118.
    EXPECT_EQ(gTableLeft, 400 - 282);

    // Closed in a normal window state, the geometry is stored again.
    frmVorano->move(150, 60);
    frmVorano->resize(900, 640);
    ASSERT_TRUE(CloseProgram());
    // Moving and resizing first gives all four values a new number, so the old record cannot pass
    // for a new one: 9600, 2250, 900 and 13500 twips.
    const PlayerStats g = AppRecord().Stats[1];
    EXPECT_EQ(g.A, 640 * 15);
    EXPECT_EQ(g.B, 150 * 15);
    EXPECT_EQ(g.C, 60 * 15);
    EXPECT_EQ(g.D, 900 * 15);
}

TEST_F(StartupTest, AGeometryThatDoesNotFitLeavesTheWindowMaximised)
{
    InstallWithPlayer();
    PlayerRecord app = AppRecord();
    // Only the height is at fault: 8000 lies on the limit, which must be exceeded, while the other
    // three values would fit.
    app.Stats[1] = {8000, 0, 0, 12000, 0.0};
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(frmVorano->isMaximized());
    ASSERT_TRUE(CloseProgram());
    const PlayerStats g = AppRecord().Stats[1];
    // Zeros lie below the limits for height and width, so they cannot be taken for a geometry that
    // fits.
    EXPECT_EQ(g.A, 0) << "a maximised window stores zeros";
    EXPECT_EQ(g.D, 0);
}

TEST_F(StartupTest, AMinimisedWindowKeepsTheStoredGeometry)
{
    InstallWithPlayer();
    PlayerRecord app = AppRecord();
    app.Stats[1] = {9000, 1500, 600, 12000, 0.0};
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    StartProgram();
    // The third way a close can treat the geometry: a normal window stores its own, a maximised
    // one stores zeros, and a minimised one leaves the record's values alone, so the last usable
    // geometry survives.
    frmVorano->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(CloseProgram());
    const PlayerStats g = AppRecord().Stats[1];
    EXPECT_EQ(g.A, 9000);
    EXPECT_EQ(g.B, 1500);
    EXPECT_EQ(g.C, 600);
    EXPECT_EQ(g.D, 12000);
}

const QString kNarrowScreen = QStringLiteral("Verrano was designed for a minimum 800x600 screen resolution.\r\n"
                                             "The game will not display properly on your monitor.");
// Starts with a blank line because it is appended to kNarrowScreen and is not shown by itself.
const QString kLargeFontsHint =
    QStringLiteral("\r\n\r\nYour display is set to use Large Fonts. This reduces your screen resolution to below "
                   "800x600.\r\nTo change your font setting open your desktop's Display settings and set the scale "
                   "to 100%.");

// The limit is 12000 twips, not 800 pixels, which is why the font setting matters: 800 * 15 =
// 12000 passes and 799 * 15 = 11985 does not, while at 120 dpi even 960 pixels are just 960 * 12 =
// 11520 twips. Large fonts alone give no warning, as 1100 * 12 = 13200 shows.
TEST(ScreenWarning, BelowTwelveThousandTwipsWithTheHintForLargeFonts)
{
    const struct {
        int32_t widthTw;
        int largeFonts;
        QString expected;
    } cases[] = {
        {12000, 0, QString()},                          // 800 pixels at 96 dpi
        {11985, 0, kNarrowScreen},                      // 799 pixels at 96 dpi
        {11520, -1, kNarrowScreen + kLargeFontsHint},   // 960 pixels at 120 dpi
        {13200, -1, QString()},                         // 1100 pixels at 120 dpi: large fonts, but wide enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthTw);
        EXPECT_EQ(ScreenWarningText(c.widthTw, c.largeFonts), c.expected);
    }
}

TEST_F(StartupTest, ResolutionWarningBelow12000Twips)
{
    // 960 pixels at 120 dpi: 11520 twips, with large fonts.
    Install();
    SetScreenOverride(ScreenMetrics{960, 600, 120, 120, 24, 24});
    DialogScript::AnswerButton(vbOK);
    StartProgram();
    // The box has the critical style, but it is a warning: the program goes on and opens the
    // window.
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gLargeFonts, -1);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, kNarrowScreen + kLargeFontsHint);
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
}

TEST_F(StartupTest, CloseStoresThePlayerAndTheCurrentGame)
{
    InstallWithPlayer();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));

    // The globals are set directly, with scores that differ, so two swapped fields would be
    // noticed. The pile stays consistent: one card in gCenter[4][1] and a gPileCount of 1.
    gMatColor = 0x336699;
    gGameScore[1] = 7;
    gGameScore[2] = 12;
    gRoundsPlayed = 2;
    gGameOver = 0;
    gHands[1][2] = 23;
    gCenter[4][0] = 9;
    gCenter[4][1] = 9;
    gPileCount[4] = 1;
    ASSERT_TRUE(CloseProgram());

    EXPECT_EQ(AppRecord().Speed, 1);
    const PlayerRecord ann = PlayerRecord::FromBytes(GetRecord("players.sav", 1, 154));
    EXPECT_EQ(ann.MatColor, 0x336699);
    EXPECT_EQ(ann.Name.trimmed(), QStringLiteral("Ann"));
    // Player 1's current game is record 41, behind the tutorial's positions. With 1276 bytes to a
    // record the file then ends at 41 * 1276 = 52316 bytes, which the size check below relies on.
    const GameRecord game = GameRecord::FromBytes(GetRecord("backup.sav", 41, 1276));
    EXPECT_EQ(game.GameScore[1], 7);
    EXPECT_EQ(game.GameScore[2], 12);
    EXPECT_EQ(game.RoundsPlayed, 2);
    EXPECT_EQ(game.GameOver, 0);
    EXPECT_EQ(game.Hands[1][2], 23);
    EXPECT_EQ(game.Centre[4][1], 9);
    EXPECT_EQ(game.PileCount[4], 1);
    EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), 41 * 1276) << "only record 41 is written";
}

TEST_F(StartupTest, AFailedSaveAtExitSaysTheGameWasNotStoredAndWhy)
{
    const QString dataFolder = QDir(home_.DataHome() + QStringLiteral("/Brindlow/Verrano/Data")).path();
    const struct {
        const char* what;
        bool full;   // the disk is full, else the file may not grow
        QString message;
    } cases[] = {
        {"the disk is full", true,
         QStringLiteral("Your game could not be stored because the disk is full.\r\n\r\n"
                        "Please make room on the disk that holds ") + dataFolder + QStringLiteral(".")},
        {"the file may not grow", false,
         QStringLiteral("Your game could not be stored.\r\n\r\nHere's the problem:\r\nError  57\r\n: Device I/O error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        // Passes when the file was removed and also when there was none, so the first case needs
        // no special treatment.
        ASSERT_TRUE(QFile::remove(DataPath() + "backup.sav") || !QFile::exists(DataPath() + "backup.sav"));
        InstallWithPlayer();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        // The player's current game makes "backup.sav" longer.
        ASSERT_TRUE(QFile::resize(DataPath() + "backup.sav", 40 * GameRecord::kLength));
        const qint64 installed = QFileInfo(DataPath() + "backup.sav").size();
        if (c.full) {
            // Done after the start, which has opened the channel on the real file. On Linux a
            // write to /dev/full fails with "no space left", so the close meets a full disk
            // without one having to be filled.
            CloseChannel(kBackupChannel);
            OpenChannel(kBackupChannel, QStringLiteral("/dev/full"), GameRecord::kLength);
        }
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        {
            // A file size limit applies to the whole process, so the block confines it to the
            // close and the checks that follow run without it. For the full disk it is infinite,
            // which leaves /dev/full as the one cause of failure.
            const FileSizeLimit limit(c.full ? RLIM_INFINITY : installed);
            ASSERT_TRUE(CloseProgram());
        }
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].prompt, c.message);
        EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
        EXPECT_EQ(AppRecord().Speed, 1) << "what was stored before the failure stays stored";
        EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), installed) << "no torn record";
        EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty()) << "the sound files go all the same";
        FlushDeletes();
    }
}

TEST_F(StartupTest, OnAFullDiskTheGameIsNotStoredAndNothingIsLeftBehind)
{
    InstallWithPlayer();
    // The data folder on a small disk of its own, with the installed files.
    std::map<QString, QByteArray> installed;
    // The files are copied into memory first because the small disk is mounted over the data
    // folder and hides what lies there. They are written back once it is mounted.
    for (const QString& name : QDir(DataPath()).entryList(QDir::Files))
        installed[name] = ReadFile(DataPath() + name);
    SmallDisk disk(DataPath(), 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    for (const auto& [name, bytes] : installed)
        WriteFile(DataPath() + name, bytes);
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    gGameScore[1] = 9;
    gRoundsPlayed = 3;
    gGameOver = 0;
    // The player's current game makes "backup.sav" longer, by more than the
    // last page the file already holds (the tutorial's records 37-40 are empty).
    ASSERT_TRUE(QFile::resize(DataPath() + "backup.sav", 36 * GameRecord::kLength));
    // The copy is cut in the same way as the file, as the comparison after the close expects the
    // shortened content. Record 41 would end at 52316 bytes, 6380 beyond the present 45936.
    installed["backup.sav"].truncate(36 * GameRecord::kLength);
    // Filled after the start, so that the sound files and the round histories still found room and
    // the close is what meets the full disk.
    disk.Fill();

    DialogScript::AnswerButton(vbOK);
    ASSERT_TRUE(CloseProgram());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.startsWith(
        QStringLiteral("Your game could not be stored because the disk is full.")));
    EXPECT_TRUE(ReadFile(DataPath() + "backup.sav") == installed["backup.sav"]) << "no torn record at its end";
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    // The player's records lie within "players.sav": they are stored.
    EXPECT_EQ(AppRecord().Speed, 1);
}

TEST_F(StartupTest, ACloseDuringAnActionIsDeferredUntilTheActionEnds)
{
    InstallWithPlayer();
    const qint64 installed = QFileInfo(DataPath() + "backup.sav").size();   // the tutorial's positions
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());

    // An action that holds gBusy and waits, as a deal or the computer's turn does.
    bool refused = false;
    // The timer fires while Pause runs the event loop, so the close arrives in the middle of the
    // action. close() returns false when the window refuses, and that is what refused records.
    QTimer::singleShot(10, [&] { refused = !frmVorano->close(); });
    // Real waiting is needed here, or the pause could be over before the timer's 10 ms are up. The
    // scale goes back to 0 straight after it.
    SetTimeScale(1);
    gBusy = -1;
    QElapsedTimer t;
    t.start();
    Pause(30);
    SetTimeScale(0);
    EXPECT_LT(t.elapsed(), 5000) << "the close request cuts the wait short";
    EXPECT_TRUE(refused);
    EXPECT_TRUE(frmVorano.IsLoaded());
    // The refused close leaves two marks: gClosing keeps the request for later, and gBusy is
    // cleared although the action has not returned yet.
    EXPECT_EQ(gClosing, -1);
    EXPECT_EQ(gBusy, 0);
    EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), installed)
        << "nothing is stored while the action runs";

    // The action's handler carries the close out when the action returns.
    frmVorano->CloseIfRequested();
    // The unloaded window goes through a deferred deletion, so the event loop has to run it before
    // the test looks at what is left.
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());
    EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), 41 * 1276);
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
}

TEST_F(StartupTest, ACloseWithNothingRunningGoesThrough)
{
    InstallWithPlayer();
    StartProgram();
    frmVorano->CloseIfRequested();   // nothing was requested: nothing happens
    EXPECT_TRUE(frmVorano.IsLoaded());
    ASSERT_TRUE(CloseProgram());
    // gClosing is set by a close that goes straight through as well, so the flag alone does not
    // tell that a close was put off.
    EXPECT_EQ(gClosing, -1);
}

TEST_F(StartupTest, AnUnexpectedErrorEndsStartUpWithoutStoringAnything)
{
    Install();
    // "players.sav" lies on a disk that is always full: it opens and reads as
    // empty, and the first write to it fails.
    ASSERT_TRUE(QFile::remove(DataPath() + "players.sav"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), DataPath() + "players.sav"));
    const QByteArray backup = ReadFile(DataPath() + "backup.sav");
    // Two boxes appear in turn, so two answers are queued: the first reports the damaged player
    // file and lets the start go on, the second reports the failed write that ends it. The checks
    // below therefore look at entry 1 of the log.
    DialogScript::AnswerButton(vbOK);   // the file is cut short
    DialogScript::AnswerButton(vbOK);
    StartProgram();
    EXPECT_FALSE(frmVorano.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    EXPECT_EQ(DialogScript::Log()[1].prompt, DiskFullAtStartUp(DataPath()));
    EXPECT_EQ(DialogScript::Log()[1].style, vbCritical);
    EXPECT_EQ(ReadFile(DataPath() + "backup.sav"), backup);
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
}

// The data folder on a disk that filled up before the start: the first
// start lays down the round histories and cannot. The player learns which
// disk wants room; once there is room the next start goes through, and what
// it writes comes back after a restart.
TEST_F(StartupTest, OnADiskFullBeforeTheStartStartUpSaysWhichDiskWantsRoom)
{
    InstallWithPlayer();
    std::map<QString, QByteArray> installed;
    for (const QString& name : QDir(DataPath()).entryList(QDir::Files))
        installed[name] = ReadFile(DataPath() + name);
    // A precondition of the test: if the file were already installed, the start would have no
    // round histories to lay down and might not touch the full disk at that point.
    ASSERT_EQ(installed.count(QStringLiteral("rounds.sav")), 0u) << "the first start makes the round histories";
    SmallDisk disk(DataPath(), 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    for (const auto& [name, bytes] : installed)
        WriteFile(DataPath() + name, bytes);
    // Filled before the start, unlike the test of a full disk at exit, so the start itself is what
    // fails.
    disk.Fill();

    DialogScript::AnswerButton(vbOK);
    StartProgram();
    EXPECT_FALSE(frmVorano.IsLoaded()) << "the program ends";
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, DiskFullAtStartUp(DataPath()));
    EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
    for (const auto& [name, bytes] : installed)
        EXPECT_TRUE(ReadFile(DataPath() + name) == bytes) << name.toStdString() << " is as it was";
    EXPECT_TRUE(TempSoundFiles(DataPath()).isEmpty());
    FlushDeletes();
    // The second start runs in the same process, so channels still open from the failed one are
    // closed first.
    CloseAllChannels();

    // The player makes room.
    ASSERT_TRUE(QFile::remove(DataPath() + "filler"));
    ResetGameState();
    DialogScript::ClearLog();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(DialogScript::Log().empty());
    gGameScore[1] = 9;
    gRoundsPlayed = 3;
    gGameOver = 0;
    ASSERT_TRUE(CloseProgram());
    // Clears the globals between the two runs. Without it the scores checked below could be left
    // over in memory instead of read back from the disk.
    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
    EXPECT_EQ(gGameScore[1], 9);
    EXPECT_EQ(gRoundsPlayed, 3);
    ASSERT_TRUE(CloseProgram());
}

TEST_F(StartupTest, ASecondCopyIsRefusedAndTouchesNothing)
{
    InstallWithPlayer();
    QProcess first;
    // The child inherits the test's environment, including the home folder, so both copies work on
    // the same data folder. The offscreen platform lets it run without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano"), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first copy is up once it has written its sound files.
    ASSERT_TRUE(WaitUntil([&] { return TempSoundFiles(DataPath()).size() == qsizetype(SoundResourceNumbers().size()); }, 30));

    // Read after the first copy has come up, so that its own writes during the start are not
    // blamed on the second copy.
    const QByteArray players = ReadFile(DataPath() + "players.sav");
    DialogScript::AnswerButton(vbOK);
    StartProgram();
    EXPECT_FALSE(frmVorano.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.startsWith(QStringLiteral("The game is already running.")));
    EXPECT_EQ(ReadFile(DataPath() + "players.sav"), players);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy is not disturbed";

    // Asks the first copy to end and waits for it, so that it is not still using the data folder
    // when the fixture clears up.
    first.terminate();
    first.waitForFinished(10000);
}
