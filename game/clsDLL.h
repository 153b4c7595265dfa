#pragma once
// The wrapper of the card-set library: one clsCards object from creation to
// destruction, whose face sheets and backs are copied into the program's
// picture stores. Face style 1 and back style 0 are the program's own.

#include "cardset/trelkin.h"
#include "platform/Component.h"

class Form;

// GetCardBacks's toPic for the preferences dialog's preview of the back, which
// takes the back's colour too.
constexpr int kBackPreview = 99;

class clsDLL {
public:
    clsDLL();   // raises error 429 when the library is not registered or does not load

    int GetBacksQuantity();
    int GetDecksQuantity();
    // Loads face style Picked into the face-sheet store; a style the library
    // does not have (0, or above its count + 1) falls back to 1, in Picked too.
    void GetCardFaces(int& Picked);
    // Loads back style WhichDeck into the store (frmPic), or into a preview
    // box of the preferences dialog (frmOptions): picCardBack(0) with its
    // colour when toPic is kBackPreview, else FilePic(toPic).
    void GetCardBacks(int WhichDeck, Form* ThisForm, int toPic, bool SmallSize);

private:
    QPixmap Back(int libraryBack, bool smallSize);

    ComPtr<_clsCards> cards_;
};

// Loads the player's card pictures through a short-lived wrapper, and the deck
// colour that goes with them. When the card-set library cannot be created the
// built-in pictures are used instead (face style 1, back style 0) and the
// player is told how to register it.
void LoadCardPictures();

// The program's own pictures into the stores: the built-in face sheet, and
// the built-in back as the live back.
void UseBuiltInFaces();
void UseBuiltInBack();

// The default colour of the box behind the built-in back, which shows through
// it: grey with face style 2, else light cream.
int32_t DefaultDeckColor(int faceStyle);
