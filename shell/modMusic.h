#pragma once
// Music and the play list.

#include <QString>
#include <QStringList>

inline QStringList gSongs;     // the play list: position p (1..count) is gSongs[p - 1]
inline int gPlayFrom = 0;      // where the play list starts playing
inline int gSongIndex = 0;     // position of the song started last from the list; 0 before any
inline int gStopMusic = 0;     // -1: the user stopped the music with the music button
inline int gMusicChoice = 0;   // chosen in the Music menu: 0 nothing, 1 Play All, 2 Next Song
inline QString gNewSongPath;   // the file chosen in the add-song dialog; "" when none
inline int gRemoveSong = 0;    // -1: the song chosen in the music menu is to be removed

void PlayMusicFile(const QString& path);
bool IsMusicPlaying();
void StopMusic();
void LoadMusicList();
void SaveMusicList();
void CreateDefaultMusicList();
void PlaySong(const QString& path);
void PlayAllSongs();
void AddSong();
// The part of a path after its last folder separator; the whole path when it has none.
QString GetFileTitle(const QString& path);
