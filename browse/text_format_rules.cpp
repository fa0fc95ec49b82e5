// Format rules of the shared text-edit records.
#include "text_format_rules.h"

#include <algorithm>

#include "tb_system.h"

namespace {
constexpr int32_t kMaximumLayoutHeight = 8000;
constexpr int16_t kZoomedOutLimit = 32760;
constexpr int16_t kFarFromArea = 16;
constexpr int32_t kWindowRoomCap = 32000;
constexpr int32_t kGrowthMargin = 6;    // units added when the layout is enlarged
constexpr int16_t kAboveLayoutEnd = 2;  // pixels kept above the layout's end
}  // namespace

// The flags are tested in order, so left wins over centre and centre over right if several are
// set. No format at all counts as left.
int16_t TextAlignmentOfFormat(const TextFormat* format) {
  if (!format) return 0;
  if (format->flags & kAlignLeft) return 0;
  if (format->flags & kAlignCentre) return 1;
  if (format->flags & kAlignRight) return -1;
  return 2;
}

// Spacing is 16.16 fixed point, so 0x10000 is 1.0 line. Single wins if both flags are set.
Fixed LineSpacingOfFormat(const TextFormat* format) {
  if (!format) return 0;
  if (format->flags & kSingleSpacing) return 0x10000;
  if (format->flags & kDoubleSpacing) return 0x20000;
  return 0;
}

void DefaultParaStyleForFormat(const TextFormat* format, ParaStyle* style) {
  QTEMakeDefaultParaStyle(style, TextAlignmentOfFormat(format), LineSpacingOfFormat(format));
}

int16_t LineSpacingFromText(TextFormat* format, QTEHandle record) {
  ParaStyle style;
  int32_t mask = kQTEParaLineSpacing;
  if (!format || !record) return -1;
  // Both bits go before the selection is read, so custom or mixed spacing leaves neither set and
  // LineSpacingOfFormat then answers 0 for this format.
  format->flags &= uint16_t(~(kSingleSpacing | kDoubleSpacing));
  if (!QTEContinuousParaStyle(record, &style, &mask)) return -2;
  // The unit has to be checked as well, since 0x10000 in another unit is a length and not one
  // line. Spacing of 1.5 lines (0x18000) matches neither test and ends as -1.
  if (style.lineSpacingUnit == kUnitLines && style.lineSpacing == 0x10000) {
    format->flags |= kSingleSpacing;
    return 0;
  }
  if (style.lineSpacingUnit == kUnitLines && style.lineSpacing == 0x20000) {
    format->flags |= kDoubleSpacing;
    return 1;
  }
  return -1;
}

int16_t EditHeightLimit(int32_t zoomedMaximum) {
  // At half size the maximum is 4000 and the limit becomes 32760; at double size 16000 is used as
  // it is; at five times 40000 is cut to 32767 to fit 16 bits.
  if (zoomedMaximum < kMaximumLayoutHeight) return kZoomedOutLimit;
  return int16_t(zoomedMaximum > 32767 ? 32767 : zoomedMaximum);
}

int32_t ParaMaskForStoredText(uint16_t difference) {
  // One differing bit leaves out its whole group: 0x0100 alone gives 0x8080, so the object's tab
  // attributes are still applied.
  bool others = (difference & 0x7F00) != 0, tabs = (difference & 0x8000) != 0;
  if (others && tabs) return 0;
  if (others) return 0x8080;
  if (tabs) return 0x007F;
  return kQTEParaAll;
}

int16_t CharMaskForStoredText(uint16_t difference) {
  // A difference of 5 (font and size) leaves 10, so face and colour are applied.
  return int16_t(kQTEDoAll & ~(difference & kQTEDoAll));
}

int16_t AutoScrollStep(int16_t mouseV, int16_t top, int16_t bottom, Boolean canMoveDown,
                       Boolean canMoveUp, Boolean fast) {
  int16_t step = 0;
  if (mouseV < top) {
    // With top at 100, row 84 is 16 away and gives 10, while row 85 gives 2.
    step = top - mouseV >= kFarFromArea ? 10 : 2;
    if (fast && canMoveDown) step *= 2;
  } else if (mouseV >= bottom) {  // bottom is the first row below the area
    // Distance is counted from the last row inside, to match the upper side: with bottom at 200,
    // row 215 is 16 away and gives -10, row 214 gives -2.
    step = mouseV - (bottom - 1) >= kFarFromArea ? -10 : -2;
    if (fast && canMoveUp) step *= 2;
  }
  return step;
}

Boolean FastScrollKeyHeld() {
  KeyMap keys;
  GetKeys(keys);
  return keys[3] ? 1 : 0;
}

int16_t VerticalAlignmentOfTextFormat(const TextFormat* format) {
  if (!format) return kQTEAlignTop;
  if (format->flags & kVerticallyCentred) return kQTEAlignCentre;
  if (format->flags & kBottomAligned) return kQTEAlignBottom;
  return kQTEAlignTop;
}

int32_t FieldGrowthRoom(int32_t maximum, int32_t value, Boolean capped) {
  const int32_t room = std::max<int32_t>(0, maximum - value);
  return capped ? std::min(room, kWindowRoomCap) : room;
}

Boolean LimitTextBottom(int32_t base, int32_t limit, int16_t* newBottom, Boolean* out) {
  // With base 100 and limit 300, a bottom of 450 becomes 400 and one of exactly 400 is left alone.
  // The new value is clamped because base plus limit may not fit 16 bits.
  if (!newBottom || *newBottom - base <= limit) return 0;
  *newBottom = int16_t(std::clamp<int32_t>(base + limit, -32767, 32767));
  if (out) *out = 1;
  return 1;
}

Boolean LimitLayoutTextBottom(LayoutGrowth* growth, int16_t* newBottom, Boolean* out) {
  if (!growth || !newBottom || *newBottom <= growth->zoomedHeight) return 0;
  // The height is tested first so that the user is not asked when the layout is already at its
  // maximum. A missing confirm counts as a refusal.
  if (growth->zoomedHeight < growth->zoomedMaximum && growth->confirm && growth->confirm()) {
    // At double zoom, a bottom 40 pixels past the layout is an excess of 20 units, and grow is
    // asked for 26.
    const int32_t excess = growth->unzoom ? growth->unzoom(*newBottom - growth->zoomedHeight)
                                          : *newBottom - growth->zoomedHeight;
    if (growth->grow) growth->zoomedHeight = growth->grow(excess + kGrowthMargin);
    return 0;
  }
  *newBottom = int16_t(growth->zoomedHeight - kAboveLayoutEnd);
  if (out) *out = 0;
  return 1;
}
