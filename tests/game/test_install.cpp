// The installer: the user's folder it lays down, its entry in the desktop's
// application menu with the icon, what it makes of the files it finds, and
// the game running meanwhile.

#include "game/frmVorano.h"
#include "game/modRecords.h"
#include "platform/RecordFile.h"
#include "platform/Wait.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// "backup.sav" holds records of 1276 bytes; the tutorial's positions are records 31 to 40.
constexpr int kGameRecordLength = 1276;
// Record numbers start at 1, so record 31 begins at byte 30 * 1276 = 38280 of the backup file.
constexpr int kFirstTutorialRecord = 31;
constexpr int kTutorialRecords = 10;

// The tutorial's positions as they ship beside the program.
QByteArray ShippedPosition(int i)
{
    // The static keeps the shipped file in memory after the first call. Its positions are counted
    // from 0, unlike the records: i = 7 starts at byte 8932 and belongs to record 38.
    static const QByteArray shipped = ReadFile(QStringLiteral(VERRANO_STAGE_DIR "/Data/TutorialPositions.sav"));
    return shipped.mid(qsizetype(i) * kGameRecordLength, kGameRecordLength);
}

// A record of the player's own, every byte the same.
QByteArray OwnRecord(char fill) { return QByteArray(kGameRecordLength, fill); }

struct InstallerRun {
    // Stays at -1 unless the installer ended normally, so a crash cannot pass for one of its own
    // exit codes, 0 or 1.
    int exitCode = -1;
    QString out, err;
};

// Runs the staged installer for the test's home with these arguments.
InstallerRun RunInstaller(const QStringList& arguments = {})
{
    // No environment is set, so the installer inherits the test's own. The arguments go over as a
    // list without a shell, so blanks in them need no quoting.
    QProcess installer;
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), arguments);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow. On a timeout the run goes on and the caller sees the failed
    // expectation.
    EXPECT_TRUE(installer.waitForFinished(30000));
    return {installer.exitStatus() == QProcess::NormalExit ? installer.exitCode() : -1,
            QString::fromUtf8(installer.readAllStandardOutput()), QString::fromUtf8(installer.readAllStandardError())};
}

} // namespace

class InstallTest : public GameTest {
protected:
    // The paths are put together from the test's home at each call, in the places where Linux
    // desktops look for a user's own menu entries and icons.
    QString EntryPath() const { return home_.DataHome() + QStringLiteral("/applications/verrano.desktop"); }
    QString IconPath() const { return home_.DataHome() + QStringLiteral("/icons/hicolor/256x256/apps/verrano.png"); }
    QString Base() const { return home_.DataHome() + QStringLiteral("/Brindlow/Verrano"); }
    QString BackupPath() const { return DataPath() + QStringLiteral("backup.sav"); }
};

TEST_F(InstallTest, TheGameAppearsInTheApplicationMenuWithItsIcon)
{
    RunInstaller();
    QFile icon(QStringLiteral(":/PICTURE/icon"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadFile(IconPath()), icon.readAll()) << "the program's own icon";

    // A desktop entry has the form of an INI file, so QSettings can read single keys from it.
    QSettings entry(EntryPath(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value("Type").toString(), QStringLiteral("Application"));
    EXPECT_EQ(entry.value("Name").toString(), QStringLiteral("Verrano"));
    EXPECT_EQ(entry.value("Exec").toString(), QStringLiteral(VERRANO_STAGE_DIR "/verrano"));
    EXPECT_EQ(entry.value("Icon").toString(), IconPath());
    // The categories are looked up in the raw bytes, because an INI reader can take a semicolon
    // for the start of a comment and cut the value short.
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
    // The replacement depends on the entry holding exactly this line. The second run must then see
    // that the entry differs from what the installer wrote, and leave it byte for byte as the user
    // has it.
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
    // Copies the files at the top of the stage folder and not its subfolders, which is enough for
    // the installer to run from the new place and write the entry.
    for (const QString& file : QDir(QStringLiteral(VERRANO_STAGE_DIR)).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(VERRANO_STAGE_DIR "/") + file, folder + '/' + file)) << file.toStdString();
    QProcess installer;
    // Started by hand because RunInstaller is tied to the stage folder, and the entry has to name
    // the folder the installer was started from.
    installer.start(folder + QStringLiteral("/verrano-install"), {});
    ASSERT_TRUE(installer.waitForFinished(30000));
    ASSERT_EQ(installer.exitCode(), 0);
    EXPECT_TRUE(ReadFile(EntryPath()).contains("\nExec=\"" + folder.toUtf8() + "/verrano\"\n"))
        << "quoted for the blank";

    // Installed again from the build's folder, the entry follows.
    RunInstaller();
    // Opened after the second run, so the settings are read from the rewritten entry. It differs
    // from what this run would write, yet it is updated, since it still is as an installer left
    // it.
    QSettings entry(EntryPath(), QSettings::IniFormat);
    EXPECT_EQ(entry.value("Desktop Entry/Exec").toString(), QStringLiteral(VERRANO_STAGE_DIR "/verrano"));
}

TEST_F(InstallTest, TheChatsPicturesAndSoundsArriveAndAUsersOwnFileIsKept)
{
    RunInstaller();
    const QString user = home_.DataHome() + QStringLiteral("/Brindlow/Verrano/User/");
    for (const char* face : {"Wink", "Angry", "Grinning", "Embarrassed", "Mischievous", "Sad", "Begging", "Crying"}) {
        const QString path = user + QStringLiteral("Icons/") + QLatin1String(face) + QStringLiteral(".gif");
        // Loading the picture shows more than that the file exists: an image that cannot be
        // decoded is null.
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }
    EXPECT_EQ(QImage(user + QStringLiteral("Avatars/avatar.jpg")).size(), QSize(128, 128));
    const QByteArray slap = ReadFile(user + QStringLiteral("Sounds/slap.wav"));
    // A plain WAV header takes 44 bytes, so a longer file has sound data behind it. The header
    // carries RIFF at byte 0 and WAVE at byte 8.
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

TEST_F(InstallTest, HelpSaysWhatItDoesAndAnUnknownArgumentIsRefusedBothInstallingNothing)
{
    // The last case shows that the arguments are checked before help is given: an unknown one
    // after --help turns the run into a refusal with exit code 1.
    const struct {
        QStringList arguments;
        int exitCode;
        QString says;   // on the standard output for help, else on the standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: verrano-install [--help]"},
        {{"--frobnicate"}, 1, "verrano-install: unknown argument \"--frobnicate\""},
        {{"/home/ann"}, 1, "verrano-install: unknown argument \"/home/ann\""},
        {{"--help", "-x"}, 1, "verrano-install: unknown argument \"-x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const InstallerRun run = RunInstaller(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE((c.exitCode == 0 ? run.out : run.err).contains(c.says)) << run.out.toStdString() << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("is installed"));
        // The cases share one home, so a folder made by an earlier case would fail the later ones
        // too.
        EXPECT_FALSE(QFile::exists(home_.DataHome() + QStringLiteral("/Brindlow"))) << "no folder is made";
        EXPECT_FALSE(QFile::exists(EntryPath()));
    }
    const InstallerRun help = RunInstaller({"--help"});
    EXPECT_TRUE(help.out.contains("\n  " + Base() + "\n")) << "it names the folder it would set up";
    EXPECT_TRUE(help.err.isEmpty());
}

TEST_F(InstallTest, SomethingOtherThanAFileWhereAFileGoesFailsAndSaysWhere)
{
    // A complete installation comes first, so that each path below exists as a file before a
    // folder takes its place.
    ASSERT_EQ(RunInstaller().exitCode, 0);
    const QString paths[] = {
        DataPath() + QStringLiteral("players.sav"),
        BackupPath(),
        UserPath() + QStringLiteral("Icons/Wink.gif"),
        EntryPath(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        const InstallerRun run = RunInstaller();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("verrano-install: " + path + " is not a file")) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("is installed")) << run.out.toStdString();
        EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder stays as it was";

        // rmdir removes empty folders only, so its success also shows that the installer put
        // nothing inside.
        ASSERT_TRUE(QDir().rmdir(path));
        EXPECT_EQ(RunInstaller().exitCode, 0) << "once it is out of the way";
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
}

TEST_F(InstallTest, TheTutorialsPositionsGoIntoTheOpenFileInPlaceBesideThePlayersOwnRecords)
{
    ASSERT_EQ(RunInstaller().exitCode, 0);
    int lastShipped = 0;
    // A shipped position counts as empty when its 1276 bytes are zeros. The last one that is not
    // must lie before record 38, since the test needs 38 as the damaged record that no shipped
    // position replaces.
    for (int i = 0; i < kTutorialRecords; ++i)
        if (ShippedPosition(i).count('\0') != kGameRecordLength)
            lastShipped = kFirstTutorialRecord + i;
    ASSERT_LT(lastShipped, 38) << "record 38 ships empty";
    // A "backup.sav" with a saved game in slot 1, a position of the player's
    // own at 35, and at 33 and 38 records that fail the record check: a
    // damaged position is missing as well. The other tutorial records are empty.
    ASSERT_TRUE(QFile::remove(BackupPath()));
    GameRecord own = EmptyGame();
    own.Description = QStringLiteral("My own position").leftJustified(30);
    // The file stays open here while the installer runs. Were the file replaced by a new one, this
    // handle would go on reading and writing the old one, and the later Put would be lost to the
    // player.
    RecordFile held;   // open the way the game keeps it open
    held.Open(BackupPath(), kGameRecordLength);
    held.Put(1, OwnRecord('\x11'));
    held.Put(33, OwnRecord('\x33'));
    held.Put(35, own.ToBytes());
    held.Put(38, OwnRecord('\xFF'));
    const FileOnDisk before = OnDisk(BackupPath());

    const InstallerRun run = RunInstaller();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(OnDisk(BackupPath()).inode, before.inode) << "the file is changed in place, not replaced";
    EXPECT_EQ(held.Get(1), OwnRecord('\x11')) << "a saved game is no tutorial position";
    for (int i = 0; i < kTutorialRecords; ++i) {
        const int n = kFirstTutorialRecord + i;
        // Record 35 keeps the player's position, and the others must equal what ships. For 38 that
        // means the damaged bytes turn into zeros; 39 and 40 lie past the end of the file and must
        // read as empty.
        EXPECT_EQ(held.Get(n), n == 35 ? own.ToBytes() : ShippedPosition(i)) << "record " << n;
    }
    // Record 38 was the last one put before the run, so the size stays at 38 * 1276 = 48488 bytes,
    // although the tutorial's range runs to 40.
    EXPECT_EQ(QFileInfo(BackupPath()).size(), 38 * kGameRecordLength)
        << "the file grows by the positions it gets, and no further";

    // What the open file gets afterwards reaches the disk.
    held.Put(2, OwnRecord('\x22'));
    held.Close();
    EXPECT_EQ(ReadFile(BackupPath()).mid(kGameRecordLength, kGameRecordLength), OwnRecord('\x22'));
}

TEST_F(InstallTest, AHugeSparseBackupIsNeitherReadWholeNorFilledIn)
{
    ASSERT_EQ(RunInstaller().exitCode, 0);
    // A gibibyte of zeros that takes no room on the disk.
    constexpr qint64 kSize = qint64(1) << 30;
    {
        QFile backup(BackupPath());
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Growing an emptied file by resize leaves a hole that reads as zeros. An installer that
        // read the whole file, or wrote it out again, would handle a gibibyte for ten records.
        ASSERT_TRUE(backup.resize(kSize));
    }
    const FileOnDisk before = OnDisk(BackupPath());
    // The rest means something only on a file system that keeps holes, so the test stops here if a
    // mebibyte or more is allocated already.
    ASSERT_LT(before.allocated, 1 << 20) << "the file system keeps sparse files";

    const InstallerRun run = RunInstaller();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const FileOnDisk after = OnDisk(BackupPath());
    EXPECT_EQ(after.inode, before.inode) << "written in place";
    // Ten records are 12760 bytes, so the limit of a mebibyte leaves ample room for the file
    // system's blocks.
    EXPECT_LT(after.allocated, 1 << 20) << "only the tutorial's records were written";
    EXPECT_EQ(QFileInfo(BackupPath()).size(), kSize);
    RecordFile backup;
    backup.Open(BackupPath(), kGameRecordLength);
    for (int i = 0; i < kTutorialRecords; ++i)
        EXPECT_EQ(backup.Get(kFirstTutorialRecord + i), ShippedPosition(i)) << "record " << kFirstTutorialRecord + i;
    const QByteArray empty(kGameRecordLength, '\0');
    // Records 30 and 41 are the neighbours of the tutorial's range and would show a write that is
    // off by one.
    EXPECT_EQ(backup.Get(30), empty);
    EXPECT_EQ(backup.Get(41), empty);
    // 1073741824 / 1276 gives 841490, the last whole record; it ends 584 bytes before the end of
    // the file.
    EXPECT_EQ(backup.Get(int32_t(kSize / kGameRecordLength)), empty);
}

TEST_F(InstallTest, WhileTheGameRunsForThePlayerTheInstallerChangesNothing)
{
    ASSERT_EQ(RunInstaller().exitCode, 0);
    AddCurrentPlayer("Ann");
    // The tutorial's records are empty: an installer would fill them in.
    ASSERT_TRUE(QFile::remove(BackupPath()));
    PutRecord("backup.sav", 1, OwnRecord('\x11'));

    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the game run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano"), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    // The game is up once it has written its sound files.
    ASSERT_TRUE(WaitUntil([&] {
        return QDir(DataPath()).entryList({QStringLiteral("*.tmp")}, QDir::Files).size() ==
               qsizetype(SoundResourceNumbers().size());
    }, 30));
    // This object reads the lock's details and does not take the lock; taking it would put the
    // test in the game's place.
    QLockFile lock(Base() + QStringLiteral("/verrano.lock"));
    qint64 holder = 0;
    QString host, app;
    ASSERT_TRUE(lock.getLockInfo(&holder, &host, &app));
    ASSERT_EQ(holder, game.processId()) << "the game holds its lock";

    // The bytes and the inode are both kept, so that neither a change in place nor a replacement
    // by an equal copy goes unseen.
    const QByteArray backup = ReadFile(BackupPath());
    const FileOnDisk before = OnDisk(BackupPath());
    const QByteArray players = ReadFile(DataPath() + QStringLiteral("players.sav"));
    const InstallerRun run = RunInstaller();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("verrano-install: Verrano is running for this user; close it, then run "
                                      "verrano-install again. Nothing was changed.\n"));
    EXPECT_FALSE(run.out.contains("is installed"));
    EXPECT_EQ(ReadFile(BackupPath()), backup);
    EXPECT_EQ(OnDisk(BackupPath()).inode, before.inode);
    EXPECT_EQ(ReadFile(DataPath() + QStringLiteral("players.sav")), players);
    EXPECT_EQ(game.state(), QProcess::Running) << "the game is not disturbed";
    ASSERT_TRUE(lock.getLockInfo(&holder, &host, &app));
    EXPECT_EQ(holder, game.processId()) << "and keeps its lock";

    // Once the game has gone (its lock left behind), the installer does its work.
    game.kill();
    ASSERT_TRUE(game.waitForFinished(10000));
    const InstallerRun after = RunInstaller();
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_EQ(GetRecord("backup.sav", kFirstTutorialRecord, kGameRecordLength), ShippedPosition(0));
    EXPECT_EQ(GetRecord("backup.sav", 1, kGameRecordLength), OwnRecord('\x11'));
    EXPECT_FALSE(QFile::exists(Base() + QStringLiteral("/verrano.lock"))) << "the installer lets its lock go";
}
