// The palette menus' grid: where each cell goes, which cell starts a column, the cell size
// by resolution, and what the colour and pattern menus hold by the colours shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "palette_menus.h"
#include "tb_desktop.h"
#include "toolkit_fakes.h"

namespace {

// The shown menu, position by position: which item stands there (typed from the grid:
// rows of `columns` items, read down each column).
std::vector<int16_t> Shown(int16_t count, int16_t rows, int16_t columns) {
  // Items count from 1, so a 0 in the list marks a position nothing has taken yet, and the "taken
  // twice" check depends on that.
  std::vector<int16_t> at(size_t(count), 0);
  for (int16_t item = 1; item <= count; ++item) {
    // The grid fills row by row but positions run down the columns. With 4 rows and 4 columns,
    // item 5 is row 1, column 0 and goes to position 1, while item 2 is row 0, column 1 and goes
    // to position 4.
    int16_t p = PaletteMenuPosition(item, rows, columns);
    EXPECT_GE(p, 0);
    EXPECT_LT(p, count);
    // The expectations above report a bad position but don't stop the run, so the range is tested
    // again before it is used as an index.
    if (p >= 0 && p < count) {
      EXPECT_EQ(at[size_t(p)], 0) << "position " << p << " taken twice";
      at[size_t(p)] = item;
    }
  }
  return at;
}

TEST(PaletteGrid, SixteenColoursReadDownFourColumns) {
  const std::vector<int16_t> expected = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
  EXPECT_EQ(Shown(16, 4, 4), expected);
}

TEST(PaletteGrid, EightyEightColoursInElevenColumnsOfEight) {
  // Each step down a column adds 11, the number of columns, and each step to the next column moves
  // 8 positions. Position 8 therefore holds item 2, and position 9 holds item 13.
  std::vector<int16_t> shown = Shown(88, 8, 11);
  const std::vector<int16_t> firstColumn = {1, 12, 23, 34, 45, 56, 67, 78};
  const std::vector<int16_t> secondColumn = {2, 13, 24, 35, 46, 57, 68, 79};
  const std::vector<int16_t> lastColumn = {11, 22, 33, 44, 55, 66, 77, 88};
  EXPECT_EQ(std::vector<int16_t>(shown.begin(), shown.begin() + 8), firstColumn);
  EXPECT_EQ(std::vector<int16_t>(shown.begin() + 8, shown.begin() + 16), secondColumn);
  EXPECT_EQ(std::vector<int16_t>(shown.end() - 8, shown.end()), lastColumn);
}

TEST(PaletteGrid, SixtyFourPatternsInEightByEight) {
  std::vector<int16_t> shown = Shown(64, 8, 8);
  const std::vector<int16_t> firstColumn = {1, 9, 17, 25, 33, 41, 49, 57};
  const std::vector<int16_t> lastColumn = {8, 16, 24, 32, 40, 48, 56, 64};
  EXPECT_EQ(std::vector<int16_t>(shown.begin(), shown.begin() + 8), firstColumn);
  EXPECT_EQ(std::vector<int16_t>(shown.end() - 8, shown.end()), lastColumn);
}

TEST(PaletteGrid, TheFirstRowStartsTheColumnsAfterTheFirst) {
  for (int16_t item = 1; item <= 88; ++item)
    EXPECT_EQ(bool(PaletteItemStartsColumn(item, 11)), item >= 2 && item <= 11) << item;
  // Items start at 1, so 0 has no place in the grid and gives -1, not a position.
  EXPECT_EQ(PaletteMenuPosition(0, 8, 8), -1);
}

TEST(PaletteGrid, CellSizeByResolution) {
  struct Case {
    // The larger cell begins just above 96 dpi: 96 still gives 13 and 97 already gives 17.
    int16_t dpi, cell;
  } cases[] = {{72, 13}, {96, 13}, {97, 17}, {120, 17}, {144, 17}};
  for (const Case& c : cases) EXPECT_EQ(PaletteCellSizeForDpi(c.dpi), c.cell) << c.dpi;
  SetScreenDpiForHost(120);
  SetPaletteCellSize();
  EXPECT_EQ(PaletteCellSize, 17);
  // PaletteCellSize is shared state, so the last setting goes back to 96 dpi and leaves 13 behind.
  SetScreenDpiForHost(96);
  SetPaletteCellSize();
  EXPECT_EQ(PaletteCellSize, 13);
}

MenuHandle ColourMenu() {
  static const char* names[] = {"Black", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow",
                                "White"};
  Str255 s;
  // The first byte of the string is its length and the characters follow without a terminator,
  // which is why only the counted bytes are copied.
  s[0] = 6;
  std::memcpy(s + 1, "Colour", 6);
  MenuHandle m = ML_NewMenu(kColorMenuId, s);
  for (const char* n : names) {
    s[0] = uint8_t(std::strlen(n));
    std::memcpy(s + 1, n, s[0]);
    M_AppendMenu(m, s);
  }
  return m;
}

TEST(ColourPaletteMenu, CellsByTheColoursTheDisplayShows) {
  struct Case {
    int16_t colours;
    int16_t items;
    bool cells;
  } cases[] = {{8, 8, false}, {16, 16, true}, {88, 88, true}};
  for (const Case& c : cases) {
    // The build reads the number of colours, so it has to be set before BuildColorPaletteMenu
    // runs.
    fakes::PaletteColorCount() = c.colours;
    MenuHandle m = ColourMenu();
    // Item 1 is marked as a custom pop-up beforehand, so the check below shows that turning the
    // items into cells clears the mark.
    SetCustomPopup(m, 1, true);
    BuildColorPaletteMenu(m);
    EXPECT_EQ(CountMItems(m), c.items) << c.colours;
    for (int16_t i = 1; i <= CountMItems(m); ++i) {
      EXPECT_EQ(bool(ML_IsItemOwnerDrawn(m, i)), c.cells) << c.colours << " item " << i;
      if (c.cells) EXPECT_FALSE(ML_IsCustomPopup(m, i));
    }
    Str255 text;
    GetItem(m, 1, text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Black");  // stays first
    M_DisposeMenu(m);
  }
  // The fake's count outlives this case, so it goes back to 8.
  fakes::PaletteColorCount() = 8;
}

// The toolbox's own pop-up takes the cells in item order, a column per rows items: every
// multiple of the rows but the last item ends a column.
TEST(PalettePopupColumns, EachColumnEndsAtAMultipleOfTheRows) {
  struct Case {
    int16_t colours, rows;
  } cases[] = {{88, 8}, {16, 4}};
  for (const Case& c : cases) {
    fakes::PaletteColorCount() = c.colours;
    MenuHandle m = ColourMenu();
    BuildColorPaletteMenu(m);
    std::vector<int16_t> ends;
    for (int16_t i = 1; i <= CountMItems(m); ++i)
      if (ML_IsItemColumnBreak(m, i)) ends.push_back(i);
    std::vector<int16_t> expected;
    // The bound leaves out the last item, since no column follows it. 88 colours in 8 rows give 8,
    // 16 and so on up to 80, and 16 colours in 4 rows give 4, 8 and 12.
    for (int16_t i = c.rows; i < c.colours; i = int16_t(i + c.rows)) expected.push_back(i);
    EXPECT_EQ(ends, expected) << c.colours;
    M_DisposeMenu(m);
  }
  fakes::PaletteColorCount() = 8;
  Str255 s = {1, 'P'};
  MenuHandle patterns = ML_NewMenu(kPatternMenuId, s);
  BuildPatternPaletteMenu(patterns);
  for (int16_t i = 1; i <= 64; ++i)
    EXPECT_EQ(bool(ML_IsItemColumnBreak(patterns, i)), i % 8 == 0 && i < 64) << i;
  M_DisposeMenu(patterns);
  // Zero rows must give no column end; a remainder taken with it would divide by zero.
  EXPECT_FALSE(PaletteItemEndsToolboxColumn(8, 0, 16));
}

TEST(PatternPaletteMenu, SixtyFourCells) {
  Str255 s;
  s[0] = 1;
  s[1] = 'P';
  MenuHandle m = ML_NewMenu(kPatternMenuId, s);
  BuildPatternPaletteMenu(m);
  EXPECT_EQ(CountMItems(m), 64);
  for (int16_t i = 1; i <= 64; ++i) EXPECT_TRUE(ML_IsItemOwnerDrawn(m, i)) << i;
  M_DisposeMenu(m);
  // A null menu has to be accepted: there is nothing to compare, only the return from the call.
  BuildPatternPaletteMenu(nullptr);
}

TEST(LineWidthMenu, TheWidthIsTheTextsLeadingDigitsAndTheBarFollowsTheScreen) {
  struct Case {
    const char* text;
    // At most two digits are read, so "123" gives 12, and a text that starts with a letter gives
    // 0.
    int16_t points;
  } texts[] = {{"\x04" "1 pt", 1}, {"\x05" "12 pt", 12}, {"\x04" "None", 0},
               {"\x08" "Hairline", 0}, {"\x03" "123", 12}, {"\x00", 0}};
  for (const Case& c : texts)
    EXPECT_EQ(LeadingPoints(reinterpret_cast<const unsigned char*>(c.text)), c.points) << c.text + 1;
  // With expand set, the height is points * dpi / 72 rounded to the nearest pixel: 5 points at 96
  // dpi is 6.67 and gives 7, 8 points at 120 dpi is 13.33 and gives 13. Without it, points count
  // as pixels whatever the dpi.
  struct Bar {
    int16_t points, dpi;
    Boolean expand;
    int16_t pixels;
  } bars[] = {{12, 72, 1, 12}, {12, 96, 0, 12}, {12, 96, 1, 16}, {1, 96, 1, 1},
              {5, 96, 1, 7}, {8, 120, 1, 13}, {0, 96, 1, 0}};
  for (const Bar& b : bars)
    EXPECT_EQ(LineWidthBarHeight(b.points, b.dpi, b.expand), b.pixels)
        << b.points << " pt at " << b.dpi << " dpi";
}

TEST(ListPopupItems, TwiceTheMarginAndTheTextAtLeastTheFieldsWidth) {
  // The width is the text plus a margin on both sides, or the minimum if that is larger: 40 + 2 *
  // 12 = 64 is raised to 100, but 90 + 24 = 114 stays.
  struct Case {
    int16_t text, margin, minimum, width;
  } cases[] = {{40, 12, 0, 64}, {40, 12, 100, 100}, {90, 12, 100, 114}, {0, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ListPopupItemWidth(c.text, c.margin, c.minimum), c.width) << c.text << " " << c.minimum;
  // The height is the larger of the two arguments.
  EXPECT_EQ(ListPopupItemHeight(16, 13), 16);
  EXPECT_EQ(ListPopupItemHeight(11, 13), 13);
  // A negative minimum is stored as 0.
  SetListPopupMinimumWidth(-5);
  EXPECT_EQ(ListPopupMinimumWidth(), 0);
  SetListPopupMinimumWidth(120);
  EXPECT_EQ(ListPopupMinimumWidth(), 120);
  // The minimum is kept between calls and would widen items measured later, so it is cleared.
  SetListPopupMinimumWidth(0);
}

}  // namespace
