#pragma once
// A music channel that plays nothing and answers at once: it logs every
// command, fails the opens a test names, and ends a song when told to (or by
// itself, at the next pass of the event loop, with autoEnd).

#include "platform/Media.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class FakeMediaChannel : public MediaChannel {
public:
    bool available = true;
    bool autoEnd = false;
    int availableAsked = 0;               // how often Available was asked
    QHash<QString, QString> openErrors;   // path -> the reason its open fails
    QStringList log;                      // "open <path>", "play", "stop", "close"
    // Runs from the event loop once a song has started, as a click made while
    // it plays would.
    std::function<void(const QString& path)> whilePlaying;

    // The songs started, in order.
    QStringList Played() const;
    // The song that plays ends, as at its last note.
    void EndSong();

    bool Available() override
    {
        ++availableAsked;
        return available;
    }
    QString Open(const QString& path) override;
    void Play() override;
    bool IsPlaying() override { return playing_; }
    void Stop() override;
    void Close() override;

private:
    QString open_;
    bool playing_ = false;
    unsigned song_ = 0;   // counts the songs started, so a late end cannot end the next one
    QObject context_;
};

// Puts a fresh fake in place of the music channel for the life of the object,
// and a quiet one back afterwards.
class ScopedFakeMedia {
public:
    ScopedFakeMedia();
    ~ScopedFakeMedia();
    ScopedFakeMedia(const ScopedFakeMedia&) = delete;
    ScopedFakeMedia& operator=(const ScopedFakeMedia&) = delete;

    FakeMediaChannel* operator->() const { return channel_; }
    FakeMediaChannel& operator*() const { return *channel_; }

private:
    FakeMediaChannel* channel_;
};

// Puts the real channel in place for the life of the object (the tests of
// real playback), and a quiet one back afterwards.
class ScopedRealMedia {
public:
    ScopedRealMedia();
    ~ScopedRealMedia();
    ScopedRealMedia(const ScopedRealMedia&) = delete;
    ScopedRealMedia& operator=(const ScopedRealMedia&) = delete;
};
