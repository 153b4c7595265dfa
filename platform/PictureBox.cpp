/*
 * Two picture widgets, and the translation of Qt's mouse input into the game code's button and
 * shift numbers. The PictureBox methods that change its look store state or draw on its persistent
 * surface, then ask for a repaint, and paintEvent lays the parts over one another. Because a new
 * picture or back colour wipes that surface, set those before calling PaintPicture or PaintTiled.
 * ImageBox has no such surface and may hold just a file path, which Picture turns into pixels on
 * first use.
 */
#include "PictureBox.h"

#include "Color.h"
#include "Form.h"

#include <QMouseEvent>
#include <QImageReader>
#include <QPainter>

int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

// Shift counts 1, Ctrl 2 and Alt 4, combined as bits: Shift with Alt gives 5.
int ShiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int ButtonsHeld(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? vbLeftButton : 0) | (buttons & Qt::RightButton ? vbRightButton : 0) |
           (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

namespace {

QPoint At(const QMouseEvent* event) { return event->position().toPoint(); }

} // namespace

PictureBox::PictureBox(QWidget* parent, const QString& name, int index)
    : QWidget(parent), name_(name), index_(index)
{
    // A box Card with index 3 is named Card(3); index 0 leaves the plain name.
    setObjectName(index == 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
}

void PictureBox::SetLeft(double left) { QWidget::move(ToPixel(left), y()); }
void PictureBox::SetTop(double top) { QWidget::move(x(), ToPixel(top)); }
void PictureBox::Move(double left, double top) { QWidget::move(ToPixel(left), ToPixel(top)); }

void PictureBox::Move(double left, double top, double width, double height)
{
    setGeometry(ToPixel(left), ToPixel(top), ToPixel(width), ToPixel(height));
}

void PictureBox::SetSize(int width, int height) { resize(width, height); }

void PictureBox::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    ClearSurface();
}

void PictureBox::PaintPicture(const QPixmap& source, int destX, int destY, int width, int height, int sourceX,
                              int sourceY)
{
    // The copy is unscaled: width and height measure the part taken from the source, and it covers
    // the same size here.
    QPainter p(&drawing_.Surface(size()));
    p.drawPixmap(destX, destY, source, sourceX, sourceY, width, height);
    update();
}

void PictureBox::PaintTiled(const QPixmap& tile, const QRect& area)
{
    drawing_.Tile(tile, area);
    update();
}

void PictureBox::Cls() { ClearSurface(); }

void PictureBox::SetBackColor(int32_t bgr)
{
    backColor_ = bgr;
    ClearSurface();
}

void PictureBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    update();
}

void PictureBox::ZOrder(int position)
{
    if (position == 0) {
        raise();
        return;
    }
    // To stay above the labels, the box goes just under the backmost other picture box that is not
    // a background, instead of to the bottom of the parent.
    if (!background_ && parentWidget() != nullptr) {
        // Children are listed from the back of the stack to the front.
        for (QObject* child : parentWidget()->children()) {
            auto* box = qobject_cast<PictureBox*>(child);
            if (box != nullptr && box != this && !box->background_) {
                stackUnder(box);
                return;
            }
        }
    }
    lower();
}

QImage PictureBox::Snapshot() const
{
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const_cast<PictureBox*>(this)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void PictureBox::ClearSurface()
{
    drawing_.Clear();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(rect(), ColorFromBgr(backColor_));
    if (!picture_.isNull())
        CopyPixmap(p, QPoint(0, 0), picture_, picture_.rect());
    drawing_.Draw(p, event->rect());
    if (borderStyle_ != 0) {
        p.setPen(QColor(64, 64, 64));
        // A one-pixel pen makes drawRect cover one pixel more than the width it is given: for a
        // box 100 wide, a width of 99 puts the right line on column 99, the last one visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    emit MouseDown(ButtonNumber(event->button()), ShiftState(event->modifiers()), At(event).x(), At(event).y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(ButtonsHeld(event->buttons()), ShiftState(event->modifiers()), At(event).x(), At(event).y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Click needs an earlier press on this box and a left release inside it, so dragging off
    // before letting go cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ && inside && event->button() == Qt::LeftButton)
        emit Click();
    pressed_ = false;
}

ImageBox::ImageBox(QWidget* parent, const QString& name, int index) : QWidget(parent), name_(name), index_(index)
{
    setObjectName(index == 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
    // Qt then fills no background, so the parent shows wherever the picture is absent or
    // transparent.
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::SetPictureFile(const QString& path)
{
    picture_ = QPixmap();
    pictureFile_ = path;
    // Asks the file for its size alone and leaves the pixels to Picture; when the size cannot be
    // read, the box keeps the one it has.
    const QSize size = QImageReader(path).size();
    if (!stretch_ && size.isValid())
        resize(size);
    update();
}

// Reads a pending file once. The path is cleared even when loading fails, so a bad file gives a
// null pixmap and is not tried again at each paint.
const QPixmap& ImageBox::Picture() const
{
    if (!pictureFile_.isEmpty()) {
        picture_ = QPixmap(pictureFile_);
        pictureFile_.clear();
    }
    return picture_;
}

void ImageBox::SetPicture(const QPixmap& picture)
{
    // Without this, Picture would later replace the new pixmap with the file still pending.
    pictureFile_.clear();
    picture_ = picture;
    // A pixmap of 200 by 100 pixels with device pixel ratio 2 makes the box 100 by 50.
    if (!stretch_ && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

// Changes the painting, not the size. Turn stretching on before setting a picture if the box must
// keep its size.
void ImageBox::SetStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void ImageBox::Move(double left, double top) { QWidget::move(ToPixel(left), ToPixel(top)); }

void ImageBox::ZOrder(int position)
{
    if (position == 0)
        raise();
    else
        lower();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& picture = Picture();
    if (!picture.isNull()) {
        if (stretch_)
            p.drawPixmap(rect(), picture);
        else
            CopyPixmap(p, QPoint(0, 0), picture, picture.rect());
    }
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageBox::SetBorderStyle(int style)
{
    borderStyle_ = style;
    update();
}

void ImageBox::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(ButtonNumber(event->button()), ShiftState(event->modifiers()), At(event).x(), At(event).y());
}

void ImageBox::mouseMoveEvent(QMouseEvent* event)
{
    emit MouseMove(ButtonsHeld(event->buttons()), ShiftState(event->modifiers()), At(event).x(), At(event).y());
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
