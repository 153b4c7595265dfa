#pragma once
// Music and the play list. The songs the player chose are kept in memory and
// in "MusicList.txt" in the user folder, one full path a line, the intro march
// first; they play one at a time on the one music channel (platform/Media.h).
// The Music menu and the music button drive what is here.

#include "game/modGlobals.h"
#include "platform/Collection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The module's shared variables, one group (see SharedGroup in game/modGlobals.h).
struct MusicShared {
    Collection<QString> gSongs;   // the play list, positions 1..Count
    int gPlayFrom = 0;            // the first position PlayAllSongs plays
    int gSongIndex = 0;           // the position of the song started last from the list; 0 before any
    int gStopMusic = 0;           // -1: the user stopped the music; PlaySong and PlayAllSongs consume it
    int gMusicChoice = 0;         // the Music menu's choice: 0 none, 1 Play All, 2 Next Song
    int gRemoveSong = 0;          // -1: the song chosen in the Music menu is to be removed
    QString gNewSongPath;         // the path chosen in the add-song dialog; "" when none
    QString gMusicFolder;         // the folder the add-song dialog opens in
};
inline SharedGroup<MusicShared> gMusicShared;
inline auto& gSongs = gMusicShared.Values.gSongs;
inline auto& gPlayFrom = gMusicShared.Values.gPlayFrom;
inline auto& gSongIndex = gMusicShared.Values.gSongIndex;
inline auto& gStopMusic = gMusicShared.Values.gStopMusic;
inline auto& gMusicChoice = gMusicShared.Values.gMusicChoice;
inline auto& gRemoveSong = gMusicShared.Values.gRemoveSong;
inline auto& gNewSongPath = gMusicShared.Values.gNewSongPath;
inline auto& gMusicFolder = gMusicShared.Values.gMusicFolder;

// ---- The play list -----------------------------------------------------------
// The most songs a list read from the file holds, and the longest line it
// takes as a song (no path on Linux is longer).
constexpr qsizetype kMaxSongs = 2000;
constexpr qsizetype kMaxSongPathLength = 4096;

// Reads "MusicList.txt" into gSongs (creating it with the intro march when it
// is missing), drops the entries after the first whose file is gone, and writes
// the list back when that changes the file. Start-up calls it once. It reads at
// most the file's first MiB, up to the last whole line within it; a longer
// file is not written back.
void LoadMusicList();
// Writes every entry of gSongs, in order, as the whole file.
void SaveMusicList();
// Writes the file with the intro march as its one line.
void CreateDefaultMusicList();
// The add-song dialog: appends the chosen file to the list, remembers its
// folder and leaves its path in gNewSongPath ("" when nothing was chosen).
void AddSong();
// The part of path after its last "/" or "\"; the whole path when it has none.
QString GetFileTitle(const QString& path);

// The entries of the file's text: one a line, lines that are empty or hold only
// blanks skipped, and lines longer than kMaxSongPathLength characters; every
// other line taken as it stands, up to kMaxSongs of them.
QStringList ParseMusicList(const QByteArray& text);
// The file's text for these entries: each on a line of its own, ending in CR LF.
QByteArray MusicListText(const QStringList& songs);

// ---- Playing -------------------------------------------------------------------
// Plays one song on its own, stopping the one that plays. Plays nothing while
// the program closes, or when a stop request is waiting (which it consumes).
void PlaySong(const QString& path);
// Plays the list from gPlayFrom to its end, one song after the other, yielding
// to the message loop while each plays. A stop request ends it (only the
// innermost one when Play All runs inside another), and so does closing.
void PlayAllSongs();
// Starts one file. A file that has gone plays nothing and says nothing; a file
// that cannot be played shows why in a box.
void PlayMusicFile(const QString& path);
bool IsMusicPlaying();
void StopMusic();
// Starts the music channel's back-end, then the intro march unless the player
// turned it off. A machine with no usable back-end has music off for the run.
// Start-up runs it once the table is on screen.
void StartMusic();
