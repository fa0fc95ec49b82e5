/*
 * Plain functions turn a panel region and a choice into readout text, menu ids and an edited
 * PanelFormat; they share no state and need no order of calls. ApplyPanelChoice writes into the
 * caller's struct and returns which attribute it set, plus a second one where a pattern or colour
 * had to change with it, so both have to be carried further.
 */
#include "status_area_panel_rules.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kNoPattern = 1, kSolidPattern = 2;
constexpr uint32_t kWhite = 0x00FFFFFF, kBlack = 0;
constexpr int16_t kPenWidth = 5, kPenPattern = 6, kPenColour = 7, kFillPattern = 8;
constexpr int16_t kFillColour = 9, kTextColour = 20;

// Byte 0 of text is its length, so new bytes go in at 1 + length. What would pass 255 is cut: with
// 250 bytes present and 10 offered, 5 are copied.
void Append(Str255 text, const unsigned char* bytes, int count) {
  if (count > 255 - text[0]) count = 255 - text[0];
  std::memcpy(text + 1 + text[0], bytes, size_t(count));
  text[0] = uint8_t(text[0] + count);
}

}  // namespace

void LineWidthReadout(Boolean mixed, int8_t width, ConstStr255Param hairline,
                      ConstStr255Param pointsSuffix, Str255 readout) {
  // Append adds to what is there, so the length must be zeroed first; a mixed width returns with
  // this empty string.
  readout[0] = 0;
  if (mixed) return;
  if (width < 0) {
    Append(readout, hairline + 1, hairline[0]);
    return;
  }
  // Width is 0 to 127 here, so three digits and the terminator fit.
  char digits[8];
  const int n = std::snprintf(digits, sizeof digits, "%d", int(width));
  Append(readout, reinterpret_cast<const unsigned char*>(digits), n);
  Append(readout, pointsSuffix + 1, pointsSuffix[0]);
}

int16_t PanelPaletteMenu(int16_t region) {
  switch (region) {
    case kFillColourRegion:
    case kPenColourRegion:
      return 18;
    case kFillPatternRegion:
    case kPenPatternRegion:
      return 17;
    case kLineWidthRegion:
      return 16;
    default:
      return 0;
  }
}

int16_t PanelPaletteHelpMenu(int16_t region) {
  constexpr int16_t kFirstHelpMenu = 28;
  // Relies on the region numbers being consecutive: region 2 gives 28, region 5 gives 31, and
  // region 6 falls outside.
  return region >= kFillColourRegion && region <= kPenPatternRegion
             ? int16_t(kFirstHelpMenu + region - kFillColourRegion)
             : 0;
}

PanelChange ApplyPanelChoice(PanelFormat* f, int16_t region, Boolean textColour, int16_t item,
                             uint32_t colour, int16_t width) {
  PanelChange change{0, 0};
  // Without an item nothing is touched and both result fields stay 0.
  if (!f || item <= 0) return change;
  // The top byte is dropped so that it can't reach the stored colours.
  colour &= 0x00FFFFFF;
  switch (region) {
    case kFillColourRegion:
      f->fillColour = colour;
      change.attribute = kFillColour;
      if (f->fillPattern == kNoPattern) {
        f->fillPattern = kSolidPattern;
        change.companion = kFillPattern;
      }
      break;
    case kPenColourRegion:
      // Text colour has no pattern beside it, so this path leaves pen colour and pen pattern alone
      // and reports no companion.
      if (textColour) {
        f->textColour = colour;
        change.attribute = kTextColour;
        break;
      }
      f->penColour = colour;
      change.attribute = kPenColour;
      if (f->penPattern == kNoPattern) {
        f->penPattern = kSolidPattern;
        change.companion = kPenPattern;
      }
      break;
    case kFillPatternRegion:
      f->fillPattern = uint8_t(item);
      change.attribute = kFillPattern;
      if ((f->fillColour & 0x00FFFFFF) == kWhite) {
        f->fillColour = kBlack;
        change.companion = kFillColour;
      }
      break;
    case kPenPatternRegion:
      f->penPattern = uint8_t(item);
      change.attribute = kPenPattern;
      if ((f->penColour & 0x00FFFFFF) == kWhite) {
        f->penColour = kBlack;
        change.companion = kPenColour;
      }
      break;
    case kLineWidthRegion:
      // The width comes from the caller, not from the item number; -1 for the hairline survives
      // the narrowing.
      f->penWidth = int8_t(width);
      change.attribute = kPenWidth;
      break;
    default:
      break;
  }
  return change;
}
