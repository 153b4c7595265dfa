#pragma once
// Screen metrics as the game measures them: pixels, twips (1440 per logical
// inch), colour depth, the window caption's height. Tests can put a screen of
// their own in place of the real one.

#include <optional>

struct ScreenMetrics {
    int widthPx = 0;
    int heightPx = 0;
    int logicalDpiX = 96;
    int logicalDpiY = 96;
    int colorBits = 24;
    int captionHeightPx = 0;
};

ScreenMetrics CurrentScreen();
void SetScreenOverride(std::optional<ScreenMetrics> metrics);

// Conversions at the current screen's logical density.
double TwipsPerPixelX();
double TwipsPerPixelY();
double PixelsToTwipsX(double px);
double PixelsToTwipsY(double px);
double TwipsToPixelsX(double twips);
double TwipsToPixelsY(double twips);

// The same, rounded to whole pixels or twips.
int TwipsToPxX(double twips);
int TwipsToPxY(double twips);
int PxToTwipsX(double px);
int PxToTwipsY(double px);
