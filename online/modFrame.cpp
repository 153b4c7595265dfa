/*
 * Scales a window with its controls by one factor per axis, and lays out the lines drawn along its
 * edge. Sizes and font points live as dynamic properties on the widgets, in fractional twips and
 * points, and the pixel geometry is derived from them, so repeated steps do not pile up rounding.
 * Scaling works on the current kept size and therefore compounds. It leaves line controls alone,
 * so the border has to be drawn again after a resize.
 */
#include "online/modFrame.h"

#include "game/modGlobals.h"
#include "platform/Form.h"
#include "platform/Line.h"
#include "platform/PictureBox.h"
#include "platform/Screen.h"

#include <QComboBox>
#include <QVariant>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const char* const kTwipsProperty = "verranoTwips";
const char* const kPointsProperty = "verranoPoints";

// Sizes are kept to a millionth, and a factor is applied as the decimal that
// its single-precision value stands for, so that a step there and back (0.8,
// then 1.25) gives back exactly what it took.
double Kept(double value) { return std::round(value * 1e6) / 1e6; }
// 0.8F widened to double is about 0.800000012; rounded here it is 0.8, so 12000 twips shrink to
// 9600 and grow back to exactly 12000.
double Factor(float single) { return std::round(static_cast<double>(single) * 1e6) / 1e6; }
QRectF Kept(const QRectF& r) { return QRectF(Kept(r.x()), Kept(r.y()), Kept(r.width()), Kept(r.height())); }

double Points(const QWidget& w) { return ControlPoints(w); }
void SetPoints(QWidget& w, double points) { SetControlPoints(w, points); }

// The window's controls in the order they were made: those on the window and
// those inside a plain container, not the parts a control is built of.
void ForEachControl(QWidget& parent, const std::function<void(QWidget&)>& action)
{
    // The child list is walked live, so an action must not add or delete children of this parent.
    for (QObject* child : parent.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        action(*w);
        // The exact class is compared: a control derived from QWidget with its own meta-object is
        // visited but not entered.
        const QMetaObject* kind = w->metaObject();
        if (kind == &QWidget::staticMetaObject || kind == &PictureBox::staticMetaObject)
            ForEachControl(*w, action);
    }
}

LineControl* FindLine(Form& frm, const QString& name) { return frm.findChild<LineControl*>(name); }

} // namespace

double ControlPoints(const QWidget& control)
{
    const QVariant kept = control.property(kPointsProperty);
    return kept.isValid() ? kept.toDouble() : control.font().pointSizeF();
}

void SetControlPoints(QWidget& control, double points)
{
    // Qt reports -1 points for a font sized in pixels; such a font stays as it is instead of being
    // set to an invalid size.
    if (points <= 0)
        return;
    points = Kept(points);
    control.setProperty(kPointsProperty, points);
    QFont font = control.font();
    font.setPointSizeF(points);
    control.setFont(font);
}

QSizeF FormTwips(const QWidget& frm)
{
    const QVariant kept = frm.property(kTwipsProperty);
    return kept.isValid() ? kept.toSizeF() : QSizeF(PixelsToTwipsX(frm.width()), PixelsToTwipsY(frm.height()));
}

QRectF ControlTwips(const QWidget& control)
{
    // Once kept, this value wins over the real geometry, so a control moved by setGeometry alone
    // jumps back at the next scaling.
    const QVariant kept = control.property(kTwipsProperty);
    if (kept.isValid())
        return kept.toRectF();
    const QRect px = control.geometry();
    return QRectF(PixelsToTwipsX(px.x()), PixelsToTwipsY(px.y()), PixelsToTwipsX(px.width()),
                  PixelsToTwipsY(px.height()));
}

void SetControlTwips(QWidget& control, const QRectF& requested)
{
    const QRectF twips = Kept(requested);
    control.setProperty(kTwipsProperty, twips);
    // A negative width or height is kept as given but shown as zero pixels.
    control.setGeometry(ToPixel(TwipsToPixelsX(twips.x())), ToPixel(TwipsToPixelsY(twips.y())),
                        std::max(0, ToPixel(TwipsToPixelsX(twips.width()))),
                        std::max(0, ToPixel(TwipsToPixelsY(twips.height()))));
}

void ScreenScaleFactors(double widthTw, double heightTw, float& scaleX, float& scaleY)
{
    // Up to 17280 twips wide the axes scale independently: 15360 by 11520 gives 1.28 on both.
    // Wider screens get a fixed pair, 1.28 when the height is below 12960 and otherwise 1.44.
    if (widthTw <= 17280) {
        scaleX = static_cast<float>(widthTw / 12000);
        scaleY = static_cast<float>(heightTw / 9000);
    } else if (heightTw < 12960) {
        scaleX = 15360.0F / 12000.0F;
        scaleY = 11520.0F / 9000.0F;
    } else {
        scaleX = 17280.0F / 12000.0F;
        scaleY = 12960.0F / 9000.0F;
    }
}

void ScaleFormToScreen(Form& frm, int mode, int choice)
{
    if (frm.isMinimized() || frm.isMaximized())
        return;
    if (mode == kScaleToScreen) {
        ScreenScaleFactors(gScreenWidthTw, gScreenHeightTw, gScaleX, gScaleY);
    } else if (mode == kScaleStep && choice == kScaleLarger) {
        gScaleX = gScaleY = 1.25F;
    } else if (mode == kScaleStep && choice == kScaleSmaller) {
        gScaleX = gScaleY = 0.8F;
    }
    const double sx = Factor(gScaleX), sy = Factor(gScaleY);

    // Each control has a font of its own: what it shows now is measured
    // before the window's font changes under those that inherit it.
    struct Control {
        QWidget* widget;
        QRectF twips;
        double points;
    };
    std::vector<Control> controls;
    ForEachControl(frm, [&controls](QWidget& control) {
        if (qobject_cast<LineControl*>(&control) == nullptr)   // the frame is laid out by DrawFormBorderLines
            controls.push_back({&control, ControlTwips(control), Points(control)});
    });

    // The window keeps its place; its size follows the factors.
    const QSizeF size = FormTwips(frm);
    // Starts from the kept size, so two enlarging steps take 12000 twips to 15000 and then 18750.
    const QSizeF scaled(Kept(size.width() * sx), Kept(size.height() * sy));
    frm.setProperty(kTwipsProperty, scaled);
    frm.resize(ToPixel(TwipsToPixelsX(scaled.width())), ToPixel(TwipsToPixelsY(scaled.height())));
    SetPoints(frm, Points(frm) * sx);

    for (const Control& c : controls) {
        QRectF r = c.twips;
        // Places are relative to the parent, so a control inside a container is scaled once, not
        // twice. Combo boxes move and change font but keep their size.
        r.moveTo(r.x() * sx, r.y() * sy);
        if (qobject_cast<QComboBox*>(c.widget) == nullptr)
            r.setSize(QSizeF(r.width() * sx, r.height() * sy));
        SetControlTwips(*c.widget, r);
        // Fonts follow the horizontal factor alone; an image box keeps its points.
        SetPoints(*c.widget, c.points * (qobject_cast<ImageBox*>(c.widget) == nullptr ? sx : 1.0));
    }
}

void DrawFormBorderLines(Form& frm)
{
    LineControl* left = FindLine(frm, QStringLiteral("Line1(0)"));
    LineControl* right = FindLine(frm, QStringLiteral("Line1(1)"));
    LineControl* top = FindLine(frm, QStringLiteral("Line2(0)"));
    LineControl* bottom = FindLine(frm, QStringLiteral("Line2(1)"));
    // Looks the line up first, so a repeated call reuses it. Colour and width are copied from the
    // model at creation; with neither line nor model the result is null, which place ignores.
    const auto copyOf = [&frm](LineControl* model, const QString& name) -> LineControl* {
        LineControl* line = FindLine(frm, name);
        if (line == nullptr && model != nullptr) {
            line = new LineControl(&frm, name);
            line->SetBorderColor(model->BorderColor());
            line->SetBorderWidth(model->BorderWidth());
        }
        if (line != nullptr)
            line->show();
        return line;
    };
    LineControl* innerLeft = copyOf(left, QStringLiteral("Line1(2)"));
    LineControl* innerRight = copyOf(left, QStringLiteral("Line1(3)"));
    LineControl* innerTop = copyOf(top, QStringLiteral("Line2(2)"));
    LineControl* innerBottom = copyOf(top, QStringLiteral("Line2(3)"));

    const int w = PxToTwipsX(frm.width());
    const int h = PxToTwipsY(frm.height());
    const auto place = [](LineControl* line, int x1, int y1, int x2, int y2, int32_t colour) {
        if (line == nullptr)
            return;
        line->SetPoints(x1, y1, x2, y2);
        // A negative colour means the line keeps its own.
        if (colour >= 0)
            line->SetBorderColor(colour);
        // Raised in order of placing, so the outer lines end up above the inner ones where they
        // meet.
        line->raise();
    };
    place(innerLeft, 30, 0, 30, h - 60, 0x00E0E0E0);
    place(innerRight, w - 30, 15, w - 30, h - 30, 0x00C0C0C0);
    place(innerTop, 30, 30, w - 60, 30, 0x00E0E0E0);
    place(innerBottom, 20, h - 30, w - 15, h - 30, 0x00C0C0C0);
    // The null check has to stay out here, because the line's own coordinates are read before
    // place is entered.
    if (left != nullptr)
        place(left, left->X1(), left->Y1(), left->X2(), h, -1);
    // Fifteen twips are one pixel at 96 dpi: in a window 6000 twips wide this line stands at 5985,
    // with the inner one beside it at 5970.
    if (right != nullptr)
        place(right, w - 15, right->Y1(), w - 15, h, -1);
    if (top != nullptr)
        place(top, top->X1(), top->Y1(), w - 30, top->Y2(), -1);
    if (bottom != nullptr)
        place(bottom, bottom->X1(), h - 15, w - 30, h - 15, -1);
}
