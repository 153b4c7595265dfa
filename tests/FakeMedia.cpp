/*
 * Keeps a log and a playing flag in place of making sound. Open sets the path that Play starts,
 * and Play queues a callback that runs whilePlaying and, with autoEnd, ends the song, so neither
 * happens until events are handled. The two scoped classes swap the channel by handing
 * SetMusicChannel a new one.
 */
#include "tests/FakeMedia.h"

#include <QTimer>

QStringList FakeMediaChannel::Played() const
{
    QStringList played;
    QString opened;
    for (const QString& entry : log) {
        if (entry.startsWith(QStringLiteral("open ")))
            opened = entry.mid(5);
        else if (entry == QStringLiteral("play"))
            played << opened;
    }
    return played;
}

void FakeMediaChannel::EndSong() { playing_ = false; }

QString FakeMediaChannel::Open(const QString& path)
{
    playing_ = false;
    open_.clear();
    log << QStringLiteral("open ") + path;
    if (openErrors.contains(path))
        return openErrors.value(path);
    open_ = path;
    return QString();
}

void FakeMediaChannel::Play()
{
    log << QStringLiteral("play");
    if (open_.isEmpty())
        return;
    playing_ = true;
    const unsigned song = ++song_;
    QTimer::singleShot(0, &context_, [this, song, path = open_] {
        // With song 2 started before song 1's callback ran, 1 differs from 2 and the old callback
        // does nothing.
        if (song != song_ || !playing_)
            return;
        if (whilePlaying)
            whilePlaying(path);
        // whilePlaying may have started another song, which must keep playing.
        if (autoEnd && song == song_)
            playing_ = false;
    });
}

void FakeMediaChannel::Stop()
{
    log << QStringLiteral("stop");
    playing_ = false;
}

void FakeMediaChannel::Close()
{
    log << QStringLiteral("close");
    playing_ = false;
    open_.clear();
}

ScopedFakeMedia::ScopedFakeMedia()
{
    auto channel = std::make_unique<FakeMediaChannel>();
    channel_ = channel.get();
    SetMusicChannel(std::move(channel));
}

ScopedFakeMedia::~ScopedFakeMedia() { SetMusicChannel(std::make_unique<FakeMediaChannel>()); }

ScopedRealMedia::ScopedRealMedia() { SetMusicChannel(nullptr); }
ScopedRealMedia::~ScopedRealMedia() { SetMusicChannel(std::make_unique<FakeMediaChannel>()); }
