#pragma once
// The main window: the program runs while it is loaded. Its load brings the
// whole program up and its close brings it down again.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/PictureButton.h"
#include "platform/SingleInstance.h"
#include "platform/StatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>

class FrmVorano : public Form {
    Q_OBJECT
public:
    FrmVorano();

    int32_t ScreenWidthPx = 0;
    int32_t ScreenHeightPx = 0;
    int NoSaveOnClose = 0;   // -1: closing stores nothing and cleans nothing

    // The table's controls.
    PictureBox* picTable;
    ControlArray<PictureBox> picCenter{QStringLiteral("picCenter")};     // 0 the card in play, 1..12 the table
    ControlArray<PictureBox> picPlay{QStringLiteral("picPlay")};         // 1..4 the human's hand, 5..8 the opponent's
    ControlArray<PictureBox> picCapture{QStringLiteral("picCapture")};   // 1 the human's, 2 the opponent's pile
    ControlArray<PictureBox> picStock{QStringLiteral("picStock")};
    ControlArray<PictureBox> picSmoke{QStringLiteral("picSmoke")};       // left behind at a move's origin
    ControlArray<QLabel> lblCaptured{QStringLiteral("lblCaptured")};     // 1, 2: black frames behind the piles
    ControlArray<ImageBox> imgLblCaptured{QStringLiteral("imgLblCaptured")};   // 0, 1: captions over the piles
    ImageBox* imgStock;
    ImageBox* imglblTable;
    ImageBox* imgPlayer;
    PictureButton* cmdDeal;
    PictureButton* cmdDone;
    PictureButton* cmdUndo;
    PictureButton* cmdMusic;
    QLabel* lblMessage;
    QLabel* lblTurn;
    QLabel* lblMatch;
    QLabel* lblScoring;
    QLabel* lblCombineSelected;
    ImageBox* imgIcon;
    ImageBox* imgLogo;
    ControlArray<QLabel> Label9{QStringLiteral("Label9")};
    ImageBox* ImgTurn1;
    ImageBox* ImgTurn2;
    StatusBar* StatusBar1;
    QTimer* Timer1;   // the game clock, one tick a second

    // A card box as the window is designed with it: 71 x 96, white, no border.
    PictureBox* NewCardBox(const QString& name, int index, const QString& toolTip);

    void OpenDoor();
    // Writes the sound files afresh; each one written is the program's to delete at exit.
    void SetUpSounds();
    void ExitLeft(int whoClosed);
    void CleanUpStuff();

    // A close refused while an action ran is carried out once the action is over.
    void CloseIfRequested();

    void cmdDeal_Click();
    void Timer1_Timer();
    void SizeStatusBar();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    bool RunStep(const std::function<void()>& step);
    void FailStartUp(int number, const QString& description);
    void StoreGeometry();
    void ShowMainWindow();
    void CreateTableControls();

    // What is wrong with "players.sav", or empty when nothing is; playerKept
    // tells whether the current player it names can stay the current player.
    QString PlayersFileProblem(bool& playerKept);

    SingleInstance instance_;
    bool maximized_ = true;
    bool choosePlayer_ = false;      // a damaged player file: the player chooses again
    QStringList soundFiles_;         // the sound files this run wrote
};

// The program runs while its main window is loaded; once unloaded it is never
// loaded again by a late reference.
inline FormRef<FrmVorano, FormLoad::Once> frmVorano;

// A close of the main window that had to wait for an action is carried out
// (nothing happens when none was asked for, or the window is gone).
void CloseMainWindowIfRequested();

// The game clock: it counts from gGameStart, and the time the window spends
// minimised is left out.
inline QDateTime gGameStart;
inline int32_t gGameSeconds = 0;
inline QDateTime gMinimizedAt;   // invalid when the clock is not paused

void StartGameClock();
// The clock's text: minutes with at least four digits and a colon before the
// last two, then the seconds (5:07 is "00:05:07", 125:30 is "01:25:30").
QString GameClockText(int64_t seconds);
// The seconds a clock text stands for; -1 when the text is no clock time.
int64_t GameClockSeconds(const QString& text);

// The stored window geometry (twips) is restored only when it fits the screen.
bool StoredGeometryFits(int height, int left, int top, int width, int32_t screenWidthTw, int32_t screenHeightTw);

// The numbers of the embedded sounds that start-up writes out as temporary files.
const std::vector<int>& SoundResourceNumbers();
