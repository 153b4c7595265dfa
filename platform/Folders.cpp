/*
 * Works out the program's and the user's folders from the environment and Qt, and tests, opens or
 * deletes files by path. PathMatches and DeleteMatching split a path at its last slash and list
 * the folder only when the last component holds a wildcard; wildcards in the folder part are not
 * expanded.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString WithoutTrailingSeparator(QString path)
{
    // A lone "/" is kept, since without it the root folder would become an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

struct Pattern {
    QString folder;   // where to look
    QString name;     // the last component, with its wildcards
};

bool HasWildcards(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// "saves/a*.txt" gives "saves" and "a*.txt", and "a*.txt" alone gives "." as its folder. For "/a*"
// the part before the slash is empty, so the root is named outright.
Pattern SplitPattern(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The entries of folder whose names match the wildcard name (* and ? only;
// a '[' stands for itself).
QStringList MatchingEntries(const Pattern& pattern, QDir::Filters kinds)
{
    QString filter = pattern.name;
    // A '[' opens a character set in Qt's wildcards. "[[]" is a set of just that character, so
    // "a[1]*" becomes "a[[]1]*".
    filter.replace(QLatin1Char('['), QStringLiteral("[[]"));
    QDir dir(pattern.folder);
    dir.setNameFilters(QStringList{filter});   // one filter: blanks stay part of the name
    dir.setFilter(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

QString& ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString ProgramFolder()
{
    const QString& folder = ProgramFolderOverride();
    return WithoutTrailingSeparator(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
}

void SetProgramFolder(const QString& folder) { ProgramFolderOverride() = folder; }

QString UserConfigFolder()
{
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path counts as not set.
    if (configHome.isEmpty() || !QDir::isAbsolutePath(configHome)) {
        QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = QDir::homePath();
        configHome = home + QStringLiteral("/.config");
    }
    return WithoutTrailingSeparator(configHome) + QStringLiteral("/Brindlow");
}

QString UserDataFolder()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return WithoutTrailingSeparator(dataHome);
    const QString home = qEnvironmentVariable("HOME");
    // There is no fallback to QDir::homePath here, unlike in UserConfigFolder.
    if (home.isEmpty())
        return {};
    return WithoutTrailingSeparator(home) + QStringLiteral("/.local/share");
}

QString DocumentsFolder()
{
    return WithoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

bool PathMatches(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Tested before any wildcard, so a file with a '*' in its own name is found as it stands.
    if (QFileInfo::exists(path))
        return true;
    const Pattern pattern = SplitPattern(path);
    if (!HasWildcards(pattern.name))
        return false;
    return !MatchingEntries(pattern, QDir::AllEntries).isEmpty();
}

int OpenErrorOf(const QString& path, bool writing)
{
    // There is no O_TRUNC, so an existing file keeps its content. A missing one is made by the
    // test and stays behind, empty.
    const int flags = (writing ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

int DeleteMatching(const QString& pattern)
{
    if (pattern.isEmpty())
        return 0;
    const Pattern split = SplitPattern(pattern);
    if (!HasWildcards(split.name)) {
        const QFileInfo info(pattern);
        // A folder is not a file, so it is left alone and counts as 0.
        return info.isFile() && QFile::remove(pattern) ? 1 : 0;
    }
    int deleted = 0;
    const QDir dir(split.folder);
    // The names are all listed before the first file goes, so deleting does not disturb the walk.
    for (const QString& name : MatchingEntries(split, QDir::Files))
        if (QFile::remove(dir.filePath(name)))
            ++deleted;
    return deleted;
}
