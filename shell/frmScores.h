#pragma once
// The scores window: the local players' statistics and the game in progress
// (tab 0), the current player's online opponents and the match against one of
// them (tab 1), and the maintenance of both: clearing scores and deleting
// players. It is filled when it opens, when a tab is chosen and after each
// command; it never refreshes by itself.

#include "platform/Form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

class FlexGrid;
class TabStrip;

// The width in twips of a grid's name column that takes the grid back from
// reaching overTw twips past its room: that much narrower, but no narrower
// than leastTw (what its header needs), and never wider than it is.
int NameColumnWithinTw(int nameTw, int overTw, int leastTw);

// The lettering a tab shows in place of a caption: "SCORES", "NET SCORES".
QPixmap ScoresTabPicture(const QString& lettering);

class FrmScores : public Form {
    Q_OBJECT
public:
    FrmScores();

    TabStrip* SSTab1 = nullptr;
    QWidget* Tab0 = nullptr;   // the local scores
    QWidget* Tab1 = nullptr;   // the Internet scores

    FlexGrid* GridScores = nullptr;
    QLabel* lblMatch = nullptr;
    FlexGrid* GridMatch = nullptr;
    QLabel* lblMatchPoints = nullptr;
    QGroupBox* fraMaintain = nullptr;
    QPushButton* Maintenance[4] = {};
    QLabel* Label1 = nullptr;

    QLabel* lblNetName = nullptr;
    QLabel* lblNetMatch = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboNetPlayers = nullptr;
    FlexGrid* GridNetMatch = nullptr;
    FlexGrid* GridNetScores = nullptr;
    QGroupBox* fraNetMain = nullptr;
    QPushButton* NetMaintain[4] = {};

    // The selected row: a player's or an opponent's record number, 0 none.
    int SelectedRow() const { return mSelectedRow; }

    void PrintNames();
    void PrintMatch();
    void ClearPlayerValues(int RecNum);
    void PrintNetNames();
    void PrintNetMatch();
    void ComboFill();

    void SSTab1_Click();
    void GridScores_Click(int row, int col);
    void GridNetScores_Click(int row, int col);
    void cboNetPlayers_Click();
    void Maintenance_Click(int Index);
    void NetMaintain_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // Places a control of a tab at its place in twips within the tab control.
    void PlaceInTab(QWidget* control, int left, int top, int width, int height);
    void MoveInTab(QWidget* control, int leftTw, int topTw);
    void ShowNetTab();
    // Tells of the damaged opponents' records the last filling found, once
    // while the window is open.
    void TellNetDamage();
    void ReadBackCurrentPlayer();
    void ReadBackCurrentOpponent();
    void DeleteLocalPlayer(int s);
    void DeleteAllLocalPlayers();

    QPoint mTabOffset;     // from a tab's own coordinates to its page's
    int mSelectedRow = 0;
    QStringList mNetDamage;   // what each damaged opponent's record holds, in file order
    bool mNetDamageTold = false;
};

inline FormRef<FrmScores> frmScores;
