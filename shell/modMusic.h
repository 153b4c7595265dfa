#pragma once
// Music and the play list.

#include <QString>

inline int gPlayFrom = 0;   // where the play list starts playing

void PlayMusicFile(const QString& path);
bool IsMusicPlaying();
void StopMusic();
void LoadMusicList();
void CreateDefaultMusicList();
