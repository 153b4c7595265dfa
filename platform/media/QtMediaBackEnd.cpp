// libverrano-media.so: the sound and music back-end over Qt Multimedia, loaded
// by the program the first time it plays a song or a sound.

#include "platform/MediaBackEnd.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QMediaPlayer>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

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

class QtMediaBackEnd final : public MediaBackEnd {
public:
    std::unique_ptr<AudioPlayer> NewPlayer(AudioPlayerEvents events) override
    {
        if (QCoreApplication::instance() == nullptr)
            return nullptr;
        return std::make_unique<QtAudioPlayer>(std::move(events));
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
