/*
 * Creates the image box as a child of the form.
 */
#include "shell/frmBackground.h"

FrmBackground::FrmBackground()
    : Form(QStringLiteral("frmBackground")), Image1(new ImageBox(this, QStringLiteral("Image1")))
{
}
