#include "game/modScore.h"

#include "game/frmScoreDisplay.h"
#include "game/frmView.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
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
    return gNetGame != 0 ? gOpponentName : QStringLiteral("I");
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

// Points for the player with more of a category, nothing to either on a tie.
void AwardMajority(int category, int points)
{
    const int first = gRoundPoints[1][category];
    const int second = gRoundPoints[2][category];
    gRoundPoints[1][category] = first > second ? points : 0;
    gRoundPoints[2][category] = second > first ? points : 0;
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
    if (gNetGame != 0)
        RecordNetGameResult(gGameWinner == 1);
    else if (gPlayerNo != 0)
        RecordGameStatistics();
}

} // namespace

void EndRound()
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
    if (gNetGame != 0)
        AppendChatLog(kCrLf + QStringLiteral("VERRANO: ") + gMessage);

    gTurn = 0;
    gTurnCount = 0;
    frmScoreDisplay->Show();
    w.imgLogo->show();
    EnableHand(false);
    if (gNetGame == 0)
        w.cmdDeal->show();
    gBusy = 0;
}

void ScoreRound()
{
    frmScoreDisplay.Unload();
    for (int p = 1; p <= gPlayerCount; ++p) {
        int* points = gRoundPoints[p];
        for (int c = 1; c <= 5; ++c)
            points[c] = 0;
        points[1] = gRoundCounts[p][1] = gCapturedCount[p];
        for (int i = 1; i <= gCapturedCount[p]; ++i) {
            const int card = gCaptured[p][i];
            if (CardSuit(card) == kSpades)
                ++points[2];
            if (CardValue(card) == 1)
                ++points[3];
            if (card == kBigVerrano)
                points[4] = 2;
            if (card == kLittleVerrano)
                points[5] = 1;
        }
        gRoundCounts[p][2] = points[2];
    }
    if (gRoundOver == -1)
        AwardMajorities();
    frmScoreDisplay->Show();
}

void AwardMajorities()
{
    AwardMajority(1, 3);
    AwardMajority(2, 1);
    for (int p = 1; p <= gPlayerCount; ++p) {
        gRoundPoints[p][0] = 0;
        for (int c = 1; c <= 6; ++c)
            gRoundPoints[p][0] += gRoundPoints[p][c];
    }
}

void TotalRound()
{
    const int first = gRoundPoints[1][0];
    const int second = gRoundPoints[2][0];
    gRoundWinner = first > second ? 1 : second > first ? 2 : 0;
    gRoundHistory[gRoundWinner][0] = AddToCount(gRoundHistory[gRoundWinner][0], 1);

    gGameWinner = 0;
    gRoundsPlayed = AddToCount(gRoundsPlayed, 1);
    // Rounds past the history's last are played and totalled, but not kept.
    const bool kept = gRoundsPlayed <= kHistoryRounds;
    const bool stored = kept && gPlayerNo != 0;
    if (stored)
        GetRoundsRecord(gPlayerNo);
    for (int p = 1; p <= gPlayerCount; ++p) {
        const int total = gRoundPoints[p][0];
        gGameScore[p] = AddToCount(gGameScore[p], total);
        if (kept) {
            gRoundHistory[p][gRoundsPlayed] = total;
            gRoundsRecord.Scores[p][gRoundsPlayed] = total;
        }
        if (gGameScore[p] < gGamePoints)
            continue;
        gGameOver = -1;
        if (gGameWinner == 0 || gGameScore[p] > gGameScore[p - 1]) {
            gGameWinner = p;
        } else if (gGameScore[p] == gGameScore[p - 1]) {
            gGameWinner = 0;
            gGameOver = 0;
            MsgBox(QStringLiteral("Tie Score -- please play another round to determine the winner of this game!"),
                   vbOKOnly, QStringLiteral("Tie Game"));
        }
    }
    if (stored)
        PutRoundsRecord(gPlayerNo);
    if (gNetGame != 0)
        SaveNetMatchState();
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
