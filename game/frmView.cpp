/*
 * Shows the top cards of a pile in a row of up to eight boxes, in a window laid over the table.
 * The constructor makes box 1, Form_Load sizes it for the display and models boxes 2 to 8 on it,
 * and ViewCards empties the boxes, places and shows the window, then draws the cards. The cards
 * come from global arrays in which the highest index is the top card.
 */
#include "game/frmView.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace {

constexpr int kBoxes = 8;
constexpr int kMarginTw = 15;

// The nearest place to want for a side of length size to lie within
// [low, high]; at low when it cannot lie wholly within.
int Within(int want, int size, int low, int high) { return std::max(low, std::min(want, high + 1 - size)); }

} // namespace

QPoint ViewerPlace(const QRect& table, const QRect& pile, const QSize& frame, const QRect& screen)
{
    const int left = table.left() + (table.width() - frame.width()) / 2;
    const bool pileBelowMiddle = pile.center().y() > table.center().y();
    // QRect::bottom() is the last row inside, hence the + 1: a table at 100 with height 400 ends
    // at 499, so a frame 120 high starts at 380.
    const int top = pileBelowMiddle ? table.top() : table.bottom() + 1 - frame.height();
    if (screen.isEmpty())
        return {left, top};
    // On a screen spanning 0 to 1919, a frame 580 wide wanted at 1500 moves to 1340. One too large
    // for the screen keeps its top left corner visible.
    return {Within(left, frame.width(), screen.left(), screen.right()),
            Within(top, frame.height(), screen.top(), screen.bottom())};
}

FrmView::FrmView() : Form(QStringLiteral("frmView"), frmVorano.IsLoaded() ? frmVorano.get() : nullptr)
{
    setWindowTitle(QStringLiteral("View Build Pile"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* first = new PictureBox(this, QStringLiteral("picView"), 1);
    first->Move(TwipsToPixelsX(kMarginTw), TwipsToPixelsY(kMarginTw), TwipsToPixelsX(1065), TwipsToPixelsY(1440));
    first->setToolTip(QStringLiteral("Your cards"));
    picView.Set(1, first);
}

void FrmView::Form_Load()
{
    PictureBox* first = picView(1);
    int stepTw = 1065;
    // The step must shrink with the box, or gaps would open between the cards.
    if (gLargeFonts == -1) {
        stepTw = 885;
        first->Move(first->Left(), first->Top(), TwipsToPixelsX(885), TwipsToPixelsY(1200));
    }
    for (int n = 2; n <= kBoxes; ++n) {
        auto* box = new PictureBox(this, QStringLiteral("picView"), n);
        box->Move(first->Left() + TwipsToPixelsX((n - 1) * stepTw), first->Top(), first->width(), first->height());
        box->setToolTip(first->toolTip());
        box->show();
        picView.Set(n, box);
    }
    // Wide enough for all eight cards, with the same margin at both ends.
    PictureBox* last = picView(kBoxes);
    // At normal size box 8 starts at 15 + 7 * 1065 = 7470 twips and ends at 8535, so the width is
    // about 8550.
    setFixedSize(last->x() + last->width() + first->x(), ToPixel(TwipsToPixelsY(1500)));
}

void FrmView::PlaceByTable(const QString& whichPile, int whichIndex)
{
    if (!frmVorano.IsLoaded())
        return;
    FrmVorano& main = *frmVorano;
    // pos() is relative to the parent, so this holds only for direct children of the main window.
    const auto onScreen = [&main](const QWidget* control) {
        return QRect(main.mapToGlobal(control->pos()), control->size());
    };
    const QWidget* pile = whichPile == QStringLiteral("picCenter") && whichIndex >= 0 && whichIndex <= 12
                              ? static_cast<QWidget*>(main.picCenter(whichIndex))
                              : main.picStock(0);
    // Shown, the window is framed as the main window is.
    const QSize frame = isVisible() ? frameGeometry().size()
                                    : size() + main.frameGeometry().size() - main.geometry().size();
    QScreen* screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
    // Without a screen the area stays empty, and ViewerPlace then skips the clamping.
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    move(ViewerPlace(onScreen(main.picTable), onScreen(pile), frame, area));
}

void FrmView::ViewCards(const QString& whichPile, int whichIndex)
{
    for (int n = 1; n <= kBoxes; ++n) {
        picView(n)->SetPicture(QPixmap());
        picView(n)->hide();
        CardsShown[n] = 0;
    }
    PlaceByTable(whichPile, whichIndex);
    Show();
    raise();

    std::vector<int> cards;   // top card first
    if (whichPile == QStringLiteral("picCenter")) {
        for (int k = gPileCount[whichIndex]; k >= 1; --k)
            cards.push_back(gCenter[whichIndex][k]);
    } else if (whichPile == QStringLiteral("picStock")) {
        for (int k = gStockCount; k >= 1; --k)
            cards.push_back(gDeck[0][k]);
    }
    // A pile of ten shows cards 10 down to 3; a pile of three leaves boxes 4 to 8 hidden with
    // CardsShown at 0.
    for (int n = 1; n <= kBoxes && n <= static_cast<int>(cards.size()); ++n) {
        CardsShown[n] = cards[static_cast<size_t>(n - 1)];
        DrawCard(picView, n, CardsShown[n], kDrawOnly);
        picView(n)->show();
    }
}
