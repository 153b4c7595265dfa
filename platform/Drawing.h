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

    void Draw(QPainter& p) const
    {
        if (!tile_.isNull())
            p.drawTiledPixmap(tileArea_, tile_);
        if (!surface_.isNull())
            p.drawPixmap(0, 0, surface_);
    }

private:
    QPixmap surface_;   // transparent where nothing was painted
    QPixmap tile_;
    QRect tileArea_;
};
