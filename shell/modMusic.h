#pragma once
// Music and the play list.

#include <QString>

inline int gPlayFrom = 0;     // where the play list starts playing
inline int gRemoveSong = 0;   // -1: the song chosen in the music menu is to be removed

void PlayMusicFile(const QString& path);
bool IsMusicPlaying();
void StopMusic();
void LoadMusicList();
void CreateDefaultMusicList();
