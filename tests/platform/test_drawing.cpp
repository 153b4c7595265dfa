// The kept drawing of windows and picture boxes: a background kept as its tile,
// and pictures copied in bands of lines, must look exactly as Qt's own tiled
// and whole copies do.

#include "platform/Drawing.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A picture in which no two pixels are alike, so that any shift shows.
QPixmap Distinct(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    // Since 3 is odd, x * 3 % 256 gives each x below 256 its own red. Green repeats after 128
    // lines, but by then blue has moved by 7 * 128 % 256 = 128, so a line and the one 128 below it
    // still differ.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb(x * 3 % 256, y * 2 % 256, (x + 7 * y) % 256));
    return QPixmap::fromImage(img);
}

QImage Canvas()
{
    QImage canvas(300, 260, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}

} // namespace

TEST(Drawing, AKeptTileLooksAsQtsTiledFillWhereverTheRepaintFalls)
{
    const QPixmap tile = Distinct(50, 130);   // taller than a band
    const QRect area(7, 5, 263, 241);
    Drawing drawing;
    drawing.Tile(tile, area);
    // Tiling starts at the area's corner, so the second row of tiles begins at y = 5 + 130 = 135,
    // which the third repaint crosses. The last repaint meets the area only in pixel (269, 245),
    // as the area ends before x = 270 and y = 246.
    const QRect dirties[] = {QRect(0, 0, 300, 260), QRect(60, 61, 90, 150), QRect(49, 134, 3, 200),
                             QRect(269, 245, 40, 40)};
    for (const QRect& dirty : dirties) {
        SCOPED_TRACE(testing::Message() << dirty.x() << "," << dirty.y() << " " << dirty.width() << "x" << dirty.height());
        QImage mine = Canvas();
        QImage qts = Canvas();
        {
            // Both painters end with this block, before the images they paint on are compared.
            QPainter p(&mine);
            p.setClipRect(dirty);
            drawing.Draw(p, dirty);
            QPainter q(&qts);
            q.setClipRect(dirty);
            q.drawTiledPixmap(area, tile);
        }
        EXPECT_EQ(mine, qts);
    }
}

TEST(Drawing, APictureCopiedInBandsLooksAsAWholeCopy)
{
    const QPixmap picture = Distinct(120, 203);
    const QRect sources[] = {picture.rect(), QRect(5, 63, 100, 66), QRect(0, 64, 120, 1), QRect(10, 10, 30, 193)};
    for (const QRect& source : sources) {
        SCOPED_TRACE(testing::Message() << source.y() << " +" << source.height());
        QImage mine = Canvas();
        QImage qts = Canvas();
        {
            QPainter p(&mine);
            CopyPixmap(p, QPoint(17, 9), picture, source);
            QPainter q(&qts);
            q.drawPixmap(QPoint(17, 9), picture, source);
        }
        EXPECT_EQ(mine, qts);
    }
}

TEST(Drawing, WhatIsPaintedOverTheTileShowsAboveIt)
{
    Drawing drawing;
    drawing.Tile(Distinct(40, 40), QRect(0, 0, 300, 260));
    {
        QPainter p(&drawing.Surface(QSize(300, 260)));
        p.fillRect(QRect(100, 90, 20, 150), Qt::black);
    }
    QImage shown = Canvas();
    {
        QPainter p(&shown);
        // No clip is set here, so Draw itself has to keep to the repaint.
        drawing.Draw(p, QRect(90, 80, 60, 170));
    }
    EXPECT_EQ(shown.pixel(110, 200), qRgb(0, 0, 0));
    // The tiles repeat from (0, 0), so this point shows the tile's pixel (15, 0).
    EXPECT_EQ(shown.pixel(95, 200), Distinct(40, 40).toImage().pixel(95 % 40, 200 % 40)) << "the tile beside it";
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255)) << "nothing outside the repaint";
}
