// Style runs and paragraph scraps compared with a text format; run fonts renumbered.
#include "text_format_compare.h"

#include <cstring>

#include "colors.h"
#include "file_font_table.h"
#include "layout_objects.h"
#include "layout_text.h"
#include "object_records.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "text_format_font.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

// The runs of a scrap whose count fits its handle; 0 otherwise.
int32_t RunCount(Handle runs) {
  if (!runs || !*runs) return 0;
  const int32_t size = GetHandleSize(runs);
  if (size < 2) return 0;
  int16_t count;
  std::memcpy(&count, *runs, 2);
  // The product is taken in 64 bits so that a large count cannot overflow. A negative count, or
  // one asking for more runs than the handle holds, reads as 0, which keeps RunAt and PutRun
  // inside the handle, as they check nothing themselves.
  if (count < 0 || 2 + int64_t(count) * int64_t(sizeof(QTEStyleRun)) > size) return 0;
  return count;
}

QTEStyleRun RunAt(Handle runs, int32_t i) {
  QTEStyleRun run;
  // The runs start 2 bytes in, after the count, so they may be misaligned and are copied instead
  // of read through a typed pointer.
  std::memcpy(&run, *runs + 2 + i * int32_t(sizeof run), sizeof run);
  return run;
}

void PutRun(Handle runs, int32_t i, const QTEStyleRun& run) {
  std::memcpy(*runs + 2 + i * int32_t(sizeof run), &run, sizeof run);
}

bool SameColour(const RGBColor& a, const RGBColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

ColorValue ColourValueOf(const RGBColor& c) {
  const ColorRef ref = RGBColorToColorRef(c);
  return ColorValue{uint8_t(ref & 0xFF), uint8_t((ref >> 8) & 0xFF), uint8_t((ref >> 16) & 0xFF), 0};
}

uint16_t CharacterDifferences(FileRecord* owner, Handle styleScrap, const TextFormat* format,
                              Boolean storing) {
  const QTETextStyle expected = TextStyleOfFormat(owner, format);
  // Run sizes are at the window's zoom while a text is being stored.
  const int32_t size = storing ? ZoomValue(format->size) : format->size;
  // Each attribute starts as the same and loses its bit at the first run that differs; the loop
  // ends early once none is left. If just the size differs, same goes from 15 to 11 and the answer
  // is 4; with no runs it is 0.
  uint16_t same = uint16_t(kQTEDoAll);
  const int32_t count = RunCount(styleScrap);
  for (int32_t i = 0; i < count && same != 0; ++i) {
    const QTEStyleRun run = RunAt(styleScrap, i);
    if (run.font != expected.font) same &= uint16_t(~kQTEDoFont);
    if (run.face != expected.face) same &= uint16_t(~kQTEDoFace);
    if (run.size != size) same &= uint16_t(~kQTEDoSize);
    if (!SameColour(run.color, expected.color)) same &= uint16_t(~kQTEDoColor);
  }
  return uint16_t(kQTEDoAll - same);
}

// A stored single run becomes the format itself.
void MoveRunIntoFormat(FileRecord* owner, Handle styleScrap, TextFormat* format) {
  const QTEStyleRun run = RunAt(styleScrap, 0);
  format->font = FileFontIndex(run.font, owner);
  format->style = run.face;
  format->size = int16_t(UnzoomValue(run.size));
  // A small size can unzoom to 0, so 1 is the least stored here.
  if (format->size < 1) format->size = 1;
  format->colour = ColourValueOf(run.color);
  // Measuring comes last because it reads the font, style and size stored above.
  UseTextFormatFont(owner, format);
}

uint16_t ParagraphDifferences(Handle paraScrap, const TextFormat* format,
                              const LayoutObject* object, int16_t slot) {
  ParaStyle style;
  DefaultParaStyleForFormat(format, &style);
  int32_t mask = kQTEParaAll;
  // The style that the format alone gives is tried first; a match settles it whatever the object
  // is.
  if (QTEIsEqualParaScrap(paraScrap, &style, &mask)) return 0;
  // Without a field object there is no second style to try, so both groups count as different.
  if (!object || object->objectType != kFieldObject) return kDiffersInParagraph | kDiffersInTabs;
  LoadObjectParaStyle(slot, object, format, &style);
  mask = kQTEParaAll;
  if (QTEIsEqualParaScrap(paraScrap, &style, &mask)) return 0;
  // The comparison leaves in mask the attributes that agree, so its complement holds the differing
  // ones. One differing bit sets its whole group: 0x01 gives 0x7F00.
  const int32_t differing = ~mask & kQTEParaAll;
  uint16_t result = 0;
  if (differing & 0x7F) result |= kDiffersInParagraph;
  if (differing & (kQTEParaTabStops | kQTEParaTabLeaders)) result |= kDiffersInTabs;
  return result;
}

}  // namespace

uint16_t CompareTextWithFormat(FileRecord* owner, Handle styleScrap, Handle paraScrap,
                               TextFormat* format, const LayoutObject* object, int16_t slot,
                               Boolean storing) {
  if (!format) return 0;
  uint16_t result = 0;
  const int32_t runs = RunCount(styleScrap);
  // Storing with no usable runs takes neither branch and reports no character difference.
  if (storing && runs == 1) {
    MoveRunIntoFormat(owner, styleScrap, format);
  } else if (runs > 1 || !storing) {
    result = CharacterDifferences(owner, styleScrap, format, storing);
  }
  // Cleared before the scrap is looked at, so that a text without one does not keep an old flag.
  if (storing) format->flags &= uint16_t(~kOwnParagraphStyle);
  if (paraScrap && *paraScrap && GetHandleSize(paraScrap) > 0) {
    result |= ParagraphDifferences(paraScrap, format, object, slot);
    if (storing && (result & (kDiffersInParagraph | kDiffersInTabs)))
      format->flags |= kOwnParagraphStyle;
  }
  return result;
}

void MapStyleRunFonts(FileRecord* file, Handle runs, Boolean fromFile, Boolean clearStyles) {
  const int32_t count = RunCount(runs);
  for (int32_t i = 0; i < count; ++i) {
    QTEStyleRun run = RunAt(runs, i);
    // The number is overwritten in place, so a second call in the same direction would map an
    // already mapped font.
    run.font = fromFile ? FileFontNumber(run.font, file) : FileFontIndex(run.font, file);
    if (clearStyles) run.face = 0;
    PutRun(runs, i, run);
  }
}
