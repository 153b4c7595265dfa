#pragma once
// What the card-art generator makes: the pictures' names, sizes and sources,
// shared by the generator and the contact sheet.

#include "Backs.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

namespace cardgen {

inline constexpr QSize kCardSize{71, 96};
inline constexpr QSize kSheetSize{927, 394};
inline constexpr QSize kLogoSize{360, 110};
inline constexpr QSize kSmallLogoSize{197, 97};
inline constexpr QSize kWoodBarSize{680, 72};
inline constexpr QSize kStoneBarSize{684, 93};
inline constexpr QSize kMenuHeaderSize{260, 34};
inline constexpr QSize kIconSize{256, 256};
inline constexpr int kCardsPerDeck = 52;
inline constexpr int kHighestBuild = 13;

// Card c (1..52) in a face sheet: values ace..king left to right, suits clubs,
// diamonds, hearts, spades top to bottom, one pixel in from the left.
QRect CardCell(int card);

// The decks the faces come from (folders of Debian's card decks).
inline constexpr const char* kBuiltInDeck = "svg-standard";
inline constexpr std::array<const char*, 3> kLibraryDecks = {
    "svg-ancient-egyptians", "svg-jolly-royal", "svg-nicu-white"};

// A card-set library back: the colour shown beside it (0x00BBGGRR), and where
// it comes from: a deck's own back, or one drawn here.
struct LibraryBack {
    quint32 colour;
    const char* deck;   // nullptr for a drawn back
    QImage (*draw)();   // nullptr for a deck's back
    const char* what;   // for the contact sheet
};

inline constexpr std::array<LibraryBack, 9> kLibraryBacks = {{
    {0x00404040, "svg-oxygen-air", nullptr, "svg-oxygen-air"},
    {0x00404000, "svg-dondorf", nullptr, "svg-dondorf"},
    {0x00000080, "svg-jolly-royal", nullptr, "svg-jolly-royal"},
    {0x00404040, nullptr, GuillocheBack, "drawn: guilloche"},
    {0x00E0E0E0, "svg-xskat-french", nullptr, "svg-xskat-french"},
    {0x00C0C0C0, nullptr, ArgyleBack, "drawn: argyle"},
    {0x00004000, "svg-oxygen", nullptr, "svg-oxygen"},
    {0x00004000, nullptr, TartanBack, "drawn: tartan"},
    {0x00E0E0E0, "svg-ancient-egyptians", nullptr, "svg-ancient-egyptians"},
}};

// A colour stored blue-in-the-high-byte, as the library keeps them.
QColor FromBgr(quint32 bgr);

// The colour a fraction t (0..1) of the way from a to b.
QColor Mix(const QColor& a, const QColor& b, double t);

// The files the generator writes (PNG) in its output folder.
QString BuiltInFaceFile();
QString BuiltInBackFile();
QString LibraryFaceFile(int n);
QString LibraryBackFile(int n);
QString BuildFile(int value, bool multiple);
QString EmptySlotFile(bool gold);
QString LogoFile(bool small);
QString MenuBarFile(bool wood);
QString MenuHeaderFile(bool wood);
QString IconFile();

} // namespace cardgen
