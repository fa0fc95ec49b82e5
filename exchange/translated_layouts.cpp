// The layouts of a translated file: each layout the translator begins, its objects made from
// the layout defaults and the block's structure area, and its parts.
#include "translated_layouts.h"

#include <cstring>
#include <vector>

#include "container_values.h"
#include "field_index.h"
#include "field_values.h"
#include "file_record.h"
#include "format_records.h"
#include "import_order.h"
#include "layout_commands.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_records.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "translator_host.h"

namespace {

// Offsets in the structure area (the block's offset less 18).
constexpr int kAreaRect = 0, kAreaType = 16, kAreaField = 38, kAreaShape = 38, kAreaShapeBytes = 12,
              kAreaText = 50, kAreaNumber = 68, kAreaDate = 104, kAreaTime = 154,
              kAreaPicture = 188, kAreaPart = 248, kAreaBreakField = 258;
// Each format fills the area up to the next offset: 68 + 36 = 104, 104 + 50 = 154, 154 + 34 = 188.
// A change to one size or offset has to keep these sums.
constexpr int kNumberBytes = 36, kDateBytes = 50, kTimeBytes = 34, kPictureBytes = 2;

// A layout begun and not yet ended: it holds its edit lock.
bool LayoutOpen = false;

// Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not
// overflow a signed int. The bytes 2C 01 00 00 give 300.
int32_t LittleLong(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
// The cast through uint16_t keeps the sign: FE FF gives -2.
int16_t LittleWord(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// The field at a 1-based place in definition order; false when the place names none.
bool FieldAt(FileRecord* file, int32_t place, TargetField* field) {
  const std::vector<TargetField> fields = ReadTargetFields(file);
  if (place < 1 || size_t(place) > fields.size()) return false;
  *field = fields[size_t(place) - 1];
  // A field with an empty key is refused too; *field has been overwritten by then, so callers use
  // it only after true.
  return field->fieldKey[0] > 0;
}

// Equal sides pass, so a rectangle without width or height is accepted; reversed sides are not.
bool InsideLayout(const Rect& r) {
  for (int16_t side : {r.left, r.top, r.right, r.bottom})
    if (side < 0 || side > kLayoutSideMax) return false;
  return r.left <= r.right && r.top <= r.bottom;
}

// The flag is cleared before anything else, so a second end, or the stream's end after a proper
// one, returns false and touches nothing. The layout is marked changed before it is left, because
// leaving is when it is written back.
Boolean EndLayout(FileRecord* file) {
  if (!LayoutOpen) return false;
  LayoutOpen = false;
  if (LayoutStateOf(file)->layoutSlot < 0) return false;
  LayoutStateOf(file)->changed = true;
  LeaveLayout(file, false);
  CheckLayoutFieldIndex(file, true);
  return true;
}

// Takes the file's current layout for the first begin and makes a new one for each later begin, or
// when there is no current key. With three layouts described, the first reuses the existing layout
// and two are added. The caller counts successes alone, so after a failed first begin the next one
// arrives with 0 again.
Boolean BeginLayout(FileRecord* file, int16_t started) {
  // One left open by the translator is ended; a new stream's first has none before it.
  if (started == 0) LayoutOpen = false;
  EndLayout(file);
  LayoutWindowState* state = LayoutStateOf(file);
  unsigned char key[256];
  // Copied out, length byte included, because the key is still needed after the current layout has
  // been closed.
  std::memcpy(key, state->currentLayoutKey, size_t(state->currentLayoutKey[0]) + 1);
  if (started == 0 && key[0] > 0) {
    // The file's own layout takes the first: its parts go, and it is read afresh.
    SwitchToLayout(file, key);
    while (PartListOf(file)->count > 0) RemoveLayoutPart(file, 0, true);
    CloseCurrentLayout(file);
  } else {
    uint8_t kind = 0;
    CloseCurrentLayout(file);
    if (!NewLayout(file, true, key, &kind)) return false;
  }
  // Both branches leave the layout closed and its key in key; a slot still negative afterwards
  // shows that the switch failed.
  SwitchToLayout(file, key);
  // Held until the layout ends, when it is written back whole.
  if (LayoutStateOf(file)->layoutSlot < 0 || LockLayoutForEditing(file, true) != kLayoutLocked)
    return false;
  LayoutStateOf(file)->changed = true;
  LayoutOpen = true;
  return true;
}

// Checks the type, rectangle and field first, so that a refusal there leaves the layout untouched.
// The record then starts from the defaults, the translator's formats are laid over them, and a
// picture, a text or a plain object is stored in its own way.
Boolean AddObject(FileRecord* file, const TranslatorParams* params) {
  if (!LayoutOpen || LayoutStateOf(file)->layoutSlot < 0) return false;
  const uint8_t* area = params->structureArea;
  // The four words follow the member order of Rect: top, left, bottom, right.
  Rect bounds{LittleWord(area + kAreaRect), LittleWord(area + kAreaRect + 2),
              LittleWord(area + kAreaRect + 4), LittleWord(area + kAreaRect + 6)};
  const uint8_t type = area[kAreaType];
  if (type > kOvalObject || !InsideLayout(bounds)) return false;
  FieldRef ref{};
  TargetField field{};
  if (type == kFieldObject) {
    if (!FieldAt(file, LittleLong(area + kAreaField), &field)) return false;
    Str255 refKey;
    const unsigned char none[1] = {0};
    MakeFieldRefKey(none, field.fieldKey, 1, refKey);
    if (!FieldRefFromKey(file, refKey, &ref)) return false;
  }
  LayoutObject object{};
  ObjectStyle style{};
  InitObjectFromDefaults(file, type, &bounds, &object, &style, type == kFieldObject ? &ref : nullptr);
  // Has to follow InitObjectFromDefaults, which fills in the style these bytes replace.
  if (type == kFieldObject || type == kTextObject)
    std::memcpy(style.bytes, area + kAreaText, sizeof(TextFormat));
  if (type == kFieldObject) {
    // The field's type picks the one format that is copied; a text field (type 1) has just the
    // text format above. A date field takes 50 bytes from offset 104.
    if (field.type == 2) std::memcpy(style.bytes + kStyleNumberFormat, area + kAreaNumber, kNumberBytes);
    if (field.type == 3) std::memcpy(style.bytes + kStyleDateFormat, area + kAreaDate, kDateBytes);
    if (field.type == 4) std::memcpy(style.bytes + kStyleTimeFormat, area + kAreaTime, kTimeBytes);
    if (field.type == 5) std::memcpy(style.bytes + kStyleGraphicFormat, area + kAreaPicture, kPictureBytes);
  } else if (type >= kRisingLineObject) {
    // Offset 38 has two uses: the place of a field object's field, or a shape's 12 bytes, which
    // end at 50 where the text format begins.
    std::memcpy(&object.shape.pen, area + kAreaShape, kAreaShapeBytes);
  }
  Handle given = params->returned;
  if (type == kPictureObject) {
    if (given == nullptr) return false;
    ContainerValue picture;
    ClearContainerValue(&picture);
    Handle copy = nullptr;
    // The handle stays the translator's, so the data is copied; it is locked because PtrToHand
    // allocates and could move the block being read.
    HLock(given);
    PtrToHand(*given, &copy, GetHandleSize(given));
    HUnlock(given);
    // Once added, the copy belongs to the picture value and goes with DisposeContainerParts; when
    // adding fails it is still held here and disposed of here.
    if (copy == nullptr || !AddContainerPart(&picture, "PICT", copy, false)) {
      if (copy != nullptr) DisposeHandle(copy);
      return false;
    }
    FinishContainerHeader(&picture);
    const int16_t index = AddPictureObject(file, &object, &style, &picture);
    DisposeContainerParts(&picture);
    return index >= 0;
  }
  const int16_t index = AddObjectToLayout(file, &object, &style);
  if (index < 0) return false;
  // The text is written after the object has joined the list, because WriteObjectText works on the
  // object's entry there. A text object that comes without text is kept.
  if (type == kTextObject && given != nullptr) {
    FieldValue text{};
    text.holder = file;
    HLock(given);
    PtrToHand(*given, &text.data, GetHandleSize(given));
    HUnlock(given);
    if (text.data == nullptr) return false;
    text.length = int32_t(GetHandleSize(text.data));
    Handle objects = nullptr;
    int16_t count = 0;
    Boolean written = false;
    if (AcquireLayoutObjects(file, &objects, &count) && index < count) {
      // The list must not move while WriteObjectText works on an entry inside it.
      HLock(objects);
      written = WriteObjectText(&text, LayoutObjectAt(index, objects), LayoutStateOf(file)->layoutSlot, file);
      HUnlock(objects);
    }
    if (objects != nullptr) ReleaseLayoutObjects(file, &objects);
    DisposeHandle(text.data);
    return written;
  }
  return true;
}

Boolean AddPart(FileRecord* file, const TranslatorParams* params) {
  if (!LayoutOpen || LayoutStateOf(file)->layoutSlot < 0) return false;
  LayoutPart part{};
  InitPartRecord(&part);
  std::memcpy(&part, params->structureArea + kAreaPart, kPartStoredSize);
  // The length byte counts the bytes after itself and is set here, whatever the translator sent.
  part.length = kPartStoredSize - 1;
  if (part.partType > kPartTitleFooter || part.partHeight < 0 || part.partHeight > kLayoutSideMax)
    return false;
  // The translator gives the break field as a place in definition order, at 258, ten bytes into
  // the part. The record needs a field key instead, so the copied bytes are cleared and a key is
  // built for sub-summaries.
  std::memset(part.breakField, 0, sizeof part.breakField);
  if (part.partType == kPartLeadingSubSummary || part.partType == kPartTrailingSubSummary) {
    TargetField field{};
    if (!FieldAt(file, LittleLong(params->structureArea + kAreaBreakField), &field)) return false;
    Str255 refKey;
    const unsigned char none[1] = {0};
    MakeFieldRefKey(none, field.fieldKey, 1, refKey);
    // Checked before the copy, since breakField has a fixed size.
    if (refKey[0] > kBreakFieldKeyMax) return false;
    std::memcpy(part.breakField, refKey, size_t(refKey[0]) + 1);
  }
  part.objectListSlot = -1;
  int16_t index = -1;
  if (!AddLayoutPart(file, &part, &index)) return false;
  RecomputePartTops(file);
  return true;
}

// Only a begin uses started. The stream's end reports true even when no layout was open.
Boolean LayoutItem(FileRecord* file, int16_t answer, const TranslatorParams* params, int16_t started) {
  switch (answer) {
    case kItemLayoutBegin: return BeginLayout(file, started);
    case kItemLayoutEnd: return EndLayout(file);
    case kItemObject: return AddObject(file, params);
    case kItemPart: return AddPart(file, params);
    case kItemStreamEnd: EndLayout(file); return true;
    default: return false;
  }
}

}  // namespace

void InstallTranslatedLayouts() { SetTranslatedLayouts(LayoutItem); }
