#include "RecordFile.h"

#include "RuntimeError.h"

#include <algorithm>
#include <map>

namespace {

// The error a record length below 1 raises ("Bad record length").
constexpr int errBadRecordLength = 59;
// The error FreeFile raises when every channel is in use.
constexpr int errTooManyFiles = 67;

// Channel numbers the program may use.
constexpr int kLowestChannel = 1;
constexpr int kHighestChannel = 511;

std::map<int, std::unique_ptr<RecordFile>>& Channels()
{
    static std::map<int, std::unique_ptr<RecordFile>> channels;
    return channels;
}

void CheckChannelNumber(int channel)
{
    if (channel < kLowestChannel || channel > kHighestChannel)
        RaiseError(errBadFileNameOrNumber);
}

} // namespace

RecordFile::~RecordFile()
{
    Close();
}

void RecordFile::Open(const QString& path, int recordLength)
{
    Close();
    if (recordLength < 1)
        RaiseError(errBadRecordLength, QStringLiteral("Bad record length"));
    auto file = std::make_unique<QFile>(path);
    // ReadWrite creates a missing file and never truncates an existing one.
    // Unbuffered: no read buffer can hold a stale copy of a record that
    // another channel (or process) has written since.
    if (path.isEmpty() || !file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        RaiseError(errPathFileAccess);
    file_ = std::move(file);
    length_ = recordLength;
}

void RecordFile::Close()
{
    if (file_) {
        file_->flush();
        file_->close();
        file_.reset();
    }
    length_ = 0;
}

bool RecordFile::IsOpen() const
{
    return file_ != nullptr && file_->isOpen();
}

QString RecordFile::Path() const
{
    return file_ ? file_->fileName() : QString();
}

QByteArray RecordFile::Get(int32_t n)
{
    if (!IsOpen())
        RaiseError(errBadFileNameOrNumber);
    if (n < 1)
        RaiseError(errBadRecordNumber);
    QByteArray record(length_, '\0');
    const qint64 offset = static_cast<qint64>(n - 1) * length_;
    if (offset >= file_->size())
        return record;   // past the end: a record never written
    if (!file_->seek(offset))
        RaiseError(errDeviceIO);
    const qint64 got = file_->read(record.data(), length_);
    if (got < 0)
        RaiseError(errDeviceIO);
    // A short last record: the bytes not read stay zero.
    std::fill(record.begin() + got, record.end(), '\0');
    return record;
}

QByteArray RecordFile::GetWhole(int32_t n)
{
    QByteArray record = Get(n);
    if (file_->size() < static_cast<qint64>(n) * length_)
        record.fill('\0');
    return record;
}

void RecordFile::Put(int32_t n, const QByteArray& record)
{
    if (!IsOpen())
        RaiseError(errBadFileNameOrNumber);
    if (n < 1)
        RaiseError(errBadRecordNumber);
    QByteArray data = record.left(length_);
    if (data.size() < length_)
        data.append(QByteArray(length_ - data.size(), '\0'));

    const qint64 offset = static_cast<qint64>(n - 1) * length_;
    const qint64 size = file_->size();
    // What the record overwrites, put back when the write cannot complete.
    QByteArray overwritten;
    if (offset < size) {
        overwritten.resize(static_cast<int>(std::min<qint64>(size - offset, length_)));
        if (!SeekTo(offset) || file_->read(overwritten.data(), overwritten.size()) != overwritten.size())
            RaiseError(errDeviceIO);
    }
    // A gap before the record is filled with zero bytes, never left a hole.
    // A piece of a record at the end of the file lies in the gap: left as it
    // is, it would make a whole record with the zeros after it.
    const qint64 gapStart = offset > size ? size - size % length_ : size;
    QByteArray piece;
    if (gapStart < size) {
        piece.resize(static_cast<int>(size - gapStart));
        if (!SeekTo(gapStart) || file_->read(piece.data(), piece.size()) != piece.size())
            RaiseError(errDeviceIO);
    }
    const qint64 start = std::min(offset, gapStart);
    bool written = SeekTo(start);
    if (written && offset > gapStart) {
        const QByteArray zeros(static_cast<int>(std::min<qint64>(offset - gapStart, 65536)), '\0');
        for (qint64 left = offset - gapStart; written && left > 0; left -= zeros.size())
            written = WriteAll(zeros.constData(), std::min<qint64>(left, zeros.size()));
    }
    written = written && WriteAll(data.constData(), data.size()) && file_->flush();
    if (written)
        return;
    // A full disk, or any other failure part way: the file goes back to what it was.
    const int error = file_->error() == QFileDevice::ResourceError ? errDiskFull : errDeviceIO;
    if (!overwritten.isEmpty() && SeekTo(offset))
        WriteAll(overwritten.constData(), overwritten.size());
    if (!piece.isEmpty() && SeekTo(gapStart))
        WriteAll(piece.constData(), piece.size());
    if (file_->size() > size)
        file_->resize(size);
    file_->unsetError();
    RaiseError(error);
}

bool RecordFile::SeekTo(qint64 offset)
{
    // A device that cannot seek (a pipe, /dev/full) is written where it stands.
    return file_->pos() == offset || file_->seek(offset);
}

bool RecordFile::WriteAll(const char* bytes, qint64 count)
{
    // A write may take only part of the bytes (the disk filled up meanwhile);
    // the next one then tells why.
    for (qint64 done = 0; done < count;) {
        const qint64 n = file_->write(bytes + done, count - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int32_t RecordFile::RecordCount() const
{
    if (!IsOpen() || length_ < 1)
        return 0;
    const qint64 size = file_->size();
    return static_cast<int32_t>((size + length_ - 1) / length_);
}

int32_t RecordFile::WholeRecordCount() const
{
    if (!IsOpen() || length_ < 1)
        return 0;
    return static_cast<int32_t>(file_->size() / length_);
}

void OpenChannel(int channel, const QString& path, int recordLength)
{
    CheckChannelNumber(channel);
    auto& channels = Channels();
    if (channels.count(channel) != 0)
        RaiseError(errFileAlreadyOpen);
    auto file = std::make_unique<RecordFile>();
    file->Open(path, recordLength);   // raises before the channel is taken
    channels.emplace(channel, std::move(file));
}

void CloseChannel(int channel)
{
    Channels().erase(channel);
}

void CloseAllChannels()
{
    Channels().clear();
}

bool IsChannelOpen(int channel)
{
    return Channels().count(channel) != 0;
}

RecordFile& Channel(int channel)
{
    auto& channels = Channels();
    const auto it = channels.find(channel);
    if (it == channels.end())
        RaiseError(errBadFileNameOrNumber);
    return *it->second;
}

int FreeFile()
{
    const auto& channels = Channels();
    int channel = kLowestChannel;
    while (channels.count(channel) != 0)
        ++channel;
    if (channel > kHighestChannel)
        RaiseError(errTooManyFiles, QStringLiteral("Too many files"));
    return channel;
}
