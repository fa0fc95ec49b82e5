#include "text_reflow.h"

#include <algorithm>
#include <cstring>

#include "document_tables.h"
#include "field_values.h"
#include "file_font_table.h"
#include "file_record.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "preferences.h"
#include "selection_format.h"
#include "shared_text_edit.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_styles.h"
#include "text_format_apply.h"
#include "text_format_rules.h"
#include "text_symbols.h"

namespace {

constexpr int32_t kRunHeader = 2, kRunBytes = 20, kRunFont = 8;
constexpr int32_t kAllText = 64000;
constexpr uint8_t kResizeUndo = 9;
constexpr int32_t kMaximumLayoutHeight = 8000;

// A text is measured in layout units: zoom 100 % and no resolution step while it is laid out.
class FullSize {
 public:
  explicit FullSize(FileRecord* file) : file_(file), current_(CurrentFile), prefs_(PreferenceFlags) {
    if (file_ != nullptr) fileZoom_ = file_->zoom, file_->zoom = 100;
    if (current_ != nullptr) currentZoom_ = current_->zoom, current_->zoom = 100;
    PreferenceFlags = uint16_t(PreferenceFlags & ~kPrefExpand);
  }
  ~FullSize() {
    PreferenceFlags = prefs_;
    if (current_ != nullptr) current_->zoom = currentZoom_;
    if (file_ != nullptr) file_->zoom = fileZoom_;
  }
  FullSize(const FullSize&) = delete;
  FullSize& operator=(const FullSize&) = delete;

 private:
  FileRecord* file_;
  FileRecord* current_;
  uint16_t prefs_;
  int16_t fileZoom_ = 100, currentZoom_ = 100;
};

// The runs' fonts between the file's font list (stored) and the system's numbers.
void MapRunFonts(FileRecord* file, Handle runs, bool toSystem) {
  if (runs == nullptr || GetHandleSize(runs) < kRunHeader) return;
  int16_t count = 0;
  std::memcpy(&count, *runs, 2);
  const int32_t fits = (GetHandleSize(runs) - kRunHeader) / kRunBytes;
  for (int32_t i = 0; i < std::min<int32_t>(count, fits); ++i) {
    char* at = *runs + kRunHeader + i * kRunBytes + kRunFont;
    int16_t font = 0;
    std::memcpy(&font, at, 2);
    font = toSystem ? FileFontNumber(font, file) : FileFontIndex(font, file);
    std::memcpy(at, &font, 2);
  }
}

// The format's character style in the engine's terms (system font number, the face byte as
// the renderer reads it, 16-bit colour channels).
QTETextStyle EngineStyleOf(FileRecord* file, const TextFormat& format) {
  QTETextStyle style{};
  style.font = FileFontNumber(format.font, file);
  style.face = uint8_t(format.style & 0xFF);
  style.size = format.size > 0 ? format.size : 12;
  style.color = RGBColor{uint16_t(format.colour.red * 257), uint16_t(format.colour.green * 257),
                         uint16_t(format.colour.blue * 257)};
  return style;
}

int16_t VerticalAlignmentOf(const TextFormat& format) {
  if (format.flags & kVerticallyCentred) return kQTEAlignCentre;
  if (format.flags & kBottomAligned) return kQTEAlignBottom;
  return kQTEAlignTop;
}

// The object's stored text, runs and paragraphs into the record, in its format.
void LoadTextObject(QTEHandle te, FileRecord* file, int16_t slot, const LayoutObject* object,
                    const TextFormat& format, const Rect& view, int16_t mode) {
  FieldValue value{};
  value.data = NewHandle(0);
  if (value.data == nullptr) return;
  ReadObjectText(&value, object, slot, file);
  MapRunFonts(file, value.styleRuns, true);
  const Boolean calc = QTEGetCalcAlways(te), draw = QTEGetEditDraw(te);
  QTESetCalcAlways(te, 0);
  QTESetEditDraw(te, 0);
  QTESetup setup{};
  setup.rect = view;
  setup.heightLimit = EditHeightLimit(kMaximumLayoutHeight);
  HLock(value.data);
  setup.text = reinterpret_cast<const unsigned char*>(*value.data);
  setup.length = std::min<int32_t>(value.length, GetHandleSize(value.data));
  setup.styleScrap = value.styleRuns;
  setup.paraScrap = value.paraStyle;
  setup.style = EngineStyleOf(file, format);
  setup.alignment = TextAlignmentOfFormat(&format);
  setup.lineSpacing = LineSpacingOfFormat(&format);
  setup.verticalAlignment = VerticalAlignmentOf(format);
  setup.mode = mode;
  setup.owner = file;
  QTESetRecord(te, &setup);
  HUnlock(value.data);
  QTESetCalcAlways(te, calc);
  QTECalText(te);
  QTESetEditDraw(te, draw);
  DisposeFieldValue(&value);
  DisposeHandle(value.data);
}

// Some paragraph of the record is indented (its own margins).
bool HasCustomMargins(QTEHandle te) {
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  QTESetSelect(te, 0, kAllText);
  ParaStyle style;
  int32_t mask = kQTEParaLeftIndent | kQTEParaFirstIndent | kQTEParaRightIndent;
  const bool same = QTEContinuousParaStyle(te, &style, &mask) &&
                    (mask & (kQTEParaLeftIndent | kQTEParaFirstIndent | kQTEParaRightIndent)) ==
                        (kQTEParaLeftIndent | kQTEParaFirstIndent | kQTEParaRightIndent);
  QTESetSelect(te, start, end);
  return !same || style.leftIndent != 0 || style.firstIndent != 0 || style.rightIndent != 0;
}

// The record's text, runs and paragraphs become the object's stored text. A single run's
// attributes go into the object's format instead (its style record written); paragraphs that
// are all the format's default are not kept.
void StoreTextObject(QTEHandle te, FileRecord* file, int16_t slot, LayoutObject* object,
                     unsigned char* style) {
  Handle text = nullptr, runs = nullptr, paras = nullptr;
  if (QTECopyData(te, 0, QTEGetTextLen(te), &text, &runs, &paras) != noErr) return;
  TextFormat format;
  std::memcpy(&format, style, sizeof format);
  int16_t count = 0;
  if (runs != nullptr && GetHandleSize(runs) >= kRunHeader) std::memcpy(&count, *runs, 2);
  FieldValue value{};
  value.data = text;
  value.length = GetHandleSize(text);
  value.holder = file;
  value.runsInMemoryOrder = value.paraInMemoryOrder = 1;
  if (count == 1 && GetHandleSize(runs) >= kRunHeader + kRunBytes) {
    QTEStyleRun run;
    std::memcpy(&run, *runs + kRunHeader, sizeof run);
    format.font = FileFontIndex(run.font, file);
    format.style = uint16_t((format.style & 0xFF00) | run.face);  // the face as the renderer reads it
    format.size = run.size;
    format.colour = ColorValue{uint8_t(run.color.red >> 8), uint8_t(run.color.green >> 8),
                               uint8_t(run.color.blue >> 8), 0};
    std::memcpy(style, &format, sizeof format);
    WriteObjectStyle(style, object, slot);
  } else if (count > 1) {
    MapRunFonts(file, runs, false);
    value.styleRuns = runs;
    value.styleMask = kStyleRunMask;
  }
  ParaStyle standard;
  DefaultParaStyleForFormat(&format, &standard);
  int32_t mask = kQTEParaAll;
  if (paras != nullptr && !QTEIsEqualParaScrap(paras, &standard, &mask)) {
    value.paraStyle = paras;
    value.styleMask = uint16_t(value.styleMask | kParagraphMask);
  }
  WriteObjectText(&value, object, slot, file);
  DisposeHandle(text);
  if (runs != nullptr) DisposeHandle(runs);
  if (paras != nullptr) DisposeHandle(paras);
}

}  // namespace

void ReflowTextObject(FileRecord* file, LayoutObject* object, ConstStr255Param text, int16_t slot,
                      FormatAttribute attribute, Boolean noExpansion, Boolean fixedWidth,
                      Boolean noWrap) {
  QTEHandle te = DrawingTextRecord;
  if (object == nullptr || object->objectType != kTextObject || te == nullptr) return;
  FullSize fullSize(file);
  ReadObjectStyle(gWorkFormat, object, slot);  // a missing record leaves what was there
  TextFormat format;
  std::memcpy(&format, gWorkFormat, sizeof format);
  uint16_t& options = object->text.textOptions;
  Rect view = object->bounds;
  view.left = int16_t(view.left + 1), view.top = int16_t(view.top + 1);
  view.right = int16_t(std::max(view.left, int16_t(view.right - 1)));
  view.bottom = int16_t(std::max(view.top, int16_t(view.bottom - 1)));
  // A fixed-width object wraps in its width; any other grows sideways with its lines.
  LoadTextObject(te, file, slot, object, format, view,
                 (options & kTextWraps) ? kQTEGrowHeight : kQTEGrowBoth);

  const bool symbols = (options & kTextHasMergeFields) != 0;
  const bool keepsLength = attribute == kAlignmentAttribute ||
                           attribute == kVerticalAlignmentAttribute ||
                           attribute == kTextColourAttribute;
  // Merge fields are measured by their names, as Layout mode shows them.
  const bool expanded = symbols && !noExpansion && !keepsLength;
  if (expanded) ExpandTextSymbols(file, te, true, true);
  options = uint16_t(options & ~kTextMultiLine);

  const bool fixed = fixedWidth || (!noWrap && QTEDoesWordWrap(te)) || HasCustomMargins(te);
  options = fixed ? uint16_t(options | kTextWraps) : uint16_t(options & ~kTextWraps);
  QTESetExpandOpt(te, fixed ? kQTEGrowHeight : kQTEGrowBoth);
  bool changed = attribute != kNoFormatAttribute;
  if (text != nullptr) {
    QTESetSelect(te, 0, kAllText);
    QTEDelete(te);
    QTEInsert(te, text + 1, text[0], nullptr);  // in the style the text began with
    changed = true;
  }
  // The format command reaches every run of the text; the object's own format has it already.
  if (attribute != kNoFormatAttribute) {
    QTESetSelect(te, 0, kAllText);
    ApplyFormatAttributeToText(file, te, attribute);
  }

  if (expanded || changed) {
    // The rectangle fits the text, except where its height is the user's or the design's:
    // while resizing, for vertically aligned text, text with symbols and a button's label.
    const bool fit = LayoutStateOf(file)->undoKind != kResizeUndo &&
                     !(format.flags & (kVerticallyCentred | kBottomAligned)) && !symbols &&
                     object->text.fill.reserved == 0;
    Rect before;
    QTEGetViewRect(te, &before);
    QTERecalBounds(te, !fixed);
    if (!fit) {
      Rect after;
      QTEGetViewRect(te, &after);
      after.bottom = std::max(after.bottom, before.bottom);
      QTESetViewRect(te, &after);
    }
    // Back from names to the stored keys before the text is kept.
    if (expanded && changed) ExpandTextSymbols(file, te, true, false);
  }
  if (QTENumLines(te) > 1) options = uint16_t(options | kTextMultiLine);
  if (changed) StoreTextObject(te, file, slot, object, gWorkFormat);

  Rect laid;
  QTEGetViewRect(te, &laid);
  object->bounds = Rect{int16_t(laid.left - 1), int16_t(laid.top - 1), int16_t(laid.right + 1),
                        int16_t(laid.bottom + 1)};
  EmptyTextRecord(te);
}

void ReflowTextObjectAt(FileRecord* file, int16_t index, Boolean noExpansion, Boolean fixedWidth,
                        Boolean noWrap) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  if (index >= 0 && index < count) {
    // The reflow works on a copy: loading the text may move the array.
    LayoutObject object = *LayoutObjectAt(index, objects);
    ReflowTextObject(file, &object, nullptr, LayoutStateOf(file)->layoutSlot, kNoFormatAttribute,
                     noExpansion, fixedWidth, noWrap);
    *LayoutObjectAt(index, objects) = object;
  }
  ReleaseLayoutObjects(file, &objects);
}
