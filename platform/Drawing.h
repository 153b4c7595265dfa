#pragma once
// The persistent drawing of picture boxes and windows: what was painted on the
// control, kept until it is cleared. Its surface is a transparent pixmap at
// least the size of the control; it never shrinks, so a control that is made
// smaller and then larger again shows what was drawn on it before.
//
// A picture tiled over a drawing that is still empty (a background, which is
// tiled right after a clear) is kept as the tile and its area and drawn from
// them: a maximised window then holds no full-size copy of its background.

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <algorithm>

// Draws the part source of the pixmap, unscaled, with its top left at `at`,
// in bands of a few lines: Qt hands a copy of more lines to a pool of threads,
// and waking them costs more than the copying on the small repaints of play.
inline void CopyPixmap(QPainter& p, QPoint at, const QPixmap& pixmap, const QRect& source)
{
    constexpr int kBandLines = 64;
    if (pixmap.devicePixelRatio() != 1.0) {   // a source in device pixels: left whole
        p.drawPixmap(at, pixmap, source);
        return;
    }
    for (int top = source.top(); top <= source.bottom(); top += kBandLines) {
        const int lines = std::min(kBandLines, source.bottom() + 1 - top);
        p.drawPixmap(at + QPoint(0, top - source.top()), pixmap, QRect(source.left(), top, source.width(), lines));
    }
}

class Drawing {
public:
    // The surface to paint on, grown to cover size.
    QPixmap& Surface(QSize size)
    {
        size = size.expandedTo(surface_.size());
        if (surface_.size() != size) {
            QPixmap grown(size);
            grown.fill(Qt::transparent);
            if (!surface_.isNull()) {
                QPainter p(&grown);
                p.drawPixmap(0, 0, surface_);
            }
            surface_ = grown;
        }
        return surface_;
    }

    // Fills the area with copies of the tile, the first at the area's top left.
    void Tile(const QPixmap& tile, const QRect& area)
    {
        if (surface_.isNull() && (tile_.isNull() || area.contains(tileArea_))) {
            tile_ = tile;
            tileArea_ = area;
            return;
        }
        // Over something painted since: on the surface, above all of it.
        QPainter p(&Surface(QSize(area.right() + 1, area.bottom() + 1)));
        p.drawTiledPixmap(area, tile);
    }

    void Clear()
    {
        surface_ = QPixmap();
        tile_ = QPixmap();
        tileArea_ = QRect();
    }

    // Paints what lies within dirty.
    void Draw(QPainter& p, const QRect& dirty) const
    {
        if (!tile_.isNull())
            DrawTiles(p, tileArea_ & dirty);
        const QRect kept = surface_.rect() & dirty;
        if (!kept.isEmpty())
            CopyPixmap(p, kept.topLeft(), surface_, kept);
    }

private:
    // The tiles, each copied whole or in part.
    void DrawTiles(QPainter& p, const QRect& area) const
    {
        if (area.isEmpty())
            return;
        const int w = tile_.width();
        const int h = tile_.height();
        const int left = tileArea_.left() + (area.left() - tileArea_.left()) / w * w;
        const int top = tileArea_.top() + (area.top() - tileArea_.top()) / h * h;
        for (int y = top; y <= area.bottom(); y += h) {
            for (int x = left; x <= area.right(); x += w) {
                const QRect piece = QRect(x, y, w, h) & area;
                CopyPixmap(p, piece.topLeft(), tile_, piece.translated(-x, -y));
            }
        }
    }

    QPixmap surface_;   // transparent where nothing was painted
    QPixmap tile_;
    QRect tileArea_;
};
