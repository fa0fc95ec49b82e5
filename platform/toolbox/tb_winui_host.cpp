// Native build: the 3-D look draws nothing (tb_winui.cpp has recorded the call); the
// system colours are those of the standard Windows scheme.
#include <string>

#include "tb_winui_seam.h"

namespace tb {
namespace {
int16_t gScreenDepth = 24;
}

void DeviceFrameControl(GrafPort*, const Rect&, uint16_t, uint16_t) {}
void DeviceEdge(GrafPort*, const Rect&, uint16_t, uint16_t) {}
void DeviceImage(GrafPort*, void*, int16_t, int16_t, int16_t, uint16_t) {}
void DeviceTextState(GrafPort*, const std::string&, const Rect&, uint16_t) {}
void DeviceFillColor(GrafPort*, const Rect&, const RGBColor&) {}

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
  color->red = uint16_t(((rgb >> 16) & 0xFF) * 257);
  color->green = uint16_t(((rgb >> 8) & 0xFF) * 257);
  color->blue = uint16_t((rgb & 0xFF) * 257);
}

int16_t DeviceScreenDepth() { return gScreenDepth; }
void SetScreenDepth(int16_t bits) { gScreenDepth = bits; }

}  // namespace tb

void SetScreenDepthForHost(int16_t bits) { tb::SetScreenDepth(bits); }
