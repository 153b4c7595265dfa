#include "game/modLayout.h"

#include "game/frmPic.h"
#include "game/frmStorePics.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"

// So far the table area, the card boxes and the Deal button stand on the
// window; the piles' places, captions and labels join them with the full
// table layout.

void SetUpTableControls()
{
    FrmVorano& f = *frmVorano;
    gCardWidth = 71;
    gCardHeight = 96;
    f.cmdDeal->setFixedSize(78, 31);
    for (int i = 2; i <= 8; ++i)
        f.NewCardBox(QStringLiteral("picPlay"), i,
                     i > 4 ? QStringLiteral("Opponent's cards") : QStringLiteral("Your cards"));
    f.picPlay(1)->hide();
    for (int i = 1; i <= 12; ++i)
        f.NewCardBox(QStringLiteral("picCenter"), i, QString())->hide();
}

void LayoutTable()
{
    gCompactLayout = 0;
    frmVorano->picTable->Move(gTableLeft, 142);
}

void SizeTableAndLabels()
{
    FrmVorano& f = *frmVorano;
    f.picTable->SetSize(564, 246);
    f.cmdDeal->move(gTableLeft + 2, 393);
}

void LayoutCompact()
{
    gCompactLayout = -1;
    FrmVorano& f = *frmVorano;
    f.picTable->SetSize(564, 217);
    f.picTable->SetTop(110);
}

void ClearTable() {}

void LoadTablePictures()
{
    gEmptySlotPicture = gPlaceHolderStyle != 0 ? frmPic->ImgEmpty3 : frmPic->ImgEmpty2;
    frmVorano->imgLogo->SetPicture(frmStorePics->imgLogo->Picture());
    frmStorePics.Unload();
}
