// The edit session's settings onto the editing record.
#include "text_edit_info.h"

#include "colors.h"
#include "document_tables.h"
#include "edit_session.h"

namespace {

// Multiplying by 257 repeats the byte in both halves of the 16-bit channel: 0x33 becomes 0x3333
// and 255 becomes 65535, so full intensity stays full.
RGBColor Expanded(ColorValue c) {
  return RGBColor{uint16_t(c.red * 257), uint16_t(c.green * 257), uint16_t(c.blue * 257)};
}

// Red goes in the lowest byte: red 255, green 128, blue 0 give 0x0080FF.
ColorRef RefOf(ColorValue c) { return ColorRef(c.red) | ColorRef(c.green) << 8 | ColorRef(c.blue) << 16; }

}  // namespace

TextInfoSettings TextInfoFor(int16_t pattern, ColorValue background, const TextFormat* format,
                             uint8_t editKind, Boolean plain) {
  TextInfoSettings s{pattern, Expanded(background), kTextInfoPlain};
  if (pattern == kTransparentPattern && format != nullptr &&
      NearestBlackOrWhiteRef(RefOf(format->colour)) == kOldWhite) {
    s.pattern = kSolidPattern;
    s.background = kAlternativeTextBackground;
  }
  // Any session kind other than a field counts as a text object here, unless the caller asks for
  // plain.
  if (!plain) s.kind = editKind == kEditKindField ? kTextInfoField : kTextInfoTextObject;
  return s;
}

void SetActiveEditInfo(const TextFormat* format, Boolean plain, Boolean drawNow) {
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  if (te == nullptr) return;
  // The substitution for near-white text comes first. It turns the pattern solid, so the port's
  // colour below replaces the background only where the pattern is still transparent.
  TextInfoSettings s = TextInfoFor(Edit.backgroundPattern, Edit.background, format, EditKind, plain);
  // The engine erases with its colour: without a fill that is the window's own background.
  if (s.pattern == kTransparentPattern && CurrentPort != nullptr) s.background = CurrentPort->backColor;
  QTESetInfo(te, s.pattern, &s.background, s.kind, Edit.insetTopLeft, Edit.insetBottomRight,
             (Edit.flags & kEditScrollBarField) != 0, drawNow);
}
