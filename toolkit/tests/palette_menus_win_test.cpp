// Under Wine: the palette menus' Windows menus (positions, column breaks, owner-drawn
// cells that keep their place when checked), the cell measure, and the pixels each
// colour and pattern cell paints, against the resource library's own tables read here.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw_control_sheet.h"
#include "menu_state.h"
#include "palette_menus.h"
#include "tb_fonts.h"
#include "tb_resources.h"
#include "toolkit_fakes.h"

namespace {

// Loads the resource library, hands it to the toolkit and reads the same tables directly, so the
// painted pixels can be compared with the data. The fakes stand in for the display's palette, and
// each case picks its colours with ShowColours before it builds or draws a menu.
class PaletteMenusWin : public ::testing::Test {
 protected:
  HMODULE library = nullptr;
  std::vector<COLORREF> clut500, clut501;
  // The bytes of pltx16 are indexes into clut500, not colours. They choose the 16 entries a
  // smaller palette shows.
  std::vector<uint8_t> pltx16, patterns;
  void SetUp() override {
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr) << "ZTRSRC.dll beside the test";
    SetZTToolsResourceInstance(library);
    clut500 = LibraryClut(library, "CLUT500");
    clut501 = LibraryClut(library, "CLUT501");
    pltx16 = LibraryData(library, "PLTX16");
    patterns = LibraryData(library, "PAT#128");
    ASSERT_EQ(clut500.size(), 88u);
    ASSERT_EQ(clut501.size(), 16u);
    ASSERT_EQ(pltx16.size(), 16u);
    // Two bytes come before the 64 patterns of 8 bytes each, so pattern n starts at 2 + (n - 1) *
    // 8.
    ASSERT_EQ(patterns.size(), 2u + 64u * 8u);
  }
  // The toolkit gives up the library before it is freed, so it isn't left with the handle of an
  // unloaded module. The fakes go back to 8 colours and an empty list for the next case.
  void TearDown() override {
    fakes::PaletteColorCount() = 8;
    fakes::PaletteColors().clear();
    SetZTToolsResourceInstance(nullptr);
    FreeLibrary(library);
  }
  // The shell's palette as a display of that many colours shows it.
  void ShowColours(int16_t count) {
    // From 88 colours up the whole of clut500 is shown; any smaller count, 8 included, fills the
    // list with the 16 entries pltx16 picks.
    fakes::PaletteColorCount() = count;
    std::vector<uint32_t>& colours = fakes::PaletteColors();
    colours.clear();
    if (count >= 88)
      colours.assign(clut500.begin(), clut500.end());
    else
      for (uint8_t index : pltx16) colours.push_back(clut500[index]);
  }
  MenuHandle ColourMenu() {
    // The length byte is a separate literal because a hex escape takes in every hex digit after
    // it: "\x05Black" would start with the single character 0x5B.
    MenuHandle m = ML_NewMenu(kColorMenuId, reinterpret_cast<const unsigned char*>("\x06" "Colour"));
    for (const char* n : {"\x05" "Black", "\x03" "Red", "\x05" "Green", "\x04" "Blue",
                          "\x04" "Cyan", "\x07" "Magenta", "\x06" "Yellow", "\x05" "White"})
      M_AppendMenu(m, reinterpret_cast<const unsigned char*>(n));
    return m;
  }
};

// One grid to check; items equals rows * columns, so no position stays empty.
struct Grid {
  int16_t colours, items, rows, columns;
};

TEST_F(PaletteMenusWin, CellsStandInTheirColumnsWithBreaksAtEachColumnTop) {
  for (const Grid& g : {Grid{88, 88, 8, 11}, Grid{16, 16, 4, 4}}) {
    ShowColours(g.colours);
    MenuHandle m = ColourMenu();
    BuildColorPaletteMenu(m);
    HMENU h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GetMenuItemCount(h), g.items);
    for (int p = 0; p < g.items; ++p) {
      int row = p % g.rows, column = p / g.rows;
      // In the 88-colour grid, position 9 is row 1, column 1, which gives item 1 * 11 + 1 + 1 =
      // 13.
      UINT item = UINT(row * g.columns + column + 1);  // the grid is filled row by row
      // The command id carries the menu id in its high byte and the item number in its low byte.
      // It is the item's number, not its position, so a choice means the same whatever the layout.
      EXPECT_EQ(GetMenuItemID(h, p), UINT(kColorMenuId) * 256 + item) << "position " << p;
      UINT state = GetMenuState(h, UINT(p), MF_BYPOSITION);
      EXPECT_TRUE(state & MF_OWNERDRAW) << p;
      // The first column needs no break, as the menu opens with it.
      EXPECT_EQ(bool(state & MF_MENUBREAK), row == 0 && column > 0) << p;
    }
    // A check changes the state of the cell, not its place or its drawing.
    CheckOnlyMenuItem(m, 13);
    // Item 13 stands at position 9 in the 8 by 11 grid and at position 3 in the 4 by 4 grid.
    int at = PaletteMenuPosition(13, g.rows, g.columns);
    UINT state = GetMenuState(h, UINT(at), MF_BYPOSITION);
    EXPECT_TRUE(state & MF_CHECKED);
    EXPECT_TRUE(state & MF_OWNERDRAW);
    EXPECT_EQ(GetMenuItemID(h, at), UINT(kColorMenuId) * 256 + 13);
    M_DisposeMenu(m);
  }
}

// The pattern menu's eight columns: each later column's top carries the break, and the
// toolbox's own column ends are marked at every eighth item but the last.
TEST_F(PaletteMenusWin, PatternColumnsBreakAtEachColumnTop) {
  // An octal escape ends after three digits, so the P can follow the length directly.
  MenuHandle m = ML_NewMenu(kPatternMenuId, reinterpret_cast<const unsigned char*>("\001P"));
  BuildPatternPaletteMenu(m);
  HMENU h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetMenuItemCount(h), 64);
  for (int p = 0; p < 64; ++p) {
    MENUITEMINFOA info{};
    // Windows checks cbSize to know the structure's version, so it must be set before the call.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoA(h, UINT(p), TRUE, &info));
    const int row = p % 8, column = p / 8;
    EXPECT_EQ(info.wID, UINT(kPatternMenuId) * 256 + UINT(row * 8 + column + 1)) << p;
    EXPECT_EQ(bool(info.fType & MFT_MENUBREAK), row == 0 && column > 0) << p;
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << p;
  }
  // The two kinds of break fall on different items. Windows has them on the column tops, items 2
  // to 8, whereas the toolbox marks the column ends in item order, 8, 16 and so on up to 56.
  for (int16_t i = 1; i <= 64; ++i)
    EXPECT_EQ(bool(ML_IsItemColumnBreak(m, i)), i % 8 == 0 && i < 64) << i;
  M_DisposeMenu(m);
}

TEST_F(PaletteMenusWin, EightColourDisplaysKeepTheTextItems) {
  ShowColours(8);
  MenuHandle m = ColourMenu();
  BuildColorPaletteMenu(m);
  HMENU h = static_cast<HMENU>(ML_GetMenuWindowsHandle(m));
  ASSERT_EQ(GetMenuItemCount(h), 8);
  char text[32] = {};
  // The names must survive the build here, since the items are drawn by the system as text.
  GetMenuStringA(h, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Black");
  EXPECT_FALSE(GetMenuState(h, 0, MF_BYPOSITION) & MF_OWNERDRAW);
  M_DisposeMenu(m);
}

// The high byte of the id selects the menu, and ids the handler doesn't own must be refused so
// that the window procedure can pass them on. Menu 254 is refused here, where it comes without
// item data; the cases below give it a text and it is accepted.
TEST_F(PaletteMenusWin, CellsMeasureTheirSidePlusFour) {
  struct Case {
    int16_t dpiCell;
    UINT id;
    bool owned;
  } cases[] = {{13, 18 * 256 + 5, true}, {17, 17 * 256 + 64, true}, {13, 30 * 256 + 1, true},
               {13, 0x8000 | 0x123, false}, {13, 254 * 256 + 1, false}, {13, 16 * 256 + 2, false}};
  for (const Case& c : cases) {
    PaletteCellSize = c.dpiCell;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = c.id;
    EXPECT_EQ(bool(MeasureOwnerDrawnMenuItem(&mis)), c.owned) << c.id;
    if (!c.owned) continue;
    EXPECT_EQ(mis.itemHeight, UINT(c.dpiCell + 4)) << c.id;
    // Windows adds the check mark's width to an owner-drawn item, so the handler takes it off
    // first. The field is unsigned; the cast lets the comparison hold even if the mark is wider
    // than the cell.
    EXPECT_EQ(int(mis.itemWidth), c.dpiCell + 4 - GetSystemMetrics(SM_CXMENUCHECK)) << c.id;
  }
  // The sizes above were set by hand, so the global is worked out again from the screen's
  // resolution.
  SetPaletteCellSize();
}

// A 32-bit canvas to draw one cell into.
struct Canvas {
  static constexpr int kSide = 40;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ old = nullptr;
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    // A negative height makes the bitmap top-down, so row y starts at y * kSide in the bits. At 32
    // bits a pixel the rows have no padding.
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The bitmap that was selected before is kept, because ours can't be deleted while the device
    // context still holds it.
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const {
    // The bitmap stores a pixel as 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue are
    // picked apart and put together again.
    uint32_t p = static_cast<const uint32_t*>(bits)[y * kSide + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  void Draw(UINT id, UINT state = 0) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.itemState = state;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 30, 30};
    // A failed ASSERT leaves only this function; the calling case carries on with its pixel
    // checks.
    ASSERT_TRUE(DrawOwnerDrawnMenuItem(&dis));
  }
};

TEST_F(PaletteMenusWin, ColourCellsPaintTheTableColours) {
  PaletteCellSize = 13;
  // The cell's inside starts 2 pixels in, so its centre is 2 + 6 = 8.
  const int centre = 2 + 13 / 2;
  for (int16_t count : {int16_t(88), int16_t(16)}) {
    ShowColours(count);
    // For 16 colours the expected values come from clut501, although the fake shows entries of
    // clut500.
    const std::vector<COLORREF>& table = count >= 88 ? clut500 : clut501;
    for (size_t i = 0; i < table.size(); ++i) {
      // A new canvas for each cell keeps the colour of the previous one from passing for this one.
      Canvas canvas;
      canvas.Draw(UINT(kColorMenuId) * 256 + UINT(i + 1));
      EXPECT_EQ(canvas.At(centre, centre), table[i]) << count << " colours, cell " << i + 1;
    }
  }
  // Spot checks copied from the colour table by hand.
  EXPECT_EQ(clut500[0], RGB(0xFF, 0xFF, 0xFF));
  // Index 35 is item 36, the cell that ASelectedCellIsFramed draws.
  EXPECT_EQ(clut500[35], RGB(0xFF, 0x00, 0x00));
  EXPECT_EQ(clut501[10], RGB(0x00, 0x00, 0xFF));
}

TEST_F(PaletteMenusWin, PatternCellsPaintTheirPatternBits) {
  PaletteCellSize = 13;
  for (UINT item : {3u, 9u, 40u, 64u}) {
    Canvas canvas;
    canvas.Draw(UINT(kPatternMenuId) * 256 + item);
    const uint8_t* pat = patterns.data() + 2 + (item - 1) * 8;
    // The inside of a 13-pixel cell runs from 2 to 14 in both directions.
    for (int y = 2; y < 15; ++y)
      for (int x = 2; x < 15; ++x) {
        // The pattern is anchored to the canvas origin, not to the cell's corner, and the high bit
        // is the leftmost pixel. At x = 2 bit 5 counts, and at x = 8 the pattern starts again with
        // bit 7.
        bool set = (pat[y % 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(canvas.At(x, y), set ? RGB(0, 0, 0) : RGB(255, 255, 255))
            << "pattern " << item << " at " << x << "," << y;
      }
  }
}

TEST_F(PaletteMenusWin, ASelectedCellIsFramed) {
  PaletteCellSize = 13;
  ShowColours(88);
  Canvas plain, selected;
  plain.Draw(UINT(kColorMenuId) * 256 + 36);
  selected.Draw(UINT(kColorMenuId) * 256 + 36, ODS_SELECTED);
  EXPECT_NE(plain.At(0, 8), RGB(0, 0, 0));
  // Along the middle row, the frame is black at 0 to 2 and white at 3, and the cell's colour still
  // shows at its centre. Pixel 2 belongs to the cell when it isn't selected, so the frame covers
  // the cell's edge.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(selected.At(i, 8), RGB(0, 0, 0)) << i;
  EXPECT_EQ(selected.At(3, 8), RGB(255, 255, 255));
  EXPECT_EQ(selected.At(8, 8), clut500[35]);
}

// The line widths: the library's menu 16 with its bars, measured and drawn.
struct WideCanvas {
  // Wide enough for a whole line of text or a bar; kWidth is also the row length that At uses to
  // find a pixel.
  static constexpr int kWidth = 240, kHeight = 40;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ old = nullptr;
  WideCanvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~WideCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const {
    uint32_t p = static_cast<const uint32_t*>(bits)[y * kWidth + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Rows of column x, down to height, in the menu text colour.
  int InkRows(int x, int height) const {
    int rows = 0;
    // The second bound keeps an item taller than the canvas from reading past the bits.
    for (int y = 0; y < height && y < kHeight; ++y) rows += At(x, y) == GetSysColor(COLOR_MENUTEXT);
    return rows;
  }
};

TEST_F(PaletteMenusWin, LineWidthItemsShowBarsAsHighAsTheirWidth) {
  // Expanded bars follow the screen's dpi: item 10 has 8 rows plain and 8 * 96 / 72 = 10.67,
  // rounded to 11, when expanded. This is why the resolution is asserted first.
  struct Case {
    int16_t item;
    Boolean expand;
    int bar;
  } cases[] = {{3, 0, 1}, {4, 0, 2}, {10, 0, 8}, {11, 0, 12}, {10, 1, 11}, {6, 1, 5}};
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(dpi, 96) << "the expanded cases assume a 96-dpi screen";
  for (const Case& c : cases) {
    MenuHandle m = ML_GetMenu(kLineWidthMenuId);
    ASSERT_NE(m, nullptr);
    // The build makes the pictures that measuring and drawing rely on, so it must come before
    // both.
    BuildLineWidthMenu(m, c.expand);
    const UINT id = UINT(kLineWidthMenuId) * 256 + UINT(c.item);
    EXPECT_TRUE(ML_IsItemOwnerDrawn(m, c.item));
    EXPECT_TRUE(ML_IsCustomPopup(m, c.item));
    // Item 2 isn't turned into a picture, so the system draws it.
    EXPECT_FALSE(ML_IsItemOwnerDrawn(m, 2));
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = id;
    ASSERT_TRUE(MeasureOwnerDrawnMenuItem(&mis));
    int16_t w = 0, h = 0;
    ASSERT_NE(LineWidthItemBitmap(c.item, &w, &h), nullptr);
    // The measured width is that of the picture itself; unlike the colour cells, nothing is taken
    // off for the check mark.
    EXPECT_EQ(mis.itemWidth, UINT(w));
    EXPECT_EQ(mis.itemHeight, UINT(h));
    // The picture must fit on the canvas, or the pixel checks would see only part of it.
    ASSERT_LT(w, WideCanvas::kWidth);
    WideCanvas canvas;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = id;
    dis.hDC = canvas.dc;
    dis.rcItem = RECT{0, 0, WideCanvas::kWidth, h};
    ASSERT_TRUE(DrawOwnerDrawnMenuItem(&dis));
    // The bar starts past the check mark's space; its middle column shows its height.
    const int barColumn = GetSystemMetrics(SM_CXMENUCHECK) + 3;
    EXPECT_EQ(canvas.InkRows(barColumn, h), c.bar) << "item " << c.item << " expand " << int(c.expand);
    // The top row is still menu background, so the rows counted are the bar's own and not a filled
    // item.
    EXPECT_EQ(canvas.At(barColumn, 0), GetSysColor(COLOR_MENU));
    // Nothing of the bar in the check mark's space of an unchecked item.
    EXPECT_EQ(canvas.InkRows(GetSystemMetrics(SM_CXMENUCHECK) / 2, h), 0);
    // The pictures are released after each case, as the next one builds them again with its own
    // expand setting.
    DisposeLineWidthMenu();
    M_DisposeMenu(m);
  }
  // With the pictures gone, items are no longer this handler's.
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  // Item 11 was accepted while its picture existed, so a refusal now can only come from the
  // disposal.
  mis.itemID = UINT(kLineWidthMenuId) * 256 + 11;
  EXPECT_FALSE(MeasureOwnerDrawnMenuItem(&mis));
}

TEST_F(PaletteMenusWin, ACheckedLineWidthShowsItsMark) {
  MenuHandle m = ML_GetMenu(kLineWidthMenuId);
  ASSERT_NE(m, nullptr);
  BuildLineWidthMenu(m);
  int16_t w = 0, h = 0;
  ASSERT_NE(LineWidthItemBitmap(5, &w, &h), nullptr);
  WideCanvas canvas;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = UINT(kLineWidthMenuId) * 256 + 5;
  dis.itemState = ODS_CHECKED;
  dis.hDC = canvas.dc;
  dis.rcItem = RECT{0, 0, WideCanvas::kWidth, h};
  ASSERT_TRUE(DrawOwnerDrawnMenuItem(&dis));
  int ink = 0;
  // The whole width of the mark is summed, as its shape depends on the system. The same space must
  // hold no ink in the middle column of an unchecked item.
  for (int x = 0; x < GetSystemMetrics(SM_CXMENUCHECK); ++x) ink += canvas.InkRows(x, h);
  EXPECT_GT(ink, 4);
  DisposeLineWidthMenu();
  M_DisposeMenu(m);
}

TEST_F(PaletteMenusWin, ListPopupTextItemsMeasureTheirTextAndTheFieldsWidth) {
  static const char kText[] = "Apples and pears";
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  HDC dc = CreateCompatibleDC(nullptr);
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  // The expected width is measured here in the system's menu font, which the items use when their
  // menu has no font of its own.
  HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32A(dc, kText, int(sizeof kText - 1), &size);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  // An id below 256 has no menu number in its high byte, yet with a text as item data it is
  // measured by the same rule as menu 254.
  for (UINT id : {UINT(254 * 256 + 3), UINT(7)}) {
    for (int16_t minimum : {int16_t(0), int16_t(400)}) {
      SetListPopupMinimumWidth(minimum);
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_MENU;
      mis.itemID = id;
      // The item data is a pointer to the text, so the text has to stay valid for as long as the
      // item is measured and drawn.
      mis.itemData = reinterpret_cast<ULONG_PTR>(kText);
      ASSERT_TRUE(MeasureOwnerDrawnMenuItem(&mis)) << id;
      const int wanted = std::max<int>(2 * check + size.cx, minimum);
      // The handler reports the wanted width less one check mark, which Windows adds back. The
      // minimum therefore applies to the finished width, not to the reported one.
      EXPECT_EQ(int(mis.itemWidth) + check, wanted) << id << " minimum " << minimum;
      EXPECT_GE(int(mis.itemHeight), GetSystemMetrics(SM_CYMENUCHECK));
    }
  }
  SetListPopupMinimumWidth(0);
  // Drawn: the highlight behind a selected item, its text in the highlight's text colour.
  WideCanvas canvas;
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_MENU;
  dis.itemID = 254 * 256 + 3;
  dis.itemState = ODS_SELECTED;
  dis.itemData = reinterpret_cast<ULONG_PTR>(kText);
  dis.hDC = canvas.dc;
  dis.rcItem = RECT{0, 0, WideCanvas::kWidth, 20};
  ASSERT_TRUE(DrawOwnerDrawnMenuItem(&dis));
  EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_HIGHLIGHT));
  int ink = 0;
  // The text starts one check mark's width in, and the loop below shows that the margin before it
  // holds only the highlight.
  for (int x = check; x < check + size.cx; ++x)
    for (int y = 0; y < 20; ++y) ink += canvas.At(x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
  EXPECT_GT(ink, 20);
  for (int x = 0; x < check; ++x)
    for (int y = 0; y < 20; ++y) EXPECT_EQ(canvas.At(x, y), GetSysColor(COLOR_HIGHLIGHT));
}

// The rows between the highest and the lowest pixel of the menu's text colour.
int InkExtent(const WideCanvas& canvas) {
  // -1 means no ink has been found. The first hit fixes top and later ones move bottom, so ink on
  // rows 5 to 9 gives 5, both ends counted.
  int top = -1, bottom = -1;
  for (int y = 0; y < WideCanvas::kHeight; ++y)
    for (int x = 0; x < WideCanvas::kWidth; ++x)
      if (canvas.At(x, y) == GetSysColor(COLOR_MENUTEXT)) {
        if (top < 0) top = y;
        bottom = y;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

// A field's pop-up menu (254) carries the field's font: its items are measured and drawn in
// it, and the menu keeps the font; without one the system's menu font draws them.
TEST_F(PaletteMenusWin, AFieldsPopUpItemsAreMeasuredAndDrawnInTheMenusFont) {
  static const char kText[] = "WWW";
  MenuHandle m = ML_NewMenu(kListPopupMenuId, reinterpret_cast<const unsigned char*>("\0"));
  // The handler gets only an item id and finds the font through the menu's number, so the menu
  // must be in the menu list before it is measured.
  M_InsertMenu(m, -1);
  // The length is octal 013, which is 11; a hex escape would take in the C of the name.
  const unsigned char courier[] = "\013Courier New";
  int16_t number = 0;
  GetFNum(courier, &number);
  ML_SetMenuFont(m, number, 20, 0);
  ASSERT_NE(ML_GetMenuFont(m), nullptr);
  // The oracle: the same face and size made here.
  HDC screen = GetDC(nullptr);
  // A negative height asks for the size of the characters without internal leading. 20 points at
  // 96 dpi is 26.67 and gives -27.
  const int height = -MulDiv(20, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  HFONT own = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                          "Courier New");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, own);
  SIZE size{};
  GetTextExtentPoint32A(dc, kText, 3, &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(own);
  DeleteDC(dc);
  const int check = GetSystemMetrics(SM_CXMENUCHECK);
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_MENU;
  mis.itemID = UINT(kListPopupMenuId) * 256 + 1;
  mis.itemData = reinterpret_cast<ULONG_PTR>(kText);
  ASSERT_TRUE(MeasureOwnerDrawnMenuItem(&mis));
  EXPECT_EQ(int(mis.itemWidth) + check, 2 * check + size.cx);
  // A line takes the face's height plus its external leading, but never less than the check mark's
  // height.
  EXPECT_EQ(int(mis.itemHeight),
            std::max<int>(tm.tmHeight + tm.tmExternalLeading, GetSystemMetrics(SM_CYMENUCHECK)));
  auto draw = [&](WideCanvas& canvas) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = UINT(kListPopupMenuId) * 256 + 1;
    dis.itemData = reinterpret_cast<ULONG_PTR>(kText);
    dis.hDC = canvas.dc;
    dis.rcItem = RECT{0, 0, WideCanvas::kWidth, WideCanvas::kHeight};
    ASSERT_TRUE(DrawOwnerDrawnMenuItem(&dis));
  };
  WideCanvas big;
  draw(big);
  LOGFONTA lf{};
  // GetObject fills the structure only for a live font, so this fails if drawing deleted the
  // menu's font instead of just deselecting it.
  EXPECT_EQ(GetObjectA(static_cast<HFONT>(ML_GetMenuFont(m)), sizeof lf, &lf), int(sizeof lf))
      << "the menu's font outlives the drawing";
  // Zeros take the font away from the menu, so the second drawing falls back to the system's menu
  // font.
  ML_SetMenuFont(m, 0, 0, 0);
  WideCanvas plain;
  draw(plain);
  const int bigInk = InkExtent(big), plainInk = InkExtent(plain);
  EXPECT_GT(plainInk, 3);
  // Capitals reach about the ascent less the internal leading; 3 rows are allowed for the
  // difference between faces and rendering.
  EXPECT_GE(bigInk, tm.tmAscent - tm.tmInternalLeading - 3) << "capitals as tall as the face's";
  EXPECT_GT(bigInk, plainInk + 5);
  // The menu leaves the menu list before it is disposed of, so the list doesn't keep a menu that
  // is gone.
  ML_DeleteMenu(kListPopupMenuId);
  M_DisposeMenu(m);
}

}  // namespace
