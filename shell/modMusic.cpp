#include "shell/modMusic.h"

// The music player and its play list are not built yet: nothing plays, so
// there is nothing to stop, no list is read or written, and the add-song
// dialog chooses nothing.

void PlayMusicFile(const QString&) {}
bool IsMusicPlaying() { return false; }
void StopMusic() {}
void LoadMusicList() {}
void SaveMusicList() {}
void CreateDefaultMusicList() {}
void PlaySong(const QString&) {}
void PlayAllSongs() {}
void AddSong() {}

QString GetFileTitle(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}
