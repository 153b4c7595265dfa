/*
 * Places cards in a face sheet, converts and blends colours, and builds the picture file names.
 * The functions share no state, touch no files and pass card and file numbers through unchecked.
 */
#include "Art.h"

#include <algorithm>

namespace cardgen {

QRect CardCell(int card)
{
    // Subtracting 1 first keeps a king in its own row: card 13 gives suit 1, value 13, while card
    // 14 gives suit 2, value 1.
    const int suit = (card - 1) / 13 + 1;
    const int value = card - 13 * (suit - 1);
    return {kCardSize.width() * (value - 1) + 1, kCardSize.height() * (suit - 1), kCardSize.width(),
            kCardSize.height()};
}

// The top byte is ignored; 0x00404000 gives red 0, green 64, blue 64.
QColor FromBgr(quint32 bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QColor Mix(const QColor& a, const QColor& b, double t)
{
    // Out-of-range fractions yield an end colour; alpha is not blended, so the result is opaque.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QString BuiltInFaceFile() { return QStringLiteral("face1.png"); }
QString BuiltInBackFile() { return QStringLiteral("back0.png"); }
QString LibraryFaceFile(int n) { return QStringLiteral("trelkin_face_%1.png").arg(n); }
QString LibraryBackFile(int n) { return QStringLiteral("trelkin_back_%1.png").arg(n); }

QString BuildFile(int value, bool multiple)
{
    // The value is not zero-padded: 5 with multiple set gives build_multiple_5.png.
    return QStringLiteral("build_%1_%2.png").arg(multiple ? "multiple" : "single").arg(value);
}

QString EmptySlotFile(bool gold) { return gold ? QStringLiteral("empty_gold.png") : QStringLiteral("empty_steel.png"); }
QString LogoFile(bool small) { return small ? QStringLiteral("logo_small.png") : QStringLiteral("logo.png"); }

QString MenuBarFile(bool wood)
{
    return wood ? QStringLiteral("menubar_wood.png") : QStringLiteral("menubar_stone.png");
}

QString MenuHeaderFile(bool wood)
{
    return wood ? QStringLiteral("menutop_wood.png") : QStringLiteral("menutop_stone.png");
}

QString IconFile() { return QStringLiteral("icon.png"); }

} // namespace cardgen
