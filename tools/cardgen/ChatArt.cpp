/*
 * Paints the chat window's small pictures, a set of emoticons and a default avatar, all from fixed
 * coordinates. The window pictures start from a cleared, transparent canvas and are returned as
 * named images. The emoticons go from a table of features through one drawing function, are
 * reduced to 256 colours and encoded as GIF; the avatar is painted opaque and encoded as JPEG.
 * Both kinds of file are returned with their folder, name, picture and bytes. Later shapes cover
 * earlier ones, so the order of the drawing calls matters throughout.
 */
#include "ChatArt.h"

#include "Gif.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace cardgen {

namespace {

QImage Canvas(int w, int h)
{
    // The fill is needed because a new QImage has undefined pixels, and the glyphs cover only part
    // of the canvas.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Smooth(QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }

// A smiling face in a speech bubble: the icon list's button.
QImage IconGlyph()
{
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.setBrush(QColor(255, 214, 40));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(5, 5, 2, 2.5));
    p.drawEllipse(QRectF(9, 5, 2, 2.5));
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200°
    // over a span of 140° the arc passes through the bottom of its rectangle, which makes a smile;
    // the faces and the avatar below use the same angles.
    p.drawArc(QRectF(4.5, 5, 7, 6), 200 * 16, 140 * 16);
    return img;
}

// A loudspeaker with two sound waves.
QImage SoundGlyph()
{
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    QPolygonF cone;
    cone << QPointF(1.5, 5.5) << QPointF(4.5, 5.5) << QPointF(8.5, 2) << QPointF(8.5, 14) << QPointF(4.5, 10.5)
         << QPointF(1.5, 10.5);
    p.drawPolygon(cone);
    p.setPen(QPen(QColor(0, 60, 160), 1.3));
    p.setBrush(Qt::NoBrush);
    // From -60° to 60° only the right-hand side of each ellipse is drawn. The arcs begin at x =
    // 10.5 and 12.5, clear of the cone, which ends at 8.5.
    p.drawArc(QRectF(6, 4.5, 6, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(5, 2, 10, 12), -60 * 16, 120 * 16);
    return img;
}

// A letter A with a plus or a minus: the font size buttons.
QImage FontGlyph(bool larger)
{
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(larger ? 13 : 10);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    p.drawText(QRectF(0, larger ? 2 : 5, 11, 13), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(QPen(larger ? QColor(0, 120, 0) : QColor(170, 0, 0), 2));
    // The bar serves as the minus and as the crossbar of the plus; the upright added for the
    // larger size crosses it at its middle, x = 12.5.
    p.drawLine(QPointF(10, 4), QPointF(15, 4));
    if (larger)
        p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 6.5));
    return img;
}

// Two nested frames with a diagonal arrow: the window size button.
QImage SizeGlyph()
{
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.drawRect(QRectF(1.5, 7.5, 7, 7));
    p.setPen(QPen(QColor(0, 60, 160), 1.5));
    // The three lines meet at (12.5, 3.5): the shaft rises out of the small frame, and the other
    // two form the arrowhead.
    p.drawLine(QPointF(7, 9), QPointF(12.5, 3.5));
    p.drawLine(QPointF(9, 3.5), QPointF(12.5, 3.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 7));
    return img;
}

// A drawing pin, pushed in (upright, seen from the side) or pulled out (lying).
QImage Pin(bool pushedIn)
{
    QImage img = Canvas(18, 16);
    QPainter p(&img);
    Smooth(p);
    if (!pushedIn) {
        // Turns the whole pin about the canvas centre (9, 8) and must precede the drawing it
        // affects. The translations apply to points in reverse order: the needle's tip (9, 15.5)
        // becomes (0, 7.5), is turned by 50° anticlockwise and lands near (14.7, 12.8), still
        // inside the 18 by 16 canvas.
        p.translate(9, 8);
        p.rotate(-50);
        p.translate(-9, -8);
    }
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.drawLine(QPointF(9, 10), QPointF(9, 15.5));
    p.setPen(QPen(QColor(110, 0, 0), 1));
    p.setBrush(QColor(220, 30, 30));
    p.drawRect(QRectF(6.5, 6, 5, 4));
    p.drawEllipse(QRectF(4, 1, 10, 5.5));
    if (pushedIn) {
        p.setPen(QPen(QColor(80, 80, 80), 1));
        // The surface line lies at the height of the needle's tip. It is left out for the pulled
        // pin, where it would be turned along with it.
        p.drawLine(QPointF(3, 15.5), QPointF(15, 15.5));
    }
    return img;
}

// The small picture on a phrase button: three lines of text in a bubble.
QImage PhraseGlyph()
{
    QImage img = Canvas(12, 10);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 0.5, 11, 7), 2, 2);
    bubble.moveTo(3, 7.5);
    bubble.lineTo(2.5, 9.5);
    bubble.lineTo(5.5, 7.5);
    // The tail touches the bubble along y = 7.5. Simplifying merges the two into one outline;
    // otherwise the bubble's lower edge would be stroked across the tail's opening.
    p.drawPath(bubble.simplified());
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(QPointF(3, 3), QPointF(9, 3));
    p.drawLine(QPointF(3, 5), QPointF(7, 5));
    return img;
}

// The Send button's face: a paper dart and the word.
QImage SendPicture()
{
    QImage img = Canvas(72, 18);
    QPainter p(&img);
    Smooth(p);
    QPolygonF dart;
    dart << QPointF(1, 9) << QPointF(19, 2) << QPointF(13, 16) << QPointF(10, 11);
    p.setPen(QPen(QColor(0, 50, 120), 1));
    p.setBrush(QColor(235, 245, 255));
    p.drawPolygon(dart);
    // The fold of the dart, from its inner notch to its nose.
    p.drawLine(QPointF(10, 11), QPointF(19, 2));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    // The text box starts at 24, clear of the dart's nose at 19, and takes the remaining width up
    // to 72.
    p.drawText(QRectF(24, 0, 48, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Send"));
    return img;
}

// A jagged burst with "SLAP!" and a hand print.
QImage SlapPicture()
{
    QImage img = Canvas(107, 81);
    QPainter p(&img);
    Smooth(p);
    QPolygonF burst;
    const QPointF c(53.5, 40.5);
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        // Points 15° apart alternate between the full radius and 0.62 of it, making twelve spikes.
        // Point 0 lies at (105.5, 40.5) and point 1 at about (84.6, 46.8). The radii 52 and 39
        // leave room for half of the 2-wide outline within 107 by 81.
        const double r = (i % 2 == 0) ? 1.0 : 0.62;
        burst << QPointF(c.x() + std::cos(a) * 52 * r, c.y() + std::sin(a) * 39 * r);
    }
    p.setPen(QPen(QColor(120, 0, 0), 2));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(burst);
    // The hand print, faint behind the word.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 90, 60, 150));
    p.drawEllipse(QRectF(40, 36, 26, 24));
    // The term |f - 1.5| is 1.5, 0.5, 0.5, 1.5, so the finger tops lie at 20.5, 17.5, 17.5 and
    // 20.5: the middle two reach highest.
    for (int f = 0; f < 4; ++f)
        p.drawRoundedRect(QRectF(38 + f * 7.5, 16 + std::abs(f - 1.5) * 3, 6, 22), 3, 3);
    p.drawRoundedRect(QRectF(62, 40, 16, 6), 3, 3);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(24);
    p.setFont(font);
    QPainterPath word;
    // The point given is the left end of the baseline, not a corner of the word.
    word.addText(QPointF(20, 50), font, QStringLiteral("SLAP!"));
    // The white stroke goes first and the red fill covers its inner half, leaving a rim 1.5 wide
    // that sets the word off from the burst. In the other order the white would eat into the
    // letters.
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawPath(word);
    return img;
}

// The pointer over the avatar: an open hand ready to slap. Over the slap:
// the same hand closed, seen from the back.
QImage Pointer(bool open)
{
    QImage img = Canvas(32, 32);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(QColor(60, 30, 10), 1.2));
    p.setBrush(QColor(255, 215, 170));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8, 14, 16, 15), 5, 5);
    if (open) {
        // Four fingers 4 wide fill the palm's width exactly, from 8 to 24. Their tops lie at 5, 3,
        // 3 and 5, and all of them reach down into the palm, which starts at 14.
        for (int f = 0; f < 4; ++f)
            hand.addRoundedRect(QRectF(8 + f * 4, 2 + std::abs(f - 1.5) * 2, 4, 16), 2, 2);
        hand.addRoundedRect(QRectF(0.5, 16, 10, 4.5), 2, 2);
    } else {
        for (int f = 0; f < 4; ++f)
            hand.addRoundedRect(QRectF(8 + f * 4, 10, 4, 8), 2, 2);
        hand.addRoundedRect(QRectF(4, 17, 8, 5), 2, 2);
    }
    p.drawPath(hand.simplified());
    return img;
}

// ---- The emoticons ---------------------------------------------------------

enum class Mouth { Smile, Grin, Frown, Flat, Open, Tongue, Wavy };

// The features of one emoticon. The table in ChatUserFiles fills this by position, so moving or
// inserting a field changes the faces without a compiler error wherever the types still fit.
struct Face {
    // The name of the GIF to be written, read as Latin-1.
    const char* file;
    // Also gives the face's outline, which is a darker shade of it.
    QColor skin;
    Mouth mouth;
    // Turns the eye on the picture's right into an arc; it has no effect together with bigEyes.
    bool wink = false;
    bool brows = false;     // angry brows
    bool blush = false;
    bool tears = false;
    bool horns = false;
    bool bigEyes = false;   // begging
};

// Paints one face, 48 by 48, from back to front: horns, disc, cheeks, eyes, brows, tears, mouth.
// Each feature sets the pen and brush it needs, since the previous one may have changed them.
QImage DrawFace(const Face& f)
{
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    // White rather than transparent: smoothed edges blend into white, and no pixel is translucent
    // when the face is reduced to a palette.
    img.fill(Qt::white);
    QPainter p(&img);
    Smooth(p);
    // The horns come before the disc so that it covers their bases; only the tips, at y = 2, stand
    // out beyond it.
    if (f.horns) {
        p.setPen(QPen(QColor(90, 0, 0), 1));
        p.setBrush(QColor(200, 20, 20));
        QPolygonF left, right;
        left << QPointF(9, 14) << QPointF(6, 2) << QPointF(17, 9);
        right << QPointF(39, 14) << QPointF(42, 2) << QPointF(31, 9);
        p.drawPolygon(left);
        p.drawPolygon(right);
    }
    p.setPen(QPen(f.skin.darker(180), 1.5));
    p.setBrush(f.skin);
    p.drawEllipse(QRectF(4, 4, 40, 40));
    if (f.blush) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 90, 90, 160));
        p.drawEllipse(QRectF(8, 24, 9, 6));
        p.drawEllipse(QRectF(31, 24, 9, 6));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const double eye = f.bigEyes ? 7 : 4.5;
    if (f.bigEyes) {
        p.setBrush(Qt::white);
        p.setPen(QPen(Qt::black, 1));
        // With eye = 7 the white is 9 wide and centred on (15, 19). The pupil's centre is (16,
        // 21), so both eyes look slightly down.
        p.drawEllipse(QRectF(14 - eye / 2, 18 - eye / 2, eye + 2, eye + 2));
        p.drawEllipse(QRectF(32 - eye / 2, 18 - eye / 2, eye + 2, eye + 2));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(14, 19, 4, 4));
        p.drawEllipse(QRectF(32, 19, 4, 4));
    } else {
        p.drawEllipse(QRectF(15, 16, eye, eye + 1.5));
        if (f.wink) {
            p.setPen(QPen(Qt::black, 2));
            p.drawArc(QRectF(28, 17, 7, 5), 20 * 16, 140 * 16);
            p.setPen(Qt::NoPen);
        } else {
            p.drawEllipse(QRectF(28.5, 16, eye, eye + 1.5));
        }
    }
    if (f.brows) {
        p.setPen(QPen(Qt::black, 2.5));
        // The inner ends lie 4 lower than the outer ones, and this slant towards the nose is what
        // makes the face angry.
        p.drawLine(QPointF(12, 11), QPointF(21, 15));
        p.drawLine(QPointF(36, 11), QPointF(27, 15));
    }
    if (f.tears) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 255));
        p.drawEllipse(QRectF(14, 24, 4, 8));
        p.drawEllipse(QRectF(31, 24, 4, 10));
    }
    QPen mouth(Qt::black, 2.2);
    mouth.setCapStyle(Qt::RoundCap);
    p.setPen(mouth);
    // Clears the brush left over from the eyes or tears; the mouths with an area to fill set their
    // own below.
    p.setBrush(Qt::NoBrush);
    switch (f.mouth) {
    case Mouth::Smile: p.drawArc(QRectF(14, 20, 20, 14), 200 * 16, 140 * 16); break;
    case Mouth::Grin: {
        QPainterPath grin;
        grin.moveTo(13, 28);
        // A quadratic curve reaches only halfway to its control point, so the lip's lowest point
        // is y = 35, not 42. Closing the path draws the straight upper lip.
        grin.quadTo(24, 42, 35, 28);
        grin.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(grin);
        p.drawLine(QPointF(14, 29.5), QPointF(34, 29.5));
        break;
    }
    // The span from 20° to 160° passes through the top of the rectangle, so the mouth curves
    // downwards.
    case Mouth::Frown: p.drawArc(QRectF(15, 30, 18, 12), 20 * 16, 140 * 16); break;
    case Mouth::Flat: p.drawLine(QPointF(17, 33), QPointF(31, 33)); break;
    case Mouth::Open:
        p.setBrush(QColor(120, 0, 0));
        p.drawEllipse(QRectF(18, 29, 12, 10));
        break;
    case Mouth::Tongue:
        p.drawArc(QRectF(15, 22, 18, 12), 200 * 16, 140 * 16);
        p.setBrush(QColor(240, 90, 110));
        p.setPen(QPen(QColor(150, 30, 50), 1));
        // The lower half of the ellipse, with its flat side at y = 33 on the mouth line; the
        // tongue hangs down to 38.
        p.drawChord(QRectF(20, 28, 8, 10), 180 * 16, 180 * 16);
        break;
    case Mouth::Wavy: {
        QPainterPath wave;
        wave.moveTo(15, 33);
        wave.cubicTo(19, 29, 21, 37, 24, 33);
        // The control points on either side of (24, 33) mirror each other, so the two waves join
        // without a kink.
        wave.cubicTo(27, 29, 29, 37, 33, 33);
        p.drawPath(wave);
        break;
    }
    }
    return img;
}

QByteArray Jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the picture is converted to plain RGB before it is written.
    // The buffer writes straight into `bytes`.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 92);
    return bytes;
}

// The opponent as the chat shows them until the player picks a picture: a
// card player's head and shoulders under a lamp.
QImage DefaultAvatar()
{
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Smooth(p);
    QRadialGradient lamp(QPointF(64, 30), 110);
    lamp.setColorAt(0, QColor(250, 225, 160));
    lamp.setColorAt(1, QColor(70, 95, 60));
    // This canvas is not cleared beforehand: the gradient's colours are opaque and the fill covers
    // every pixel, so nothing undefined remains. Beyond the radius of 110, in the bottom corners,
    // the outer colour simply continues.
    p.fillRect(img.rect(), lamp);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 110));
    // The shape extends to y = 148, past the picture's bottom at 128, so only its rounded upper
    // corners show, as shoulders.
    p.drawRoundedRect(QRectF(22, 88, 84, 60), 30, 30);
    p.setBrush(QColor(240, 200, 160));
    p.drawRect(QRectF(56, 74, 16, 18));
    p.drawEllipse(QRectF(38, 26, 52, 58));
    p.setBrush(QColor(90, 55, 30));
    // The upper half of the ellipse, closed by a straight line at y = 40: hair over the head drawn
    // just before, ending above the eyes.
    p.drawChord(QRectF(36, 20, 56, 40), 0, 180 * 16);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QRectF(52, 50, 6, 6));
    p.drawEllipse(QRectF(70, 50, 6, 6));
    p.setPen(QPen(QColor(120, 40, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(52, 56, 24, 16), 200 * 16, 140 * 16);
    // A fan of three cards held up in front.
    for (int c = 0; c < 3; ++c) {
        p.save();
        p.translate(64, 124);
        // The cards turn by -18°, 0° and 18° about a pivot at (64, 124), below their lower edges.
        // Restoring the painter after each card keeps the turns from adding up.
        p.rotate(-18 + c * 18);
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(-11, -40, 22, 32), 3, 3);
        p.setPen(c == 1 ? QColor(200, 0, 0) : QColor(0, 0, 0));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        // The middle card shows a red heart, the outer two black spades. The text is drawn in the
        // turned coordinates and so tilts with its card.
        p.drawText(QRectF(-10, -39, 20, 14), Qt::AlignCenter, QString(QChar(c == 1 ? 0x2665 : 0x2660)));
        p.restore();
    }
    return img;
}

} // namespace

// Paints all the window pictures anew on every call and pairs them with their names. Functions
// with a flag supply two entries each, such as the pin pushed in and pulled out.
std::vector<ChatPicture> ChatWindowPictures()
{
    return {
        {QStringLiteral("chat_icon"), IconGlyph()},
        {QStringLiteral("chat_sound"), SoundGlyph()},
        {QStringLiteral("chat_larger"), FontGlyph(true)},
        {QStringLiteral("chat_smaller"), FontGlyph(false)},
        {QStringLiteral("chat_size"), SizeGlyph()},
        {QStringLiteral("chat_pin_in"), Pin(true)},
        {QStringLiteral("chat_pin_out"), Pin(false)},
        {QStringLiteral("chat_phrase"), PhraseGlyph()},
        {QStringLiteral("chat_send"), SendPicture()},
        {QStringLiteral("chat_slap"), SlapPicture()},
        {QStringLiteral("chat_pointer_avatar"), Pointer(true)},
        {QStringLiteral("chat_pointer_slap"), Pointer(false)},
    };
}

std::vector<ChatFile> ChatUserFiles()
{
    const QColor yellow(255, 214, 40);
    // Flags left out at the end of a row are false. The Mischievous row, for instance, sets wink,
    // brows and horns, and the last flag in the Begging row is bigEyes.
    const Face faces[] = {
        {"Wink.gif", yellow, Mouth::Smile, true},
        {"Angry.gif", QColor(240, 80, 50), Mouth::Frown, false, true},
        {"Grinning.gif", yellow, Mouth::Grin},
        {"Embarrassed.gif", yellow, Mouth::Wavy, false, false, true},
        {"Mischievous.gif", QColor(250, 140, 60), Mouth::Grin, true, true, false, false, true},
        {"Sad.gif", QColor(170, 200, 240), Mouth::Frown},
        {"Begging.gif", yellow, Mouth::Tongue, false, false, false, false, false, true},
        {"Crying.gif", QColor(170, 200, 240), Mouth::Open, false, false, false, true},
    };
    std::vector<ChatFile> files;
    for (const Face& f : faces) {
        const QImage face = DrawFace(f);
        // GIF allows at most 256 colours. Threshold dithering takes the nearest palette colour for
        // each pixel, so flat areas stay even instead of being speckled.
        const QImage indexed = face.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        // The entry keeps the reduced picture, not the full-colour face, so picture and bytes come
        // from the same image.
        files.push_back({QStringLiteral("Icons"), QString::fromLatin1(f.file), indexed, EncodeGif(indexed)});
    }
    const QImage avatar = DefaultAvatar();
    // Here the picture is the painted original, while the bytes hold its JPEG form, which is lossy
    // and can differ slightly.
    files.push_back({QStringLiteral("Avatars"), QStringLiteral("avatar.jpg"), avatar, Jpeg(avatar)});
    return files;
}

} // namespace cardgen
