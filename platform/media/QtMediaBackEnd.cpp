// libverrano-media.so: the sound and music back-end over Qt Multimedia, loaded
// by the program the first time it plays a song or a sound.
//
// MP3 and plain WAV songs are decoded here and played straight into the sound
// output; every other song goes to Qt's media player, made the first time one
// is needed, which brings up GStreamer and its plugins.

#include "platform/MediaBackEnd.h"
#include "platform/media/PcmSource.h"

#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <vector>

namespace {

class QtAudioPlayer final : public AudioPlayer {
public:
    explicit QtAudioPlayer(AudioPlayerEvents events) : player_(new QMediaPlayer(QCoreApplication::instance()))
    {
        player_->setAudioOutput(new QAudioOutput(player_));
        QObject::connect(player_, &QMediaPlayer::errorOccurred, player_,
                         [events](QMediaPlayer::Error, const QString& text) {
                             if (events.error)
                                 events.error(text);
                         });
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_,
                         [events](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && events.ended)
                                 events.ended();
                             else if (status == QMediaPlayer::InvalidMedia && events.invalid)
                                 events.invalid();
                         });
    }
    ~QtAudioPlayer() override { delete player_.data(); }

    bool IsAvailable() const override { return !player_.isNull() && player_->isAvailable(); }
    void SetSource(const QString& path) override
    {
        if (!player_.isNull())
            player_->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    bool HasSource() const override { return !player_.isNull() && !player_->source().isEmpty(); }
    bool Loading() const override
    {
        return !player_.isNull() && player_->mediaStatus() == QMediaPlayer::LoadingMedia;
    }
    bool Playing() const override
    {
        return !player_.isNull() && player_->playbackState() == QMediaPlayer::PlayingState;
    }
    qint64 Duration() const override { return player_.isNull() ? 0 : player_->duration(); }
    void Play() override
    {
        if (!player_.isNull())
            player_->play();
    }
    void Stop() override
    {
        if (!player_.isNull())
            player_->stop();
    }

private:
    // The application owns the player too: it goes when the application does.
    QPointer<QMediaPlayer> player_;
};

// A decoded song as the device the sound output pulls from.
class PcmDevice final : public QIODevice {
public:
    PcmDevice(std::unique_ptr<PcmSource> source, QObject* parent)
        : QIODevice(parent), source_(std::move(source)), format_(source_->Format())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_; }
    // The song read to its end, or as far as it could be read.
    bool Ended() const { return ended_; }
    bool Failed() const { return failed_; }
    // How long the samples handed out so far play for.
    qint64 HandedOutMs() const
    {
        return handedOutBytes_ * 1000 / (static_cast<qint64>(format_.bytesPerFrame()) * format_.sampleRate());
    }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (ended_ || max < format_.bytesPerFrame())
            return 0;
        const qint64 got = source_->Read(data, max);
        if (got <= 0) {
            ended_ = true;
            failed_ = got < 0;
            return 0;
        }
        handedOutBytes_ += got;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<PcmSource> source_;
    const QAudioFormat format_;
    qint64 handedOutBytes_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

// Plays MP3 and plain WAV songs itself, and hands every other song to a
// QtAudioPlayer made the first time one comes.
class SongPlayer final : public AudioPlayer {
public:
    explicit SongPlayer(AudioPlayerEvents events) : events_(std::move(events)) {}
    ~SongPlayer() override { CloseSink(); }

    bool IsAvailable() const override { return true; }

    void SetSource(const QString& path) override
    {
        CloseSink();
        path_ = path;
        pending_ = path.isEmpty() ? nullptr : OpenPcmSource(path);
        durationMs_ = pending_ ? pending_->DurationMs() : 0;
        full_ = !path.isEmpty() && !pending_;
        if (full_) {
            if (!fallback_)
                fallback_ = std::make_unique<QtAudioPlayer>(events_);
            fallback_->SetSource(path);
        } else if (fallback_ && fallback_->HasSource()) {
            fallback_->SetSource(QString());
        }
    }

    bool HasSource() const override { return full_ ? fallback_->HasSource() : !path_.isEmpty(); }
    bool Loading() const override { return full_ && fallback_->Loading(); }
    bool Playing() const override { return full_ ? fallback_->Playing() : playing_; }
    qint64 Duration() const override { return full_ ? fallback_->Duration() : durationMs_; }

    void Play() override
    {
        if (full_) {
            fallback_->Play();
            return;
        }
        if (path_.isEmpty() || playing_)
            return;
        // After a stop the song starts again from its beginning.
        std::unique_ptr<PcmSource> source = pending_ ? std::move(pending_) : OpenPcmSource(path_);
        if (!source) {
            Report(QStringLiteral("The file could no longer be read."));
            return;
        }
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            Report(QStringLiteral("No sound output is available."));
            return;
        }
        const QAudioFormat format = source->Format();
        // The application owns the output too: it goes when the application does.
        sink_ = new QAudioSink(format, QCoreApplication::instance());
        device_ = new PcmDevice(std::move(source), sink_);
        const unsigned mine = ++generation_;
        QObject::connect(sink_, &QAudioSink::stateChanged, sink_,
                         [this, mine](QAudio::State state) { OnState(mine, state); });
        playing_ = true;
        clock_.start();
        sink_->start(device_);
        if (sink_ != nullptr && sink_->error() == QAudio::OpenError)
            Report(QStringLiteral("The sound output could not be opened."));
    }

    void Stop() override
    {
        if (full_) {
            fallback_->Stop();
            return;
        }
        CloseSink();
    }

private:
    void OnState(unsigned mine, QAudio::State state)
    {
        if (mine != generation_ || sink_.isNull())
            return;
        if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
            Report(QStringLiteral("The sound output failed."));
            return;
        }
        if (state != QAudio::IdleState || !device_->Ended())
            return;
        if (device_->Failed()) {
            Report(QStringLiteral("The file could not be read to its end."));
            return;
        }
        // The output has taken the last samples; they are heard once the
        // time they play for has gone by.
        const qint64 left = std::max<qint64>(0, device_->HandedOutMs() - clock_.elapsed());
        const std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(left, sink_, [this, alive, mine] {
            if (alive.expired() || mine != generation_ || !playing_)
                return;
            CloseSink();
            if (events_.ended)
                events_.ended();
        });
    }

    // A failure ends the song; the report comes from the event loop, as the
    // media player's do.
    void Report(const QString& text)
    {
        CloseSink();
        const unsigned mine = generation_;
        const std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, mine, text] {
            if (!alive.expired() && mine == generation_ && events_.error)
                events_.error(text);
        });
    }

    void CloseSink()
    {
        ++generation_;
        playing_ = false;
        if (!sink_.isNull()) {
            QObject::disconnect(sink_, nullptr, nullptr, nullptr);
            sink_->reset();
            sink_->stop();
            // Perhaps from inside the sink's own report: it goes, with the
            // device, once that is over.
            sink_->deleteLater();
        }
        sink_.clear();
        device_ = nullptr;
    }

    AudioPlayerEvents events_;
    QString path_;
    std::unique_ptr<PcmSource> pending_;   // opened by SetSource, played by the first Play
    qint64 durationMs_ = 0;
    bool full_ = false;                    // the song is the full media player's
    std::unique_ptr<QtAudioPlayer> fallback_;
    QPointer<QAudioSink> sink_;
    PcmDevice* device_ = nullptr;          // the sink's child
    bool playing_ = false;
    unsigned generation_ = 0;
    QElapsedTimer clock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class QtMediaBackEnd final : public MediaBackEnd {
public:
    std::unique_ptr<AudioPlayer> NewPlayer(AudioPlayerEvents events) override
    {
        if (QCoreApplication::instance() == nullptr)
            return nullptr;
        return std::make_unique<SongPlayer>(std::move(events));
    }

    void PlaySound(const QString& path) override
    {
        if (QCoreApplication::instance() == nullptr)
            return;
        QPointer<QSoundEffect>& effect = effects_[path];
        // An effect whose file could not be read then tries again.
        if (!effect.isNull() && effect->status() == QSoundEffect::Error) {
            effect->deleteLater();
            effect.clear();
        }
        if (effect.isNull()) {
            effect = new QSoundEffect(QCoreApplication::instance());
            effect->setSource(QUrl::fromLocalFile(path));
        }
        if (!playing_.isNull() && playing_ != effect)
            playing_->stop();
        effect->stop();
        effect->play();
        playing_ = effect;
    }

    void StopSounds() override
    {
        for (const QPointer<QSoundEffect>& effect : std::as_const(effects_))
            if (!effect.isNull())
                effect->stop();
        playing_.clear();
    }

    void Release() override
    {
        effects_.clear();
        playing_.clear();
        // The application owns the effects and the song outputs; those let go
        // of with deleteLater would wait for an event loop that may not run again.
        // Deleting one may take others with it, so each is looked at just before.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            std::vector<QPointer<QObject>> outputs;
            for (QObject* child : app->children())
                if (qobject_cast<QSoundEffect*>(child) != nullptr || qobject_cast<QAudioSink*>(child) != nullptr)
                    outputs.emplace_back(child);
            for (const QPointer<QObject>& output : outputs)
                delete output.data();
        }
    }

private:
    QHash<QString, QPointer<QSoundEffect>> effects_;
    QPointer<QSoundEffect> playing_;
};

} // namespace

extern "C" Q_DECL_EXPORT MediaBackEnd* VerranoMediaBackEnd()
{
    static QtMediaBackEnd backEnd;
    return &backEnd;
}
