/*
 * Writes and reads files of fixed-length records and compares the raw bytes on disk with what the
 * record calls report. The first tests cover offsets, gaps, padding and files shared by two
 * readers, the next ones the numbered channels, which hold open record files for the whole
 * program. The last ones make writes fail half way, by a size limit or a full disk, and check that
 * the file has its old content again. Records are numbered from 1, so record n starts at byte (n -
 * 1) times the record length.
 */
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordFileTest : public ::testing::Test {
protected:
    // Channels outlive a test, so they are closed here, before the temporary folder is removed and
    // before another test counts on free numbers.
    void TearDown() override { CloseAllChannels(); }
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(RecordFileTest, RecordsLieAtTheirOffsetsAndGapsAreWrittenAsZeros)
{
    RecordFile f;
    f.Open(PathOf("a.sav"), 4);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.RecordCount(), 0);
    f.Put(1, "ABCD");
    // Record 3 starts at byte 8 while the file ends at 4, so the write must also fill bytes 4 to
    // 7.
    f.Put(3, "WXYZ");
    EXPECT_EQ(f.RecordCount(), 3);
    EXPECT_EQ(ReadFile(PathOf("a.sav")), QByteArray("ABCD\0\0\0\0WXYZ", 12)) << "record 2 is zeros on disk";
    EXPECT_EQ(f.Get(2), QByteArray(4, '\0'));
    EXPECT_EQ(f.Get(3), QByteArray("WXYZ"));
}

TEST_F(RecordFileTest, ReadsPastTheEndGiveZerosAndAShortLastRecordIsPadded)
{
    WriteFile(PathOf("short.sav"), QByteArray("ABCDEF"));
    RecordFile f;
    f.Open(PathOf("short.sav"), 4);
    // The count rounds up: six bytes in records of four make two, the second of them begun but not
    // complete.
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(f.Get(2), QByteArray("EF\0\0", 4));
    EXPECT_EQ(f.Get(3), QByteArray(4, '\0'));
    EXPECT_EQ(f.Get(1000), QByteArray(4, '\0'));
    EXPECT_EQ(ReadFile(PathOf("short.sav")), QByteArray("ABCDEF")) << "reading never grows the file";
}

// A piece shorter than a record at the end of a file is no record for a
// reader of whole records, and a write past it makes no record of it.
TEST_F(RecordFileTest, APieceAfterTheLastWholeRecordIsNoRecord)
{
    WriteFile(PathOf("piece.sav"), QByteArray("ABCDEF"));
    RecordFile f;
    f.Open(PathOf("piece.sav"), 4);
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(f.WholeRecordCount(), 1);
    EXPECT_EQ(f.GetWhole(1), QByteArray("ABCD"));
    EXPECT_EQ(f.GetWhole(2), QByteArray(4, '\0')) << "the piece reads as a record never written";
    EXPECT_EQ(f.GetWhole(3), QByteArray(4, '\0'));
    EXPECT_EQ(ReadFile(PathOf("piece.sav")), QByteArray("ABCDEF")) << "reading changes nothing";

    // Record 3 starts at byte 8. The gap before it begins at the last whole record's end, byte 4,
    // not at the file's end, byte 6, so "EF" is overwritten with zeros too.
    f.Put(3, "WXYZ");
    EXPECT_EQ(ReadFile(PathOf("piece.sav")), QByteArray("ABCD\0\0\0\0WXYZ", 12)) << "the piece became gap";
    EXPECT_EQ(f.GetWhole(2), QByteArray(4, '\0'));

    // A write over the piece's own record keeps what it writes.
    WriteFile(PathOf("own.sav"), QByteArray("ABCDEF"));
    RecordFile g;
    g.Open(PathOf("own.sav"), 4);
    g.Put(2, "WXYZ");
    EXPECT_EQ(ReadFile(PathOf("own.sav")), QByteArray("ABCDWXYZ"));
}

TEST_F(RecordFileTest, PutPadsOrCutsToTheRecordLength)
{
    RecordFile f;
    f.Open(PathOf("pad.sav"), 4);
    f.Put(1, "AB");
    f.Put(2, "123456");
    // The literal is split because "\0" followed directly by "12" would be read as one octal
    // escape.
    EXPECT_EQ(ReadFile(PathOf("pad.sav")), QByteArray("AB\0\0" "1234", 8));
}

TEST_F(RecordFileTest, RecordNumbersBelowOneAreRefused)
{
    RecordFile f;
    f.Open(PathOf("n.sav"), 2);
    for (int32_t n : {0, -1, -32768}) {
        EXPECT_EQ(ErrorOf([&] { f.Get(n); }), errBadRecordNumber) << n;
        EXPECT_EQ(ErrorOf([&] { f.Put(n, "xy"); }), errBadRecordNumber) << n;
    }
    EXPECT_EQ(ReadFile(PathOf("n.sav")), QByteArray()) << "a refused write changes nothing";
}

TEST_F(RecordFileTest, ReopeningKeepsTheContent)
{
    {
        // The inner block destroys the first object, which closes nothing explicitly, before the
        // file is opened again.
        RecordFile f;
        f.Open(PathOf("keep.sav"), 3);
        f.Put(2, "xyz");
    }
    RecordFile f;
    f.Open(PathOf("keep.sav"), 3);
    EXPECT_EQ(f.RecordCount(), 2);
    EXPECT_EQ(f.Get(2), QByteArray("xyz"));
    f.Put(1, "abc");
    EXPECT_EQ(ReadFile(PathOf("keep.sav")), QByteArray("abcxyz"));
}

TEST_F(RecordFileTest, EveryWriteIsVisibleAtOnceToAnotherReader)
{
    RecordFile writer;
    writer.Open(PathOf("live.sav"), 4);
    RecordFile reader;
    reader.Open(PathOf("live.sav"), 4);
    writer.Put(2, "LIVE");
    // Read from disk while the writer is still open, so a write held back in a buffer until
    // closing would fail here.
    EXPECT_EQ(ReadFile(PathOf("live.sav")), QByteArray("\0\0\0\0LIVE", 8));
    EXPECT_EQ(reader.Get(1), QByteArray(4, '\0'));
    EXPECT_EQ(reader.Get(2), QByteArray("LIVE"));
    EXPECT_EQ(reader.RecordCount(), 2);

    // The reader keeps no stale copy of what it read before.
    writer.Put(2, "NEW!");
    EXPECT_EQ(reader.Get(2), QByteArray("NEW!"));
    reader.Put(1, "BACK");
    EXPECT_EQ(writer.Get(1), QByteArray("BACK"));
}

TEST_F(RecordFileTest, AFileThatCannotBeOpenedRaisesPathFileAccess)
{
    RecordFile f;
    EXPECT_EQ(ErrorOf([&] { f.Open(PathOf("no-such-folder/x.sav"), 4); }), errPathFileAccess);
    EXPECT_FALSE(f.IsOpen());
    // The folder exists, unlike the one above, so this failure comes from its being a folder and
    // not from a missing path.
    EXPECT_EQ(ErrorOf([&] { f.Open(dir_.path(), 4); }), errPathFileAccess) << "a folder is not a record file";
}

TEST_F(RecordFileTest, ChannelsShareOpenFilesByNumber)
{
    EXPECT_EQ(FreeFile(), 1);
    OpenChannel(4, PathOf("backup.sav"), 2);
    OpenChannel(1, PathOf("one.sav"), 2);
    EXPECT_TRUE(IsChannelOpen(4));
    EXPECT_FALSE(IsChannelOpen(2));
    // The lowest free number is given, not the one after the highest in use: with 1 and 4 open it
    // is 2, and once 1 is closed it is 1 again.
    EXPECT_EQ(FreeFile(), 2);
    Channel(4).Put(1, "hi");
    EXPECT_EQ(Channel(4).Get(1), QByteArray("hi"));
    EXPECT_EQ(Channel(4).Path(), PathOf("backup.sav"));

    EXPECT_EQ(ErrorOf([&] { OpenChannel(4, PathOf("other.sav"), 2); }), errFileAlreadyOpen);
    EXPECT_EQ(Channel(4).Path(), PathOf("backup.sav")) << "the refused open leaves the channel alone";
    EXPECT_EQ(ErrorOf([&] { Channel(2); }), errBadFileNameOrNumber);

    CloseChannel(1);
    EXPECT_EQ(FreeFile(), 1);
    CloseChannel(1);   // closing a closed channel does nothing
    CloseChannel(4);
    EXPECT_EQ(ErrorOf([&] { Channel(4); }), errBadFileNameOrNumber);
    EXPECT_EQ(ReadFile(PathOf("backup.sav")), QByteArray("hi"));
}

TEST_F(RecordFileTest, AChannelWhoseOpenFailsStaysFree)
{
    EXPECT_EQ(ErrorOf([&] { OpenChannel(5, PathOf("missing/players.sav"), 8); }), errPathFileAccess);
    EXPECT_FALSE(IsChannelOpen(5));
    // The same number is opened again after the failure, which would raise errFileAlreadyOpen if
    // the failed attempt had kept it.
    OpenChannel(5, PathOf("players.sav"), 8);
    EXPECT_TRUE(IsChannelOpen(5));
    CloseAllChannels();
    EXPECT_FALSE(IsChannelOpen(5));
}

TEST_F(RecordFileTest, AWriteThatCannotCompleteLeavesTheFileAsItWas)
{
    // The limit is the largest size in bytes the file may reach. Record 3 starts at byte 8, so a
    // limit of 10 lets two bytes in; record 5 starts at 16, so 14 stops the write inside the gap.
    // In the last two cases "EF" is overwritten before the file fails to grow, so cutting the file
    // back to its old length is not enough: the old bytes must be put back as well.
    const struct {
        QByteArray before;
        int32_t record;
        rlim_t limit;
        const char* what;
    } cases[] = {
        {"ABCDEFGH", 3, 10, "a record past the end gets two of its bytes in"},
        {"ABCDEFGH", 5, 14, "the gap before the record gets part of its zeros in"},
        {"ABCDEF", 2, 7, "a short last record is overwritten, then the file cannot grow"},
        {"ABCDEF", 4, 9, "a piece at the end becomes gap, then the file cannot grow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(PathOf("r.sav"), c.before);
        RecordFile f;
        f.Open(PathOf("r.sav"), 4);
        int error = 0;
        {
            // The limit holds for this block only, so the checks and the second write below run
            // without it.
            const FileSizeLimit limit(c.limit);
            error = ErrorOf([&] { f.Put(c.record, "WXYZ"); });
        }
        // Reaching a size limit is not a lack of space, so it must not be reported as errDiskFull.
        EXPECT_EQ(error, errDeviceIO);
        EXPECT_EQ(ReadFile(PathOf("r.sav")), c.before);
        // The file stays usable: with room again the same write goes through.
        f.Put(c.record, "WXYZ");
        EXPECT_EQ(f.Get(c.record), QByteArray("WXYZ"));
    }
}

TEST_F(RecordFileTest, AFullDiskIsToldApartFromOtherFailures)
{
    // Every write to /dev/full fails for want of space.
    RecordFile f;
    // The device opens normally, so the error has to come from the write itself.
    f.Open(QStringLiteral("/dev/full"), 4);
    EXPECT_EQ(ErrorOf([&] { f.Put(1, "ABCD"); }), errDiskFull);
    EXPECT_EQ(ErrorDescription(errDiskFull), QStringLiteral("Disk full"));
}

TEST_F(RecordFileTest, OnAFullDiskARecordThatExtendsTheFileLeavesNoTornTail)
{
    SmallDisk disk(PathOf("disk"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = PathOf("disk/backup.sav");
    const QByteArray first(1276, 'a');
    RecordFile f;
    f.Open(path, 1276);
    f.Put(1, first);
    disk.Fill();
    // Record 4 starts in the 4096-byte page the file already has and ends in
    // one the disk has no room for.
    EXPECT_EQ(ErrorOf([&] { f.Put(4, QByteArray(1276, 'd')); }), errDiskFull);
    EXPECT_EQ(ReadFile(path).size(), 1276) << "no torn tail";
    EXPECT_TRUE(ReadFile(path) == first);
    // Overwriting record 1 needs no new page, so it succeeds although the disk is still full.
    f.Put(1, QByteArray(1276, 'b'));
    EXPECT_TRUE(ReadFile(path) == QByteArray(1276, 'b')) << "a record within the file is still written";
}
