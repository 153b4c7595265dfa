#include "game/frmStdSm.h"

QPixmap ProgramPicture(const QString& name) { return QPixmap(QStringLiteral(":/PICTURE/") + name); }

FrmStdSm::FrmStdSm() : Form(QStringLiteral("frmStdSm")), imgALL(new ImageBox(this, QStringLiteral("imgALL")))
{
    imgALL->SetPicture(ProgramPicture(QStringLiteral("face1")));
}
