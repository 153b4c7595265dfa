/*
 * Holds the helpers the rest of the program shares: waits, file checks and extraction, number and
 * text conversion, the wording of error messages, and the running of user actions. RunHandler is
 * the centre of the last part: handlers can nest, since a wait inside one lets another start, and
 * a depth counter less the handlers at rest tells how many are at work. When that number falls to
 * zero, the queued actions run and then a requested close of the main window. Errors that handlers
 * raise end in the problem box through Failed.
 */
#include "game/modUtil.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Help.h"
#include "platform/Resources.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <vector>

// The address is handed over, not the value, so a wait already running notices when gClosing
// changes.
void HookWaitsToClosing() { SetWaitAbortFlag(&gClosing); }

void Pause(float seconds)
{
    HookWaitsToClosing();
    WaitSeconds(seconds);
}

int FileExists(const QString& path) { return PathMatches(path) ? -1 : 0; }

int32_t ExtractResourceFile(int id, const QString& resType, const QString& path)
{
    // The resource is loaded before the old file is touched, so an unknown id leaves that file as
    // it was.
    const auto bytes = LoadResourceBytes(id, resType);
    if (!bytes)
        return errResourceNotFound;
    // The file is made afresh: whatever stood under its name goes first (a
    // link is removed, never followed), and a file that cannot be made new
    // (someone put one there meanwhile) is not written into.
    const QFileInfo old(path);
    // isDir follows links, so a link to a folder is let through here and only the link itself is
    // removed below.
    if (old.isDir() && !old.isSymLink())
        return errPathFileAccess;
    // exists is false for a link whose target is gone, hence the separate test for a link.
    if ((old.exists() || old.isSymLink()) && !QFile::remove(path))
        return errPermissionDenied;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return errPathFileAccess;
    // write may only fill a buffer; flush brings out a full disk here, while the partial file can
    // still be removed.
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        file.close();
        QFile::remove(path);
        return errDeviceIO;
    }
    return 0;
}

void OpenInBrowser(const QString& url)
{
    // The manual's own pages open in the help window.
    const bool opened = IsHelpAddress(url) ? OpenHelpAddress(url) : QDesktopServices::openUrl(QUrl(url));
    if (!opened)
        MsgBox(QStringLiteral("Unable to launch default browser"), vbOKOnly);
}

// A higher setting waits less; a speed outside 1 to 6 gives no wait at all.
float ThinkDelay(int speed)
{
    switch (speed) {
    case 1: return 1.5F;
    case 2: return 1.0F;
    case 3: return 0.7F;
    case 4: return 0.5F;
    case 5: return 0.3F;
    case 6: return 0.1F;
    default: return 0.0F;
    }
}

int IsNormalDpi() { return CurrentScreen().logicalDpiX == 96 ? -1 : 0; }

// Only builds the path; the folder is not created here.
QString GetAppDataFolder()
{
    const QString base = UserDataFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Brindlow/Verrano");
}

QString GetSpecialFolder(int32_t csidl)
{
    const QString path = csidl == CSIDL_PERSONAL ? DocumentsFolder() : QString();
    return path.isEmpty() ? ProgramFolder() : path;
}

QString Str(long long number)
{
    return number < 0 ? QString::number(number) : QStringLiteral(" ") + QString::number(number);
}

// Reads " - 12 3x4" as -123: blanks are passed over even between digits, and the x ends the
// number. A sign counts only once and before the first digit, so "5-3" gives 5, and "--5" gives 0
// with digits false.
long long LeadingNumber(const QString& text, bool* digits)
{
    constexpr long long kHeld = std::numeric_limits<int32_t>::max();
    long long value = 0;
    bool negative = false;
    bool signSeen = false;
    bool digitSeen = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (!digitSeen && !signSeen && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            signSeen = true;
            negative = c == QLatin1Char('-');
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digitSeen = true;
        // Holding the value at each step keeps the product small however many digits follow, so
        // the long long cannot overflow.
        value = std::min(value * 10 + (c.unicode() - '0'), kHeld);
    }
    if (digits != nullptr)
        *digits = digitSeen;
    return negative ? -value : value;
}

QString OpenProblemWords(bool folder, bool exists, bool link, int error, bool writing)
{
    if (folder)
        return QStringLiteral("a folder of that name stands in its place");
    // Has to come before the switch, where ENOENT would be told as a missing file or folder
    // although the link itself is there.
    if (link && (error == ELOOP || error == ENOENT))
        return QStringLiteral("it is a link that leads to no file");
    switch (error) {
    case EACCES:
    case EPERM:
        if (!writing)
            return QStringLiteral("you are not allowed to read it");
        return exists ? QStringLiteral("you are not allowed to change it")
                      : QStringLiteral("you are not allowed to make it in its folder");
    case EROFS:
        return QStringLiteral("it lies on a disk that can only be read");
    case ENOENT:
        return writing ? QStringLiteral("its folder is missing") : QStringLiteral("it is missing");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString FileOpenProblem(const QString& path, bool writing, const QString& otherwise)
{
    const QFileInfo info(path);
    // A folder is settled before any trial opening; its words win over whatever error number is
    // passed along.
    if (info.isDir())
        return OpenProblemWords(true, true, info.isSymLink(), EISDIR, writing);
    const int error = OpenErrorOf(path, writing);
    // An error of 0 means the file opens now, so the trouble has passed and only the caller's own
    // words can tell of it.
    return error == 0 ? otherwise : OpenProblemWords(false, info.exists(), info.isSymLink(), error, writing);
}

void ReportSkippedFile(const QString& what, const QString& path, const QString& problem)
{
    MsgBox(what + QStringLiteral(" \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" cannot be read: ") +
               problem + QStringLiteral(".\r\n\r\nVerrano goes on without it."),
           vbExclamation);
}

namespace {

QString ProblemText(int number, const QString& description)
{
    return QStringLiteral("Here's the problem:\r\nError ") + Str(number) + QStringLiteral("\r\n: ") + description;
}

} // namespace

void ShowProblemBox(int number, const QString& description)
{
    gErrorText = ProblemText(number, description);
    MsgBox(gErrorText, vbExclamation);
}

QString MakeRoomText()
{
    return QStringLiteral("Please make room on the disk that holds ") +
           QDir::toNativeSeparators(QDir::cleanPath(gDataPath)) + QStringLiteral(".");
}

QString NotStoredText(const QString& what, int number, const QString& description)
{
    if (number == errDiskFull)
        return what + QStringLiteral(" could not be stored because the disk is full.\r\n\r\n") + MakeRoomText();
    return what + QStringLiteral(" could not be stored.\r\n\r\n") + ProblemText(number, description);
}

QString GameNotStoredText(int number, const QString& description)
{
    return NotStoredText(QStringLiteral("Your game"), number, description);
}

void ShowGameNotStored(int number, const QString& description)
{
    MsgBox(GameNotStoredText(number, description), vbExclamation);
}

namespace {

int gHandlerDepth = 0;     // handlers running, each inside a wait of the one before
int gHandlersAtRest = 0;   // of them, those that only wait
std::vector<std::function<void()>> gWhenDone;   // waiting for the working handlers to return

void RunWhenDone()
{
    // The action is copied and taken off the queue before it runs, because RunHandler calls back
    // into this function when it ends. With A and B waiting, the end of A already runs B; an
    // action left in the queue would run again.
    while (!gWhenDone.empty() && HandlersRunning() == 0) {
        const std::function<void()> action = gWhenDone.front();
        gWhenDone.erase(gWhenDone.begin());
        RunHandler(action);
    }
}

// Runs action at once while at most that many handlers run, else once none does.
void WhenNoMoreHandlersThan(int running, const std::function<void()>& action)
{
    if (HandlersRunning() <= running)
        action();
    else
        gWhenDone.push_back(action);
}

// Shows what went wrong; once no other handler works below this one, the
// action it was running is over and nothing is running any more.
void Failed(int number, const QString& description)
{
    ShowProblemBox(number, description);
    // RunHandler lowers the depth only after this, so 1 means the failed handler is the only one
    // at work. With another below it, gBusy still belongs to that one's action and stays.
    if (HandlersRunning() == 1)
        gBusy = 0;
}

} // namespace

int HandlersRunning() { return gHandlerDepth - gHandlersAtRest; }

// With no handler at work there is nothing to set at rest, and counting would push HandlersRunning
// below zero. counted_ lets the destructor take back only what was added.
HandlerAtRest::HandlerAtRest() : counted_(HandlersRunning() > 0)
{
    if (counted_)
        ++gHandlersAtRest;
}

HandlerAtRest::~HandlerAtRest()
{
    if (counted_)
        --gHandlersAtRest;
}

void RunHandler(const std::function<void()>& handler)
{
    ++gHandlerDepth;
    try {
        handler();
    } catch (const RuntimeError& e) {
        Failed(e.Number(), e.Description());
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so it must be caught before the general case to
        // keep its own error number.
        Failed(errOutOfMemory, ErrorDescription(errOutOfMemory));
    } catch (const std::exception& e) {
        Failed(errInvalidCall, QString::fromLocal8Bit(e.what()));
    }
    --gHandlerDepth;
    // Also true when the handlers left below are all at rest: an open drop-down menu does not hold
    // up queued actions or a close. The actions go first, so that the close does not overtake
    // them.
    if (HandlersRunning() == 0) {
        RunWhenDone();
        CloseMainWindowIfRequested();
    }
}

// The 1 is the calling handler itself. If it is alone, the action runs at once inside it; with a
// second one at work, the action waits until the count is 0, so after the caller as well.
void WhenHandlersDone(const std::function<void()>& action) { WhenNoMoreHandlersThan(1, action); }

// With 0, a caller at work counts against its own action, which is therefore queued until that
// caller has returned.
void WhenAllHandlersDone(const std::function<void()>& action) { WhenNoMoreHandlersThan(0, action); }
