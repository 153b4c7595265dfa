#pragma once
// The pile viewer: up to eight cards of a table pile, top card first, or in
// the developer mode the next cards of the stock.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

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
};

inline FormRef<FrmView> frmView;
