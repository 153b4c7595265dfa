#pragma once
// The hidden store of loose pictures: the card backs, the build-value
// pictures, the empty-slot pictures, and three small pop-up menus.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

#include <QMenu>

class FrmPic : public Form {
    Q_OBJECT
public:
    FrmPic();

    ControlArray<ImageBox> FilePic{QStringLiteral("FilePic")};   // 0 the live back, 4 the built-in back
    ControlArray<ImageBox> Image1{QStringLiteral("Image1")};     // multiple builds of value 1..13
    ControlArray<ImageBox> Image2{QStringLiteral("Image2")};     // single builds of value 1..13
    ImageBox* ImgEmpty3 = nullptr;   // empty slot, gold
    ImageBox* ImgEmpty2 = nullptr;   // empty slot, steel
    PictureBox* picAvatar = nullptr; // sizes itself to an avatar picture to measure it

    int iNetChoice = 0;    // the entry last chosen in the ToInternet pop-up

    QMenu* NoiseControl = nullptr;
    ControlArray<QAction> mnuNoise{QStringLiteral("mnuNoise")};   // 0 on, 2 off
    QMenu* Music = nullptr;
    QAction* MusicRemove = nullptr;
    QAction* MusicCancel = nullptr;
    QMenu* ToInternet = nullptr;
    ControlArray<QAction> ToNet{QStringLiteral("ToNet")};         // 1 web site, 2 address check

    void mnuNoise_Click(int index);
    void MusicRemove_Click();
    void ToNet_Click(int index);
};

inline FormRef<FrmPic> frmPic;
