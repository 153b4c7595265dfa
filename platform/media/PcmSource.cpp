#include "PcmSource.h"

#include "WavLayout.h"

#include <QFile>
#include <mpg123.h>
#include <mutex>

namespace {

class WavSource final : public PcmSource {
public:
    WavSource(std::unique_ptr<QFile> file, const WavLayout& layout) : file_(std::move(file)), layout_(layout) {}

    QAudioFormat Format() const override
    {
        QAudioFormat format;
        format.setSampleRate(layout_.sampleRate);
        format.setChannelCount(layout_.channels);
        switch (layout_.sample) {
        case WavLayout::Sample::UInt8: format.setSampleFormat(QAudioFormat::UInt8); break;
        case WavLayout::Sample::Int16: format.setSampleFormat(QAudioFormat::Int16); break;
        case WavLayout::Sample::Int32: format.setSampleFormat(QAudioFormat::Int32); break;
        case WavLayout::Sample::Float: format.setSampleFormat(QAudioFormat::Float); break;
        }
        return format;
    }

    qint64 DurationMs() const override
    {
        return layout_.dataBytes / layout_.bytesPerFrame * 1000 / layout_.sampleRate;
    }

    qint64 Read(char* data, qint64 max) override
    {
        const qint64 want = std::min(max - max % layout_.bytesPerFrame, layout_.dataBytes - done_);
        if (want <= 0)
            return 0;
        const qint64 got = file_->read(data, want);
        if (got <= 0)
            return -1;   // the file shrank under us, or the disk failed
        done_ += got;
        return got;
    }

    // From the file, opened and still at its start.
    static std::unique_ptr<PcmSource> Open(std::unique_ptr<QFile> file)
    {
        const std::optional<WavLayout> layout = ReadWavLayout(file->read(kWavHeadBytes), file->size());
        if (!layout || layout->dataBytes == 0 || !file->seek(layout->dataOffset))
            return nullptr;
        return std::make_unique<WavSource>(std::move(file), *layout);
    }

private:
    std::unique_ptr<QFile> file_;
    WavLayout layout_;
    qint64 done_ = 0;
};

class Mp3Source final : public PcmSource {
public:
    ~Mp3Source() override
    {
        if (handle_ != nullptr) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }

    QAudioFormat Format() const override
    {
        QAudioFormat format;
        format.setSampleRate(static_cast<int>(rate_));
        format.setChannelCount(channels_);
        format.setSampleFormat(QAudioFormat::Int16);
        return format;
    }

    qint64 DurationMs() const override { return durationMs_; }

    qint64 Read(char* data, qint64 max) override
    {
        const qint64 frame = 2 * static_cast<qint64>(channels_);
        const size_t want = static_cast<size_t>(max - max % frame);
        if (want == 0)
            return 0;
        for (;;) {
            size_t done = 0;
            const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(data), want, &done);
            // The format is fixed, so a new one is only ever the same again.
            if (result == MPG123_NEW_FORMAT && done == 0)
                continue;
            if (result == MPG123_OK || result == MPG123_DONE || result == MPG123_NEW_FORMAT || done > 0)
                return static_cast<qint64>(done);
            return -1;
        }
    }

    static std::unique_ptr<PcmSource> Open(const QString& path)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        auto source = std::unique_ptr<Mp3Source>(new Mp3Source);
        source->handle_ = mpg123_new(nullptr, nullptr);
        if (source->handle_ == nullptr)
            return nullptr;
        mpg123_handle* handle = source->handle_;
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Always 16-bit samples, at the file's own rate and channels.
        mpg123_format_none(handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        int encoding = 0;
        if (mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK ||
            mpg123_getformat(handle, &source->rate_, &source->channels_, &encoding) != MPG123_OK ||
            source->rate_ <= 0 || source->channels_ < 1)
            return nullptr;
        mpg123_format_none(handle);   // the format holds for the whole song
        mpg123_format(handle, source->rate_, source->channels_, encoding);
        const off_t samples = mpg123_length(handle);
        source->durationMs_ = samples > 0 ? static_cast<qint64>(samples) * 1000 / source->rate_ : 0;
        return source;
    }

private:
    Mp3Source() = default;

    mpg123_handle* handle_ = nullptr;
    long rate_ = 0;
    int channels_ = 0;
    qint64 durationMs_ = 0;
};

// An MP3 begins with its tag or with a frame's sync bits.
bool LooksLikeMp3(const QByteArray& head)
{
    if (head.startsWith("ID3"))
        return true;
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

} // namespace

std::unique_ptr<PcmSource> OpenPcmSource(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray head = file->peek(12);
    if (head.startsWith("RIFF"))
        return WavSource::Open(std::move(file));
    file.reset();   // libmpg123 opens the file itself
    if (LooksLikeMp3(head))
        return Mp3Source::Open(path);
    return nullptr;
}
