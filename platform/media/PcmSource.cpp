/*
 * Picks a decoder for a song from its first twelve bytes and hides it behind PcmSource. MIDI goes
 * to OpenMidiSource; a RIFF file is tried as plain PCM by WavSource and otherwise handed to
 * libsndfile; an MP3 goes to libmpg123, and the remaining accepted kinds to libsndfile. Each Open
 * here returns a source only when its format is known and its first sample can be asked for,
 * otherwise null. After that Read moves forward only, and turns each library's own result into a
 * byte count, 0 or -1.
 */
#include "PcmSource.h"

#include "MidiLayout.h"
#include "MidiSource.h"
#include "WavLayout.h"

#include <QFile>
#include <mpg123.h>
#include <mutex>
#include <sndfile.h>

namespace {

// Hands out the file's sample bytes without converting them, which works because ReadWavLayout
// accepts only sample types that QAudioFormat can name.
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
        // Dividing by the frame size first loses nothing, since dataBytes holds whole frames:
        // 1,764,000 bytes at 4 a frame are 441,000 frames, which at 44,100 a second give 10,000
        // ms. Neither divisor can be zero in a layout that ReadWavLayout returned.
        return layout_.dataBytes / layout_.bytesPerFrame * 1000 / layout_.sampleRate;
    }

    qint64 Read(char* data, qint64 max) override
    {
        // The request is cut to whole frames, then to what is left of the data chunk, so chunks
        // stored after the samples are never played as sound. With 4-byte frames a max of 4,099
        // becomes 4,096, or 1,000 if only 1,000 bytes remain.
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
        // Reading the head moves the file position, so the seek below is needed to reach the first
        // sample. On a refusal the file is closed with the pointer this function owns, and the
        // caller has to open the path again.
        const std::optional<WavLayout> layout = ReadWavLayout(file->read(kWavHeadBytes), file->size());
        if (!layout || layout->dataBytes == 0 || !file->seek(layout->dataOffset))
            return nullptr;
        return std::make_unique<WavSource>(std::move(file), *layout);
    }

private:
    std::unique_ptr<QFile> file_;
    WavLayout layout_;
    // Bytes of the data chunk handed out so far; it never passes layout_.dataBytes.
    qint64 done_ = 0;
};

class Mp3Source final : public PcmSource {
public:
    ~Mp3Source() override
    {
        // Open also drops half-made sources through here, so the handle may be null when
        // mpg123_new failed.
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
        // Two bytes for each 16-bit sample, one sample per channel.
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
            // Samples decoded before an error are returned first, so the error does not cost the
            // listener what came ahead of it. MPG123_DONE with nothing decoded gives 0, the end of
            // the song.
            if (result == MPG123_OK || result == MPG123_DONE || result == MPG123_NEW_FORMAT || done > 0)
                return static_cast<qint64>(done);
            return -1;
        }
    }

    static std::unique_ptr<PcmSource> Open(const QString& path)
    {
        static std::once_flag initialised;
        // The library's set-up runs once in the process, even if two threads open their first song
        // together.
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
        // Every rate the library knows is allowed, in mono and stereo, so only the encoding is
        // pinned and nothing is resampled.
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        int encoding = 0;
        // mpg123_getformat has to find a real frame to answer, so a file with a tag but no
        // decodable sound fails here. The early return destroys source, which closes and deletes
        // the handle.
        if (mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK ||
            mpg123_getformat(handle, &source->rate_, &source->channels_, &encoding) != MPG123_OK ||
            source->rate_ <= 0 || source->channels_ < 1)
            return nullptr;
        mpg123_format_none(handle);   // the format holds for the whole song
        mpg123_format(handle, source->rate_, source->channels_, encoding);
        // The length counts samples per channel and can be an estimate; it is negative when the
        // library cannot tell, which becomes 0 here. At 44,100 a second, 441,000 samples give
        // 10,000 ms.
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

// AU/SND songs, and WAV songs of every other kind (compressed, 24-bit, ...),
// read by libsndfile, which turns every encoding into 16-bit samples.
class SndFileSource final : public PcmSource {
public:
    ~SndFileSource() override
    {
        if (file_ != nullptr)
            sf_close(file_);
    }

    QAudioFormat Format() const override
    {
        QAudioFormat format;
        format.setSampleRate(info_.samplerate);
        format.setChannelCount(info_.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        return format;
    }

    qint64 DurationMs() const override
    {
        // Whole seconds and the remainder are converted apart, so that a huge frame count is not
        // multiplied by 1000. For 100,000 frames at 44,100 a second: 2 seconds give 2,000 ms, the
        // other 11,800 frames give 267, together 2,267.
        return info_.frames > 0 ? static_cast<qint64>(info_.frames / info_.samplerate * 1000 +
                                                      info_.frames % info_.samplerate * 1000 / info_.samplerate)
                                : 0;
    }

    qint64 Read(char* data, qint64 max) override
    {
        const qint64 frameBytes = 2 * static_cast<qint64>(info_.channels);
        // libsndfile counts in frames, not bytes, so the size is converted here and back after the
        // read: 4,098 bytes of stereo ask for 1,024 frames, which return as 4,096 bytes.
        const sf_count_t frames = max / frameBytes;
        if (frames <= 0)
            return 0;
        const sf_count_t got = sf_readf_short(file_, reinterpret_cast<short*>(data), frames);
        if (got > 0)
            return got * frameBytes;
        // The end, or a file that cannot be read on: a damaged one plays up to there.
        return sf_error(file_) == SF_ERR_NO_ERROR ? 0 : -1;
    }

    static std::unique_ptr<PcmSource> Open(const QString& path, QString* why)
    {
        auto source = std::unique_ptr<SndFileSource>(new SndFileSource);
        source->file_ = sf_open(QFile::encodeName(path).constData(), SFM_READ, &source->info_);
        // A failed open leaves no handle to ask, so the null argument below fetches the library's
        // error for that open.
        if (source->file_ == nullptr) {
            *why = Reason(QString::fromUtf8(sf_strerror(nullptr)));
            return nullptr;
        }
        const SF_INFO& info = source->info_;
        if (info.frames <= 0) {
            *why = QStringLiteral("it holds no sound.");
            return nullptr;
        }
        // The lower bounds also protect later divisions: Read divides by a size made from the
        // channels and DurationMs by the rate.
        if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.samplerate > kMaxRate) {
            *why = QStringLiteral("it holds sound in a shape the sound output does not take "
                                  "(%1 channels at %2 samples a second).")
                       .arg(info.channels)
                       .arg(info.samplerate);
            return nullptr;
        }
        // No rounding of floating-point samples past the 16-bit range: they are clipped.
        sf_command(source->file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        return source;
    }

private:
    SndFileSource() = default;

    // The library's own words, as the end of a sentence.
    static QString Reason(QString text)
    {
        // Shapes the text to follow "cannot be played: ", so "Unknown format" becomes "unknown
        // format." and an empty text gets a general reason.
        text = text.trimmed();
        if (text.isEmpty())
            return QStringLiteral("it is not in a format that can be played.");
        text[0] = text[0].toLower();
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        return text;
    }

    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxRate = 384000;
    SNDFILE* file_ = nullptr;
    // Zeroed because sf_open, when reading, expects the format field to be 0; it then fills in the
    // rest.
    SF_INFO info_{};
};

// The AU/SND and WAV kinds libsndfile is given: Sun/NeXT audio (big- or
// little-endian), and RIFF, RIFX and RF64 wave files.
bool LooksLikeSndFileSong(const QByteArray& head)
{
    for (const char* magic : {".snd", "dns.", "RIFF", "RIFX", "RF64"})
        if (head.startsWith(magic))
            return true;
    return false;
}

// An MP3 begins with its tag or with a frame's sync bits.
bool LooksLikeMp3(const QByteArray& head)
{
    if (head.startsWith("ID3"))
        return true;
    // The sync is eleven set bits: all of the first byte and the top three of the second. FF FB
    // matches, as FB & E0 is E0; FF 1B does not. The casts matter where char is signed, since 0xFF
    // would otherwise compare as -1.
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

} // namespace

// The order of the tests matters: each kind is recognised by its first bytes, and the first match
// decides which reader gets the file. `why` must point to a string, as failures write to it
// unchecked.
std::unique_ptr<PcmSource> OpenPcmSource(const QString& path, QString* why)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the file cannot be read (%1).").arg(file->errorString());
        return nullptr;
    }
    // Peeking leaves the position at the start, which both readAll and WavSource::Open rely on.
    const QByteArray head = file->peek(12);
    if (LooksLikeMidi(head)) {
        // Checked before readAll, so that a huge file with a MIDI head is not pulled into memory.
        if (file->size() > kMaxMidiBytes) {
            *why = QStringLiteral("the file is too large for a MIDI song.");
            return nullptr;
        }
        return OpenMidiSource(file->readAll(), why);
    }
    if (head.startsWith("RIFF")) {
        // The open file is given away here, so after a refusal libsndfile starts afresh from the
        // path.
        if (std::unique_ptr<PcmSource> wav = WavSource::Open(std::move(file)))
            return wav;
        return SndFileSource::Open(path, why);
    }
    file.reset();   // the libraries open the file themselves
    if (LooksLikeMp3(head)) {
        if (std::unique_ptr<PcmSource> mp3 = Mp3Source::Open(path))
            return mp3;
        *why = QStringLiteral("it begins like an MP3 file, but holds no MP3 sound that can be decoded.");
        return nullptr;
    }
    // libsndfile reads many more kinds of file; it is handed only those the
    // play list takes, so that a file of another kind meets none of its readers.
    if (LooksLikeSndFileSong(head))
        return SndFileSource::Open(path, why);
    *why = QStringLiteral("it is not a song of a kind the program plays (MP3, WAV, AU/SND or MIDI).");
    return nullptr;
}
