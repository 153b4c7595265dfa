#pragma once
// Framing and scaling of the borderless windows (the chat window): a window
// and everything on it grows or shrinks by one factor per axis, and its edge
// is drawn as a raised frame of eight lines, Line1 (upright) and Line2
// (level), elements 0 and 1 of each made with the window, 2 and 3 added here.
// Both routines go on past every error.

#include <QRectF>

class Form;
class QWidget;

// The factors of the last scaling, kept between calls.
inline float gScaleX = 1.0F;
inline float gScaleY = 1.0F;

// The modes and choices of ScaleFormToScreen.
constexpr int kScaleToScreen = 4;
constexpr int kScaleStep = 5;
constexpr int kScaleLarger = 2;    // by 1.25
constexpr int kScaleSmaller = 3;   // by 0.8

// mode 4: fits the window to the screen (choice not used); mode 5: choice 2
// enlarges by 1.25, choice 3 shrinks by 0.8. A minimised or maximised window
// is left as it is; another mode or choice uses the factors of the last call.
void ScaleFormToScreen(Form& frm, int mode, int choice);

// Creates Line1(2), Line1(3), Line2(2) and Line2(3) when missing and places
// all eight lines by the window's size.
void DrawFormBorderLines(Form& frm);

// The factors mode 4 takes for a screen of that size in twips.
void ScreenScaleFactors(double widthTw, double heightTw, float& scaleX, float& scaleY);

// A control's place and size in twips of its parent, as the scaling keeps it
// (unrounded); set it through SetControlTwips so the pixels follow.
QRectF ControlTwips(const QWidget& control);
void SetControlTwips(QWidget& control, const QRectF& twips);
// The window's own size in twips, kept the same way.
QSizeF FormTwips(const QWidget& frm);
// A control's font size in points, kept the same way.
double ControlPoints(const QWidget& control);
void SetControlPoints(QWidget& control, double points);
