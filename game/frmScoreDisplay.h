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

    FlexGrid* GridScoring;
    QPushButton* cmdMatchScores;
    StatusBar* StatusBarScoring;   // the game scores, shown with the round totals
    QLabel* lblSpacebar;
    QLabel* lblPoints;

    // Fills the grid with this round's tally.
    void ShowRoundScores();
    // Switches between this round's tally and the round totals of the game.
    void cmdMatchScores_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The grid's width: its columns and a little room besides.
    int GridWidthTw() const;
};

inline FormRef<FrmScoreDisplay> frmScoreDisplay;
