/*
 * Checks that only one copy at a time can hold a folder, using the file verrano.lock inside it.
 * AnotherCopyRunning() both asks and acts: when it answers false for an existing folder, the
 * caller holds the lock from then on, so the order of calls decides every result. Several
 * SingleInstance objects in one process play the separate copies, and plain QLockFile objects
 * forge, inspect or hold the lock from outside.
 */
#include "platform/SingleInstance.h"
#include "tests/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The number of a process that has ended: a child that is started, waited
// for and reaped.
qint64 DeadPid()
{
    QProcess child;
    child.start(QStringLiteral("/bin/true"), {});
    if (!child.waitForStarted(10000))
        return 0;
    // Read while the child is still known to QProcess, which reports 0 once the process has
    // finished.
    const qint64 pid = child.processId();
    child.waitForFinished(10000);
    return pid;
}

} // namespace

TEST(SingleInstance, ASecondCopyInTheSameFolderIsRefusedWhileTheFirstRuns)
{
    QTemporaryDir folder;
    SingleInstance first;
    EXPECT_FALSE(first.AnotherCopyRunning(folder.path()));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("verrano.lock"))));

    SingleInstance second;
    EXPECT_TRUE(second.AnotherCopyRunning(folder.path()));

    first.Release();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("verrano.lock"))));
    // The copy refused above asks again and now takes the lock itself.
    EXPECT_FALSE(second.AnotherCopyRunning(folder.path())) << "free again once the first copy lets go";
}

TEST(SingleInstance, AnotherFolderIsFree)
{
    QTemporaryDir one, two;
    SingleInstance a, b;
    EXPECT_FALSE(a.AnotherCopyRunning(one.path()));
    EXPECT_FALSE(b.AnotherCopyRunning(two.path())) << "two users, or two test homes, each run a copy";
}

TEST(SingleInstance, AMissingFolderIsNotGuarded)
{
    QTemporaryDir root;
    const QString missing = root.filePath(QStringLiteral("Brindlow/Verrano"));
    SingleInstance a;
    EXPECT_FALSE(a.AnotherCopyRunning(missing));
    EXPECT_FALSE(QDir(missing).exists()) << "nothing is created";
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir folder;
    const QString lockPath = folder.filePath(QStringLiteral("verrano.lock"));

    // A lock file exactly as QLockFile writes it, but naming a process that
    // has ended (taken from a real lock, so every line but the number is right).
    QByteArray contents;
    {
        QTemporaryDir scratch;
        QLockFile real(scratch.filePath(QStringLiteral("x.lock")));
        ASSERT_TRUE(real.tryLock(0));
        // Must be read inside this block, because QLockFile removes its file when it unlocks.
        contents = ReadFile(scratch.filePath(QStringLiteral("x.lock")));
    }
    const qint64 dead = DeadPid();
    ASSERT_GT(dead, 0);
    const qsizetype eol = contents.indexOf('\n');
    ASSERT_GT(eol, 0) << contents.constData();
    // The process number is the first line; everything from the first line break on is kept, so
    // the lock still names this machine, the only one whose processes QLockFile can check.
    WriteFile(lockPath, QByteArray::number(dead) + contents.mid(eol));

    // The probe never locks; it only reads who the file names, before and after the takeover.
    QLockFile probe(lockPath);
    qint64 pid = 0;
    QString host, app;
    ASSERT_TRUE(probe.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, dead);

    SingleInstance next;
    EXPECT_FALSE(next.AnotherCopyRunning(folder.path())) << "a stale lock does not keep the program out";
    ASSERT_TRUE(probe.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "the lock is ours now";
    SingleInstance other;
    EXPECT_TRUE(other.AnotherCopyRunning(folder.path()));
}

TEST(SingleInstance, ALockOfALiveProcessIsRespected)
{
    QTemporaryDir folder;
    // The test process itself holds this lock, so the number in the file belongs to a running
    // process.
    QLockFile held(folder.filePath(QStringLiteral("verrano.lock")));
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance copy;
    EXPECT_TRUE(copy.AnotherCopyRunning(folder.path()));
    held.unlock();
    EXPECT_FALSE(copy.AnotherCopyRunning(folder.path()));
}
