// Paragraph styles: byte order between memory and the stored (big-endian) form.
#include "tb_styles.h"

#include <cstring>

#include "tb_memory.h"

namespace {

// Converts paragraph styles and lists of runs between memory and stored byte order, and builds or
// edits single styles. QTESwapParaScrap walks the runs in a handle and gives each to
// QTESwapParaStyle, which reverses the 16-bit and 32-bit fields in place and leaves single bytes
// alone. Swapping twice restores a style, so that call needs no direction; the scrap does, because
// its run count must be in memory order before it can be used.
uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}
template <class T>
void S16(T& v) {
  v = T(Swap16(uint16_t(v)));
}
template <class T>
void S32(T& v) {
  v = T(Swap32(uint32_t(v)));
}

}  // namespace

extern "C" {

void QTESwapParaStyle(ParaStyle* s) {
  if (!s) return;
  S32(s->leftIndent);
  S32(s->firstIndent);
  S32(s->rightIndent);
  S32(s->lineSpacing);
  S32(s->spaceAbove);
  S32(s->spaceBelow);
  S16(s->tabCount);
  S16(s->reserved);
  // All the slots are swapped whatever tabCount says, so it does not matter which byte order the
  // count is in by now.
  for (TabStop& t : s->tabs) {
    S16(t.kind);
    S16(t.fillChar);
    S16(t.alignChar);
    S16(t.reserved);
    S32(t.position);
  }
}

OSErr QTESwapParaScrap(Handle scrap, int16_t toMemory) {
  if (!scrap) return paramErr;
  Size size = MemGetHandleSize(scrap);
  if (size < 2) return paramErr;
  auto* p = reinterpret_cast<uint8_t*>(*scrap);
  int16_t count;
  std::memcpy(&count, p, 2);
  if (toMemory) count = int16_t(Swap16(uint16_t(count)));
  // Only the runs the block really holds are converted.
  int32_t fits = (size - 2) / int32_t(sizeof(ParaRun));
  // A 600-byte handle has room for (600 - 2) / 276 = 2 runs, so a count of 5 becomes 2; a negative
  // count becomes 0. The clamped count is written back.
  int32_t n = count < 0 ? 0 : (count > fits ? fits : count);
  int16_t stored = int16_t(n);
  if (toMemory) {
    std::memcpy(p, &stored, 2);
  } else {
    uint16_t be = Swap16(uint16_t(stored));
    std::memcpy(p, &be, 2);
  }
  for (int32_t i = 0; i < n; ++i) {
    ParaRun run;
    // Runs start 2 bytes into the block, so they are copied out and back rather than accessed in
    // place at an unaligned address.
    std::memcpy(&run, p + 2 + i * sizeof(ParaRun), sizeof run);
    S32(run.startChar);
    QTESwapParaStyle(&run.style);
    std::memcpy(p + 2 + i * sizeof(ParaRun), &run, sizeof run);
  }
  return noErr;
}

Handle QTEParaScrapFromParaStyle(const ParaStyle* style) {
  if (!style) return nullptr;
  Handle h = MemNewHandle(Size(2 + sizeof(ParaRun)), kMemZeroFill);
  if (!h) return nullptr;
  int16_t one = 1;
  ParaRun run{};
  run.startChar = 0;
  run.style = *style;
  std::memcpy(*h, &one, 2);
  std::memcpy(*h + 2, &run, sizeof run);
  return h;
}

void QTESetSpacingInfo(ParaStyle* s, int16_t which, Fixed value, int16_t unit) {
  if (!s) return;
  switch (which) {
    case kSpacingLine:
      s->lineSpacing = value, s->lineSpacingUnit = uint8_t(unit);
      break;
    case kSpacingAbove:
      s->spaceAbove = value, s->spaceAboveUnit = uint8_t(unit);
      break;
    case kSpacingBelow:
      s->spaceBelow = value, s->spaceBelowUnit = uint8_t(unit);
      break;
    // An unknown selector leaves the style as it was, whereas QTEGetSpacingInfo answers it with 0
    // and unit 0.
    default:
      break;
  }
}

void QTEGetSpacingInfo(const ParaStyle* s, int16_t which, Fixed* value, int16_t* unit) {
  if (!s || !value || !unit) return;
  switch (which) {
    case kSpacingLine:
      *value = s->lineSpacing, *unit = s->lineSpacingUnit;
      break;
    case kSpacingAbove:
      *value = s->spaceAbove, *unit = s->spaceAboveUnit;
      break;
    case kSpacingBelow:
      *value = s->spaceBelow, *unit = s->spaceBelowUnit;
      break;
    default:
      *value = 0, *unit = 0;
      break;
  }
}

void QTEDefaultParaStyle(ParaStyle* s) {
  if (!s) return;
  // Zero already stands for left alignment, no indents and no tabs, so only line spacing and the
  // units are set afterwards.
  std::memset(s, 0, sizeof *s);
  s->lineSpacing = 0x10000;  // one line
  s->lineSpacingUnit = uint8_t(kUnitLines);
  s->spaceAboveUnit = s->spaceBelowUnit = uint8_t(kUnitPoints);
}

}  // extern "C"
