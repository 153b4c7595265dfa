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

// The strips the menu texts are drawn over: a wood-grain plank (680 × 72) or
// a stone slab (684 × 93).
QImage MenuBar(bool wood);

} // namespace cardgen
