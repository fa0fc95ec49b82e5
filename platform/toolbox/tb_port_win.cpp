// Windows: a port draws with GDI into its device context. Local coordinates become
// device ones by subtracting the origin; patterns become 8 x 8 pattern brushes, pen
// modes raster operations (copy, or as AND, xor as XNOR, bic as D OR NOT P: with black
// set bits, "or" darkens, "xor" inverts and "bic" whitens what the pattern covers).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tb_fonts.h"
#include "tb_port_log.h"
#include "tb_port_seam.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace tb {
namespace {

HDC Dc(GrafPort* port) { return static_cast<HDC>(port->dc); }

COLORREF Colour(const RGBColor& c) { return RGB(c.red >> 8, c.green >> 8, c.blue >> 8); }

int Rop2(int16_t mode) {
  switch (mode) {
    case kPatOr:
      return R2_MASKPEN;
    case kPatXor:
      return R2_NOTXORPEN;
    case kPatBic:
      return R2_MERGENOTPEN;
    default:
      return R2_COPYPEN;
  }
}

// A rectangle of local coordinates in the device context's logical units, or (toDevice)
// in its device units through its mapping.
RECT LogicalRect(GrafPort* port, const Rect& r, bool toDevice) {
  RECT out{r.left - port->origin.h, r.top - port->origin.v, r.right - port->origin.h,
           r.bottom - port->origin.v};
  if (!toDevice) return out;
  POINT corners[2] = {{out.left, out.top}, {out.right, out.bottom}};
  LPtoDP(Dc(port), corners, 2);
  // A mapping may turn an axis round.
  return RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
}

// A region of local rectangles as a region of the device context, made in one call; nil
// when it cannot be made. Painting takes logical units; a clip region is always in device
// units, so toDevice maps it when the context has a mapping mode (the print job's points).
HRGN DeviceRegion(GrafPort* port, RgnHandle rgn, bool toDevice = false) {
  int32_t n = ML_RgnRectCount(rgn);
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + sizeof(RECT) * size_t(n > 0 ? n : 1));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = DWORD(n);
  header->nRgnSize = DWORD(sizeof(RECT) * size_t(n));
  Rect b;
  ML_GetRegionBounds(rgn, &b);
  header->rcBound = LogicalRect(port, b, toDevice);
  for (int32_t i = 0; i < n; ++i) {
    Rect r;
    ML_RgnRectAt(rgn, i, &r);
    rects[i] = LogicalRect(port, r, toDevice);
  }
  return ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
}

// A font of the port's kind: a screen port's size is in points of the screen; the print
// engine's port is drawn in the device's own units (pixels, or points under its mapping), in
// which the size was already scaled: it is the height itself.
HFONT KindFont(uint8_t kind, HDC dc, int16_t font, int16_t size, int16_t style) {
  Str255 name;
  GetFontName(font, name);
  std::string face(reinterpret_cast<const char*>(name + 1), name[0]);
  MapText(face.data(), int32_t(face.size()), kMapMacToWindows);
  if (face.empty()) face = "Arial";
  const int points = size > 0 ? size : 12;
  int height = kind == kPrintingPortKind ? -points : -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  return CreateFontA(height, 0, 0, 0, (style & 1) ? FW_BOLD : FW_NORMAL, (style & 2) ? 1 : 0,
                     (style & 4) ? 1 : 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
}

HFONT PortFont(GrafPort* port, HDC dc) {
  return KindFont(port->kind, dc, port->txFont, port->txSize, port->txFace);
}

bool MeasuresOnDevice(GrafPort* port) { return Dc(port) && port->kind == kPrintingPortKind; }

}  // namespace

void* DevicePortFont(GrafPort* port) { return port->dc ? PortFont(port, Dc(port)) : nullptr; }

void DeviceOpen(GrafPort* port) { DeviceClipChanged(port); }

void DeviceClose(GrafPort* port) {
  if (Dc(port)) SelectClipRgn(Dc(port), nullptr);
}

void DeviceRecord(GrafPort*, const std::string&) {}

std::vector<std::string>& PortRecord() {
  static std::vector<std::string> none;  // nothing is recorded here
  return none;
}

void DeviceClipChanged(GrafPort* port) {
  HDC dc = Dc(port);
  if (!dc) return;
  HRGN clip = DeviceRegion(port, port->clipRgn, GetMapMode(dc) != MM_TEXT);
  SelectClipRgn(dc, clip);
  if (clip) DeleteObject(clip);
}

void DevicePaint(GrafPort* port, RgnHandle rgn, const Pattern pat, int16_t mode) {
  HDC dc = Dc(port);
  if (!dc) return;
  // Monochrome bitmap rows are word aligned; a clear bit takes the text colour.
  WORD rows[8];
  bool allSet = true, allClear = true;
  for (int i = 0; i < 8; ++i) {
    rows[i] = WORD(uint8_t(~pat[i]));
    allSet = allSet && pat[i] == 0xFF;
    allClear = allClear && pat[i] == 0x00;
  }
  // A uniform pattern is a solid brush: a printer driver may lose the rest of a page after
  // a pattern brush, and a solid one is all that is needed.
  HBITMAP bits = allSet || allClear ? nullptr : CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = allSet     ? CreateSolidBrush(Colour(port->foreColor))
                 : allClear ? CreateSolidBrush(Colour(port->backColor))
                 : bits     ? CreatePatternBrush(bits)
                            : nullptr;
  HRGN area = DeviceRegion(port, rgn);
  if (brush && area) {
    COLORREF oldText = SetTextColor(dc, Colour(port->foreColor));
    COLORREF oldBack = SetBkColor(dc, Colour(port->backColor));
    int oldRop = SetROP2(dc, Rop2(mode));
    SetBrushOrgEx(dc, 0, 0, nullptr);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    PaintRgn(dc, area);
    SelectObject(dc, oldBrush);
    SetROP2(dc, oldRop);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
  }
  if (area) DeleteObject(area);
  if (brush) DeleteObject(brush);
  if (bits) DeleteObject(bits);
}

void DeviceInvert(GrafPort* port, RgnHandle rgn) {
  HDC dc = Dc(port);
  if (!dc) return;
  HRGN area = DeviceRegion(port, rgn);
  if (!area) return;
  InvertRgn(dc, area);
  DeleteObject(area);
}

void DeviceScroll(GrafPort* port, const Rect& r, int16_t dh, int16_t dv) {
  HDC dc = Dc(port);
  if (!dc) return;
  RECT rc{r.left - port->origin.h, r.top - port->origin.v, r.right - port->origin.h,
          r.bottom - port->origin.v};
  ScrollDC(dc, dh, dv, &rc, &rc, nullptr, nullptr);
}

void DeviceText(GrafPort* port, const std::string& text, int16_t h, int16_t v, int16_t extra) {
  HDC dc = Dc(port);
  if (!dc) return;
  HFONT font = PortFont(port, dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  int oldMode = SetBkMode(dc, TRANSPARENT);
  UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  COLORREF oldText = SetTextColor(dc, Colour(port->foreColor));
  int breaks = 0;
  for (char c : text) breaks += c == ' ';
  if (extra > 0 && breaks > 0) SetTextJustification(dc, extra, breaks);
  TextOutA(dc, h - port->origin.h, v - port->origin.v, text.data(), int(text.size()));
  SetTextJustification(dc, 0, 0);
  SetTextColor(dc, oldText);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}

int16_t DeviceTextWidth(GrafPort* port, const std::string& text) {
  HDC dc = Dc(port);
  bool own = !dc;
  if (own) dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  HFONT font = PortFont(port, dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32A(dc, text.data(), int(text.size()), &extent);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  if (own) DeleteDC(dc);
  return int16_t(extent.cx);
}

void DeviceFontMetrics(GrafPort* port, int16_t* ascent, int16_t* descent) {
  HDC dc = Dc(port);
  bool own = !dc;
  if (own) dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HFONT font = PortFont(port, dc);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  *ascent = int16_t(metrics.tmAscent);
  *descent = int16_t(metrics.tmDescent);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  if (own) DeleteDC(dc);
}

bool DeviceFontMeasures(GrafPort* port, int16_t font, int16_t size, int16_t style,
                        int16_t* ascent, int16_t* descent, int16_t* leading, int16_t widths[256]) {
  if (!MeasuresOnDevice(port)) return false;
  HDC dc = Dc(port);
  HFONT made = KindFont(port->kind, dc, font, size, style);
  HGDIOBJ old = made ? SelectObject(dc, made) : nullptr;
  // Both answer in logical units, so under the print mapping in points.
  TEXTMETRICA metrics{};
  BOOL ok = GetTextMetricsA(dc, &metrics);
  INT each[256] = {};
  if (ok) ok = GetCharWidth32A(dc, 0, 255, each);
  if (old) SelectObject(dc, old);
  if (made) DeleteObject(made);
  if (!ok) return false;
  *ascent = int16_t(metrics.tmAscent);
  *descent = int16_t(metrics.tmDescent);
  *leading = int16_t(metrics.tmExternalLeading);
  for (int i = 0; i < 256; ++i) widths[i] = int16_t(std::clamp(each[i], 0, 32767));
  return true;
}

int32_t DeviceMeasureKey(GrafPort* port) {
  if (!MeasuresOnDevice(port)) return 0;
  HDC dc = Dc(port);
  // Device pixels a thousand units cover, and the pixels an inch: one key per scale.
  POINT span[2] = {{0, 0}, {1000, 1000}};
  LPtoDP(dc, span, 2);
  const int32_t pixels = std::abs(span[1].y - span[0].y) & 0xFFFF;
  const int32_t key = int32_t((uint32_t(GetDeviceCaps(dc, LOGPIXELSY) & 0x7FFF) << 16) | uint32_t(pixels));
  return key != 0 ? key : 1;
}

bool DeviceBitmapSize(int16_t id, int16_t* width, int16_t* height) {
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(GetZTToolsResourceInstance()),
                               MAKEINTRESOURCEA(uint16_t(id)));
  if (!bitmap) return false;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  *width = int16_t(info.bmWidth);
  *height = int16_t(info.bmHeight);
  return true;
}

bool DeviceBitmap(GrafPort* port, int16_t id, const Rect& dst, uint32_t rasterOp) {
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(GetZTToolsResourceInstance()),
                               MAKEINTRESOURCEA(uint16_t(id)));
  if (!bitmap) return false;
  HDC dc = Dc(port);
  if (dc) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    COLORREF oldText = SetTextColor(dc, Colour(port->foreColor));
    COLORREF oldBack = SetBkColor(dc, Colour(port->backColor));
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dst.left - port->origin.h, dst.top - port->origin.v, dst.right - dst.left,
               dst.bottom - dst.top, memory, 0, 0, info.bmWidth, info.bmHeight, rasterOp);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  DeleteObject(bitmap);
  return true;
}

namespace {
void StretchPixels(HDC dc, const RECT& to, int32_t width, int32_t height, const uint32_t* pixels,
                   DWORD rop) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0, width, height,
                pixels, &info, DIB_RGB_COLORS, rop);
}
}  // namespace

void DevicePixels(GrafPort* port, const Rect& dst, int32_t width, int32_t height,
                  const uint32_t* pixels, const uint8_t* mask) {
  HDC dc = Dc(port);
  if (!dc || width <= 0 || height <= 0) return;
  const RECT to = LogicalRect(port, dst, false);
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  if (!mask) {
    StretchPixels(dc, to, width, height, pixels, SRCCOPY);
  } else {
    // Masked: the drawn pixels are cleared to black first, then the image (black where
    // nothing is drawn) is added with OR.
    std::vector<uint32_t> holes(size_t(width) * size_t(height)), image(holes.size());
    for (size_t i = 0; i < holes.size(); ++i) {
      holes[i] = mask[i] ? 0x000000 : 0xFFFFFF;
      image[i] = mask[i] ? pixels[i] : 0x000000;
    }
    StretchPixels(dc, to, width, height, holes.data(), SRCAND);
    StretchPixels(dc, to, width, height, image.data(), SRCPAINT);
  }
  SetStretchBltMode(dc, oldMode);
}

// The PostScript pass-through escapes take a 16-bit count before the bytes.
void DevicePostScript(GrafPort* port, const char* text, int32_t length) {
  HDC dc = Dc(port);
  if (!dc || length <= 0 || length > 65535) return;
  std::vector<char> block(size_t(length) + 2);
  block[0] = char(length & 0xFF);
  block[1] = char((length >> 8) & 0xFF);
  std::copy(text, text + length, block.begin() + 2);
  int escape = POSTSCRIPT_PASSTHROUGH;
  if (ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, nullptr) <= 0)
    escape = PASSTHROUGH;
  ExtEscape(dc, escape, int(block.size()), block.data(), 0, nullptr);
}

bool DevicePatternList(const uint8_t** data, uint32_t* size) {
  auto module = static_cast<HMODULE>(GetZTToolsResourceInstance());
  if (!module) return false;
  HRSRC found = FindResourceA(module, "PAT#128", MAKEINTRESOURCEA(10));
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* p = loaded ? LockResource(loaded) : nullptr;
  if (!p) return false;
  *data = static_cast<const uint8_t*>(p);
  *size = SizeofResource(module, found);
  return true;
}

}  // namespace tb
