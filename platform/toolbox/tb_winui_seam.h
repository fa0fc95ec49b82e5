// The drawing side of the 3-D look: GDI under Windows, nothing natively (the shared part,
// tb_winui.cpp, records each call first). Rectangles are local to the port.
#pragma once

#include <string>

#include "tb_winui.h"

namespace tb {
void DeviceFrameControl(GrafPort* port, const Rect& r, uint16_t type, uint16_t state);
void DeviceEdge(GrafPort* port, const Rect& r, uint16_t edge, uint16_t flags);
void DeviceImage(GrafPort* port, void* imageList, int16_t index, int16_t h, int16_t v,
                 uint16_t flags);
void DeviceTextState(GrafPort* port, const std::string& windowsText, const Rect& r,
                     uint16_t flags);
void DeviceFillColor(GrafPort* port, const Rect& r, const RGBColor& color);
void DeviceSystemColor(int16_t index, RGBColor* color);
int16_t DeviceScreenDepth();
void DeviceScreenSize(int16_t* width, int16_t* height);
void DeviceSystemVersion(int16_t* major, int16_t* minor);
}  // namespace tb
