/*
 * Drawing calls check their arguments, write a line of text about themselves through DeviceRecord
 * and then hand over to the Device function of tb_winui_seam.h. Recording comes first and does not
 * depend on what the device side does, so a build that draws nothing leaves the same lines. A call
 * refused by its check leaves no line at all. The queries at the end pass straight to the device
 * side and record nothing.
 */
#include <cstdio>
#include <string>

#include "tb_port_seam.h"
#include "tb_text.h"
#include "tb_winui_seam.h"

namespace {

std::string RectText(const Rect* r) {
  return std::to_string(r->left) + " " + std::to_string(r->top) + " " + std::to_string(r->right) +
         " " + std::to_string(r->bottom);
}

// Keeps the high byte of each 16-bit channel: red 0xFFFF, green 0x8080, blue 0 gives "FF8000".
std::string ColorText(const RGBColor* c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c->red >> 8, c->green >> 8, c->blue >> 8);
  return buffer;
}

bool gWinUiOpen = false;

}  // namespace

void WinUiInit(void) { gWinUiOpen = true; }
void WinUiClose(void) { gWinUiOpen = false; }

void WinUiDrawFrameControl(GrafPtr port, const Rect* r, uint16_t type, uint16_t state) {
  if (!port || !r) return;
  tb::DeviceRecord(port, "FrameControl " + RectText(r) + " type " + std::to_string(type) +
                             " state " + std::to_string(state));
  tb::DeviceFrameControl(port, *r, type, state);
}

void WinUiDrawEdge(GrafPtr port, const Rect* r, uint16_t edge, uint16_t flags) {
  if (!port || !r) return;
  tb::DeviceRecord(port, "Edge " + RectText(r) + " edge " + std::to_string(edge) + " flags " +
                             std::to_string(flags));
  tb::DeviceEdge(port, *r, edge, flags);
}

void WinUiDrawImageState(GrafPtr port, void* imageList, int16_t index, int16_t h, int16_t v,
                         uint16_t flags) {
  if (!port || index < 0) return;
  tb::DeviceRecord(port, "Image " + std::to_string(index) + " at " + std::to_string(h) + " " +
                             std::to_string(v) + " flags " + std::to_string(flags));
  // A nil image list leaves out only the drawing; the call has been recorded by then.
  if (imageList) tb::DeviceImage(port, imageList, index, h, v, flags);
}

void WinUiDrawTextState(GrafPtr port, const unsigned char* text, int16_t length, const Rect* r,
                        uint16_t flags) {
  if (!port || !text || !r || length <= 0) return;
  // A copy, because MapText converts in place and the caller's text must stay as it is.
  std::string s(reinterpret_cast<const char*>(text), size_t(length));
  tb::DeviceRecord(port, "TextState \"" + s + "\" " + RectText(r) + " flags " +
                             std::to_string(flags));
  // Converted after the record is written, so the recorded line holds the Macintosh bytes and the
  // device gets the Windows ones.
  MapText(s.data(), int32_t(s.size()), kMapMacToWindows);
  tb::DeviceTextState(port, s, *r, flags);
}

void WinUiFillRectColor(GrafPtr port, const Rect* r, const RGBColor* color) {
  if (!port || !r || !color) return;
  tb::DeviceRecord(port, "FillColor " + RectText(r) + " " + ColorText(color));
  tb::DeviceFillColor(port, *r, *color);
}

void ML_GetSystemColor(int16_t index, RGBColor* color) { tb::DeviceSystemColor(index, color); }
int16_t ML_ScreenDepth(void) { return tb::DeviceScreenDepth(); }
void ML_ScreenSize(int16_t* width, int16_t* height) { tb::DeviceScreenSize(width, height); }
void ML_SystemVersion(int16_t* major, int16_t* minor) { tb::DeviceSystemVersion(major, minor); }
