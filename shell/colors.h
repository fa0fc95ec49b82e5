// Colours: the conversions between the toolbox's RGBColor and Windows colour values, the
// program's 88-colour table with the reduced palettes of displays with fewer colours, and
// drawing colours that also work in black and white.
#pragma once

#include <cstdint>

#include "tb_ports.h"
#include "tb_types.h"

// A Windows colour value: red in the low byte, then green, then blue.
typedef uint32_t ColorRef;
constexpr ColorRef kBlackRef = 0x000000;
constexpr ColorRef kWhiteRef = 0xFFFFFF;
inline uint8_t Red(ColorRef c) { return uint8_t(c & 0xFF); }
inline uint8_t Green(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
inline uint8_t Blue(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

constexpr int32_t kOldWhite = 30;
constexpr int32_t kOldBlack = 33;
constexpr int16_t kColorTableSize = 88;
constexpr ColorRef kDarkGrayRef = 0x333333;  // also the colour of an index outside the table

// The resource library's CLUT500, kept for the whole run: index 0 white, 1 black.
struct ColorTableRecord {
  int16_t count;
  ColorRef colors[256];
};
extern ColorTableRecord ColorTable;
// Set at start-up from the caller; eight-colour mode while printing to such a device.
extern Boolean ColorDisplayFlag;
extern Boolean EightColorMode;
// The basic colours of the Text Color menu (black, yellow, magenta, red, cyan, green,
// blue, white), from the first eight positions of PLTX8.
extern ColorRef BasicColors[8];
extern RGBColor DarkGrayRGB, GrayRGB, LightGrayRGB, WhiteRGB;
extern ColorRef DarkGrayRef, GrayRef, LightGrayRef, WhiteRef;
extern RGBColor MenuTextRGB, MenuBackRGB;

ColorRef RGBColorToColorRef(const RGBColor& c);
void ColorRefToRGBColor(ColorRef ref, RGBColor* c);
ColorRef ColorIndexToColorRef(int16_t index);
int16_t ColorRefToColorIndex(ColorRef ref);
void LightenRGBColor(RGBColor* c, uint16_t amount);
void DarkenRGBColor(RGBColor* c, uint16_t amount);
int32_t NearestBlackOrWhite(const RGBColor& c);
int32_t NearestBlackOrWhiteRef(ColorRef ref);
void GetSysRGBColor(int16_t index, RGBColor* c);

// Drawing colours of the current port (drawing_colors.cpp).
void SetForeColorRef(ColorRef ref);
void SetBackColorRef(ColorRef ref);
Boolean SetDrawingColor(ColorRef ref, int16_t shade);
Boolean SetRGBDrawingColor(const RGBColor& c, int16_t shade);

// The colour menus' palettes: 88, 16 or 8 positions by the display's colours.
int16_t PaletteMenuColorCount();
// The reduced table (PLTX16 or PLTX8) of this display; count 0 when all 88 are offered.
const uint8_t* LoadPaletteIndexTable(int16_t* count);
ColorRef PaletteItemColor(int16_t position);
int16_t PaletteItemForColor(ColorRef ref);

// Loads the colour table, the gray levels, the basic colours and the menu colours.
void LoadColorTables(Boolean colorDisplay);
// The menus' text and background colours, from the system's (again after a change).
void LoadMenuColours();

// In the program: the tables and the palette made from the toolbox layer's CLUT256.
void InitColors(Boolean colorDisplay);
void* ProgramPalette();  // HPALETTE; nil when CLUT256 is missing
void DisposeScratchRegionAndPalette();
void* CreateProgramPalette();
