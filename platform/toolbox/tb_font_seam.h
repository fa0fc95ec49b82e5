// Font presence and text measure, which the system supplies.
#pragma once

#include <cstdint>

namespace tb {
bool FontInstalled(const char* windowsName);
// The font type (as GetFontType) and character set the system gives the face; false when
// it does not know the face.
bool FontFacts(const char* windowsName, int16_t* type, uint8_t* charSet);
// Width in pixels, or -1 when the system cannot measure (the caller estimates).
int32_t MeasureText(const char* windowsText, int32_t length, const char* fontName, int16_t size,
                    int16_t style);
// Metrics and the advance width of every code page 1252 character; false when the system
// cannot measure (the caller estimates).
bool MeasureFont(const char* fontName, int16_t size, int16_t style, int16_t* ascent,
                 int16_t* descent, int16_t* leading, int16_t widths[256]);
}  // namespace tb
