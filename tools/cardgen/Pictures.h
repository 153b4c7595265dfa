#pragma once
// The program's other pictures, drawn here with QPainter.

#include <QImage>

namespace cardgen {

// A build pile's value, 71 × 96 on transparency: a large numeral with the
// caption "BUILD", or for a multiple build a red numeral with "MULTI BUILD".
// The game shows single builds over light grey and multiple ones over pink.
QImage BuildPicture(int value, bool multiple);

// A card-shaped plate marking where a pile goes, 71 × 96.
QImage EmptySlot(bool gold);

// "Verrano" with "by Brindlow" and ornaments on transparency: the table logo
// (360 × 110) or the splash logo (197 × 97).
QImage Logo(bool small);

// The menu bar: a wood-grain plank (680 × 72) or a stone slab (684 × 93)
// with the four menu names, each carved into its region of the bar.
QImage MenuBar(bool wood);

// The strip across the top of a drop-down menu, in the menu bar's wood or
// stone (260 × 34; the menu stretches it to its width).
QImage MenuHeader(bool wood);

// The program's icon (256 × 256 on transparency): two fanned cards on a
// round green mat.
QImage AppIcon();

} // namespace cardgen
