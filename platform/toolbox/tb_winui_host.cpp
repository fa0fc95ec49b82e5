// Native build: the 3-D look draws nothing (tb_winui.cpp has recorded the call); the
// system colours are those of the standard Windows scheme.
#include <string>

#include "tb_winui_seam.h"

namespace tb {
namespace {
// Answers of the Device queries below. The setters store what they are given without checking it,
// and a value stays until the next set.
int16_t gScreenDepth = 24;
int16_t gScreenWidth = 1024, gScreenHeight = 768;
int16_t gMajorVersion = 4, gMinorVersion = 0;
}

void DeviceFrameControl(GrafPort*, const Rect&, uint16_t, uint16_t) {}
void DeviceEdge(GrafPort*, const Rect&, uint16_t, uint16_t) {}
void DeviceImage(GrafPort*, void*, int16_t, int16_t, int16_t, uint16_t) {}
void DeviceTextState(GrafPort*, const std::string&, const Rect&, uint16_t) {}
void DeviceFillColor(GrafPort*, const Rect&, const RGBColor&) {}

// An index without a case of its own, such as the menu or the button face, gets the grey 0xC0C0C0
// set at the start. The colour is written without a nil check, so the caller must pass storage.
void DeviceSystemColor(int16_t index, RGBColor* color) {
  uint32_t rgb = 0xC0C0C0;
  switch (index) {
    case kSysColorWindow:
    case kSysColorBtnHighlight:
    case kSysColorHighlightText:
      rgb = 0xFFFFFF;
      break;
    case kSysColorBtnShadow:
      rgb = 0x808080;
      break;
    case kSysColorMenuText:
      rgb = 0x000000;
      break;
    case kSysColorHighlight:
      rgb = 0x000080;
      break;
  }
  // Times 257 repeats the byte in both halves of the 16-bit channel: 0x80 becomes 0x8080 and 0xFF
  // becomes 0xFFFF. Shifting right by 8, as ColorText does, gives the same byte back.
  color->red = uint16_t(((rgb >> 16) & 0xFF) * 257);
  color->green = uint16_t(((rgb >> 8) & 0xFF) * 257);
  color->blue = uint16_t((rgb & 0xFF) * 257);
}

int16_t DeviceScreenDepth() { return gScreenDepth; }
void SetScreenDepth(int16_t bits) { gScreenDepth = bits; }
void DeviceScreenSize(int16_t* width, int16_t* height) {
  *width = gScreenWidth;
  *height = gScreenHeight;
}
void DeviceSystemVersion(int16_t* major, int16_t* minor) {
  *major = gMajorVersion;
  *minor = gMinorVersion;
}
void SetScreenSize(int16_t width, int16_t height) {
  gScreenWidth = width;
  gScreenHeight = height;
}
void SetSystemVersion(int16_t major, int16_t minor) {
  gMajorVersion = major;
  gMinorVersion = minor;
}

}  // namespace tb

// The host setters stand outside the namespace because tb_winui.h declares them there; they only
// forward to the setters in tb.
void SetScreenDepthForHost(int16_t bits) { tb::SetScreenDepth(bits); }
void SetScreenSizeForHost(int16_t width, int16_t height) { tb::SetScreenSize(width, height); }
void SetSystemVersionForHost(int16_t major, int16_t minor) { tb::SetSystemVersion(major, minor); }
