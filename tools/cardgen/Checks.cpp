/*
 * Measures a generated picture by counting its pixels and throws at the first fault. CheckPicture
 * brings the picture to one pixel format, settles that it exists and has the expected size, and
 * then applies the test for its kind; size has to come first, because the areas measured later are
 * laid out for that size. The two measures, Share and Ink, are fractions from 0 to 1 that are
 * compared with fixed limits. CheckDistinct stands apart and compares whole pictures with each
 * other.
 */
#include "Checks.h"

#include "Art.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace cardgen {

namespace {

[[noreturn]] void Fail(const QString& name, const QString& fault)
{
    throw std::runtime_error((name + QStringLiteral(": ") + fault).toStdString());
}

// Share of the area's pixels with the given alpha test.
template <typename Test>
double Share(const QImage& image, const QRect& area, Test test)
{
    // Counts in whole numbers and divides once, so a result of exactly 1 means that each pixel
    // passed, which callers test with != 1. The area must hold at least one pixel: an empty one
    // would give 0 / 0.
    qsizetype hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += test(qAlpha(image.pixel(x, y)));
    return double(hits) / (qsizetype(area.width()) * area.height());
}

// Share of the area's pixels that are solid and stand out from its commonest
// colour: the ink of pips, indices and patterns.
double Ink(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    // Setting the low four bits of each primary puts near shades under one key, so 0xF3 and 0xFA
    // both count as 0xFF and soft shading does not split the ground into many colours.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0x0F0F0F];
    const QRgb ground =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    qsizetype ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            // A pixel filed under the ground's own key differs from it by at most 15 in each
            // primary, 45 in all, so the limit of 60 keeps it from counting as ink.
            const int diff = std::abs(qRed(c) - qRed(ground)) + std::abs(qGreen(c) - qGreen(ground)) +
                             std::abs(qBlue(c) - qBlue(ground));
            ink += qAlpha(c) >= 128 && diff > 60;
        }
    return double(ink) / (qsizetype(area.width()) * area.height());
}

// A card fills at least this much of its cell with solid paint (some decks
// draw a soft shadow round the card) and has at least this much ink on it: a
// blank card with only an outline has less.
constexpr double kLeastSolid = 0.8, kLeastInk = 0.07;

bool Solid(int alpha) { return alpha == 255; }
bool Clear(int alpha) { return alpha == 0; }

void CheckFaceSheet(const QString& name, const QImage& sheet)
{
    // Between and around the cells: the first column, the last three, the bottom rows.
    const QRect cells = CardCell(1).united(CardCell(kCardsPerDeck));
    for (const QRect& gap : {QRect(0, 0, cells.left(), kSheetSize.height()),
                             QRect(cells.right() + 1, 0, kSheetSize.width() - cells.right() - 1, kSheetSize.height()),
                             QRect(0, cells.bottom() + 1, kSheetSize.width(), kSheetSize.height() - cells.bottom() - 1)})
        if (Share(sheet, gap, Clear) != 1)
            Fail(name, QStringLiteral("paint outside the card cells"));

    std::vector<QImage> faces;
    for (int c = 1; c <= kCardsPerDeck; ++c) {
        const QRect cell = CardCell(c);
        if (const double solid = Share(sheet, cell, Solid); solid < kLeastSolid)
            Fail(name, QStringLiteral("card %1 fills only %2% of its cell").arg(c).arg(100 * solid, 0, 'f', 1));
        if (const double ink = Ink(sheet, cell); ink < kLeastInk)
            Fail(name, QStringLiteral("card %1 is blank (%2% ink)").arg(c).arg(100 * ink, 0, 'f', 1));
        faces.push_back(sheet.copy(cell));
    }
    // 52 cards make 1326 pairs. The index counts from 0 and card numbers from 1, hence the + 1 in
    // the message.
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j)
            if (faces[i] == faces[j])
                Fail(name, QStringLiteral("cards %1 and %2 are the same").arg(i + 1).arg(j + 1));
}

} // namespace

void CheckPicture(const QString& name, const QImage& picture, QSize size, Kind kind)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        Fail(name, QStringLiteral("no picture"));
    if (image.size() != size)
        Fail(name, QStringLiteral("%1 × %2 instead of %3 × %4")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(size.width())
                       .arg(size.height()));
    const QRect all = image.rect();
    switch (kind) {
    case Kind::FaceSheet:
        CheckFaceSheet(name, image);
        break;
    case Kind::Card:
        // On a 71 × 96 card of 6816 pixels these limits ask for at least 5453 solid and 478 ink
        // pixels.
        if (Share(image, all, Solid) < kLeastSolid || Ink(image, all) < kLeastInk)
            Fail(name, QStringLiteral("not an opaque, patterned card"));
        break;
    case Kind::SeeThrough:
        if (Share(image, all, Solid) < 0.15 || Share(image, all, Clear) < 0.15)
            Fail(name, QStringLiteral("lacks either opaque or see-through areas"));
        break;
    case Kind::Drawing:
        if (Share(image, all, Solid) < 0.02)
            Fail(name, QStringLiteral("blank"));
        break;
    case Kind::Opaque:
        if (Share(image, all, Solid) != 1)
            Fail(name, QStringLiteral("not opaque"));
        break;
    }
}

void CheckDistinct(const std::vector<std::pair<QString, QImage>>& pictures)
{
    // Each pair is compared once, and pictures of different sizes count as distinct. The message
    // names the earlier picture first.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            if (pictures[i].second == pictures[j].second)
                Fail(pictures[i].first, QStringLiteral("the same as ") + pictures[j].first);
}

} // namespace cardgen
