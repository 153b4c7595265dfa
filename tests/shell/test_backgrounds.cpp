// The table and window backgrounds: the list of the user's pictures, stepping
// through it, tiling, the fall-back picture, and how a player keeps them.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "online/frmChat.h"
#include "platform/Color.h"
#include "platform/Keys.h"
#include "shell/frmBackground.h"
#include "shell/modBackground.h"
#include "tests/shell/ShellFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The pictures the installer lays down, in the order the game lists them.
const QStringList kShipped = {"Antique Oak.jpg", "Blue Damask.gif", "curtainCard.jpg", "Green Felt.bmp",
                              "MarbleGrey.gif",  "Parquet.jpg",     "Slate.bmp"};

QImage TableAsShown() { return frmVorano->picTable->Snapshot().convertToFormat(QImage::Format_RGB32); }

// Where the shown picture differs from copies of the tile laid from the top
// left corner; empty when it does not.
std::string TilingFault(const QImage& shown, const QImage& tile)
{
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != tile.pixel(x % tile.width(), y % tile.height()))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

bool AllOneColour(const QImage& image, int32_t bgr)
{
    const QRgb colour = ColorFromBgr(bgr).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

} // namespace

class BackgroundsTest : public ShellTest {};

TEST(BackgroundDecisions, OneStepRunsThroughThePicturesAndNone)
{
    const struct {
        int index, count, key, next;
    } steps[] = {
        {3, 3, vbKeyDown, 4},   // the last picture, then None
        {4, 3, vbKeyDown, 1},   // None, then the first again
        {1, 3, vbKeyUp, 4},     // back from the first: None
        {4, 3, vbKeyUp, 3},
        {2, 3, vbKeySpace, 3},  // the menu steps forward with Space
        {2, 3, 13, 1},          // any other key steps back
        {0, 3, vbKeyDown, 1},   // no picture yet
        {1, 0, vbKeyDown, 1},   // an empty list: always None
        {1, 0, vbKeyUp, 1},
        {57, 3, vbKeyDown, 1},  // an index from a folder that has shrunk
    };
    for (const auto& s : steps)
        EXPECT_EQ(StepBackground(s.index, s.count, s.key), s.next)
            << s.index << " of " << s.count << " with key " << s.key;
}

TEST(BackgroundDecisions, TilesCoverTheTargetWithTheLastOnesCutOff)
{
    // 564 / 40 = 14.1: fourteen whole columns and one cut off; the same below.
    EXPECT_EQ(TileGridFor(564, 246, 40, 40).columns, 15);
    EXPECT_EQ(TileGridFor(564, 246, 40, 40).rows, 7);
    EXPECT_EQ(TileGridFor(8460 / 15, 246, 600 / 15, 246).columns, 15);
    // A target a whole number of tiles wide still gets its extra column.
    EXPECT_EQ(TileGridFor(560, 246, 40, 246).columns, 15);
    EXPECT_EQ(TileGridFor(560, 246, 40, 246).rows, 2);
}

TEST_F(BackgroundsTest, TheInstallerLaysDownThePicturesAndKeepsTheUsersOwn)
{
    EXPECT_EQ(ListBackgroundFiles(BackgroundsPath()), kShipped);
    for (const QString& name : kShipped)
        EXPECT_FALSE(QImage(BackgroundsPath() + name).isNull()) << name.toStdString();

    // A file of the user's under a shipped name stays as it is.
    WriteFile(BackgroundsPath() + "Slate.bmp", "mine");
    QFile::remove(BackgroundsPath() + "Parquet.jpg");
    RunTheInstaller();
    EXPECT_EQ(ReadFile(BackgroundsPath() + "Slate.bmp"), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(BackgroundsPath() + "Parquet.jpg")) << "what is missing is laid down again";

    // New players start with the oak boards behind the table, the table on its mat.
    const PlayerRecord young = PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, 154));
    EXPECT_EQ(young.TableBackground.trimmed(), QStringLiteral("None"));
    EXPECT_EQ(young.WindowBackground, 1);
}

TEST_F(BackgroundsTest, TheListHoldsThePicturesByNameInAnyLetterCase)
{
    ClearBackgrounds();
    for (const char* name : {"b.JPG", "a.gif", "C.bmp", "notes.txt", "photo.png", "x.Jpg", "A.gif", "jpg", ".GIF"})
        WriteFile(BackgroundsPath() + name, "picture");
    QDir(BackgroundsPath()).mkdir("folder.jpg");
    StartWithPlayer();

    // By the last three letters of the name, as the folder has always been
    // read; hidden files and folders are not listed.
    const QStringList expected = {"A.gif", "a.gif", "b.JPG", "C.bmp", "jpg", "x.Jpg"};
    EXPECT_EQ(gBackgroundCount, 6);
    EXPECT_EQ(gBackgroundFiles, QStringList{QString()} + expected);
}

TEST_F(BackgroundsTest, TheStoredTableNameIsFoundInExactLetterCaseOnly)
{
    StartWithPlayer();
    gTableBackgroundName = QStringLiteral("Green Felt.bmp");
    gTableBackground = 99;
    LoadBackgroundList();
    EXPECT_EQ(gTableBackground, 4);
    EXPECT_EQ(gCurtainBackground, 3);

    gTableBackgroundName = QStringLiteral("green felt.bmp");
    gTableBackground = 2;
    LoadBackgroundList();
    EXPECT_EQ(gTableBackground, 2) << "a name that differs in letter case leaves the index as it was";

    // A list without the curtain keeps the curtain's index from before.
    QFile::remove(BackgroundsPath() + "curtainCard.jpg");
    LoadBackgroundList();
    EXPECT_EQ(gBackgroundCount, 6);
    EXPECT_EQ(gCurtainBackground, 3);
}

TEST_F(BackgroundsTest, ATilePaintsTheTableFromItsTopLeftCorner)
{
    ClearBackgrounds();
    const QImage tile = PlaceTile(40, 30);
    PutBackground("place.bmp", tile);
    StartWithPlayer();
    ASSERT_EQ(gBackgroundCount, 1);
    ASSERT_EQ(frmVorano->picTable->size(), QSize(564, 246));

    CycleBackground(kTableTarget, gTableBackground, vbKeyDown);
    EXPECT_EQ(gTableBackground, 1);
    const QImage shown = TableAsShown();
    EXPECT_EQ(TilingFault(shown, tile), "");
    // Column 15 starts at 560 and is cut after four pixels.
    EXPECT_EQ(shown.pixel(563, 0), qRgb(3, 0, 200));
    EXPECT_EQ(gTableBackgroundName, QStringLiteral("place.bmp"));

    CycleBackground(kTableTarget, gTableBackground, vbKeyDown);
    EXPECT_EQ(gTableBackground, 2) << "None";
    EXPECT_TRUE(AllOneColour(TableAsShown(), gMatColor));
}

TEST_F(BackgroundsTest, TheWindowStepsBothWaysThroughNone)
{
    StartWithPlayer();
    ASSERT_EQ(gBackgroundCount, 7);
    EXPECT_EQ(gWindowBackground, 1) << "a new player's window shows the oak boards";
    EXPECT_EQ(gTableBackground, 8) << "and the table its mat";

    CycleBackground(kWindowTarget, gWindowBackground, vbKeyUp);
    EXPECT_EQ(gWindowBackground, 8);
    EXPECT_TRUE(AllOneColour(frmVorano->Image().toImage().convertToFormat(QImage::Format_RGB32), gMatColor));
    EXPECT_EQ(gTableBackgroundName, QStringLiteral("None"));

    CycleBackground(kWindowTarget, gWindowBackground, vbKeyUp);
    EXPECT_EQ(gWindowBackground, 7);
    const QImage slate = QImage(BackgroundsPath() + "Slate.bmp").convertToFormat(QImage::Format_RGB32);
    const QImage window = frmVorano->Image().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(TilingFault(window.copy(0, 0, 400, 400), slate), "");
    EXPECT_EQ(TableAsShown().pixel(10, 10), ColorFromBgr(gMatColor).rgb()) << "the table is not the window";
}

TEST_F(BackgroundsTest, APictureThatCannotBeShownGivesTheCurtainThenTheMat)
{
    StartWithPlayer();
    const QImage curtain = QImage(BackgroundsPath() + "curtainCard.jpg").convertToFormat(QImage::Format_RGB32);

    // A picture that has gone from the folder since it was listed.
    QFile::remove(BackgroundsPath() + "Green Felt.bmp");
    gTableBackground = 3;
    CycleBackground(kTableTarget, gTableBackground, vbKeyDown);
    EXPECT_EQ(gBackgroundCount, 6) << "the folder is listed afresh";
    EXPECT_EQ(gTableBackground, 3) << "the curtain";
    EXPECT_EQ(TilingFault(TableAsShown(), curtain), "");

    // A damaged picture, and a hostile one claiming to be enormous.
    WriteFile(BackgroundsPath() + "Broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a picture"));
    QByteArray huge = ReadFile(BackgroundsPath() + "Slate.bmp");
    huge.replace(18, 8, QByteArray("\x00\x00\x01\x00\x00\x00\x01\x00", 8));   // 65536 x 65536 pixels
    WriteFile(BackgroundsPath() + "Huge.bmp", huge);
    LoadBackgroundList();
    for (const char* name : {"Broken.jpg", "Huge.bmp"}) {
        int index = static_cast<int>(gBackgroundFiles.indexOf(name));
        ApplyBackground(kWindowTarget, index);
        EXPECT_EQ(gBackgroundFiles.at(index), QStringLiteral("curtainCard.jpg")) << name;
    }

    // Without the curtain the target falls back to the plain mat, once.
    QFile::remove(BackgroundsPath() + "curtainCard.jpg");
    int index = static_cast<int>(gBackgroundFiles.indexOf("Broken.jpg"));
    ApplyBackground(kTableTarget, index);
    EXPECT_EQ(index, gBackgroundCount + 1);
    EXPECT_TRUE(AllOneColour(TableAsShown(), gMatColor));
}

TEST_F(BackgroundsTest, AnEmptyFolderLeavesOnlyTheMat)
{
    ClearBackgrounds();
    StartWithPlayer();
    EXPECT_EQ(gBackgroundCount, 0);
    EXPECT_EQ(gTableBackground, 1);
    EXPECT_EQ(gWindowBackground, 1) << "the stored window picture is gone: None";
    for (int key : {vbKeyDown, vbKeyUp}) {
        CycleBackground(kTableTarget, gTableBackground, key);
        CycleBackground(kWindowTarget, gWindowBackground, key);
        EXPECT_EQ(gTableBackground, 1);
        EXPECT_EQ(gWindowBackground, 1);
    }
    EXPECT_TRUE(AllOneColour(TableAsShown(), gMatColor));
}

TEST_F(BackgroundsTest, OnlineTheChatWindowShowsTheWindowsBackground)
{
    StartWithPlayer();
    gNetGame = 1;
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyDown);
    ASSERT_EQ(gWindowBackground, 2);
    const QImage damask = QImage(BackgroundsPath() + "Blue Damask.gif").convertToFormat(QImage::Format_RGB32);
    frmChat->resize(300, 200);
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyUp);
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyDown);
    EXPECT_EQ(TilingFault(frmChat->Image().toImage().convertToFormat(QImage::Format_RGB32), damask), "");

    gWindowBackground = 7;
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyDown);
    EXPECT_EQ(gWindowBackground, 8);
    EXPECT_EQ(frmChat->BackColor(), gMatColor);
    EXPECT_TRUE(AllOneColour(frmChat->Image().toImage().convertToFormat(QImage::Format_RGB32), gMatColor));
    frmChat.Unload();
}

TEST_F(BackgroundsTest, APlayerKeepsBothBackgroundsThroughARestart)
{
    StartWithPlayer();
    CycleBackground(kTableTarget, gTableBackground, vbKeyUp);   // back from None: Slate
    CycleBackground(kTableTarget, gTableBackground, vbKeyUp);   // Parquet
    CycleBackground(kWindowTarget, gWindowBackground, vbKeyDown);   // Blue Damask
    ASSERT_EQ(gTableBackground, 6);
    ASSERT_TRUE(CloseProgram());
    const PlayerRecord stored = PlayerRecord::FromBytes(GetRecord("players.sav", 1, 154));
    EXPECT_EQ(stored.TableBackground.trimmed(), QStringLiteral("Parquet.jpg"));
    EXPECT_EQ(stored.WindowBackground, 2);

    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gTableBackground, 6);
    EXPECT_EQ(gWindowBackground, 2);
    const QImage parquet = QImage(BackgroundsPath() + "Parquet.jpg").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(TilingFault(TableAsShown(), parquet), "");
}

TEST_F(BackgroundsTest, APlayerWhoseTablePictureIsGoneGetsTheMat)
{
    StartWithPlayer([](PlayerRecord& ann) { ann.TableBackground = QStringLiteral("Parquet.jpg"); });
    EXPECT_EQ(gTableBackground, 6);
    ASSERT_TRUE(CloseProgram());

    // Another player's picture must not stay behind for a player whose own one is gone.
    QFile::remove(BackgroundsPath() + "Parquet.jpg");
    ResetGameState();
    gTableBackground = 2;
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gBackgroundCount, 6);
    EXPECT_EQ(gTableBackground, 7);
    EXPECT_TRUE(AllOneColour(TableAsShown(), gMatColor));
}

// The table and the window with two backgrounds, for a person to look at.
TEST_F(BackgroundsTest, PicturesOfTheTable)
{
    StartWithPlayer();
    frmVorano->resize(1024, 740);
    const struct {
        int table, window;
        const char* file;
    } looks[] = {{4, 1, "table-felt-on-oak.png"}, {5, 3, "table-marble-on-curtain.png"}};
    for (const auto& look : looks) {
        gTableBackground = look.table;
        gWindowBackground = look.window;
        ApplyBackground(kTableTarget, gTableBackground);
        ApplyBackground(kWindowTarget, gWindowBackground);
        const QImage shot = frmVorano->grab().toImage();
        EXPECT_TRUE(shot.save(PictureFolder() + "/" + look.file));
        EXPECT_EQ(TilingFault(TableAsShown(), QImage(BackgroundsPath() + gBackgroundFiles.at(look.table))
                                                  .convertToFormat(QImage::Format_RGB32)),
                  "");
    }
}
