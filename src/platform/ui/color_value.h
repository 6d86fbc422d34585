#pragma once
#include <QColor>

// Colours written as the old platform's 0xBBGGRR values in decimal
// (255 is red, 65535 yellow, 16777215 white).
inline QColor colorFromValue(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
