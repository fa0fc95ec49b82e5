/*
 * Fills the current layout with the parts and objects of one layout kind, or adds newly defined
 * fields to its body. BuildNewLayoutObjects sets up the default format, measures it into a Build
 * record and hands that to the builder of the kind; the placing functions move the record's point
 * along as they add objects. Fields run either down the body with their labels to the left, or in
 * rows with the labels in the header. Objects go into the window's cached layout, and the parts
 * and that cache are stored only after the builder has returned.
 */
#include "new_layout_objects.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "band_operations.h"
#include "content_areas.h"
#include "default_format.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_index.h"
#include "field_repetitions.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "new_layout_fields.h"
#include "new_objects.h"
#include "preferences.h"
#include "scoped_file_number.h"
#include "structure_catalog.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "text_format_font.h"

namespace {

// The "Add Fields to Layout" preference.
constexpr uint16_t kAddFieldsPreference = 0x04;
constexpr uint8_t kContainerResult = 5, kTextResult = 1, kDateResult = 3, kTimeResult = 4;
constexpr int16_t kStandardHeader = 19, kStandardBody = 234, kStandardFooter = 18;
constexpr int16_t kEnvelopeHeader = 160, kEnvelopeBody = 240;
constexpr int16_t kLabelGap = 11, kLabelMargin = 5;
constexpr int16_t kWideColumnarLimit = 7990, kWideContainerHeight = 61;
constexpr uint16_t kAlignmentBits = 0x0007, kAlignLeft = 0x0001, kAlignRight = 0x0004;
constexpr uint16_t kVerticallyCentred = 0x0080;
// The label record's words (machine order).
constexpr int kLabelFlagAt = 2, kLabelPitchAt = 6, kLabelWidthAt = 8, kLabelTopAt = 10;
constexpr uint8_t kLabelRecordKind = 0, kMergeTextKind = 5;

// MeasureLabel is passed as a bare function pointer with no file argument, so it finds the file
// here; this must be set before ComputePlacementMeasures runs.
FileRecord* gMeasuredFile = nullptr;

// A part at its type's place, the parts below moved down.
void AddPart(FileRecord* file, uint8_t type, int16_t height) {
  AddPartOfType(file, type, height);
  RecomputePartTops(file);
}
void MeasureLabel(TextFormat* format) { UseTextFormatFont(gMeasuredFile, format); }

// The state of one build. The point is the top left corner for the next object, h before v, and
// the body members hold real values only after FindBodyPart has returned true.
struct Build {
  FileRecord* file;
  uint8_t kind;
  PlacementMeasures m;
  Point point{};
  int16_t bodyIndex = -1, bodyTop = 0, bodyBottom = 0;
  std::vector<std::string> source;

  int16_t Snap(int32_t v) const { return SnapToSpacing(v, m.grid); }
  void SnapPoint() { point = Point{Snap(point.h), Snap(point.v)}; }
};

int16_t NameWidth(Build& b, ConstStr255Param name) {
  const TextFormat& f = b.m.label;
  return ML_StringWidth(name, FileFontNumber(f.font, b.file), f.size, int16_t(f.style & 0xFF));
}

// Takes the first body part in the list and caches its limits. It has to run again after a part
// height changes, as MakeRoomInBody does.
bool FindBodyPart(Build& b) {
  const PartList* list = PartListOf(b.file);
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* p = PartAt(list, i);
    if (p->partType == kPartBody) {
      b.bodyIndex = i;
      b.bodyTop = p->partTop;
      b.bodyBottom = int16_t(p->partTop + p->partHeight);
      return true;
    }
  }
  b.bodyIndex = -1;
  return false;
}

bool Resolve(Build& b, const std::string& key, FieldRef* ref) {
  return FieldRefFromKey(b.file, reinterpret_cast<const unsigned char*>(key.data()), ref);
}

bool NameOf(Build& b, const FieldRef& ref, Str255 name) {
  return FieldDisplayName(b.file, ref.relationshipId, ref.fieldKey, name) && name[0] != 0;
}

// The object's text: the name of a label, the merge text of a labels or envelope layout.
void WriteText(FileRecord* file, LayoutObject* o, const unsigned char* bytes, int32_t length) {
  // Needs o to be the object added last, since the copy is written back to the final place of the
  // cached array.
  FieldValue value{};
  value.holder = file;
  value.data = NewHandle(Size(length));
  if (value.data == nullptr) return;
  if (length > 0) std::memcpy(*value.data, bytes, size_t(length));
  value.length = length;
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  WriteObjectText(&value, o, slot, file);
  // Writing may have given the object its data key: the array holds it too.
  objects = CachedLayoutObjects(slot, &count);
  if (objects != nullptr && count > 0) *LayoutObjectAt(int16_t(count - 1), objects) = *o;
  DisposeHandle(value.data);
}

bool AddFieldObjectAt(Build& b, const FieldRef& ref, int16_t width, int16_t height, int16_t n) {
  LayoutObject o;
  ObjectStyle style;
  const Rect r{b.point.h, b.point.v, int16_t(b.point.h + width), int16_t(b.point.v + height)};
  InitObjectFromDefaults(b.file, kFieldObject, &r, &o, &style, &ref);
  // Drops the entry flags and display style that InitObjectFromDefaults took from the default
  // format, so that built fields do not inherit them.
  o.optionFlags = 0;
  o.field.entryFlags = 0;
  o.field.displayStyle = 0;
  if (n != 1 && n != -1) FitFieldRepetitions(&o, n, ref.holder);
  return AddObjectToLayout(b.file, &o, &style) >= 0;
}

void AddLabelObject(Build& b, uint16_t alignment, ConstStr255Param name) {
  LayoutObject o;
  ObjectStyle style;
  const Rect none{};
  InitObjectFromDefaults(b.file, kTextObject, &none, &o, &style, nullptr);
  TextFormat* f = StyleTextFormat(&style);
  *f = b.m.label;
  f->flags = uint16_t((f->flags & ~kAlignmentBits) | alignment);
  const int16_t w = int16_t(NameWidth(b, name) + kLabelMargin);
  // The label ends 11 units left of the field: for a field at 138 and a name 60 wide, right is 127
  // and left is 127 - 65 = 62. A name long enough to pass the layout's left edge is moved right
  // with its width kept.
  if (alignment == kAlignRight) {
    o.bounds.right = int16_t(b.point.h - kLabelGap);
    o.bounds.left = int16_t(o.bounds.right - w);
    if (o.bounds.left < 0) {
      o.bounds.right = int16_t(o.bounds.right - o.bounds.left);
      o.bounds.left = 0;
    }
    // Puts both texts on one baseline: a field ascent of 12 and a label ascent of 9 place the
    // label's top 3 units below the field's.
    o.bounds.top = int16_t(b.point.v + gDefaultFormat.text.ascent - b.m.label.ascent);
    o.bounds.bottom = int16_t(o.bounds.top + b.m.labelHeight);
  } else {
    o.bounds = Rect{b.point.h, b.point.v, int16_t(b.point.h + w),
                    int16_t(b.point.v + b.m.label.lineHeight + 2)};
  }
  if (AddObjectToLayout(b.file, &o, &style) >= 0) WriteText(b.file, &o, name + 1, name[0]);
}

// Enlarges the body, within 8000 units, so that the fields of the source fit below y.
void MakeRoomInBody(Build& b, bool countContainers) {
  int32_t count = 0, total = 0;
  for (const std::string& key : b.source) {
    ++count;
    total += b.m.fieldPitch;
    FieldRef ref{};
    if (countContainers && Resolve(b, key, &ref) && ref.definition.type == kContainerResult)
      total += b.m.containerPitch - b.m.fieldPitch;
  }
  const int32_t y = b.point.v, space = b.bodyBottom - y;
  if (total + 3 <= space) return;
  const int32_t room = kLayoutSideMax - LayoutContentHeight(b.file);
  // Counts the plain fields that would fit if the layout grew to its limit: space 100, room 50 and
  // pitch 20 give 147 / 20 = 7. When not even one fits, the body keeps its height.
  const int32_t fit = b.m.fieldPitch > 0 ? (space + room - 3) / b.m.fieldPitch : 0;
  if (fit < count) count = std::max<int32_t>(fit, 0);
  if (count <= 0) return;
  const int32_t grow = std::min(total + 3 - space, room);
  if (grow <= 0) return;
  int16_t delta = int16_t(grow);
  const int16_t oldBottom = b.bodyBottom;
  AdjustPartHeight(b.file, b.bodyIndex, &delta, false);
  // Objects below the old bottom move by delta as it stands after the height change. The body
  // limits are then read again, because PlaceFieldsDown stops at bodyBottom.
  ShiftObjectsInBand(b.file, oldBottom, 32767, delta);
  FindBodyPart(b);
}

void PlaceFieldsDown(Build& b) {
  if (!FindBodyPart(b)) return;
  // Starts below the lowest object already in the body, so that added fields do not cover existing
  // ones; in an empty body the part's top wins.
  const int16_t y0 = std::max(b.bodyTop, LowestObjectBottomAbove(b.file, b.bodyBottom));
  b.point = Point{138, int16_t(y0 + b.m.half)};
  b.SnapPoint();
  MakeRoomInBody(b, true);
  for (const std::string& key : b.source) {
    FieldRef ref{};
    if (!Resolve(b, key, &ref)) continue;
    int16_t height = b.m.fieldHeight, width = 73, advance = b.m.fieldPitch;
    switch (ref.definition.type) {
      case kTextResult:
        width = 253;
        break;
      case kDateResult:
      case kTimeResult:
        width = 121;
        break;
      case kContainerResult:
        height = 125;
        width = 253;
        advance = b.m.containerPitch;
        break;
      default:
        break;
    }
    const int16_t maximum = GetFieldRepetitions(ref.holder, ref.fieldKey);
    if (maximum > 10) width = 73;
    b.SnapPoint();
    // Ends the run at the first field that would cross the body's bottom; later fields are not
    // tried, even shorter ones.
    if (b.point.v + height > b.bodyBottom) break;
    // The repetition count goes in negated and capped at 100: 250 repetitions pass -100, and a
    // single one passes -1, which skips the fitting. A field that could not be added leaves the
    // point free for the next.
    if (!AddFieldObjectAt(b, ref, width, height, int16_t(-std::min<int16_t>(100, maximum)))) continue;
    Str255 name;
    if (NameOf(b, ref, name)) AddLabelObject(b, kAlignRight, name);
    b.point.v = int16_t(b.point.v + advance);
  }
}

// Runs once for the labels and once for the fields. Both passes must use the same widths and the
// same wrap test, since only that keeps a label in the column of its field.
void PlaceFieldRow(Build& b, bool labelsOnly) {
  const int16_t limit =
      b.kind == kColumnarReport ? int16_t(ContentStateOf(b.file)->pageRect.right - 10) : kWideColumnarLimit;
  b.point.h = 10;
  b.point.v = int16_t(b.point.v + b.m.half);
  b.SnapPoint();
  const int16_t x0 = b.point.h;
  int16_t advance = b.m.fieldPitch;
  for (const std::string& key : b.source) {
    FieldRef ref{};
    Str255 name;
    if (!Resolve(b, key, &ref) || !NameOf(b, ref, name)) continue;
    const int16_t labelWidth = int16_t(NameWidth(b, name) + kLabelMargin);
    int32_t w = std::max<int32_t>(labelWidth + 10, ref.definition.type == kTextResult ? 101 : 73);
    // Rounds up to a multiple of 6: a name 80 wide gives 85, then 95, then 96. With short names
    // the minimum of 101 becomes 102 and that of 73 becomes 78.
    const int16_t fieldWidth = int16_t(((w + 5) / 6) * 6);
    // The first field of a row is never wrapped, so one wider than the limit is still placed and
    // no row stays empty.
    if (b.point.h > x0 && (b.point.h + labelWidth > limit || b.point.h + fieldWidth > limit)) {
      b.point.v = int16_t(b.point.v + b.m.fieldPitch);
      b.point.h = x0;
    }
    if (labelsOnly) {
      AddLabelObject(b, kAlignLeft, name);
    } else {
      int16_t height = b.m.fieldHeight;
      if (b.kind == kWideColumnar && ref.definition.type == kContainerResult) {
        height = kWideContainerHeight;
        // Makes the part deep enough for the taller container: with field height 16 and pitch 18
        // the final advance is 45 + 18 = 63.
        advance = int16_t(std::max(0, kWideContainerHeight - b.m.fieldHeight) + b.m.fieldPitch);
      }
      AddFieldObjectAt(b, ref, fieldWidth, height, 1);
    }
    b.point.h = int16_t(b.point.h + fieldWidth + 1);
  }
  b.point.v = int16_t(b.point.v + advance);
}

void BuildColumnar(Build& b) {
  b.source = ChosenFields(b.file);
  b.point = Point{0, 36};
  PlaceFieldRow(b, true);
  b.point.v = int16_t(b.point.v + 5);
  const int16_t y1 = b.point.v;
  // Part heights follow from where the rows ended. With grid 6, pitch 18 and one row, the labels
  // start at 42 and end at 60, so the header is 65 high; the fields start at 66 and end at 84, so
  // the body is 19 high.
  AddPart(b.file, kPartHeader, b.point.v);
  PlaceFieldRow(b, false);
  AddPart(b.file, kPartBody, int16_t(b.point.v - y1));
  AddPart(b.file, kPartFooter, b.m.fieldPitch);
  DeleteHandOverLevel(b.file);
}

int16_t Word(Handle h, int32_t size, int at) {
  // A missing or short record reads as 0, so the labels build still goes on without its record.
  if (h == nullptr || size < at + 2) return 0;
  int16_t w;
  std::memcpy(&w, *h + at, 2);
  return w;
}

void AddMergeTextObject(Build& b, const Rect& r, bool centred) {
  LayoutObject o;
  ObjectStyle style;
  InitObjectFromDefaults(b.file, kTextObject, &r, &o, &style, nullptr);
  o.text.textOptions |= kTextHasMergeFields;
  TextFormat* f = StyleTextFormat(&style);
  *f = b.m.label;
  f->flags = uint16_t((f->flags & ~kAlignmentBits) | kAlignLeft | (centred ? kVerticallyCentred : 0));
  // The object is added before its text is read, because WriteText updates the last cached object.
  // With no stored merge text it stays empty.
  if (AddObjectToLayout(b.file, &o, &style) < 0) return;
  // The merge text is a stored text value of the hand-over level.
  ScopedFileNumber level;
  KindKey handOver, key;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  MakeKindKey(key, kMergeTextKind);
  FieldValue text{};
  text.data = NewHandle(0);
  if (text.data != nullptr && DbFindPtr(b.file->settingsWriteStore, handOver, level.n) &&
      ReadStoredTextValue(b.file, level.n, key, &text) && text.length > 0)
    WriteText(b.file, &o, reinterpret_cast<const unsigned char*>(*text.data), text.length);
  DisposeFieldValue(&text);
  if (text.data != nullptr) DisposeHandle(text.data);
}

void BuildLabels(Build& b) {
  Handle spec = nullptr;
  int32_t size = 0;
  {
    // The label record is a small one: read whole.
    ScopedFileNumber level;
    KindKey handOver, key;
    MakeKindKey(handOver, kNewLayoutHandOverKind);
    MakeKindKey(key, kLabelRecordKind);
    unsigned char data[kMaxRecordData];
    int16_t length = 0;
    if (DbFindPtr(b.file->settingsWriteStore, handOver, level.n) && DbGetData(level.n, key, data, &length) &&
        (spec = NewHandle(length)) != nullptr) {
      std::memcpy(*spec, data, size_t(length));
      size = length;
    }
  }
  // At least 1, because the pitch is a divisor below.
  const int16_t pitch = std::max<int16_t>(1, Word(spec, size, kLabelPitchAt));
  const int16_t width = Word(spec, size, kLabelWidthAt), flag = Word(spec, size, kLabelFlagAt);
  int16_t top = Word(spec, size, kLabelTopAt);
  if (spec != nullptr) DisposeHandle(spec);
  if (top == -1) {
    // For a paper top of zero or less the remainder is zero or negative, so adding the pitch gives
    // the first label edge above 0: top -30 with pitch 72 gives 42. A top of -72 gives 72, a whole
    // label, which counts as 0.
    const int16_t r = int16_t(ContentStateOf(b.file)->paperRect.top % pitch + pitch);
    top = r == pitch ? 0 : r;
  }
  if (top > 0) AddPart(b.file, kPartHeader, top);
  AddPart(b.file, kPartBody, pitch);
  if (flag > 0 && FindBodyPart(b)) PartAt(PartListOf(b.file), b.bodyIndex)->partFlags |= kPartMayBreak | kPartDiscardRemainder;
  AddMergeTextObject(b, Rect{0, top, width, int16_t(top + pitch)}, true);
  // Comes last, because both the label record and the merge text are read from this level.
  DeleteHandOverLevel(b.file);
}

void BuildEnvelope(Build& b) {
  AddPart(b.file, kPartHeader, kEnvelopeHeader);
  AddPart(b.file, kPartBody, kEnvelopeBody);
  if (FindBodyPart(b)) {
    b.point = Point{285, 284};
    b.SnapPoint();
    // The bottom of 400 is the end of the body: header 160 plus body 240.
    AddMergeTextObject(b, Rect{b.point.h, b.point.v, ContentStateOf(b.file)->paperRect.right, 400}, false);
  }
  DeleteHandOverLevel(b.file);
}

bool IsKindZeroKey(ConstStr255Param key) { return key[0] == 2 && key[1] == 1 && key[2] == 0; }

void StoreParts(FileRecord* file) {
  ScopedFileNumber level;
  if (level.n != kNoFileNumber && OpenCachedLayoutLevel(level.n, LayoutStateOf(file)->layoutSlot))
    StoreLayoutParts(file, level.n);
}

}  // namespace

void BuildNewLayoutObjects(FileRecord* file, uint8_t kind, ConstStr255Param fieldKey) {
  // Returns before the default format or the field index is touched.
  if (kind == kNewFieldsOnly && !(PreferenceFlags & kAddFieldsPreference)) return;
  if (kind == kLabelsLayout || kind == kEnvelopeLayout)
    InitDefaultFormat(file, false);
  else
    LoadDefaultFormat(file);
  // The default text has to be measured first, since the field height and the label format are
  // derived from it.
  UseTextFormatFont(file, &gDefaultFormat.text);
  const DocumentWindowState* window = WindowStateOf(file);
  Build b{file, kind, {}};
  gMeasuredFile = file;
  ComputePlacementMeasures(kind, &gDefaultFormat.text, gDefaultFormat.borderFlags,
                           gDefaultFormat.pen.width, window ? window->gridSpacing : 0, MeasureLabel,
                           &b.m);
  DeleteLayoutFieldIndex(LayoutStateOf(file)->currentLayoutKey, file);

  const uint8_t order = window ? window->listOrdering : kCreationOrder;
  switch (kind) {
    case kNewFieldsOnly:
      b.source = IsKindZeroKey(fieldKey) ? FieldsInViewOrder(file, order) : FieldsDefinedAfter(file, fieldKey);
      PlaceFieldsDown(b);
      break;
    case kStandardForm:
    case kBlankLayout:
      // The parts come before the fields, because PlaceFieldsDown does nothing without a body.
      AddPart(file, kPartHeader, kStandardHeader);
      AddPart(file, kPartBody, kStandardBody);
      AddPart(file, kPartFooter, kStandardFooter);
      if (kind == kStandardForm) {
        b.source = FieldsInViewOrder(file, order);
        PlaceFieldsDown(b);
      }
      break;
    case kColumnarReport:
    case kWideColumnar:
      BuildColumnar(b);
      break;
    case kLabelsLayout:
      BuildLabels(b);
      break;
    case kEnvelopeLayout:
      BuildEnvelope(b);
      break;
    case kPageForm: {
      const WindowContentState* content = ContentStateOf(file);
      AddPart(file, kPartBody, int16_t(content->pageRect.bottom - content->pageRect.top));
      b.source = FieldsInViewOrder(file, order);
      PlaceFieldsDown(b);
      break;
    }
    default:
      break;
  }
  StoreParts(file);
  SaveCachedLayoutObjects(LayoutStateOf(file)->layoutSlot);
  UseTextFormatFont(file, &gDefaultFormat.text);
  CheckLayoutFieldIndex(file, true);
}
