/*
 * Keeps the opponents a local player has met online, one fixed-length record each in that player's
 * ".net" file, and the round table of a cut-off match in a ".rnd" file named after the opponent.
 * OpenNetOpponent finds or adds the opponent's record and sets gNetRecordNo; the later saves write
 * the shared gNetRecord back under that number and do nothing while it is 0. SaveNetMatchState
 * stores the standing during a match, and KeepNetMatch marks it unfinished when the connection
 * ends. The next OpenNetOpponent on the host then offers to resume it, and LoadNetRoundHistory
 * reads the round table back and removes its file.
 */
#include "online/modNETRecords.h"

#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "shell/modMenuCommands.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kNameWidth = 20;
constexpr int kAvatarWidth = 50;

// A 16-bit field never wraps: a count past its range stays at the end of it.
int Saturated(int value) { return std::clamp(value, -32768, kNetCounterLimit); }

// Zero characters count as blanks, so the padding of a fixed-width field goes too. Only spaces are
// trimmed: a tab at either end stays.
QString TrimBlanks(QString text)
{
    text.replace(QChar(0), QLatin1Char(' '));
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// ReadStats must read the fields in this same order. The four numbers are held to the 16-bit
// range, but the date is written as it is.
void WriteStats(RecordWriter& w, const NetStatsEntry& s)
{
    w.I16(Saturated(s.A));
    w.I16(Saturated(s.B));
    w.I16(Saturated(s.C));
    w.I16(Saturated(s.D));
    w.Date(s.When);
}

NetStatsEntry ReadStats(RecordReader& r)
{
    NetStatsEntry s;
    s.A = r.I16();
    s.B = r.I16();
    s.C = r.I16();
    s.D = r.I16();
    s.When = r.Date();
    return s;
}

// The characters a file name of the "Net" folder never holds as they are.
bool NeedsEscape(QChar c)
{
    // The percent sign is in the set itself, which keeps escaped names distinct: "A/" becomes
    // "A%2F", while a name typed as "A%2F" becomes "A%252F". The dot is there too, so the only dot
    // in a finished file name is the one of its extension.
    static const QString bad = QStringLiteral("!\"*./:<>?\\|%");
    return c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control || bad.contains(c);
}

QString FileNameOf(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (!NeedsEscape(c))
            out += c;
        else if (c.unicode() <= 0xFF)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

bool IsBlankName(const NetOpponentRecord& r) { return TrimBlanks(r.Name).isEmpty(); }

// Whether the ".net" channel holds the file at path.
bool NetChannelHolds(const QString& path)
{
    // Absolute paths are compared, so a relative and a full spelling of one file count as the
    // same.
    return IsChannelOpen(kNetChannel) &&
           QFileInfo(Channel(kNetChannel).Path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
}

// A channel already on this file is left open. Otherwise whatever it holds is closed first, since
// the one channel serves the file of whichever player is current.
void OpenNetFile(const QString& path)
{
    if (NetChannelHolds(path))
        return;
    CloseChannel(kNetChannel);
    OpenChannel(kNetChannel, path, NetOpponentRecord::kLength);
}

// The resume offer the host makes when the last match against this opponent
// was cut off: Yes takes up its standing, No forgets it.
void OfferResume(NetOpponentRecord& r)
{
    const int answer = MsgBox(QStringLiteral(" Resume previous match with this opponent?"), vbYesNo,
                              QStringLiteral("Resume last match game"));
    if (answer == vbYes) {
        // Starts from a copy of the live state, so what the record does not hold keeps its present
        // value. The fields mirror SaveNetMatchState: Stats[0] gives the first player and the game
        // target, Stats[1] and Stats[2] each side's score and its entry for round 0. The rounds
        // played are stored for both sides alike, so one of them is enough.
        GameState standing = LiveGameState();
        standing.RoundsPlayed = r.Stats[1].A;
        standing.GamePoints = r.Stats[0].D;
        standing.GameOver = 0;
        standing.FirstPlayer = r.Stats[0].C;
        for (int p = 1; p <= 2; ++p) {
            standing.GameScore[p] = r.Stats[p].C;
            standing.RoundTable[0][p] = r.Stats[p].B;
        }
        SetLiveStanding(standing);
        // Built after SetLiveStanding because it reads the live globals, not the record. The order
        // is game target, rounds played, then score and round 0 entry of player 1 and the same two
        // of player 2, with "#" before, between and after them.
        gResumeText = QStringLiteral("#") + Str(gGamePoints) + QStringLiteral("#") + Str(gRoundsPlayed) +
                      QStringLiteral("#");
        for (int p = 1; p <= 2; ++p)
            gResumeText += Str(gGameScore[p]) + QStringLiteral("#") + Str(gRoundHistory[p][0]) + QStringLiteral("#");
        LoadNetRoundHistory();
        if (frmVorano.IsLoaded())
            UpdateStatusBar(true);
    } else {
        // Declining is kept at once: listing the opponents reads the record
        // again, and a later write must not bring the old match back.
        r.Finished = -1;
        gResumeText.clear();
        PutNetRecord(gNetRecordNo);
    }
}

} // namespace

// ---- Records ------------------------------------------------------------------

QByteArray NetOpponentRecord::ToBytes() const
{
    // The order and widths here are the file format; FromBytes has to match them step by step.
    RecordWriter w(kLength);
    w.Text(Name, kNameWidth);
    w.Text(Avatar, kAvatarWidth);
    w.I16(Saturated(Finished));
    for (const NetStatsEntry& s : Stats)
        WriteStats(w, s);
    return w.Data();
}

NetOpponentRecord NetOpponentRecord::FromBytes(const QByteArray& bytes)
{
    NetOpponentRecord rec;
    RecordReader r(bytes);
    rec.Name = r.Text(kNameWidth);
    rec.Avatar = r.Text(kAvatarWidth);
    rec.Finished = r.I16();
    for (NetStatsEntry& s : rec.Stats)
        s = ReadStats(r);
    return rec;
}

QByteArray NetRoundHistory::ToBytes() const
{
    RecordWriter w(kLength);
    w.Text(Name, kNameWidth);
    // The rounds form the outer loop, so the file holds five numbers per round although the array
    // is indexed by player first. The entry of player 2 in round 3 has 3 * 5 + 2 = 17 numbers
    // before it.
    for (int r = 0; r <= 50; ++r)
        for (int p = 0; p <= 4; ++p)
            w.I16(Saturated(History[p][r]));
    return w.Data();
}

NetRoundHistory NetRoundHistory::FromBytes(const QByteArray& bytes)
{
    NetRoundHistory h;
    RecordReader r(bytes);
    h.Name = r.Text(kNameWidth);
    for (int rnd = 0; rnd <= 50; ++rnd)
        for (int p = 0; p <= 4; ++p)
            h.History[p][rnd] = r.I16();
    return h;
}

// The second trim is needed because the cut can leave a blank at the end: a name whose 20th
// character is a space comes out 19 long. Names are compared and turned into file names in this
// form, so a name as typed and the same name read back from a record agree.
QString NetRecordName(const QString& name)
{
    // What a record keeps of a name: its first 20 characters as the code page
    // writes them.
    return TrimBlanks(FromAnsi(ToAnsi(TrimBlanks(name).left(kNameWidth))));
}

// Case is ignored, and two long names that agree in their first 20 characters count as one
// opponent.
bool SameOpponent(const QString& a, const QString& b)
{
    return NetRecordName(a).compare(NetRecordName(b), Qt::CaseInsensitive) == 0;
}

// Returns an empty text when the record holds together, otherwise what is wrong with it. A blank
// name is no problem either, as it marks the end of the list. The first failed check decides the
// answer.
QString NetOpponentRecordProblem(const NetOpponentRecord& r)
{
    const QString name = TrimBlanks(r.Name);
    if (name.isEmpty())
        return QString();
    const bool printable = std::all_of(name.begin(), name.end(), [](QChar c) { return c.isPrint(); });
    if (!printable || IsFillName(name))
        return QStringLiteral("no valid name");
    if (r.Finished != 0 && r.Finished != -1)
        return QStringLiteral("an impossible match state (%1)").arg(r.Finished);
    const NetStatsEntry& games = r.Stats[0];
    // A counts the games and B those won, so B can never be the larger.
    if (games.A < 0 || games.B < 0 || games.B > games.A)
        return QStringLiteral("an impossible number of games");
    if (games.C < 0 || games.C > 2)
        return QStringLiteral("an impossible player number");
    // A target of 0 is allowed: ClearNetRecord leaves it so until a target has been stored.
    if (games.D != 0 && games.D < kMinimumGamePoints)
        return QStringLiteral("an impossible game target (%1)").arg(games.D);
    // A date from 30 December 1899 (0, none) to the last day of the year 9999.
    if (!std::isfinite(games.When) || games.When < 0.0 || games.When >= 2958466.0)
        return QStringLiteral("an impossible date");
    for (int p = 1; p <= 2; ++p) {
        const NetStatsEntry& side = r.Stats[p];
        // For a side, A holds the rounds played and B its round 0 entry, which may not exceed
        // them.
        if (side.A < 0 || side.B < 0 || side.B > side.A)
            return QStringLiteral("an impossible number of rounds");
        if (side.C < 0)
            return QStringLiteral("an impossible score (%1)").arg(side.C);
    }
    return QString();
}

QString NetFolder() { return gUserPath + QStringLiteral("Net/"); }

// An empty result means there is no usable path, and callers have to test for it. That happens
// with a blank name, with no user folder set, or when the "Net" folder does not exist or cannot be
// made.
QString NetFilePath(const QString& name, const QString& ext, bool makeFolder)
{
    const QString key = NetRecordName(name);
    if (key.isEmpty() || gUserPath.isEmpty())
        return {};
    const QString folder = NetFolder();
    if (makeFolder && !QDir().mkpath(folder))
        return {};
    // The canonical path of a folder that does not exist is empty, so a call without makeFolder
    // ends here while there is no "Net" folder.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return {};
    const QString path = QDir(canonicalFolder).filePath(FileNameOf(key) + ext);
    const QFileInfo info(path);
    // The finished path is taken apart again and returned only if it lies directly in the "Net"
    // folder and its last part is exactly the escaped name with its extension.
    if (QDir::cleanPath(info.absolutePath()) != canonicalFolder || info.fileName() != FileNameOf(key) + ext)
        return {};
    return path;
}

// SameOpponent ignores case, but a file system may not. When the exact name is not there, a file
// differing only in case is taken, so the same opponent typed differently still finds the history.
// With neither present the exact path is returned, for a caller that wants to create the file.
QString RoundHistoryPath(const QString& opponent, bool makeFolder)
{
    const QString own = NetFilePath(opponent, QStringLiteral(".rnd"), makeFolder);
    if (own.isEmpty() || QFileInfo::exists(own))
        return own;
    const QFileInfo info(own);
    const QStringList files = info.dir().entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files)
        if (file.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.dir().filePath(file);
    return own;
}

// Replaces the shared gNetRecord, so changes not yet put back with PutNetRecord are lost.
void GetNetRecord(int recNo) { gNetRecord = NetOpponentRecord::FromBytes(ReadRecord(kNetChannel, recNo)); }

void PutNetRecord(int recNo) { Channel(kNetChannel).Put(recNo, gNetRecord.ToBytes()); }

// Only whole records count: with three of them and a fragment behind, record 4 is already past the
// end.
bool NetRecordPastEnd(int recNo) { return recNo > Channel(kNetChannel).WholeRecordCount(); }

// ---- The opponents' list --------------------------------------------------------

void LoadNetOpponents()
{
    gNetOpponentCount = 0;
    // Element 0 is a filler, so that the index of a name in the list equals its record number.
    gNetOpponents.assign(1, QString());
    if (!IsChannelOpen(kNetChannel))
        return;
    for (int n = 1; !NetRecordPastEnd(n); ++n) {
        const NetOpponentRecord r = NetOpponentRecord::FromBytes(ReadRecord(kNetChannel, n));
        if (IsBlankName(r))
            break;
        gNetOpponents.push_back(TrimBlanks(r.Name));
        ++gNetOpponentCount;
    }
    // The list is read through a local record; only this last step touches gNetRecord. It rereads
    // the current opponent, or record 1 while there is none, so a change to the shared record must
    // be in the file before this function runs.
    GetNetRecord(gNetRecordNo == 0 ? 1 : gNetRecordNo);
}

// Without clearName only the statistics are reset, and name, avatar and match state stay. Nothing
// is written here; the caller has to call PutNetRecord.
void ClearNetRecord(bool clearName)
{
    if (clearName) {
        gNetRecord.Avatar.clear();
        gNetRecord.Name.clear();
        // -1 means there is no match to resume, so a new opponent does not bring up the resume
        // question.
        gNetRecord.Finished = -1;
    }
    for (NetStatsEntry& s : gNetRecord.Stats)
        s = NetStatsEntry{};
}

namespace {

// No opponents' file open, and no opponents listed.
void ForgetPlayerNetFile()
{
    CloseChannel(kNetChannel);
    gNetFileOpen = 0;
    gNetOpponentCount = 0;
    gNetOpponents.assign(1, QString());
}

} // namespace

void OpenPlayerNetFile()
{
    // The previous player's list goes first, so a player without a ".net" file ends up with an
    // empty list. No file or folder is created here.
    ForgetPlayerNetFile();
    const QString path = NetFilePath(gPlayerName, QStringLiteral(".net"), false);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    try {
        OpenChannel(kNetChannel, path, NetOpponentRecord::kLength);
        gNetFileOpen = -1;
        LoadNetOpponents();
    } catch (const RuntimeError&) {
        // A failure halfway must not leave gNetFileOpen set or a partly filled list. The error
        // itself still goes on to the caller.
        ForgetPlayerNetFile();
        throw;
    }
}

void DeletePlayerNetFile(const QString& playerName)
{
    const QString path = NetFilePath(playerName, QStringLiteral(".net"), false);
    if (path.isEmpty())
        return;
    // The file may be the one in use, so its channel is closed and the list emptied before it is
    // removed. Another player's open file is left alone.
    if (NetChannelHolds(path))
        ForgetPlayerNetFile();
    QFile::remove(path);
}

// ---- The game's calls --------------------------------------------------------------

void OpenNetOpponent()
{
    try {
        // Reset before anything can fail or return, so that the saving functions skip their writes
        // until a record has been found or added.
        gNetRecordNo = 0;
        const QString path = NetFilePath(gPlayerName, QStringLiteral(".net"));
        if (path.isEmpty())
            return;   // no player whose opponents could be kept
        const QString opponent = NetRecordName(gOpponentName);
        const auto addOpponent = [&opponent](int recNo) {
            ClearNetRecord(true);
            gNetRecord.Avatar = gOpponentAvatar;
            gNetRecord.Name = opponent;
            PutNetRecord(recNo);
            gNetRecordNo = recNo;
        };
        if (QFileInfo::exists(path)) {
            OpenNetFile(path);
            // The counter outlives the loop because it is also the place for a new opponent: the
            // first blank record, or the one after the last. With three named records and no match
            // it ends at 4.
            int n = 1;
            for (; !NetRecordPastEnd(n); ++n) {
                GetNetRecord(n);
                if (IsBlankName(gNetRecord))
                    break;
                if (SameOpponent(gNetRecord.Name, opponent)) {
                    gNetRecordNo = n;
                    break;
                }
            }
            if (gNetRecordNo != 0) {
                // The stored avatar is used only if it is a bare file name present in the
                // "Avatars" folder. Otherwise gOpponentAvatar keeps the value it had.
                const QString avatar = TrimBlanks(gNetRecord.Avatar);
                const bool bare = !avatar.contains(QLatin1Char('/')) && !avatar.contains(QLatin1Char('\\')) &&
                                  !avatar.startsWith(QLatin1Char('.'));
                if (!avatar.isEmpty() && bare && QFileInfo::exists(gUserPath + QStringLiteral("Avatars/") + avatar))
                    gOpponentAvatar = avatar;
                // A cut-off match is offered only from a record that holds
                // together: a damaged one's standing is none any game had.
                if (gNetRole == kNetHost && gNetRecord.Finished == 0 && NetOpponentRecordProblem(gNetRecord).isEmpty())
                    OfferResume(gNetRecord);
            } else {
                addOpponent(n);
            }
        } else {
            OpenNetFile(path);
            addOpponent(1);
        }
        // Set only after the record is in place. LoadNetOpponents then lists a newly added
        // opponent as well and rereads its record into gNetRecord.
        gNetFileOpen = -1;
        LoadNetOpponents();
        if (gOpponentAvatar.isEmpty())
            gOpponentAvatar = QStringLiteral("avatar.jpg");
        if (frmChat.IsLoaded())
            frmChat->ScaleAvatar(gOpponentAvatar);
        if (frmVorano.IsLoaded())
            frmVorano->SizeStatusBar();
    } catch (const RuntimeError& e) {
        ShowNetProblem(e.Number(), QStringLiteral("OpenNetOpponent"), e.Description());
    }
}

void RecordNetGameResult(bool won)
{
    try {
        if (gNetRecordNo == 0 || gNetFileOpen != -1 || !IsChannelOpen(kNetChannel))
            return;   // no opponent's record to count the game in
        NetStatsEntry& s = gNetRecord.Stats[0];
        s.D = gGamePoints;
        // A finished match must not be offered for resuming, so the mark that KeepNetMatch may
        // have left is taken back.
        gNetRecord.Finished = -1;
        // The game is counted whoever won, while B rises only for the local player's wins. That
        // keeps B within A, as NetOpponentRecordProblem demands.
        s.A = std::min(s.A + 1, kNetCounterLimit);
        if (won) {
            if (s.A > kNetGamesLimit)
                MsgBox(QStringLiteral("The number of games played has exceed my memory.") + kCrLf +
                           QStringLiteral("Please clear your score file and start fresh!"),
                       vbInformation, QStringLiteral("Score file not updated"));
            else
                s.B = std::min(s.B + 1, kNetCounterLimit);
        }
        PutNetRecord(gNetRecordNo);
    } catch (const RuntimeError& e) {
        ShowNetProblem(e.Number(), QStringLiteral("RecordNetGameResult"), e.Description());
    }
}

void SaveNetMatchState()
{
    try {
        if (gNetRecordNo == 0 || gNetFileOpen != -1 || !IsChannelOpen(kNetChannel))
            return;
        // Finished is not changed here: the standing is stored after each round, but only
        // KeepNetMatch marks the match as cut off.
        gNetRecord.Stats[0].C = gFirstPlayer;
        // The time is set to midnight, so the stored value is a whole day.
        gNetRecord.Stats[0].When = DateFromDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        for (int p = 1; p <= 2; ++p) {
            gNetRecord.Stats[p].A = gRoundsPlayed;
            gNetRecord.Stats[p].B = gRoundHistory[p][0];
            gNetRecord.Stats[p].C = gGameScore[p];
        }
        PutNetRecord(gNetRecordNo);
    } catch (const RuntimeError& e) {
        ShowNetProblem(e.Number(), QStringLiteral("SaveNetMatchState"), e.Description());
    }
}

void NetConnectionLost()
{
    // Every step goes on past a failure of the one before.
    QString message = QStringLiteral("The online connection with your opponent has been terminated.");
    try {
        // A turn other than 0 means a game is on the table. The table is cleared after the
        // question, whichever answer is given, so saving has to come first.
        if (gTurn != 0) {
            message += kCrLf + kCrLf + QStringLiteral(" Would you like to save this game?");
            // Yes: the Game menu's save command lets the player store the game.
            if (MsgBox(message, vbYesNo, QStringLiteral("Save Game")) == vbYes)
                GameMenuCommand(4);
            if (frmVorano.IsLoaded())
                ClearTable();
        }
    } catch (const RuntimeError&) {
    }
    KeepNetMatch();
}

void KeepNetMatch()
{
    // Every step goes on past a failure of the one before.
    try {
        // Only a match with at least one completed round and no winner yet can be resumed. A break
        // during the first round leaves no history and no mark.
        if (gGameOver == 0 && gRoundsPlayed > 0) {
            const QString path = RoundHistoryPath(gOpponentName);
            if (!path.isEmpty()) {
                // This changes only the shared record; the write further down puts the mark into
                // the file.
                gNetRecord.Finished = 0;
                NetRoundHistory h;
                // The name inside is the local player's, since the file name already gives the
                // opponent. LoadNetRoundHistory uses it to tell whose history this is. Round 0 is
                // not copied: it travels in the opponent's record as Stats[p].B.
                h.Name = NetRecordName(gPlayerName);
                for (int p = 1; p <= 4; ++p)
                    for (int r = 1; r <= 50; ++r)
                        h.History[p][r] = gRoundHistory[p][r];
                CloseChannel(kNetRoundChannel);
                OpenChannel(kNetRoundChannel, path, NetRoundHistory::kLength);
                Channel(kNetRoundChannel).Put(1, h.ToBytes());
                CloseChannel(kNetRoundChannel);
            }
        }
    } catch (const RuntimeError&) {
        CloseChannel(kNetRoundChannel);
    }
    // While the connection is still being set up the opponent's record is not written.
    if (gNetGame == kNetConnecting)
        return;
    try {
        gNetRecord.Stats[0].D = gGamePoints;
        if (gNetFileOpen == -1 && gNetRecordNo != 0 && IsChannelOpen(kNetChannel))
            PutNetRecord(gNetRecordNo);
    } catch (const RuntimeError&) {
    }
}

void LoadNetRoundHistory()
{
    try {
        const QString path = RoundHistoryPath(gOpponentName, false);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return;
        CloseChannel(kNetRoundChannel);
        OpenChannel(kNetRoundChannel, path, NetRoundHistory::kLength);
        const NetRoundHistory h = NetRoundHistory::FromBytes(Channel(kNetRoundChannel).Get(1));
        // Closed before the file is removed at the end, so that no channel is left on a deleted
        // file.
        CloseChannel(kNetRoundChannel);
        // A history another local player left behind is dropped unused.
        if (TrimBlanks(h.Name) == NetRecordName(gPlayerName)) {
            for (int p = 1; p <= 4; ++p)
                for (int r = 1; r <= 50; ++r) {
                    // The live table and the rounds record are filled together, so that both show
                    // the same earlier rounds.
                    gRoundHistory[p][r] = h.History[p][r];
                    gRoundsRecord.Scores[p][r] = h.History[p][r];
                }
            if (gPlayerNo >= 1 && IsChannelOpen(kRoundsChannel))
                PutRoundsRecord(gPlayerNo);
        }
        // The file goes once it has been read, used or not, so one history cannot be resumed
        // twice. If reading fails, the error skips this step and the file stays.
        QFile::remove(path);
    } catch (const RuntimeError& e) {
        CloseChannel(kNetRoundChannel);
        ShowNetProblem(e.Number(), QStringLiteral("LoadNetRoundHistory"), e.Description());
    }
}
