/*
 * Computes the grid, cell size and colours of the palette menus, and the sizes used for line-width
 * bars and list pop-up items. A build routine refreshes PaletteCellSize, tops the menu up with
 * placeholders and only then lays out the grid, since the layout addresses items by number. The
 * measuring and drawing handlers later read the same PaletteCellSize.
 */
#include "palette_menus.h"

#include "pending_services.h"
#include "tb_desktop.h"

int16_t PaletteCellSize = 13;

int16_t PaletteCellSizeForDpi(int16_t dpi) { return dpi > 96 ? 17 : 13; }

void SetPaletteCellSize() { PaletteCellSize = PaletteCellSizeForDpi(ML_ScreenDpi()); }

Boolean IsPatternMenu(int16_t id) { return id == 17 || id == 29 || id == 31; }
Boolean IsColorMenu(int16_t id) { return id == 18 || id == 28 || id == 30; }

// The result counts from 0: with 8 rows and 8 columns, item 10 is second in the second column, 1 +
// 8 * 1 = 9.
int16_t PaletteMenuPosition(int16_t item, int16_t rows, int16_t columns) {
  if (item < 1 || rows < 1 || columns < 1) return -1;
  return int16_t((item - 1) / columns + rows * ((item - 1) % columns));
}

Boolean PaletteItemStartsColumn(int16_t item, int16_t columns) {
  return item > 1 && item <= columns;
}

Boolean PaletteItemEndsToolboxColumn(int16_t item, int16_t rows, int16_t count) {
  return rows > 0 && item % rows == 0 && item < count;
}

void LayoutPaletteMenu(int16_t count, int16_t rows, MenuHandle menu, int16_t columns) {
  if (!menu) return;
  for (int16_t item = 1; item <= count; ++item) {
    ML_PlaceOwnerDrawnItem(menu, item, PaletteMenuPosition(item, rows, columns),
                           PaletteItemStartsColumn(item, columns));
    // The two column marks fall on different items: in the 4 by 4 grid items 2 to 4 start shown
    // columns, while 4, 8 and 12 end toolbox columns.
    ML_SetItemColumnBreak(menu, item, PaletteItemEndsToolboxColumn(item, rows, count));
    SetCustomPopup(menu, item, false);
  }
}

namespace {
// Items already there count towards upTo, so a second build appends nothing.
void AppendPlaceholders(MenuHandle menu, int16_t upTo) {
  static const unsigned char kPlaceholder[] = {1, 'x'};
  while (CountMItems(menu) < upTo) M_AppendMenu(menu, kPlaceholder);
}
}  // namespace

void BuildPatternPaletteMenu(MenuHandle menu) {
  SetPaletteCellSize();
  if (!menu) return;
  AppendPlaceholders(menu, 64);
  LayoutPaletteMenu(64, 8, menu, 8);
}

void BuildColorPaletteMenu(MenuHandle menu) {
  SetPaletteCellSize();
  if (!menu) return;
  int16_t count = PaletteMenuColorCount();
  if (count > 88) count = 88;
  if (count < 16) return;
  // Between 16 and 87 colours the display gets the 16-colour grid.
  if (count < 88) count = 16;
  AppendPlaceholders(menu, count);
  if (count == 88)
    LayoutPaletteMenu(88, 8, menu, 11);
  else
    LayoutPaletteMenu(16, 4, menu, 4);
}

uint32_t PaletteCellColor(int16_t cell) {
  // The high byte is cleared first because it holds the COLORREF type; 0x02 there makes Windows
  // match the colour in the selected palette.
  uint32_t rgb = PaletteItemColor(cell) & 0x00FFFFFFu;
  return PaletteMenuColorCount() >= 88 ? rgb | 0x02000000u : rgb;
}

int16_t LeadingPoints(ConstStr255Param text) {
  int16_t points = 0;
  // "12 pt" gives 1, then 1 * 10 + 2 = 12.
  for (int i = 1; i <= text[0] && i <= 2 && text[i] >= '0' && text[i] <= '9'; ++i)
    points = int16_t(points * 10 + (text[i] - '0'));
  return points;
}

int16_t LineWidthBarHeight(int16_t points, int16_t dpi, Boolean expand) {
  if (points <= 0) return 0;
  if (!expand || dpi <= 0) return points;
  // Adding 36, half of 72, rounds to nearest: 2 points at 96 dpi give 228 / 72 = 3.
  return int16_t((int32_t(points) * dpi + 36) / 72);
}

namespace {
// Stays in force for later pop-ups until it is set again.
int16_t gListPopupMinimumWidth = 0;
}  // namespace

int16_t ListPopupItemWidth(int16_t textWidth, int16_t leftMargin, int16_t minimumWidth) {
  const int32_t width = 2 * int32_t(leftMargin) + textWidth;
  return int16_t(width > minimumWidth ? width : minimumWidth);
}

int16_t ListPopupItemHeight(int16_t lineHeight, int16_t checkHeight) {
  return lineHeight > checkHeight ? lineHeight : checkHeight;
}

void SetListPopupMinimumWidth(int16_t width) { gListPopupMinimumWidth = width > 0 ? width : 0; }

int16_t ListPopupMinimumWidth() { return gListPopupMinimumWidth; }
