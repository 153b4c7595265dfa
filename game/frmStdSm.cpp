/*
 * Turns a short picture name into a path among the program's built-in Qt resources, and gives
 * imgALL the path for "face1".
 */
#include "game/frmStdSm.h"

QString ProgramPictureFile(const QString& name) { return QStringLiteral(":/PICTURE/") + name; }
QPixmap ProgramPicture(const QString& name) { return QPixmap(ProgramPictureFile(name)); }

FrmStdSm::FrmStdSm() : Form(QStringLiteral("frmStdSm")), imgALL(new ImageBox(this, QStringLiteral("imgALL")))
{
    // Read when the first face is drawn.
    imgALL->SetPictureFile(ProgramPictureFile(QStringLiteral("face1")));
}
