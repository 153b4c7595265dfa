/*
 * Shows the game's global state in the main window: the status bar's texts, the turn label with
 * its markers, and the opponent's cards face up or down. CreateStatusPanels has to fill the bar
 * first, because ResetStatusBar and UpdateStatusBar address the panels by number. Nothing is
 * remembered here between calls, so a changed score or turn shows only after the matching function
 * runs again.
 */
#include "game/modStatus.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/StatusBar.h"

namespace {

StatusBar& Bar() { return *frmVorano->StatusBar1; }

QString GamePointsText() { return QStringLiteral("Game: ") + Str(gGamePoints) + QStringLiteral(" points"); }

} // namespace

// The order of the rows gives the panels their numbers in StatusPanel, counted from 1. A row put
// in or taken out shifts those after it; the spacers at 7 and 10 have no name there but hold their
// places.
void CreateStatusPanels(StatusBar& bar)
{
    using P = StatusBar;
    const P::Panel panels[] = {
        {"Name", "Player Name", "", 3435, 1440, P::Spring, P::AlignLeft, P::NoBevel, P::TextPanel},
        {"Sweep", "", "Sweeps:", 900, 0, P::Contents, P::AlignRight, P::NoBevel, P::TextPanel},
        {"PCount", "Player's Sweeps", "", 500, 0, P::FixedWidth, P::AlignCenter, P::Raised, P::TextPanel},
        {"O1Count", "Opponent's Sweeps", "", 500, 0, P::FixedWidth, P::AlignCenter, P::Raised, P::TextPanel},
        // The target's panel grows to fit the five digits a target can have.
        {"Match", "Game Points to reach", "Win Game Points", 2000, 0, P::Contents, P::AlignLeft, P::Inset,
         P::TextPanel},
        {"NumMatchGames", "Rounds completed", "", 500, 0, P::FixedWidth, P::AlignCenter, P::Raised, P::TextPanel},
        {"", "", "", 200, 0, P::FixedWidth, P::AlignLeft, P::NoBevel, P::TextPanel},
        {"ScoresPlayer", "Your game score", "", 500, 0, P::FixedWidth, P::AlignLeft, P::Inset, P::TextPanel},
        {"ScoreOpp2", "Opponent's score", "", 500, 0, P::FixedWidth, P::AlignLeft, P::Inset, P::TextPanel},
        {"Nothing", "", "", 400, 0, P::FixedWidth, P::AlignLeft, P::NoBevel, P::TextPanel},
        {"Time", "", "", 1000, 0, P::FixedWidth, P::AlignLeft, P::Inset, P::TimePanel},
        {"Elapsed", "Elapsed Time", "", 1000, 0, P::FixedWidth, P::AlignLeft, P::Inset, P::TextPanel},
    };
    for (const P::Panel& panel : panels)
        bar.AddPanel(panel);
}

void ResetStatusBar()
{
    StatusBar& bar = Bar();
    bar.SetText(kPanelPlayerSweeps, QString());
    bar.SetText(kPanelOpponentSweeps, QString());
    bar.SetText(kPanelMatch, GamePointsText());
    bar.SetText(kPanelRounds, QString());
    bar.SetText(kPanelPlayerScore, QStringLiteral(" 0 "));
    bar.SetText(kPanelOpponentScore, QStringLiteral(" 0 "));
    // Numbers start at 1, so the count is also the last panel's number, 12.
    bar.SetText(bar.Count(), QStringLiteral("00:00"));
}

void UpdateStatusBar(bool refresh)
{
    StatusBar& bar = Bar();
    QString name = gPlayerName;
    if (gSampleMode == -1 && gTutorialMode == 0) {
        name += QStringLiteral("   Sample Game") + Str(gSampleGameNo);
        if (gRoundOver == 0)
            name += QStringLiteral(" -Rnd") + Str(gRoundsPlayed + 1);
    } else if (gRoundOver == 0) {
        // gRoundsPlayed counts finished rounds: with 2 played, the name is followed by "-Round 3".
        name += QStringLiteral("   -Round") + Str(gRoundsPlayed + 1);
    }
    bar.SetText(kPanelName, name);
    // A gRoundOver of -1 means the round has ended, which takes the last-hand words away although
    // the stock is still empty.
    const bool lastHand = gStockCount <= 0 && gRoundOver != -1;
    bar.SetText(kPanelSweep, lastHand ? QStringLiteral("-LAST HAND-  Sweeps:") : QStringLiteral("Sweeps:"));
    bar.SetText(kPanelMatch, GamePointsText());
    if (!refresh)
        return;
    // Player 1 lands on panel 3 and player 2 on panel 4. A zero is not written, so a panel keeps
    // its text until ResetStatusBar blanks it.
    for (int p = 1; p <= 2; ++p)
        if (gRoundPoints[p][6] != 0)
            bar.SetText(kPanelSweep + p, Str(gRoundPoints[p][6]));
    bar.SetText(kPanelRounds, Str(gRoundsPlayed));
    bar.SetText(kPanelPlayerScore, Str(gGameScore[1]));
    bar.SetText(kPanelOpponentScore, Str(gGameScore[2]));
}

void ShowTurnIndicator()
{
    FrmVorano& f = *frmVorano;
    const bool human = gTurn == 1;
    f.lblTurn->setText(QStringLiteral("\r\n") +
                       (human ? QStringLiteral("It's still your turn.") : QStringLiteral("It's NOT your turn.")));
    f.ImgTurn1->setVisible(human);
    f.ImgTurn2->setVisible(!human);
}

void ShowOpponentHand(bool peek)
{
    // A slot holding 0 has no card and is skipped; slots 1 to 4 are drawn at places 5 to 8.
    for (int i = 1; i <= 4; ++i)
        if (gHands[2][i] != 0)
            DrawCard(frmVorano->picPlay, i + 4, peek ? gHands[2][i] : 0, kDrawOnly);
}
