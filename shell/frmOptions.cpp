/*
 * Builds the Preferences dialog in code, previews what the player picks and writes it to the
 * global settings on Apply. The constructor creates four pages; Form_Load opens the card library,
 * lays the dialog out and selects the first tab, and tbsOptions_Click fills the selected page from
 * the globals. A pick stays in the shown... members and the preview controls until ApplyTab copies
 * the selected page into the globals and cmdApply_Click redraws the table. Deck previews load into
 * the faces the table uses too, so those in force must be loaded again afterwards. Handlers run
 * inside RunHandler, and an application-wide event filter looks at keys before the controls do.
 */
#include "shell/frmOptions.h"

#include "game/frmPic.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modUtil.h"
#include "platform/Color.h"
#include "platform/CommonDialog.h"
#include "platform/Keys.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

// Colours here are 0xBBGGRR, the order ColorFromBgr takes: the default mat is red 77, green 153,
// blue 179.
constexpr int32_t kDefaultMat = 0xB3994D;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kWhite = 0xFFFFFF;
// Goes behind the reset box in place of the default deck colour when gColorBits is below 16.
constexpr int32_t kLowColourResetBack = 0xC0FFFF;

// The tab strip's size and place (twips); the dialog is as wide as the strip
// with a margin either side, and the buttons sit below it.
constexpr double kStripWidth = 5595;
constexpr double kStripHeight = 5715;
constexpr double kStripLeft = 120;
constexpr double kStripTop = 120;

const QString kCardTip = QStringLiteral("If the numbers don't look right, see the instructions under the HELP menu.");

// The boxes DisplayCardSize sizes.
constexpr int kSizedBoxes[] = {0, 1, 2, 4, 5, 6, 7, 10, 13, 15};
// The face previews: box and card (the ace, two, four, seven, ten and king of the first suit).
constexpr int kFacePreviews[] = {1, 2, 4, 7, 10, 13};

// Places a control at a position and size given in twips.
void PlaceTw(QWidget* w, double left, double top, double width = -1, double height = -1)
{
    w->move(TwipsToPxX(left), TwipsToPxY(top));
    // With the default of -1 the widget keeps its size, as the tab strip does until Form_Load
    // sizes it.
    if (width >= 0 && height >= 0)
        w->resize(TwipsToPxX(width), TwipsToPxY(height));
}

QFont BoldFont(double points, const QString& family = QString())
{
    // No family given means the application's own font, made bold and set to the given size.
    QFont f = family.isEmpty() ? QApplication::font() : QFont(family);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

void SetBack(QWidget* w, int32_t bgr)
{
    // Qt doesn't paint the Window colour of a plain child widget unless it fills its own
    // background, so the palette change alone would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ColorFromBgr(bgr));
    w->setPalette(pal);
}

// The Qt parent owns and deletes the control made here and in the helpers below, so the members
// and control arrays that keep these pointers must not delete them.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// A transparent label of bold text that wraps, from its top left, at a place
// and size in twips.
QLabel* NewTextLabel(QWidget* parent, const QString& name, const QFont& font, const QRect& twips)
{
    QLabel* label = NewLabel(parent, name, QString());
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTw(label, twips.x(), twips.y(), twips.width(), twips.height());
    return label;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Without auto-default, Qt does not make a button the one Enter presses just because it has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

QFrame* NewFrame(QWidget* parent, const QString& name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// Shows the main window's picture in a preview box, as much of it as the box
// holds: the box keeps its place and size on its page, under the text that
// stands on it.
void ShowMainPicture(ImageBox* box)
{
    // The crop starts at the picture's top left and uses the box's present size, so the box must
    // be placed and sized before this is called.
    box->SetPicture(frmVorano->Image().copy(QRect(QPoint(0, 0), box->size())));
}

} // namespace

// A step past a limit returns the size unchanged instead of clamping it. Only the limit in the
// direction of the step is tested, so a size already above the largest can still be stepped down,
// and one below the smallest stepped up.
int NextFontSize(int size, int step)
{
    const int next = size + step;
    if ((step > 0 && next > kLargestFontSize) || (step < 0 && next < kSmallestFontSize))
        return size;
    return next;
}

// Back 1 has a fixed colour for faces 1 to 3; any other pair keeps the colour of the preview box.
// So face 2 with back 1 gives 0xC0C0C0, while face 4 with back 1, or any face with back 0, gives
// previewColor. ApplyTab compares the result with the preview colour to see whether a fixed colour
// was used.
int32_t DeckColorFor(int faceStyle, int backStyle, int32_t previewColor)
{
    if (backStyle == 1 && (faceStyle == 1 || faceStyle == 3))
        return 0xC0E0FF;
    if (backStyle == 1 && faceStyle == 2)
        return 0xC0C0C0;
    return previewColor;
}

FrmOptions::FrmOptions() : Form(QStringLiteral("frmOptions"), frmVorano.IsLoaded() ? frmVorano.get() : nullptr)
{
    setWindowTitle(QStringLiteral("Preferences"));
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tbsOptions = new TabStrip(this, QStringLiteral("tbsOptions"));
    tbsOptions->AddTab(QStringLiteral("Pick a Card"), QStringLiteral("Group1"), QStringLiteral("Set Card Style"));
    tbsOptions->AddTab(QStringLiteral("Deck Styles"), QStringLiteral("Group2"), QStringLiteral("Set Deck Style"));
    tbsOptions->AddTab(QStringLiteral("Font and Background"), QStringLiteral("Group3"), QStringLiteral("Set Font "));
    tbsOptions->AddTab(QStringLiteral("Sounds and Style"), QStringLiteral("Group4"), QStringLiteral("Set card sounds"));
    PlaceTw(tbsOptions, kStripLeft, kStripTop);
    // The pages are siblings of the tab strip, not its children. Being created after it, they lie
    // in front of it, and Form_Load fits them to its client area.
    CreatePages();

    cmdOK = NewButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdApply = NewButton(this, QStringLiteral("cmdApply"), QStringLiteral("&Apply"));
    Connect(cmdOK, &FrmOptions::cmdOK_Click);
    Connect(cmdCancel, &FrmOptions::cmdCancel_Click);
    Connect(cmdApply, &FrmOptions::cmdApply_Click);
    SetCancelButton(cmdCancel);
    connect(tbsOptions, &TabStrip::Click, this, [this] { RunHandler([this] { tbsOptions_Click(); }); });
}

FrmOptions::~FrmOptions() = default;

// Runs the handler inside RunHandler, like the other event handlers of the dialog. With this as
// the context object, Qt drops the connection when the form is destroyed.
void FrmOptions::Connect(QAbstractButton* button, void (FrmOptions::*handler)())
{
    connect(button, &QAbstractButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

// The index is captured by value when the connection is made, so all the controls of an array can
// share one handler and still be told apart.
void FrmOptions::ConnectIndexed(QAbstractButton* button, void (FrmOptions::*handler)(int), int index)
{
    connect(button, &QAbstractButton::clicked, this,
            [this, handler, index] { RunHandler([this, handler, index] { (this->*handler)(index); }); });
}

// ---- The controls as the dialog is designed ----------------------------------

void FrmOptions::CreatePages()
{
    // Page i belongs to tab i + 1, since the strip counts from 1. The pages stay hidden until
    // tbsOptions_Click shows one.
    for (int i = 0; i < 4; ++i) {
        QFrame* page = NewFrame(this, QStringLiteral("FrmOp(%1)").arg(i));
        page->setAutoFillBackground(true);
        page->resize(TwipsToPxX(5295), TwipsToPxY(5415));
        page->hide();
        FrmOp.Set(i, page);
    }
    // The faces page has to come before the sounds page, which connects the clicks of the preview
    // boxes made on both.
    CreateFacesPage(FrmOp(0));
    CreateBacksPage(FrmOp(1));
    CreateFontPage(FrmOp(2));
    CreateSoundsPage(FrmOp(3));
}

void FrmOptions::CreateFacesPage(QFrame* page)
{
    LblImage.Set(4, NewTextLabel(page, QStringLiteral("LblImage(4)"), BoldFont(9.75), {90, 405, 1500, 1935}));

    cboDeck = new QComboBox(page);
    cboDeck->setObjectName(QStringLiteral("cboDeck"));
    PlaceTw(cboDeck, 90, 2685);
    cboDeck->resize(TwipsToPxX(1455), cboDeck->sizeHint().height());
    // Qt emits activated only for a choice by the user, so filling the list in Form_Load and
    // setting the index in ShowFacesTab don't start a preview.
    connect(cboDeck, &QComboBox::activated, this, [this](int i) { RunHandler([this, i] { cboDeck_Click(i); }); });

    imgTable = new ImageBox(page, QStringLiteral("imgTable"));
    PlaceTw(imgTable, 1650, 450, 3645, 4920);

    const std::pair<int, QPoint> boxes[] = {{1, {1785, 840}},  {2, {2925, 840}},  {4, {4080, 840}},
                                            {7, {1785, 2385}}, {10, {2955, 2385}}, {13, {4080, 2385}}};
    for (const auto& [index, at] : boxes) {
        auto* box = new PictureBox(page, QStringLiteral("FilePic"), index);
        PlaceTw(box, at.x(), at.y(), 1065, 1440);
        box->SetBackColor(kWhite);
        box->SetBorderStyle(1);
        box->setToolTip(kCardTip);
        FilePic.Set(index, box);
    }
}

void FrmOptions::CreateBacksPage(QFrame* page)
{
    // Created first, so that the card back, the scroll bar and the deck preview, which stand
    // wholly or partly on this picture, lie in front of it.
    ImgBack = new ImageBox(page, QStringLiteral("ImgBack"));
    PlaceTw(ImgBack, 0, 3195, 5295, 2160);

    LblImage.Set(2, NewTextLabel(page, QStringLiteral("LblImage(2)"), BoldFont(8.25), {60, 165, 2385, 1740}));

    QLabel* reset = NewLabel(page, QStringLiteral("LblImage(0)"), QStringLiteral("Reset defaults:"));
    reset->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PlaceTw(reset, 300, 1515, 2040, 255);
    LblImage.Set(0, reset);

    // The background of this frame shows the picked mat colour. The deck preview and the Mat Color
    // button overlap it but are children of the page, so they must be created later to stay in
    // front.
    Frame1 = NewFrame(page, QStringLiteral("Frame1"));
    PlaceTw(Frame1, 2415, 120, 2835, 3090);
    Shape1 = NewFrame(Frame1, QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    // Shows as a border around the smaller reset box, which is created next and so covers the
    // middle: a click there brings back this mat colour.
    SetBack(Shape1, kDefaultMat);
    PlaceTw(Shape1, 12, 744, 1368, 1692);
    auto* resetBox = new PictureBox(Frame1, QStringLiteral("FilePic"), 0);
    PlaceTw(resetBox, 156, 876, 1065, 1440);
    resetBox->SetBackColor(DefaultDeckColor(1));
    resetBox->SetBorderStyle(1);
    resetBox->setToolTip(QStringLiteral("Click here to restore default deck and mat color"));
    resetBox->setCursor(Qt::PointingHandCursor);
    FilePic.Set(0, resetBox);
    Label1 = NewLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("Current Selection:"));
    SetBack(Label1, kWhite);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    PlaceTw(Label1, 1740, 2175, 1065, 480);

    auto* deck = new PictureBox(page, QStringLiteral("FilePic"), 15);
    PlaceTw(deck, 4170, 2835, 1065, 1440);
    deck->SetBorderStyle(1);
    deck->setToolTip(QStringLiteral("Current Deck Preview"));
    FilePic.Set(15, deck);

    auto* back = new PictureBox(page, QStringLiteral("picCardBack"), 0);
    PlaceTw(back, 645, 3420, 1065, 1440);
    back->setCursor(Qt::PointingHandCursor);
    picCardBack.Set(0, back);

    HScrollBacks = new QScrollBar(Qt::Horizontal, page);
    HScrollBacks->setObjectName(QStringLiteral("HScrollBacks"));
    // Library backs count from 1. Style 0, the built-in back, has no place on the bar and is
    // picked through the reset box.
    HScrollBacks->setMinimum(1);
    HScrollBacks->setPageStep(1);
    PlaceTw(HScrollBacks, 420, 4860, 1500, 300);
    connect(HScrollBacks, &QScrollBar::valueChanged, this, [this] { RunHandler([this] { HScrollBacks_Change(); }); });

    QPushButton* mat = NewButton(page, QStringLiteral("Command2(1)"), QStringLiteral("Mat Color"));
    PlaceTw(mat, 4155, 405, 1080, 396);
    Command2.Set(1, mat);
    ConnectIndexed(mat, &FrmOptions::Command2_Click, 1);

    for (int index : {0, 15})
        connect(FilePic(index), &PictureBox::Click, this,
                [this, index] { RunHandler([this, index] { FilePic_Click(index); }); });
    connect(back, &PictureBox::Click, this, [this] { RunHandler([this] { picCardBack_Click(); }); });
}

void FrmOptions::CreateFontPage(QFrame* page)
{
    // Its background is the plain mat colour on which LblFont(0) shows the font; LblFont(1) shows
    // the same font on the window picture below.
    Frame3 = NewFrame(page, QStringLiteral("Frame3"));
    PlaceTw(Frame3, 120, 120, 5295, 2295);

    QPushButton* fontColour = NewButton(Frame3, QStringLiteral("Command2(2)"), QStringLiteral("Font Color"));
    PlaceTw(fontColour, 180, 480, 1080, 396);
    Command2.Set(2, fontColour);
    ConnectIndexed(fontColour, &FrmOptions::Command2_Click, 2);

    const char* sizeCaptions[] = {"+size", "-size"};
    const char* sizeTips[] = {"One pill makes you larger", "and one pill makes you small"};
    // CmdSz_Click relies on this order: index 0 makes the font larger, index 1 smaller.
    for (int i : {0, 1}) {
        QPushButton* size = NewButton(Frame3, QStringLiteral("CmdSz(%1)").arg(i), QString::fromLatin1(sizeCaptions[i]));
        PlaceTw(size, i == 0 ? 180 : 720, 900, 495, 375);
        size->setToolTip(QString::fromLatin1(sizeTips[i]));
        CmdSz.Set(i, size);
        ConnectIndexed(size, &FrmOptions::CmdSz_Click, i);
    }
    // The captions show whole in the fonts found here: each button is as wide
    // as its caption needs, the second still just beside the first.
    for (int i : {0, 1}) {
        QPushButton* size = CmdSz(i);
        // The margin is counted once for each side. With a button margin of 6 and a frame width of
        // 2 it is 10, so a caption 32 pixels wide needs 52, more than the 33 that 495 twips make
        // at 96 dpi. A button is never made narrower than designed.
        const int margin = size->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, size) +
                           2 * size->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, size);
        size->resize(std::max(size->width(), size->fontMetrics().horizontalAdvance(size->text()) + 2 * margin),
                     size->height());
    }
    // QRect::right() is the last pixel inside the button, hence the 1. The 45 twips are the
    // designed gap: 720 - 180 - 495.
    CmdSz(1)->move(CmdSz(0)->geometry().right() + 1 + TwipsToPxX(45), CmdSz(1)->y());
    CmdRestore = NewButton(Frame3, QStringLiteral("CmdRestore"), QStringLiteral("Restore"));
    PlaceTw(CmdRestore, 180, 1770, 1080, 375);
    Connect(CmdRestore, &FrmOptions::CmdRestore_Click);

    LblFont.Set(0, NewTextLabel(Frame3, QStringLiteral("LblFont(0)"), BoldFont(12, QStringLiteral("Arial")),
                                {2520, 120, 2055, 2100}));

    // A child of the page although it stands on Frame3, so it has to be created after the frame to
    // lie in front of it.
    QPushButton* mat = NewButton(page, QStringLiteral("Command2(3)"), QStringLiteral("Mat Color"));
    PlaceTw(mat, 315, 1455, 1080, 396);
    Command2.Set(3, mat);
    ConnectIndexed(mat, &FrmOptions::Command2_Click, 3);

    ImgBackFnt = new ImageBox(page, QStringLiteral("ImgBackFnt"));
    PlaceTw(ImgBackFnt, 120, 2400, 5295, 2835);

    LblFont.Set(1, NewTextLabel(page, QStringLiteral("LblFont(1)"), BoldFont(12, QStringLiteral("Arial")),
                                {660, 2640, 4440, 2565}));
}

// The options of a frame, one below the other, numbered from 0.
void FrmOptions::AddOptions(QGroupBox* frame, std::initializer_list<const char*> captions,
                            ControlArray<QRadioButton>& options, void (FrmOptions::*handler)(int))
{
    // The position of a caption in the list becomes the array index and the number the handler
    // gets. Qt makes radio buttons with the same parent exclude each other, so each frame is a
    // group without further code.
    int i = 0;
    for (const char* caption : captions) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), frame);
        option->setObjectName(QStringLiteral("%1(%2)").arg(options.Name()).arg(i));
        // Rows are 270 twips apart and 255 high: the third option starts at 270 + 540 = 810 and
        // ends at 1065, just inside the 1110 of the sound frame.
        PlaceTw(option, 150, 270 + 270 * i, 2600, 255);
        options.Set(i, option);
        ConnectIndexed(option, handler, i);
        ++i;
    }
}

void FrmOptions::CreateSoundsPage(QFrame* page)
{
    fraSoundEffects = new QGroupBox(QStringLiteral("Card Sound Effects"), page);
    fraSoundEffects->setObjectName(QStringLiteral("fraSoundEffects"));
    PlaceTw(fraSoundEffects, 240, 300, 2895, 1110);
    // ApplyTab and ShowSoundsTab count on this order: 0 and 1 are values of gCardSoundStyle, while
    // 2 stands for sound switched off.
    AddOptions(fraSoundEffects, {" Wood", " Metallic", "No card sounds"}, OptSound, &FrmOptions::OptSound_Click);

    ckIntro = new QCheckBox(QStringLiteral("No Game Intro Music"), page);
    ckIntro->setObjectName(QStringLiteral("ckIntro"));
    PlaceTw(ckIntro, 240, 1500, 2895, 300);
    Connect(ckIntro, &FrmOptions::ckIntro_Click);

    fraMenu = new QGroupBox(QStringLiteral("Drop Down Menu Style"), page);
    fraMenu->setObjectName(QStringLiteral("fraMenu"));
    PlaceTw(fraMenu, 240, 2025, 2895, 840);
    AddOptions(fraMenu, {"Wood", "Stone"}, OptMenu, &FrmOptions::OptMenu_Click);

    QLabel* holders = NewLabel(page, QStringLiteral("LblImage(1)"), QStringLiteral("Card place holder styles:"));
    PlaceTw(holders, 240, 3840, 2400, 255);
    LblImage.Set(1, holders);

    // The place-holder options are a group of their own on the page.
    auto* holderGroup = new QButtonGroup(page);
    const std::pair<int, QPoint> boxes[] = {{5, {2775, 3255}}, {6, {3930, 3240}}};
    const char* styles[] = {"Gold", "Steel"};
    for (int i = 0; i < 2; ++i) {
        const auto& [index, at] = boxes[i];
        auto* box = new PictureBox(page, QStringLiteral("FilePic"), index);
        PlaceTw(box, at.x(), at.y(), 1065, 1440);
        box->SetBorderStyle(1);
        box->setToolTip(kCardTip);
        FilePic.Set(index, box);
        auto* option = new QRadioButton(QString::fromLatin1(styles[i]), page);
        holderGroup->addButton(option);
        option->setObjectName(QStringLiteral("optPlaceHolder(%1)").arg(i));
        // Both options stand at 3255 + 1440 + 75 = 4770 twips, on one line although the tops of
        // the two boxes are 15 apart.
        PlaceTw(option, at.x(), 3255 + 1440 + 75, 1065, 255);
        optPlaceHolder.Set(i, option);
        ConnectIndexed(option, &FrmOptions::optPlaceHolder_Click, i);
    }
    // Connected here because boxes 5 and 6 exist only from this point on; the others were made by
    // CreateFacesPage.
    for (int index : {1, 2, 4, 5, 6, 7, 10, 13})
        connect(FilePic(index), &PictureBox::Click, this,
                [this, index] { RunHandler([this, index] { FilePic_Click(index); }); });
}

// ---- Loading and unloading ----------------------------------------------------

void FrmOptions::Form_Load()
{
    // Stays false if an error ends the steps below early. RunHandler returns even then, and the
    // half-prepared dialog is unloaded.
    bool loaded = false;
    RunHandler([this, &loaded] {
        // A filter on the application sees the events of every window, which is why
        // IsPreviewKeyEvent tests the window first. Form_Unload removes it.
        qApp->installEventFilter(this);
        try {
            cards_ = std::make_unique<clsDLL>();
        } catch (const RuntimeError& e) {
            // Only a library that can't be created leads to the fall-back. cards_ then stays null,
            // which the wrappers further down test; any other error ends the load.
            if (e.Number() != errCantCreateObject)
                throw;
            // The one fall-back start-up uses: the built-in styles, and the
            // player is told why.
            LoadCardPictures();
        }

        tbsOptions->resize(TwipsToPxX(kStripWidth), TwipsToPxY(kStripHeight));
        // The strip ends at 120 + 5715 = 5835 twips and the buttons start at 6015, 180 below it.
        // With 375 for the buttons and 180 under them the dialog is 6570 high; its width is 240 +
        // 5595 = 5835.
        const double buttonTop = kStripHeight + 300;
        setFixedSize(TwipsToPxX(2 * kStripLeft + kStripWidth), TwipsToPxY(buttonTop + 375 + 180));
        PlaceTw(cmdOK, 1890, buttonTop, 1095, 375);
        PlaceTw(cmdCancel, 3120, buttonTop, 1095, 375);
        PlaceTw(cmdApply, 4320, buttonTop, 1095, 375);

        // Cleared at each load, so that -1 afterwards means the Cancel button was used.
        gDialogCancelled = 0;
        // The boxes are created at the normal card size, so only the smaller size needs setting
        // here.
        if (gLargeFonts == -1)
            DisplayCardSize(0, 0);

        cboDeck->addItem(QStringLiteral("Deck  1"));
        // The list has one entry more than the library has decks: 3 decks give Deck 1 to Deck 4,
        // and without the library only Deck 1 is offered. Entry n stands for face style n + 1.
        for (int i = 1; i <= DecksQuantity(); ++i)
            cboDeck->addItem(QStringLiteral("Deck ") + Str(i + 1));

        move((TwipsToPxX(gScreenWidthTw) - width()) / 2, (TwipsToPxY(gScreenHeightTw) - height()) / 2);
        // Read only now that the strip has its final size; before the resize the pages would get
        // the wrong area.
        const QRect client = tbsOptions->ClientRect();
        for (int i = 0; i < 4; ++i)
            FrmOp(i)->setGeometry(client);

        imgTable->SetPicture(QPixmap::fromImage(frmVorano->picTable->Snapshot()));
        LblImage(4)->setText(QStringLiteral(
            "Select the style of cards you would like to use by clicking on the drop down box below:"));
        tbsOptions->Select(kTabFaces);

        cmdApply->setEnabled(false);
        cmdCancel->setEnabled(true);
        FilePic(5)->SetPicture(frmPic->ImgEmpty3->Picture());
        FilePic(6)->SetPicture(frmPic->ImgEmpty2->Picture());
        loaded = true;
    });
    if (!loaded)
        Unload();
}

void FrmOptions::Form_Unload(int& /*cancel*/)
{
    // Whatever face was previewed, the table's own faces come back.
    RunHandler([this] {
        // The two differ only while a previewed deck has not been applied, so nothing is loaded
        // again after OK on the faces page.
        if (gDeckFaceStyle != shownFace_)
            LoadFaces(gDeckFaceStyle);
    });
    // Must follow the LoadFaces call above: without the library that call would load the built-in
    // faces and, through its reference parameter, set gDeckFaceStyle to 1.
    cards_.reset();
    qApp->removeEventFilter(this);
}

void FrmOptions::DisplayCardSize(int /*WhichCards*/, int /*WhichDeck*/)
{
    // Both parameters are ignored; gLargeFonts alone decides. The normal 1065 by 1440 twips are 71
    // by 96 pixels at 96 dpi.
    const bool large = gLargeFonts == -1;
    const int height = TwipsToPxY(large ? 1200 : 1440);
    const int width = TwipsToPxX(large ? 885 : 1065);
    picCardBack(0)->SetSize(width, height);
    for (int index : kSizedBoxes)
        FilePic(index)->SetSize(width, height);
    FilePic(15)->SetBorderStyle(0);
    // Keeps the scroll bar directly under the card back, whose height has just changed; bottom()
    // is the last row inside the box, hence the 1.
    HScrollBacks->move(HScrollBacks->x(), picCardBack(0)->geometry().bottom() + 1);
}

// ---- The card-set library -----------------------------------------------------

int FrmOptions::DecksQuantity() { return cards_ ? cards_->GetDecksQuantity() : 0; }
// Both counts are 0 without the library, which leaves one deck in the list and makes ShowBacksTab
// turn the scroll bar off.
int FrmOptions::BacksQuantity() { return cards_ ? cards_->GetBacksQuantity() : 0; }

// The style is passed by reference because the fall-back writes to it: without the library only
// the built-in faces can be loaded, so the caller's variable, shownFace_ or gDeckFaceStyle itself,
// becomes 1.
void FrmOptions::LoadFaces(int& style)
{
    if (cards_) {
        cards_->GetCardFaces(style);
        return;
    }
    style = 1;
    UseBuiltInFaces();
}

// Makes the same library call as PreviewBack, but for frmPic, which holds the pictures in use,
// instead of this dialog. Without the library the built-in back is taken whatever the style.
void FrmOptions::LoadBackIntoStore(int style)
{
    if (cards_)
        cards_->GetCardBacks(style, frmPic.get(), 0, false);
    else
        UseBuiltInBack();
}

// Does nothing without the library; the preview box then keeps the picture it has.
void FrmOptions::PreviewBack(int style)
{
    if (cards_)
        cards_->GetCardBacks(style, this, kBackPreview, false);
}

void FrmOptions::PreviewDeck()
{
    // The faces must be loaded before DrawCard draws them. This replaces the faces the table is
    // drawn with as well, so a preview that isn't applied has to be undone, by cmdApply_Click or
    // Form_Unload.
    LoadFaces(shownFace_);
    for (int card : kFacePreviews)
        DrawCard(FilePic, card, card, kDrawOnly);
}

// ---- The tabs -----------------------------------------------------------------

void FrmOptions::tbsOptions_Click()
{
    // Tabs count from 1 and pages from 0: tab 2 shows FrmOp(1).
    const int tab = tbsOptions->SelectedIndex();
    for (int i = 0; i < 4; ++i)
        FrmOp(i)->setVisible(i == tab - 1);
    FrmOp(tab - 1)->raise();
    switch (tab) {
    case kTabFaces: ShowFacesTab(); break;
    case kTabBacks: ShowBacksTab(); break;
    case kTabFont: ShowFontTab(); break;
    default: ShowSoundsTab(); break;
    }
    // Apply writes the selected page alone, so whatever was picked on the page just left stays
    // unapplied.
    cmdApply->setEnabled(false);
}

void FrmOptions::ShowFacesTab()
{
    shownFace_ = gDeckFaceStyle;
    cboDeck->setCurrentIndex(shownFace_ - 1);
    PreviewDeck();
}

void FrmOptions::ShowBacksTab()
{
    const int backs = BacksQuantity();
    {
        // Setting the range or the value can emit valueChanged, which would run
        // HScrollBacks_Change: a preview would load and the style would count as picked though the
        // player did nothing.
        const QSignalBlocker quiet(HScrollBacks);
        // With no backs the maximum stays at the minimum of 1, and the bar is disabled instead.
        HScrollBacks->setMaximum(std::max(backs, HScrollBacks->minimum()));
        HScrollBacks->setEnabled(backs > 0);
        if (gBackStyle != 0)
            HScrollBacks->setValue(gBackStyle);
    }
    picCardBack(0)->setEnabled(backs > 0);
    if (gBackStyle != 0) {
        PreviewBack(gBackStyle);
    } else {
        picCardBack(0)->SetPicture(frmPic->FilePic(0)->Picture());
        picCardBack(0)->SetBackColor(gDeckColor);
    }
    FilePic(15)->SetBackColor(gDeckColor);
    FilePic(0)->SetPicture(frmPic->FilePic(4)->Picture());
    // Must come after PreviewBack has filled picCardBack. For style 0 the picture is the one the
    // reset box shows.
    FilePic(15)->SetPicture(gBackStyle != 0 ? picCardBack(0)->Picture() : frmPic->FilePic(4)->Picture());
    if (gColorBits < 16)
        FilePic(0)->SetBackColor(kLowColourResetBack);
    ImgBack->SetPicture(frmVorano->Image());
    SetBack(Frame1, gMatColor);
    // Starting from the mat in force lets ApplyTab tell by comparison whether a new one was
    // picked.
    shownMat_ = gMatColor;
    LblImage(2)->setText(QStringLiteral("Deck Back Style:\n\nClick on the scroll bar below to change the Deck back style."));
    shownBack_ = gBackStyle;
}

void FrmOptions::ShowFontTab()
{
    ShowMainPicture(ImgBackFnt);
    SetBack(Frame3, gMatColor);
    shownMat_ = gMatColor;
    SetFontLabels(gFontSize, gFontColor);
    LblFont(0)->setText(QStringLiteral("This is how the font size and color appears on a color only mat background."));
    LblFont(1)->setText(QStringLiteral("To change Table backgrounds, use the Up/Down arrow keys on your keyboard.\n\n"
                                       "To change the game background, use CTRL+Up/Down arrow keys."));
}

void FrmOptions::ShowSoundsTab()
{
    // Switched-off sound is kept apart from the style, so it has to be turned back into option 2
    // here.
    shownSound_ = gSoundOff == kSoundOff ? 2 : gCardSoundStyle;
    // A stored style without an option of its own leaves the choice as it was. Setting a radio
    // button or check box from code doesn't emit clicked, so none of these lines turns Apply on.
    if (OptSound.Exists(shownSound_))
        OptSound(shownSound_)->setChecked(true);
    OptMenu(gMenuStyle == 0 ? 0 : 1)->setChecked(true);
    ckIntro->setChecked(gNoIntroMusic != 0);
    // Any value but 0 means option 0, Gold; ApplyTab stores -1 for it.
    optPlaceHolder(gPlaceHolderStyle != 0 ? 0 : 1)->setChecked(true);
}

// The labels don't just show the font, they hold the pick: ApplyTab, CmdSz_Click and
// Command2_Click read size or colour back from LblFont(0). Both labels are therefore set together.
void FrmOptions::SetFontLabels(double size, int32_t colour)
{
    for (int i : {0, 1}) {
        QFont f = LblFont(i)->font();
        f.setPointSizeF(size);
        LblFont(i)->setFont(f);
        QPalette pal = LblFont(i)->palette();
        pal.setColor(QPalette::WindowText, ColorFromBgr(colour));
        LblFont(i)->setPalette(pal);
    }
}

// ---- Picking ------------------------------------------------------------------

void FrmOptions::cboDeck_Click(int listIndex)
{
    shownFace_ = listIndex + 1;
    // Going back to the deck in force turns Apply off again, as there is nothing left to change.
    cmdApply->setEnabled(shownFace_ != gDeckFaceStyle);
    PreviewDeck();
}

void FrmOptions::HScrollBacks_Change()
{
    PreviewBack(HScrollBacks->value());
    picCardBack(0)->SetBorderStyle(0);
    shownBack_ = HScrollBacks->value();
    cmdApply->setEnabled(true);
}

// Picks the back at the bar's present position, which the bar can't do without moving. With style
// 0 in force and the bar at 1, a click here picks back 1.
void FrmOptions::picCardBack_Click() { HScrollBacks_Change(); }

void FrmOptions::FilePic_Click(int index)
{
    // A click on any other box only turns the Apply button off. The picks themselves stay, and OK
    // still writes them, because cmdApply_Click doesn't ask whether its button is enabled before
    // calling ApplyTab.
    if (index != 0) {
        cmdApply->setEnabled(false);
        return;
    }
    // The reset box: the built-in back on its default colour and the default
    // mat. The back's preview box takes the default colour too, so that Apply
    // gives the default deck colour.
    const int32_t deckColour = DefaultDeckColor(gDeckFaceStyle);
    FilePic(15)->SetBackColor(deckColour);
    picCardBack(0)->SetBackColor(deckColour);
    shownBack_ = 0;
    SetBack(Frame1, kDefaultMat);
    if (gMatColor != kDefaultMat)
        shownMat_ = kDefaultMat;
    SetFontLabels(12, kBlack);
    DisplayCardSize(0, 0);
    FilePic(15)->SetPicture(FilePic(0)->Picture());
    cmdApply->setEnabled(true);
}

void FrmOptions::Command2_Click(int index)
{
    // Makes closing the colour dialog with Cancel raise errCancel, which is caught below before
    // any preview or the Apply button has changed.
    dlgCommon.CancelError = true;
    dlgCommon.Flags = cdlCCRGBInit;
    if (index == 1)
        dlgCommon.Color = gMatColor;
    else if (index == 2)
        dlgCommon.Color = gFontColor;
    try {
        dlgCommon.ShowColor();
    } catch (const RuntimeError& e) {
        if (e.Number() == errCancel)
            return;
        throw;
    }
    cmdApply->setEnabled(true);
    const int32_t colour = dlgCommon.Color;
    if (index == 2) {
        SetFontLabels(LblFont(0)->font().pointSizeF(), colour);
        return;
    }
    // Only the preview changes here; gMatColor follows in ApplyMatColor. Index 1 is the button on
    // the backs page, 3 the one on the font page.
    shownMat_ = colour;
    SetBack(index == 1 ? Frame1 : Frame3, colour);
}

void FrmOptions::CmdSz_Click(int index)
{
    // Point sizes are floating-point in Qt, so the size is rounded before the step: 12 becomes 13
    // for index 0 and 11 for index 1, within the limits of NextFontSize.
    const int size = NextFontSize(static_cast<int>(std::lround(LblFont(0)->font().pointSizeF())), index == 0 ? 1 : -1);
    SetFontLabels(size, BgrFromColor(LblFont(0)->palette().color(QPalette::WindowText)));
    cmdApply->setEnabled(true);
}

void FrmOptions::CmdRestore_Click()
{
    // Restores the font size and colour only; a mat colour picked on this page stays picked.
    SetFontLabels(13, kBlack);
    cmdApply->setEnabled(true);
}

void FrmOptions::OptSound_Click(int index)
{
    shownSound_ = index;
    // While sound is off, gCardSoundStyle still names the last style. Picking that very style
    // switches sound on again, a change the first test alone would miss.
    if (index != gCardSoundStyle || gSoundOff == kSoundOff)
        cmdApply->setEnabled(true);
}

// These three keep no pick of their own: ApplyTab reads the buttons and the check box directly, so
// turning Apply on is enough, even when the option clicked was already set.
void FrmOptions::OptMenu_Click(int /*index*/) { cmdApply->setEnabled(true); }
void FrmOptions::optPlaceHolder_Click(int /*index*/) { cmdApply->setEnabled(true); }
void FrmOptions::ckIntro_Click() { cmdApply->setEnabled(true); }

// ---- Apply, OK and Cancel -------------------------------------------------------

namespace {

// The option variables Apply may change.
struct Options {
    int face, back;
    int32_t deck, mat, fontColour;
    int fontSize, sound, soundOff, menu, intro, holder;
    // Compares member by member, so a setting left out of this struct would not count as a change
    // in cmdApply_Click.
    bool operator==(const Options&) const = default;
};

Options CurrentOptions()
{
    // The values are matched to the members by position. As nearly all are plain integers, a wrong
    // order would compile without complaint.
    return {gDeckFaceStyle, gBackStyle,      gDeckColor, gMatColor,     gFontColor,       gFontSize,
            gCardSoundStyle, gSoundOff, gMenuStyle, gNoIntroMusic, gPlaceHolderStyle};
}

} // namespace

void FrmOptions::ApplyMatColor()
{
    gMatColor = shownMat_;
    FrmVorano& main = *frmVorano;
    // A background number one past the last picture stands for the plain mat colour: with 8
    // pictures that is number 9. While a picture is up, the new colour is only stored.
    if (gTableBackground == gBackgroundCount + 1)
        main.picTable->SetBackColor(gMatColor);
    if (gWindowBackground == gBackgroundCount + 1) {
        // The colour has to be set before the previews are refreshed, since they copy the main
        // window's image.
        main.SetBackColor(gMatColor);
        ShowMainPictures();
    }
}

void FrmOptions::ShowMainPictures()
{
    ImgBack->SetPicture(frmVorano->Image());
    ShowMainPicture(ImgBackFnt);
}

void FrmOptions::ApplyTab(int tab)
{
    switch (tab) {
    case kTabFaces:
        // The faces need no loading here, because PreviewDeck loaded them when the deck was
        // picked.
        gDeckFaceStyle = shownFace_;
        break;
    case kTabBacks: {
        gBackStyle = shownBack_;
        if (gMatColor != shownMat_)
            ApplyMatColor();
        // The face and back styles must be up to date before DeckColorFor is asked. With face 2
        // and back 1 it answers 0xC0C0C0; if the preview box has another colour, FilePic(15) keeps
        // the background it had.
        const int32_t previewColour = picCardBack(0)->BackColor();
        gDeckColor = DeckColorFor(gDeckFaceStyle, gBackStyle, previewColour);
        if (gDeckColor == previewColour)
            FilePic(15)->SetBackColor(gDeckColor);
        if (gBackStyle != 0)
            FilePic(15)->SetPicture(picCardBack(0)->Picture());
        // Brings the new back into the picture store before cmdApply_Click redraws the table.
        LoadBackIntoStore(gBackStyle);
        break;
    }
    case kTabFont:
        if (gMatColor != shownMat_)
            ApplyMatColor();
        gFontColor = BgrFromColor(LblFont(0)->palette().color(QPalette::WindowText));
        gFontSize = static_cast<int>(std::lround(LblFont(0)->font().pointSizeF()));
        break;
    default:
        if (shownSound_ == 2) {
            // Leaves gCardSoundStyle alone, so the last style is remembered while sound is off.
            gSoundOff = kSoundOff;
        } else {
            gCardSoundStyle = shownSound_;
            gSoundOff = kSoundOn;
        }
        gMenuStyle = OptMenu(0)->isChecked() ? 0 : 1;
        gNoIntroMusic = ckIntro->isChecked() ? -1 : 0;
        gPlaceHolderStyle = optPlaceHolder(0)->isChecked() ? -1 : 0;
        ReloadTablePictures();
        break;
    }
}

void FrmOptions::cmdApply_Click()
{
    // Taken before ApplyTab overwrites the globals, so that the comparison below can find a
    // change.
    const Options before = CurrentOptions();
    const bool picked = cmdApply->isEnabled();
    ApplyTab(tbsOptions->SelectedIndex());
    // A change redraws the table, also one whose Apply button a click on a
    // preview had turned off: the table never mixes old and new pictures.
    if (picked || !(CurrentOptions() == before)) {
        // They differ when a deck was previewed on the faces page and Apply was then used on
        // another one. The table is about to be redrawn, so the faces in force are loaded first;
        // otherwise it would show the previewed deck.
        if (gDeckFaceStyle != shownFace_) {
            shownFace_ = gDeckFaceStyle;
            LoadFaces(shownFace_);
        }
        RedrawTable();
    }
    cmdApply->setEnabled(false);
}

void FrmOptions::cmdOK_Click()
{
    // Runs even when the Apply button is off, so OK writes the selected page in any case.
    cmdApply_Click();
    ImgBack->SetPicture(QPixmap());
    ImgBackFnt->SetPicture(QPixmap());
    Unload();
}

void FrmOptions::cmdCancel_Click()
{
    // Drops only what has not been applied; earlier uses of Apply stay in force.
    gDialogCancelled = -1;
    Unload();
}

// ---- Keys ---------------------------------------------------------------------

// The dialog sees a key before its controls do, once: not again when a
// control passes it on to its parent.
bool FrmOptions::IsPreviewKeyEvent(QObject* watched, QEvent* event)
{
    // An application filter also gets events sent to objects that are not widgets, such as the
    // native window, and to widgets of other windows. Both are left out here.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this)
        return false;
    auto* last = qobject_cast<QWidget*>(lastKeyReceiver_.data());
    // Qt offers an ignored key to the parent widget with the same event object. The address alone
    // proves little, since a later event may reuse it, so the new receiver must also be an
    // ancestor of the last one.
    const bool passedOn = event == lastKey_ && last != nullptr && widget->isAncestorOf(last);
    // Recorded for a passed-on event too, so that the next step up the chain is compared with this
    // one.
    lastKey_ = event;
    lastKeyReceiver_ = watched;
    return !passedOn;
}

bool FrmOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsPreviewKeyEvent(watched, event))
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int shift = ShiftState(key->modifiers());
    const int code = VirtualKeyCode(key->key());
    if (code == vbKeyTab && shift == 2) {
        // Tabs count from 1, so the remainder wraps the last to the first: 2 gives 3, and 4 % 4 +
        // 1 gives 1. Returning true keeps the focused control from seeing the key.
        RunHandler([this] { tbsOptions->Select(tbsOptions->SelectedIndex() % tbsOptions->Count() + 1); });
        return true;
    }
    // A key with no virtual key code gives 0 and is left to the control alone.
    if (code != 0)
        RunHandler([this, code, shift] { Form_KeyDown(code, shift); });
    // Esc reaches the cancel button from every control.
    if (code == vbKeyEscape && !IsUnloaded() && PressCancelButton())
        return true;
    // The control with the focus still gets the key, even one Form_KeyDown has acted on.
    return false;
}

void FrmOptions::Form_KeyDown(int keyCode, int shift)
{
    // Forms may be gone when this returns, hence the two tests before the previews are touched.
    HandleShortcutKey(keyCode, shift);
    // The keys may have changed the table or the window picture.
    if (!IsUnloaded() && frmVorano.IsLoaded()) {
        ShowMainPictures();
        imgTable->SetPicture(QPixmap::fromImage(frmVorano->picTable->Snapshot()));
    }
}
