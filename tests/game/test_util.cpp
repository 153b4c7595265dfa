/*
 * Checks the game's small utilities from outside: waiting, file lookup, copying a resource to
 * disk, delays, folders, number text and the handling of run-time errors. Tests that touch files
 * or program state run on the fixture, whose home_ gives them a folder of their own, while the
 * purely arithmetic ones use plain TEST. Expected values are written out by hand, except for the
 * extracted sounds, which are compared with LoadResourceBytes.
 */
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Resources.h"
#include "platform/RuntimeError.h"
#include "platform/Wait.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using UtilTest = HomeTest;

TEST_F(UtilTest, PauseReturnsAtOnceWhileClosing)
{
    SetTimeScale(1);
    // With -1 here Pause(5) has to come back within 100 ms instead of 5000. The flag goes back to
    // 0 before the second wait, which would otherwise be cut short too.
    gClosing = -1;
    QElapsedTimer t;
    t.start();
    Pause(5);
    EXPECT_LT(t.elapsed(), 100);
    gClosing = 0;
    t.restart();
    Pause(0.1F);
    EXPECT_GE(t.elapsed(), 95) << "a wait of 0.1 s is honoured";
    SetTimeScale(0);
}

TEST_F(UtilTest, FileExistsOfFilesFoldersAndPatterns)
{
    const QString root = home_.Root();
    WriteFile(root + "/Data/~106.tmp", "x");
    const struct {
        QString path;
        int expected;
    } cases[] = {
        {root + "/Data", -1},
        {root + "/Data/", -1},
        {root + "/Data/~106.tmp", -1},
        {root + "/Data/*.tmp", -1},
        {root + "/Data/~1??.tmp", -1},
        {root + "/Data/*.wav", 0},
        {root + "/Data/players.sav", 0},
        {root + "/Missing/*.tmp", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path.toStdString();
}

TEST_F(UtilTest, ExtractResourceFileWritesTheSound)
{
    const QString path = home_.Root() + "/~106.tmp";
    ASSERT_EQ(ExtractResourceFile(106, "SOUND", path), 0);
    EXPECT_EQ(ReadFile(path), *LoadResourceBytes(106, "SOUND"));
}

TEST_F(UtilTest, ExtractResourceFileOfAnUnknownNumberFailsAndWritesNothing)
{
    const QString path = home_.Root() + "/~999.tmp";
    EXPECT_EQ(ExtractResourceFile(999, "SOUND", path), errResourceNotFound);
    EXPECT_FALSE(QFile::exists(path));
    // Here the resource exists but the folder does not, so the failure comes from writing. Only a
    // nonzero result is required, not a particular code.
    EXPECT_NE(ExtractResourceFile(106, "SOUND", home_.Root() + "/no/such/folder/x.tmp"), 0);
}

TEST_F(UtilTest, ExtractResourceFileMakesTheFileAfresh)
{
    const QByteArray sound = *LoadResourceBytes(110, "SOUND");
    const QString path = home_.Root() + "/~110.tmp";

    // A longer file of that name leaves no tail behind.
    WriteFile(path, QByteArray(sound.size() + 100, 'Z'));
    // Writing over the old bytes without truncating would leave 100 Z's after the sound.
    ASSERT_EQ(ExtractResourceFile(110, "SOUND", path), 0);
    EXPECT_EQ(ReadFile(path), sound);

    // A link of that name is replaced, and what it pointed to is left alone.
    const QString users = home_.Root() + "/letter.txt";
    WriteFile(users, "Dear Ann");
    // QFile::link does not replace an existing file, so the name must be free first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(users, path));
    ASSERT_EQ(ExtractResourceFile(110, "SOUND", path), 0);
    EXPECT_EQ(ReadFile(users), QByteArray("Dear Ann"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadFile(path), sound);

    // So is a link that points nowhere.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(home_.Root() + "/nothing-here", path));
    ASSERT_EQ(ExtractResourceFile(110, "SOUND", path), 0);
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(QFile::exists(home_.Root() + "/nothing-here"));
    EXPECT_EQ(ReadFile(path), sound);
}

TEST(Util, ThinkDelayBySpeed)
{
    // The index is the speed, so speed 3 gives 0.7; both 0 and 7 give no delay, as does -1, which
    // lies outside the table.
    const float expected[] = {0.0F, 1.5F, 1.0F, 0.7F, 0.5F, 0.3F, 0.1F, 0.0F};
    for (int speed = 0; speed <= 7; ++speed)
        EXPECT_FLOAT_EQ(ThinkDelay(speed), expected[speed]) << speed;
    EXPECT_FLOAT_EQ(ThinkDelay(-1), 0.0F);
}

TEST_F(UtilTest, AppDataFolderFollowsTheUsersDataHome)
{
    EXPECT_EQ(GetAppDataFolder(), home_.DataHome() + "/Brindlow/Verrano");
    qputenv("XDG_DATA_HOME", "");
    // The second answer differs within one run, so the folder must be worked out at each call and
    // not remembered.
    EXPECT_EQ(GetAppDataFolder(), home_.Root() + "/.local/share/Brindlow/Verrano");
}

TEST(Util, StrPutsABlankBeforeNumbersThatAreNotNegative)
{
    EXPECT_EQ(Str(53), QStringLiteral(" 53"));
    EXPECT_EQ(Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(Str(-1), QStringLiteral("-1"));
}

TEST_F(UtilTest, ARunTimeErrorInAHandlerIsShownInTheProblemBoxAndTheProgramGoesOn)
{
    // The answer is scripted before the error is raised, because the box comes up inside
    // RunHandler.
    DialogScript::AnswerButton(vbOK);
    bool after = false;
    RunHandler([] { RaiseError(errPermissionDenied); });
    // Reached only if RunHandler returns normally; an error that escaped it would skip this line.
    after = true;
    const auto& shown = DialogScript::Log();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().prompt, QStringLiteral("Here's the problem:\r\nError  70\r\n: Permission denied"));
    EXPECT_EQ(shown.back().style, vbExclamation);
    EXPECT_TRUE(after);
}
