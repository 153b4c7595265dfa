#include "shell/modMusic.h"

#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Media.h"
#include "platform/RuntimeError.h"
#include "platform/Settings.h"
#include "platform/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <functional>

namespace {

const QString kSettingsApp = QStringLiteral("Brindlow");
const QString kStartupSection = QStringLiteral("Verrano-Startup");
const QString kMusicKey = QStringLiteral("Music");
const QString kAddSongTitle = QStringLiteral("Add Song to Play List");
const QString kSongFilter = QStringLiteral("Music (*.mp3;*.mid;*.wav;*.au;*.snd)|*.mp3;*.mid;*.wav;*.au;*.snd");

// How long one wait for the end of a song lasts before the loop looks again.
constexpr double kSongWaitSeconds = 1.0;

// The most of "MusicList.txt" that start-up reads. A longer file is read up to
// its last whole line within that much, and left as it is.
constexpr qint64 kMaxMusicListBytes = 1024 * 1024;

QString MusicListPath() { return gUserPath + QStringLiteral("MusicList.txt"); }
QString IntroMusicPath() { return gAppPath + QStringLiteral("/Data/marchmelody.mp3"); }

bool IsBlank(const QString& line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// The file is replaced whole, so a write that fails leaves the old list as it was.
void WriteMusicList(const QStringList& songs)
{
    QSaveFile file(MusicListPath());
    if (!file.open(QIODevice::WriteOnly))
        RaiseError(QFileInfo(MusicListPath()).dir().exists() ? errPathFileAccess : errPathNotFound);
    file.write(MusicListText(songs));
    if (!file.commit())
        RaiseError(errDeviceIO);
}

// One step of the add-song command: a run-time error shows the program's
// problem box and the command goes on. False when the user cancelled, which
// ends the command without a word.
bool AddSongStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const RuntimeError& e) {
        if (e.Number() == errCancel)
            return false;
        ShowProblemBox(e.Number(), e.Description());
    }
    return true;
}

} // namespace

QStringList ParseMusicList(const QByteArray& text)
{
    QString all = QString::fromUtf8(text);
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList songs;
    for (QString line : all.split(QLatin1Char('\n'))) {
        // A byte-order mark that an editor put before a line is no part of a path.
        while (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.size() > kMaxSongPathLength || IsBlank(line))
            continue;
        songs << line;
        if (songs.size() == kMaxSongs)
            break;
    }
    return songs;
}

QByteArray MusicListText(const QStringList& songs)
{
    QByteArray text;
    for (const QString& song : songs)
        text += song.toUtf8() + "\r\n";
    return text;
}

void LoadMusicList()
{
    gSongs.Clear();
    if (FileExists(MusicListPath()) == 0)
        CreateDefaultMusicList();
    QFile file(MusicListPath());
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(errPathFileAccess);
    QByteArray text = file.read(kMaxMusicListBytes + 1);
    const bool whole = text.size() <= kMaxMusicListBytes;
    if (!whole) {
        // The line the bound cuts through is no song.
        text.truncate(kMaxMusicListBytes);
        text.truncate(std::max(text.lastIndexOf('\n'), text.lastIndexOf('\r')) + 1);
    }
    QStringList songs = ParseMusicList(text);
    // The first entry is the intro march of the program folder: it stays.
    for (qsizetype i = songs.size() - 1; i >= 1; --i)
        if (FileExists(songs[i]) == 0)
            songs.removeAt(i);
    for (const QString& song : songs)
        gSongs.Add(song);
    // Written back only when that changes the file; a file longer than what
    // was read stays as the user left it.
    if (whole && MusicListText(songs) != text)
        SaveMusicList();
}

void SaveMusicList() { WriteMusicList(gSongs.Items()); }

void CreateDefaultMusicList() { WriteMusicList({IntroMusicPath()}); }

void AddSong()
{
    gMusicFolder = GetSetting(kSettingsApp, kStartupSection, kMusicKey);
    if (gMusicFolder.isEmpty() || !QFileInfo(gMusicFolder).isDir())
        gMusicFolder = gDocsPath;

    QString chosen;
    if (!AddSongStep([&] { chosen = ShowOpen(kAddSongTitle, kSongFilter, gMusicFolder); }) || chosen.isEmpty())
        return;
    gNewSongPath = chosen;
    gMusicFolder = QFileInfo(chosen).absolutePath();
    gSongs.Add(gNewSongPath);
    AddSongStep([] { SaveSetting(kSettingsApp, kStartupSection, kMusicKey, gMusicFolder); });
    AddSongStep([] { SaveMusicList(); });
}

QString GetFileTitle(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

void PlaySong(const QString& path)
{
    if (gClosing == -1)
        return;
    if (gStopMusic == -1) {
        gStopMusic = 0;
        return;
    }
    if (IsMusicPlaying())
        StopMusic();
    PlayMusicFile(path);
}

void PlayAllSongs()
{
    HookWaitsToClosing();
    // The list's length is read at every step: the Music menu may remove
    // songs while the list plays.
    for (int i = std::max(gPlayFrom, 1); i <= gSongs.Count(); ++i) {
        gSongIndex = i;
        const QString song = gSongs(i);
        PlaySong(song);
        while (IsMusicPlaying()) {
            WaitUntil([] { return !IsMusicPlaying() || gStopMusic == -1 || gClosing == -1; }, kSongWaitSeconds);
            if (gClosing == -1)
                return;
            if (gStopMusic == -1) {
                gStopMusic = 0;
                return;
            }
        }
        if (gClosing == -1)
            return;
    }
}

void PlayMusicFile(const QString& path)
{
    StopMusic();
    if (FileExists(path) == 0)
        return;
    const QString problem = MusicChannel().Open(path);
    if (!problem.isEmpty()) {
        MsgBox(problem, vbCritical);
        return;
    }
    MusicChannel().Play();
}

bool IsMusicPlaying() { return MusicChannel().IsPlaying(); }

void StopMusic()
{
    MusicChannel().Stop();
    MusicChannel().Close();
}

void StartMusic()
{
    if (gClosing != 0)
        return;
    if (!MusicChannel().Available()) {
        gNoIntroMusic = -1;
        gNoMediaPlayer = -1;
        return;
    }
    // A song the player started meanwhile goes on.
    if (gNoIntroMusic == 0 && !IsMusicPlaying())
        PlayMusicFile(IntroMusicPath());
}
