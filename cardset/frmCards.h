#pragma once
// frmCards: the library's hidden picture container. It holds the face sheets
// and card backs the library hands out, and the colour that goes with each
// back. The pictures are read from the library's embedded resources the
// first time one is asked for, and kept until the library is unloaded.

#include <QImage>
#include <cstdint>

namespace frmCards {

inline constexpr int kFaceSheets = 3;
inline constexpr int kBacks = 9;

// Face sheet index (0..2): 927 x 394, 13 columns by 4 rows of 71 x 96 cells.
const QImage& imgCard(int index);
// Back index (0..8): 71 x 96.
const QImage& imgBack(int index);
// The colour of back index (0..8), 0x00BBGGRR.
int32_t BackColor(int index);

} // namespace frmCards
