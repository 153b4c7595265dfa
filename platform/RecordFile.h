#pragma once
// Random-access files of fixed-length records, and the numbered channels the
// game opens them on ("backup.sav" on 4, "players.sav" on 5, ...).
//
// Record n (n >= 1) lies at byte (n - 1) * length. A read past the end of the
// file, or of a record never written, gives zero bytes. Writing past the end
// fills any gap with zero bytes. Every write is flushed at once, so a crash
// never leaves a record half in the operating system's buffers.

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
    void Put(int32_t n, const QByteArray& record);   // record is padded or cut to the length

    // Records the file holds, the last one possibly short.
    int32_t RecordCount() const;

private:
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
