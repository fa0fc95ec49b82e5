/*
 * Applies one palette choice to the fill or line format the set points at, changing that format in
 * place; redrawing is left to the caller.
 */
#include "format_swatches.h"

#include "status_regions.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0;
constexpr uint8_t kNoPattern = 1, kSolidPattern = 2;

}  // namespace

void ApplySwatchChoice(FormatSwatchSet* set, int16_t entry, int16_t item) {
  // A pattern is kept in one byte, so an item above 255 would wrap: 256 would become 0.
  if (!set || item <= 0 || item > 255) return;
  // Kinds 1 and 2 are both lines. The flag picks the struct the untyped pointer is cast to, so
  // formatKind must agree with what the pointers hold.
  bool line = set->formatKind != kSwatchFill;
  void* format = set->formatKind == kSwatchSecondLine ? set->secondFormat : set->firstFormat;
  if (!format) return;
  uint8_t* pattern;
  uint32_t* color;
  if (line) {
    auto* f = static_cast<ObjectLineFormat*>(format);
    pattern = &f->pattern;
    color = &f->color;
  } else {
    auto* f = static_cast<ObjectFillFormat*>(format);
    pattern = &f->pattern;
    color = &f->color;
  }
  switch (entry) {
    case kColorSwatch:
      *color = PaletteItemColor(item);
      if (*pattern == kNoPattern) *pattern = kSolidPattern;  // a colour should show
      break;
    case kPatternSwatch:
      *pattern = uint8_t(item);
      // The mask drops the top byte, so 0x02FFFFFF also counts as white.
      if ((*color & 0x00FFFFFF) == kWhite) *color = kBlack;  // a pattern should show
      break;
    case kLineWidthSwatch:
      if (line) static_cast<ObjectLineFormat*>(format)->width = int8_t(LineWidthOfMenuItem(item));
      break;
    default:
      break;
  }
}
