#pragma once
// The speed settings: how long the computer thinks before each move and how
// many steps a card slide takes. The thinking speed goes into the current
// player's record as soon as the dialog closes; the slide steps reach it with
// the player's other options.

#include "game/modGlobals.h"
#include "platform/Form.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QString>

// The module's shared variables, one group (see SharedGroup in game/modGlobals.h).
struct SpeedShared {
    int gThinkSpeed = 0;   // 1 (slow) .. 6 (light)
};
inline SharedGroup<SpeedShared> gSpeedShared;
inline auto& gThinkSpeed = gSpeedShared.Values.gThinkSpeed;

// The thinking speed's name: "slow", "human", "quick", "rabbit", "blink",
// "light"; empty outside 1..6.
QString ThinkSpeedName(int speed);
// The slide steps of an animation setting 1..20 (fewer steps, a faster slide).
int MoveStepsForSetting(int setting);
// The setting whose band holds a number of slide steps: 10..19 is 1, 20..44
// is 2, ..., 540 and more 20. Fewer than 10 steps show as setting 1.
int SettingForMoveSteps(int steps);

class FrmSpeed : public Form {
    Q_OBJECT
public:
    FrmSpeed();

    QGroupBox* Frame2 = nullptr;
    QScrollBar* VScroll1 = nullptr;   // animation setting, 1 at the top
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblAni = nullptr;
    QGroupBox* Frame1 = nullptr;
    QScrollBar* HScroll1 = nullptr;   // thinking speed 1..6
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

    void HScroll1_Change();
    void VScroll1_Change();
    void Command1_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};

inline FormRef<FrmSpeed> frmSpeed;
