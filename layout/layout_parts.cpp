/*
 * Keeps the parts of a window's layout as one array in a handle, moves it to and from the store,
 * and works out positions, heights and names from it. LoadLayoutParts fills the array and notes a
 * cache slot for each part's object list; StoreLayoutParts writes the array back, and
 * DisposeLayoutParts gives up the slots with it. A part deleted for Undo stays in the array with
 * its flag set, so array indexes count it while tops and heights pass over it. Addresses from
 * PartAt point into the handle and go stale when its block moves.
 */
#include "layout_parts.h"

#include <algorithm>
#include <cstring>

#include "damaged_file.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "scoped_file_number.h"
#include "pstring.h"
#include "serial_key.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_resources.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kSummaryFieldKind = 3;

Boolean Visible(const LayoutPart* part) { return (part->partFlags & kPartDeletedForUndo) == 0; }

// A nil handle means that no list is loaded; an empty list that has a handle is not loaded again.
void EnsureList(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->parts.parts == nullptr) SwitchToLayout(file, state->currentLayoutKey);
}

int16_t FirstVisibleOfType(const PartList* list, uint8_t type) {
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* part = PartAt(list, i);
    if (Visible(part) && part->partType == type) return i;
  }
  return -1;
}

// The result is 0 or 1, which DefaultPartPosition adds and subtracts as a count.
Boolean Exists(const PartList* list, uint8_t type) { return FirstVisibleOfType(list, type) >= 0; }

// The bottom of the last visible part, 0 for an empty list.
int16_t ContentHeight(const PartList* list) {
  int16_t bottom = 0;
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* part = PartAt(list, i);
    // Each visible part replaces the value of the one before, so partTop must be current: tops 0
    // and 40 with heights 40 and 100 give 140.
    if (Visible(part)) bottom = int16_t(part->partTop + part->partHeight);
  }
  return bottom;
}

}  // namespace

PartList* PartListOf(const FileRecord* file) { return &LayoutStateOf(file)->parts; }

// Follows the handle afresh on each call. The result holds only while the block stays put, which
// is why the load and store loops lock the handle first.
LayoutPart* PartAt(const PartList* list, int16_t index) {
  return reinterpret_cast<LayoutPart*>(*list->parts) + index;
}

void InitPartRecord(LayoutPart* part) {
  std::memset(part, 0, sizeof *part);
  // The length byte does not count itself: 32 - 1 = 31.
  part->length = kPartStoredSize - 1;
  part->partType = kPartHeader;
  part->partHeight = 40;
  part->partFill[0] = 1;
  // The zero left by memset would pass the >= 0 tests as a real slot, and that slot would later be
  // freed.
  part->objectListSlot = kNoCacheSlot;
}

Boolean StorePartRecord(const LayoutPart* part, FileNumber layoutLevel, unsigned char* key) {
  // An early failure leaves the caller with an empty key.
  key[0] = 0;
  if (part->breakField[0] > kBreakFieldKeyMax) {
    ShowErrorAlert(kUnusableBreakFieldError);
    return false;
  }
  ScopedFileNumber level, entry;
  if (level.n == kNoFileNumber || entry.n == kNoFileNumber) return false;
  KindKey partsKey, recordKey;
  MakeKindKey(partsKey, kPartLevelKind);
  MakeKindKey(recordKey, kPartRecordKind);
  // DbPutPtr makes the level anew, so it is called only when none exists; otherwise the parts
  // stored earlier would be lost.
  if (!DbFindPtr(layoutLevel, partsKey, level.n)) DbPutPtr(layoutLevel, partsKey, level.n);
  unsigned char serial[256];
  if (!NextSerialKey(level.n, serial)) return false;
  PStrCopyPlusZero(key, serial);
  DbPutPtr(level.n, key, entry.n);
  // Only the first 32 of the 42 bytes are written, so the cache slot and label rectangle stay in
  // memory. The copy lets the length byte be set without touching the caller's part.
  LayoutPart stored = *part;
  stored.length = kPartStoredSize - 1;
  unsigned char record[kPartStoredSize];
  std::memcpy(record, &stored, kPartStoredSize);
  return DbPutPartRecord(entry.n, recordKey, record);
}

void LoadLayoutParts(FileRecord* file, FileNumber layoutLevel) {
  PartList* list = PartListOf(file);
  if (list->parts != nullptr) return;
  list->count = 0;
  list->selected = -1;
  ScopedFileNumber level, entry;
  if (level.n == kNoFileNumber || entry.n == kNoFileNumber) return;
  KindKey partsKey, recordKey, objectsKey;
  MakeKindKey(partsKey, kPartLevelKind);
  MakeKindKey(recordKey, kPartRecordKind);
  MakeKindKey(objectsKey, kPartObjectsKind);
  DbGetOrPutPtr(layoutLevel, partsKey, level.n);
  int32_t records = 0;
  unsigned char key[256];
  // The keys are counted in a first pass so that the handle can be sized once, before any entry is
  // read.
  DbRewind(level.n);
  while (DbNextKey(level.n, key)) ++records;
  list->parts = NewHandle(Size(records) * Size(sizeof(LayoutPart)));
  if (list->parts != nullptr) {
    // A part's address is held across the store and cache calls below, which could otherwise move
    // the block.
    HLock(list->parts);
    DbRewind(level.n);
    // The bound on count keeps the writes inside the handle.
    while (list->count < records && DbNextKey(level.n, key)) {
      if (!DbFindPtr(level.n, key, entry.n)) continue;
      LayoutPart* part = PartAt(list, list->count);
      unsigned char record[256] = {};  // a short record reads as zeros past its end
      if (!DbGetPartRecord(entry.n, recordKey, record)) continue;
      std::memcpy(part, record, kPartStoredSize);
      if (part->breakField[0] > kBreakFieldKeyMax) {  // no key of ours is that long
        AlertIfFileDamaged(false, layoutLevel);
        continue;
      }
      part->objectListSlot = LoadLayoutObjects(level.n, key, objectsKey, true);
      part->labelRect = Rect{0, 0, 0, 0};
      // Counted only when complete, so the next record overwrites a skipped one. With 3 records
      // and one skipped, count is 2 and the handle has one unused entry at its end.
      ++list->count;
    }
    HUnlock(list->parts);
  }
  list->labelsStale = true;
}

void StoreLayoutParts(FileRecord* file, FileNumber layoutLevel) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) return;
  // The tops are among the stored bytes, so they must be right before the records are written.
  RecomputePartTops(file);
  HLock(list->parts);
  ScopedFileNumber level, entry;
  if (level.n != kNoFileNumber && entry.n != kNoFileNumber) {
    KindKey partsKey, objectsKey;
    MakeKindKey(partsKey, kPartLevelKind);
    MakeKindKey(objectsKey, kPartObjectsKind);
    // Starting from an empty level matters because each part is given a new serial key below; with
    // the old level kept, the earlier entries would remain beside the new ones.
    DbPutPtr(layoutLevel, partsKey, level.n);
    for (int16_t i = 0; i < list->count; ++i) {
      LayoutPart* part = PartAt(list, i);
      unsigned char key[256];
      if (!StorePartRecord(part, layoutLevel, key)) continue;
      // The entry just made is found again by its key, so that the object list goes beside its
      // part record.
      if (part->objectListSlot >= 0 && DbFindPtr(level.n, key, entry.n))
        StoreCachedLayoutObjects(entry.n, objectsKey, part->objectListSlot, true);
    }
  }
  HUnlock(list->parts);
  list->labelsStale = true;
}

void DisposeLayoutParts(FileRecord* file) {
  PartList* list = PartListOf(file);
  if (list->parts != nullptr) {
    for (int16_t i = 0; i < list->count; ++i) {
      // The object lists live in the cache, not in this handle, so their slots must be freed while
      // the array can still be read.
      int16_t slot = PartAt(list, i)->objectListSlot;
      if (slot >= 0) FreeCachedLayout(slot);
    }
    DisposeHandle(list->parts);
  }
  // LoadLayoutParts returns at once while a handle is present, so nil is what allows the next
  // load.
  list->parts = nullptr;
  list->count = 0;
  list->selected = -1;
}

// The handle is grown and the part stored before the array is touched, and count rises only at the
// end, so a failure needs no more than the old size put back. With 3 parts the handle goes from
// 126 to 168 bytes.
Boolean AddLayoutPart(FileRecord* file, const LayoutPart* part, int16_t* index) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) list->parts = NewHandle(0);
  Size old = Size(list->count) * Size(sizeof(LayoutPart));
  if (list->parts == nullptr ||
      SetHandleSize(list->parts, old + Size(sizeof(LayoutPart))) != 0) {
    if (list->parts != nullptr) SetHandleSize(list->parts, old);
    ShowErrorAlert(kOutOfMemory);
    return false;
  }
  LayoutPart copy = *part;
  // The caller's part may carry the slot of an existing part; two entries sharing one would free
  // it twice.
  copy.objectListSlot = kNoCacheSlot;
  ScopedFileNumber layout, entry;
  unsigned char key[256];
  if (layout.n == kNoFileNumber ||
      !OpenCachedLayoutLevel(layout.n, LayoutStateOf(file)->layoutSlot) ||
      !StorePartRecord(&copy, layout.n, key)) {
    SetHandleSize(list->parts, old);
    return false;
  }
  KindKey partsKey, objectsKey;
  MakeKindKey(partsKey, kPartLevelKind);
  MakeKindKey(objectsKey, kPartObjectsKind);
  if (entry.n != kNoFileNumber && DbFindPtr(layout.n, partsKey, entry.n))
    copy.objectListSlot = LoadLayoutObjects(entry.n, key, objectsKey, true);
  int16_t at = *index;
  if (at == -2) at = list->count;
  else if (at == -1) at = DefaultPartPosition(file, copy.partType);
  // Keeps the place between the front and one past the last entry, whatever index the caller gave.
  at = std::clamp<int16_t>(at, 0, list->count);
  // Taken only after the resize and the store calls, since those may move the block.
  LayoutPart* base = PartAt(list, 0);
  // Opens a gap of one entry: with 5 parts and place 2, the last 3 move up.
  std::memmove(base + at + 1, base + at, size_t(list->count - at) * sizeof(LayoutPart));
  base[at] = copy;
  ++list->count;
  *index = at;
  return true;
}

void AddPartOfType(FileRecord* file, uint8_t type, int16_t height) {
  LayoutPart part;
  InitPartRecord(&part);
  part.partType = type;
  part.partHeight = height;
  int16_t index = -1;
  AddLayoutPart(file, &part, &index);
  ComputePartLabelRects(file, true);
}

void RemoveLayoutPart(FileRecord* file, int16_t index, Boolean store) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr || index < 0 || index >= list->count) return;
  LayoutPart* base = PartAt(list, 0);
  // The slot number is lost once the entries close up, so it is freed first.
  if (base[index].objectListSlot >= 0) FreeCachedLayout(base[index].objectListSlot);
  std::memmove(base + index, base + index + 1,
               size_t(list->count - index - 1) * sizeof(LayoutPart));
  --list->count;
  if (list->selected > index) --list->selected;
  // Shrunk only after the later entries have moved down; the other way round the last part would
  // be cut off.
  SetHandleSize(list->parts, Size(list->count) * Size(sizeof(LayoutPart)));
  if (store) {
    ScopedFileNumber level;
    // StoreLayoutParts rewrites the whole level, which is how the removed part's record disappears
    // from the store.
    if (level.n != kNoFileNumber && OpenCachedLayoutLevel(level.n, LayoutStateOf(file)->layoutSlot))
      StoreLayoutParts(file, level.n);
  }
  ComputePartLabelRects(file, false);
}

void RecomputePartTops(FileRecord* file) {
  PartList* list = PartListOf(file);
  int16_t top = 0;
  for (int16_t i = 0; i < list->count; ++i) {
    LayoutPart* part = PartAt(list, i);
    // A hidden part gets a top but takes no room: heights 40, 100 (hidden) and 60 give tops 0, 40
    // and 40.
    part->partTop = top;
    if (Visible(part)) top = int16_t(top + part->partHeight);
  }
}

// Gives the place that keeps the list in type order, and counts on the list being in that order
// already.
int16_t DefaultPartPosition(FileRecord* file, uint8_t type) {
  const PartList* list = PartListOf(file);
  int16_t n = list->count;
  // Searches from the bottom for the last part of a type below lowest and returns the place after
  // it. For a new body (lowest 5) in a list of types 1, 4, 7 that is index 1, so the place is 2.
  auto afterLastNotIn = [&](uint8_t lowest) -> int16_t {
    for (int16_t i = int16_t(n - 1); i >= 0; --i)
      if (PartAt(list, i)->partType < lowest) return int16_t(i + 1);
    return 0;
  };
  switch (type) {
    case kPartTitleHeader:
      return 0;
    case kPartHeader:
      return Exists(list, kPartTitleHeader) ? 1 : 0;
    case kPartLeadingGrandSummary:
      return int16_t(Exists(list, kPartTitleHeader) + Exists(list, kPartHeader));
    case kPartLeadingSubSummary:
      // Stops at the first part beyond the leading grand summary, so a new leading sub-summary
      // goes ahead of those already there.
      for (int16_t i = 0; i < n; ++i)
        if (PartAt(list, i)->partType > kPartLeadingGrandSummary) return i;
      return n;
    case kPartBody:
      return afterLastNotIn(kPartTrailingSubSummary);
    case kPartTrailingSubSummary:
      return afterLastNotIn(kPartTrailingGrandSummary);
    case kPartTrailingGrandSummary:
      // Counts back from the end: types 1, 4, 7, 8 give 4 - 1 - 1 = 2, just ahead of the footer.
      return int16_t(n - Exists(list, kPartFooter) - Exists(list, kPartTitleFooter));
    case kPartFooter:
      return int16_t(n - Exists(list, kPartTitleFooter));
    default:
      return n;
  }
}

Boolean FindPartByType(FileRecord* file, uint8_t type, int16_t* index) {
  EnsureList(file);
  *index = FirstVisibleOfType(PartListOf(file), type);
  return *index >= 0;
}

int16_t PartHeightOfType(FileRecord* file, uint8_t type) {
  int16_t index = -1;
  return FindPartByType(file, type, &index) ? PartAt(PartListOf(file), index)->partHeight
                                             : int16_t(0);
}

int16_t GetPartAtY(FileRecord* file, int16_t y, LayoutPart* part) {
  EnsureList(file);
  const PartList* list = PartListOf(file);
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* p = PartAt(list, i);
    // A part's bottom edge belongs to the next part: with top 0 and height 40, y 39 is inside and
    // y 40 is not.
    if (!Visible(p) || p->partTop + p->partHeight <= y) continue;
    // The caller's objectListSlot and labelRect are not written, so they must not be read from
    // this copy.
    if (part != nullptr) std::memcpy(part, p, kPartStoredSize);
    return i;
  }
  return -1;
}

void GetPartName(FileRecord* file, int16_t index, StringPtr name) {
  name[0] = 0;
  const PartList* list = PartListOf(file);
  if (list->parts == nullptr || index < 0 || index >= list->count) return;
  const LayoutPart* part = PartAt(list, index);
  constexpr int16_t kPartNames = 1;
  // Types start at 0 and string list items at 1, so a body (4) takes item 5.
  GetIndString(name, kPartNames, int16_t(part->partType + 1));
  if (part->partType != kPartLeadingSubSummary && part->partType != kPartTrailingSubSummary) return;
  const unsigned char* caret = static_cast<const unsigned char*>(std::memchr(name + 1, '^', name[0]));
  if (caret == nullptr) return;
  Str255 field;
  if (!FieldDisplayNameWithRepetition(file, part->breakField, field)) field[0] = 0;
  const int before = int(caret - (name + 1));
  // Skips the caret and the character after it. With the caret as byte 5 of 8, before is 4 and 2
  // bytes follow; with a caret at the very end, the minimum leaves nothing to append.
  const int afterStart = std::min(before + 2, int(name[0]));
  Str255 out;
  out[0] = 0;
  auto append = [&out](const unsigned char* p, int n) {
    // Cuts the text at 255 bytes, the most that the length byte can express.
    n = std::min(n, 255 - int(out[0]));
    std::memcpy(out + 1 + out[0], p, size_t(std::max(0, n)));
    out[0] = uint8_t(out[0] + std::max(0, n));
  };
  append(name + 1, before);
  append(field + 1, field[0]);
  append(name + 1 + afterStart, name[0] - afterStart);
  std::memcpy(name, out, size_t(out[0]) + 1);
}

int16_t LayoutContentHeight(FileRecord* file) { return ContentHeight(PartListOf(file)); }

int16_t LastVisiblePart(FileRecord* file) {
  const PartList* list = PartListOf(file);
  int16_t last = int16_t(list->count - 1);
  // Steps back over one hidden part only, so it relies on there being no second one before it. The
  // result is -1 when the list is empty.
  if (last >= 0 && !Visible(PartAt(list, last))) --last;
  return last;
}

int16_t NextVisiblePart(FileRecord* file, int16_t index) {
  const PartList* list = PartListOf(file);
  int16_t next = int16_t(index + 1);
  if (next < list->count && !Visible(PartAt(list, next))) ++next;
  return next;
}

void AdjustPartHeight(FileRecord* file, int16_t index, int16_t* delta, Boolean interactive) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return;
  LayoutPart* part = PartAt(list, index);
  if (!interactive) {
    part->partHeight = int16_t(part->partHeight + *delta);
    // The parts below shift by the same amount, hidden ones too, so the bands stay joined without
    // a full recomputation.
    for (int16_t i = int16_t(index + 1); i < list->count; ++i)
      PartAt(list, i)->partTop = int16_t(PartAt(list, i)->partTop + *delta);
    ComputePartLabelRects(file, false);
    return;
  }
  int16_t last = LastVisiblePart(file);
  if (*delta < 0) {
    // At least 1 unit remains: height 40 and delta -50 give -39.
    if (-*delta >= part->partHeight) *delta = int16_t(-(part->partHeight - 1));
    if (index == last) {
      int16_t bottom = int16_t(part->partTop + part->partHeight);
      int16_t b = LowestObjectBottomAbove(file, bottom);
      // The last part may not shrink past b. With top 100, height 60 and b 130, only 60 - 30 = 30
      // units can go, so delta -50 becomes -30.
      if (b != 0 && b > part->partTop)
        *delta = int16_t(-std::min<int32_t>(part->partHeight - (b - part->partTop), -*delta));
    }
  } else {
    // Growth stops at the canvas limit: with 7950 units in use, delta 80 becomes 50.
    int16_t room = int16_t(kLayoutSideMax - ContentHeight(list));
    if (*delta > room) *delta = room;
  }
  RecordUndoAction(file, nullptr, 10);
  list->changeKind = (*delta < 0 && index != last) ? kBoundaryBetweenPartsChange
                                                   : kBoundaryMoveChange;
  // A delta of -39 is kept as 39, which the negation turns back into -39.
  list->partDelta = int16_t(-*delta);  // applying negates it first
  // The address is worked out again because the calls since part was taken may have moved the
  // block.
  PartAt(list, index)->partFlags |= kPartPendingChange;
  ApplyBoundaryChange(file, index);
  ComputePartLabelRects(file, true);
  Rect band;
  PartBandRect(file, index, &band, true);
}

void ComputePartSummary(FileRecord* file) {
  Handle objects = nullptr;
  int16_t count = 0;
  // Once this succeeds the function must run through to the release at its end, so no return may
  // be added between them.
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  PartList* list = PartListOf(file);
  PartSummary* summary = &list->summary;
  summary->bodyTop = 0;
  summary->recordHeight = 0;
  summary->leadingGrandSummaryHeight = PartHeightOfType(file, kPartLeadingGrandSummary);
  summary->bodyIndex = -1;
  int16_t body = -1;
  HLock(objects);
  if (FindPartByType(file, kPartBody, &body)) {
    summary->bodyIndex = body;
    const LayoutPart* part = PartAt(list, body);
    summary->bodyTop = part->partTop;
    summary->recordHeight = part->partHeight;
    // Held in 32 bits so that the sum of top and height cannot overflow.
    int32_t bottom = part->partTop + part->partHeight;
    int16_t n = 0;
    Handle indexes = part->objectListSlot >= 0 ? CachedLayoutObjects(part->objectListSlot, &n)
                                               : nullptr;
    for (int16_t i = 0; indexes != nullptr && i < n; ++i) {
      // The part's list holds 16-bit indexes into the layout's object array. LayoutObjectAt has no
      // bound of its own, so an index outside the array is passed over.
      int16_t at = reinterpret_cast<const int16_t*>(*indexes)[i];
      if (at < 0 || at >= count) continue;
      const LayoutObject* object = LayoutObjectAt(at, objects);
      if (object->objectType == kFieldObject && object->field.fieldKind != kSummaryFieldKind)
        bottom = std::max<int32_t>(bottom, object->bounds.bottom);
    }
    // Fields hanging below the body lengthen the record: with top 40, height 100 and a field
    // bottom at 170, the height becomes 130.
    if (bottom - summary->bodyTop > summary->recordHeight)
      summary->recordHeight = int16_t(bottom - summary->bodyTop);
  }
  int16_t width = 0;
  // Takes the rightmost edge over the whole layout, not just the body; without objects the width
  // is 0.
  for (int16_t i = 0; i < count; ++i)
    width = std::max<int16_t>(width, LayoutObjectAt(i, objects)->bounds.right);
  summary->contentWidth = width;
  // Must come before the release, which sets objects to nil.
  HUnlock(objects);
  ReleaseLayoutObjects(file, &objects);
}
