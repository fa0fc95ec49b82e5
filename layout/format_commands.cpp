/*
 * Turns palette choices into changes of gDefaultFormat that are then applied to the selection, and
 * empties a window's drawing string list. ApplyPaletteChoice checks the item first, so a refused
 * choice changes neither the format nor the selection.
 */
#include "format_commands.h"

#include "apply_to_selection.h"
#include "colors.h"
#include "default_format.h"
#include "format_dialogs.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "tb_memory.h"

namespace {

constexpr ColorValue kBlack{0, 0, 0, 0};

// The fourth member of the colour is not looked at.
bool IsWhite(const ColorValue& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

void TakePattern(uint8_t* pattern, ColorValue* colour, int16_t item) {
  *pattern = uint8_t(item);
  if (IsWhite(*colour)) *colour = kBlack;  // so that the pattern shows
}

// A transparent pattern would hide the new colour, so it becomes solid; other patterns stay.
void TakeColour(uint8_t* pattern, ColorValue* colour, int16_t item) {
  *colour = ColorValueOf(PaletteItemColor(item));
  if (*pattern == kTransparentPattern) *pattern = kSolidPattern;
}

}  // namespace

void ApplyPaletteChoice(FileRecord* file, FormatAttribute attribute, int16_t item) {
  DefaultFormat& d = gDefaultFormat;
  const bool pattern = attribute == kPenPatternAttribute || attribute == kFillPatternAttribute;
  const bool colour = attribute == kPenColourAttribute || attribute == kFillColourAttribute ||
                      attribute == kTextColourAttribute;
  // Items count from 1. The 255 limit keeps the cast to a pattern byte from wrapping: 256 would
  // become 0.
  if (item < 1 || (pattern && item > 255) || (colour && item > PaletteMenuColorCount())) return;
  switch (attribute) {
    case kPenWidthAttribute:
      if (item > int16_t(sizeof kPaletteLineWidths)) return;
      // Item 3 reads entry 2, a width of 1; item 11 reads the last entry, 12.
      d.pen.width = kPaletteLineWidths[item - 1];
      break;
    case kPenPatternAttribute:
      TakePattern(&d.pen.pattern, &d.pen.colour, item);
      break;
    case kPenColourAttribute:
      TakeColour(&d.pen.pattern, &d.pen.colour, item);
      break;
    case kFillPatternAttribute:
      TakePattern(&d.fill.pattern, &d.fill.colour, item);
      break;
    case kFillColourAttribute:
      TakeColour(&d.fill.pattern, &d.fill.colour, item);
      break;
    case kTextColourAttribute:
      d.text.colour = ColorValueOf(PaletteItemColor(item));
      break;
    default:
      return;
  }
  ApplyToSelection(file, attribute, 1);
}

void ResetDrawStringList(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // An existing handle is resized to 0 rather than replaced, so the state keeps the same one.
  if (state->drawStrings == nullptr)
    state->drawStrings = MemNewHandle(0, 0);
  else
    MemSetHandleSize(state->drawStrings, 0);
  state->drawStringCount = 0;
}
