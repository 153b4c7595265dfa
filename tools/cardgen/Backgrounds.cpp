#include "Backgrounds.h"

#include "Art.h"
#include "Gif.h"
#include "Noise.h"

#include <QBuffer>
#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

namespace cardgen {

namespace {

constexpr double kPi = std::numbers::pi;

int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise that repeats every periodX by periodY lattice cells, so a tile
// made of whole periods meets its neighbours without a seam.
double PeriodicNoise(double x, double y, int periodX, int periodY, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const auto at = [&](int cx, int cy) { return Lattice(Wrap(cx, periodX), Wrap(cy, periodY), seed); };
    const double top = at(ix, iy) + sx * (at(ix + 1, iy) - at(ix, iy));
    const double bottom = at(ix, iy + 1) + sx * (at(ix + 1, iy + 1) - at(ix, iy + 1));
    return top + sy * (bottom - top);
}

// Octaves of periodic noise over the tile: (u, v) in [0, 1), the coarsest
// octave periodX by periodY cells across the tile, in [0, 1).
double TileFractal(double u, double v, int periodX, int periodY, int octaves, std::uint32_t seed)
{
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        const int px = periodX << o, py = periodY << o;
        sum += amplitude * PeriodicNoise(u * px, v * py, px, py, seed + o);
        weight += amplitude;
        amplitude /= 2;
    }
    return sum / weight;
}

QColor Scale(const QColor& c, double f)
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.redF() * f, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.greenF() * f, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.blueF() * f, 0.0, 1.0)));
}

// A picture made pixel by pixel from its place in the tile, (u, v) in [0, 1).
QImage Shade(int width, int height, const std::function<QColor(double u, double v, int x, int y)>& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colour(static_cast<double>(x) / width, static_cast<double>(y) / height, x, y));
    return image;
}

// A picture of 256 colours running from `from` to `to`, the shade of each
// pixel between 0 and 1 given by `tone`.
QImage Ramp(int width, int height, const QColor& from, const QColor& to,
            const std::function<double(double u, double v, int x, int y)>& tone)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << Mix(from, to, i / 255.0).rgb();
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double t = tone(static_cast<double>(x) / width, static_cast<double>(y) / height, x, y);
            row[x] = static_cast<uchar>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
        }
    }
    return image;
}

// Honey-coloured oak boards, four to the tile, each with its own tone, grain
// and a butt joint.
QImage AntiqueOak()
{
    constexpr int kSize = 256, kBoard = 64;
    const QColor light(168, 116, 64), dark(96, 58, 28);
    return Shade(kSize, kSize, [&](double u, double v, int x, int y) {
        const int board = y / kBoard;
        const double tone = 0.9 + 0.2 * Lattice(board, 0, 41);
        const int joint = static_cast<int>(Lattice(board, 1, 41) * kSize);
        // Grain: rings stretched along the board, wavering slowly.
        const double waver = TileFractal(u, v, 1, 16, 3, 42 + board);
        const double rings = 0.5 + 0.5 * std::sin(2 * kPi * (v * 4 * 9 + 3.5 * waver));
        const double streak = TileFractal(u, v, 1, 64, 2, 50);
        QColor c = Mix(light, dark, 0.55 * std::pow(rings, 3) + 0.35 * streak);
        c = Scale(c, tone);
        if (y % kBoard == 0 || (x == joint && board % 2 == 0) || (x == (joint + kSize / 2) % kSize && board % 2 == 1))
            c = Scale(c, 0.55);
        else if (y % kBoard == 1)
            c = Scale(c, 1.12);
        return c;
    });
}

// Basket-weave parquet: squares of four strips, turned by a quarter in every
// other square.
QImage Parquet()
{
    constexpr int kSize = 256, kSquare = 64, kStrip = 16;
    const QColor light(186, 134, 80), dark(118, 74, 38);
    return Shade(kSize, kSize, [&](double, double, int x, int y) {
        const int sx = x / kSquare, sy = y / kSquare;
        const bool across = (sx + sy) % 2 == 0;
        const int along = across ? x : y;    // position along the strip
        const int side = across ? y : x;     // position across the strips
        const int strip = side / kStrip;
        const double tone = 0.86 + 0.26 * Lattice(strip, sx * 7 + sy, 61);
        const double grain = TileFractal(static_cast<double>(along) / kSize, static_cast<double>(side) / kSize, 2,
                                         32, 3, 62 + strip);
        const double lines = 0.5 + 0.5 * std::sin(2 * kPi * (side / 3.0 + 6 * grain));
        QColor c = Scale(Mix(light, dark, 0.35 * lines + 0.45 * grain), tone);
        if (side % kStrip == 0 || along % kSquare == 0)
            c = Scale(c, 0.6);
        return c;
    });
}

// Red stage velvet hanging in folds, with a small gold card in the middle of
// every other fold: the picture the game shows when another cannot be.
QImage CurtainCard()
{
    constexpr int kSize = 256, kFolds = 4;
    const QColor deep(48, 4, 10), bright(196, 34, 46);
    QImage image = Shade(kSize, kSize, [&](double u, double v, int, int) {
        const double sway = 0.035 * (TileFractal(u, v, 1, 2, 2, 71) - 0.5);
        const double fold = 0.5 + 0.5 * std::cos(2 * kPi * (kFolds * (u + sway)));
        const double pile = TileFractal(u, v, 32, 32, 2, 72);
        return Mix(deep, bright, 0.12 + 0.78 * std::pow(fold, 1.6) + 0.12 * (pile - 0.5));
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(222, 178, 84), goldShade(140, 100, 36);
    for (int i = 0; i < 2; ++i) {
        const QPointF centre(kSize / kFolds * (2 * i + 1) + 0.5, kSize / 4.0 + i * kSize / 2.0);
        const QRectF card(centre.x() - 11, centre.y() - 15, 22, 30);
        p.setPen(QPen(goldShade, 1.2));
        p.setBrush(QColor(250, 238, 206));
        p.drawRoundedRect(card, 2.5, 2.5);
        QPainterPath diamond;
        diamond.moveTo(centre + QPointF(0, -8));
        diamond.lineTo(centre + QPointF(6, 0));
        diamond.lineTo(centre + QPointF(0, 8));
        diamond.lineTo(centre + QPointF(-6, 0));
        diamond.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 24, 34));
        p.drawPath(diamond);
        p.setPen(QPen(gold, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(-2.5, -2.5, 2.5, 2.5), 4, 4);
    }
    return image;
}

// Billiard-table felt: a fine fibre texture on green.
QImage GreenFelt()
{
    constexpr int kSize = 128;
    const QColor felt(26, 104, 56);
    return Shade(kSize, kSize, [&](double u, double v, int x, int y) {
        const double fibre = Lattice(x, y, 81);
        const double mottle = TileFractal(u, v, 4, 4, 3, 82);
        return Scale(felt, 0.86 + 0.1 * fibre + 0.16 * mottle);
    });
}

// Dark slate with faint layers.
QImage Slate()
{
    constexpr int kSize = 160;
    const QColor low(50, 58, 66), high(98, 108, 118);
    return Shade(kSize, kSize, [&](double u, double v, int x, int y) {
        const double body = TileFractal(u, v, 3, 3, 5, 91);
        const double layers = 0.5 + 0.5 * std::sin(2 * kPi * (2 * v + u + 1.6 * TileFractal(u, v, 2, 2, 3, 92)));
        const double grit = Lattice(x, y, 93);
        return Mix(low, high, 0.55 * body + 0.25 * layers + 0.12 * grit);
    });
}

// Grey marble with dark veins, in 256 greys.
QImage MarbleGrey()
{
    constexpr int kSize = 192;
    return Ramp(kSize, kSize, QColor(70, 72, 76), QColor(236, 236, 234), [](double u, double v, int, int) {
        const double turbulence = TileFractal(u, v, 2, 2, 5, 101);
        const double m = std::sin(2 * kPi * (u + 2 * v) + 6 * turbulence);
        const double vein = std::pow(1 - std::abs(m), 5);
        const double fine = std::pow(1 - std::abs(std::sin(2 * kPi * (2 * u - v) + 8 * turbulence)), 24);
        const double cloud = TileFractal(u, v, 2, 2, 4, 102);
        return 0.95 - 0.4 * vein - 0.25 * fine - 0.2 * cloud;
    });
}

// A two-tone damask of navy blues: a medallion in the middle of the tile and
// quarters of one at its corners, so that the copies form a lattice.
QImage BlueDamask()
{
    constexpr int kSize = 128;
    QImage mask(kSize, kSize, QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const auto medallion = [&p](QPointF c) {
            for (int k = 0; k < 4; ++k) {
                p.save();
                p.translate(c);
                p.rotate(90 * k);
                QPainterPath leaf;
                leaf.moveTo(0, -6);
                leaf.cubicTo(10, -14, 8, -30, 0, -40);
                leaf.cubicTo(-8, -30, -10, -14, 0, -6);
                p.drawPath(leaf);
                p.rotate(45);
                p.drawEllipse(QPointF(0, -22), 3.2, 6.5);
                p.restore();
            }
            p.drawEllipse(c, 5.0, 5.0);
        };
        medallion(QPointF(kSize / 2.0, kSize / 2.0));
        for (const QPointF corner : {QPointF(0, 0), QPointF(kSize, 0), QPointF(0, kSize), QPointF(kSize, kSize)})
            medallion(corner);
    }
    return Ramp(kSize, kSize, QColor(20, 34, 74), QColor(82, 110, 168), [&mask](double u, double v, int x, int y) {
        const double motif = mask.pixelColor(x, y).valueF();
        const double weave = 0.5 + 0.5 * std::sin(2 * kPi * (x + y) / 4.0);
        return 0.12 + 0.06 * weave + 0.08 * TileFractal(u, v, 4, 4, 2, 111) + 0.7 * motif;
    });
}

QByteArray Encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("a background cannot be encoded as ") + format);
    return bytes;
}

Background Jpeg(const QString& file, const QImage& image) { return {file, image, Encoded(image, "JPG", 90)}; }
Background Bmp(const QString& file, const QImage& image)
{
    return {file, image, Encoded(image.convertToFormat(QImage::Format_RGB888), "BMP")};
}
Background Gif(const QString& file, const QImage& indexed) { return {file, indexed, EncodeGif(indexed)}; }

} // namespace

std::vector<Background> ShippedBackgrounds()
{
    return {
        Jpeg(QStringLiteral("Antique Oak.jpg"), AntiqueOak()),
        Jpeg(QStringLiteral("curtainCard.jpg"), CurtainCard()),
        Jpeg(QStringLiteral("Parquet.jpg"), Parquet()),
        Bmp(QStringLiteral("Green Felt.bmp"), GreenFelt()),
        Bmp(QStringLiteral("Slate.bmp"), Slate()),
        Gif(QStringLiteral("MarbleGrey.gif"), MarbleGrey()),
        Gif(QStringLiteral("Blue Damask.gif"), BlueDamask()),
    };
}

double SeamRatio(const QImage& tile)
{
    const QImage img = tile.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const auto gap = [&img](int x1, int y1, int x2, int y2) {
        const QRgb a = img.pixel(x1, y1), b = img.pixel(x2, y2);
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    // The mean step from column x to the next (x = w - 1: back to column 0),
    // and from row y to the next.
    const auto columnStep = [&](int x) {
        double sum = 0;
        for (int y = 0; y < h; ++y)
            sum += gap(x, y, (x + 1) % w, y);
        return sum / h;
    };
    const auto rowStep = [&](int y) {
        double sum = 0;
        for (int x = 0; x < w; ++x)
            sum += gap(x, y, x, (y + 1) % h);
        return sum / w;
    };
    double insideX = 1, insideY = 1;
    for (int x = 0; x + 1 < w; ++x)
        insideX = std::max(insideX, columnStep(x));
    for (int y = 0; y + 1 < h; ++y)
        insideY = std::max(insideY, rowStep(y));
    return std::max(columnStep(w - 1) / insideX, rowStep(h - 1) / insideY);
}

} // namespace cardgen
