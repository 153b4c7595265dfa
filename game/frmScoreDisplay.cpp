/*
 * Shows a score window whose grid switches between the breakdown of the current round and the
 * totals of the rounds played. Form_Load fills the round view and places the window, and the
 * button then alternates the two views, with its own caption as the record of which one is
 * showing. Both views read the game's global score arrays, indexed by player 1 or 2, and write
 * into the same grid, so each has to set the rows, texts and widths it needs. The placement
 * depends on the window's frame and is therefore repeated on showing and when that frame changes.
 */
#include "game/frmScoreDisplay.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modScore.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "platform/Screen.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kLightYellow = 0x00C0FFFF;
constexpr int32_t kLightCyan = 0x00FFFFC0;
const QString kRoundTotals = QStringLiteral("Round Totals");


QFont Arial(double points)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // The measures arrive in twips and are converted separately for the horizontal and the
    // vertical axis.
    label->setGeometry(TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A player's card or spade count in parentheses, with the points it earned
// once the round is over: " (27) +3".
QString CountText(int player, int category)
{
    // Callers pass category 1 for cards and 2 for spades; the count and the points share that
    // index.
    QString text = QStringLiteral(" (") + QString::number(gRoundCounts[player][category]) + QStringLiteral(")");
    if (gRoundOver == -1)
        text += QStringLiteral(" +") + QString::number(gRoundPoints[player][category]);
    return text;
}

} // namespace

FrmScoreDisplay::FrmScoreDisplay()
    : Form(QStringLiteral("frmScoreDisplay"), frmVorano.IsLoaded() ? frmVorano.get() : nullptr)
{
    setWindowTitle(QStringLiteral("Scoring Breakdown"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPxX(8010), TwipsToPxY(3705));
    setFont(Arial(8.25));

    GridScoring = new FlexGrid(this, QStringLiteral("GridScoring"));
    GridScoring->setGeometry(TwipsToPxX(240), TwipsToPxY(285), TwipsToPxX(5400), TwipsToPxY(2400));
    // ShowRoundScores raises this to 8 rows, a heading and seven lines, when the form loads.
    GridScoring->SetRows(7);
    GridScoring->SetCols(4);
    GridScoring->SetFixedRows(1);
    GridScoring->SetFixedCols(1);
    GridScoring->SetFormatString(QStringLiteral("This Round |<Your Cards   |^ |<Opponent's Cards"));

    cmdMatchScores = new QPushButton(kRoundTotals, this);
    cmdMatchScores->setObjectName(QStringLiteral("cmdMatchScores"));
    cmdMatchScores->setFont(Arial(9.75));
    cmdMatchScores->setGeometry(TwipsToPxX(5985), TwipsToPxY(225), TwipsToPxX(1905), TwipsToPxY(405));
    // The window keeps the keyboard, so the space bar explains the points.
    cmdMatchScores->setFocusPolicy(Qt::NoFocus);
    connect(cmdMatchScores, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdMatchScores_Click(); }); });

    StatusBarScoring = new StatusBar(this, QStringLiteral("StatusBarScoring"));
    // The order of adding fixes the panel numbers, counted from 1: totals 1, player 2, opponent 3.
    // cmdMatchScores_Click relies on it when it writes player p's score to panel p + 1.
    StatusBar::Panel totals;
    totals.text = QStringLiteral("Totals");
    StatusBarScoring->AddPanel(totals);
    StatusBar::Panel player;
    player.key = QStringLiteral("ScoresPlayer");
    player.toolTip = QStringLiteral("Your game score");
    StatusBarScoring->AddPanel(player);
    StatusBar::Panel opponent;
    opponent.key = QStringLiteral("ScoreOpp1");
    opponent.toolTip = QStringLiteral("Opponent's score");
    StatusBarScoring->AddPanel(opponent);
    // This place is provisional. LineUpTotals moves the bar under the grid when the totals are
    // shown.
    StatusBarScoring->setGeometry(0, height() - StatusBarScoring->height(), width(), StatusBarScoring->height());
    StatusBarScoring->hide();

    lblSpacebar = NewLabel(this, QStringLiteral("lblSpacebar"),
                           QStringLiteral("Press the SPACEBAR for explanation of points."), 4440, 3240, 3615, 255);
    lblPoints = NewLabel(this, QStringLiteral("lblPoints"), QString(), 6030, 855, 1830, 2370);
    lblPoints->setWordWrap(true);
}

void FrmScoreDisplay::Form_Load()
{
    ShowRoundScores();
    PlaceOnStatusBar();
    lblPoints->setText(QStringLiteral("Distribution of Points acquired.\r\n\r\nAt the end of the round, the player "
                                      "with the most cards gets 3 points, most spades gets 1 extra point. In the "
                                      "case of a tie, no points are added for most cards or most spades."));
}

QPoint BreakdownPosition(const QRect& mainFrame, const QSize& ownFrame, int statusBarHeight, const QRect& cover)
{
    // With a main frame at (100, 50) of 1000 x 700, an own frame of 540 x 270 and a status bar of
    // 20, x is 100 + 450 = 550 and y is 50 + 700 - 270 - 20 = 460. The window then ends at 730,
    // where the status bar begins.
    QPoint place(ToPixel(mainFrame.x() + ownFrame.width() / 1.2),
                 mainFrame.y() + mainFrame.height() - ownFrame.height() - statusBarHeight);
    // An overlapping cover moves the window up until it ends where the cover begins: a cover at y
    // 400 puts a window of height 270 at 130. It does not go above the main frame's top. The
    // default QRect passed when no chat window is visible is not valid and changes nothing.
    if (cover.isValid() && QRect(place, ownFrame).intersects(cover))
        place.setY(std::max(mainFrame.y(), cover.y() - ownFrame.height()));
    return place;
}

void FrmScoreDisplay::PlaceOnStatusBar()
{
    if (!frmVorano.IsLoaded())
        return;
    // The size must be stored before move(), because moving leads to moveEvent, which compares the
    // frame with placedWith_ and would call back here on an outdated value.
    placedWith_ = frameGeometry().size();
    // The chat window of an online game stays on top over the table's foot.
    const QRect chat = frmChat.IsLoaded() && frmChat->isVisible() ? frmChat->frameGeometry() : QRect();
    move(BreakdownPosition(frmVorano->frameGeometry(), placedWith_, frmVorano->StatusBar1->height(), chat));
}

void FrmScoreDisplay::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // The frame size known in Form_Load can still lack the window manager's borders, so the place
    // is worked out again once the window is shown.
    PlaceOnStatusBar();
}

// A move that leaves the frame size unchanged, such as the player dragging the window, is accepted
// as it is.
void FrmScoreDisplay::moveEvent(QMoveEvent* event)
{
    Form::moveEvent(event);
    // The window manager has put its frame around the window: its own height
    // has grown by the title bar.
    if (isVisible() && frameGeometry().size() != placedWith_)
        PlaceOnStatusBar();
}

void FrmScoreDisplay::ShowRoundScores()
{
    FlexGrid& grid = *GridScoring;
    // The count is set on every call, since the totals of a long game may have left more rows
    // behind.
    grid.SetRows(8);
    const QString categories[] = {
        QStringLiteral("This Round"),  QStringLiteral("Total Cards:"),    QStringLiteral("Total Spades:"),
        QStringLiteral("Total Aces:"), QStringLiteral("Big Verrano:"),    QStringLiteral("Little Verrano:"),
        QStringLiteral("Sweeps:"),     QStringLiteral("Score:"),
    };
    for (int r = 0; r <= 7; ++r)
        grid.SetTextMatrix(r, 0, categories[r]);
    grid.SetTextMatrix(0, 1, QStringLiteral("Your cards:"));
    grid.SetTextMatrix(0, 3,
                       gNetGame != kNetOffline ? QStringLiteral("Opponent's cards:") : QStringLiteral("My cards:"));

    // Player 1 is written to column 1 and player 2 to column 3. Column 2 is a divider, narrowed to
    // 50 twips below.
    for (const auto& [player, col] : {std::pair{1, 1}, std::pair{2, 3}}) {
        grid.SetTextMatrix(1, col, CountText(player, 1));
        grid.SetTextMatrix(2, col, CountText(player, 2));
        // For these rows the row number is also the category in gRoundPoints.
        for (int c = 3; c <= 6; ++c)
            grid.SetTextMatrix(c, col, QStringLiteral(" ") + Str(gRoundPoints[player][c]));
        // The score row reads category 0, the round's total, and stays blank until the round is
        // over.
        grid.SetTextMatrix(7, col, gRoundOver == -1 ? QStringLiteral(" ") + Str(gRoundPoints[player][0]) : QString());
        for (int r = 1; r <= 7; ++r)
            grid.SetCellAlignment(r, col, FlexGrid::flexAlignLeftTop);
    }

    grid.SetColWidth(0, 1800);
    for (int r = 1; r <= 6; ++r)
        grid.SetCellBackColor(r, 0, kLightYellow);
    grid.SetForeColor(0x000000);
    grid.SetColWidth(2, 50);
    for (int r = 0; r <= 7; ++r)
        grid.SetCellBackColor(r, 2, kLightYellow);
    // The players' columns wide enough for their headers ("Opponent's cards:"
    // online) and their counts.
    for (int col : {1, 3})
        for (int r = 0; r <= 7; ++r)
            grid.FitColWidth(col, grid.TextMatrix(r, col), grid.font());

    // The column widths have to be final by now, because GridWidthTw adds them up.
    grid.SetWidthTw(GridWidthTw());
    // The same allowance of 100 twips that GridWidthTw adds to the columns.
    int height = 100;
    for (int r = 0; r < grid.Rows(); ++r)
        height += grid.RowHeight(r);
    grid.SetHeightTw(height);
}

void FrmScoreDisplay::cmdMatchScores_Click()
{
    FlexGrid& grid = *GridScoring;
    // Cleared before either view is filled, so that no text of the view being left remains in
    // cells the new one does not write.
    grid.Clear();
    // The caption names the view a click leads to. Any caption other than "Round Totals" therefore
    // means the totals are showing, and this click returns to the round.
    if (cmdMatchScores->text() != kRoundTotals) {
        StatusBarScoring->hide();
        cmdMatchScores->setText(kRoundTotals);
        ShowRoundScores();
        lblPoints->show();
        return;
    }

    StatusBarScoring->show();
    const int rounds = std::min(gRoundsPlayed, kHistoryRounds);
    // The round view has left 8 rows, enough for a heading and up to six rounds. Ten rounds need
    // 11.
    if (rounds > 6)
        grid.SetRows(rounds + 1);
    grid.SetColWidth(0, 1000);
    grid.SetTextMatrix(0, 0, QStringLiteral("Round"));
    grid.SetTextMatrix(0, 1, QStringLiteral("Player"));
    grid.SetTextMatrix(0, 3, QStringLiteral("Opponent"));
    for (int r = 1; r <= rounds; ++r) {
        grid.SetTextMatrix(r, 0, Str(r));
        const int mine = gRoundHistory[1][r];
        const int theirs = gRoundHistory[2][r];
        // A round with two zeros is shown as dashes, while 0 against 5 is shown in numbers.
        const bool blank = mine == 0 && theirs == 0;
        grid.SetTextMatrix(r, 1, blank ? QStringLiteral("-") : Str(mine));
        grid.SetTextMatrix(r, 3, blank ? QStringLiteral("-") : Str(theirs));
        // The higher score of the round is highlighted; a tie marks neither cell.
        if (mine != theirs)
            grid.SetCellBackColor(r, mine > theirs ? 1 : 3, kLightYellow);
    }
    for (int r = 0; r < grid.Rows(); ++r)
        grid.SetCellBackColor(r, 2, kLightCyan);
    // Room for the scroll bar that a longer game brings.
    grid.SetWidthTw(GridWidthTw() + (gRoundsPlayed >= 6 ? 300 : 0));

    cmdMatchScores->setText(QStringLiteral("This Round Tally"));
    lblPoints->hide();
    // Player 1 goes to panel 2 and player 2 to panel 3. A score of 0 is not written.
    for (int p = 1; p <= 2; ++p)
        if (gGameScore[p] != 0)
            StatusBarScoring->SetText(p + 1, Str(gGameScore[p]));
    // This comes last because it reads the position and width of the grid's columns, which the
    // steps above have changed.
    LineUpTotals();
}

void FrmScoreDisplay::LineUpTotals()
{
    // The totals stand under the grid, a little above the window's foot, each
    // under its column: "Totals" under the rounds, each game score under its
    // player's column.
    const FlexGrid& grid = *GridScoring;
    StatusBar& bar = *StatusBarScoring;
    // A column's position is relative to the grid's viewport, so it is mapped from there into this
    // window's coordinates, which setGeometry expects.
    const auto left = [&](int col) {
        return grid.viewport()->mapTo(this, QPoint(grid.columnViewportPosition(col), 0)).x();
    };
    constexpr int kFootPx = 6;
    // The bar reaches from the left edge of column 0 to the right edge of column 3.
    bar.setGeometry(left(0), height() - bar.height() - kFootPx, left(3) + grid.columnWidth(3) - left(0), bar.height());
    // A panel is as wide as the distance to the next panel's column. With left edges at 16, 83 and
    // 160 for columns 0, 1 and 3, the first two panels get 67 and 77 pixels, so the player's panel
    // also spans the divider.
    bar.SetWidthTw(1, PxToTwipsX(left(1) - left(0)));
    bar.SetWidthTw(2, PxToTwipsX(left(3) - left(1)));
    bar.SetWidthTw(3, PxToTwipsX(grid.columnWidth(3)));
}

int FrmScoreDisplay::GridWidthTw() const
{
    // Starts with an allowance of 100 twips: columns of 1800, 1500, 50 and 1500 give 4950.
    int width = 100;
    for (int c = 0; c < GridScoring->Cols(); ++c)
        width += GridScoring->ColWidth(c);
    return width;
}

void FrmScoreDisplay::keyPressEvent(QKeyEvent* event)
{
    // The shortcut keys (and the space bar's explanation of points) work here
    // as they do on the table.
    const int keyCode = KeyCodeOf(event->key());
    // Key and modifiers are turned into plain numbers first, so the lambda does not hold on to the
    // event.
    const int shift = ShiftState(event->modifiers());
    RunHandler([keyCode, shift] { HandleShortcutKey(keyCode, shift); });
}
