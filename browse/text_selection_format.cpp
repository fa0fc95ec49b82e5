// A selection's attributes into a text format.
#include "text_selection_format.h"

#include <algorithm>

#include "colors.h"
#include "file_font_table.h"
#include "tb_ports.h"
#include "tb_styles.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

constexpr uint16_t kAlignmentFlags = kAlignLeft | kAlignCentre | kAlignRight;
// The Size menu's eleven sizes (items 1 to 11).
constexpr int16_t kMenuSizes[11] = {6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};

bool IsMenuSize(int32_t size) {
  for (int16_t menuSize : kMenuSizes)
    if (menuSize == size) return true;
  return false;
}

uint16_t AlignmentFlag(int16_t alignment) {
  switch (alignment) {
    case kJustLeft: return kAlignLeft;
    case kJustCenter: return kAlignCentre;
    case kJustRight: return kAlignRight;
    default: return 0;  // full
  }
}

}  // namespace

SelectionFormat FormatFromTextSelection(FileRecord* owner, QTEHandle record, TextFormat* format,
                                        Boolean continuous) {
  SelectionFormat read{0, kJustLeft, 0};
  if (!record || !format) return read;
  // Starts with all attributes the same, so reading just the selection's start reports nothing as
  // mixed; QTEContinuousStyle clears the bits that vary.
  int16_t same = kQTEDoAll;
  QTETextStyle style{};
  if (continuous) {
    QTEContinuousStyle(record, &same, &style);
  } else {
    int32_t start = 0, end = 0;
    int16_t height = 0, ascent = 0;
    QTEGetSelect(record, &start, &end);
    QTEGetStyle(record, start, &style, &height, &ascent);
  }
  read.mixed = int16_t(kQTEDoAll & ~same);
  if (same & kQTEDoFont) format->font = FileFontIndex(style.font, owner);
  // A mixed face is reset to plain, whereas a mixed font, size or colour leaves the format's
  // earlier value in place.
  format->style = (same & kQTEDoFace) ? style.face : 0;
  if (same & kQTEDoSize) format->size = int16_t(std::max<int32_t>(1, UnzoomValue(style.size)));
  if (same & kQTEDoColor) {
    const ColorRef ref = RGBColorToColorRef(style.color);
    format->colour = ColorValue{uint8_t(ref & 0xFF), uint8_t((ref >> 8) & 0xFF),
                                uint8_t((ref >> 16) & 0xFF), 0};
  }
  ParaStyle paragraph;
  int32_t mask = kQTEParaAlignment;
  if (QTEContinuousParaStyle(record, &paragraph, &mask)) {
    read.alignment = paragraph.alignment;
    // The three alignment bits are cleared before one is set, so an old alignment cannot outrank
    // the new one in TextAlignmentOfFormat; full alignment leaves none set. A mixed alignment
    // keeps the old bits.
    format->flags = uint16_t((format->flags & ~kAlignmentFlags) | AlignmentFlag(paragraph.alignment));
  } else {
    read.alignment = kAlignmentMixed;
  }
  // This call also rewrites the two spacing flags in the format.
  read.spacing = LineSpacingFromText(format, record);
  // Judged on the size now in the format, which is still the earlier one when the selection's
  // sizes are mixed.
  if (IsMenuSize(format->size))
    format->flags &= uint16_t(~kSizeNotInMenu);
  else
    format->flags |= kSizeNotInMenu;
  return read;
}

int16_t FormatLineHeight(const TextFormat* format, const ParaStyle* paragraph) {
  if (!format) return 1;
  int32_t height = format->lineHeight;
  if (format->flags & kDoubleSpacing) {
    height *= 2;
  } else if (!(format->flags & kSingleSpacing) && paragraph) {
    // The paragraph's own spacing: in lines it scales the height, in a length replaces it.
    const int64_t v = paragraph->lineSpacing;
    switch (paragraph->lineSpacingUnit) {
      // A height of 12 at 1.5 lines (0x18000) gives 18.
      case kUnitLines: height = int32_t((height * v) >> 16); break;
      case kUnitInches: height = int32_t((v * 72) >> 16); break;
      // There are 72 points to 2.54 cm, hence 7200 / 254; multiplying first keeps the fraction.
      case kUnitCentimetres: height = int32_t((v * 7200 / 254) >> 16); break;
      default: height = int32_t(v >> 16); break;  // points and pixels
    }
  }
  // A zero or negative spacing still gives a height of 1.
  return int16_t(std::clamp<int32_t>(height, 1, 32767));
}
