#include "Media.h"

#include "MediaBackEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <memory>

namespace {

// How long past its length a song may still report that it plays.
constexpr qint64 kGraceMs = 5000;
// The limit for a song whose length the back-end cannot tell.
constexpr qint64 kUnknownLengthMs = 60 * 60 * 1000;

class PlayerChannel final : public MediaChannel {
public:
    bool Available() override
    {
        if (!started_) {
            started_ = true;
            player_ = NewPlayer();
        }
        return player_ && player_->IsAvailable();
    }

    QString Open(const QString& path) override
    {
        Close();
        const QString name = QFileInfo(path).fileName();
        if (!Available())
            return CannotPlay(name, player_ ? QStringLiteral("this machine has no sound output.")
                                            : QStringLiteral("no media back-end is available."));
        // Every song gets a player of its own, so that nothing a player
        // reports late about one song can touch the next.
        if (played_) {
            player_.reset();
            player_ = NewPlayer();
            if (!player_)
                return CannotPlay(name, QStringLiteral("no media back-end is available."));
        }
        played_ = true;
        ++generation_;
        ended_ = failed_ = false;
        // Opening reads the file's head (the first MIDI song also loads the
        // sound font) and returns: no thread is waited for.
        const QString why = player_->SetSource(path);
        if (!why.isEmpty()) {
            Close();
            return CannotPlay(name, why);
        }
        open_ = true;
        return QString();
    }

    void Play() override
    {
        if (!open_ || !player_)
            return;
        playing_ = true;
        ended_ = false;
        clock_.start();
        player_->Play();
    }

    bool IsPlaying() override
    {

        if (!open_ || !playing_ || ended_ || failed_ || !player_ || !player_->Playing())
            return false;
        const qint64 length = player_->Duration();
        if (clock_.elapsed() > (length > 0 ? length + kGraceMs : kUnknownLengthMs)) {
            Stop();
            return false;
        }
        return true;
    }

    void Stop() override
    {
        playing_ = false;
        if (player_)
            player_->Stop();
    }

    void Close() override
    {
        Stop();
        ++generation_;
        open_ = false;
        if (player_ && player_->HasSource())
            player_->SetSource(QString());
    }

private:
    // A new player; null when there is no application to own it, or no back-end.
    std::unique_ptr<AudioPlayer> NewPlayer()
    {
        MediaBackEnd* backEnd = LoadedMediaBackEnd();
        if (backEnd == nullptr)
            return nullptr;
        AudioPlayerEvents events;
        events.error = [this](const QString&) { failed_ = true; };
        events.ended = [this] {
            ended_ = true;
            // A song that has ended lets go of the audio output, which
            // otherwise keeps waking the program while nothing plays. Not
            // from inside the back-end's own report: just after it.
            const std::weak_ptr<bool> alive = alive_;
            QTimer::singleShot(0, QCoreApplication::instance(), [this, alive, mine = generation_] {
                if (!alive.expired() && generation_ == mine && ended_ && player_ && player_->HasSource())
                    player_->SetSource(QString());
            });
        };
        return backEnd->NewPlayer(std::move(events));
    }

    static QString CannotPlay(const QString& name, const QString& why)
    {
        return QStringLiteral("The file \"%1\" cannot be played: %2").arg(name, why);
    }

    std::unique_ptr<AudioPlayer> player_;
    bool started_ = false;
    bool played_ = false;   // the player has been given a song
    bool open_ = false;
    bool playing_ = false;
    bool ended_ = false;
    bool failed_ = false;
    unsigned generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);   // for what runs after a report
    QElapsedTimer clock_;
};

std::unique_ptr<MediaChannel>& Current()
{
    static std::unique_ptr<MediaChannel> channel;
    return channel;
}

} // namespace

MediaChannel& MusicChannel()
{
    std::unique_ptr<MediaChannel>& channel = Current();
    if (!channel)
        channel = std::make_unique<PlayerChannel>();
    return *channel;
}

void SetMusicChannel(std::unique_ptr<MediaChannel> channel) { Current() = std::move(channel); }
