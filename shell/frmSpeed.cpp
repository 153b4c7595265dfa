/*
 * Lets the player set the computer's thinking speed and the length of a card slide through two
 * scroll bars. The bars work straight on the shared values: each change is in force at once, so
 * closing the window has nothing to apply and no way to undo. Loading goes the other way, from the
 * shared values to the bars, and relies on the two step conversions agreeing with each other. Only
 * the thinking speed is put into the player's record here, and that record is stored on unload.
 */
#include "shell/frmSpeed.h"

#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "platform/Color.h"
#include "platform/Screen.h"
#include "shell/modFormLook.h"

#include <algorithm>

namespace {

const QString kTooFast = QStringLiteral("Not responsible for games played at the speed of light");

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption)
{
    // The parent given here owns the label, so nothing in this form deletes it.
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// The boxes that show a setting: white, black text, a single border, centred.
void ShowAsValueBox(QLabel* label)
{
    // A label does not paint its background by default; without this the white set below would not
    // show.
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ColorFromBgr(0xFFFFFF));
    pal.setColor(QPalette::WindowText, ColorFromBgr(0x000000));
    label->setPalette(pal);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ArialFont(9.75, true));
}

// A label that sizes itself to its caption, its text ending at the right.
void PlaceFitted(QLabel* label, int left, int top)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The size is measured with the label's current font, so callers set the font before they call
    // this.
    label->adjustSize();
    label->move(TwipsToPxX(left), TwipsToPxY(top));
}

} // namespace

QString ThinkSpeedName(int speed)
{
    static const char* const names[] = {"slow", "human", "quick", "rabbit", "blink", "light"};
    return speed >= 1 && speed <= 6 ? QString::fromLatin1(names[speed - 1]) : QString();
}

// Settings 1 to 5 come from the table, later ones rise by 30 steps: 7 gives 120 + 30 * 1 = 150,
// and 20 gives 540. A setting outside 1..20 counts as the nearest end.
int MoveStepsForSetting(int setting)
{
    static const int first[] = {10, 20, 45, 70, 95};
    if (setting <= 5)
        return first[std::max(setting, 1) - 1];
    return 120 + 30 * (std::min(setting, 20) - 6);
}

// Inverse of MoveStepsForSetting: each band starts at the count its setting yields, so a setting
// survives the round trip. Change both tables together. For example 50 is below 70 and gives 3,
// while 155 gives 6 + 35 / 30 = 7, the division dropping the remainder.
int SettingForMoveSteps(int steps)
{
    static const int bandStarts[] = {20, 45, 70, 95, 120};
    for (int i = 0; i < 5; ++i)
        if (steps < bandStarts[i])
            return i + 1;
    return std::min(20, 6 + (steps - 120) / 30);
}

FrmSpeed::FrmSpeed() : Form(QStringLiteral("frmSpeed"), DialogOwner())
{
    MakeFixedDialog(this, QStringLiteral("Speed Settings"), 5340, 2700);
    setFont(ArialFont(8.25));

    Frame2 = new QGroupBox(QStringLiteral("Card Animation Speed"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFont(ArialFont(9.75));
    PlaceTw(Frame2, 90, 105, 2250, 2520);
    VScroll1 = new QScrollBar(Qt::Vertical, Frame2);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(1, 20);
    VScroll1->setPageStep(1);
    VScroll1->setValue(1);
    PlaceTw(VScroll1, 1200, 330, 315, 2025);
    Label4 = NewLabel(Frame2, QStringLiteral("Label4"), QStringLiteral("Faster"));
    Label4->setFont(ArialFont(8.25));
    PlaceFitted(Label4, 435, 525);
    Label5 = NewLabel(Frame2, QStringLiteral("Label5"), QStringLiteral("Slower"));
    Label5->setFont(ArialFont(8.25));
    PlaceFitted(Label5, 405, 1995);
    lblAni = NewLabel(Frame2, QStringLiteral("lblAni"), QStringLiteral("2"));
    ShowAsValueBox(lblAni);
    PlaceTw(lblAni, 525, 1185, 420, 285);

    Frame1 = new QGroupBox(QStringLiteral("Thinking Speed"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(ArialFont(9.75));
    PlaceTw(Frame1, 2400, 105, 2835, 1740);
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame1);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(1, 6);
    HScroll1->setPageStep(1);
    HScroll1->setValue(1);
    PlaceTw(HScroll1, 165, 915, 2520, 315);
    Label1 = NewLabel(Frame1, QStringLiteral("Label1"), QString());
    ShowAsValueBox(Label1);
    Label1->setToolTip(kTooFast);
    PlaceTw(Label1, 930, 405, 990, 330);

    Command1 = new QPushButton(QStringLiteral("&Done"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(ArialFont(9.75));
    Command1->setToolTip(kTooFast);
    PlaceTw(Command1, 4320, 2205, 900, 390);
    SetCancelButton(Command1);   // Esc is Done

    // Connected last, because setRange and setValue above already move the bars; with the handlers
    // attached, merely building the form would overwrite the shared speed and step count.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { RunHandler([this] { HScroll1_Change(); }); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { RunHandler([this] { VScroll1_Change(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { RunHandler([this] { Command1_Click(); }); });
}

void FrmSpeed::Form_Load()
{
    CentreOverMainWindow(this);
    // A stored speed outside the bar takes the bar's nearest end.
    gThinkSpeed = gPlayerRecord.Speed;
    HScroll1->setValue(std::clamp(gThinkSpeed, 1, 6));
    // The bar signals only a real change, so a stored speed of 1 would leave Label1 empty without
    // this direct call.
    HScroll1_Change();

    if (gMoveSteps == 0)
        gMoveSteps = 95;
    // Moving the bar off its first setting takes that setting's step count, so
    // a count inside a band becomes the band's own; counts below 20 stay.
    const int setting = SettingForMoveSteps(gMoveSteps);
    VScroll1->setValue(setting);
    // Needed for setting 1, where the bar does not move and the caption from the constructor would
    // stay.
    lblAni->setText(Str(setting));
}

void FrmSpeed::HScroll1_Change()
{
    // Also brings an out-of-range stored speed into 1..6, since the bar's value replaces it in the
    // record.
    gThinkSpeed = HScroll1->value();
    gThinkDelay = ThinkDelay(gThinkSpeed);
    gPlayerRecord.Speed = gThinkSpeed;
    Label1->setText(ThinkSpeedName(gThinkSpeed));
}

void FrmSpeed::VScroll1_Change()
{
    gMoveSteps = MoveStepsForSetting(VScroll1->value());
    lblAni->setText(Str(VScroll1->value()));
}

void FrmSpeed::Command1_Click() { Unload(); }

// Done and the close box alike store the thinking speed in the player's record.
void FrmSpeed::Form_Unload(int& /*cancel*/)
{
    // With a player number outside 1..10 nothing is stored, and cancel is left alone, so this
    // never holds the window open.
    RunHandler([] {
        if (gPlayerNo >= 1 && gPlayerNo <= 10)
            PutPlayerRecord(gPlayerNo);
    });
}
