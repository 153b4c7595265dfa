// libverrano-media.so: the sound and music back-end over Qt Multimedia's
// sound output, loaded by the program the first time it plays a song or a
// sound.
//
// Every song is decoded here (PcmSource.h) and played straight into the sound
// output, which pulls the samples as it needs them. Qt's output pulls from a
// timer of the thread that started it, the UI thread, so decoding and the MIDI
// synthesizer's rendering run there too, in small steps between events: the
// sound server's client thread only takes over what was written, under its
// own short lock, and no lock of ours is held against it.

#include "platform/MediaBackEnd.h"
#include "platform/media/PcmSource.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <vector>

namespace {

// How long the sound output takes from its start to the first sample heard.
constexpr qint64 kStartMs = 100;
// How long after its stop an output is left alone before it is deleted at the end.
constexpr qint64 kSettleMs = 200;
// The longest an output plays out what it holds after the song's end.
constexpr int kDrainMs = 3000;

// The song outputs. Qt's output is served by the sound server client's
// thread, which reports on an output's stream (it has run dry) from that
// thread; an output is therefore stopped and deleted only from the
// event loop and only once its stream is at rest, never while it still plays
// out what it was given.
class Outputs {
public:
    // A new output for the format; the application owns it too.
    QAudioSink* Make(const QAudioFormat& format) { return new QAudioSink(format, QCoreApplication::instance()); }

    // Stops the output now (the user stopped the song, or another replaces
    // it) and deletes it, with the device it read, from the event loop.
    void Stop(QAudioSink* sink)
    {
        sink->reset();
        sink->stop();
        sink->deleteLater();
        lastStop_.start();
    }

    // The output has been given the song's last samples: it plays them out
    // until its stream runs dry (or for a few seconds at most), then goes as
    // Stop does.
    void Drain(QAudioSink* sink)
    {
        const QPointer<QAudioSink> output(sink);
        auto done = std::make_shared<bool>(false);
        auto finish = [this, output, done] {
            if (*done || output.isNull())
                return;
            *done = true;
            Stop(output.data());
        };
        if (sink->state() != QAudio::ActiveState) {
            QTimer::singleShot(0, sink, finish);
            return;
        }
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, finish](QAudio::State state) {
            if (state != QAudio::ActiveState)
                QTimer::singleShot(0, sink, finish);   // not from inside the output's own report
        });
        QTimer::singleShot(kDrainMs, sink, finish);
    }

    // Milliseconds since an output was last stopped; -1 when none ever was.
    qint64 SinceLastStop() const { return lastStop_.isValid() ? lastStop_.elapsed() : -1; }

private:
    QElapsedTimer lastStop_;
};

Outputs& TheOutputs()
{
    static Outputs outputs;
    return outputs;
}

// A decoded song as the device the sound output pulls from.
class PcmDevice final : public QIODevice {
public:
    PcmDevice(std::unique_ptr<PcmSource> source, QObject* parent)
        : QIODevice(parent), source_(std::move(source)), format_(source_->Format())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Called once, from the output's pull, when the song has been read to its end.
    std::function<void()> onEnd;

    bool isSequential() const override { return true; }
    // Never at its end, as far as the output can tell. The output asks this
    // from the sound server client's thread when its stream runs dry, and at
    // the end of its device it asks the server to drain the stream, with a
    // report to the output that is not cancelled when the output is deleted:
    // one that came after the delete crashed the program between two songs.
    // The song's end is told by Ended() and onEnd instead.
    bool atEnd() const override { return false; }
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
            if (onEnd)
                onEnd();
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

// Plays one song at a time, decoded here.
class SongPlayer final : public AudioPlayer {
public:
    explicit SongPlayer(AudioPlayerEvents events) : events_(std::move(events)) {}
    ~SongPlayer() override { CloseSink(); }

    // A machine without any sound output plays no music.
    bool IsAvailable() const override { return !QMediaDevices::defaultAudioOutput().isNull(); }

    QString SetSource(const QString& path) override
    {
        CloseSink();
        path_.clear();
        pending_.reset();
        durationMs_ = 0;
        if (path.isEmpty())
            return QString();
        QString why;
        pending_ = OpenPcmSource(path, &why);
        if (!pending_)
            return why;
        path_ = path;
        durationMs_ = pending_->DurationMs();
        return QString();
    }

    bool HasSource() const override { return !path_.isEmpty(); }
    bool Playing() const override { return playing_; }
    qint64 Duration() const override { return durationMs_; }

    void Play() override
    {
        if (path_.isEmpty() || playing_)
            return;
        // After a stop the song starts again from its beginning.
        QString why;
        std::unique_ptr<PcmSource> source = pending_ ? std::move(pending_) : OpenPcmSource(path_, &why);
        if (!source) {
            Report(QStringLiteral("The file could no longer be read."));
            return;
        }
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            Report(QStringLiteral("No sound output is available."));
            return;
        }
        sink_ = TheOutputs().Make(source->Format());
        device_ = new PcmDevice(std::move(source), sink_);
        const unsigned mine = ++generation_;
        stateConnection_ = QObject::connect(sink_, &QAudioSink::stateChanged, sink_,
                                            [this, mine](QAudio::State state) { OnState(mine, state); });
        // The output reports that it has run dry only once its whole buffer
        // (up to two seconds) has drained; the song ends when its last
        // samples have been heard.
        device_->onEnd = ReadToEndSoon(mine);
        playing_ = true;
        clock_.start();
        sink_->start(device_);
        if (sink_ != nullptr && sink_->error() == QAudio::OpenError)
            Report(QStringLiteral("The sound output could not be opened."));
    }

    void Stop() override { CloseSink(); }

private:
    void OnState(unsigned mine, QAudio::State state)
    {
        if (mine != generation_ || sink_.isNull())
            return;
        // The sink is not closed from inside its own report: just after it.
        if (state == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
            QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<bool>(alive_), mine] {
                if (!alive.expired() && mine == generation_)
                    Report(QStringLiteral("The sound output failed."));
            });
            return;
        }
        if (state == QAudio::IdleState)
            ReadToEndSoon(mine)();
    }

    // What looks at song mine's end (OnReadToEnd), from the event loop just
    // after the output's pull or report that calls it, unless the player has
    // gone by then. It touches nothing of the player before that.
    std::function<void()> ReadToEndSoon(unsigned mine)
    {
        return [this, mine, alive = std::weak_ptr<bool>(alive_)] {
            QTimer::singleShot(0, QCoreApplication::instance(), [this, mine, alive] {
                if (!alive.expired())
                    OnReadToEnd(mine);
            });
        };
    }

    void OnReadToEnd(unsigned mine)
    {
        if (mine != generation_ || sink_.isNull() || !device_->Ended() || ending_ == mine)
            return;
        ending_ = mine;
        if (device_->Failed()) {
            Report(QStringLiteral("The file could not be read to its end."));
            return;
        }
        // The output has taken the last samples; they are heard once the
        // time they play for has gone by, and the output's own start.
        const qint64 left = std::max<qint64>(0, device_->HandedOutMs() - clock_.elapsed()) + kStartMs;
        const std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(left, QCoreApplication::instance(), [this, alive, mine] {
            if (alive.expired() || mine != generation_ || !playing_)
                return;
            CloseSink(true);
            if (events_.ended)
                events_.ended();
        });
    }

    // A failure ends the song; the report comes from the event loop.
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

    // Lets go of the output: stopped at once, or, once the song has been
    // read to its end, after it has played out what it holds. Never from
    // inside the output's own report or pull (those only schedule what follows).
    void CloseSink(bool played = false)
    {
        ++generation_;
        playing_ = false;
        QObject::disconnect(stateConnection_);
        if (!sink_.isNull()) {
            if (played)
                TheOutputs().Drain(sink_.data());
            else
                TheOutputs().Stop(sink_.data());
        }
        sink_.clear();
        device_ = nullptr;
    }

    AudioPlayerEvents events_;
    QString path_;
    std::unique_ptr<PcmSource> pending_;   // opened by SetSource, played by the first Play
    qint64 durationMs_ = 0;
    QPointer<QAudioSink> sink_;
    PcmDevice* device_ = nullptr;         // what the sink pulls from, its child
    QMetaObject::Connection stateConnection_;
    bool playing_ = false;
    unsigned generation_ = 0;
    unsigned ending_ = 0;   // the generation whose end has been scheduled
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
        // Outputs still playing out a song's end are stopped first. An output
        // stopped a moment ago may still be reported on by the sound server
        // client's thread; that is over well within the settling time.
        if (QCoreApplication* app = QCoreApplication::instance())
            for (QObject* child : app->children())
                if (auto* sink = qobject_cast<QAudioSink*>(child); sink != nullptr && sink->state() != QAudio::StoppedState)
                    TheOutputs().Stop(sink);
        const qint64 sinceStop = TheOutputs().SinceLastStop();
        if (sinceStop >= 0 && sinceStop < kSettleMs)
            QThread::msleep(static_cast<unsigned long>(kSettleMs - sinceStop));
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
