#pragma once
// The drop-down menu window: a borderless, always-on-top list of menu rows
// that the menu bar and the music button open. It records the row the user
// clicks and closes; the command runs after it has gone. The Music menu's
// rows act here, in the window's own click handler.

#include "game/modGlobals.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "shell/Class1.h"

#include <QListWidget>
#include <QStringList>
#include <memory>

class QWindow;

// The hand-shake with the caller that waits for the window to close.
inline int gMenuOpen = 0;     // -1 while the drop-down is shown
inline int gMenuPicked = 0;   // -1 when it closed because a row was chosen
inline int gMenuNo = 0;       // the menu shown: 1 Game, 2 Settings, 3 Internet, 4 Help, 5 Music
inline int gMenuItem = 0;     // the row clicked, from 0; -1 when the click was over no row

enum MenuIndex : int { kGameMenu = 1, kSettingsMenu = 2, kInternetMenu = 3, kHelpMenu = 4, kMusicMenu = 5 };

// What the rows of the menus depend on.
struct MenuState {
    int gameOver = -1;
    int compactLayout = 0;
    int netGame = kNetOffline;
    int netRole = kNetRemote;
    int showOpponentCards = 0;
    bool statusBarShown = true;
    QStringList songs;   // the play list's paths
};

// The state of the program now.
MenuState CurrentMenuState();

// The rows of menu 1..5, top first; a row's number is its item number. A key
// hint follows its command after a tab.
QStringList MenuRows(int menu, const MenuState& state);

// A separator row: a line of em dashes with no command.
bool IsMenuSeparator(const QString& row);

// How many of a list's rows are on view when the list may be at most
// listRoomTw twips high, its rows rowTw high and its margin extraTw: every
// row when they all fit, else as many whole rows as fit, and at least one.
// The others are reached with the list's scroll bar.
int MenuRowsOnView(int rows, double rowTw, double extraTw, double listRoomTw);

class FrmMenu : public Form {
    Q_OBJECT
public:
    FrmMenu();

    QListWidget* List1 = nullptr;
    ControlArray<ImageBox> imgTop{QStringLiteral("imgTop")};   // 0 wood, 1 stone

    // Fills the list with menu index's rows and sizes the list and the window.
    void LoadList(int index);
    // Makes the window no taller than maxHeightTw twips: the list shows the
    // rows that fit and scrolls to the others.
    void FitHeight(double maxHeightTw);

    void List1_MouseDown(int button, const QPoint& at);
    void List1_MouseMove(const QPoint& at);

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The Music menu's rows; true when the window closes with a choice.
    bool MusicRowClicked(int button);
    // The play-list position of a song row of the layout shown; 0 for any other row.
    int SongPosition(int row) const;
    void CloseWithChoice();
    // Another window of the program has taken the keyboard (the manual, a
    // dialog opened with a key): the menu gives way to it rather than stay
    // above it. The windows of its own rows (a pop-up, the add-song dialog)
    // are not others.
    void FocusMoved(QWindow* focus);

    std::unique_ptr<Class1> topper_;
    bool acting_ = false;   // a row's click is being handled
    int firstSongRow_ = 0;   // the Music menu's first song row, as the list was filled
    double widthTw_ = 0;
    double heightTw_ = 0;
    double extraTw_ = 0;   // the list's height beyond its rows, as LoadList set it
};

inline FormRef<FrmMenu> frmMenu;
