#pragma once
// The pile viewer: up to eight cards of a table pile, top card first, or in
// the developer mode the next cards of the stock.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class FrmView : public Form {
    Q_OBJECT
public:
    FrmView();

    ControlArray<PictureBox> picView{QStringLiteral("picView")};   // 1..8, left to right
    int CardsShown[9] = {};   // (1..8) the card in each box, 0 for an empty one

    // Shows the cards of "picCenter" pile whichIndex, or of "picStock" (the
    // next card to be dealt first); any other name shows the empty window.
    void ViewCards(const QString& whichPile, int whichIndex);

protected:
    void Form_Load() override;

private:
    // Opens by the table (ViewerPlace), whatever the window manager would choose.
    void PlaceByTable(const QString& whichPile, int whichIndex);
};

inline FormRef<FrmView> frmView;

// Where the viewer's frame goes (its top left), all in screen pixels: centred
// on the table, over the table's other half from the pile viewed (over the
// upper row for a pile of the lower row and for the stock, which lies below
// the table), so that the pile stays in sight; then moved as little as it
// takes to lie wholly within the screen's free area.
QPoint ViewerPlace(const QRect& table, const QRect& pile, const QSize& frame, const QRect& screen);
