/*
 * Paints a small sheet of known colours into picture and image boxes and reads single pixels back,
 * so each expected colour follows from the sheet's layout. Other tests check rounded positions,
 * the arguments of mouse signals and which of two overlapping boxes lies on top. Each picture box
 * test builds its own window, so no drawing or stacking order carries over.
 */
#include "platform/Color.h"
#include "platform/PictureBox.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A 30 x 20 sheet: left half red, right half blue, one green pixel at (17, 5).
QPixmap Sheet()
{
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(15, 0, 15, 20, Qt::blue);
    p.end();
    img.setPixelColor(17, 5, Qt::green);
    return QPixmap::fromImage(img);
}

// The parent widget is declared first, so it exists when the box is made in it; the box, its Qt
// child, is deleted with it.
struct Window {
    QWidget parent;
    PictureBox* box;
    Window() : box(new PictureBox(&parent, QStringLiteral("picCenter"), 3))
    {
        parent.resize(200, 200);
        box->Move(10, 10, 10, 8);
        parent.show();
    }
};

} // namespace

TEST(PictureBox, PaintPictureCopiesACellOverTheBackColour)
{
    Window w;
    w.box->SetBackColor(RGB(255, 255, 255));
    // Copies 5 x 8 pixels from (15, 0) of the sheet, so the green pixel at x = 17 lands at 17 - 15
    // = 2, and x = 7 lies outside the copy.
    w.box->PaintPicture(Sheet(), 0, 0, 5, 8, 15, 0);
    const QImage shown = w.box->Snapshot();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(2, 5), QColor(Qt::green)) << "the cell starts at the source point";
    EXPECT_EQ(shown.pixelColor(7, 2), QColor(Qt::white)) << "outside the copied cell the back colour shows";

    w.box->Cls();
    EXPECT_EQ(w.box->Snapshot().pixelColor(0, 0), QColor(Qt::white));
}

TEST(PictureBox, PictureBorderAndBackColour)
{
    Window w;
    w.box->SetBackColor(0x000000FF);
    EXPECT_EQ(w.box->Snapshot().pixelColor(5, 4), QColor(Qt::red)) << "colours are 0x00BBGGRR";
    // Covers the whole box in blue, so red at (5, 4) afterwards proves that this drawing is gone.
    w.box->PaintPicture(Sheet(), 0, 0, 10, 8, 15, 0);
    w.box->SetPicture(Sheet());
    EXPECT_EQ(w.box->Snapshot().pixelColor(5, 4), QColor(Qt::red)) << "a new picture clears the drawing";
    w.box->SetBorderStyle(1);
    const QImage framed = w.box->Snapshot();
    EXPECT_NE(framed.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(framed.pixelColor(5, 4), QColor(Qt::red));
}

TEST(PictureBox, FractionalPositionsRoundToWholePixels)
{
    Window w;
    // A half goes up here: rounding halves to the even number would give 246.
    w.box->Move(246.5, 54);
    EXPECT_EQ(w.box->Left(), 247);
    EXPECT_EQ(w.box->Top(), 54);
    w.box->SetTop(163.4);
    EXPECT_EQ(w.box->Top(), 163);
}

TEST(PictureBox, MouseButtonsReachTheGameCodeNumbered)
{
    Window w;
    QSignalSpy down(w.box, &PictureBox::MouseDown);
    QSignalSpy clicks(w.box, &PictureBox::Click);
    QTest::mouseClick(w.box, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 4));
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down[0][0].toInt(), vbRightButton);
    EXPECT_EQ(down[0][1].toInt(), 1);
    EXPECT_EQ(down[0][2].toInt(), 3);
    EXPECT_EQ(down[1][0].toInt(), vbLeftButton);
    EXPECT_EQ(clicks.count(), 1) << "only the left button clicks";
    EXPECT_EQ(w.box->Index(), 3);
}

TEST(PictureBox, ZOrderFrontAndBack)
{
    Window w;
    auto* other = new PictureBox(&w.parent, QStringLiteral("picSmoke"));
    other->Move(10, 10, 10, 8);
    // A child added to a parent already on screen stays hidden until shown, and childAt passes
    // over hidden widgets.
    other->show();
    w.box->ZOrder(0);
    EXPECT_EQ(w.parent.childAt(12, 12), w.box);
    w.box->ZOrder(1);
    EXPECT_EQ(w.parent.childAt(12, 12), other);
}

TEST(ImageBox, ShowsItsPictureAtItsSizeOrStretched)
{
    QWidget parent;
    auto* img = new ImageBox(&parent, QStringLiteral("imgLogo"));
    img->SetPicture(Sheet());
    EXPECT_EQ(img->size(), QSize(30, 20));
    img->SetStretch(true);
    // Twice the sheet's size: (50, 30) shows the sheet's (25, 15), in the blue half, and (20, 30)
    // its (10, 15), in the red.
    img->resize(60, 40);
    QImage shown(60, 40, QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    img->render(&shown);
    EXPECT_EQ(shown.pixelColor(50, 30), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(20, 30), QColor(Qt::red));
}
