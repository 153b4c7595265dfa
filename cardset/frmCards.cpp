/*
 * Keeps the pictures in one function-local static and returns references into it, while the
 * colours come from a constant table that needs no picture loaded. The accessors index without a
 * range check, so the caller must check first, as clsCards does.
 */
#include "frmCards.h"

#include <QString>

namespace frmCards {
namespace {

struct Pictures {
    QImage faces[kFaceSheets];
    QImage backs[kBacks];
};

const Pictures& Loaded()
{
    // The initializer runs once, on the first call, even if several threads arrive together.
    static const Pictures pictures = [] {
        Pictures p;
        for (int i = 0; i < kFaceSheets; ++i)
            p.faces[i] = QImage(QStringLiteral(":/trelkin/face/%1").arg(i));
        for (int i = 0; i < kBacks; ++i)
            p.backs[i] = QImage(QStringLiteral(":/trelkin/back/%1").arg(i));
        return p;
    }();
    return pictures;
}

constexpr int32_t kBackColors[kBacks] = {0x00404040, 0x00404000, 0x00000080, 0x00404040, 0x00E0E0E0,
                                         0x00C0C0C0, 0x00004000, 0x00004000, 0x00E0E0E0};

} // namespace

const QImage& imgCard(int index) { return Loaded().faces[index]; }

const QImage& imgBack(int index) { return Loaded().backs[index]; }

int32_t BackColor(int index) { return kBackColors[index]; }

} // namespace frmCards
