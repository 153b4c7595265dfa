/*
 * Shows the scores of the local players and of the current player's Internet opponents on two
 * tabs, and clears or deletes them. Each listing reads record after record into a shared buffer,
 * gPlayerRecord or gNetRecord, and then reads the current player or opponent back, because the
 * buffer has been overwritten. A click on a name sets mSelectedRow to a record number, which the
 * maintenance buttons use. Those buttons ask first, then change the files in separate steps that
 * go on past a failure, and then fill the grids again. Deleting moves the later records up, so
 * record numbers and the current player's number can change.
 */
#include "shell/frmScores.h"

#include "game/modGlobals.h"
#include "game/modPlayer.h"
#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/RecordFile.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "platform/WrapLabel.h"
#include "shell/modFormLook.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kWindowWidthTw = 7785;
constexpr int kWindowHeightTw = 7080;
// Player records run from 1 to this number, and record r is shown in row r of the local grid.
constexpr int kPlayerRecords = 10;
// Counts are limited to the range of a signed 16-bit integer; a total or difference beyond it is
// reported and not shown or added.
constexpr int kInt16Max = 32767;
constexpr int kMatchGridExtraTw = 150;   // a match grid's width beside its columns
constexpr int kGapPx = 4;                // between a grid and what stands beside it

// A bar parts the columns, "<" aligns a column left and "^" centres it. The blanks are part of the
// header and widen its column.
const QString kLocalFormat = QStringLiteral("<Player Name           |^Games Played |^ Wins  |^ Losses ");
const QString kMatchFormat = QStringLiteral("<Name           |^Rounds Played |^  Rounds Won    |^  Points   ");
const QString kNetMatchFormat =
    QStringLiteral("<Name           |^Rounds Played |^ Rounds Won  |^  Points     |^ Date        ");
const QString kNetScoresFormat = QStringLiteral("<Net Players           |^Games Played |^      Wins    |^    Losses ");
// Indexed by button number, the same on both tabs, and used again in the confirmation question: 0
// and 2 act on one record, 1 and 3 on all.
const QString kMaintainCaptions[4] = {QStringLiteral("Delete Player"), QStringLiteral("Delete ALL Players"),
                                      QStringLiteral("Clear Player Scores"), QStringLiteral("Clear ALL scores")};

// What either tab shows in place of the name of a player or an opponent
// whose record is damaged; its figures are not shown.
const QString kDamagedRecord = QStringLiteral("damaged record");

// What is wrong with opponent record recNo of the open ".net" file, read
// without disturbing the record buffer; empty for a sound record, and for
// one that cannot be read, which the list then shows by its name.
QString NetOpponentDamage(int recNo)
{
    try {
        return NetOpponentRecordProblem(NetOpponentRecord::FromBytes(ReadRecord(kNetChannel, recNo)));
    } catch (const RuntimeError&) {
        return QString();
    }
}

// Runs one step of a command whose steps each go on past a failure.
template <class F>
void Step(F&& f)
{
    // Only RuntimeError ends here; any other exception leaves the command. What f did before it
    // failed is not undone.
    try {
        f();
    } catch (const RuntimeError&) {
    }
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QFont& font)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

// A cell's text without the blanks that pad it at its end.
QString Unpadded(QString text)
{
    // Only blanks at the end go: "Verrano " becomes "Verrano", while blanks at the start or inside
    // stay.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

// Draws a cell's text without its padding.
class UnpaddedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Changes only what is painted. The cell keeps its padded text, which TextMatrix still
        // returns.
        option->text = Unpadded(option->text);
    }
};

FlexGrid* NewGrid(QWidget* parent, const QString& name, int rows, int cols)
{
    auto* grid = new FlexGrid(parent, name);
    grid->SetRows(rows);
    grid->SetCols(cols);
    // Row 0 is the header in every grid made here, so data starts at row 1.
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    // Names are kept with the blanks that pad them; a name too long for its
    // cell ends in an ellipsis, its padding left out.
    grid->setTextElideMode(Qt::ElideRight);
    // A view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    grid->setItemDelegate(new UnpaddedTextDelegate(grid));
    return grid;
}

int SumOfColumnWidths(const FlexGrid& grid)
{
    int w = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        w += grid.ColWidth(c);
    return w;
}

// Each column wide enough for its header.
void FitHeader(FlexGrid& grid)
{
    for (int c = 0; c < grid.Cols(); ++c)
        grid.FitColWidth(c, grid.TextMatrix(0, c), grid.font());
}

// The name column wide enough for every name below its header, each without
// its padding, which is not drawn.
void FitNames(FlexGrid& grid)
{
    for (int r = 1; r < grid.Rows(); ++r)
        grid.FitColWidth(0, Unpadded(grid.TextMatrix(r, 0)), grid.font());
}

// Narrows the name column where the names would carry the grid, with its
// extra twips beside the columns, past right (pixels in the grid's parent):
// the grid ends there, and only a name too wide for that room ends in an
// ellipsis. The column's header stays whole.
void KeepGridWithin(FlexGrid& grid, int extraTw, int right)
{
    // How far the grid reaches past the edge, in twips: left 135, columns 6000, extra 150 and an
    // edge at 6075 give 210 too many. Zero or less means that it fits.
    const int overTw = PxToTwipsX(grid.x()) + SumOfColumnWidths(grid) + extraTw - PxToTwipsX(right);
    const int headerTw = grid.CellWidthTw(Unpadded(grid.TextMatrix(0, 0)), grid.font());
    grid.SetColWidth(0, NameColumnWithinTw(grid.ColWidth(0), overTw, headerTw));
}

// Bold header cells, each column wide enough for its bold header.
void BoldHeader(FlexGrid& grid)
{
    for (int c = 0; c < grid.Cols(); ++c)
        if (QTableWidgetItem* item = grid.item(0, c)) {
            QFont f = grid.font();
            f.setBold(true);
            item->setFont(f);
            grid.FitColWidth(c, grid.TextMatrix(0, c), f);
        }
}

void ClearBodyRows(FlexGrid& grid)
{
    // Starts below the header, whose texts stay.
    for (int r = grid.Rows() > 0 ? 1 : 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QString());
}

QString Num(int value) { return QString::number(value); }

// The name of a settings key: a record with no name has none.
void DeleteSampleGameSetting(const QString& name)
{
    if (!name.isEmpty())
        DeleteSetting(QStringLiteral("Brindlow"), QStringLiteral("Verrano-Options"), name);
}

// Removes what a deleted player has beside the player's record: the
// sample-game setting and the online opponents' file, named after the
// player. A damaged record names no player (empty name) and has neither.
void DeletePlayersOwnFiles(const QString& name)
{
    if (name.isEmpty())
        return;
    // Both are found by the player's name, so this has to run while the name is still known,
    // before the record is cleared.
    DeleteSampleGameSetting(name);
    DeletePlayerNetFile(name);
}

// Moves a player's current game and round history with the player's record,
// from record from to record to, and leaves from's free.
void MovePlayerFiles(int from, int to)
{
    // The bytes are copied and the source stays as it was, until the next move overwrites it or
    // BlankPlayerFiles clears it. Game and rounds are separate steps, so a failure with one still
    // lets the other move.
    Step([&] {
        RecordFile& backup = Channel(kBackupChannel);
        backup.Put(CurrentGameRecord(to), backup.GetWhole(CurrentGameRecord(from)));
    });
    Step([&] {
        RecordFile& rounds = Channel(kRoundsChannel);
        rounds.Put(to, rounds.GetWhole(from));
    });
}

// Overwrites the full length of both records with zero bytes. The files keep their length and the
// other records their places.
void BlankPlayerFiles(int recNo)
{
    Step([&] { Channel(kBackupChannel).Put(CurrentGameRecord(recNo), QByteArray(GameRecord::kLength, '\0')); });
    Step([&] { Channel(kRoundsChannel).Put(recNo, QByteArray(RoundsRecord::kLength, '\0')); });
}

} // namespace

int NameColumnWithinTw(int nameTw, int overTw, int leastTw)
{
    if (overTw <= 0)
        return nameTw;
    // With a column of 2000 and a least width of 900, an excess of 210 gives 1790, and an excess
    // of 1500 stops at 900. A column already narrower than the least width keeps its width: this
    // never widens it.
    return std::max(nameTw - overTw, std::min(leastTw, nameTw));
}

QPixmap ScoresTabPicture(const QString& lettering)
{
    // The same size as the tab bar's icons, so the lettering is shown unscaled.
    QPixmap picture(99, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The longer lettering takes the smaller font to fit the same picture: "SCORES" has 6
    // characters and gets 12 points, "NET SCORES" has 10 and gets 10.
    QFont font = ArialFont(lettering.size() > 7 ? 10 : 12, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    const QRect box(0, 0, 99, 24);
    // The light copy, one pixel right and down, is drawn first so that the dark lettering lies
    // over it and only a light edge shows.
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(box.translated(1, 1), Qt::AlignCenter, lettering);
    p.setPen(QColor(0x1F, 0x3A, 0x78));
    p.drawText(box, Qt::AlignCenter, lettering);
    return picture;
}

FrmScores::FrmScores() : Form(QStringLiteral("frmScores"), DialogOwner())
{
    // With CustomizeWindowHint the title bar has just the buttons named here, so there is none to
    // maximise a window of fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Scores"));
    setFixedSize(TwipsToPxX(kWindowWidthTw), TwipsToPxY(kWindowHeightTw));
    setFont(ArialFont(8.25));

    SSTab1 = new TabStrip(this, QStringLiteral("SSTab1"));
    PlaceTw(SSTab1, 30, 150, 7710, 6885);
    SSTab1->Bar()->setIconSize(QSize(99, 24));
    SSTab1->AddTab(QStringLiteral("Scores"), QStringLiteral("0"), QString());
    SSTab1->AddTab(QStringLiteral("Net Scores"), QStringLiteral("1"), QString());
    SSTab1->Bar()->setTabIcon(0, ScoresTabPicture(QStringLiteral("SCORES")));
    SSTab1->Bar()->setTabIcon(1, ScoresTabPicture(QStringLiteral("NET SCORES")));

    const QRect client = SSTab1->ClientRect();
    // Control positions are given from the corner of the tab strip, but their parents are pages
    // that start at its client area. With the strip at y 10 and the client area at y 40 the offset
    // is -30: a control 50 down the strip goes to 20 on the page, and both are 60 in the window.
    // It has to be set before the first PlaceInTab or MoveInTab.
    mTabOffset = SSTab1->pos() - client.topLeft();
    Tab0 = new QWidget(this);
    Tab0->setObjectName(QStringLiteral("Tab0"));
    Tab0->setGeometry(client);
    Tab1 = new QWidget(this);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Tab1->setGeometry(client);

    const QFont bold975 = ArialFont(9.75, true);

    // ---- Tab 0: the local scores
    GridScores = NewGrid(Tab0, QStringLiteral("GridScores"), 12, 4);
    PlaceInTab(GridScores, 630, 525, 6345, 2865);
    lblMatch = NewLabel(Tab0, QStringLiteral("lblMatch"), QStringLiteral("Last/Ongoing Game:"), bold975);
    lblMatch->adjustSize();
    MoveInTab(lblMatch, 150, 3660);
    GridMatch = NewGrid(Tab0, QStringLiteral("GridMatch"), 3, 4);
    PlaceInTab(GridMatch, 135, 3945, 5535, 1020);
    lblMatchPoints = NewLabel(Tab0, QStringLiteral("lblMatchPoints"), QString(), ArialFont(12, true));
    lblMatchPoints->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMatchPoints->setWordWrap(true);
    PlaceInTab(lblMatchPoints, 6135, 3975, 1365, 960);
    fraMaintain = new QGroupBox(QStringLiteral("Scoreboard Maintenance"), Tab0);
    fraMaintain->setObjectName(QStringLiteral("fraMaintain"));
    PlaceInTab(fraMaintain, 135, 5295, 5000, 1380);
    Label1 = NewLabel(Tab0, QStringLiteral("Label1"), QString(), ArialFont(9.75, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    PlaceInTab(Label1, 5220, 5415, 2190, 1035);

    // ---- Tab 1: the Internet scores
    // Its text names the player: a long name ends in an ellipsis.
    lblNetName = new WrapLabel(Tab1);
    lblNetName->setObjectName(QStringLiteral("lblNetName"));
    lblNetName->setFont(ArialFont(12, true));
    PlaceInTab(lblNetName, 225, 720, 6900, 480);
    lblNetMatch = NewLabel(Tab1, QStringLiteral("lblNetMatch"), QStringLiteral("Last/Ongoing Internet Game:"), bold975);
    lblNetMatch->adjustSize();
    MoveInTab(lblNetMatch, 165, 1275);
    Label2 = NewLabel(Tab1, QStringLiteral("Label2"), QStringLiteral("Net Opponent:"), bold975);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceInTab(Label2, 3435, 1275, 1710, 360);
    cboNetPlayers = new QComboBox(Tab1);
    cboNetPlayers->setObjectName(QStringLiteral("cboNetPlayers"));
    cboNetPlayers->setFont(ArialFont(9.75));
    PlaceInTab(cboNetPlayers, 5250, 1230, 2205, 360);
    GridNetMatch = NewGrid(Tab1, QStringLiteral("GridNetMatch"), 3, 5);
    // Set once here, as PrintNetMatch only fills cells; the other three grids get their headers at
    // each filling.
    GridNetMatch->SetFormatString(kNetMatchFormat);
    FitHeader(*GridNetMatch);
    PlaceInTab(GridNetMatch, 150, 1635, 7275, 1020);
    GridNetScores = NewGrid(Tab1, QStringLiteral("GridNetScores"), 2, 4);
    PlaceInTab(GridNetScores, 165, 2880, 7335, 2250);
    fraNetMain = new QGroupBox(QStringLiteral("Internet Scoreboard Maintenance"), Tab1);
    fraNetMain->setObjectName(QStringLiteral("fraNetMain"));
    PlaceInTab(fraNetMain, 120, 5430, 5000, 1380);

    const int buttonPlaces[4][2] = {{165, 360}, {150, 810}, {2580, 360}, {2580, 810}};
    // Both frames get the same four buttons in the same places, so index i means the same command
    // in Maintenance_Click and NetMaintain_Click.
    for (int i = 0; i < 4; ++i) {
        Maintenance[i] = new QPushButton(kMaintainCaptions[i], fraMaintain);
        Maintenance[i]->setObjectName(QStringLiteral("Maintenance_%1").arg(i));
        PlaceTw(Maintenance[i], buttonPlaces[i][0], buttonPlaces[i][1], 2220, 405);
        connect(Maintenance[i], &QPushButton::clicked, this, [this, i] { RunHandler([this, i] { Maintenance_Click(i); }); });
        NetMaintain[i] = new QPushButton(kMaintainCaptions[i], fraNetMain);
        NetMaintain[i]->setObjectName(QStringLiteral("NetMaintain_%1").arg(i));
        PlaceTw(NetMaintain[i], buttonPlaces[i][0], buttonPlaces[i][1], 2220, 405);
        connect(NetMaintain[i], &QPushButton::clicked, this, [this, i] { RunHandler([this, i] { NetMaintain_Click(i); }); });
    }

    connect(SSTab1, &TabStrip::Click, this, [this] { RunHandler([this] { SSTab1_Click(); }); });
    connect(GridScores, &QTableWidget::cellClicked, this,
            [this](int row, int col) { RunHandler([this, row, col] { GridScores_Click(row, col); }); });
    connect(GridNetScores, &QTableWidget::cellClicked, this,
            [this](int row, int col) { RunHandler([this, row, col] { GridNetScores_Click(row, col); }); });
    // The activated signal comes only from a choice by the user. Code that sets the current item
    // has to call the handler or the printing itself.
    connect(cboNetPlayers, &QComboBox::activated, this, [this] { RunHandler([this] { cboNetPlayers_Click(); }); });
}

void FrmScores::PlaceInTab(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsRect(left, top, width, height).translated(mTabOffset));
}

void FrmScores::MoveInTab(QWidget* control, int leftTw, int topTw)
{
    // Only the position changes; the size of a grid or label is set separately, from its contents.
    control->move(QPoint(TwipsToPxX(leftTw), TwipsToPxY(topTw)) + mTabOffset);
}

void FrmScores::Form_Load()
{
    CentreOverMainWindow(this);
    // Centred across the main window, but at the top of the screen.
    move(x(), 0);
    // The tabs show their pictures only.
    SSTab1->Bar()->setTabText(1, QString());
    SSTab1->Bar()->setTabText(0, QString());
    // Until the end of this method the bar sends no signals, so choosing a tab below starts no
    // handler; the pages are shown and filled here directly.
    const QSignalBlocker quiet(SSTab1->Bar());
    SSTab1->Bar()->setCurrentIndex(0);
    Tab0->show();
    Tab1->hide();
    // During an online game the dialog opens on the Internet tab, otherwise on the local one.
    if (gNetGame != kNetOffline) {
        SSTab1->Bar()->setCurrentIndex(1);
        Tab0->hide();
        Tab1->show();
        ShowNetTab();
    } else {
        PrintNames();
        PrintMatch();
    }
}

void FrmScores::Form_Unload(int& /*cancel*/) { ReadBackCurrentPlayer(); }

// Puts the current player's record back in gPlayerRecord after other records have passed through
// it. With no current player, gPlayerNo below 1, the buffer is left alone.
void FrmScores::ReadBackCurrentPlayer()
{
    Step([] {
        if (gPlayerNo >= 1)
            GetPlayerRecord(gPlayerNo);
    });
}

// The same for gNetRecord. It needs both a current opponent and an open opponents' file.
void FrmScores::ReadBackCurrentOpponent()
{
    Step([] {
        if (gNetRecordNo != 0 && gNetFileOpen == -1)
            GetNetRecord(gNetRecordNo);
    });
}

void FrmScores::SSTab1_Click()
{
    // SelectedIndex counts the tabs from 1, while the bar's own index, used in Form_Load, counts
    // from 0.
    const bool net = SSTab1->SelectedIndex() == 2;
    Tab0->setVisible(!net);
    Tab1->setVisible(net);
    // A read that fails leaves the tab open with whatever was filled in before it.
    try {
        if (net) {
            ShowNetTab();
        } else {
            PrintNames();
            PrintMatch();
        }
    } catch (const RuntimeError&) {
    }
}

// Only a click in the name column selects, and the row is the record number. Any other cell clears
// the selection to 0.
void FrmScores::GridScores_Click(int row, int col) { mSelectedRow = col == 0 && row >= 1 ? row : 0; }

// Row 1 holds the player's own totals and opponent 1 stands in row 2, so row 3 selects record 2. A
// click on the own row gives 0, which NetMaintain_Click refuses.
void FrmScores::GridNetScores_Click(int row, int col) { mSelectedRow = col == 0 && row >= 2 ? row - 1 : 0; }

// ---- The local tab ------------------------------------------------------------------

void FrmScores::PrintNames()
{
    FlexGrid& grid = *GridScores;
    grid.SetFormatString(kLocalFormat);
    grid.SetRowHeight(0, 600);
    BoldHeader(grid);
    try {
        for (int r = 1; r <= kPlayerRecords; ++r) {
            // Each pass replaces the record in the shared buffer, hence the read-back at the end.
            GetPlayerRecord(r);
            const QString name = TrimmedName(gPlayerRecord);
            const bool damaged = !PlayerRecordProblem(gPlayerRecord).isEmpty();
            // A free record is passed over without touching its row, so whoever frees a record has
            // to empty the row too.
            if (name.isEmpty() && !damaged)
                continue;
            // A damaged record keeps its row, so that it can be deleted, but
            // no figures; a player whose figures no player can have shows
            // the name alone.
            for (int c = 1; c <= 3; ++c)
                grid.SetTextMatrix(r, c, QString());
            if (damaged) {
                grid.SetTextMatrix(r, 0, kDamagedRecord);
                continue;
            }
            grid.SetTextMatrix(r, 0, name);
            if (!PlayerFiguresProblem(gPlayerRecord).isEmpty())
                continue;
            const PlayerStats& s = gPlayerRecord.Stats[0];
            grid.SetTextMatrix(r, 1, Num(s.A));
            grid.SetTextMatrix(r, 2, Num(s.B));
            // Losses are not stored: 40 games with 25 wins give 15. A difference outside -32768 to
            // 32767 leaves the cell empty and brings up a message.
            const int losses = s.A - s.B;
            if (losses > kInt16Max || losses < -kInt16Max - 1) {
                grid.SetTextMatrix(r, 3, QString());
                MsgBox(QStringLiteral("Too many games to be displayed. Do Scoreboard Maintenance to clear a player's "
                                      "scores."),
                       vbOKOnly);
            } else {
                grid.SetTextMatrix(r, 3, Num(losses));
            }
        }
    } catch (const RuntimeError&) {
    }
    FitNames(grid);
    const int w = SumOfColumnWidths(grid);
    grid.SetWidthTw(w + 350);
    // Centres the grid for its new width: columns of 6000 and the 350 beside them leave 1435, half
    // of which is rounded to 718 on the left.
    MoveInTab(&grid, static_cast<int>(std::lround((kWindowWidthTw - (w + 350)) / 2.0)), 525);
    ReadBackCurrentPlayer();
}

void FrmScores::PrintMatch()
{
    lblMatchPoints->setText(QStringLiteral("Win Game Points Set: ") + Str(gGamePoints));
    FlexGrid& grid = *GridMatch;
    grid.SetFormatString(kMatchFormat);
    FitHeader(grid);
    // The name below comes from the shared buffer, which has to hold the current player and not
    // the last one listed.
    ReadBackCurrentPlayer();
    grid.SetTextMatrix(1, 0, gPlayerRecord.Name);
    grid.SetTextMatrix(2, 0, QStringLiteral("Verrano "));
    grid.SetTextMatrix(1, 1, Num(gRoundsPlayed));
    grid.SetTextMatrix(2, 1, Num(gRoundsPlayed));
    grid.SetTextMatrix(1, 2, Num(gRoundHistory[1][0]));
    grid.SetTextMatrix(2, 2, Num(gRoundHistory[2][0]));
    grid.SetTextMatrix(1, 3, Num(gGameScore[1]));
    grid.SetTextMatrix(2, 3, Num(gGameScore[2]));
    FitNames(grid);
    // The order matters: the names widen the column, this narrows it again if the grid would reach
    // the points label, and only then is the width of the grid taken from its columns.
    KeepGridWithin(grid, kMatchGridExtraTw, lblMatchPoints->x() - kGapPx);
    grid.SetWidthTw(SumOfColumnWidths(grid) + kMatchGridExtraTw);
}

// Resets the figures and writes the buffer to record RecNum, so the caller has to load the record
// first. The name is written as it stands: kept, this is a clear; emptied by the caller
// beforehand, it is a delete.
void FrmScores::ClearPlayerValues(int RecNum)
{
    ResetPlayerStats(0);
    PutPlayerRecord(RecNum);
}

void FrmScores::Maintenance_Click(int Index)
{
    const bool single = Index == 0 || Index == 2;
    if (single) {
        const int row = GridScores->currentRow();
        const int col = GridScores->currentColumn();
        // Both the current cell and the remembered selection have to name a player. The grid has a
        // spare row 11, and a click there is turned down by the range check.
        const QString cell = row >= 0 && col >= 0 ? GridScores->TextMatrix(row, col) : QString();
        if (cell.isEmpty() || mSelectedRow < 1 || mSelectedRow > kPlayerRecords) {
            Label1->setText(QStringLiteral("Select a player"));
            QApplication::beep();
            return;
        }
    }
    if (MsgBox(QStringLiteral("Are you sure you want to ") + kMaintainCaptions[Index] + QStringLiteral("?"), vbYesNo,
               QStringLiteral("DELETE")) != vbYes)
        return;

    if (Index == 1 || Index == 3) {
        if (Index == 1) {
            DeleteAllLocalPlayers();
        } else {
            // One step for each record, so a record that fails does not keep the rest from being
            // cleared. The names stay.
            for (int r = 1; r <= kPlayerRecords; ++r)
                Step([&] {
                    GetPlayerRecord(r);
                    ClearPlayerValues(r);
                });
        }
        Step([&] {
            GetPlayerRecord(kTemplateRecord);
            ClearPlayerValues(kTemplateRecord);
        });
        Step([&] { PrintNames(); });
        Step([&] { PrintMatch(); });
        Label1->setText(QStringLiteral("All is forgotten."));
        ReadBackCurrentPlayer();
        return;
    }

    const int s = mSelectedRow;
    // The current player is never deleted here: Delete Player on that row only clears the scores,
    // as Clear Player Scores does, and the message says so.
    if (Index == 2 || s == gPlayerNo) {
        Step([&] {
            GetPlayerRecord(s);
            ClearPlayerValues(s);
        });
        Label1->setText(QStringLiteral("Scores removed!"));
        QApplication::beep();
    } else {
        DeleteLocalPlayer(s);
        Label1->setText(QStringLiteral("Player removed!"));
        QApplication::beep();
    }
    // The rows may have moved, so the next command needs a fresh click.
    mSelectedRow = 0;
    Step([&] { PrintNames(); });
    ReadBackCurrentPlayer();
}

void FrmScores::DeleteLocalPlayer(int s)
{
    // The name is read before it is cleared, because the player's own files are found by it.
    Step([&] {
        GetPlayerRecord(s);
        DeletePlayersOwnFiles(PlayerNameOnFile(gPlayerRecord));
        gPlayerRecord.Name.clear();
        ClearPlayerValues(s);
    });
    // The later players move up one place, each with its game and its rounds.
    for (int r = s + 1; r <= kPlayerRecords; ++r) {
        // Goes upwards so that each record is read before it is overwritten: with s = 3, record 4
        // goes to 3, 5 to 4, and so on to 10 into 9.
        Step([&] {
            GetPlayerRecord(r);
            PutPlayerRecord(r - 1);
        });
        MovePlayerFiles(r, r - 1);
        // The current player's number follows the record: with s = 3, player 5 becomes player 4.
        if (r == gPlayerNo)
            gPlayerNo = r - 1;
        // After the last move record 10 still holds a copy of what is now record 9, so it is
        // emptied. If s is 10 this loop does not run, and the first step has already emptied the
        // record.
        if (r == kPlayerRecords)
            Step([&] {
                gPlayerRecord.Name.clear();
                ClearPlayerValues(kPlayerRecords);
            });
    }
    BlankPlayerFiles(kPlayerRecords);
    // Row s leaves the grid; the rows below move up.
    FlexGrid& grid = *GridScores;
    // PrintNames skips free records, so without this the old last row would stay on show.
    for (int r = s; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, r + 1 < grid.Rows() ? grid.TextMatrix(r + 1, c) : QString());
}

void FrmScores::DeleteAllLocalPlayers()
{
    for (int r = 1; r <= kPlayerRecords; ++r) {
        Step([&] {
            GetPlayerRecord(r);
            // The current player keeps name, game and rounds and loses only the scores; every
            // other record is emptied with its files.
            if (r != gPlayerNo) {
                DeletePlayersOwnFiles(PlayerNameOnFile(gPlayerRecord));
                gPlayerRecord.Name.clear();
                BlankPlayerFiles(r);
            }
            ClearPlayerValues(r);
        });
    }
    // The player who is left moves to record 1. For player 4, record 4 is written to 1, then
    // stored again at 4 without a name. With no current player, or one already in record 1,
    // nothing moves.
    if (gPlayerNo > 1) {
        const int old = gPlayerNo;
        Step([&] {
            GetPlayerRecord(old);
            PutPlayerRecord(1);
            gPlayerRecord.Name.clear();
            PutPlayerRecord(old);
        });
        // The move has to come before the blanking, or zeros would be copied to record 1.
        MovePlayerFiles(old, 1);
        BlankPlayerFiles(old);
        gPlayerNo = 1;
    }
    // All rows are emptied here, because PrintNames fills only rows with a record to show.
    ClearBodyRows(*GridScores);
}

// ---- The Internet tab -----------------------------------------------------------------

void FrmScores::ComboFill()
{
    cboNetPlayers->clear();
    // Numbering of the opponents starts at 1, so item i - 1 of the list stands for record i.
    // Damaged records keep their item, which keeps the two in step.
    for (int i = 1; i <= gNetOpponentCount && i < static_cast<int>(gNetOpponents.size()); ++i)
        cboNetPlayers->addItem(NetOpponentDamage(i).isEmpty() ? gNetOpponents[i] : kDamagedRecord);
}

void FrmScores::cboNetPlayers_Click()
{
    if (gNetFileOpen == -1)
        PrintNetMatch();
}

void FrmScores::ShowNetTab()
{
    if (gNetFileOpen == -1) {
        fraNetMain->setEnabled(true);
        lblNetName->setText(QStringLiteral("Internet scores for ") + gPlayerName);
        ComboFill();
        GridNetMatch->SetWidthTw(GridMatch->WidthTw());
        // Record 3 is item 2; with no current opponent the first item is taken. The check below
        // covers a list shorter than that.
        const int item = gNetRecordNo != 0 ? gNetRecordNo - 1 : 0;
        if (item < cboNetPlayers->count())
            cboNetPlayers->setCurrentIndex(item);
        cboNetPlayers_Click();
        PrintNetNames();
        PrintNetMatch();
        // Comes after PrintNetNames, which collects the damage to be told.
        TellNetDamage();
    } else {
        lblNetName->setText(QStringLiteral("No Internet games played by ") + gPlayerName);
        // With no opponents' file open there is nothing to clear or delete.
        fraNetMain->setEnabled(false);
    }
}

void FrmScores::PrintNetNames()
{
    FlexGrid& grid = *GridNetScores;
    grid.Clear();
    grid.SetFormatString(kNetScoresFormat);
    grid.SetRowHeight(0, 600);
    BoldHeader(grid);
    // Rows past the opponents of the last filling are kept, empty.
    grid.setCurrentCell(std::min(1, grid.Rows() - 1), 0);
    int games = 0;
    int wins = 0;
    const auto tooMany = [] {
        MsgBox(QStringLiteral("Too many games to be displayed. Do Internet Scoreboard Maintenance to clear the "
                              "player's scores."),
               vbOKOnly);
    };
    // Row 1 is left for the player's totals, known only after the loop; record r goes to row r +
    // 1.
    int row = 1;
    QStringList damage;   // what is wrong with each damaged record, in file order
    try {
        if (gNetFileOpen == -1 && IsChannelOpen(kNetChannel)) {
            for (int r = 1; !NetRecordPastEnd(r); ++r) {
                GetNetRecord(r);
                const QString name = NetRecordName(gNetRecord.Name);
                // The first record without a name ends the list, so a delete has to close the gap
                // it makes.
                if (name.isEmpty())
                    break;
                // The grid grows by a row for each opponent it has no row for.
                ++row;
                if (row >= grid.Rows())
                    grid.SetRows(row + 1);
                if (const QString problem = NetOpponentRecordProblem(gNetRecord); !problem.isEmpty()) {
                    // A damaged record keeps its row, so that it can be deleted, but no figures.
                    damage << problem;
                    grid.SetTextMatrix(row, 0, kDamagedRecord);
                    continue;
                }
                const NetStatsEntry& s = gNetRecord.Stats[0];
                // An opponent who would carry the total past the limit is left out of it, as 100
                // added to 32700 would be, but the row still shows that opponent's own figures.
                // Games and wins are checked separately.
                if (games + s.A > kInt16Max)
                    tooMany();
                else
                    games += s.A;
                if (wins + s.B > kInt16Max)
                    tooMany();
                else
                    wins += s.B;
                grid.SetTextMatrix(row, 0, name);
                grid.SetTextMatrix(row, 1, Num(s.A));
                // The record counts from the player's side, so B is the opponent's losses: 10
                // games with 6 won by the player show as 4 wins and 6 losses in this row.
                grid.SetTextMatrix(row, 2, Num(s.A - s.B));
                grid.SetTextMatrix(row, 3, Num(s.B));
            }
        }
    } catch (const RuntimeError&) {
    }
    // Stored after the try block, so damage found before a failed read is still told.
    mNetDamage = damage;
    grid.SetTextMatrix(1, 0, gPlayerName);
    grid.SetTextMatrix(1, 1, Num(games));
    grid.SetTextMatrix(1, 2, Num(wins));
    grid.SetTextMatrix(1, 3, Num(games - wins));
    FitNames(grid);
    const int w = SumOfColumnWidths(grid);
    grid.SetWidthTw(w + 200);
    MoveInTab(&grid, static_cast<int>(std::lround((kWindowWidthTw - (w + 350)) / 2.0)), 2880);
    ReadBackCurrentOpponent();
    int h = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        h += grid.RowHeight(r);
    // A grid taller than its rows is cut down to them plus a margin; one with more rows than fit
    // keeps its height.
    if (grid.HeightTw() > h)
        grid.SetHeightTw(h + 100);
}

void FrmScores::TellNetDamage()
{
    // Told once for each dialog object, however often the tab is shown again.
    if (mNetDamage.isEmpty() || mNetDamageTold)
        return;
    mNetDamageTold = true;
    const bool one = mNetDamage.size() == 1;
    const QString what =
        one ? QStringLiteral("One opponent's record in the Internet scores of %1 is damaged: it holds %2.")
            : QString::number(mNetDamage.size()) +
                  QStringLiteral(" opponents' records in the Internet scores of %1 are damaged: the first holds %2.");
    const QString shown =
        one ? QStringLiteral("Its row reads \"%1\": its scores are not shown and not counted in the totals. Delete "
                             "Player removes it.")
            : QStringLiteral("Their rows read \"%1\": their scores are not shown and not counted in the totals. "
                             "Delete Player removes them.");
    // Name and problem are filled in by one call, so a percent sign in the player's name is not
    // taken for a placeholder.
    MsgBox(what.arg(gPlayerName, mNetDamage.first()) + QStringLiteral("\r\n\r\n") + shown.arg(kDamagedRecord),
           vbExclamation, QStringLiteral("Net Scores"));
}

void FrmScores::PrintNetMatch()
{
    FlexGrid& grid = *GridNetMatch;
    // With nothing chosen the index is -1, which counts as the first opponent.
    const int item = std::max(cboNetPlayers->currentIndex(), 0);
    if (gNetFileOpen != -1 || gNetOpponentCount == 0 || item >= gNetOpponentCount) {
        // No opponent listed: no match to show.
        ClearBodyRows(grid);
        return;
    }
    try {
        GetNetRecord(item + 1);
        // A reference to the shared buffer, not a copy: all figures have to be taken before
        // ReadBackCurrentOpponent loads another record.
        const NetOpponentRecord& r = gNetRecord;
        // A damaged record shows no figures.
        const bool damaged = !NetOpponentRecordProblem(r).isEmpty();
        if (damaged)
            ClearBodyRows(grid);
        grid.SetTextMatrix(1, 0, gPlayerName);
        grid.SetTextMatrix(2, 0, damaged ? kDamagedRecord : r.Name);
        // Element 1 goes to the player's row and element 2 to the opponent's; element 0 holds the
        // overall totals and the date.
        for (int p = 1; p <= 2 && !damaged; ++p) {
            grid.SetTextMatrix(p, 1, Num(r.Stats[p].A));
            grid.SetTextMatrix(p, 2, Num(r.Stats[p].B));
            grid.SetTextMatrix(p, 3, Num(r.Stats[p].C));
        }
        grid.SetCellBackColor(2, 4, 0xC0FFFF);
        // A match never saved has no date to show.
        const double when = damaged ? 0.0 : r.Stats[0].When;
        const QString date =
            when == 0.0 ? QString() : QLocale().toString(DateTimeFromDate(when).date(), QLocale::ShortFormat);
        grid.SetTextMatrix(2, 4, date);
        grid.FitColWidth(4, date, grid.font());
    } catch (const RuntimeError&) {
    }
    FitNames(grid);
    // The grid may reach almost to the page's right edge; past that the name column gives way.
    KeepGridWithin(grid, kMatchGridExtraTw, Tab1->width() - kGapPx);
    grid.SetWidthTw(SumOfColumnWidths(grid) + kMatchGridExtraTw);
    ReadBackCurrentOpponent();
}

void FrmScores::NetMaintain_Click(int Index)
{
    const int s = mSelectedRow;
    // 0 stands for the player's own row and also for no selection, so one message serves both.
    if ((Index == 0 || Index == 2) && s == 0) {
        MsgBox(QStringLiteral("You can't delete or clear your own scores, only your opponents' scores."), vbExclamation,
               QStringLiteral("Net Scores"));
        return;
    }
    // A delete renumbers the opponents and a clear does not, so only clearing is open during an
    // online game.
    if ((Index == 0 || Index == 1) && gNetGame != kNetOffline) {
        MsgBox(QStringLiteral("You can't delete players while playing online.") + QStringLiteral("\r\n") +
                   QStringLiteral("You can clear scores now if you would like, but to delete a player, return here "
                                  "after you have ended your online game."),
               vbCritical, QStringLiteral("Online Game"));
        return;
    }
    QString question = QStringLiteral("Are you sure you want to ") + kMaintainCaptions[Index] + QStringLiteral("?");
    if (Index == 0) {
        const int row = GridNetScores->currentRow();
        const int col = GridNetScores->currentColumn();
        question += QStringLiteral(" (") + (row >= 0 && col >= 0 ? GridNetScores->TextMatrix(row, col) : QString()) +
                    QStringLiteral(")");
    }
    if (MsgBox(question, vbYesNo, QStringLiteral("DELETE")) != vbYes)
        return;
    if (gNetFileOpen != -1 || !IsChannelOpen(kNetChannel))
        return;   // the opponents' file is gone: nothing to change

    switch (Index) {
    case 1:
        Step([] { DeletePlayerNetFile(gPlayerName); });
        CloseChannel(kNetChannel);
        gNetFileOpen = 0;
        ClearBodyRows(*GridNetScores);
        ClearBodyRows(*GridNetMatch);
        cboNetPlayers->clear();
        // Element 0 is never an opponent, so the emptied list keeps that one element and the
        // numbering from 1 holds.
        gNetOpponents.assign(1, QString());
        gNetOpponentCount = 0;
        mSelectedRow = 0;
        // Returns instead of going on to the printing below, since the file is closed and the
        // grids are already empty.
        return;
    case 3:
        for (int r = 1; r <= gNetOpponentCount; ++r)
            Step([r] {
                GetNetRecord(r);
                // False resets the figures and keeps the opponent; true, used for deleting,
                // removes the name as well.
                ClearNetRecord(false);
                PutNetRecord(r);
            });
        break;
    case 2:
        Step([s] {
            GetNetRecord(s);
            ClearNetRecord(false);
            PutNetRecord(s);
        });
        break;
    case 0:
        // Needed for the last opponent, where the loop below has nothing to move up; for an
        // earlier one the next record overwrites this.
        Step([s] {
            GetNetRecord(s);
            ClearNetRecord(true);
            PutNetRecord(s);
        });
        // Closes the gap: with 4 opponents and s = 2, record 3 goes to 2 and is cleared, then 4
        // goes to 3 and is cleared. The free record is then the last, where the list ends.
        for (int b = s; b <= gNetOpponentCount - 1; ++b) {
            Step([b] {
                GetNetRecord(b + 1);
                PutNetRecord(b);
                GetNetRecord(b + 1);
                ClearNetRecord(true);
                PutNetRecord(b + 1);
            });
        }
        mSelectedRow = 0;
        // The names and their count are read again first, because ComboFill builds its items from
        // them.
        Step([] { LoadNetOpponents(); });
        ComboFill();
        if (cboNetPlayers->count() > 0)
            cboNetPlayers->setCurrentIndex(0);
        break;
    default:
        return;
    }
    Step([this] { PrintNetNames(); });
    Step([this] { PrintNetMatch(); });
}
