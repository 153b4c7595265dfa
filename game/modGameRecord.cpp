#include "game/modGameRecord.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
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

void GameToRecord()
{
    GameRecord& g = gGameRecord;
    g.Turn = gTurn;
    g.PlayerCount = gPlayerCount;
    g.FirstPlayer = gFirstPlayer;
    g.LastCapturer = gLastCapturer;
    g.PlayNumber = gPlayNumber;
    g.GameOver = gGameOver;
    g.RoundsPlayed = gRoundsPlayed;
    g.GamePoints = gGamePoints;
    for (int p = 1; p <= 4; ++p) {
        g.GameScore[p] = gGameScore[p];
        g.RoundTable[0][p] = gRoundHistory[p][0];
        for (int c = 0; c <= 6; ++c)
            g.RoundTable[p][c] = gRoundPoints[p][c];
        for (int s = 0; s <= 4; ++s)
            g.Hands[p][s] = gHands[p][s];
        g.CapturedCount[p] = gCapturedCount[p];
        for (int i = 1; i <= 52; ++i)
            g.Captured[p][i] = gCaptured[p][i];
    }
    g.StockCount = gStockCount;
    for (int r = 0; r <= 1; ++r)
        for (int i = 1; i <= 52; ++i)
            g.Deck[r][i] = gDeck[r][i];
    for (int t = 1; t <= 12; ++t) {
        g.PileCount[t] = gPileCount[t];
        g.BuildKind[t] = gBuildKind[t];
        for (int k = 0; k <= 10; ++k)
            g.Centre[t][k] = gCenter[t][k];
    }
    g.Elapsed = ElapsedShown();
}

void RecordToGame()
{
    const GameRecord& g = gGameRecord;
    // Only a record never written has no players; the game is always of two.
    gPlayerCount = g.PlayerCount == 0 ? 2 : g.PlayerCount;
    gFirstPlayer = g.FirstPlayer;
    gTurn = g.Turn;
    gPlayNumber = g.PlayNumber;
    gLastCapturer = g.LastCapturer;
    gGameOver = g.GameOver;
    gRoundsPlayed = g.RoundsPlayed;
    gGamePoints = g.GamePoints;
    for (int p = 1; p <= 4; ++p) {
        gGameScore[p] = g.GameScore[p];
        gRoundHistory[p][0] = g.RoundTable[0][p];
        for (int c = 0; c <= 6; ++c)
            gRoundPoints[p][c] = g.RoundTable[p][c];
        for (int s = 0; s <= 4; ++s)
            gHands[p][s] = g.Hands[p][s];
    }
    gStockCount = g.StockCount;
    for (int r = 0; r <= 1; ++r)
        for (int i = 1; i <= 52; ++i)
            gDeck[r][i] = g.Deck[r][i];
    for (int p = 1; p <= 4; ++p) {
        gCapturedCount[p] = g.CapturedCount[p];
        for (int i = 1; i <= 52; ++i) {
            gCaptured[p][i] = g.Captured[p][i];
            if (gCaptured[p][i] != 0)
                MarkCardSeen(gCaptured[p][i]);
        }
    }
    std::fill(&gCenter[0][0], &gCenter[0][0] + sizeof gCenter / sizeof(int), 0);
    std::fill(std::begin(gPileCount), std::end(gPileCount), 0);
    for (int t = 1; t <= 12; ++t) {
        gPileCount[t] = g.PileCount[t];
        gBuildKind[t] = g.BuildKind[t];
        if (g.Centre[t][0] == 0)
            continue;
        for (int k = 0; k <= gPileCount[t]; ++k) {
            gCenter[t][k] = g.Centre[t][k];
            if (k >= 1 && gCenter[t][k] != 0)
                MarkCardSeen(gCenter[t][k]);
        }
    }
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
    const QString problem = GameRecordProblem(gGameRecord);
    if (!problem.isEmpty()) {
        gGameRecord = kept;
        gUndoRequested = 0;
        MsgBox(QStringLiteral("The saved game cannot be restored: its record is damaged.\r\n\r\nIt holds ") +
                   problem + QStringLiteral("."),
               vbExclamation);
        return;
    }
    ClearTable();
    w.cmdDeal->hide();
    RecordToGame();
    if (mode == 99)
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
    if (gNetGame == 0 && gTurn == 1 && gTutorialMode == 0)
        EndRoundIfBlocked();
    if (gNetGame == 0 && gTurn == 2) {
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

void ClearGameRecord()
{
    gGameRecord = GameRecord{};
    gGameRecord.PlayerCount = 2;
    gGameRecord.GameOver = -1;
    gGameRecord.GamePoints = 21;
    gGameRecord.Description = QString(30, QLatin1Char(' '));
}

void PutBackTutorialPositions()
{
    constexpr qsizetype kLen = GameRecord::kLength;
    QFile file(gAppPath + QStringLiteral("/Data/TutorialPositions.sav"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray shipped = file.read((TutorialRecord(10) - TutorialRecord(1) + 1) * kLen);
    try {
        RecordFile& backup = Channel(kBackupChannel);
        for (int n = 1; n * kLen <= shipped.size(); ++n) {
            const QByteArray position = shipped.mid((n - 1) * kLen, kLen);
            if (!IsBlankRecord(position) && IsBlankRecord(backup.Get(TutorialRecord(n))))
                backup.Put(TutorialRecord(n), position);
        }
    } catch (const RuntimeError&) {
    }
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
    RestoreGame(gSaveSlot, kBackupChannel, 0);
    gUndoRequested = 0;
}
