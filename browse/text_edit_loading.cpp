// Stored texts into styled-text records and back.
#include "text_edit_loading.h"

#include <algorithm>
#include <cstring>

#include "document_tables.h"
#include "edit_session.h"
#include "layout_objects.h"
#include "layout_text.h"
#include "object_records.h"
#include "port_stack.h"
#include "print_engine_state.h"
#include "printer_resolution.h"
#include "shared_text_edit.h"
#include "stored_byte_order.h"
#include "tb_memory.h"
#include "text_format_compare.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

constexpr int32_t kMaximumLayoutHeight = 8000;

// Focuses owner's window for a call when it is not the current file's.
class OwnerFocus {
 public:
  // The decision is kept in pushed_ because the destructor must pop exactly when this pushed, even
  // if CurrentFile has changed by then. A copy would pop a second time, so copying is deleted.
  explicit OwnerFocus(FileRecord* owner) : pushed_(owner != nullptr && owner != CurrentFile) {
    if (pushed_) {
      PushPort();
      FocusFileWindow(owner, owner->focusArea);
    }
  }
  ~OwnerFocus() {
    if (pushed_) PopPort();
  }
  OwnerFocus(const OwnerFocus&) = delete;
  OwnerFocus& operator=(const OwnerFocus&) = delete;

 private:
  bool pushed_;
};

// The handle holds a 16-bit count followed by the runs. A count that is negative or promises more
// runs than the handle has room for gives 0, so callers can loop over the result without checking
// sizes; the product is taken in 64 bits so it cannot overflow.
int32_t SoundRunCount(Handle runs) {
  if (!runs || !*runs || GetHandleSize(runs) < 2) return 0;
  int16_t count;
  std::memcpy(&count, *runs, 2);
  if (count < 0 || 2 + int64_t(count) * int64_t(sizeof(QTEStyleRun)) > GetHandleSize(runs)) return 0;
  return count;
}

// Scraps read from a store come in stored byte order.
void ValueStylesInMemoryOrder(FieldValue* value) {
  // The flag makes this safe to repeat: both ZoomStyleRuns and LoadEditFromStyle call it on the
  // same value, and a second swap would put the bytes back in stored order.
  if (value->styleRuns && !value->runsInMemoryOrder) {
    if (SwapStyleRunsHandle(1, value->styleRuns)) {
      value->runsInMemoryOrder = 1;
    } else {
      // Runs that cannot be read are dropped: the text loads plain.
      DisposeHandle(value->styleRuns);
      value->styleRuns = nullptr;
      value->runsInMemoryOrder = 1;
    }
  }
}

const unsigned char* TextOfValue(const FieldValue* value, QTEHandle record, Handle* locked) {
  *locked = nullptr;
  // The first byte of text is skipped; the length is taken from value->length by the caller.
  if (value->text) return value->text + 1;
  if (!value->data || !*value->data) return nullptr;
  // A value that already is the record's own text is loaded from a copy by the engine.
  if (value->data != QTEGetText(record)) {
    // The returned pointer goes straight into the handle's block, so the block must not move while
    // the engine reads it. The caller unlocks what is passed back in locked.
    HLock(value->data);
    *locked = value->data;
  }
  return reinterpret_cast<const unsigned char*>(*value->data);
}

// The smallest size the zoom takes to at least a window size: sizes loaded at a zoom come
// back as they were stored (unzooming alone truncates twice: 11 points at 150 % are 16
// pixels, which unzoom to 10).
int32_t SizeZoomingTo(int32_t windowSize) {
  int32_t size = std::max<int32_t>(UnzoomValue(windowSize), 1);
  // At 150 % a window size of 16 starts from 10, which zooms to 15 and is too small; 11 zooms to
  // 16 and ends the search. The step count and the 32767 bound end it in any case.
  for (int i = 0; i < 64 && size < 32767 && ZoomValue(size) < windowSize; ++i) ++size;
  return size;
}

}  // namespace

int16_t TextDeviceDpi(const FileRecord* owner) {
  if (!PrintState.documentOpen || PointMappingForced || PrintDeviceContext == nullptr) return 0;
  if (owner != nullptr && owner->mode == kPreviewMode) return 0;
  int16_t vertical = 0, horizontal = 0;
  // A failed query or a resolution that is not positive counts as no device, and ZoomStyleRuns
  // then leaves out the conversion to dots.
  if (!DeviceResolution(&vertical, &horizontal, PrintDeviceContext) || horizontal <= 0) return 0;
  return horizontal;
}

void ZoomStyleRuns(FileRecord* owner, FieldValue* value, Boolean toWindow) {
  if (!owner || !value) return;
  const int16_t dpi = toWindow ? TextDeviceDpi(owner) : 0;
  // This leaves before the runs are put in memory order, so a caller that needs them readable at
  // 100 % has to do that itself, as LoadEditFromTextObject does.
  if (owner->zoom == 100 && dpi == 0) return;
  OwnerFocus focus(owner);
  ValueStylesInMemoryOrder(value);
  const int32_t count = SoundRunCount(value->styleRuns);
  for (int32_t i = 0; i < count; ++i) {
    QTEStyleRun run;
    unsigned char* at = reinterpret_cast<unsigned char*>(*value->styleRuns) + 2 + i * int32_t(sizeof run);
    std::memcpy(&run, at, sizeof run);
    // With a 300 dpi device a 12 point run becomes 12 * 300 / 72 = 50 dots, and only then is
    // zoomed.
    int32_t size = run.size;
    // A page drawn in the device's own pixels: points to pixels first.
    if (dpi != 0) size = int32_t(int64_t(size) * dpi / 72);
    size = toWindow ? ZoomValue(size) : SizeZoomingTo(size);
    run.size = int16_t(std::clamp<int32_t>(size, 1, 32767));
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    // The font is measured in the current port, which is why the owner's window is focused first.
    // Ascent and height must belong to the new size, or lines would be laid out for the old one.
    ML_GetPortFontMeasures(CurrentPort, run.font, run.size, run.face, &ascent, &descent, &leading,
                           widths);
    run.ascent = ascent;
    run.height = int16_t(ascent + descent + leading);
    std::memcpy(at, &run, sizeof run);
  }
  // The scrap's numbers can be scaled only once they are in memory order; otherwise it is left as
  // it is.
  if (value->paraStyle && value->paraInMemoryOrder) {
    Fixed (*scale)(Fixed) = toWindow ? TextZoomProc : TextUnzoomProc;
    if (scale) QTEScaleParaScrap(value->paraStyle, scale);
  }
}

OSErr LoadEditFromStyle(QTEHandle record, FileRecord* owner, FieldValue* value,
                        const TextFormat* format, const LayoutObject* object, int16_t slot,
                        const Rect* rect, int16_t mode) {
  if (!record || !value || !format || !rect) return paramErr;
  OwnerFocus focus(owner);
  // Recalculation and drawing are switched off while the text and styles go in piece by piece, and
  // the previous settings are put back at the end, on failure too.
  const Boolean calcAlways = QTEGetCalcAlways(record), drawing = QTEGetEditDraw(record);
  QTESetCalcAlways(record, 0);
  QTESetEditDraw(record, 0);
  ValueStylesInMemoryOrder(value);

  QTESetup setup{};
  setup.rect = *rect;
  setup.heightLimit = EditHeightLimit(ZoomValue(kMaximumLayoutHeight));
  Handle locked = nullptr;
  setup.text = TextOfValue(value, record, &locked);
  // Without a text pointer the length is forced to 0, whatever the value claims.
  setup.length = setup.text ? std::clamp<int32_t>(value->length, 0, kQTEMaxTextLength) : 0;
  setup.styleScrap = value->styleRuns;
  setup.paraScrap = value->paraInMemoryOrder ? value->paraStyle : nullptr;
  setup.style = TextStyleOfFormat(owner, format);
  setup.style.size = int16_t(std::clamp<int32_t>(ZoomValue(setup.style.size), 1, 32767));
  setup.alignment = TextAlignmentOfFormat(format);
  setup.lineSpacing = LineSpacingOfFormat(format);
  setup.verticalAlignment = VerticalAlignmentOfTextFormat(format);
  setup.editing = record == ActiveTextEdit &&
                  (EditKind == kEditKindField || EditKind == kEditKindLayout);
  setup.origin = CurrentPort ? CurrentPort->origin : Point{0, 0};
  setup.mode = mode;
  setup.zoom = TextZoomProc;
  setup.owner = owner;
  const OSErr err = QTESetRecord(record, &setup);
  // The unlock waits until QTESetRecord has returned, since setup.text points into this block.
  if (locked) HUnlock(locked);
  QTESetPort(record, CurrentPort);

  const uint16_t difference = value->styleMask;
  if (err == noErr && object && object->objectType == kFieldObject &&
      (format->flags & kOwnParagraphStyle)) {
    const int32_t mask = ParaMaskForStoredText(difference);
    if (mask != 0) {
      ParaStyle own;
      LoadObjectParaStyle(slot, object, format, &own);
      // The stored style is in layout units: scaled as a one-paragraph scrap.
      Handle one = QTEParaScrapFromParaStyle(&own);
      if (one) {
        if (TextZoomProc) QTEScaleParaScrap(one, TextZoomProc);
        QTEParaScrapToParaStyle(one, &own);
        DisposeHandle(one);
      }
      // The style call works on the selection, so all the text is selected first; mask limits the
      // change to the attributes to be taken from the object's paragraph style.
      QTESetSelect(record, 0, kQTEMaxTextLength);
      QTESetParaStyle(record, &own, mask);
    }
  }
  // Only text with runs of its own needs this: the attributes in mask are set over the whole text
  // from the format's already zoomed style, and the others stay as the runs have them.
  if (err == noErr && SoundRunCount(value->styleRuns) > 0) {
    const int16_t mask = CharMaskForStoredText(difference);
    if (mask != 0) {
      QTESetSelect(record, 0, kQTEMaxTextLength);
      QTESetStyle(record, mask, &setup.style, 0);
    }
  }
  if (err == noErr) QTESetSelect(record, 0, 0);

  QTESetCalcAlways(record, calcAlways);
  // One calculation covers all the changes above, and it comes before drawing is restored.
  QTECalText(record);
  QTESetEditDraw(record, drawing);
  return err;
}

Boolean LoadEditFromTextObject(QTEHandle record, FileRecord* owner, int16_t slot,
                               const LayoutObject* object, const TextFormat* format,
                               const Rect* rect, int16_t mode) {
  FieldValue value;
  InitFieldValue(nullptr, NewHandle(0), 0, &value);
  const Boolean read = object && ReadObjectText(&value, object, slot, owner);
  // Stored runs name fonts by the file's list.
  ValueStylesInMemoryOrder(&value);
  // The order matters: the runs must be in memory order before their font numbers are mapped, and
  // mapped before ZoomStyleRuns measures those fonts.
  MapStyleRunFonts(owner, value.styleRuns, 1, 0);
  ZoomStyleRuns(owner, &value, 1);
  LoadEditFromStyle(record, owner, &value, format, nullptr, slot, rect, mode);
  // The text handle is kept aside and disposed of separately, after the value that referred to it.
  Handle data = value.data;
  DisposeFieldValue(&value);
  DisposeHandle(data);
  return read;
}

Boolean StoreTextObjectFromEdit(QTEHandle record, FileRecord* owner, int16_t slot,
                                LayoutObject* object, TextFormat* format) {
  if (!record || !object || !format) return 0;
  Handle text = nullptr, runs = nullptr, paras = nullptr;
  const int32_t length = QTEGetTextLen(record);
  if (QTECopyData(record, 0, length, &text, &runs, &paras) != noErr) {
    // Without memory for the styles the text is stored plain.
    text = nullptr;
    runs = paras = nullptr;
    Handle own = QTEGetText(record);
    // QTEGetText gives the record's own handle, so its bytes are copied; text is disposed of below
    // and must not be the record's.
    if (!own || PtrToHand(*own, &text, length) != noErr) return 0;
  }
  FieldValue value;
  InitFieldValue(nullptr, text, length, &value);
  if (runs || paras) {
    const uint16_t difference =
        CompareTextWithFormat(owner, runs, paras, format, nullptr, slot, 1);
    value.styleMask = difference;
    // A single run went into the format; runs the format covers are not stored.
    if ((difference & kQTEDoAll) != 0 && runs) {
      value.styleRuns = runs;
      // Clearing the local hands the runs over to value. Whatever is still held in runs or paras
      // after these branches was not stored and is disposed of below, so nothing is freed twice.
      runs = nullptr;
      // This reverses the order used for loading: sizes are unzoomed and fonts measured while the
      // runs still carry usable font numbers, and only then are these mapped to the file's list.
      ZoomStyleRuns(owner, &value, 0);
      MapStyleRunFonts(owner, value.styleRuns, 0, 0);
    }
    if ((difference & (kDiffersInParagraph | kDiffersInTabs)) != 0 && paras) {
      value.paraStyle = paras;
      paras = nullptr;
      // The paragraph scrap joins the value after the ZoomStyleRuns call above, so it is scaled
      // back here.
      if (owner && owner->zoom != 100 && TextUnzoomProc) QTEScaleParaScrap(value.paraStyle, TextUnzoomProc);
    }
  }
  if (runs) DisposeHandle(runs);
  if (paras) DisposeHandle(paras);
  const Boolean written = WriteObjectText(&value, object, slot, owner);
  DisposeFieldValue(&value);
  DisposeHandle(text);
  return written;
}
