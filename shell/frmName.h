#pragma once
// Player selection: switch to another of the up to ten local players, or
// create a new one from the new-player template. It asks at the very first
// run, before anything can be played, and from the Game menu. The window has
// no title bar: it is dragged by its background or by its prompt.

#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>

struct GameRecord;
struct PlayerPlace;
struct PlayerRecord;

// Where a name stands among records 1..10 (their places, in record order):
// the record of the player of that name, or else the first free record, with
// the records that hold no player: those whose player's game is still on
// file (lost), and the damaged ones. The name is looked for in every record,
// those after a free one too. The names are compared exactly, letter case
// included. 0 for neither.
struct PlayerSlot {
    int found = 0;
    int free = 0;
    QList<int> lost;
    QList<int> damaged;
};
PlayerSlot FindPlayerSlot(const QList<PlayerPlace>& places, const QString& name);

// The list the dialog offers: the current player first (current is 0 when
// there is none), then every other player, in record order.
QStringList PlayerChoices(const QList<PlayerPlace>& places, int current);

// The question put before a new player of that name takes over the game that
// record recNo of "players.sav" (r, as the file holds it) has lost its player
// for: what the record and the game g on file show, and "Is this your game?".
QString LostGameQuestion(int recNo, const PlayerRecord& r, const GameRecord& g, const QString& name);
// The question put before a new player of that name, for whom no other place
// is left, takes the place of damaged record recNo, which holds no game.
QString DamagedPlaceQuestion(int recNo, const PlayerRecord& r, const QString& name);

// Writes a new player of that name into record recNo: the player's record
// from the new players' template with fresh statistics, and, unless the
// player takes over the game on file (takeGame), an empty current game and a
// cleared round history. A write that fails raises its error with nothing of
// the new player left on file.
void StoreNewPlayer(int recNo, const QString& name, bool takeGame);

// What the player is told on typing a new name while the ten places of the
// player file hold players: that there is no room, and how to make some.
QString NoRoomForAnotherText();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DragDialog(QMouseEvent* event);
    int AskForPlace(const QList<int>& records, const QString& name, bool lostGames);
    bool MakePlayer(int recNo, const QString& name, bool takeGame);

    QString startName_;    // the current player when the dialog opened
    QPixmap background_;   // the main window's picture, copied at load
    bool dragging_ = false;
    QPoint dragOffset_;    // where the pointer holds the window, from its corner
    QString typed_;        // ten players: what was typed into the locked box
    QElapsedTimer typedAt_;
    bool noRoomTold_ = false;
};

inline FormRef<FrmName> frmName;
