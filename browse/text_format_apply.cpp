// Text format attributes onto a record's selection.
#include "text_format_apply.h"

#include <algorithm>

#include "layout_text.h"
#include "pending_services.h"
#include "shared_text_edit.h"
#include "tb_memory.h"
#include "tb_styles.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

// The size is zoomed and then held between 1 and 32767, so a small size that zooms to 0 still
// gives 1 and a large one cannot wrap when narrowed to 16 bits.
QTETextStyle ZoomedStyle(FileRecord* owner, const TextFormat* format) {
  QTETextStyle style = TextStyleOfFormat(owner, format);
  style.size = int16_t(std::clamp<int32_t>(ZoomValue(style.size), 1, 32767));
  return style;
}

// The mask keeps the zeroed other fields of the style from being applied. The callers pass 0 to
// clear the faces and a nonzero value to add to those present.
void SetFace(QTEHandle record, uint8_t face) {
  QTETextStyle style{};
  style.face = face;
  QTESetStyle(record, kQTEDoFace, &style, 1);
}

void ApplyAlignment(QTEHandle record, const TextFormat* format) {
  ParaStyle style{};
  style.alignment = int8_t(TextAlignmentOfFormat(format));
  QTESetParaStyle(record, &style, kQTEParaAlignment);
}

void ApplySpacing(QTEHandle record, const TextFormat* format) {
  const Fixed spacing = LineSpacingOfFormat(format);
  if (spacing == 0) return;  // the paragraphs keep their own
  ParaStyle style{};
  QTESetSpacingInfo(&style, kSpacingLine, spacing, kUnitLines);
  QTESetParaStyle(record, &style, kQTEParaLineSpacing);
}

// A paragraph style in layout units scaled to the window, as a one-paragraph scrap is.
void ApplyParagraph(QTEHandle record, const ParaStyle* paragraph, int32_t mask) {
  if (!paragraph) return;
  ParaStyle style = *paragraph;
  // Scaling works on a scrap, so the style goes out to a one-paragraph scrap and back. If either
  // conversion fails nothing is applied, since unscaled indents or tabs would not fit the zoomed
  // text; the handle is disposed of before the result is looked at.
  if (TextZoomProc) {
    Handle one = QTEParaScrapFromParaStyle(&style);
    if (!one) return;
    QTEScaleParaScrap(one, TextZoomProc);
    const Boolean sound = QTEParaScrapToParaStyle(one, &style);
    DisposeHandle(one);
    if (!sound) return;
  }
  QTESetParaStyle(record, &style, mask);
}

}  // namespace

int32_t ParaMaskOfAttribute(int16_t code) {
  switch (code) {
    case kApplyTabs:
      return kTabsParaMask;
    case kApplyIndents:
      return kIndentsParaMask;
    case kApplyParagraph:
      return kParagraphParaMask;
    default:
      return 0;
  }
}

void ApplyTextFormatAttribute(FileRecord* owner, QTEHandle record, const TextFormat* format,
                              int16_t code, const ParaStyle* paragraph) {
  if (!record || !format) return;
  QTETextStyle style = ZoomedStyle(owner, format);
  switch (code) {
    case kApplyFont:
      QTESetStyle(record, kQTEDoFont, &style, 1);
      break;
    case kApplySize:
      QTESetStyle(record, kQTEDoSize, &style, 1);
      break;
    case kApplySizeStep:
      // The raw step replaces the zoomed size, because the clamp in ZoomedStyle would have turned
      // a step of -2 into 1; kQTEAddSize makes it an amount to add.
      style.size = int16_t(format->size);
      QTESetStyle(record, int16_t(kQTEDoSize | kQTEAddSize), &style, 1);
      break;
    case kApplyAddFace:
      SetFace(record, style.face);
      break;
    case kApplyReplaceFace:
      // Setting the new face alone would keep the old ones, so they are cleared first; a plain
      // format is finished after that.
      SetFace(record, 0);
      if (style.face != 0) SetFace(record, style.face);
      break;
    case kApplyAlignment:
      ApplyAlignment(record, format);
      break;
    case kApplyVerticalAlignment:
      QTESetVerticalAlignment(record, VerticalAlignmentOfTextFormat(format));
      break;
    case kApplyLineSpacing:
      ApplySpacing(record, format);
      break;
    case kApplyTabs:
    case kApplyIndents:
    case kApplyParagraph:
      ApplyParagraph(record, paragraph, ParaMaskOfAttribute(code));
      break;
    case kApplyColour:
      QTESetStyle(record, kQTEDoColor, &style, 1);
      break;
    case kApplyEverything:
      // Vertical alignment, tabs and indents are not part of this code's work; they change through
      // their own codes.
      QTESetStyle(record, int16_t(kQTEDoFont | kQTEDoSize | kQTEDoColor), &style, 1);
      SetFace(record, 0);
      if (style.face != 0) SetFace(record, style.face);
      ApplyAlignment(record, format);
      ApplySpacing(record, format);
      break;
    default:
      // An unknown code leaves before the rulers are marked, as nothing has changed.
      return;
  }
  if (owner != nullptr) MarkRulersDirty(owner);
}
