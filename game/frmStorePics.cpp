/*
 * Loads both logos during construction, but gives the menu-bar images only a file name, so those
 * pictures are read on first use.
 */
#include "game/frmStorePics.h"

#include "game/frmStdSm.h"

FrmStorePics::FrmStorePics()
    : Form(QStringLiteral("frmStorePics")),
      imgLogo(new ImageBox(this, QStringLiteral("imgLogo"))),
      imgLogoSm(new ImageBox(this, QStringLiteral("imgLogoSm")))
{
    imgLogo->SetPicture(ProgramPicture(QStringLiteral("logo")));
    imgLogoSm->SetPicture(ProgramPicture(QStringLiteral("logo_small")));
    // The order matters: an entry's position here becomes its index in imgControl.
    const char* bars[] = {"menubar_wood", "menubar_stone"};
    for (int i = 0; i < 2; ++i) {
        auto* bar = new ImageBox(this, QStringLiteral("imgControl"), i);
        bar->SetPictureFile(ProgramPictureFile(QString::fromLatin1(bars[i])));   // read when first used
        imgControl.Set(i, bar);
    }
}
