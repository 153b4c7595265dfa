#pragma once
// The main window: the program runs while it is loaded. Its load brings the
// whole program up and its close brings it down again.

#include "game/modGlobals.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/PictureButton.h"
#include "platform/SingleInstance.h"
#include "platform/StatusBar.h"
#include "platform/WrapLabel.h"

#include <QDateTime>
#include <QLabel>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <limits>

class FrmVorano : public Form {
    Q_OBJECT
public:
    FrmVorano();

    int32_t ScreenWidthPx = 0;
    int32_t ScreenHeightPx = 0;
    int NoSaveOnClose = 0;   // -1: closing stores nothing and cleans nothing

    // The table's controls.
    PictureBox* picTable = nullptr;
    ControlArray<PictureBox> picCenter{QStringLiteral("picCenter")};     // 0 the card in play, 1..12 the table
    ControlArray<PictureBox> picPlay{QStringLiteral("picPlay")};         // 1..4 the human's hand, 5..8 the opponent's
    ControlArray<PictureBox> picCapture{QStringLiteral("picCapture")};   // 1 the human's, 2 the opponent's pile
    ControlArray<PictureBox> picStock{QStringLiteral("picStock")};
    ControlArray<PictureBox> picSmoke{QStringLiteral("picSmoke")};       // left behind at a move's origin
    ControlArray<QLabel> lblCaptured{QStringLiteral("lblCaptured")};     // 1, 2: black frames behind the piles
    ControlArray<ImageBox> imgLblCaptured{QStringLiteral("imgLblCaptured")};   // 0, 1: captions over the piles
    ImageBox* imgStock = nullptr;
    ImageBox* imglblTable = nullptr;
    ImageBox* imgPlayer = nullptr;
    PictureButton* cmdDeal = nullptr;
    PictureButton* cmdDone = nullptr;
    PictureButton* cmdUndo = nullptr;
    PictureButton* cmdMusic = nullptr;
    WrapLabel* lblMessage = nullptr;
    WrapLabel* lblTurn = nullptr;
    QLabel* lblMatch = nullptr;
    QLabel* lblScoring = nullptr;
    QLabel* lblCombineSelected = nullptr;
    ImageBox* imgIcon = nullptr;
    ImageBox* imgLogo = nullptr;
    ControlArray<QLabel> Label9{QStringLiteral("Label9")};
    QLabel* StatusMsg = nullptr;   // the status label over the table
    ImageBox* ImgTurn1 = nullptr;
    ImageBox* ImgTurn2 = nullptr;
    StatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;   // the game clock, one tick a second

    // The window's frame: the drawn menu bar, its handle, the tutorial's arrows.
    PictureBox* picPanel = nullptr;   // hidden until the pointer reaches the window's top edge
    ImageBox* imgMenu = nullptr;      // the menu bar's handle at the left edge
    ImageBox* imgTipUp = nullptr;     // points up at the Deal button
    ImageBox* imgTip = nullptr;       // points down at the End Turn button

    // A card box as the window is designed with it: 71 x 96, white, no border.
    PictureBox* NewCardBox(const QString& name, int index, const QString& toolTip);

    void OpenDoor();
    // Writes the sound files afresh; each one written is the program's to delete at exit.
    void SetUpSounds();
    void ExitLeft(int whoClosed);
    void CleanUpStuff();
    void RemoveSoundFiles();
    // Stores what a close stores for the next start: the current player's
    // options, the current player and, withGeometry, the window's place in
    // the application record, and the current game, as it stands when every
    // action is settled (a close), else as StoreCurrentStanding stores it.
    // Raises the error of a write that failed.
    void StoreForNextStart(bool withGeometry, bool settled);
    void StoreOnlineGameEnd();
    // Start-up has run to its end.
    bool StartedUp() const { return startedUp_; }

    // A close refused while an action ran is carried out once the action is over.
    void CloseIfRequested();

    // StatusMsg shows text, sized to it, over the table.
    void ShowStatusMsg(const QString& text);

    void cmdDeal_Click();
    void Timer1_Timer();
    // Pauses the game clock while the window is minimised and resumes it,
    // with the time away left out, when it is restored.
    void SizeStatusBar();

    // Hides the menu bar and closes an open drop-down.
    void PanelHide();

    // The frame's event handlers; positions in pixels of the control.
    void Form_MouseMove(int x, int y);
    void Form_MouseDown();
    void Form_Resize();
    void imgMenu_MouseMove();
    void picPanel_MouseDown(int x, int y);
    void picPanel_MouseMove(int x, int y);
    void cmdMusic_Click();
    void cmdMusic_MouseDown(int button);
    void StatusBar1_PanelClick(int button, int x);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    bool RunStep(const std::function<void()>& step);
    void FailStartUp(int number, const QString& description);
    // Ends a start-up that cannot go on, after a box (error icon) saying why.
    void EndStartUp(const QString& text);
    // A step with the play list, which the game can do without: the first
    // one that fails is told, and the rest of start-up leaves the list alone.
    void WithPlayList(const std::function<void()>& step);
    void StoreGeometry();
    void ShowMainWindow();
    void CreateTableControls();
    void CreateFrameControls();
    void RevealMenuBar();
    void CloseDropDown();
    // Opens the drop-down with menu `menu` where place() puts it, given the
    // drop-down's width and height in twips, and waits until it has closed.
    void ShowDropDown(int menu, const std::function<QPointF(double widthTw, double heightTw)>& place,
                      double maxHeightTw = std::numeric_limits<double>::infinity());
    // The window's frame on the screen, in twips.
    QRectF FrameTwips() const;

    // What is wrong with "players.sav", or empty when nothing is; playerKept
    // tells whether the current player it names can stay the current player,
    // lostGames whether players it has lost still have their games on file.
    QString PlayersFileProblem(bool& playerKept, bool& lostGames);

    SingleInstance instance_;
    bool maximized_ = true;
    bool pixelScale_ = false;      // start-up has set the window's scale to pixels
    bool choosePlayer_ = false;    // a damaged player file: the player chooses again
    bool playListSkipped_ = false; // the play list could not be used at start-up
    bool closeWaiting_ = false;    // a close was refused while something ran
    bool startedUp_ = false;
    QSize backgroundsSize_;        // the window's size when its backgrounds were last fitted to it
    QStringList soundFiles_;       // the sound files this run wrote
};

// The program runs while its main window is loaded; once unloaded it is never
// loaded again by a late reference.
inline FormRef<FrmVorano, FormLoad::Once> frmVorano;

// A close of the main window that had to wait for an action is carried out
// (nothing happens when none was asked for, or the window is gone).
void CloseMainWindowIfRequested();

// The game clock: it counts from gGameStart, and the time the window spends
// minimised is left out.
// The module's shared variables, one group (see SharedGroup in game/modGlobals.h).
struct VoranoShared {
    QDateTime gGameStart;
    int32_t gGameSeconds = 0;
    QDateTime gMinimizedAt;   // invalid when the clock is not paused
};
inline SharedGroup<VoranoShared> gVoranoShared;
inline auto& gGameStart = gVoranoShared.Values.gGameStart;
inline auto& gGameSeconds = gVoranoShared.Values.gGameSeconds;
inline auto& gMinimizedAt = gVoranoShared.Values.gMinimizedAt;

void StartGameClock();
// The clock's text: hours, minutes and seconds, two digits each at least
// (307 seconds are "00:05:07", 75 minutes "01:15:00").
QString GameClockText(int64_t seconds);
// The seconds a clock text stands for; -1 when the text is no clock time.
int64_t GameClockSeconds(const QString& text);

// The menu bar's region under (x, y), in pixels of the bar: 1 Game,
// 2 Settings, 3 Internet, 4 Help; 0 on the bar's band between the regions;
// -1 above or below the band.
int MenuBarRegion(int x, int y);

// Where the drop-down of menu 1..4 opens, in screen twips, for a window whose
// frame's top left corner is at (windowLeftTw, windowTopTw) and whose
// caption is captionHeightPx high.
QPointF DropDownPlace(int menu, double windowLeftTw, double windowTopTw, int panelHeightPx, int captionHeightPx,
                      int menuStyle, int largeFonts);

// Where the Music menu opens: just above the music button, whose top edge is
// at buttonTopTw on the screen, so that a second click on the button reaches
// it; the menu's right edge at the window's. All in twips.
QPointF MusicMenuPlace(const QRectF& windowTw, double buttonTopTw, double menuWidthTw, double menuHeightTw);
// How tall the Music menu may be, in twips: from the top of the screen's
// work area (screenTopTw) down to the music button.
double MusicMenuRoomTw(double buttonTopTw, double screenTopTw);

// A click on the status bar at xTw twips from its left edge that asks for the
// running tally: the right button, from 9000 up to 12500 twips.
bool IsRunningTallyClick(int button, double xTw);

// The warning start-up shows for a screen narrower than 12000 twips (800
// pixels at 96 dpi), with the hint for large fonts when they are on (-1);
// empty for a screen wide enough.
QString ScreenWarningText(int32_t screenWidthTw, int largeFonts);

// The stored window geometry (twips) is restored only when it fits the screen.
bool StoredGeometryFits(int height, int left, int top, int width, int32_t screenWidthTw, int32_t screenHeightTw);

// The numbers of the embedded sounds that start-up writes out as temporary files.
const std::vector<int>& SoundResourceNumbers();
