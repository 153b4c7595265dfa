#pragma once
// The scoring breakdown: this round's tally by category for both players, and
// at the press of a button the round totals of the whole game with the game
// scores. It stays open beside the table while the game goes on.

#include "platform/FlexGrid.h"
#include "platform/Form.h"
#include "platform/StatusBar.h"

#include <QLabel>
#include <QPushButton>

class FrmScoreDisplay : public Form {
    Q_OBJECT
public:
    FrmScoreDisplay();

    FlexGrid* GridScoring = nullptr;
    QPushButton* cmdMatchScores = nullptr;
    StatusBar* StatusBarScoring = nullptr;   // the game scores, shown with the round totals
    QLabel* lblSpacebar = nullptr;
    QLabel* lblPoints = nullptr;

    // Fills the grid with this round's tally.
    void ShowRoundScores();
    // Switches between this round's tally and the round totals of the game.
    void cmdMatchScores_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The grid's width: its columns and a little room besides.
    int GridWidthTw() const;
    void LineUpTotals();
    // Sits the window on the main window's status bar, frame and all. Its frame
    // is known only once it is shown, so it is placed again whenever the frame
    // it was placed with changes.
    void PlaceOnStatusBar();

    QSize placedWith_;   // the frame size the window was last placed with
};

// Where the breakdown's frame goes: its own width divided by 1.2 in from the
// main window's left edge, its bottom edge on the top of the main window's
// status bar. A window kept on top over the table's foot (the chat window,
// its frame cover) would hide the breakdown's lower part: the breakdown then
// stands on that window's top edge, as low as the main window's top allows.
// The rectangles are frames, title bar and borders included.
QPoint BreakdownPosition(const QRect& mainFrame, const QSize& ownFrame, int statusBarHeight,
                         const QRect& cover = QRect());

inline FormRef<FrmScoreDisplay> frmScoreDisplay;
