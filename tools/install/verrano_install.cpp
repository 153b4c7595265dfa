// verrano-install: lays down the per-user folder the game needs, the way an
// installer does. It creates the folders, writes the shipped data files and
// background pictures that are missing, adds the tutorial's positions to the
// player's saved games where their records are empty or damaged, registers the
// card-set library, and puts Verrano with its icon into the desktop's
// application menu. A file that exists is never touched, so running it again
// is harmless; the one exception is a menu entry that this installer wrote
// and nobody changed since, which follows the program when it has moved.
// While the game runs for the user it changes nothing: it holds the game's
// own lock while it works.

#include "game/modGameRecord.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modUtil.h"

#include "platform/Folders.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/SingleInstance.h"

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

// What the installer did goes to the standard output, what went wrong to the
// standard error, each line starting with the installer's name.
QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err << "verrano-install: ";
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

// True when something other than a file (a folder, say) stands where the
// installer keeps or writes a file; says so.
bool NotAFileAt(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return false;
    Err() << path << " is not a file; move it out of the way, then run verrano-install again" << Qt::endl;
    return true;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        Err() << "cannot write " << path << Qt::endl;
        return false;
    }
    Out() << "wrote     " << path << Qt::endl;
    return true;
}

bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (NotAFileAt(path))
        return false;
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

// Every file of the program folder's sub-folder from, copied into the user's
// folder to unless a file of that name is there already.
bool CopyMissingFiles(const QString& from, const QString& to)
{
    const QString folder = ProgramFolder() + QLatin1Char('/') + from;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QString source = folder + QLatin1Char('/') + name;
        const QByteArray bytes = FileBytes(source);
        if (bytes.isEmpty()) {
            Err() << "cannot read " << source << Qt::endl;
            return false;
        }
        if (!WriteNewFile(to + name, bytes))
            return false;
    }
    return true;
}

// The background pictures that ship beside the program.
bool CopyBackgrounds(const QString& to) { return CopyMissingFiles(QStringLiteral("Backgrounds"), to); }

// The chat's emoticons, sounds and default avatar that ship beside the
// program, each into the user's folder of that name.
bool CopyChatFiles(const QString& userFolder)
{
    for (const char* sub : {"Icons", "Sounds", "Avatars"})
        if (!CopyMissingFiles(QLatin1String(sub), userFolder + QLatin1String(sub) + QLatin1Char('/')))
            return false;
    return true;
}

// The tutorial's stored positions ship beside the program as records 31
// onward of "backup.sav" (its first record is record 31). Each goes into the
// user's "backup.sav" where that record is missing: never written, or
// damaged (TutorialPositionMissing). The file is
// changed in place, record by record, and nothing else of it is read or
// written: a game that has it open keeps writing into the same file.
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
    if (NotAFileAt(backupPath))
        return false;
    bool changed = false;
    try {
        RecordFile file;
        file.Open(backupPath, static_cast<int>(kLen));
        changed = PutBackTutorialPositions(file, shipped);
    } catch (const RuntimeError&) {
        Err() << "cannot add the tutorial's positions to " << backupPath << Qt::endl;
        return false;
    }
    Out() << (changed ? "wrote     " : "kept      ") << backupPath << Qt::endl;
    return true;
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
        Err() << "the card-set library could not be registered" << Qt::endl;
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
    if (NotAFileAt(DesktopEntryPath()))
        return false;
    QFile existing(DesktopEntryPath());
    if (existing.open(QIODevice::ReadOnly)) {
        // An entry written here is a few hundred bytes: a bigger file is the user's.
        constexpr qint64 kMaxEntryBytes = 64 * 1024;
        const QByteArray entry = existing.read(kMaxEntryBytes + 1);
        if (entry == wanted || entry.size() > kMaxEntryBytes || !WrittenHere(entry)) {
            Out() << "kept      " << DesktopEntryPath() << Qt::endl;
            return true;
        }
    }
    return WriteFile(DesktopEntryPath(), wanted);
}

QString HelpText(const QString& base)
{
    return QStringLiteral(
               "Usage: verrano-install [--help]\n"
               "\n"
               "Sets Verrano up for the user who runs it. It creates the per-user folder\n"
               "  %1\n"
               "with Data/ and User/, writes the files a new player starts with where they\n"
               "are missing (Data/players.sav, the background pictures, the chat's\n"
               "emoticons, sounds and avatar), adds the tutorial's positions to\n"
               "Data/backup.sav where those records are empty or damaged, registers the\n"
               "card-set library that ships beside the program, and puts Verrano with its\n"
               "icon into the desktop's application menu.\n"
               "\n"
               "A file that is there already is kept, so running it again is harmless.\n"
               "While Verrano is running for this user it changes nothing: close the game\n"
               "first.\n"
               "\n"
               "  --help  shows this text and installs nothing\n")
        .arg(base.isEmpty() ? QStringLiteral("$XDG_DATA_HOME/Brindlow/Verrano") : base);
}

// Lays the folder down; false (with the reason said) when a step failed.
bool Install(const QString& base)
{
    const QStringList folders = {QStringLiteral("Data"),          QStringLiteral("User"),
                                 QStringLiteral("User/Net"),      QStringLiteral("User/Icons"),
                                 QStringLiteral("User/Sounds"),   QStringLiteral("User/Avatars"),
                                 QStringLiteral("User/Backgrounds")};
    for (const QString& folder : folders) {
        if (!QDir().mkpath(base + QLatin1Char('/') + folder)) {
            Err() << "cannot create " << base << '/' << folder << Qt::endl;
            return false;
        }
    }
    const QString backgrounds = base + QStringLiteral("/User/Backgrounds/");
    return CopyBackgrounds(backgrounds) && CopyChatFiles(base + QStringLiteral("/User/")) &&
           WriteNewFile(base + QStringLiteral("/Data/players.sav"), PlayersFile(backgrounds)) &&
           AddTutorialPositions(base + QStringLiteral("/Data/backup.sav")) && RegisterCardSet() &&
           AddToApplicationMenu();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = GetAppDataFolder();
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument != QStringLiteral("--help")) {
            Err() << "unknown argument \"" << argument << "\"; verrano-install --help says what it does"
                  << Qt::endl;
            return 1;
        }
    }
    if (!arguments.isEmpty()) {
        Out() << HelpText(base) << Qt::flush;
        return 0;
    }
    if (base.isEmpty()) {
        Err() << "cannot tell the user's data folder (set HOME or XDG_DATA_HOME)" << Qt::endl;
        return 1;
    }
    if (!QDir().mkpath(base)) {
        Err() << "cannot create " << base << Qt::endl;
        return 1;
    }
    // The game's own lock: held while the installer works, so the game cannot
    // start meanwhile, and refused while the game runs.
    SingleInstance game;
    if (game.AnotherCopyRunning(base)) {
        Err() << "Verrano is running for this user; close it, then run verrano-install again. "
                 "Nothing was changed."
              << Qt::endl;
        return 1;
    }
    if (!Install(base))
        return 1;
    Out() << "Verrano is installed for this user in " << base << Qt::endl;
    return 0;
}
