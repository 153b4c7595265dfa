#pragma once
// The small pictures of the table that the program draws itself: the captions
// under and over the piles, the picture buttons and the turn markers.

#include <QPixmap>
#include <QString>

// A caption plate of the given size with its text centred on it.
QPixmap CaptionPicture(const QString& text, int width, int height);

enum class ButtonArt { Deal, EndTurn, Undo, Music, Next, Back, CloseTutorial };
// A picture button's face; pressed draws it pushed in, disabled greyed out.
QPixmap ButtonPicture(ButtonArt art, int width, int height, bool pressed = false, bool disabled = false);

// The arrow that points at the hand whose turn it is: up for the human's, down
// for the opponent's.
QPixmap TurnMarkerPicture(bool pointsUp);

// The menu bar's handle at the window's left edge (18 x 86).
QPixmap MenuHandlePicture();

// The tutorial's arrows (22 x 45): up at the Deal button, down at End Turn.
QPixmap TipArrowPicture(bool pointsUp);
