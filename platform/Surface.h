#pragma once
// The persistent drawing surface of picture boxes and windows: a transparent
// pixmap at least the size of its control, keeping what was drawn on it. It
// never shrinks, so a control that is made smaller and then larger again
// shows what was drawn on it before.

#include <QPainter>
#include <QPixmap>

// Grows surface to cover size (an empty one becomes transparent) and returns it.
inline QPixmap& FitSurface(QPixmap& surface, QSize size)
{
    size = size.expandedTo(surface.size());
    if (surface.size() != size) {
        QPixmap grown(size);
        grown.fill(Qt::transparent);
        if (!surface.isNull()) {
            QPainter p(&grown);
            p.drawPixmap(0, 0, surface);
        }
        surface = grown;
    }
    return surface;
}
