#include "shell/modMusic.h"

// The music player and its play list are not built yet: nothing plays, so
// there is nothing to stop, and no list is read or written.

void PlayMusicFile(const QString&) {}
bool IsMusicPlaying() { return false; }
void StopMusic() {}
void LoadMusicList() {}
void CreateDefaultMusicList() {}
