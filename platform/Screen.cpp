/*
 * Measures the primary screen and converts between pixels and twips at its density. Each
 * conversion asks CurrentScreen again, so an override or a changed density counts from the next
 * call. At 96 dots per inch a pixel is 15 twips.
 */
#include "Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace {

std::optional<ScreenMetrics> gOverride;

double Dpi(int dpi)
{
    // A density of zero or less, which an override may hold, would give infinite or negative
    // sizes.
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

ScreenMetrics CurrentScreen()
{
    if (gOverride)
        return *gOverride;
    ScreenMetrics m;
    // Without a GUI application there is no screen to ask, so the defaults stand: size 0, 96 dots
    // per inch.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return m;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect geometry = screen->geometry();
        m.widthPx = geometry.width();
        m.heightPx = geometry.height();
        m.logicalDpiX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
        m.logicalDpiY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
        m.colorBits = screen->depth();
    }
    // Widget styles need a QApplication; under a plain QGuiApplication the caption height stays 0.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        if (const QStyle* style = QApplication::style())
            m.captionHeightPx = style->pixelMetric(QStyle::PM_TitleBarHeight);
    return m;
}

void SetScreenOverride(std::optional<ScreenMetrics> metrics)
{
    gOverride = std::move(metrics);
}

double TwipsPerPixelX() { return 1440.0 / Dpi(CurrentScreen().logicalDpiX); }
double TwipsPerPixelY() { return 1440.0 / Dpi(CurrentScreen().logicalDpiY); }
double PixelsToTwipsX(double px) { return px * 1440.0 / Dpi(CurrentScreen().logicalDpiX); }
double PixelsToTwipsY(double px) { return px * 1440.0 / Dpi(CurrentScreen().logicalDpiY); }
double TwipsToPixelsX(double twips) { return twips * Dpi(CurrentScreen().logicalDpiX) / 1440.0; }
double TwipsToPixelsY(double twips) { return twips * Dpi(CurrentScreen().logicalDpiY) / 1440.0; }

// Rounding can shift a size on a round trip: at 96 dots per inch 100 twips become 7 pixels, and
// those 105 twips.
int TwipsToPxX(double twips) { return static_cast<int>(std::lround(TwipsToPixelsX(twips))); }
int TwipsToPxY(double twips) { return static_cast<int>(std::lround(TwipsToPixelsY(twips))); }
int PxToTwipsX(double px) { return static_cast<int>(std::lround(PixelsToTwipsX(px))); }
int PxToTwipsY(double px) { return static_cast<int>(std::lround(PixelsToTwipsY(px))); }
