/*
 * Fills the program's picture stores with card faces and backs, either from the card-set component
 * or from the built-in pictures. LoadCardPictures chooses between them by gDeckFaceStyle and
 * gBackStyle. The clsDLL methods ask the component for an image, pass the status to CheckComResult
 * and set the image as a pixmap in a form's picture box. The program's style numbers run ahead of
 * the library's indexes, because the built-in cards take the first number.
 */
#include "game/clsDLL.h"

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/modGlobals.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/PictureBox.h"

#include <memory>

namespace {

// The library hands out a new image that belongs to the caller.
QPixmap TakePicture(QImage* image)
{
    // The pixmap is made before owned deletes the image on return; a null pointer gives a null
    // pixmap.
    std::unique_ptr<QImage> owned(image);
    return owned ? QPixmap::fromImage(*owned) : QPixmap();
}

PictureBox* BoxOf(Form* form, const QString& name, int index)
{
    // A missing box raises an error instead of giving null, so callers use the result without a
    // check.
    for (PictureBox* box : form->findChildren<PictureBox*>())
        if (box->Name() == name && box->Index() == index)
            return box;
    throw RuntimeError(errControlArrayElement, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

} // namespace

clsDLL::clsDLL() : cards_(CreateObject(CLSID_clsCards, IID__clsCards)) {}

int clsDLL::GetBacksQuantity()
{
    int16_t n = 0;
    CheckComResult(cards_->GetNumberOfBacks(&n), cards_.get());
    return n;
}

int clsDLL::GetDecksQuantity()
{
    int16_t n = 0;
    CheckComResult(cards_->GetNumberOfDecks(&n), cards_.get());
    return n;
}

void clsDLL::GetCardFaces(int& Picked)
{
    const int n = GetDecksQuantity();
    // With three library sheets the styles run from 1 to 4, so 5 falls back to 1.
    if (Picked == 0 || Picked > n + 1)
        Picked = 1;
    if (Picked == 1) {
        UseBuiltInFaces();
        return;
    }
    // Style 1 is built in, so style 2 is library sheet 0 and style 4 is sheet 2.
    int16_t index = static_cast<int16_t>(Picked - 2);
    QImage* sheet = nullptr;
    CheckComResult(cards_->SetCardImage(&index, &sheet), cards_.get());
    frmStdSm->imgALL->SetPicture(TakePicture(sheet));
}

QPixmap clsDLL::Back(int libraryBack, bool smallSize)
{
    int16_t index = static_cast<int16_t>(libraryBack);
    int16_t small = smallSize ? -1 : 0;
    QImage* back = nullptr;
    CheckComResult(cards_->SetCardBack(&index, &small, &back), cards_.get());
    return TakePicture(back);
}

void clsDLL::GetCardBacks(int WhichDeck, Form* ThisForm, int toPic, bool SmallSize)
{
    // For a form other than frmOptions the live back is replaced, and toPic and SmallSize have no
    // effect.
    if (ThisForm->Name() != QStringLiteral("frmOptions")) {
        if (WhichDeck == 0)
            UseBuiltInBack();
        else
            frmPic->FilePic(0)->SetPicture(Back(WhichDeck - 1, false));
        return;
    }
    // The dialog's paths have no built-in case: WhichDeck 0 would ask the library for index -1,
    // which it refuses with an error.
    if (toPic == kBackPreview) {
        PictureBox* preview = BoxOf(ThisForm, QStringLiteral("picCardBack"), 0);
        preview->SetPicture(Back(WhichDeck - 1, SmallSize));
        int16_t index = static_cast<int16_t>(WhichDeck - 1);
        int32_t colour = 0;
        CheckComResult(cards_->GetBackColor(&index, &colour), cards_.get());
        preview->SetBackColor(colour);
        return;
    }
    BoxOf(ThisForm, QStringLiteral("FilePic"), toPic)->SetPicture(Back(WhichDeck - 1, SmallSize));
}

void UseBuiltInFaces()
{
    // A library style has overwritten the sheet in imgALL, so the form is unloaded and loaded
    // again to get its own sheet back.
    frmStdSm.Unload();
    frmStdSm.get();
}

// Slot 4 keeps the built-in back, so slot 0 can be overwritten and later restored from it.
void UseBuiltInBack() { frmPic->FilePic(0)->SetPicture(frmPic->FilePic(4)->Picture()); }

int32_t DefaultDeckColor(int faceStyle) { return faceStyle == 2 ? 0xC0C0C0 : 0xC0E0FF; }

void LoadCardPictures()
{
    try {
        if (gDeckFaceStyle == 1 && gBackStyle == 0) {
            // The built-in deck and back: the library is loaded when its own
            // cards are first asked for, but it must be there.
            if (!ComponentRegistered(CLSID_clsCards))
                RaiseError(errCantCreateObject);
            UseBuiltInFaces();
            UseBuiltInBack();
        } else {
            // The wrapper comes first: if the component cannot be created, the error is raised
            // before a picture store has been touched.
            clsDLL cards;
            frmStdSm.get();
            cards.GetCardFaces(gDeckFaceStyle);
            cards.GetCardBacks(gBackStyle, frmPic.get(), 0, false);
        }
    } catch (const RuntimeError& e) {
        // Other errors are passed on. For this one the styles are reset as well as the pictures,
        // so that the deck colour worked out at the end fits the built-in deck.
        if (e.Number() != errCantCreateObject)
            throw;
        gDeckFaceStyle = 1;
        gBackStyle = 0;
        UseBuiltInFaces();
        UseBuiltInBack();
        MsgBox(QStringLiteral("The card-set library \"trelkin\" is not registered, so only the built-in cards can "
                              "be shown.") +
                   QStringLiteral("\r\n\r\nTo register it, run verrano-install again, or run:\r\n") + ProgramFolder() +
                   QStringLiteral("/verrano-regsvr ") + ProgramFolder() + QStringLiteral("/libtrelkin.so"),
               vbExclamation);
    }
    // The deck colour is not stored with the player: a loaded player starts
    // with the default colour behind the built-in back.
    gDeckColor = DefaultDeckColor(gDeckFaceStyle);
}
