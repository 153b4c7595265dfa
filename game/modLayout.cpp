#include "game/modLayout.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"

// Only the table area and the Deal button stand on the window so far; the
// cards, piles, captions and labels join them with the full table layout.

void SetUpTableControls() { frmVorano->cmdDeal->setFixedSize(78, 31); }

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
