#pragma once
// The hidden store of the logos and the menu-bar pictures. The table copies
// what it needs and unloads it; the next use loads it afresh.

#include "platform/ControlArray.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class FrmStorePics : public Form {
    Q_OBJECT
public:
    FrmStorePics();
    ImageBox* imgLogo = nullptr;       // the table logo
    ImageBox* imgLogoSm = nullptr;     // the splash logo
    ControlArray<ImageBox> imgControl{QStringLiteral("imgControl")};   // menu bar: 0 wood, 1 stone
};

inline FormRef<FrmStorePics> frmStorePics;
