/*
 * Lays out the main window's controls and paints the table from the shared card arrays.
 * LayoutTable builds the full layout from gTableLeft and stores each table position in gCenterPos;
 * LayoutCompact mainly changes vertical positions and works from those stored ones, so a full
 * layout has to come first. SizeTableAndLabels fits labels to controls already placed. RedrawTable
 * paints the current state and then lays it out, while ClearTable lays out first and then wipes
 * the round's arrays, labels and pictures.
 */
#include "game/modLayout.h"

#include "game/frmPic.h"
#include "game/frmStorePics.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "platform/Color.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>

namespace {

FrmVorano& W() { return *frmVorano; }

// Labels sit on whole pixels too.
void Place(QWidget* w, double left, double top) { w->move(ToPixel(left), ToPixel(top)); }
void SetLeft(QWidget* w, double left) { w->move(ToPixel(left), w->y()); }
void SetTop(QWidget* w, double top) { w->move(w->x(), ToPixel(top)); }

void RecordCenterPos(int n)
{
    gCenterPos[n][0] = W().picCenter(n)->Left();
    gCenterPos[n][1] = W().picCenter(n)->Top();
}

} // namespace

// Has to run before the first layout, which uses the card size set here and the boxes added here:
// picPlay(2) to (8) and picCenter(1) to (12).
void SetUpTableControls()
{
    FrmVorano& f = W();
    gCardWidth = kCardWidth;
    gCardHeight = kCardHeight;
    f.cmdDeal->resize(78, 31);
    f.cmdDone->resize(92, 42);
    f.cmdUndo->resize(32, 30);
    f.cmdMusic->resize(26, 26);
    if (gLargeFonts == -1) {
        // Sizes given in pixels, whatever the screen's density.
        for (PictureBox* box : {f.picPlay(1), f.picStock(0), f.picCenter(0), f.picSmoke(0), f.picCapture(1),
                                f.picCapture(2)})
            box->SetSize(kCardWidth, kCardHeight);
        for (QLabel* frame : {f.lblCaptured(1), f.lblCaptured(2), f.lblCombineSelected})
            frame->resize(81, 106);
    }
    // Boxes 1 to 4 are the human's hand and 5 to 8 the opponent's, the numbering RedrawTable gets
    // from (p - 1) * 4 + s.
    for (int i = 2; i <= 8; ++i)
        f.NewCardBox(QStringLiteral("picPlay"), i,
                     i > 4 ? QStringLiteral("Opponent's cards") : QStringLiteral("Your cards"));
    f.picPlay(1)->hide();
    for (int i = 1; i <= 12; ++i)
        f.NewCardBox(QStringLiteral("picCenter"), i, QString())->hide();
}

// Works from one control to the next: a pile's caption gives the height of its frame, the frame
// that of its card box, and the piles in turn place the hands and buttons. The steps therefore
// cannot change places freely, and the captions and frames must have their sizes by now.
void LayoutTable()
{
    FrmVorano& f = W();
    const double L = gTableLeft;
    gCompactLayout = 0;

    f.picTable->Move(L, 142);
    Place(f.imglblTable, L + kTableWidth / 2.0 - f.imglblTable->width() / 2.0, 388);

    // The human's captured pile, left of the table.
    QLabel* frame1 = f.lblCaptured(1);
    ImageBox* caption0 = f.imgLblCaptured(0);
    SetTop(caption0, kTableHeight / 2.0 + 142);
    SetTop(frame1, caption0->y() + caption0->height());
    f.picCapture(1)->SetTop(frame1->y() + 5);
    // An 81-pixel frame with the table at 200 starts at 109, so it ends 10 pixels short of the
    // table, and its card box starts at 116.
    SetLeft(frame1, L - (frame1->width() + 10));
    f.picCapture(1)->SetLeft(frame1->x() + 7);
    SetLeft(caption0, frame1->x());

    // The opponent's captured pile, right of the table.
    QLabel* frame2 = f.lblCaptured(2);
    ImageBox* caption1 = f.imgLblCaptured(1);
    SetTop(caption1, 142);
    SetTop(frame2, 142 + caption1->height());
    f.picCapture(2)->SetTop(frame2->y() + 5);
    SetLeft(frame2, L + 571);
    f.picCapture(2)->SetLeft(frame2->x() + 7);
    SetLeft(caption1, frame2->x());

    // The hands.
    SetTop(f.imgPlayer, 388 + f.imglblTable->height());
    double playerLeft = f.picCapture(1)->Left() - gCardWidth;
    if (playerLeft <= 0)
        playerLeft = 5;
    SetLeft(f.imgPlayer, playerLeft);
    f.picPlay(1)->Move(f.imgPlayer->x(), f.imgPlayer->y() + f.imgPlayer->height() + 10);
    f.picPlay(5)->Move(frame2->x() - 2.0 * gCardWidth - gCardWidth / 2.0, gScreenWidthTw <= 12000 ? 40 : 20);
    for (int i = 2; i <= 4; ++i) {
        f.picPlay(i)->Move(f.picPlay(i - 1)->Left() + gCardWidth + 15, f.picPlay(1)->Top());
        f.picPlay(i + 4)->Move(f.picPlay(i + 3)->Left() + gCardWidth + 5, f.picPlay(5)->Top());
    }

    Place(f.cmdDone, f.picPlay(4)->Left() + gCardWidth + 15,
          gCardHeight / 2.0 - f.cmdDone->height() / 2.0 + f.picPlay(4)->Top() - 2);
    Place(f.cmdUndo, f.imgPlayer->x() + f.imgPlayer->width() + 16, f.imgPlayer->y() - 10);

    // The table positions: two rows of six, 81 pixels apart, and the card in play above them.
    const double x = ToPixel((514 - 6.0 * gCardWidth) / 2 + L);
    f.picCenter(1)->Move(x, 163);
    RecordCenterPos(1);
    f.picCenter(0)->Move(L - gCardWidth / 2.0 + kTableWidth / 2.0, 150 - gCardHeight);
    RecordCenterPos(0);
    double left = x;
    for (int n = 2; n <= 12; ++n) {
        left = n == 7 ? x : left + gCardWidth + 10;
        const double top = n < 7 ? f.picCenter(1)->Top() : gCardHeight + f.picCenter(1)->Top() + 10;
        f.picCenter(n)->Move(left, top);
        RecordCenterPos(n);
    }

    f.picStock(0)->Move(L + 554, 378);
    Place(f.imgStock, gCardWidth / 2.0 + f.picStock(0)->Left() - f.imgStock->width() / 2.0,
          gCardHeight + f.picStock(0)->Top() + 5);

    // Where the turn markers point at the hands.
    Place(f.ImgTurn1, f.picPlay(1)->Left() - f.ImgTurn1->width() - 8, f.picPlay(1)->Top() + 36);
    Place(f.ImgTurn2, f.picPlay(5)->Left() - f.ImgTurn2->width() - 8, f.picPlay(5)->Top() + 36);
}

void SizeTableAndLabels()
{
    FrmVorano& f = W();
    const double L = gTableLeft;
    f.picTable->SetSize(kTableWidth, kTableHeight);
    Place(f.cmdDeal, L + 2, 393);

    // With large fonts 14 becomes 12; the lower limit of 1 below is there because Qt rejects a
    // point size of 0 or less.
    const int size = gFontSize - (gLargeFonts == -1 ? 2 : 0);
    for (QLabel* label : {f.lblMessage, f.lblTurn}) {
        QFont font = label->font();
        font.setPointSize(std::max(1, size));
        label->setFont(font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, ColorFromBgr(gFontColor));
        label->setPalette(pal);
    }
    FitMatchLabel();

    // The icon and the logo are placed before FitTableMessages, which keeps the labels clear of
    // both.
    Place(f.imgIcon, f.picTable->Left() - (f.imgIcon->width() + 5), f.picTable->Top());
    Place(f.imgLogo, L + kTableWidth / 2.0 - f.imgLogo->width() / 2.0, 10);
    FitTableMessages();
    f.lblScoring->resize(300, 150);
    Place(f.lblScoring, (L - 20) + kTableWidth / 2.0 - f.lblScoring->width() / 2.0, 0);
    ShowTableCaptions(true);
}

// Leaves the horizontal positions of the cards as LayoutTable set them. Setting gCompactLayout
// first matters, because PlaceCenterCards reads it to choose its offset.
void LayoutCompact()
{
    FrmVorano& f = W();
    gCompactLayout = -1;
    f.picTable->SetSize(kTableWidth, kCompactTableHeight);
    f.picTable->SetTop(110);
    for (int i = 1; i <= 4; ++i) {
        f.picPlay(i)->SetTop(358);
        f.picPlay(i + 4)->SetTop(2);
    }
    f.picCenter(0)->SetTop(9);
    // Counted from the stored full-layout heights, not from the current ones, so a second call
    // does not shift the cards again.
    for (int n = 1; n <= 12; ++n)
        f.picCenter(n)->SetTop(gCenterPos[n][1] - kCompactShift);
    SetTop(f.lblCaptured(1), kTableHeight / 4.0 + 142);
    f.picCapture(1)->SetTop(f.lblCaptured(1)->y() + 5);
    SetTop(f.cmdDeal, 358);
    SetTop(f.cmdDone, f.picPlay(4)->Top() + 45);
    SetTop(f.cmdUndo, 324);
    SetTop(f.Label9(0), f.cmdDone->y());
    SetTop(f.imgLogo, 0);
    Place(f.ImgTurn1, f.ImgTurn1->x(), f.picPlay(1)->Top() + 36);
    Place(f.ImgTurn2, f.ImgTurn2->x(), f.picPlay(5)->Top() + 36);
    PlaceCenterCards();
    ShowTableCaptions(false);
    FitMatchLabel();
    FitTableMessages();
}

void PlaceCenterCards()
{
    const int offset = gCompactLayout == -1 ? kCompactShift : 0;
    for (int n = 0; n <= 12; ++n) {
        PictureBox* box = W().picCenter(n);
        // Only hides: an empty position disappears, but showing a filled one is left to the
        // drawing code. Hidden boxes are moved too, ready for the next card.
        if (gCenter[n][0] == 0)
            box->hide();
        box->Move(gCenterPos[n][0], gCenterPos[n][1] - offset);
    }
}

void FitTableMessages()
{
    FrmVorano& f = W();
    constexpr int kGap = 4;
    const int tableTop = f.picTable->Top();
    // The message stands over the table's left half, clear of the card in
    // play, of the menu bar's handle at the window's left edge and of the
    // logo while it shows.
    const int messageLeft = f.imgMenu->x() + f.imgMenu->width() + 6;
    int messageRight = messageLeft + std::max(50, f.picCenter(0)->Left() - 50);
    // isHidden is true only if the logo itself was hidden; isVisible would also be false while the
    // window has yet to appear, and the message could then run into the logo.
    if (!f.imgLogo->isHidden())
        messageRight = std::min(messageRight, f.imgLogo->x() - kGap);
    constexpr int kMessageTop = 20;
    // With the table at 142 both limits give 138 and the label is 118 high; in the compact layout
    // at 110 the limit is 106 and the height 86.
    const int messageBottom = std::min(kMessageTop + 118, tableTop - kGap);
    f.lblMessage->setGeometry(messageLeft, kMessageTop, std::max(50, messageRight - messageLeft),
                              std::max(1, messageBottom - kMessageTop));
    // The turn label stands left of the table, from its top down to the
    // human's captured pile at the most, and clear of a picture received with
    // a chat line while that shows beside the table.
    const int turnBottom = std::min(tableTop + 120, f.lblCaptured(1)->y() - kGap);
    int turnRight = gTableLeft;
    if (!f.imgIcon->isHidden())
        turnRight = std::min(turnRight, f.imgIcon->x() - kGap);
    f.lblTurn->setGeometry(0, tableTop, std::max(1, turnRight), std::max(1, turnBottom - tableTop));
}

// The game's end notice stands left of the human's captured pile, level with
// the top of its frame, as wide as the room there allows and as high as its
// text needs at that width; fonts larger than designed make it higher. A word
// too long for the room (a long name) widens it over the pile.
void FitMatchLabel()
{
    FrmVorano& f = W();
    QLabel* label = f.lblMatch;
    const QLabel* frame = f.lblCaptured(1);
    constexpr int kLeft = 5;
    constexpr int kGap = 10;
    int width = std::max(120, frame->x() - kGap - kLeft);
    const QFontMetrics metrics(label->font());
    const QStringList words = label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        width = std::max(width, metrics.horizontalAdvance(word) + 2 * label->margin() + 2);
    // A notice wrapped onto many lines (large fonts in a narrow window) moves
    // up rather than run into the human's hand.
    const int height = label->heightForWidth(width);
    const int top = std::min(frame->y() + 9, f.picPlay(1)->y() - 6 - height);
    label->setGeometry(kLeft, top, width, height);
    label->raise();
}

void ShowTableCaptions(bool visible)
{
    FrmVorano& f = W();
    f.imgLblCaptured(0)->setVisible(visible);
    f.imglblTable->setVisible(visible);
    f.imgPlayer->setVisible(visible);
}

// An empty stock counts as dealt out only if a card lies in a captured pile, a hand or on the
// table. Before the first deal everything is empty, so the answer is false and the stock is not
// drawn as an empty slot.
bool StockDealtOut()
{
    if (gStockCount != 0)
        return false;
    for (int p = 1; p <= 2; ++p) {
        if (gCapturedCount[p] != 0)
            return true;
        for (int s = 1; s <= 4; ++s)
            if (gHands[p][s] != 0)
                return true;
    }
    for (int n = 0; n <= 12; ++n)
        if (gCenter[n][0] != 0 || gCenter[n][1] != 0)
            return true;
    return false;
}

void RedrawTable()
{
    FrmVorano& f = W();
    for (int n = 1; n <= 12; ++n) {
        PictureBox* box = f.picCenter(n);
        if (gCenter[n][0] == 0) {
            box->hide();
            continue;
        }
        if (gBuildKind[n] != kPlainCard) {
            DrawBuildPile(n, gCenter[n][0]);
            box->SetBorderStyle(1);
        } else {
            DrawCard(f.picCenter, n, gCenter[n][1], kDrawOnly);
            box->SetBorderStyle(0);
        }
        box->show();
    }
    for (int p = 1; p <= 2; ++p)
        for (int s = 1; s <= 4; ++s) {
            const int card = gHands[p][s];
            // An empty hand slot is skipped, so its box keeps what it showed. The opponent's cards
            // are passed as 0 unless they are to be shown, which keeps their faces out of sight.
            if (card != 0)
                DrawCard(f.picPlay, (p - 1) * 4 + s, p == 1 || gShowOpponentCards == -1 ? card : 0, kDrawOnly);
        }
    for (int p = 1; p <= 2; ++p)
        DrawCard(f.picCapture, p, 0, gCapturedCount[p] == 0 ? kDrawEmptySlot : kDrawOnly);
    DrawCard(f.picStock, 0, 0, StockDealtOut() ? kDrawEmptySlot : kDrawOnly);
    f.picTable->ZOrder(1);
    // The compact layout comes last because it overrides the table size and captions that
    // SizeTableAndLabels sets; in the full layout the labels need the final positions first.
    if (gCompactLayout == -1) {
        SizeTableAndLabels();
        LayoutCompact();
    } else {
        LayoutTable();
        SizeTableAndLabels();
    }
}

// The match score in gGameScore and the past rounds in gRoundHistory are kept; only the state of
// one round goes.
void ClearTable()
{
    FrmVorano& f = W();
    gTurn = 0;
    if (gCompactLayout == -1)
        LayoutCompact();
    else
        LayoutTable();

    // The names are references to arrays, so sizeof gives the whole array: 5 x 5 ints, or 25
    // elements, for gHands. Row 0 and column 0 are cleared along with the rest.
    std::fill(&gHands[0][0], &gHands[0][0] + sizeof gHands / sizeof(int), 0);
    std::fill(&gDeck[0][0], &gDeck[0][0] + sizeof gDeck / sizeof(int), 0);
    std::fill(&gCaptured[0][0], &gCaptured[0][0] + sizeof gCaptured / sizeof(int), 0);
    std::fill(&gCenter[0][0], &gCenter[0][0] + sizeof gCenter / sizeof(int), 0);
    std::fill(&gRoundPoints[0][0], &gRoundPoints[0][0] + sizeof gRoundPoints / sizeof(int), 0);
    std::fill(std::begin(gBuildKind), std::end(gBuildKind), 0);
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    std::fill(std::begin(gCapturedCount), std::end(gCapturedCount), 0);
    std::fill(std::begin(gPileCount), std::end(gPileCount), 0);
    std::fill(&gSeen[0][0], &gSeen[0][0] + sizeof gSeen / sizeof(int), 0);
    gStockCount = 0;
    gBuildCard = 0;
    gTableFull = 0;
    // Nobody has captured in the new round yet.
    gLastCapturer = 0;

    f.lblMatch->hide();
    f.lblCombineSelected->hide();
    f.lblMessage->clear();

    const QPixmap empty = gEmptySlotPicture != nullptr ? gEmptySlotPicture->Picture() : QPixmap();
    f.picStock(0)->SetPicture(empty);
    f.picCapture(1)->SetPicture(empty);
    f.picCapture(2)->SetPicture(empty);
    for (int i = 1; i <= 8; ++i) {
        f.picPlay(i)->SetPicture(QPixmap());
        f.picPlay(i)->hide();
    }
    for (int n = 0; n <= 12; ++n) {
        f.picCenter(n)->SetPicture(QPixmap());
        f.picCenter(n)->hide();
    }
    // Agrees with RedrawTable, where a table without any cards also draws the stock as not yet
    // dealt out.
    DrawCard(f.picStock, 0, 0, kDrawOnly);

    f.ImgTurn1->hide();
    f.ImgTurn2->hide();
    f.cmdDone->hide();
    f.cmdUndo->hide();
    f.lblMessage->clear();
    f.lblTurn->clear();

    StatusBar& bar = *f.StatusBar1;
    bar.SetText(kPanelPlayerSweeps, QString());
    bar.SetText(kPanelOpponentSweeps, QString());
    bar.SetText(kPanelSweep, QStringLiteral("Sweeps:"));
    if (gSampleMode == -1 && gTutorialMode == 0)
        bar.SetText(kPanelName, gPlayerName + QStringLiteral("   Sample Game") + Str(gSampleGameNo));
    else
        bar.SetText(kPanelName, gPlayerName);

    f.imgLogo->hide();
    f.picTable->ZOrder(1);
    f.Timer1->stop();
    if (gTutorialMode == 0)
        EnableHand(true);
}

// For builds only: a kind other than kSingleBuild is drawn as a multiple build, so callers must
// rule out plain cards, as RedrawTable does.
void DrawBuildPile(int pile, int value)
{
    PictureBox* box = W().picCenter(pile);
    if (gBuildKind[pile] == kSingleBuild) {
        box->SetPicture(frmPic->Image2(value)->Picture());
        box->SetBackColor(0xDFDFDF);
    } else {
        box->SetPicture(frmPic->Image1(value)->Picture());
        box->SetBackColor(RGB(255, 170, 170));
    }
    box->SetBorderStyle(1);
}

void LoadTablePictures()
{
    // Keeps a pointer into frmPic, not a copy, so that form has to stay loaded while ClearTable
    // reads the picture. Any style but 0 takes the first image.
    gEmptySlotPicture = gPlaceHolderStyle != 0 ? frmPic->ImgEmpty3 : frmPic->ImgEmpty2;
    W().imgLogo->SetPicture(frmStorePics->imgLogo->Picture());
    // The menu bar sizes itself to its picture.
    const QPixmap bar = frmStorePics->imgControl(gMenuStyle != 0 ? 1 : 0)->Picture();
    W().picPanel->SetPicture(bar);
    W().picPanel->SetSize(bar.width(), bar.height());
    // Unloaded last, after the logo and the menu bar picture have been taken from it.
    frmStorePics.Unload();
}

void ReloadTablePictures() { LoadTablePictures(); }
