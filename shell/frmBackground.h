#pragma once
// The hidden window that holds the background picture applied last; tiling
// copies it. It is loaded on first use and never shown.

#include "platform/Form.h"
#include "platform/PictureBox.h"

class FrmBackground : public Form {
    Q_OBJECT
public:
    FrmBackground();
    ImageBox* Image1 = nullptr;   // takes the size of its picture
};

inline FormRef<FrmBackground> frmBackground;
