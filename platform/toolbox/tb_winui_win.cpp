// Windows: the 3-D look through DrawFrameControl, DrawEdge, ImageList_Draw and DrawState
// on the port's device context (local coordinates less the origin).
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tb_port_seam.h"
#include "tb_winui_seam.h"

namespace tb {
namespace {

// Nil when the port has no device context; the drawing functions below then return without
// drawing.
HDC Dc(GrafPort* port) { return static_cast<HDC>(port->dc); }

// Local to device coordinates: with origin.h at 10, a left edge of 30 becomes 20. The result is a
// separate RECT, so a GDI call that changes its rectangle does not touch the caller's.
RECT DeviceRect(GrafPort* port, const Rect& r) {
  return RECT{r.left - port->origin.h, r.top - port->origin.v, r.right - port->origin.h,
              r.bottom - port->origin.v};
}

COLORREF Colour(const RGBColor& c) { return RGB(c.red >> 8, c.green >> 8, c.blue >> 8); }

}  // namespace

void DeviceFrameControl(GrafPort* port, const Rect& r, uint16_t type, uint16_t state) {
  if (!Dc(port)) return;
  RECT rc = DeviceRect(port, r);
  DrawFrameControl(Dc(port), &rc, type, state);
}

void DeviceEdge(GrafPort* port, const Rect& r, uint16_t edge, uint16_t flags) {
  if (!Dc(port)) return;
  RECT rc = DeviceRect(port, r);
  DrawEdge(Dc(port), &rc, edge, flags);
}

void DeviceImage(GrafPort* port, void* imageList, int16_t index, int16_t h, int16_t v,
                 uint16_t flags) {
  HDC dc = Dc(port);
  if (!dc) return;
  HIMAGELIST list = static_cast<HIMAGELIST>(imageList);
  int x = h - port->origin.h, y = v - port->origin.v;
  // ImageList_Draw has no disabled look, so a disabled image takes the longer way through an icon
  // and DrawState. Other bits of flags have no effect here.
  if (!(flags & DSS_DISABLED)) {
    ImageList_Draw(list, index, dc, x, y, ILD_TRANSPARENT);
    return;
  }
  HICON icon = ImageList_GetIcon(list, index, ILD_TRANSPARENT);
  if (!icon) return;
  DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0,
             DST_ICON | DSS_DISABLED);
  // ImageList_GetIcon makes a new icon that belongs to the caller; without this each disabled draw
  // would leak one.
  DestroyIcon(icon);
}

void DeviceTextState(GrafPort* port, const std::string& text, const Rect& r, uint16_t flags) {
  HDC dc = Dc(port);
  if (!dc) return;
  HFONT font = static_cast<HFONT>(DevicePortFont(port));
  // Without a font the text is drawn in the one already selected, and oldFont stays nil so that
  // nothing is put back.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldText = SetTextColor(dc, Colour(port->foreColor));
  RECT rc = DeviceRect(port, r);
  SIZE extent{};
  // Measures a fixed sample with a capital and a descender instead of the text itself, so labels
  // in the same font sit at the same height whatever their letters. In a rectangle 20 high with a
  // text height of 14, the top moves down by 3.
  GetTextExtentPoint32A(dc, "Ag", 2, &extent);
  int top = rc.top + (rc.bottom - rc.top - extent.cy) / 2;
  DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), WPARAM(text.size()),
             rc.left, top, rc.right - rc.left, extent.cy, DST_PREFIXTEXT | (flags & DSS_DISABLED));
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  // The old font goes back first, since a font must not be deleted while it is selected into a
  // device context.
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}

void DeviceFillColor(GrafPort* port, const Rect& r, const RGBColor& color) {
  HDC dc = Dc(port);
  if (!dc) return;
  RECT rc = DeviceRect(port, r);
  COLORREF old = SetBkColor(dc, Colour(color));
  // With no characters to draw, ETO_OPAQUE still fills the rectangle with the background colour,
  // so no brush has to be made.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void DeviceSystemColor(int16_t index, RGBColor* color) {
  COLORREF c = GetSysColor(index);
  color->red = uint16_t(GetRValue(c) * 257);
  color->green = uint16_t(GetGValue(c) * 257);
  color->blue = uint16_t(GetBValue(c) * 257);
}

int16_t DeviceScreenDepth() {
  HDC dc = GetDC(nullptr);
  // Both factors count: a 16-colour display may report 1 bit per pixel in 4 planes, which gives 4.
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  return int16_t(bits);
}

void DeviceScreenSize(int16_t* width, int16_t* height) {
  *width = int16_t(GetSystemMetrics(SM_CXSCREEN));
  *height = int16_t(GetSystemMetrics(SM_CYSCREEN));
}

void DeviceSystemVersion(int16_t* major, int16_t* minor) {
  // The low word holds the major version in its low byte and the minor in its high byte: 0x0A04 is
  // 4.10.
  DWORD version = GetVersion();
  *major = int16_t(LOBYTE(LOWORD(version)));
  *minor = int16_t(HIBYTE(LOWORD(version)));
}

}  // namespace tb

// The setters do nothing here, because the queries above ask the system itself.
void SetScreenDepthForHost(int16_t) {}
void SetScreenSizeForHost(int16_t, int16_t) {}
void SetSystemVersionForHost(int16_t, int16_t) {}
