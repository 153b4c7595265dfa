#include "game/modScore.h"

#include "game/frmScoreDisplay.h"
#include "game/frmView.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/Sound.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kSpades = 4;
constexpr int kBigVerrano = 23;      // the ten of diamonds
constexpr int kLittleVerrano = 41;   // the two of spades

// A player as the result texts name them: "You", the opponent online by
// name, and the computer as "I".
QString PlayerName(int player)
{
    if (player == 1)
        return QStringLiteral("You");
    return gNetGame != kNetOffline ? gOpponentName : QStringLiteral("I");
}

// The cards still on the table go to whoever captured last, without a sweep.
// In a round where nobody captured at all they stay where they are.
void GiveLeftoversToLastCapturer()
{
    if (gLastCapturer == 0)
        return;
    for (int t = 1; t <= 12; ++t)
        gSelected[t] = gCenter[t][0];
    CaptureSelected(gLastCapturer);
    for (int t = 1; t <= 12; ++t)
        gSelected[t] = 0;
}

// The round's tally into the shared state; the sweeps are counted as they
// happen and stay as they are.
void PutTally(const RoundTally& tally, bool withTotals)
{
    for (int p = 1; p <= 2; ++p) {
        for (int c = withTotals ? 0 : 1; c <= 5; ++c)
            gRoundPoints[p][c] = tally.Points[p][c];
        gRoundCounts[p][1] = tally.Counts[p][1];
        gRoundCounts[p][2] = tally.Counts[p][2];
    }
}

RoundTally TallyNow()
{
    RoundTally tally;
    for (int p = 1; p <= 2; ++p)
        for (int c = 0; c <= 6; ++c)
            tally.Points[p][c] = gRoundPoints[p][c];
    return tally;
}

// The end of a round goes to disk beside the round history: the match
// standing (the player's current game) and the player's options, so that a
// crash or a power loss from here on takes nothing of the round with it. A
// failure is told and the game goes on; the close stores again.
void StoreRoundEnd()
{
    if (gPlayerNo == 0)
        return;
    try {
        SavePlayer();
        StoreCurrentStanding(gPlayerNo);
    } catch (const RuntimeError& e) {
        ShowGameNotStored(e.Number(), e.Description());
    }
}

void RecordGameStatistics()
{
    GetPlayerRecord(gPlayerNo);
    PlayerStats& stats = gPlayerRecord.Stats[0];
    if (stats.A < kMaxGamesPlayed)
        ++stats.A;
    else
        MsgBox(QStringLiteral("The number of games has exceed my memory.") + kCrLf +
                   QStringLiteral("Please clear your score file and start fresh!"),
               vbInformation, QStringLiteral("Score file not updated"));
    if (gGameWinner == 1)
        stats.B = AddToCount(stats.B, 1);
    stats.D = gGamePoints;
    PutPlayerRecord(gPlayerNo);
}

void EndGame()
{
    FrmVorano& w = *frmVorano;
    PlaySoundFile(gAppPath + QStringLiteral("/Data/win.wav"));
    gFirstPlayer = 0;
    w.lblMatch->setText(kCrLf + QStringLiteral("Game Over!") + kCrLf + PlayerName(gGameWinner) +
                        QStringLiteral(" won the game!"));
    FitMatchLabel();
    w.lblMatch->show();
    gSampleMode = 0;
    if (gNetGame != kNetOffline)
        RecordNetGameResult(gGameWinner == 1);
    else if (gPlayerNo != 0)
        RecordGameStatistics();
    // The finished game as the next start is to find it: the next deal tosses.
    StoreRoundEnd();
}

} // namespace

void EndRound(const QString& why)
{
    FrmVorano& w = *frmVorano;
    gRoundOver = -1;
    UpdateStatusBar(false);
    Pause(1.0F);
    GiveLeftoversToLastCapturer();
    Pause(0.5F);
    w.Timer1->stop();
    w.lblTurn->clear();
    // Nobody is to move until the next deal.
    w.ImgTurn1->hide();
    w.ImgTurn2->hide();
    ScoreRound();
    TotalRound();

    if (gGameOver == -1)
        EndGame();
    else
        PlaySoundFile(gAppPath + QStringLiteral("/Data/EndRound.wav"));

    const QString winner =
        gRoundWinner == 0 ? QStringLiteral("Scores tied") : PlayerName(gRoundWinner) + QStringLiteral(" won");
    gMessage = QStringLiteral("Round over: ") + winner + QStringLiteral(" this round!") + kCrLf + kCrLf +
               Str(gRoundPoints[1][0]) + QStringLiteral("  -Your score for this round") + kCrLf +
               Str(gRoundPoints[2][0]) + QStringLiteral("  -Opponent's score for this round");
    w.lblMessage->setText(gMessage);
    if (gNetGame != kNetOffline) {
        if (!why.isEmpty())
            AppendChatLog(kCrLf + QStringLiteral("VERRANO: ") + why);
        AppendChatLog(kCrLf + QStringLiteral("VERRANO: ") + gMessage);
    }
    // The status line over the table keeps the reason until the next deal.
    if (!why.isEmpty())
        w.ShowStatusMsg(why);

    gTurn = 0;
    gTurnCount = 0;
    frmScoreDisplay->Show();
    w.imgLogo->show();
    EnableHand(false);
    if (gNetGame == kNetOffline)
        w.cmdDeal->show();
    gBusy = 0;
}

RoundCaptures CapturesNow()
{
    RoundCaptures captures;
    for (int p = 1; p <= 2; ++p) {
        captures.Cards[p].assign(&gCaptured[p][1], &gCaptured[p][1] + std::clamp(gCapturedCount[p], 0, 52));
        captures.Sweeps[p] = gRoundPoints[p][6];
    }
    return captures;
}

RoundTally TallyRound(const RoundCaptures& captures, bool finished)
{
    RoundTally tally;
    for (int p = 1; p <= 2; ++p) {
        int* points = tally.Points[p];
        points[1] = tally.Counts[p][1] = static_cast<int>(captures.Cards[p].size());
        for (int card : captures.Cards[p]) {
            if (CardSuit(card) == kSpades)
                ++points[2];
            if (CardValue(card) == 1)
                ++points[3];
            if (card == kBigVerrano)
                points[4] = 2;
            if (card == kLittleVerrano)
                points[5] = 1;
        }
        tally.Counts[p][2] = points[2];
        points[6] = captures.Sweeps[p];
    }
    return finished ? AwardMajorities(tally) : tally;
}

RoundTally AwardMajorities(RoundTally tally)
{
    // Points for the player with more of a category, nothing to either on a tie.
    const auto majority = [&tally](int category, int points) {
        const int first = tally.Points[1][category];
        const int second = tally.Points[2][category];
        tally.Points[1][category] = first > second ? points : 0;
        tally.Points[2][category] = second > first ? points : 0;
    };
    majority(1, 3);
    majority(2, 1);
    for (int p = 1; p <= 2; ++p) {
        tally.Points[p][0] = 0;
        for (int c = 1; c <= 6; ++c)
            tally.Points[p][0] += tally.Points[p][c];
    }
    return tally;
}

GameTally TallyGame(const int (&roundTotals)[3], const int (&gameScoreBefore)[3], int target)
{
    GameTally game;
    const int first = roundTotals[1];
    const int second = roundTotals[2];
    game.RoundWinner = first > second ? 1 : second > first ? 2 : 0;
    for (int p = 1; p <= 2; ++p) {
        game.GameScore[p] = AddToCount(gameScoreBefore[p], roundTotals[p]);
        if (game.GameScore[p] < target)
            continue;
        game.TargetReached = true;
        if (game.GameWinner == 0 || game.GameScore[p] > game.GameScore[p - 1]) {
            game.GameWinner = p;
        } else if (game.GameScore[p] == game.GameScore[p - 1]) {
            game.GameWinner = 0;
            game.Tied = true;
        }
    }
    return game;
}

void ScoreRound()
{
    frmScoreDisplay.Unload();
    const bool finished = gRoundOver == -1;
    PutTally(TallyRound(CapturesNow(), finished), finished);
    frmScoreDisplay->Show();
}

void AwardMajorities() { PutTally(AwardMajorities(TallyNow()), true); }

void TotalRound()
{
    const int totals[3] = {0, gRoundPoints[1][0], gRoundPoints[2][0]};
    const int before[3] = {0, gGameScore[1], gGameScore[2]};
    const GameTally game = TallyGame(totals, before, gGamePoints);
    gRoundWinner = game.RoundWinner;
    gRoundHistory[gRoundWinner][0] = AddToCount(gRoundHistory[gRoundWinner][0], 1);

    gGameWinner = game.GameWinner;
    gRoundsPlayed = AddToCount(gRoundsPlayed, 1);
    // Rounds past the history's last are played and totalled, but not kept.
    const bool kept = gRoundsPlayed <= kHistoryRounds;
    const bool stored = kept && gPlayerNo != 0;
    if (stored)
        GetRoundsRecord(gPlayerNo);
    for (int p = 1; p <= 2; ++p) {
        gGameScore[p] = game.GameScore[p];
        if (kept) {
            gRoundHistory[p][gRoundsPlayed] = totals[p];
            gRoundsRecord.Scores[p][gRoundsPlayed] = totals[p];
        }
    }
    if (game.Tied)
        gGameOver = 0;
    else if (game.TargetReached)
        gGameOver = -1;
    // The round is stored before anything waits on the player.
    if (stored)
        PutRoundsRecord(gPlayerNo);
    StoreRoundEnd();
    if (gNetGame != kNetOffline)
        SaveNetMatchState();
    if (game.Tied)
        MsgBox(QStringLiteral("Tie Score -- please play another round to determine the winner of this game!"),
               vbOKOnly, QStringLiteral("Tie Game"));
    UpdateStatusBar(true);
}

int AddToCount(int count, int amount)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(count) + amount, -kMaxCount - 1, kMaxCount));
}

void HideScoreDisplay()
{
    if (frmScoreDisplay.IsLoaded())
        frmScoreDisplay->hide();
}

void ViewBuildPile(int index) { frmView->ViewCards(QStringLiteral("picCenter"), index); }
