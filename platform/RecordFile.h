#pragma once
// Random-access files of fixed-length records, and the numbered channels the
// game opens them on ("backup.sav" on 4, "players.sav" on 5, ...).
//
// Record n (n >= 1) lies at byte (n - 1) * length. A read past the end of the
// file, or of a record never written, gives zero bytes. Writing past the end
// fills any gap with zero bytes; a piece shorter than a record at the end of
// the file (a file cut inside a record, or bytes appended to it) is part of
// that gap. Every write is flushed at once, so a crash
// never leaves a record half in the operating system's buffers. A write that
// cannot complete (the disk is full) leaves the file as it was.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    // Opens for reading and writing, creating a missing file.
    // Raises errPathFileAccess when the file cannot be opened.
    void Open(const QString& path, int recordLength);
    void Close();
    bool IsOpen() const;
    QString Path() const;

    // Raises errBadRecordNumber for n < 1.
    QByteArray Get(int32_t n);
    // The same, for a file whose records are read only whole: a piece past
    // the last whole record is no record and reads as one never written.
    QByteArray GetWhole(int32_t n);
    // The record is padded or cut to the length. Raises errDiskFull when the
    // disk has no room for it, errDeviceIO for any other failure.
    void Put(int32_t n, const QByteArray& record);

    // Records the file holds, the last one possibly short.
    int32_t RecordCount() const;
    // Whole records the file holds: a piece after the last is not counted.
    int32_t WholeRecordCount() const;

private:
    bool SeekTo(qint64 offset);
    bool WriteAll(const char* bytes, qint64 count);

    std::unique_ptr<QFile> file_;
    int length_ = 0;
};

// Channels: the numbered open files every part of the program shares.
// Raises errFileAlreadyOpen when the channel is in use.
void OpenChannel(int channel, const QString& path, int recordLength);
// Closing a channel that is not open does nothing.
void CloseChannel(int channel);
void CloseAllChannels();
bool IsChannelOpen(int channel);
// Raises errBadFileNameOrNumber when the channel is not open.
RecordFile& Channel(int channel);
// The lowest channel number not in use (from 1).
int FreeFile();
