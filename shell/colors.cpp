/*
 * Fills the shared color table from the resource library and converts between RGBColor with 16
 * bits a channel, packed ColorRef and table index. Palette menus draw on the same table: displays
 * with few colors pick entries through a small index table, others use the position less one.
 * LoadColorTables has to run first, since an empty table turns each index into dark gray and each
 * color into index 1. LoadMenuColours can also be called alone to read the system's menu colors
 * again.
 */
#include "colors.h"

#include <algorithm>

#include "tb_desktop.h"
#include "tb_resources.h"

ColorTableRecord ColorTable;
Boolean ColorDisplayFlag = 1;
Boolean EightColorMode = 0;
ColorRef BasicColors[8];
RGBColor DarkGrayRGB, GrayRGB, LightGrayRGB, WhiteRGB;
ColorRef DarkGrayRef, GrayRef, LightGrayRef, WhiteRef;
RGBColor MenuTextRGB, MenuBackRGB;

namespace {

constexpr uint16_t kRtRcData = 10;
constexpr int16_t kSysColorMenu = 4;      // COLOR_MENU
constexpr int16_t kSysColorMenuText = 7;  // COLOR_MENUTEXT

// Red is the low byte, as in a Windows COLORREF: 0x11, 0x22, 0x33 pack to 0x332211.
ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) { return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16; }

// The bytes of a reduced palette table; nil when the library lacks it.
const uint8_t* IndexTable(const char* name, uint32_t want) {
  const uint8_t* data = nullptr;
  // A table shorter than want counts as absent, so callers may read want bytes without a check of
  // their own.
  uint32_t size = 0;
  if (!ML_FindNamedResourceBytes(nullptr, name, kRtRcData, &data, &size) || size < want)
    return nullptr;
  return data;
}

RGBColor Gray(uint16_t level) { return RGBColor{level, level, level}; }

}  // namespace

ColorRef RGBColorToColorRef(const RGBColor& c) {
  return Rgb(uint8_t(c.red >> 8), uint8_t(c.green >> 8), uint8_t(c.blue >> 8));
}

void ColorRefToRGBColor(ColorRef ref, RGBColor* c) {
  // Multiplying by 257 repeats the byte in both halves: 0xC0 becomes 0xC0C0 and 0xFF becomes
  // 0xFFFF. Taking the high byte later gives the same value back.
  c->red = uint16_t(Red(ref) * 257);
  c->green = uint16_t(Green(ref) * 257);
  c->blue = uint16_t(Blue(ref) * 257);
}

ColorRef ColorIndexToColorRef(int16_t index) {
  if (index < 0 || index >= ColorTable.count) return kDarkGrayRef;
  return ColorTable.colors[index];
}

int16_t ColorRefToColorIndex(ColorRef ref) {
  ref &= 0xFFFFFF;
  // Searching from the end makes the highest index win when a color occurs twice.
  for (int16_t i = int16_t(ColorTable.count - 1); i >= 0; --i)
    if (ColorTable.colors[i] == ref) return i;
  return 1;
}

void LightenRGBColor(RGBColor* c, uint16_t amount) {
  // The sum is made in int, so 0xF000 plus 0x2000 stops at 0xFFFF instead of wrapping to 0x1000.
  for (uint16_t* v : {&c->red, &c->green, &c->blue}) *v = uint16_t(std::min(65535, *v + amount));
}

void DarkenRGBColor(RGBColor* c, uint16_t amount) {
  for (uint16_t* v : {&c->red, &c->green, &c->blue}) *v = uint16_t(std::max(0, *v - amount));
}

int32_t NearestBlackOrWhite(const RGBColor& c) {
  // Green weighs most and blue least. The weights add up to 15/16, so full white reaches 61436 and
  // the limit lies near half of that.
  const int32_t sum = c.red / 4 + c.red / 16 + c.green / 2 + c.blue / 8;
  return sum > 30463 ? kOldWhite : kOldBlack;
}

int32_t NearestBlackOrWhiteRef(ColorRef ref) {
  const int32_t sum = Red(ref) / 4 + Red(ref) / 16 + Green(ref) / 2 + Blue(ref) / 8;
  return sum >= 119 ? kOldWhite : kOldBlack;
}

void GetSysRGBColor(int16_t index, RGBColor* c) { ColorRefToRGBColor(ML_GetSysColor(index), c); }

int16_t PaletteMenuColorCount() {
  const int32_t colors = ML_DisplayColorCount();
  // A negative count is handled like a display with at least as many colors as the table.
  if (colors < 0 || colors >= kColorTableSize) return kColorTableSize;
  return colors >= 16 ? 16 : 8;
}

const uint8_t* LoadPaletteIndexTable(int16_t* count) {
  const int16_t shown = PaletteMenuColorCount();
  *count = 0;
  // Nil with a count of 0 means no reduction, both here and when the resource is absent; callers
  // then map positions straight to the color table.
  if (shown == kColorTableSize) return nullptr;
  const uint8_t* table = IndexTable(shown == 16 ? "PLTX16" : "PLTX8", uint32_t(shown));
  if (table) *count = shown;
  return table;
}

ColorRef PaletteItemColor(int16_t position) {
  int16_t count = 0;
  const uint8_t* table = LoadPaletteIndexTable(&count);
  // Positions start at 1 and the table at 0; a position outside the menu gives dark gray.
  if (table) return position >= 1 && position <= count ? ColorIndexToColorRef(table[position - 1])
                                                       : kDarkGrayRef;
  return ColorIndexToColorRef(int16_t(position - 1));
}

int16_t PaletteItemForColor(ColorRef ref) {
  const int16_t index = ColorRefToColorIndex(ref);
  int16_t count = 0;
  const uint8_t* table = LoadPaletteIndexTable(&count);
  for (int16_t i = 0; table && i < count; ++i)
    if (table[i] == index) return int16_t(i + 1);
  return int16_t(index + 1);
}

void LoadColorTables(Boolean colorDisplay) {
  ColorDisplayFlag = colorDisplay;
  EightColorMode = 0;
  // Emptied first, so a missing or too short resource leaves no colors from an earlier load in
  // use.
  ColorTable.count = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (ML_FindNamedResourceBytes(nullptr, "CLUT500", kRtRcData, &data, &size) && size >= 4) {
    // A logical palette: version, entry count, then red, green, blue, flags per entry.
    const int32_t stated = data[2] | data[3] << 8;
    const int32_t fits = int32_t((size - 4) / 4);
    // The smallest limit wins: a resource of 804 bytes that states 256 entries yields (804 - 4) /
    // 4 = 200, which keeps the loop inside the data.
    const int32_t n = std::min<int32_t>({stated, fits, 256});
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* e = data + 4 + 4 * i;
      ColorTable.colors[i] = Rgb(e[0], e[1], e[2]);
    }
    ColorTable.count = int16_t(n);
  }
  DarkGrayRGB = Gray(0x3333);
  GrayRGB = Gray(0x8888);
  LightGrayRGB = Gray(0xC0C0);
  WhiteRGB = Gray(0xFFFF);
  DarkGrayRef = RGBColorToColorRef(DarkGrayRGB);
  GrayRef = RGBColorToColorRef(GrayRGB);
  LightGrayRef = RGBColorToColorRef(LightGrayRGB);
  WhiteRef = RGBColorToColorRef(WhiteRGB);
  const uint8_t* basic = IndexTable("PLTX8", 8);
  // These are looked up by index, so the color table must be filled by now.
  for (int i = 0; i < 8; ++i) BasicColors[i] = basic ? ColorIndexToColorRef(basic[i]) : kDarkGrayRef;
  LoadMenuColours();
}

void LoadMenuColours() {
  GetSysRGBColor(kSysColorMenuText, &MenuTextRGB);
  GetSysRGBColor(kSysColorMenu, &MenuBackRGB);
}
