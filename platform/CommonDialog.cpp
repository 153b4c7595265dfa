/*
 * Runs the colour dialog on a copy, so Color changes only on acceptance.
 */
#include "CommonDialog.h"

#include "Dialogs.h"
#include "RuntimeError.h"

void CommonDialog::ShowColor()
{
    int32_t colour = Color;
    if (!::ShowColor(colour)) {
        if (CancelError)
            throw RuntimeError(errCancel);
        return;
    }
    Color = colour;
}
