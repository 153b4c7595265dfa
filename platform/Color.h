#pragma once
// Colours as the game code writes them: 32-bit values 0x00BBGGRR, red in the
// low byte and blue in the high byte.

#include <QColor>
#include <cstdint>

inline int32_t RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

inline QColor ColorFromBgr(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

inline int32_t BgrFromColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }
