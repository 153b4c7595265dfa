#pragma once
// Line controls: a level or upright line drawn on a window between two points given
// in twips, in one colour and a width in pixels. A line takes no clicks: the
// window under it gets them.

#include <QWidget>
#include <cstdint>

class LineControl : public QWidget {
    Q_OBJECT
public:
    LineControl(QWidget* parent, const QString& name);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    // Moves both ends (twips of the parent).
    void SetPoints(int x1, int y1, int x2, int y2);

    int32_t BorderColor() const { return color_; }
    void SetBorderColor(int32_t bgr);
    int BorderWidth() const { return width_; }
    void SetBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Place();

    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t color_ = 0;
    int width_ = 1;
};
