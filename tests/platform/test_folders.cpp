/*
 * Checks that the folder lookups follow the environment, and that path patterns match and delete
 * the right entries. The tests work under the home that the HomeTest fixture provides as home_ and
 * create their own files there. Matching accepts folders and hidden entries, while deleting takes
 * files only and returns how many went.
 */
#include "platform/Folders.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

class FoldersTest : public HomeTest {
protected:
    // The paths in the tests add a further folder, also called Data, beneath this one.
    QString Data() const { return home_.DataHome(); }
};

TEST_F(FoldersTest, SpecialFoldersFollowTheEnvironment)
{
    EXPECT_EQ(UserDataFolder(), home_.DataHome());
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(ProgramFolder().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(DocumentsFolder().startsWith(home_.Root())) << DocumentsFolder().toStdString();
}

TEST_F(FoldersTest, UserDataFolderDefaultsUnderHome)
{
    // Environment variables belong to the whole process, so both are saved and put back. The
    // checks in between use EXPECT, which carries on after a failure, so the restoring lines still
    // run.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the folder is derived from HOME, which still points at the test's
    // root.
    EXPECT_EQ(UserDataFolder(), home_.Root() + QStringLiteral("/.local/share"));
    const QByteArray savedHome = qgetenv("HOME");
    qunsetenv("HOME");
    EXPECT_EQ(UserDataFolder(), QString()) << "neither variable: it cannot be told";
    qputenv("HOME", savedHome);
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_FALSE(QDir(home_.Root() + QStringLiteral("/.local/share")).exists()) << "nothing is created";
}

TEST_F(FoldersTest, PathMatchesFilesFoldersAndWildcards)
{
    WriteFile(Data() + "/Data/players.sav", "x");
    WriteFile(Data() + "/Data/a b.tmp", "x");
    WriteFile(Data() + "/Data/.hidden.tmp", "x");
    QDir().mkpath(Data() + "/Data/Avatars");

    const struct {
        const char* path;
        bool matches;
    } cases[] = {
        {"/Data/players.sav", true},    // a file
        {"/Data/Avatars", true},        // a folder
        {"/Data/Avatars/", true},
        {"/Data/*.tmp", true},          // a wildcard with a match
        {"/Data/a?b.tmp", true},
        {"/Data/Ava*", true},           // folders match too
        {"/Data/.hid*", true},          // hidden entries too
        {"/Data/*.wav", false},         // a wildcard matching nothing
        {"/Data/*.TMP", false},         // case-sensitive
        {"/Data/chat.sav", false},      // missing
        {"/Nowhere/*.sav", false},      // missing folder
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathMatches(Data() + QString::fromLatin1(c.path)), c.matches) << c.path;
    // An empty path matches nothing.
    EXPECT_FALSE(PathMatches(QString()));
}

TEST_F(FoldersTest, DeleteMatchingDeletesMatchingFilesOnly)
{
    WriteFile(Data() + "/Data/one.tmp", "1");
    WriteFile(Data() + "/Data/two words.tmp", "2");
    WriteFile(Data() + "/Data/keep.sav", "3");
    // This folder fits the pattern too, so a count of 2 below shows that it was passed over.
    QDir().mkpath(Data() + "/Data/folder.tmp");

    EXPECT_EQ(DeleteMatching(Data() + "/Data/*.tmp"), 2);
    EXPECT_FALSE(QFile::exists(Data() + "/Data/one.tmp"));
    EXPECT_FALSE(QFile::exists(Data() + "/Data/two words.tmp"));
    EXPECT_TRUE(QFile::exists(Data() + "/Data/keep.sav"));
    EXPECT_TRUE(QDir(Data() + "/Data/folder.tmp").exists()) << "folders are never deleted";
    // Only the folder still fits the pattern now, and it does not count. A missing folder likewise
    // gives 0 rather than an error.
    EXPECT_EQ(DeleteMatching(Data() + "/Data/*.tmp"), 0);
    EXPECT_EQ(DeleteMatching(Data() + "/Missing/*.tmp"), 0);

    EXPECT_EQ(DeleteMatching(Data() + "/Data/keep.sav"), 1) << "a plain name deletes that file";
    EXPECT_FALSE(QFile::exists(Data() + "/Data/keep.sav"));
}
