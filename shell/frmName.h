#pragma once
// Player selection: switch to another of the up to ten local players, or
// create a new one from the new-player template. It asks at the very first
// run, before anything can be played, and from the Game menu. The window has
// no title bar: it is dragged by its background or by its prompt.

#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>

// Where a name stands among the players of records 1..10 (their trimmed
// names, in record order): the record that holds it, or else the first free
// record. The search ends at the first free record, so a name is looked for
// only among the players before it; the names are compared exactly, letter
// case included. 0 for neither.
struct PlayerSlot {
    int found = 0;
    int free = 0;
};
PlayerSlot FindPlayerSlot(const QStringList& names, const QString& name);

// The list the dialog offers: the current player first (current is 0 when
// there is none), then the other players up to the first free record.
QStringList PlayerChoices(const QStringList& names, int current);

class FrmName : public Form {
    Q_OBJECT
public:
    FrmName();

    ImageBox* imgTop = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* Label1 = nullptr;

    void cmdOK_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DragDialog(QMouseEvent* event);
    void SwitchPlayer(int found, int free);

    QString startName_;    // the current player when the dialog opened
    QPixmap background_;   // the main window's picture, copied at load
    bool dragging_ = false;
    QPoint dragOffset_;    // where the pointer holds the window, from its corner
};

inline FormRef<FrmName> frmName;
