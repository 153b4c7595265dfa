/*
 * Checks the conversion between pixels and twips on screens of chosen size and density. Each test
 * installs its metrics through ScreenOverride, which sets state shared by CurrentScreen() and the
 * conversion functions, so the object must live as long as the checks that rely on it.
 */
#include "platform/Screen.h"

#include <gtest/gtest.h>

namespace {

// Puts a screen of the test's own in place for the life of the object.
struct ScreenOverride {
    explicit ScreenOverride(const ScreenMetrics& m) { SetScreenOverride(m); }
    // Clears the override and does not bring back an earlier one, so two of these should not be
    // nested.
    ~ScreenOverride() { SetScreenOverride(std::nullopt); }
};

ScreenMetrics Metrics(int width, int height, int dpi)
{
    ScreenMetrics m;
    m.widthPx = width;
    m.heightPx = height;
    m.logicalDpiX = dpi;
    m.logicalDpiY = dpi;
    m.colorBits = 32;
    m.captionHeightPx = 23;
    return m;
}

} // namespace

TEST(Screen, TwipsAre1440PerLogicalInch)
{
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, so 1280 pixels are 19200 twips.
    const struct {
        int dpi;
        double twipsPerPixel;
        double widthTwips;
    } cases[] = {{96, 15.0, 19200.0}, {120, 12.0, 15360.0}, {144, 10.0, 12800.0}};
    for (const auto& c : cases) {
        ScreenOverride screen(Metrics(1280, 1024, c.dpi));
        EXPECT_EQ(TwipsPerPixelX(), c.twipsPerPixel) << c.dpi;
        EXPECT_EQ(TwipsPerPixelY(), c.twipsPerPixel) << c.dpi;
        EXPECT_EQ(PixelsToTwipsX(CurrentScreen().widthPx), c.widthTwips) << c.dpi;
        EXPECT_EQ(TwipsToPixelsX(c.widthTwips), 1280.0) << c.dpi;
        EXPECT_EQ(TwipsToPixelsY(PixelsToTwipsY(1024)), 1024.0) << c.dpi;
    }
}

TEST(Screen, TheAxesKeepTheirOwnDensity)
{
    ScreenMetrics m = Metrics(800, 600, 96);
    // With 120 dpi down and 96 across, 100 pixels give 1200 and 1500 twips, so mixing up the axes
    // would show.
    m.logicalDpiY = 120;
    ScreenOverride screen(m);
    EXPECT_EQ(PixelsToTwipsX(100), 1500.0);
    EXPECT_EQ(PixelsToTwipsY(100), 1200.0);
    EXPECT_EQ(TwipsToPixelsY(1200), 100.0);
}

TEST(Screen, TheOverrideReplacesEveryMetricUntilCleared)
{
    {
        ScreenOverride screen(Metrics(1024, 768, 96));
        const ScreenMetrics m = CurrentScreen();
        EXPECT_EQ(m.widthPx, 1024);
        EXPECT_EQ(m.heightPx, 768);
        EXPECT_EQ(m.colorBits, 32);
        EXPECT_EQ(m.captionHeightPx, 23);
    }
    // The offscreen platform's own screen.
    const ScreenMetrics real = CurrentScreen();
    EXPECT_GT(real.widthPx, 0);
    EXPECT_GT(real.heightPx, 0);
    EXPECT_GT(real.logicalDpiX, 0);
    EXPECT_GT(real.colorBits, 0);
    EXPECT_GE(real.captionHeightPx, 0);
    // The real density need not divide 1440 evenly, so this comparison allows for rounding.
    EXPECT_DOUBLE_EQ(PixelsToTwipsX(real.widthPx), real.widthPx * 1440.0 / real.logicalDpiX);
}
