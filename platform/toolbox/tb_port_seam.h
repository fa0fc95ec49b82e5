// The drawing side of a port: GDI under Windows, a text record natively. The shared
// part (tb_ports.cpp) keeps the port's state, turns every shape into a region of
// device pixels already clipped, and hands the result here.
#pragma once

#include <string>

#include "tb_ports.h"

namespace tb {
void DeviceOpen(GrafPort* port);
void DeviceClose(GrafPort* port);
// One line describing the call just made (the native record; Windows ignores it).
void DeviceRecord(GrafPort* port, const std::string& line);
// The clip region changed or the origin moved (text and bitmaps are clipped by the DC).
void DeviceClipChanged(GrafPort* port);
// Paints the region (local coordinates, already clipped) with the pattern in the mode.
void DevicePaint(GrafPort* port, RgnHandle rgn, const Pattern pat, int16_t mode);
void DeviceInvert(GrafPort* port, RgnHandle rgn);
// Moves the pixels of r (local, clipped) by (dh, dv).
void DeviceScroll(GrafPort* port, const Rect& r, int16_t dh, int16_t dv);
// Text in code page 1252 at (h, v) on the baseline; extra pixels spread over the blanks.
void DeviceText(GrafPort* port, const std::string& text, int16_t h, int16_t v, int16_t extra);
int16_t DeviceTextWidth(GrafPort* port, const std::string& text);
void DeviceFontMetrics(GrafPort* port, int16_t* ascent, int16_t* descent);
// A printing port's measures of a font, size (the height in the port's units) and style on
// its own device, in its units under its mapping: ascent, descent, leading and the advance of
// every code page 1252 character. False for a screen port or one without a device context (the
// caller measures at the screen).
bool DeviceFontMeasures(GrafPort* port, int16_t font, int16_t size, int16_t style,
                        int16_t* ascent, int16_t* descent, int16_t* leading, int16_t widths[256]);
// Tells apart the devices whose measures differ (resolution and mapping); 0 for every port
// that measures at the screen.
int32_t DeviceMeasureKey(GrafPort* port);
// Windows: a new HFONT of the port's font, size and style (the caller deletes it); nil
// without a device context.
void* DevicePortFont(GrafPort* port);
bool DeviceBitmap(GrafPort* port, int16_t id, const Rect& dst, uint32_t rasterOp);
// Pixels (0x00RRGGBB, rows top down, width x height) stretched onto dst (local), clipped by
// the port's clip. With a mask (a byte a pixel, non-zero drawn) the other pixels leave what
// is below them.
void DevicePixels(GrafPort* port, const Rect& dst, int32_t width, int32_t height,
                  const uint32_t* pixels, const uint8_t* mask);
bool DeviceBitmapSize(int16_t id, int16_t* width, int16_t* height);
// PostScript passed to a printing port's driver as it is (the pass-through escape).
void DevicePostScript(GrafPort* port, const char* text, int32_t length);
// The bytes of the resource library's pattern list "PAT#128"; false when missing.
bool DevicePatternList(const uint8_t** data, uint32_t* size);
// The eight colours of the old drawing model by their numbers (30 white, 33 black, ...).
RGBColor OldStyleColor(int32_t color);
}  // namespace tb
