// Native build: ports draw nothing; each call leaves one line in the record.
#include <cstring>

#include "tb_fonts.h"
#include "tb_port_log.h"
#include "tb_port_seam.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace tb {

std::vector<std::string>& PortRecord() {
  static std::vector<std::string> record;
  return record;
}

void DeviceOpen(GrafPort*) {}
void DeviceClose(GrafPort*) {}
void DeviceRecord(GrafPort*, const std::string& line) { PortRecord().push_back(line); }
void DeviceClipChanged(GrafPort*) {}
void DevicePaint(GrafPort*, RgnHandle, const Pattern, int16_t) {}
void DeviceInvert(GrafPort*, RgnHandle) {}
void DeviceScroll(GrafPort*, const Rect&, int16_t, int16_t) {}
void DeviceText(GrafPort*, const std::string&, int16_t, int16_t, int16_t) {}

int16_t DeviceTextWidth(GrafPort* port, const std::string& text) {
  Str255 s;
  size_t n = text.size() > 255 ? 255 : text.size();
  s[0] = uint8_t(n);
  std::memcpy(s + 1, text.data(), n);
  MapText(s + 1, int32_t(n), kMapWindowsToMac);
  return ML_StringWidth(s, port->txFont, port->txSize, port->txFace);
}

// Natively a font is its size: three quarters above the baseline, the rest below.
void DeviceFontMetrics(GrafPort* port, int16_t* ascent, int16_t* descent) {
  int16_t size = port->txSize > 0 ? port->txSize : 12;
  *ascent = int16_t(size - size / 4);
  *descent = int16_t(size / 4 + 1);
}

// Natively every port measures as the screen does.
bool DeviceFontMeasures(GrafPort*, int16_t, int16_t, int16_t, int16_t*, int16_t*, int16_t*,
                        int16_t*) {
  return false;
}
int32_t DeviceMeasureKey(GrafPort*) { return 0; }

bool DeviceBitmapSize(int16_t id, int16_t* width, int16_t* height) {
  const uint8_t* data;
  uint32_t size;
  // RT_BITMAP holds a BITMAPINFOHEADER: i32 width at 4, i32 height at 8 (little-endian).
  if (!ML_FindResourceBytes(nullptr, nullptr, 2, uint16_t(id), &data, &size) || size < 12)
    return false;
  auto i32 = [&](uint32_t at) {
    return int32_t(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                   (uint32_t(data[at + 3]) << 24));
  };
  int32_t w = i32(4), h = i32(8);
  *width = int16_t(w);
  *height = int16_t(h < 0 ? -h : h);
  return true;
}

bool DeviceBitmap(GrafPort*, int16_t id, const Rect&, uint32_t) {
  int16_t w, h;
  return DeviceBitmapSize(id, &w, &h);
}

void DevicePixels(GrafPort*, const Rect&, int32_t, int32_t, const uint32_t*, const uint8_t*) {}

void DevicePostScript(GrafPort*, const char*, int32_t) {}  // the record line holds the text

bool DevicePatternList(const uint8_t**, uint32_t*) { return false; }  // named: not in the reader

}  // namespace tb
