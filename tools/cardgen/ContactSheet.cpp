/*
 * Lays the finished pictures out on one green canvas for viewing. ContactSheet walks down the page
 * with y as a running cursor: each section draws its labels and pictures from y, then adds its own
 * height, so a changed section pushes the later ones down. Load reads each picture from disk at
 * the moment it is drawn and throws when that fails, which abandons the whole sheet. The canvas
 * starts at a fixed height and is cut to the final y at the end.
 */
#include "ContactSheet.h"

#include "Art.h"

#include <QFont>
#include <QPainter>

#include <stdexcept>

namespace cardgen {

namespace {

constexpr int kMargin = 24;
constexpr int kGap = 30;
constexpr int kLabelHeight = 24;
const QColor kFelt(35, 99, 58);
const QColor kLabel(255, 250, 230);

QImage Load(const QString& dir, const QString& file)
{
    const QString path = dir + QLatin1Char('/') + file;
    QImage image(path);
    if (image.isNull())
        throw std::runtime_error((path + QStringLiteral(" cannot be read")).toStdString());
    return image;
}

void Label(QPainter& p, QPoint at, const QString& text, int pixels = 15, bool bold = true)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(kLabel);
    // drawText takes the baseline, while `at` is the top left corner, so the text is moved down by
    // its pixel size.
    p.drawText(at + QPoint(0, pixels), text);
}

// The built-in back as the game shows it: over a deck colour, in a 1-pixel border.
void ShowOverColour(QPainter& p, QPoint at, const QImage& back, const QColor& colour)
{
    p.fillRect(QRect(at, kCardSize), colour);
    p.drawImage(at, back);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // The stroked outline is one pixel wider and higher than its rectangle, so a 70 × 95 rectangle
    // frames a 71 × 96 card.
    p.drawRect(QRect(at, kCardSize - QSize(1, 1)));
}

void Checkerboard(QPainter& p, const QRect& area)
{
    // Squares at the right and bottom edge are cut to the area: in a card 71 wide the ninth starts
    // at 64 and keeps 7 pixels.
    for (int y = area.top(); y <= area.bottom(); y += 8)
        for (int x = area.left(); x <= area.right(); x += 8)
            p.fillRect(QRect(x, y, 8, 8).intersected(area),
                       ((x - area.left()) / 8 + (y - area.top()) / 8) % 2 ? QColor(200, 200, 200) : Qt::white);
}

} // namespace

QImage ContactSheet(const QString& artDir)
{
    const int width = 2 * kMargin + 2 * kSheetSize.width() + kGap;
    // What is drawn below row 2000 is lost, so the sections together have to stay within it.
    QImage image(width, 2000, QImage::Format_RGB32);
    image.fill(kFelt);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    int y = kMargin;
    Label(p, {kMargin, y}, QStringLiteral("Verrano card art"), 24);
    y += 44;

    // The four face sheets, two by two.
    for (int i = 0; i < 4; ++i) {
        // Column i % 2, row i / 2: picture 3 sits 957 pixels right of and 448 below picture 0.
        const QPoint at(kMargin + (i % 2) * (kSheetSize.width() + kGap),
                        y + (i / 2) * (kLabelHeight + kSheetSize.height() + kGap));
        const QString label = i == 0 ? QStringLiteral("style 1 (built-in) — %1").arg(kBuiltInDeck)
                                     : QStringLiteral("library face %1 — %2").arg(i - 1).arg(kLibraryDecks[i - 1]);
        Label(p, at, label);
        p.drawImage(at + QPoint(0, kLabelHeight), Load(artDir, i == 0 ? BuiltInFaceFile() : LibraryFaceFile(i - 1)));
    }
    y += 2 * (kLabelHeight + kSheetSize.height() + kGap);

    // The built-in back over a few deck colours and over a checkerboard; then
    // the library backs, each with its colour swatch and its source.
    Label(p, {kMargin, y}, QStringLiteral("back 0 (built-in): over deck colours, over transparency"), 13);
    const QImage back0 = Load(artDir, BuiltInBackFile());
    int x = kMargin;
    for (const QColor& colour : {QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 96, 0)}) {
        ShowOverColour(p, {x, y + kLabelHeight}, back0, colour);
        x += kCardSize.width() + 8;
    }
    Checkerboard(p, QRect(QPoint(x, y + kLabelHeight), kCardSize));
    p.drawImage(x, y + kLabelHeight, back0);
    x += kCardSize.width() + 2 * kGap;
    for (int n = 0; n < static_cast<int>(kLibraryBacks.size()); ++n) {
        const LibraryBack& back = kLibraryBacks[n];
        Label(p, {x, y}, QStringLiteral("library back %1").arg(n), 13);
        p.drawImage(x, y + kLabelHeight, Load(artDir, LibraryBackFile(n)));
        p.fillRect(QRect(x + kCardSize.width() + 4, y + kLabelHeight, 22, kCardSize.height()), FromBgr(back.colour));
        Label(p, {x, y + kLabelHeight + kCardSize.height() + 4}, QString::fromLatin1(back.what), 10, false);
        x += kCardSize.width() + 4 + 22 + 18;
    }
    y += kLabelHeight + kCardSize.height() + 20 + kGap;

    // Build pictures over the grounds the game shows them on, then the empty slots.
    for (const bool multiple : {false, true}) {
        Label(p, {kMargin, y},
                     multiple ? QStringLiteral("build_multiple_1..13 (over pink)")
                              : QStringLiteral("build_single_1..13 (over grey)"));
        for (int v = 1; v <= kHighestBuild; ++v) {
            const QPoint at(kMargin + (v - 1) * (kCardSize.width() + 8), y + kLabelHeight);
            p.fillRect(QRect(at, kCardSize), multiple ? QColor(255, 170, 170) : QColor(0xDF, 0xDF, 0xDF));
            p.drawImage(at, Load(artDir, BuildFile(v, multiple)));
        }
        y += kLabelHeight + kCardSize.height() + 12;
    }
    x = kMargin + kHighestBuild * (kCardSize.width() + 8) + kGap;
    // The slots stand to the right of the build rows, so this goes back up by the two rows just
    // passed to the top of the first.
    const int slotsY = y - 2 * (kLabelHeight + kCardSize.height() + 12);
    Label(p, {x, slotsY}, QStringLiteral("empty_gold, empty_steel"));
    for (const bool gold : {true, false}) {
        p.drawImage(x, slotsY + kLabelHeight, Load(artDir, EmptySlotFile(gold)));
        x += kCardSize.width() + 12;
    }
    y += kGap;

    // Logos and menu bars.
    Label(p, {kMargin, y}, QStringLiteral("logo, logo_small"));
    p.drawImage(kMargin, y + kLabelHeight, Load(artDir, LogoFile(false)));
    p.drawImage(kMargin + kLogoSize.width() + kGap, y + kLabelHeight, Load(artDir, LogoFile(true)));
    // Past both logos: one gap lies between them and two before the bars.
    x = kMargin + kLogoSize.width() + kSmallLogoSize.width() + 3 * kGap;
    Label(p, {x, y}, QStringLiteral("menubar_wood, menubar_stone"));
    p.drawImage(x, y + kLabelHeight, Load(artDir, MenuBarFile(true)));
    p.drawImage(x, y + kLabelHeight + kWoodBarSize.height() + 12, Load(artDir, MenuBarFile(false)));
    // The section is as high as the two stacked bars, so the logos must not reach lower than the
    // stone bar.
    y += kLabelHeight + kWoodBarSize.height() + 12 + kStoneBarSize.height();
    // The painter is closed before the image it draws on is copied.
    p.end();
    return image.copy(0, 0, width, y + kMargin);
}

} // namespace cardgen
