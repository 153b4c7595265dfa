#pragma once
// Picture boxes: the card boxes and the table of the main window.
//
// A box paints, from the bottom up: its back colour, its picture (at the top
// left, unscaled), and its persistent drawing surface, onto which PaintPicture
// copies parts of other pictures (their transparent pixels leave what is
// under them). Setting the picture or the back colour, and
// Cls, clear the drawing surface. Border style 1 draws a single dark line
// around the edge.

#include "Drawing.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdint>

// Mouse buttons as the game code numbers them.
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QString& name, int index = 0);

    const QString& Name() const { return name_; }
    int Index() const { return index_; }

    // Positions in pixels of the parent; fractions are rounded by ToPixel.
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(double left);
    void SetTop(double top);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    void SetSize(int width, int height);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    void PaintPicture(const QPixmap& source, int destX, int destY, int width, int height, int sourceX,
                      int sourceY);
    // Fills the rectangle with copies of the picture, the first at its top
    // left; what lies beyond the control is kept for when it grows.
    void PaintTiled(const QPixmap& tile, const QRect& area);
    void Cls();

    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t bgr);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);

    // 0 brings the box to the front, 1 sends it to the back. The back is the
    // back of the picture boxes: labels and images stay behind every box, as
    // windowless controls do, and a box marked as the background (SetBackground)
    // goes behind everything.
    void ZOrder(int position = 0);
    void SetBackground(bool background) { background_ = background; }

    // What the box shows now, as an image (for tests and pictures of the table).
    QImage Snapshot() const;

signals:
    void MouseDown(int button, int shift, int x, int y);
    // With mouse tracking on (setMouseTracking), also while no button is down.
    void MouseMove(int button, int shift, int x, int y);
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ClearSurface();

    QString name_;
    int index_;
    QPixmap picture_;
    Drawing drawing_;   // the persistent drawing over the picture
    int32_t backColor_ = 0xFFFFFF;
    int borderStyle_ = 0;
    bool pressed_ = false;
    bool background_ = false;
};

// Image controls: a picture with no back colour of its own, drawn at its size
// or stretched to fill the control.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    ImageBox(QWidget* parent, const QString& name, int index = 0);

    const QString& Name() const { return name_; }
    int Index() const { return index_; }

    void SetPicture(const QPixmap& picture);
    // The picture in a file (or resource), read the first time it is shown or
    // asked for; the box takes its size from the file at once.
    void SetPictureFile(const QString& path);
    const QPixmap& Picture() const;
    void SetStretch(bool stretch);
    // Border style 1 draws a single dark line around the edge.
    void SetBorderStyle(int style);
    void Move(double left, double top);
    void ZOrder(int position = 0);

signals:
    void MouseDown(int button, int shift, int x, int y);
    // With mouse tracking on (setMouseTracking), also while no button is down.
    void MouseMove(int button, int shift, int x, int y);
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString name_;
    int index_;
    mutable QPixmap picture_;
    mutable QString pictureFile_;   // still to be read into picture_
    bool stretch_ = false;
    int borderStyle_ = 0;
};

// Mouse button and shift state in the game code's numbering.
int ButtonNumber(Qt::MouseButton button);
int ShiftState(Qt::KeyboardModifiers modifiers);
// The buttons held down during a move, in the same numbering (a bit set).
int ButtonsHeld(Qt::MouseButtons buttons);
