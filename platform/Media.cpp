#include "Media.h"

#include "MediaBackEnd.h"
#include "Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <memory>

namespace {

// The longest a file may take to open: the first MIDI song loads the sound font.
constexpr double kOpenSeconds = 15.0;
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
            return CannotPlay(name, QStringLiteral("no media back-end is available."));
        // Every song gets a player of its own: a player that has played one
        // song may report the end of the next one long before it is over.
        if (played_) {
            player_.reset();
            player_ = NewPlayer();
            if (!player_)
                return CannotPlay(name, QStringLiteral("no media back-end is available."));
        }
        played_ = true;
        const unsigned mine = ++generation_;
        ended_ = failed_ = false;
        reason_.clear();
        player_->SetSource(path);
        // Clicks and keys wait until the song is open, so the music cannot be
        // started or stopped again halfway through.
        WaitUntilWithoutInput([&] { return generation_ != mine || failed_ || !Loading(); }, kOpenSeconds);
        if (generation_ != mine)
            return QString();   // closed meanwhile: nothing is open, and that is no fault of the file
        if (failed_ || Loading()) {
            const bool closing = !failed_ && WaitAborted();
            const QString why = failed_ ? Reason() : QStringLiteral("it did not open in time.");
            Close();
            return closing ? QString() : CannotPlay(name, why);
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
        events.error = [this](const QString& text) {
            failed_ = true;
            if (reason_.isEmpty())
                reason_ = text;
        };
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
        events.invalid = [this] { failed_ = true; };
        return backEnd->NewPlayer(std::move(events));
    }

    bool Loading() const { return player_->Loading(); }

    QString Reason() const
    {
        return reason_.isEmpty() ? QStringLiteral("it is not in a format that can be played.") : reason_;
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
    QString reason_;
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
