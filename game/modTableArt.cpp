/*
 * Paints the table's small pictures with QPainter instead of loading them from image files. Each
 * public function starts from a transparent pixmap, draws its shapes antialiased and returns the
 * result; nothing is cached, so a caller that needs a picture often should keep it. ButtonPicture
 * paints the common face first and then the caption or symbol for the button asked for. QPixmap
 * needs a running QGuiApplication, so none of these may be called before it exists.
 */
#include "game/modTableArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGold(236, 200, 96);
const QColor kPlate(24, 40, 30, 200);

// The size is in pixels, not points, so a text keeps its proportion to the picture at any screen
// density. Qt accepts only sizes above 0.
QFont ArtFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QPixmap Transparent(int width, int height)
{
    QPixmap pix(width, height);
    // A new QPixmap's contents are undefined until it is filled.
    pix.fill(Qt::transparent);
    return pix;
}

// All measures are fractions of r, so the note stretches with the button. The stem spans 0.44 to
// 0.51 of the width, and the flag starts at 0.51, right on the stem's edge.
void DrawNote(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double w = r.width();
    const double h = r.height();
    p.drawEllipse(QRectF(r.left() + w * 0.18, r.top() + h * 0.62, w * 0.32, h * 0.24));
    p.drawRect(QRectF(r.left() + w * 0.44, r.top() + h * 0.16, w * 0.07, h * 0.58));
    QPainterPath flag;
    flag.moveTo(r.left() + w * 0.51, r.top() + h * 0.16);
    // The first curve runs from the top of the stem out to the flag's tip, the second comes back
    // to the stem a little lower; closing the path joins the two along the stem.
    flag.cubicTo(r.left() + w * 0.70, r.top() + h * 0.22, r.left() + w * 0.82, r.top() + h * 0.34,
                 r.left() + w * 0.72, r.top() + h * 0.52);
    flag.cubicTo(r.left() + w * 0.74, r.top() + h * 0.38, r.left() + w * 0.62, r.top() + h * 0.32,
                 r.left() + w * 0.51, r.top() + h * 0.30);
    flag.closeSubpath();
    p.drawPath(flag);
}

void DrawUndoArrow(QPainter& p, const QRectF& r, const QColor& colour)
{
    QPen pen(colour, r.width() * 0.12, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF arc(r.left() + r.width() * 0.25, r.top() + r.height() * 0.28, r.width() * 0.52, r.height() * 0.5);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at the top (90) and runs 250 degrees clockwise to just below nine o'clock, leaving
    // the gap at the upper left where the head goes.
    p.drawArc(arc, 90 * 16, -250 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF head;
    const QPointF tip(r.left() + r.width() * 0.18, r.top() + r.height() * 0.30);
    head << tip << QPointF(tip.x() + r.width() * 0.30, tip.y() - r.height() * 0.16)
         << QPointF(tip.x() + r.width() * 0.30, tip.y() + r.height() * 0.18);
    p.drawPolygon(head);
}

} // namespace

QPixmap CaptionPicture(const QString& text, int width, int height)
{
    QPixmap pix = Transparent(width, height);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGold.darker(140), 1));
    p.setBrush(kPlate);
    // The half-pixel inset puts the middle of the one-pixel outline on pixel centres, so it stays
    // sharp and is not cut off at the edges.
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), height / 2.5, height / 2.5);
    // The text is 5 pixels smaller than the plate, 15 for a height of 20, so the height must be
    // more than 5.
    p.setFont(ArtFont(height - 5));
    p.setPen(kGold);
    p.drawText(QRect(0, 0, width, height), Qt::AlignCenter, text);
    return pix;
}

QPixmap ButtonPicture(ButtonArt art, int width, int height, bool pressed, bool disabled)
{
    QPixmap pix = Transparent(width, height);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(1, 1, width - 2, height - 2);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    const QColor top = disabled ? QColor(150, 150, 150) : QColor(250, 226, 150);
    const QColor bottom = disabled ? QColor(110, 110, 110) : QColor(196, 142, 52);
    // Swapping the two shades puts the dark one on top, which makes the face look pushed in.
    shade.setColorAt(0, pressed ? bottom : top);
    shade.setColorAt(1, pressed ? top : bottom);
    p.setBrush(shade);
    p.setPen(QPen(QColor(92, 60, 18), 1.2));
    p.drawRoundedRect(face, 6, 6);

    const QColor ink = disabled ? QColor(80, 80, 80) : QColor(70, 36, 6);
    // When pressed, both the top and the bottom edge move down by 1, so the caption shifts one
    // pixel without changing size.
    const QRectF inner = face.adjusted(2, pressed ? 3 : 2, -2, pressed ? -1 : -2);
    // The font size follows the height and shrinks for longer captions: at a height of 36, "Deal"
    // gets 20 pixels, "Next" 16, "End Turn" and "Back" 15, and the two lines of "Close Tutorial"
    // 11.
    switch (art) {
    case ButtonArt::Deal:
        p.setFont(ArtFont(height / 2 + 2));
        p.setPen(ink);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Deal"));
        break;
    case ButtonArt::EndTurn:
        p.setFont(ArtFont(height / 3 + 3));
        p.setPen(ink);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("End Turn"));
        break;
    case ButtonArt::Undo:
        DrawUndoArrow(p, inner, ink);
        break;
    case ButtonArt::Music:
        DrawNote(p, inner, ink);
        break;
    case ButtonArt::Next:
        p.setFont(ArtFont(height / 3 + 4));
        p.setPen(ink);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Next \u25B6"));
        break;
    case ButtonArt::Back:
        p.setFont(ArtFont(height / 3 + 3));
        p.setPen(ink);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("\u25C0 Back"));
        break;
    case ButtonArt::CloseTutorial:
        p.setFont(ArtFont(height / 4 + 2));
        p.setPen(ink);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Close\nTutorial"));
        break;
    }
    return pix;
}

// The downward arrow is the upward one mirrored in the 24-pixel height (y becomes 24 - y); a
// change to one outline has to be made to the other.
QPixmap TurnMarkerPicture(bool pointsUp)
{
    QPixmap pix = Transparent(24, 24);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow;
    if (pointsUp)
        arrow << QPointF(12, 2) << QPointF(22, 14) << QPointF(16, 14) << QPointF(16, 22) << QPointF(8, 22)
              << QPointF(8, 14) << QPointF(2, 14);
    else
        arrow << QPointF(12, 22) << QPointF(22, 10) << QPointF(16, 10) << QPointF(16, 2) << QPointF(8, 2)
              << QPointF(8, 10) << QPointF(2, 10);
    p.setPen(QPen(QColor(92, 60, 18), 1.2));
    p.setBrush(kGold);
    p.drawPolygon(arrow);
    return pix;
}

QPixmap MenuHandlePicture()
{
    QPixmap pix = Transparent(18, 86);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wood(0, 0, 18, 0);
    wood.setColorAt(0, QColor(226, 176, 112));
    wood.setColorAt(1, QColor(150, 92, 42));
    p.setPen(QPen(QColor(92, 52, 18), 1));
    p.setBrush(wood);
    // The plate starts 6 pixels above the picture, as much as its corner radius, so the top
    // corners are cut away: the handle is square at the window's edge and rounded only below.
    p.drawRoundedRect(QRectF(0.5, -6, 17, 91.5), 6, 6);
    // Grip lines, and an arrow pointing up to where the menu bar appears.
    p.setPen(QPen(QColor(92, 52, 18, 170), 1.2));
    for (int y = 36; y <= 60; y += 6)
        p.drawLine(QPointF(5, y), QPointF(13, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold.lighter(115));
    p.drawPolygon(QPolygonF() << QPointF(9, 10) << QPointF(15, 20) << QPointF(3, 20));
    return pix;
}

QPixmap TipArrowPicture(bool pointsUp)
{
    QPixmap pix = Transparent(22, 45);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow;
    arrow << QPointF(11, 1) << QPointF(21, 16) << QPointF(15, 16) << QPointF(15, 44) << QPointF(7, 44)
          << QPointF(7, 16) << QPointF(1, 16);
    // The outline is given pointing up; mirroring it in the height of 45 moves the tip from y 1 to
    // y 44.
    if (!pointsUp)
        for (QPointF& point : arrow)
            point.setY(45 - point.y());
    p.setPen(QPen(QColor(120, 10, 10), 1.2));
    p.setBrush(QColor(230, 40, 30));
    p.drawPolygon(arrow);
    return pix;
}
