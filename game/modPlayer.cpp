#include "game/modPlayer.h"

#include "game/clsDLL.h"
#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modRecords.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/modNETRecords.h"
#include "platform/Cpu.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "platform/StatusBar.h"
#include "platform/Settings.h"
#include "shell/modBackground.h"

#include <QFileInfo>

#include <algorithm>

PlayerRecord NewPlayerTemplate(const QString& backgroundsFolder)
{
    // The window picture a new player starts with.
    const QString window = QStringLiteral("Antique Oak.jpg");
    PlayerRecord r;
    r.Name = QString(kPlayerNameWidth, QLatin1Char(' '));
    r.FontSize = 14;
    r.TableBackground = QStringLiteral("None");
    const QStringList backgrounds = ListBackgroundFiles(backgroundsFolder);
    r.WindowBackground = static_cast<int>(backgrounds.indexOf(window)) + 1;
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
    r.Extra[0] = kDefaultGamePoints;
    r.Extra[1] = 0;
    return r;
}

bool PutBackPlayerTemplate()
{
    RecordFile& players = Channel(kPlayersChannel);
    const bool whole = QFileInfo(players.Path()).size() >= qint64{kTemplateRecord} * PlayerRecord::kLength;
    const QByteArray name = players.Get(kTemplateRecord).left(kPlayerNameWidth);
    if (whole && name == QByteArray(kPlayerNameWidth, ' '))
        return false;
    PlayerRecord r = NewPlayerTemplate(BackgroundFolder());
    r.MoveSteps = MoveStepsForMhz(ProcessorMhz());
    players.Put(kTemplateRecord, r.ToBytes());
    return true;
}

bool ReadStartupRecord()
{
    GetPlayerRecord(kAppRecord);
    GetPlayerRecord(gPlayerNo != 0 ? gPlayerNo : kTemplateRecord);
    return true;
}

namespace {

// Options out of their range (a damaged file) fall back to a new player's.
void MendOptions(PlayerRecord& r)
{
    if (r.FaceStyle < 1 || r.FaceStyle > 4)
        r.FaceStyle = 1;
    if (r.BackStyle < 0 || r.BackStyle > 9)
        r.BackStyle = 0;
    if (r.CardSound < 0 || r.CardSound > 2)
        r.CardSound = 0;
    if (r.MoveSteps <= 0)
        r.MoveSteps = MoveStepsForMhz(ProcessorMhz());
    if (r.FontSize < 0 || r.FontSize > 72)
        r.FontSize = 0;
}

const QString kCrLf = QStringLiteral("\r\n");

// The standing of a match from a game record, not its cards.
void TakeMatchStanding(const GameRecord& g)
{
    SetLiveStanding(g);
    // The tied rounds are counted afresh from a start: the record keeps no
    // count of them (the game writes 0 in their place). Within a run a
    // restore or an undo leaves the count alone.
    gRoundHistory[0][0] = g.RoundTable[0][0];
}

// Every player's current game is written when the player is made, so one
// whose record holds nothing has been lost: with the end of a file cut
// short, or wiped.
void ReportLostGame(bool cutShort)
{
    MsgBox(QStringLiteral("The current game of ") + gPlayerName + QStringLiteral(" is missing: ") +
               (cutShort ? QStringLiteral("the file \"backup.sav\" has been cut short before its record")
                         : QStringLiteral("its record in the file \"backup.sav\" has been wiped")) +
               QStringLiteral(".") + kCrLf + kCrLf +
               QStringLiteral("Every record the file still holds is kept. A new game will start."),
           vbExclamation);
}

void ReportDamagedGame(const QString& problem, bool standingKept)
{
    MsgBox(QStringLiteral("The current game of ") + gPlayerName + QStringLiteral(" could not be read back") +
               (standingKept ? QStringLiteral(" in full") : QString()) +
               QStringLiteral(": its record is damaged (it holds ") + problem + QStringLiteral(").") + kCrLf + kCrLf +
               (standingKept ? QStringLiteral("The match standing is kept; only the cards of its last round are lost.")
                             : QStringLiteral("A new game will start.")),
           vbExclamation);
}

// The match standing of the player's current game. Only the standing is
// taken, so a record damaged elsewhere (its cards, whose turn it is, whether
// a game runs) still gives it; a record that is lost, or whose standing is
// damaged, gives a new game's.
void LoadMatchStanding()
{
    const int32_t recNo = CurrentGameRecord(gPlayerNo);
    RecordFile& backup = Channel(kBackupChannel);
    const QByteArray bytes = backup.GetWhole(recNo);
    const GameRecord read = GameRecord::FromBytes(bytes);
    gGameRecord = read;
    bool standingKept = true;
    bool sound = true;
    if (IsBlankRecord(bytes)) {
        ReportLostGame(QFileInfo(backup.Path()).size() < qint64{recNo} * GameRecord::kLength);
        standingKept = sound = false;
    } else if (const QString standing = StandingProblem(read); !standing.isEmpty()) {
        ReportDamagedGame(standing, false);
        standingKept = sound = false;
    } else if (const QString cards = GameRecordProblem(read); !cards.isEmpty()) {
        ReportDamagedGame(cards, true);
        sound = false;
    }
    // The buffer keeps no damaged record.
    if (!sound)
        ClearGameRecord();
    TakeMatchStanding(standingKept ? StandingToKeep(read) : gGameRecord);
}

} // namespace

void LoadPlayer(int recNo)
{
    GetPlayerRecord(recNo);
    MendOptions(gPlayerRecord);
    const PlayerRecord& r = gPlayerRecord;
    gPlayerName = TrimmedName(r);
    frmVorano->StatusBar1->SetText(kPanelName, gPlayerName);

    gBackStyle = r.BackStyle;
    gDeckFaceStyle = r.FaceStyle;
    gMenuStyle = r.MenuStyle != 0 ? 1 : 0;
    if (r.CardSound == 2) {
        gSoundOff = kSoundOff;
        gCardSoundStyle = 1;
    } else {
        gSoundOff = kSoundOn;
        gCardSoundStyle = r.CardSound;
    }
    gCompactLayout = r.CompactLayout;
    gPlaceHolderStyle = r.PlaceHolder;
    gThinkDelay = ThinkDelay(r.Speed);
    gWindowBackground = r.WindowBackground;
    gMoveSteps = r.MoveSteps;
    gMatColor = r.MatColor;
    gFontColor = r.FontColor;
    gFontSize = r.FontSize == 0 ? 14 : r.FontSize;
    gShowOpponentCards = r.Extra[1] == 1 ? -1 : 0;
    ResetStatusBar();

    if (gPlayerNo != 0) {
        gSampleGameNo = GetSetting(QStringLiteral("Brindlow"), QStringLiteral("Verrano-Options"), gPlayerName,
                                   QStringLiteral("0"))
                            .toInt();
        LoadMatchStanding();

        GetRoundsRecord(gPlayerNo);
        for (int p = 1; p <= 4; ++p)
            for (int rnd = 1; rnd <= 50; ++rnd)
                gRoundHistory[p][rnd] = gRoundsRecord.Scores[p][rnd];
        UpdateStatusBar(gGameOver != -1);
        if (gRoundsPlayed == 0)
            gFirstPlayer = 0;
    }

    // The player's online opponents, when the player has played online; the
    // game can do without them.
    try {
        OpenPlayerNetFile();
    } catch (const RuntimeError& e) {
        const QString path = NetFilePath(gPlayerName, QStringLiteral(".net"), false);
        ReportSkippedFile(QStringLiteral("The list of your online opponents"), path,
                          FileOpenProblem(path, true, e.Description()));
    }

    frmVorano->SizeStatusBar();

    LoadPlayerBackgrounds();
    LoadTablePictures();
    LoadCardPictures();

    frmVorano->cmdDeal->show();
}

void SavePlayer()
{
    GetPlayerRecord(gPlayerNo);
    PlayerRecord& r = gPlayerRecord;
    r.BackStyle = gBackStyle;
    r.FaceStyle = gDeckFaceStyle;
    r.CardSound = gSoundOff == kSoundOff ? 2 : gCardSoundStyle;
    r.CompactLayout = gCompactLayout;
    r.NoIntroMusic = gNoIntroMusic;
    r.MoveSteps = gMoveSteps;
    r.MenuStyle = gMenuStyle != 0 ? -1 : 0;
    r.PlaceHolder = gPlaceHolderStyle;
    r.TableBackground = TableBackgroundNameToStore();
    r.MatColor = gMatColor;
    r.FontColor = gFontColor;
    r.WindowBackground = gWindowBackground;
    r.FontSize = gFontSize;
    r.Extra[0] = gGamePoints;
    r.Extra[1] = gShowOpponentCards == -1 ? 1 : 0;
    PutPlayerRecord(gPlayerNo);
}

void ResetGameTotals()
{
    gGameOver = 0;
    gRoundsPlayed = 0;
    std::fill(std::begin(gGameScore), std::end(gGameScore), 0);
    std::fill(&gRoundHistory[0][0], &gRoundHistory[0][0] + sizeof gRoundHistory / sizeof(int), 0);
    ClearRoundHistory(gPlayerNo, gPlayerNo);
}

void ClearRoundHistory(int first, int last)
{
    for (int n = first; n <= last; ++n) {
        for (int p = 1; p <= 4; ++p)
            for (int r = 1; r <= 50; ++r) {
                gRoundsRecord.Scores[p][r] = 0;
                gRoundHistory[p][r] = 0;
            }
        // Without a player yet (0) there is no record of the file to clear.
        if (n >= 1)
            PutRoundsRecord(n);
    }
}

int MoveStepsForMhz(int32_t mhz)
{
    if (mhz < 850)
        return 20;
    if (mhz < 1800)
        return 70;
    if (mhz < 2400)
        return 210;
    return 240;
}

int32_t ReadCpuMhz(int setSteps)
{
    const int32_t mhz = ProcessorMhz();
    if (setSteps == -1)
        gMoveSteps = MoveStepsForMhz(mhz);
    gPlayerRecord.MoveSteps = gMoveSteps;
    return mhz;
}

void ResetPlayerStats(int slot)
{
    PlayerStats& s = gPlayerRecord.Stats[slot];
    s.A = 0;
    s.B = 0;
    s.C = 0;
    s.D = gGamePoints;
    s.Stamp = 0.0;
}

namespace {

// The characters a file name cannot hold, which a player's name (it names the
// player's online file) may not hold either.
bool HoldsBadFileChar(const QString& name)
{
    static const QString bad = QStringLiteral("!\"*./:<>?\\|");
    return std::any_of(bad.begin(), bad.end(), [&name](QChar c) { return name.contains(c); });
}

} // namespace

bool HasBadFileChars(const QString& name)
{
    if (!HoldsBadFileChar(name))
        return false;
    MsgBox(QStringLiteral("Please do not use the following characters:  \r\n\r\n/ \\ : * . ? ! < > | \"\r\n\r\n"
                          "Please re-enter."),
           vbExclamation, QStringLiteral("Non-standard filename character"));
    return true;
}

bool FitsNameField(const QString& name)
{
    return name.size() <= kPlayerNameWidth && FromAnsi(ToAnsi(name)) == name &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c.isPrint(); });
}

bool IsFillName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c == QChar(0xFF); });
}

bool IsPlayerName(const QString& name)
{
    return !name.isEmpty() && name == name.trimmed() && FitsNameField(name) && !IsFillName(name) &&
           !HoldsBadFileChar(name);
}

QString PlayerRecordProblem(const PlayerRecord& r)
{
    const QString name = TrimmedName(r);
    if (name.isEmpty()) {
        // Zero bytes where the program writes blanks: a name wiped from a
        // record that holds more than the zero bytes of one never written.
        const bool wiped = r.Name.contains(QChar(0)) && !IsBlankRecord(r.ToBytes());
        return wiped ? QStringLiteral("no valid name") : QString();
    }
    if (!IsPlayerName(name))
        return QStringLiteral("no valid name");
    return QString();
}

QString PlayerNameOnFile(const PlayerRecord& r)
{
    return PlayerRecordProblem(r).isEmpty() ? TrimmedName(r) : QString();
}

QString PlayerFiguresProblem(const PlayerRecord& r)
{
    const PlayerStats& s = r.Stats[0];
    if (s.A < 0 || s.B < 0)
        return kImpossibleGames;
    // Each game won is a game played, until the count of games stops.
    if (s.B > s.A && s.A < kMaxGamesPlayed)
        return kMoreWinsThanGames;
    return QString();
}

bool MendPlayerFigures(PlayerRecord& r)
{
    if (PlayerFiguresProblem(r).isEmpty())
        return false;
    PlayerStats& s = r.Stats[0];
    s.A = std::max(s.A, 0);
    s.B = std::clamp(s.B, 0, s.A);
    return true;
}

bool HoldsCurrentGame(int playerNo)
{
    const QByteArray bytes = ReadRecord(kBackupChannel, CurrentGameRecord(playerNo));
    return !IsBlankRecord(bytes) && StandingProblem(GameRecord::FromBytes(bytes)).isEmpty();
}

PlayerPlace PlaceOfRecord(const PlayerRecord& r, bool gameOnFile)
{
    const QString name = PlayerNameOnFile(r);
    if (!name.isEmpty())
        return {PlayerPlace::Player, name};
    if (gameOnFile)
        return {PlayerPlace::LostGame, QString()};
    return {PlayerRecordProblem(r).isEmpty() ? PlayerPlace::Free : PlayerPlace::Damaged, QString()};
}

QList<PlayerPlace> ReadPlayerPlaces()
{
    QList<PlayerPlace> places;
    for (int n = 1; n <= 10; ++n)
        places << PlaceOfRecord(PlayerRecord::FromBytes(ReadRecord(kPlayersChannel, n)), HoldsCurrentGame(n));
    return places;
}
