// The colour and pattern menus as palettes of small owner-drawn cells in a grid, and the
// handlers of WM_MEASUREITEM and WM_DRAWITEM for the program's menus.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

constexpr int16_t kLineWidthMenuId = 16;
constexpr int16_t kPatternMenuId = 17;
constexpr int16_t kColorMenuId = 18;
// Text items of the program's list pop-ups (their texts are the items of menu 254).
constexpr int16_t kListPopupMenuId = 254;

// Cell side: 17 pixels above 96 dots per inch (large images), else 13; a menu cell
// takes the side + 4 each way.
int16_t PaletteCellSizeForDpi(int16_t dpi);
extern int16_t PaletteCellSize;
void SetPaletteCellSize();  // from the screen's resolution

Boolean IsPatternMenu(int16_t menuId);  // 17, 29, 31
Boolean IsColorMenu(int16_t menuId);    // 18, 28, 30

// Position in the shown menu of item (1-based) of a grid filled row by row, shown
// column by column: ((item - 1) div columns) + rows * ((item - 1) mod columns).
int16_t PaletteMenuPosition(int16_t item, int16_t rows, int16_t columns);
// The item that stands at the top of a column after the first (it carries the break).
Boolean PaletteItemStartsColumn(int16_t item, int16_t columns);
// The toolbox's own pop-up takes the items column by column in their order: an item that
// is a multiple of the rows, except the last, ends its column there.
Boolean PaletteItemEndsToolboxColumn(int16_t item, int16_t rows, int16_t count);
// Makes items 1 to count owner-drawn cells at their grid positions (command id
// menu id * 256 + item), marks the toolbox's column ends and clears their custom pop-up
// flags.
void LayoutPaletteMenu(int16_t count, int16_t rows, MenuHandle menu, int16_t columns);
// 64 cells in 8 columns of 8.
void BuildPatternPaletteMenu(MenuHandle menu);
// 88 cells in 11 columns of 8, or 16 in 4 of 4, by the colours the display shows; with
// fewer than 16 the menu keeps its eight text items. The menu's own items come first.
void BuildColorPaletteMenu(MenuHandle menu);
// The line-width menu's items 3 on show a bar as high as their width beside their text.
// The width in points that an item's text begins with (one or two digits); 0 for none.
int16_t LeadingPoints(ConstStr255Param text);
// The bar's height in pixels: the points, or with expand points x dpi / 72 rounded.
int16_t LineWidthBarHeight(int16_t points, int16_t dpi, Boolean expand);
// Windows only (line_width_menu.cpp): builds the bar pictures once (in the menu font)
// and makes items 3 to the last owner-drawn in their places; expand scales the bars by
// the screen's resolution. DisposeLineWidthMenu frees the pictures (the menu stays).
void BuildLineWidthMenu(MenuHandle menu, Boolean expand = false);
void DisposeLineWidthMenu();
// The picture of item (nil: none) and its size; the drawing and measure of the items.
void* LineWidthItemBitmap(int16_t item, int16_t* width, int16_t* height);

// Text items of the list pop-ups (menus 0 and 254): the width is twice the left margin
// plus the text's, at least the minimum (the width of the frame of the field being
// edited, set by its owner before the pop-up; 0 none); the height the larger of the
// font's line and the check mark.
int16_t ListPopupItemWidth(int16_t textWidth, int16_t leftMargin, int16_t minimumWidth);
int16_t ListPopupItemHeight(int16_t lineHeight, int16_t checkHeight);
void SetListPopupMinimumWidth(int16_t width);
int16_t ListPopupMinimumWidth();

// The COLORREF of colour cell (1-based): palette-relative on displays with 88 colours.
uint32_t PaletteCellColor(int16_t cell);

// Windows only (palette_menu_items.cpp): measureItem is a MEASUREITEMSTRUCT, drawItem a
// DRAWITEMSTRUCT of a menu; false for items these handlers do not own (those of the
// toolbox's own menus, list pop-up items without text, and items 1 and 2 of the line
// widths). A list pop-up item's data is its NUL-terminated text.
Boolean MeasureOwnerDrawnMenuItem(void* measureItem);
Boolean DrawOwnerDrawnMenuItem(void* drawItem);
