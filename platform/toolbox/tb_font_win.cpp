/*
 * Answers font questions through GDI. FontInstalled and FontFacts enumerate the faces of a name,
 * with Found or Collect writing the findings through the LPARAM pointer. MeasureText and
 * MeasureFont build a font in a memory device context, measure, and release both before returning.
 * A failed call returns false or -1 and leaves its output parameters unwritten, so callers can
 * fill in their own values.
 */
#include <windows.h>

#include <cstring>

#include "tb_font_seam.h"

namespace tb {
namespace {

int CALLBACK Found(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM seen) {
  *reinterpret_cast<bool*>(seen) = true;
  // Zero stops the enumeration, since one face is enough.
  return 0;
}

// What the faces of one name offer: the type of the first, and whether any is ANSI.
struct Facts {
  bool seen = false;
  DWORD type = 0;
  BYTE firstSet = ANSI_CHARSET;
  bool ansi = false;
};

// Goes on through every face, because the ANSI one may come after the first.
int CALLBACK Collect(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* f = reinterpret_cast<Facts*>(data);
  if (!f->seen) {
    f->seen = true;
    f->type = type;
    f->firstSet = font->lfCharSet;
  }
  if (font->lfCharSet == ANSI_CHARSET) f->ansi = true;
  return 1;
}

}  // namespace

bool FontFacts(const char* name, int16_t* type, uint8_t* charSet) {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  LOGFONTA lf{};
  // DEFAULT_CHARSET with a face name enumerates that face in each character set it offers, which
  // Collect needs.
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, name, LF_FACESIZE);
  Facts f;
  EnumFontFamiliesExA(dc, &lf, Collect, reinterpret_cast<LPARAM>(&f), 0);
  ReleaseDC(nullptr, dc);
  if (!f.seen) return false;
  if (f.type & TRUETYPE_FONTTYPE)
    *type = 1;
  else if (f.type & DEVICE_FONTTYPE)
    *type = 3;
  else if (f.type & RASTER_FONTTYPE)
    *type = 2;
  else
    *type = 0;
  *charSet = f.ansi ? uint8_t(ANSI_CHARSET) : uint8_t(f.firstSet);
  return true;
}

bool FontInstalled(const char* name) {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, name, LF_FACESIZE);
  bool seen = false;
  EnumFontFamiliesExA(dc, &lf, Found, reinterpret_cast<LPARAM>(&seen), 0);
  ReleaseDC(nullptr, dc);
  return seen;
}

int32_t MeasureText(const char* text, int32_t length, const char* fontName, int16_t size,
                    int16_t style) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return -1;
  // A negative height asks for the character height without internal leading: 12 points at 96 dots
  // per inch give -16.
  int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT font = CreateFontA(height, 0, 0, 0, (style & 1) ? FW_BOLD : FW_NORMAL, (style & 2) ? 1 : 0,
                           (style & 4) ? 1 : 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, fontName);
  // Without a font the context's default one is measured.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  BOOL ok = GetTextExtentPoint32A(dc, text, length, &extent);
  // A font still selected into a context cannot be deleted, so the old one goes back first.
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  DeleteDC(dc);
  return ok ? int32_t(extent.cx) : -1;
}

bool MeasureFont(const char* fontName, int16_t size, int16_t style, int16_t* ascent,
                 int16_t* descent, int16_t* leading, int16_t widths[256]) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  // The same font the drawing ports make (tb_port_win.cpp), so measure and drawing agree.
  int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT font = CreateFontA(height, 0, 0, 0, (style & 1) ? FW_BOLD : FW_NORMAL, (style & 2) ? 1 : 0,
                           (style & 4) ? 1 : 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, fontName);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  BOOL ok = GetTextMetricsA(dc, &metrics);
  INT each[256] = {};
  if (ok) ok = GetCharWidth32A(dc, 0, 255, each);
  if (old) SelectObject(dc, old);
  if (font) DeleteObject(font);
  DeleteDC(dc);
  if (!ok) return false;
  *ascent = int16_t(metrics.tmAscent);
  *descent = int16_t(metrics.tmDescent);
  *leading = int16_t(metrics.tmExternalLeading);
  // Widths are clamped to 0 through 32767 to fit the 16-bit table.
  for (int i = 0; i < 256; ++i) widths[i] = int16_t(each[i] < 0 ? 0 : each[i] > 32767 ? 32767 : each[i]);
  return true;
}

}  // namespace tb
