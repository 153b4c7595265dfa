/*
 * Paints four card backs, each returned as a finished image. Three of them hand a painting
 * function to a shared helper, which draws the white card and its outline, confines the function
 * to the inner field and then lines the field's edge, so those three only have to fill the field.
 * The fourth paints straight on a transparent card, leaves gaps in its pattern and cuts a letter
 * out of it as its last step. Nothing is kept between calls; every call paints afresh.
 */
#include "Backs.h"

#include "Art.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace cardgen {

namespace {

constexpr double kPi = std::numbers::pi;

QImage TransparentCard()
{
    // The pixels of a new QImage are undefined, so the fill must come before any painting; it is
    // also what leaves corners and gaps clear.
    QImage card(kCardSize, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    return card;
}

// A white-edged card with a dark outline; `panel` paints the field inside the
// edge, clipped to it.
QImage BorderedCard(const std::function<void(QPainter&, const QRectF&)>& panel)
{
    QImage card = TransparentCard();
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(58, 58, 58), 1));
    p.setBrush(QColor(251, 251, 247));
    // The half-pixel inset sets the 1-wide outline squarely on whole pixels: across the card it
    // covers 0 to 71.
    p.drawRoundedRect(QRectF(0.5, 0.5, 70, 95), 4.5, 4.5);
    // The field runs from 4 to 67 across and 4 to 92 down, which leaves a 4-pixel white edge on a
    // 71 by 96 card. The panels take their measures from this rectangle.
    const QRectF field(4, 4, 63, 88);
    QPainterPath clip;
    clip.addRoundedRect(field, 2, 2);
    p.setClipPath(clip);
    panel(p, field);
    // The edge line is drawn after the panel and without the clip. Inset by 0.4 with a 0.8 pen, it
    // covers 4 to 4.8 and so hides the rim of the clipped panel.
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(field.adjusted(0.4, 0.4, -0.4, -0.4), 2, 2);
    return card;
}

// The closed curve at distance radius(θ) from the origin.
QPainterPath Polar(const std::function<double(double)>& radius)
{
    QPainterPath path;
    constexpr int kSteps = 480;
    // The last step repeats the first angle as 2π, so the curve ends where it began without being
    // closed explicitly. That holds only for a radius that repeats after 2π, so multiples of t in
    // the callers must be whole numbers.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = 2 * kPi * i / kSteps;
        const QPointF at(radius(t) * std::cos(t), radius(t) * std::sin(t));
        if (i == 0)
            path.moveTo(at);
        else
            path.lineTo(at);
    }
    return path;
}

} // namespace

QImage ProgramBack()
{
    const QColor cream(250, 245, 228), gold(196, 152, 58), shade(90, 62, 20);
    QImage card = TransparentCard();
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);

    // Outer frame and a fine gold rule inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cream, 2));
    p.drawRoundedRect(QRectF(3, 3, 65, 90), 5, 5);
    p.setPen(QPen(gold, 1));
    p.drawRoundedRect(QRectF(5.5, 5.5, 60, 85), 3, 3);

    // A trellis of cream laths with gold studs where they cross; the deck
    // colour shows through the diamonds between them.
    const QRectF field(7, 7, 57, 82);
    QPainterPath clip;
    clip.addRoundedRect(field, 2, 2);
    p.save();
    p.setClipPath(clip);
    const QPointF centre = field.center();
    constexpr double kStep = 9.5;
    p.setPen(QPen(cream, 1.6));
    // Each k gives two 45° laths crossing at the centre's height. They reach 60 up and down, past
    // the field's half height of 41, and the clip trims the rest.
    for (int k = -12; k <= 12; ++k) {
        const double x = centre.x() + k * kStep;
        p.drawLine(QPointF(x - 60, centre.y() - 60), QPointF(x + 60, centre.y() + 60));
        p.drawLine(QPointF(x + 60, centre.y() - 60), QPointF(x - 60, centre.y() + 60));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // Laths k and m cross at (k + m) / 2 steps across and (m - k) / 2 steps down, so on a grid of
    // half steps only points with an even i + j are crossings. Laths 0 and 1, for example, meet at
    // i = 1, j = 1, which is 4.75 right of and below the centre.
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j)
            if ((i + j) % 2 == 0)
                p.drawEllipse(QPointF(centre.x() + i * kStep / 2, centre.y() + j * kStep / 2), 1.3, 1.3);
    // Drops the trellis clip, which would otherwise trim the outlines of the corner diamonds where
    // they touch the field's edge.
    p.restore();

    // Corner fleurons: a cream diamond with a gold heart in each corner.
    for (const QPointF corner : {field.topLeft(), field.topRight(), field.bottomLeft(), field.bottomRight()}) {
        // Moves 5 inwards from the corner on both axes, so the diamond's outer tips just touch the
        // field's sides.
        const QPointF at = corner + QPointF(corner.x() < centre.x() ? 5 : -5, corner.y() < centre.y() ? 5 : -5);
        QPolygonF diamond;
        diamond << at + QPointF(0, -5) << at + QPointF(5, 0) << at + QPointF(0, 5) << at + QPointF(-5, 0);
        p.setPen(QPen(gold, 1));
        p.setBrush(cream);
        p.drawPolygon(diamond);
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawEllipse(at, 1.6, 1.6);
    }

    // The medallion: a cream oval with a gold ring and a "V" cut out of it.
    const QRectF oval(centre.x() - 17, centre.y() - 23, 34, 46);
    p.setPen(QPen(shade, 2.6));
    p.setBrush(cream);
    p.drawEllipse(oval);
    // The second oval is filled with cream again, which covers the inner half of the wide dark
    // stroke. Dark is left only outside the gold, from 0.8 to 1.3 off the curve.
    p.setPen(QPen(gold, 1.6));
    p.drawEllipse(oval);
    p.setPen(QPen(gold, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(oval.adjusted(3.5, 3.5, -3.5, -3.5));

    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setBold(true);
    serif.setItalic(true);
    serif.setPixelSize(30);
    QPainterPath letter;
    letter.addText(0, 0, serif, QStringLiteral("V"));
    // Centres the letter by its real outline; the text origin lies on the baseline and would put
    // it off centre.
    letter.translate(centre - letter.boundingRect().center());
    p.setPen(QPen(gold, 2.4));
    p.drawPath(letter);
    // Clear mode erases to transparent whatever the brush colour. It has to follow the gold
    // stroke: the inner half of the 2.4 pen is cut away with the letter and a 1.2 rim remains
    // round the hole.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(letter, Qt::black);
    return card;
}

QImage GuillocheBack()
{
    return BorderedCard([](QPainter& p, const QRectF& field) {
        const QPointF centre = field.center();
        // The field's corners lie about 54 from the centre, so the gradient has nearly reached its
        // darkest colour there.
        QRadialGradient ground(centre, 58);
        ground.setColorAt(0, QColor(86, 91, 100));
        ground.setColorAt(1, QColor(38, 41, 46));
        p.fillRect(field, ground);

        // A braided ring round nested six-petalled flowers, stretched to the card's shape.
        p.save();
        p.translate(centre);
        // The stretch makes the ring's greatest radius of 27 into 35.1 down the card, just short
        // of the chains, whose waves begin 36 from the centre.
        p.scale(1, 1.3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(214, 218, 228, 200), 0.6));
        for (int k = 0; k < 6; ++k)
            p.drawPath(Polar([k](double t) { return 24 + 3 * std::sin(11 * t + k * 0.5); }));
        // |cos 3t| peaks six times in a turn, giving six petals of radius 7 to 16 at full scale,
        // inside the circle of 19 drawn below.
        for (const double scale : {0.55, 0.7, 0.85, 1.0})
            p.drawPath(Polar([scale](double t) { return scale * (7 + 9 * std::abs(std::cos(3 * t))); }));
        p.setPen(QPen(QColor(214, 218, 228, 120), 0.5));
        p.drawEllipse(QPointF(0, 0), 19, 19);
        p.restore();

        // Chains across the top and the bottom.
        p.setPen(QPen(QColor(214, 218, 228, 150), 0.5));
        for (const double y : {field.top() + 6, field.bottom() - 6}) {
            // Two waves half a period apart cross wherever the sine is zero, about every 6.3
            // pixels, and so form the links.
            for (const double phase : {0.0, kPi}) {
                QPainterPath wave;
                wave.moveTo(field.left(), y + 2 * std::sin(field.left() * 0.5 + phase));
                for (double x = field.left() + 0.5; x <= field.right() + 0.5; x += 0.5)
                    wave.lineTo(x, y + 2 * std::sin(x * 0.5 + phase));
                p.drawPath(wave);
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 230, 238));
        p.drawEllipse(centre, 2.2, 2.2);
    });
}

QImage ArgyleBack()
{
    return BorderedCard([](QPainter& p, const QRectF& field) {
        const double w = field.width() / 4, h = field.height() / 4;
        const auto diamond = [&](double cx, double cy) {
            QPolygonF d;
            d << QPointF(cx, cy - h / 2) << QPointF(cx + w / 2, cy) << QPointF(cx, cy + h / 2)
              << QPointF(cx - w / 2, cy);
            return d;
        };
        p.fillRect(field, QColor(214, 219, 226));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                p.setBrush((i + j) % 2 ? QColor(88, 106, 138) : QColor(160, 170, 184));
                // Diamonds as large as their cells, 15.75 by 22, meet only at their tips; the
                // ground shows between them as a third tone.
                p.drawPolygon(diamond(field.left() + (i + 0.5) * w, field.top() + (j + 0.5) * h));
            }
        // Fine overchecks crossing in the diamonds' middles.
        p.setPen(QPen(QColor(255, 255, 255, 170), 0.7));
        // Each line moves one cell sideways per cell of height, so a line starting on a cell
        // boundary passes through diamond centres. Lines that fall outside the field are clipped.
        for (int k = -4; k <= 8; ++k) {
            const double x = field.left() + k * w;
            p.drawLine(QPointF(x, field.top()), QPointF(x + 4 * w, field.bottom()));
            p.drawLine(QPointF(x + 4 * w, field.top()), QPointF(x, field.bottom()));
        }
    });
}

QImage TartanBack()
{
    return BorderedCard([](QPainter& p, const QRectF& field) {
        const QColor green(30, 86, 49), black(22, 24, 22), navy(28, 42, 79), yellow(216, 180, 58),
            red(168, 38, 43);
        // Half a sett, mirrored about its ends: colour and width in threads.
        const std::array<std::pair<QColor, int>, 6> half = {
            {{red, 1}, {navy, 4}, {black, 1}, {green, 8}, {yellow, 1}, {green, 3}}};
        std::vector<QColor> sett;
        for (const auto& [colour, width] : half)
            sett.insert(sett.end(), width, colour);
        // The half has 18 threads, so the sett has 36. Mirroring doubles both end bands: the
        // closing green is 6 wide, and the single red at index 0 meets the one at index 35 when
        // the pattern repeats.
        for (auto it = half.rbegin(); it != half.rend(); ++it)
            sett.insert(sett.end(), it->second, it->first);
        const int period = static_cast<int>(sett.size());
        // Positions left of or above the middle are negative, and % keeps the sign; adding the
        // period brings -1 to index 35.
        const auto thread = [&](int at) { return sett[((at % period) + period) % period]; };

        const QRect area = field.toAlignedRect();
        const QPoint middle = area.center();
        QImage cloth(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < cloth.height(); ++y)
            for (int x = 0; x < cloth.width(); ++x) {
                // A 2/2 twill: warp and weft take turns along the diagonals.
                const bool warp = ((x + y) & 3) < 2;
                // Warp colour depends on x alone and weft colour on y alone, which gives the
                // crossing stripes. Counting from the middle puts the sett's mirror line there.
                // The weft is darkened so that the twill shows even where both threads have the
                // same colour.
                QColor c = warp ? thread(x + area.left() - middle.x()) : thread(y + area.top() - middle.y());
                cloth.setPixelColor(x, y, warp ? c : c.darker(112));
            }
        p.drawImage(area.topLeft(), cloth);
    });
}

} // namespace cardgen
