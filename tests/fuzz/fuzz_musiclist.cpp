// The play list's text ("MusicList.txt"): any bytes read as a list. No entry
// is blank, spans lines or runs past the longest path, the list holds no more
// than its most songs, and a list written and read again is the same list.

#include "shell/modMusic.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList songs = ParseMusicList(text);
    if (songs.size() > kMaxSongs)
        std::abort();
    for (const QString& song : songs)
        if (song.count(QLatin1Char(' ')) == song.size() || song.contains(QLatin1Char('\r')) ||
            song.contains(QLatin1Char('\n')) || song.size() > kMaxSongPathLength)
            std::abort();
    if (ParseMusicList(MusicListText(songs)) != songs)
        std::abort();
    return 0;
}
