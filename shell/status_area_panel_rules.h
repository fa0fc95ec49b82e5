// The format panel of Layout mode's status area without a window: what its line-width
// readout says and how a palette choice changes the current pen, fill and text colour.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Regions of the panel's five controls.
constexpr int16_t kFillColourRegion = 2, kFillPatternRegion = 3, kPenColourRegion = 4;
constexpr int16_t kPenPatternRegion = 5, kLineWidthRegion = 6;

// The values the panel shows and changes; colours as 0x00BBGGRR.
struct PanelFormat {
  uint8_t penPattern;
  int8_t penWidth;  // 0 none, negative hairline, else points
  uint32_t penColour;
  uint8_t fillPattern;
  uint32_t fillColour;
  uint32_t textColour;
};

// Blank when the selected objects differ in width; the hairline text (string list 4
// item 18) for a negative width; else the width and the points suffix (item 19).
void LineWidthReadout(Boolean mixed, int8_t width, ConstStr255Param hairline,
                      ConstStr255Param pointsSuffix, Str255 readout);

// The menu id of a control's palette (18 colours, 17 patterns, 16 line widths); 0 for
// any other region.
int16_t PanelPaletteMenu(int16_t region);
// The menu whose help text the status bar shows while the control's palette is up: 28 to
// 31 for the fill colour, fill pattern, pen colour and pen pattern; 0 for the line widths.
int16_t PanelPaletteHelpMenu(int16_t region);

// What a choice changes. attribute: the format attribute set (5 width, 6 pen pattern, 7
// pen colour, 8 fill pattern, 9 fill colour, 20 text colour; 0 nothing); companion: the
// pattern or colour the rules changed with it, else 0.
struct PanelChange {
  int16_t attribute;
  int16_t companion;
};
// item of the region's palette; colour: that item's colour (colour palettes); width: the
// item's line width (line widths). textColour: the pen colour control edits the text
// colour instead. A colour chosen while its pattern is 1 (none) makes the pattern 2; a
// pattern chosen while its colour is white makes the colour black.
PanelChange ApplyPanelChoice(PanelFormat* format, int16_t region, Boolean textColour,
                             int16_t item, uint32_t colour, int16_t width);
