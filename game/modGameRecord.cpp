#include "game/modGameRecord.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/RecordIO.h"
#include "platform/StatusBar.h"
#include "shell/frmTip.h"
#include "platform/Wait.h"

#include <QFile>
#include <algorithm>

namespace {

// The game clock as the status bar shows it, as a time of day: a stopped
// clock keeps the time it stopped at. A text that is no clock time is 0.
double ElapsedShown()
{
    const int64_t seconds = GameClockSeconds(frmVorano->StatusBar1->Text(kPanelElapsed));
    return DateFromSeconds(static_cast<double>(std::clamp<int64_t>(seconds, 0, 86399)));
}

} // namespace

GameState LiveGameState()
{
    GameState s;
    s.Turn = gTurn;
    s.PlayerCount = gPlayerCount;
    s.FirstPlayer = gFirstPlayer;
    s.LastCapturer = gLastCapturer;
    s.PlayNumber = gPlayNumber;
    s.GameOver = gGameOver;
    s.RoundsPlayed = gRoundsPlayed;
    s.GamePoints = gGamePoints;
    for (int p = 1; p <= 4; ++p) {
        s.GameScore[p] = gGameScore[p];
        s.RoundTable[0][p] = gRoundHistory[p][0];
        std::copy(std::begin(gRoundPoints[p]), std::end(gRoundPoints[p]), s.RoundTable[p]);
        std::copy(std::begin(gHands[p]), std::end(gHands[p]), s.Hands[p]);
        s.CapturedCount[p] = gCapturedCount[p];
        std::copy(std::begin(gCaptured[p]) + 1, std::end(gCaptured[p]), s.Captured[p] + 1);
    }
    s.StockCount = gStockCount;
    for (int r = 0; r <= 1; ++r)
        std::copy(std::begin(gDeck[r]) + 1, std::end(gDeck[r]), s.Deck[r] + 1);
    for (int t = 1; t <= 12; ++t) {
        s.PileCount[t] = gPileCount[t];
        s.BuildKind[t] = gBuildKind[t];
        std::copy(std::begin(gCenter[t]), std::end(gCenter[t]), s.Centre[t]);
    }
    // A card in play is no part of a state: the move is not made until End
    // Turn, so the card is kept in the hand it came from.
    const int inPlay = gCenter[0][1];
    if (inPlay != 0 && (gTurn == 1 || gTurn == 2)) {
        int* hand = s.Hands[gTurn];
        int slot = gInPlaySlot >= 1 && gInPlaySlot <= 4 && hand[gInPlaySlot] == 0 ? gInPlaySlot : 0;
        for (int k = 4; k >= 1 && slot == 0; --k)
            slot = hand[k] == 0 ? k : 0;
        if (slot != 0)
            hand[slot] = inPlay;
    }
    return s;
}

void SetLiveStanding(const GameState& s)
{
    gFirstPlayer = s.FirstPlayer;
    gGameOver = s.GameOver;
    gRoundsPlayed = s.RoundsPlayed;
    // No target comes only from a player's current game (the check of a
    // record that play goes on from refuses it): 0 stands for the default.
    gGamePoints = GameTargetOf(s.GamePoints);
    for (int p = 1; p <= 4; ++p) {
        gGameScore[p] = s.GameScore[p];
        gRoundHistory[p][0] = s.RoundTable[0][p];
        std::copy(std::begin(s.RoundTable[p]), std::end(s.RoundTable[p]), gRoundPoints[p]);
    }
}

void SetLiveGameState(const GameState& s)
{
    SetLiveStanding(s);
    gPlayerCount = s.PlayerCount;
    gTurn = s.Turn;
    gPlayNumber = s.PlayNumber;
    gLastCapturer = s.LastCapturer;
    for (int p = 1; p <= 4; ++p) {
        std::copy(std::begin(s.Hands[p]), std::end(s.Hands[p]), gHands[p]);
        gCapturedCount[p] = s.CapturedCount[p];
        std::copy(std::begin(s.Captured[p]) + 1, std::end(s.Captured[p]), gCaptured[p] + 1);
    }
    gStockCount = s.StockCount;
    for (int r = 0; r <= 1; ++r)
        std::copy(std::begin(s.Deck[r]) + 1, std::end(s.Deck[r]), gDeck[r] + 1);
    // The played-card place is empty in every state; a table place holds a
    // pile when it has a value.
    std::fill(&gCenter[0][0], &gCenter[0][0] + sizeof gCenter / sizeof(int), 0);
    std::fill(std::begin(gPileCount), std::end(gPileCount), 0);
    for (int t = 1; t <= 12; ++t) {
        gPileCount[t] = s.PileCount[t];
        gBuildKind[t] = s.BuildKind[t];
        if (s.Centre[t][0] != 0)
            std::copy(s.Centre[t], s.Centre[t] + 1 + s.PileCount[t], gCenter[t]);
    }
}

void GameToRecord()
{
    static_cast<GameState&>(gGameRecord) = LiveGameState();
    gGameRecord.Elapsed = ElapsedShown();
}

void RecordToGame()
{
    const GameRecord& g = gGameRecord;
    GameState state = g;
    // Only a record never written has no players; the game is always of two.
    if (state.PlayerCount == 0)
        state.PlayerCount = 2;
    SetLiveGameState(state);
    for (int p = 1; p <= 4; ++p)
        for (int i = 1; i <= 52; ++i)
            if (gCaptured[p][i] != 0)
                MarkCardSeen(gCaptured[p][i]);
    for (int t = 1; t <= 12; ++t)
        for (int k = 1; k <= gPileCount[t] && gCenter[t][0] != 0; ++k)
            if (gCenter[t][k] != 0)
                MarkCardSeen(gCenter[t][k]);
    if (gUndoRequested != -1)
        gGameStart = QDateTime::currentDateTime().addMSecs(-static_cast<int64_t>(SecondsFromDate(g.Elapsed) * 1000));
    gMessage = g.Description.left(30);
    if (gMessage.startsWith(QStringLiteral("^^")))
        gMessage = gMessage.mid(2);
}

void SaveTurnSnapshot()
{
    gSaveSlot = gTurnCount == 0 || gTurnCount % 2 == 1 ? kOddTurnSnapshot : kEvenTurnSnapshot;
    GameToRecord();
    PutGameRecord(gSaveSlot);
    PutGameRecord(kLatestSnapshotRecord);
    if (gTurnCount == 0) {
        PutGameRecord(kEvenTurnSnapshot);
        PutGameRecord(kRoundStartRecord);
    }
}

void RestoreGame(int recNo, int /*fileNo*/, int mode)
{
    FrmVorano& w = *frmVorano;
    const GameRecord kept = gGameRecord;
    GetGameRecord(recNo);
    // A record without a game leaves the game on the table as it is.
    if (HoldsNoGame(gGameRecord)) {
        gGameRecord = kept;
        gUndoRequested = 0;
        MsgBox(QStringLiteral("There's no game to restore!"), vbOKOnly, QStringLiteral("Unable to Restore"));
        return;
    }
    QString problem = GameRecordProblem(gGameRecord);
    QString damaged = QStringLiteral("its record is damaged");
    // A saved game brings the start of its round along (below): a
    // damaged one would become the current round's start.
    if (problem.isEmpty() && recNo >= kFirstSaveSlot && recNo <= kLastSaveSlot) {
        problem = GameRecordProblem(GameRecord::FromBytes(ReadRecord(kBackupChannel, SavedRoundStartRecord(recNo))));
        damaged = QStringLiteral("the record of its round's start is damaged");
    }
    if (!problem.isEmpty()) {
        gGameRecord = kept;
        gUndoRequested = 0;
        MsgBox(QStringLiteral("The saved game cannot be restored: ") + damaged +
                   QStringLiteral(".\r\n\r\nIt holds ") + problem + QStringLiteral("."),
               vbExclamation);
        return;
    }
    ClearTable();
    w.cmdDeal->hide();
    RecordToGame();
    if (mode == kRestoreOtherToMove)
        gTurn = gTurn == 1 ? 2 : 1;
    RedrawTable();
    gRoundOver = 0;
    if (gUndoRequested != -1) {
        PutGameRecord(kEvenTurnSnapshot);
        PutGameRecord(kOddTurnSnapshot);
    }
    if (recNo != kRoundStartRecord && gUndoRequested != -1 && gRestoringTurn == 0 && gSampleMode == -1) {
        const QString description = gGameRecord.Description.trimmed();
        w.StatusBar1->SetText(kPanelName, gPlayerName + QStringLiteral("   ") + description);
        const QString number = description.section(QLatin1Char(' '), -1);
        bool ok = false;
        const int n = number.toInt(&ok);
        if (ok)
            gSampleGameNo = n;
    }
    UpdateStatusBar(true);
    if (recNo == kRoundStartRecord) {
        gTurnCount = 1;
        gGameStart = QDateTime::currentDateTime();
    }
    if (recNo >= kFirstSaveSlot && recNo <= kLastSaveSlot) {
        ClearRoundHistory(gPlayerNo, gPlayerNo);
        GetGameRecord(SavedRoundStartRecord(recNo));
        PutGameRecord(kRoundStartRecord);
    }
    if (gTutorialMode == 0) {
        w.Timer1->start();
        w.Timer1_Timer();   // the restored time shows at once
    }
    ShowTurnIndicator();
    // A position where the human has no move left ends its round at once.
    if (gNetGame == kNetOffline && gTurn == 1 && gTutorialMode == 0)
        EndRoundIfBlocked();
    if (gNetGame == kNetOffline && gTurn == 2) {
        if (gTutorialMode == -1) {
            PutGameRecord(kRoundStartRecord);
            gTurnCount = 1;
            AnimateDeal();
            // Next lets the player release the wait. A tutorial that has
            // already moved on to its next tip (a step back to the round's
            // start) keeps Next off until that tip shows.
            if (frmTip.IsLoaded()) {
                frmTip->cmdNextTip->show();
                if (gTutorialGo != -1)
                    frmTip->cmdNextTip->setEnabled(true);
            }
            WaitUntil([] { return gTutorialGo == -1 || gClosing != 0; }, 24 * 3600.0);
            gTutorialGo = 0;
            w.Timer1->start();
        }
        ComputerTurn();
    }
}

GameRecord NoGameRecord()
{
    GameRecord none;
    none.PlayerCount = 2;
    none.GameOver = -1;
    none.GamePoints = kDefaultGamePoints;
    none.Description = QString(30, QLatin1Char(' '));
    return none;
}

void ClearGameRecord() { gGameRecord = NoGameRecord(); }

QList<int> PutBackTutorialPositions()
{
    QList<int> damaged;
    QFile file(gAppPath + QStringLiteral("/Data/TutorialPositions.sav"));
    if (!file.open(QIODevice::ReadOnly))
        return damaged;
    const QByteArray shipped = file.read((TutorialRecord(10) - TutorialRecord(1) + 1) * GameRecord::kLength);
    try {
        PutBackTutorialPositions(Channel(kBackupChannel), shipped, &damaged);
    } catch (const RuntimeError&) {
    }
    return damaged;
}

bool PutBackTutorialPositions(RecordFile& backup, const QByteArray& shipped, QList<int>* damaged)
{
    constexpr qsizetype kLen = GameRecord::kLength;
    bool changed = false;
    for (int n = 1; n <= 10 && n * kLen <= shipped.size(); ++n) {
        const QByteArray position = shipped.mid((n - 1) * kLen, kLen);
        const QByteArray held = backup.GetWhole(TutorialRecord(n));
        if (held == position || !TutorialPositionMissing(held))
            continue;   // there already, or a position of the player's own
        backup.Put(TutorialRecord(n), position);
        changed = true;
        if (damaged != nullptr && !IsBlankRecord(held))
            damaged->append(n);
    }
    return changed;
}

bool TutorialPositionMissing(const QByteArray& record)
{
    return IsBlankRecord(record) || !GameRecordProblem(GameRecord::FromBytes(record)).isEmpty();
}

GameRecord StandingOnly(const GameRecord& g)
{
    GameRecord standing;
    standing.PlayerCount = g.PlayerCount;
    standing.FirstPlayer = g.FirstPlayer;
    standing.GameOver = g.GameOver;
    standing.GamePoints = g.GamePoints;
    std::copy(std::begin(g.GameScore), std::end(g.GameScore), std::begin(standing.GameScore));
    standing.RoundsPlayed = g.RoundsPlayed;
    std::copy(&g.RoundTable[0][0], &g.RoundTable[0][0] + sizeof g.RoundTable / sizeof(int), &standing.RoundTable[0][0]);
    standing.Description = g.Description;
    standing.Elapsed = g.Elapsed;
    return standing;
}

GameRecord StandingToKeep(const GameRecord& g)
{
    GameRecord kept = g;
    // The last round's points and the rounds won below 0 become 0, and
    // figures of a player who is not playing go.
    for (int p = 0; p <= 4; ++p) {
        for (int c = 0; c <= 6; ++c)
            kept.RoundTable[p][c] = IsStandingTally(p, c) ? std::max(kept.RoundTable[p][c], 0) : 0;
        if (!IsScoringPlayer(p))
            kept.GameScore[p] = 0;
    }
    // The rounds played are at least the rounds won, and as many as the
    // scores need.
    const int64_t won = int64_t{kept.RoundTable[0][1]} + kept.RoundTable[0][2];
    if (kept.RoundsPlayed < 0) {
        const int most = std::max(kept.GameScore[1], kept.GameScore[2]);
        kept.RoundsPlayed = static_cast<int>(std::min<int64_t>(
            kMaxCount, std::max<int64_t>(won, (most + kMostRoundPoints - 1) / kMostRoundPoints)));
    } else if (won > kept.RoundsPlayed) {
        kept.RoundsPlayed = static_cast<int>(std::min<int64_t>(kMaxCount, won));
    }
    if (kept.GameOver != -1 && kept.GameOver != 0) {
        const int noRound[3] = {};
        const int scores[3] = {0, g.GameScore[1], g.GameScore[2]};
        const GameTally game = TallyGame(noRound, scores, GameTargetOf(g.GamePoints));
        const bool decided = game.TargetReached && !game.Tied;
        kept.GameOver = g.RoundsPlayed > 0 && !decided ? 0 : -1;
    }
    if (kept.FirstPlayer < 0 || kept.FirstPlayer > 2)
        kept.FirstPlayer = 0;
    return kept;
}

void StoreCurrentGame(int playerNo)
{
    GameToRecord();
    PutGameRecord(CurrentGameRecord(playerNo));
}

void StoreCurrentStanding(int playerNo)
{
    GameToRecord();
    if (GameRecordProblem(gGameRecord).isEmpty())
        PutGameRecord(CurrentGameRecord(playerNo));
    else
        Channel(kBackupChannel).Put(CurrentGameRecord(playerNo), StandingOnly(gGameRecord).ToBytes());
}

void UndoMove()
{
    if (gUndoRequested != -1)
        return;
    gSaveSlot = gTurnCount % 2 == 1 ? kOddTurnSnapshot : kEvenTurnSnapshot;
    RestoreGame(gSaveSlot, kBackupChannel, kRestoreAsStored);
    gUndoRequested = 0;
}
