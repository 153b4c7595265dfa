/*
 * Paints the game's own pictures from code: build cards, empty slots, logos, menu bars and the
 * icon. Shapes and much of the lettering are vector paths painted in layers, shadows and outlines
 * before fills, so the order of the calls decides what shows. Wood and stone are computed pixel by
 * pixel from the coordinates and fixed noise seeds, so the material comes out the same on each
 * run; Texture adds the raised edge and MenuBar carves the names on top. Many positions are fixed
 * numbers, so a changed picture size means new numbers here.
 */
#include "Pictures.h"

#include "Art.h"
#include "Noise.h"

#include "game/MenuBar.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace cardgen {

namespace {

QImage Transparent(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont Font(const char* family, int pixels, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Text as a path centred on `centre`, its font shrunk until it is at most `width` wide.
QPainterPath CentredText(const QString& text, QFont font, QPointF centre, double width)
{
    QPainterPath path;
    for (;;) {
        // addText adds to a path, so each try starts from an empty one. The font loses one pixel a
        // try and stops at 6, even if the text is still too wide.
        path = QPainterPath();
        path.addText(0, 0, font, text);
        if (path.boundingRect().width() <= width || font.pixelSize() <= 6)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    // Centres the visible outline, not the baseline, so letters without descenders also sit in the
    // middle.
    path.translate(centre - path.boundingRect().center());
    return path;
}

// Lightens (amount > 0) or darkens (amount < 0) by up to the full range.
QColor Shade(const QColor& c, double amount)
{
    return amount >= 0 ? Mix(c, Qt::white, amount) : Mix(c, Qt::black, -amount);
}

// Light along the top and left edges, shadow along the bottom and right, as on
// a raised strip `depth` pixels deep.
double Bevel(int x, int y, QSize size, double depth)
{
    // The larger of two edges counts, not their sum, so a lit corner is no brighter than its
    // sides. With depth 4 the rows from the top get about 0.35, 0.26, 0.18, 0.09 and then 0; where
    // a lit edge meets a shaded one the two add up, to -0.1 in the top right corner.
    const double top = std::max(0.0, 1 - y / depth), left = std::max(0.0, 1 - x / depth);
    const double bottom = std::max(0.0, 1 - (size.height() - 1 - y) / depth);
    const double right = std::max(0.0, 1 - (size.width() - 1 - x) / depth);
    return 0.35 * std::max(top, left) - 0.45 * std::max(bottom, right);
}

QPolygonF Diamond(QPointF at, double rx, double ry)
{
    return QPolygonF{} << at + QPointF(0, -ry) << at + QPointF(rx, 0) << at + QPointF(0, ry) << at + QPointF(-rx, 0);
}

// A small playing card, as drawn in the build pictures' emblem.
void MiniCard(QPainter& p, QPointF bottomCentre, double degrees, const QColor& ink)
{
    p.save();
    // The bottom centre becomes the origin and the card stands upward from it in negative y, so
    // cards turned about one point open like a fan.
    p.translate(bottomCentre);
    p.rotate(degrees);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-6, -17, 12, 17), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(Diamond(QPointF(0, -8.5), 2.5, 3.5));
    p.restore();
}

} // namespace

QImage BuildPicture(int value, bool multiple)
{
    const QColor ink = multiple ? QColor(140, 18, 40) : QColor(24, 56, 116);
    QImage image = Transparent(kCardSize);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // One card for a single build, a fan of three for a multiple one.
    if (multiple) {
        for (const double degrees : {-22.0, 0.0, 22.0})
            MiniCard(p, QPointF(35.5, 24), degrees, ink);
    } else {
        MiniCard(p, QPointF(35.5, 22), 0, ink);
    }

    const QPainterPath numeral =
        CentredText(QString::number(value), Font("Liberation Sans", 44, true, false), QPointF(35.5, 50), 64);
    // The white line is 5 wide and centred on the outline; the fill then covers its inner half and
    // leaves a halo of 2.5 pixels.
    p.strokePath(numeral, QPen(QColor(255, 255, 255, 235), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(0, 32, 0, 68);
    fill.setColorAt(0, ink.lighter(150));
    fill.setColorAt(1, ink.darker(115));
    p.fillPath(numeral, fill);

    const QRectF pill(3.5, 75.5, 64, 16);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(ink);
    p.drawRoundedRect(pill, 8, 8);
    p.fillPath(CentredText(multiple ? QStringLiteral("MULTI BUILD") : QStringLiteral("BUILD"),
                           Font("Liberation Sans", 10, true, false), pill.center(), pill.width() - 9),
               Qt::white);
    return image;
}

QImage EmptySlot(bool gold)
{
    const QColor dark = gold ? QColor(112, 80, 18) : QColor(70, 78, 90);
    const QColor mid = gold ? QColor(206, 162, 60) : QColor(150, 160, 172);
    const QColor light = gold ? QColor(253, 234, 160) : QColor(236, 240, 245);
    QImage image = Transparent(kCardSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient rim(0, 0, 71, 96);
    rim.setColorAt(0.0, light);
    rim.setColorAt(0.3, mid);
    rim.setColorAt(0.55, light);
    rim.setColorAt(0.8, Shade(mid, -0.25));
    rim.setColorAt(1.0, mid);
    p.setPen(QPen(dark, 1));
    p.setBrush(rim);
    // The half-pixel offset puts the 1-pixel line exactly on the outermost pixels, from 0 to 71
    // across.
    p.drawRoundedRect(QRectF(0.5, 0.5, 70, 95), 6, 6);

    // The sunken plate, brushed, with an engraved line round it.
    const QRectF plate(5.5, 5.5, 60, 85);
    QLinearGradient face(0, 96, 71, 0);
    face.setColorAt(0, Shade(mid, 0.25));
    face.setColorAt(0.5, Shade(mid, -0.1));
    face.setColorAt(1, Shade(mid, 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(plate, 3.5, 3.5);
    p.save();
    p.setClipRect(plate);
    for (int y = 6; y < 91; ++y) {
        // The first coordinate is fixed, so each row gets one tone. A value of 0.75 gives a white
        // line of alpha 17, 0.25 a black one of alpha 12.
        const double n = Noise(0.5, y * 0.9, gold ? 3 : 5);
        p.setPen(QPen(n > 0.5 ? QColor(255, 255, 255, static_cast<int>(70 * (n - 0.5)))
                              : QColor(0, 0, 0, static_cast<int>(50 * (0.5 - n))),
                      1));
        p.drawLine(QPointF(6, y + 0.5), QPointF(65, y + 0.5));
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shade(dark, -0.2), 1));
    p.drawRoundedRect(plate, 3.5, 3.5);
    p.setPen(QPen(light, 1));
    p.drawRoundedRect(plate.adjusted(1, 1, -1, -1), 2.5, 2.5);

    // An engraved four-pointed star in the middle.
    QPainterPath star;
    const QPointF c(35.5, 48);
    for (int i = 0; i < 8; ++i) {
        // Odd points lie on the small circle and even ones on the large one. The quarter turn
        // taken off puts point 0 at the top, at (35.5, 36).
        const double r = i % 2 ? 3.5 : 12, a = i * std::numbers::pi / 4 - std::numbers::pi / 2;
        const QPointF at(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(at);
        else
            star.lineTo(at);
    }
    star.closeSubpath();
    p.setPen(QPen(light, 1));
    p.setBrush(Qt::NoBrush);
    // The light copy goes down first, shifted to the lower right; the dark star covers all but its
    // edge, which makes the star look cut in.
    p.drawPath(star.translated(0.7, 0.7));
    p.setPen(QPen(dark, 1));
    p.setBrush(Shade(mid, -0.15));
    p.drawPath(star);
    return image;
}

QImage Logo(bool small)
{
    const QSize size = small ? kSmallLogoSize : kLogoSize;
    const double w = size.width();
    QImage image = Transparent(size);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QColor brown(74, 40, 10), cream(255, 246, 216), gold(214, 168, 62);
    const double wordY = small ? 38 : 48;
    // The large word leaves at least 45 pixels on each side, and the diamonds need 37.5 of them:
    // 20 to the first, 14 to the second and 3.5 for its half width.
    const QPainterPath word = CentredText(QStringLiteral("Verrano"),
                                          Font("Liberation Serif", small ? 46 : 68, true, true),
                                          QPointF(w / 2, wordY), w - (small ? 14 : 90));
    for (const auto& [offset, alpha] : {std::pair{3.0, 40}, std::pair{1.8, 70}})
        p.fillPath(word.translated(offset, offset), QColor(0, 0, 0, alpha));
    p.strokePath(word, QPen(brown, small ? 2.4 : 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF box = word.boundingRect();
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, QColor(255, 248, 200));
    fill.setColorAt(0.45, QColor(238, 192, 80));
    fill.setColorAt(1, QColor(160, 104, 22));
    p.fillPath(word, fill);

    // Diamonds either side of the word.
    if (!small) {
        for (const double side : {-1.0, 1.0}) {
            const QPointF at(w / 2 + side * (box.width() / 2 + 20), wordY + 4);
            p.setPen(QPen(brown, 1.2));
            p.setBrush(gold);
            p.drawPolygon(Diamond(at, 7, 10));
            p.setBrush(cream);
            p.drawPolygon(Diamond(at + QPointF(side * 14, 0), 3.5, 5));
        }
    }

    // "by Brindlow" between two gold rules ending in diamonds.
    const double lineY = small ? 78 : 92;
    const QPainterPath by =
        CentredText(QStringLiteral("by Brindlow"), Font("Liberation Serif", small ? 15 : 19, false, true),
                    QPointF(w / 2, lineY), w);
    const QRectF byBox = by.boundingRect();
    const double reach = small ? 82 : 140;
    for (const double side : {-1.0, 1.0}) {
        // Each rule starts 8 pixels beside the lettering and ends at reach, so reach has to stay
        // larger than half the lettering plus 8.
        const double from = w / 2 + side * (byBox.width() / 2 + 8), to = w / 2 + side * reach;
        p.setPen(QPen(brown, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(from, lineY), QPointF(to, lineY));
        p.setPen(QPen(gold, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(from, lineY), QPointF(to, lineY));
        p.setPen(QPen(brown, 1));
        p.setBrush(gold);
        p.drawPolygon(Diamond(QPointF(to, lineY), 4, 4));
    }
    p.strokePath(by, QPen(brown, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(by, cream);
    return image;
}

namespace {

// Honey-coloured plank: fine late-wood lines wandering along the board and
// bending round a few knots, long fibres, and the knots' dark hearts.
QColor Wood(int x, int y)
{
    constexpr std::array<std::array<double, 3>, 3> kKnots = {{{150, 44, 5}, {432, 20, 3.5}, {590, 50, 4}}};
    double along = y, knot = 0;
    for (const auto& [kx, ky, r] : kKnots) {
        // Shrinking dx by 0.4 stretches each knot along the board, to 2.5 times its height.
        const double dx = (x - kx) * 0.4, dy = y - ky;
        const double d2 = dx * dx + dy * dy;
        // Pixels below a knot take the grain of a row higher up and those above it of a row lower
        // down, so lines are pushed outward. The shift is zero at the centre and fades with
        // distance: at (150, 49), 5 below the first knot, it is about 9 rows.
        along -= 2.2 * r * std::tanh(dy / (0.6 * r)) * std::exp(-d2 / (9 * r * r));
        knot = std::max(knot, std::exp(-d2 / (r * r)));
    }
    // One line falls every 9 rows or so (1 / 0.11); the noise changes slowly in x, which lets the
    // lines wander along the board.
    const double grain = along * 0.11 + 2.0 * Fractal(x * 0.004, y * 0.03, 3, 11);
    // The fifth power thins the wave to narrow dark lines: a middle value of 0.5 drops to 0.03.
    const double late = std::pow(0.5 + 0.5 * std::sin(2 * std::numbers::pi * grain), 5);
    const double t = 0.45 * late + 0.35 * Noise(x * 0.02, y * 0.9, 23) + 0.2 * Fractal(x * 0.03, y * 0.15, 2, 31);
    return Shade(Mix(QColor(218, 166, 106), QColor(138, 82, 38), t), -0.5 * knot);
}

// Grey stone with broad warm and cool patches, soft veins, grit and small spots.
QColor Stone(int x, int y)
{
    const double base = Fractal(x * 0.008, y * 0.012, 5, 41);
    const double mottle = Fractal(x * 0.04, y * 0.04, 3, 53);
    // The noise passes 0.5 along winding curves, so the distance from 0.5 is zero on a vein. The
    // darkening below is 16 there and almost gone at 0.03.
    const double vein = std::abs(Fractal(x * 0.004, y * 0.012, 4, 67) - 0.5);
    const double warmth = Fractal(x * 0.005, y * 0.005, 2, 83) - 0.5;
    // The coordinates are turned by about 37 degrees and scaled by 0.45, so the spots do not line
    // up with the pixel rows.
    const double spot = Noise(x * 0.36 + y * 0.27, y * 0.36 - x * 0.27, 97);
    // With these weights grey stays between about 43 and 242; each layer has its own seed, so
    // their patterns do not coincide.
    const double grey = 118 + 80 * base + 30 * (mottle - 0.5) + 22 * (Lattice(x, y, 71) - 0.5) -
                        16 * std::exp(-(vein / 0.015) * (vein / 0.015)) -
                        110 * std::max(0.0, spot - 0.7) + 70 * std::max(0.0, 0.25 - spot);
    const auto channel = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
    return QColor(channel(grey + 16 * warmth), channel(grey), channel(grey - 16 * warmth - 4));
}

} // namespace

namespace {

QImage Texture(QSize size, bool wood)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Each pixel is written, so the image needs no clearing. The pattern depends on x and y alone,
    // so two pictures of one material match from their top left corners, apart from the bevel.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, Shade(wood ? Wood(x, y) : Stone(x, y), Bevel(x, y, size, wood ? 4 : 6)));
    return image;
}

// A menu's name carved into its region: a sunken plate with the name in
// light letters outlined in the material's dark tone.
void CarveMenuName(QPainter& p, const MenuBarArea& region, bool wood)
{
    const QRectF plate(region.left + 3.5, kMenuBandTop + 2.5, region.right - region.left - 7, kMenuBandBottom - kMenuBandTop - 5);
    const QColor dark = wood ? QColor(58, 28, 6) : QColor(34, 36, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, wood ? 78 : 92));
    p.drawRoundedRect(plate, 6, 6);
    // Shadow along the plate's top and left edges, light along the bottom and right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.4));
    p.drawRoundedRect(plate.adjusted(0.7, 0.7, 0, 0), 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawRoundedRect(plate.adjusted(0, 0, 0.8, 0.8), 6, 6);

    // Centred across the plate by its outline, and up and down by its capital
    // letters, so that every name stands on the same line.
    const QFont font = Font("Liberation Serif", 25, true, false);
    QPainterPath name;
    name.addText(0, 0, font, QString::fromLatin1(region.name));
    const double capHeight = QFontMetricsF(font).capHeight();
    // y = 0 in the path is the baseline, so half the capital height below the centre centres the
    // capitals. The font is not shrunk here: a name has to fit its region at 25 pixels.
    name.translate(plate.center().x() - name.boundingRect().center().x(), plate.center().y() + capHeight / 2);
    p.fillPath(name.translated(1.2, 1.6), QColor(0, 0, 0, 120));
    p.strokePath(name, QPen(dark, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(0, plate.top() + 6, 0, plate.bottom() - 6);
    fill.setColorAt(0, wood ? QColor(255, 246, 214) : QColor(255, 255, 255));
    fill.setColorAt(1, wood ? QColor(238, 204, 130) : QColor(208, 214, 222));
    p.fillPath(name, fill);
}

QPainterPath Spade(QPointF centre, double size)
{
    QPainterPath spade;
    spade.moveTo(0, -1);
    spade.cubicTo(0.5, -0.45, 1.05, -0.15, 1.0, 0.3);
    spade.cubicTo(0.95, 0.75, 0.4, 0.85, 0.08, 0.45);
    spade.lineTo(0.32, 1.1);
    spade.lineTo(-0.32, 1.1);
    spade.lineTo(-0.08, 0.45);
    spade.cubicTo(-0.4, 0.85, -0.95, 0.75, -1.0, 0.3);
    spade.cubicTo(-1.05, -0.15, -0.5, -0.45, 0, -1);
    spade.closeSubpath();
    QTransform place;
    // Points are scaled first and moved afterwards, so the offset is in pixels. The stalk reaches
    // 1.1 below the middle and the tip 1 above, hence the small lift: at size 62 the spade spans
    // from 34.1 above the centre to 31 below it.
    place.translate(centre.x(), centre.y() - 0.05 * size);
    place.scale(size / 2, size / 2);
    return place.map(spade);
}

// A playing card of the icon, turned about its bottom centre.
void IconCard(QPainter& p, QPointF bottomCentre, double degrees, const QString& index, const QColor& ink,
              const QPainterPath& pip)
{
    p.save();
    p.translate(bottomCentre);
    p.rotate(degrees);
    const QRectF card(-52, -150, 104, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(card.translated(4, 5), 10, 10);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(252, 252, 248));
    p.drawRoundedRect(card, 10, 10);
    p.fillPath(pip.translated(0, card.center().y()), ink);
    p.setPen(ink);
    p.setFont(Font("Liberation Sans", 28, true, false));
    p.drawText(QRectF(card.left() + 8, card.top() + 4, 44, 32), Qt::AlignLeft | Qt::AlignTop, index);
    p.restore();
}

} // namespace

QImage MenuBar(bool wood)
{
    QImage image = Texture(wood ? kWoodBarSize : kStoneBarSize, wood);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (const MenuBarArea& region : kMenuBarRegions)
        CarveMenuName(p, region, wood);
    return image;
}

QImage MenuHeader(bool wood) { return Texture(kMenuHeaderSize, wood); }

QImage AppIcon()
{
    QImage image = Transparent(kIconSize);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    // The mat: green felt in a gold ring.
    const QPointF centre(128, 128);
    QRadialGradient felt(centre + QPointF(-30, -40), 150);
    felt.setColorAt(0, QColor(46, 150, 84));
    felt.setColorAt(1, QColor(12, 74, 40));
    p.setPen(QPen(QColor(214, 168, 62), 9));
    p.setBrush(felt);
    p.drawEllipse(centre, 119, 119);
    // The gold ring is 9 wide round radius 119, from 114.5 to 123.5; the two thin lines trace its
    // edges.
    p.setPen(QPen(QColor(120, 80, 18), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 123.5, 123.5);
    p.drawEllipse(centre, 114, 114);

    // The ten of diamonds behind the two of spades.
    const QColor red(196, 24, 36), black(24, 24, 28);
    QPainterPath diamond;
    diamond.addPolygon(Diamond(QPointF(0, 0), 30, 42));
    // Drawn first, so the two covers its right side while the index in the top left corner stays
    // in view.
    IconCard(p, QPointF(112, 214), -16, QStringLiteral("10"), red, diamond);
    IconCard(p, QPointF(146, 216), 14, QStringLiteral("2"), black, Spade(QPointF(0, 0), 62));
    return image;
}

} // namespace cardgen
