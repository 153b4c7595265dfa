#pragma once
// The hidden store of the live face sheet, from which every card face is cut:
// 13 columns of values by 4 rows of suits, cells of 71 x 96 pixels.

#include "platform/Form.h"
#include "platform/PictureBox.h"

class FrmStdSm : public Form {
    Q_OBJECT
public:
    FrmStdSm();
    ImageBox* imgALL = nullptr;   // loaded with the built-in face sheet
};

inline FormRef<FrmStdSm> frmStdSm;

// A picture the program ships, by name (":/PICTURE/<name>").
QPixmap ProgramPicture(const QString& name);
// Its file name, for a picture read when first used (ImageBox::SetPictureFile).
QString ProgramPictureFile(const QString& name);
