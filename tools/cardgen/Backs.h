#pragma once
// Card backs drawn here, 71 × 96.

#include <QImage>

namespace cardgen {

// The program's own back: an opaque cream-and-gold frame, trellis and
// medallion, with transparent gaps where the player's deck colour shows.
QImage ProgramBack();

// Backs for the card-set library, opaque within their rounded corners.
QImage GuillocheBack();   // silver rosette on charcoal
QImage ArgyleBack();      // grey diamonds with navy overchecks
QImage TartanBack();      // green, navy, black, yellow and red plaid

} // namespace cardgen
