// The line-width menu's pictures: for items 3 on, a black bar as high as the item's width
// and as long as the wider of the texts of items 1 and 2, then the item's text, in the menu
// font on white. Built once; the menu's items show them (the toolbox's item pictures).
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "palette_menus.h"
#include "tb_text.h"
#include "tb_desktop.h"

namespace {

constexpr int kTextGap = 5;

struct LineWidthPicture {
  HBITMAP bitmap = nullptr;
  int16_t width = 0, height = 0;
};

// Item n's picture at index n - 1; items 1 and 2 have none.
std::vector<LineWidthPicture> gPictures;

// The caller owns the font and must delete it.
HFONT MenuFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return CreateFontIndirectA(&metrics.lfMenuFont);
  LOGFONTA font{};
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height without internal leading. At 96 dots per inch,
  // 8 × 96 ÷ 72 is 10.67, rounded to 11, so the height is -11.
  font.lfHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  font.lfWeight = FW_NORMAL;
  lstrcpyA(font.lfFaceName, "MS Sans Serif");
  return CreateFontIndirectA(&font);
}

std::string ItemText(MenuHandle menu, int16_t item) {
  Str255 text;
  GetItem(menu, item, text);
  std::string shown(reinterpret_cast<const char*>(text + 1), text[0]);
  // The text is converted in place, so its length stays the same.
  MapText(shown.data(), int32_t(shown.size()), kMapMacToWindows);
  return shown;
}

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

}  // namespace

// From here until the next build LineWidthItemBitmap gives null for every item.
void DisposeLineWidthMenu() {
  for (LineWidthPicture& p : gPictures)
    if (p.bitmap) DeleteObject(p.bitmap);
  gPictures.clear();
}

void BuildLineWidthMenu(MenuHandle menu, Boolean expand) {
  if (!menu) return;
  // The old pictures go even when the menu has fewer than three items and gets no new ones.
  DisposeLineWidthMenu();
  const int16_t count = CountMItems(menu);
  if (count < 3) return;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HFONT font = MenuFont();
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The two extra pixels leave a row above the text, which is drawn at 1, and one below it.
  const int height = metrics.tmHeight + metrics.tmExternalLeading + 2;
  const int barLength = std::max(TextWidth(dc, ItemText(menu, 1)), TextWidth(dc, ItemText(menu, 2)));
  const int16_t dpi = ML_ScreenDpi();
  // Every item gets a place, so index item - 1 holds even where there is no bitmap.
  gPictures.assign(size_t(count), LineWidthPicture{});
  for (int16_t item = 3; item <= count; ++item) {
    const std::string text = ItemText(menu, item);
    Str255 raw;
    GetItem(menu, item, raw);
    const int width = barLength + kTextGap + TextWidth(dc, text);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    if (!bitmap) continue;
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int bar = LineWidthBarHeight(LeadingPoints(raw), dpi, expand);
    // A bar higher than the picture is cut to fit. In a height of 18, a bar of 5 runs from 6 to
    // 11, and one of 30 becomes 18 and fills it.
    if (bar > height) bar = height;
    const int top = (height - bar) / 2;
    const RECT barRect{0, top, barLength, top + bar};
    FillRect(dc, &barRect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, barLength + kTextGap, 1, text.c_str(), int(text.size()));
    // A bitmap can be selected into only one device context at a time, so it is released before
    // the menu gets it.
    SelectObject(dc, oldBitmap);
    gPictures[size_t(item - 1)] = LineWidthPicture{bitmap, int16_t(width), int16_t(height)};
    SetItemBitmap(menu, item, bitmap);
    ToggleItemBitmap(menu, item, true);
    SetCustomPopup(menu, item, true);
  }
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  DeleteDC(dc);
}

// The bitmap still belongs to this module: callers must not delete it or keep it past the next
// build or disposal. When null is returned, width and height are left untouched.
void* LineWidthItemBitmap(int16_t item, int16_t* width, int16_t* height) {
  if (item < 1 || size_t(item) > gPictures.size() || !gPictures[size_t(item - 1)].bitmap)
    return nullptr;
  const LineWidthPicture& p = gPictures[size_t(item - 1)];
  if (width) *width = p.width;
  if (height) *height = p.height;
  return p.bitmap;
}
