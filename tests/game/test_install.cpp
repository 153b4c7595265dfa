// The installer's entry in the desktop's application menu, with the icon.

#include "tests/game/GameFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class InstallTest : public GameTest {
protected:
    QString EntryPath() const { return home_.DataHome() + QStringLiteral("/applications/verrano.desktop"); }
    QString IconPath() const { return home_.DataHome() + QStringLiteral("/icons/hicolor/256x256/apps/verrano.png"); }
};

TEST_F(InstallTest, TheGameAppearsInTheApplicationMenuWithItsIcon)
{
    RunInstaller();
    QFile icon(QStringLiteral(":/PICTURE/icon"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFile(IconPath()), icon.readAll()) << "the program's own icon";

    QSettings entry(EntryPath(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value("Type").toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value("Name").toString(), QStringLiteral("Verrano"));
    EXPECT_EQ(entry.value("Exec").toString(), QStringLiteral(VERRANO_STAGE_DIR "/verrano"));
    EXPECT_EQ(entry.value("Icon").toString(), IconPath());
    EXPECT_TRUE(ReadFile(EntryPath()).contains("\nCategories=Game;CardGame;\n"));
}

TEST_F(InstallTest, RunningItAgainKeepsTheEntryAndNeverOverwritesOneTheUserChanged)
{
    RunInstaller();
    const QByteArray written = ReadFile(EntryPath());
    ASSERT_FALSE(written.isEmpty());
    RunInstaller();
    EXPECT_EQ(ReadFile(EntryPath()), written);

    // The user renames the game in the menu and hides it from another desktop.
    QByteArray changed = written;
    changed.replace("Name=Verrano\n", "Name=Verrano (cards)\nNotShowIn=KDE;\n");
    WriteFile(EntryPath(), changed);
    RunInstaller();
    EXPECT_EQ(ReadFile(EntryPath()), changed);

    // A removed entry and icon come back.
    QFile::remove(EntryPath());
    QFile::remove(IconPath());
    RunInstaller();
    EXPECT_EQ(ReadFile(EntryPath()), written);
    EXPECT_TRUE(QFile::exists(IconPath()));
}

TEST_F(InstallTest, AnUnchangedEntryFollowsTheProgramWhenItMoves)
{
    // The program installed from a folder whose name has a blank in it.
    QTemporaryDir moved;
    const QString folder = moved.path() + QStringLiteral("/my games");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& file : QDir(QStringLiteral(VERRANO_STAGE_DIR)).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(VERRANO_STAGE_DIR "/") + file, folder + '/' + file)) << file.toStdString();
    QProcess installer;
    installer.start(folder + QStringLiteral("/verrano-install"), {});
    ASSERT_TRUE(installer.waitForFinished(30000));
    ASSERT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(ReadFile(EntryPath()).contains("\nExec=\"" + folder.toUtf8() + "/verrano\"\n"))
        << "quoted for the blank";

    // Installed again from the build's folder, the entry follows.
    RunInstaller();
    QSettings entry(EntryPath(), QSettings::IniFormat);
    EXPECT_EQ(entry.value("Desktop Entry/Exec").toString(), QStringLiteral(VERRANO_STAGE_DIR "/verrano"));
}

TEST_F(InstallTest, TheChatsPicturesAndSoundsArriveAndAUsersOwnFileIsKept)
{
    RunInstaller();
    const QString user = home_.DataHome() + QStringLiteral("/Brindlow/Verrano/User/");
    for (const char* face : {"Wink", "Angry", "Grinning", "Embarrassed", "Mischievous", "Sad", "Begging", "Crying"}) {
        const QString path = user + QStringLiteral("Icons/") + QLatin1String(face) + QStringLiteral(".gif");
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    EXPECT_EQ(QImage(user + QStringLiteral("Avatars/avatar.jpg")).size(), QSize(128, 128));
    const QByteArray slap = ReadFile(user + QStringLiteral("Sounds/slap.wav"));
    ASSERT_GT(slap.size(), 44);
    EXPECT_TRUE(slap.startsWith("RIFF") && slap.mid(8, 4) == "WAVE");
    EXPECT_GE(QDir(user + QStringLiteral("Sounds")).entryList(QStringList{QStringLiteral("*.wav")}).size(), 3);

    // The player's own slap and emoticon stay as they are.
    WriteFile(user + QStringLiteral("Sounds/slap.wav"), "my own slap");
    WriteFile(user + QStringLiteral("Icons/Wink.gif"), "my own wink");
    QFile::remove(user + QStringLiteral("Icons/Sad.gif"));
    RunInstaller();
    EXPECT_EQ(ReadFile(user + QStringLiteral("Sounds/slap.wav")), QByteArray("my own slap"));
    EXPECT_EQ(ReadFile(user + QStringLiteral("Icons/Wink.gif")), QByteArray("my own wink"));
    EXPECT_FALSE(QImage(user + QStringLiteral("Icons/Sad.gif")).isNull()) << "a removed file comes back";
}
