// verrano-install: lays down the per-user folder the game needs, the way an
// installer does. It creates the folders, writes the shipped data files and
// background pictures that are missing, adds the tutorial's positions to the
// player's saved games where their records are empty, registers the card-set library, and
// puts Verrano with its icon into the desktop's application menu. A file that
// exists is never touched, so running it again is harmless; the one exception
// is a menu entry that this installer wrote and nobody changed since, which
// follows the program when it has moved.

#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "shell/modBackground.h"

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

// The window picture a new player starts with.
const QString kDefaultWindowBackground = QStringLiteral("Antique Oak.jpg");

// The options every new player starts with; the window picture is stored by
// its place in the list of the user's backgrounds folder.
PlayerRecord NewPlayerTemplate(const QString& backgroundsFolder)
{
    PlayerRecord r;
    r.Name = QString(20, QLatin1Char(' '));
    r.FontSize = 14;
    r.TableBackground = QStringLiteral("None");
    const QStringList backgrounds = ListBackgroundFiles(backgroundsFolder);
    r.WindowBackground = static_cast<int>(backgrounds.indexOf(kDefaultWindowBackground)) + 1;
    if (r.WindowBackground == 0)
        r.WindowBackground = static_cast<int>(backgrounds.size()) + 1;   // none
    r.Speed = 3;
    r.MoveSteps = 70;         // replaced by the processor-based default at the first start
    r.NoIntroMusic = 0;
    r.CardSound = 0;          // wood
    r.FaceStyle = 1;
    r.BackStyle = 0;
    r.FontColor = 0xFFFFFF;
    r.MatColor = 0xB3994D;
    r.PlaceHolder = -1;       // gold
    r.MenuStyle = 0;          // wood
    r.CompactLayout = 0;
    r.Extra[0] = 21;
    r.Extra[1] = 0;
    return r;
}

// Record 11: no current player yet, so the next start is a first run, and no
// stored window geometry, so the window opens maximised.
PlayerRecord FirstRunAppRecord()
{
    PlayerRecord r;
    r.Name = QString(20, QLatin1Char(' '));
    r.TableBackground = QString(40, QLatin1Char(' '));
    r.Speed = 0;
    return r;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        Out() << "cannot write " << path << Qt::endl;
        return false;
    }
    Out() << "wrote     " << path << Qt::endl;
    return true;
}

bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (QFile::exists(path)) {
        Out() << "kept      " << path << Qt::endl;
        return true;
    }
    return WriteFile(path, bytes);
}

QByteArray PlayersFile(const QString& backgroundsFolder)
{
    QByteArray bytes(10 * PlayerRecord::kLength, '\0');
    bytes += FirstRunAppRecord().ToBytes();
    bytes += NewPlayerTemplate(backgroundsFolder).ToBytes();
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The background pictures that ship beside the program, each copied unless
// the user's folder has a file of that name already.
bool CopyBackgrounds(const QString& to)
{
    const QString from = ProgramFolder() + QStringLiteral("/Backgrounds");
    for (const QString& name : QDir(from).entryList(QDir::Files, QDir::Name)) {
        const QByteArray bytes = FileBytes(from + QLatin1Char('/') + name);
        if (bytes.isEmpty() || !WriteNewFile(to + name, bytes))
            return false;
    }
    return true;
}

// The chat's emoticons, sounds and default avatar that ship beside the
// program, each copied into the user's folder of that name unless a file of
// that name is there already.
bool CopyChatFiles(const QString& userFolder)
{
    for (const char* sub : {"Icons", "Sounds", "Avatars"}) {
        const QString from = ProgramFolder() + QLatin1Char('/') + QLatin1String(sub);
        const QString to = userFolder + QLatin1String(sub) + QLatin1Char('/');
        for (const QString& name : QDir(from).entryList(QDir::Files, QDir::Name)) {
            const QByteArray bytes = FileBytes(from + QLatin1Char('/') + name);
            if (bytes.isEmpty() || !WriteNewFile(to + name, bytes))
                return false;
        }
    }
    return true;
}

// The tutorial's stored positions ship beside the program as records 31
// onward of "backup.sav" (its first record is record 31). Each goes into the
// user's "backup.sav" where that record was never written; every other byte
// of the file stays as it is.
bool AddTutorialPositions(const QString& backupPath)
{
    constexpr int kFirst = TutorialRecord(1);
    constexpr int kLast = TutorialRecord(10);
    constexpr qsizetype kLen = GameRecord::kLength;
    const QByteArray shipped = FileBytes(ProgramFolder() + QStringLiteral("/Data/TutorialPositions.sav"));
    if (shipped.isEmpty() || shipped.size() % kLen != 0 || shipped.size() / kLen > kLast - kFirst + 1) {
        // The rest of the installation is of use without them.
        Out() << "verrano-install: the tutorial's positions are missing beside the program; "
                 "the tutorial will show an empty table where it restores one"
              << Qt::endl;
        return true;
    }
    QByteArray file;
    if (QFile::exists(backupPath)) {
        QFile existing(backupPath);
        if (!existing.open(QIODevice::ReadOnly)) {
            Out() << "cannot read " << backupPath << Qt::endl;
            return false;
        }
        file = existing.readAll();
    }
    const QByteArray empty(kLen, '\0');
    bool changed = false;
    for (qsizetype i = 0; i < shipped.size() / kLen; ++i) {
        const QByteArray record = shipped.mid(i * kLen, kLen);
        if (record == empty)
            continue;
        const qsizetype at = (kFirst - 1 + i) * kLen;
        const QByteArray held = file.mid(at, kLen);
        if (held.count('\0') != held.size())
            continue;   // the user's own record
        if (file.size() < at + kLen)
            file.append(QByteArray(at + kLen - file.size(), '\0'));
        file.replace(at, kLen, record);
        changed = true;
    }
    if (!changed) {
        Out() << "kept      " << backupPath << Qt::endl;
        return true;
    }
    return WriteFile(backupPath, file);
}

// Registers the card-set library that ships beside the program, the way an
// installer registers a component server.
bool RegisterCardSet()
{
    const QString folder = ProgramFolder();
    QProcess regsvr;
    regsvr.setProcessChannelMode(QProcess::ForwardedChannels);
    regsvr.start(folder + QStringLiteral("/verrano-regsvr"), {folder + QStringLiteral("/libtrelkin.so")});
    if (!regsvr.waitForFinished(30000) || regsvr.exitStatus() != QProcess::NormalExit || regsvr.exitCode() != 0) {
        Out() << "verrano-install: the card-set library could not be registered" << Qt::endl;
        return false;
    }
    return true;
}

// ---- The desktop's application menu ----------------------------------------

QString IconPath() { return UserDataFolder() + QStringLiteral("/icons/hicolor/256x256/apps/verrano.png"); }
QString DesktopEntryPath() { return UserDataFolder() + QStringLiteral("/applications/verrano.desktop"); }

// The key under which the entry carries a fingerprint of the rest of itself,
// which tells an entry as written here from one the user has edited.
const QByteArray kStampKey = "X-Verrano-Installer-Stamp=";

// A value of the string type: backslashes are escaped.
QString StringValue(const QString& text)
{
    QString value = text;
    return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// The program as the Exec key takes it: quoted when it holds a character the
// key reserves, and with every percent sign doubled.
QString ExecValue(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString value = program;
    if (std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); })) {
        QString quoted;
        for (QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        value = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return StringValue(value).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

QByteArray Stamp(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32);
}

QByteArray DesktopEntry(const QString& program)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.0\n"
                                        "Name=Verrano\n"
                                        "GenericName=Card Game\n"
                                        "Comment=A two-player fishing card game: play the computer or a friend online\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=%3\n"
                                        "Terminal=false\n"
                                        "Categories=Game;CardGame;\n"
                                        "StartupWMClass=verrano\n")
                             .arg(ExecValue(program), StringValue(program), StringValue(IconPath()));
    const QByteArray body = text.toUtf8();
    return body + kStampKey + Stamp(body) + '\n';
}

// True when the entry is as this installer wrote it: its stamp fits the rest.
bool WrittenHere(const QByteArray& entry)
{
    const qsizetype at = entry.lastIndexOf('\n' + kStampKey);
    if (at < 0)
        return false;
    const QByteArray body = entry.left(at + 1);
    return entry.mid(at + 1) == kStampKey + Stamp(body) + '\n';
}

// The program's icon, and its entry in the desktop's application menu.
bool AddToApplicationMenu()
{
    QFile icon(QStringLiteral(":/PICTURE/icon"));
    if (!icon.open(QIODevice::ReadOnly) || !WriteNewFile(IconPath(), icon.readAll()))
        return false;

    const QByteArray wanted = DesktopEntry(ProgramFolder() + QStringLiteral("/verrano"));
    QFile existing(DesktopEntryPath());
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray entry = existing.readAll();
        if (entry == wanted || !WrittenHere(entry)) {
            Out() << "kept      " << DesktopEntryPath() << Qt::endl;
            return true;
        }
    }
    return WriteFile(DesktopEntryPath(), wanted);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = GetAppDataFolder();
    if (base.isEmpty()) {
        Out() << "verrano-install: cannot tell the user's data folder (set HOME or XDG_DATA_HOME)" << Qt::endl;
        return 1;
    }
    const QStringList folders = {QStringLiteral("Data"),          QStringLiteral("User"),
                                 QStringLiteral("User/Net"),      QStringLiteral("User/Icons"),
                                 QStringLiteral("User/Sounds"),   QStringLiteral("User/Avatars"),
                                 QStringLiteral("User/Backgrounds")};
    for (const QString& folder : folders) {
        if (!QDir().mkpath(base + QLatin1Char('/') + folder)) {
            Out() << "verrano-install: cannot create " << base << '/' << folder << Qt::endl;
            return 1;
        }
    }
    const QString backgrounds = base + QStringLiteral("/User/Backgrounds/");
    if (!CopyBackgrounds(backgrounds))
        return 1;
    if (!CopyChatFiles(base + QStringLiteral("/User/")))
        return 1;
    if (!WriteNewFile(base + QStringLiteral("/Data/players.sav"), PlayersFile(backgrounds)))
        return 1;
    if (!AddTutorialPositions(base + QStringLiteral("/Data/backup.sav")))
        return 1;
    if (!RegisterCardSet())
        return 1;
    if (!AddToApplicationMenu())
        return 1;
    Out() << "Verrano is installed for this user in " << base << Qt::endl;
    return 0;
}
