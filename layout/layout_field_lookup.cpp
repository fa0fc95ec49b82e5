/*
 * Reads a layout's field index to answer which fields the layout shows and which object shows a
 * given field. A walk is opened by OpenLayoutFieldIterator, advanced by NextLayoutField and ended
 * by CloseLayoutFieldIterator; the iterator's file is nil unless a walk is open, and the other two
 * calls test it. FindFieldObjectOnLayout is a single lookup that needs no iterator. The index can
 * lag behind the objects, so an object number read from it is checked against the object count
 * before use, and a bad one on the current layout makes the index be deleted.
 */
#include "layout_field_lookup.h"

#include <cstring>
#include <initializer_list>

#include "content_view.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_index.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

// The largest signed 32-bit number, given as the rows of a scrolling portal, which has no fixed
// number of them.
constexpr int32_t kScrollingRows = 2147483647;
constexpr uint16_t kPortalScrollBar = 0x0001;

// Nil is not this key: to OpenLayoutFieldIterator nil means the window's current layout.
bool IsAllFieldsKey(const unsigned char* key) {
  return key != nullptr && key[0] == 2 && key[1] == 1 && key[2] == 255;
}

// A key of the index as objects hold field keys and relationship ids; false when too long.
bool ComponentOf(const unsigned char* key, unsigned char* component) {
  // Checked before the copy because the receivers are small, 8 bytes for a field key and 6 for the
  // iterator's relationship id, while index keys are read into 256.
  if (key[0] > kObjectKeyMax) return false;
  std::memcpy(component, key, size_t(key[0]) + 1);
  return true;
}

bool IsRelatedEntriesKey(const unsigned char* key) {
  return key[0] == 2 && key[1] == 1 && key[2] == kRelatedEntriesKind;
}

// The object index a record of the index names; -1 when its key is not a word key.
int16_t ObjectIndexOf(const unsigned char* key) {
  // A word key has length 3: the byte 2, then the two bytes of the number. The -1 given for other
  // keys fails the callers' range check, so they need no separate test.
  if (key[0] != 3 || key[1] != 2) return -1;
  return WordOfKey(key);
}

void ClearHit(LayoutFieldHit* hit) {
  std::memset(hit, 0, sizeof *hit);
  // Zero is a real object index, so "none" has to be set to -1 after the zero fill, here and in
  // portalIndex.
  hit->objectIndex = -1;
  hit->object.objectType = kSelectionRectKind;
  hit->object.portalIndex = -1;
}

// An index record that names no object of the layout: the index is stale.
void MarkStale(FileRecord* file, const unsigned char* layoutKey) {
  DeleteLayoutFieldIndex(layoutKey, file);
}

}  // namespace

Boolean OpenLayoutFieldIterator(FileRecord* file, const unsigned char* layoutKey, Boolean fieldsOnly,
                                uint8_t callerOption, LayoutFieldIterator* it) {
  std::memset(it, 0, sizeof *it);
  // Zero is not taken to mean "none" for slots and file numbers, so they get their own empty
  // values; the cleanup tests compare with these.
  it->slot = kNoCacheSlot;
  it->fieldWalker = it->objectWalker = it->relationshipWalker = it->layoutsLevel = kNoFileNumber;
  it->fieldsOnly = fieldsOnly ? 1 : 0;
  it->callerOption = callerOption;
  // Called only on the two ways that succeed, so a failed opening has no walkers to give back.
  auto takeWalkers = [&]() {
    NewFileNumber(&it->fieldWalker);
    NewFileNumber(&it->objectWalker);
    NewFileNumber(&it->relationshipWalker);
  };
  if (IsAllFieldsKey(layoutKey)) {
    takeWalkers();
    const unsigned char definitions[5] = {4, 1, 3, 1, 5};
    if (!DbFindPtr(file->settingsStore, definitions, it->fieldWalker)) DbRewind(it->fieldWalker);
    // The objects handle stays nil here, which is how NextLayoutField knows the all-fields form.
    it->file = file;
    return true;
  }
  const unsigned char* key = layoutKey != nullptr ? layoutKey : LayoutStateOf(file)->currentLayoutKey;
  // The walk reads from the user state store, so the layout's copy has to be there first.
  if (key[0] == 0 || key[0] > kLayoutKeyMax || !EnsureLayoutCopy(file, key)) return false;
  ScopedFileNumber level;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  KindKey objectsKey, indexKey;
  MakeKindKey(objectsKey, 4);
  MakeKindKey(indexKey, kFieldIndexKind);
  NewFileNumber(&it->layoutsLevel);
  if (it->layoutsLevel != kNoFileNumber && level.n != kNoFileNumber &&
      DbFindPtr(file->userStateStore, levelsKey, it->layoutsLevel) &&
      DbFindPtr(it->layoutsLevel, key, level.n)) {
    it->slot = LoadLayoutObjects(it->layoutsLevel, key, objectsKey, false);
    it->objects = it->slot >= 0 ? CachedLayoutObjects(it->slot, &it->count) : nullptr;
  }
  // The objects are tested first: they are there only when the lookups above put level.n on the
  // layout, which the index test depends on. On failure the slot and the level are given back, and
  // file stays nil.
  if (it->objects == nullptr || !DbExists(level.n, indexKey)) {
    if (it->slot >= 0) FreeCachedLayout(it->slot);
    if (it->layoutsLevel != kNoFileNumber) FreeFileNumber(it->layoutsLevel);
    it->layoutsLevel = kNoFileNumber;
    it->slot = kNoCacheSlot;
    it->objects = nullptr;
    it->count = 0;
    return false;
  }
  takeWalkers();
  DbFindPtr(level.n, indexKey, it->fieldWalker);
  std::memcpy(it->relationshipId, "", 1);
  it->file = file;
  return true;
}

// Each call moves on to the next field key, so a field shown by several objects is answered once,
// with the first object that fits. When the file's own fields run out, the same loop goes through
// the relationships one after another.
Boolean NextLayoutField(LayoutFieldIterator* it, unsigned char* fieldRefKey, LayoutFieldHit* hit,
                        int32_t* rows) {
  fieldRefKey[0] = 0;
  ClearHit(hit);
  *rows = 1;
  if (it->file == nullptr) return false;
  unsigned char key[256], component[8];
  // Bounds the passes at 1048576, skipped keys and changes of relationship included; the walk then
  // ends as if at its end.
  for (int guard = 0; guard < 1 << 20; ++guard) {
    if (DbNextKey(it->fieldWalker, key)) {
      if (!ComponentOf(key, component)) continue;
      if (it->objects == nullptr) {
        if (key[0] == 2 && key[1] == 1 && key[2] == 0) continue;  // the level's serial counter
        MakeFieldRefKey(it->relationshipId, component, 1, fieldRefKey);
        return true;
      }
      if (!it->inRelationships && IsRelatedEntriesKey(key)) {
        it->relatedSeen = 1;  // walked once the file's own fields are done
        continue;
      }
      if (!DbFindPtr(it->fieldWalker, key, it->objectWalker)) continue;
      DbRewind(it->objectWalker);
      unsigned char objectKey[256];
      while (DbNextKey(it->objectWalker, objectKey)) {
        const int16_t index = ObjectIndexOf(objectKey);
        if (index < 0 || index >= it->count) {
          MarkStale(it->file, LayoutStateOf(it->file)->currentLayoutKey);
          continue;
        }
        const LayoutObject* o = LayoutObjectAt(index, it->objects);
        // Only this object is passed over; a later object showing the same field can still be the
        // answer.
        if (it->fieldsOnly && o->objectType != kFieldObject) continue;
        hit->objectIndex = index;
        hit->object = *o;
        ReadObjectStyle(hit->style, o, it->slot);
        MakeFieldRefKey(it->relationshipId, component, 1, fieldRefKey);
        const int16_t p = o->portalIndex;
        // Rows other than 1 need a real portal of the relationship being walked. A portal of 5
        // rows gives 5 without a scroll bar and 2147483647 with one. The comparison includes the
        // length byte, so ids of different lengths never match.
        if (p >= 0 && p < it->count) {
          const LayoutObject* portal = LayoutObjectAt(p, it->objects);
          if (portal->objectType == kPortalObject &&
              std::memcmp(portal->portal.relationshipId, it->relationshipId,
                          size_t(it->relationshipId[0]) + 1) == 0)
            *rows = (portal->portal.portalFlags & kPortalScrollBar) ? kScrollingRows
                                                                    : portal->portal.rows;
        }
        return true;
      }
      continue;
    }
    if (!it->inRelationships) {
      if (!it->relatedSeen || it->objects == nullptr) return false;
      KindKey relatedKey;
      MakeKindKey(relatedKey, kRelatedEntriesKind);
      // The field walker still stands on the index entry whose keys it has just run through, so
      // the related entries are looked up from there.
      if (!DbFindPtr(it->fieldWalker, relatedKey, it->relationshipWalker)) return false;
      DbRewind(it->relationshipWalker);
      it->inRelationships = 1;
    }
    unsigned char relationshipKey[256];
    // Each relationship found puts its id in the iterator, for the reference keys that follow, and
    // moves the field walker to its fields. Relationships with too long a key, or not found, are
    // passed over.
    do {
      if (!DbNextKey(it->relationshipWalker, relationshipKey)) return false;
    } while (!ComponentOf(relationshipKey, it->relationshipId) ||
             !DbFindPtr(it->relationshipWalker, relationshipKey, it->fieldWalker));
    DbRewind(it->fieldWalker);
  }
  return false;
}

void CloseLayoutFieldIterator(LayoutFieldIterator* it) {
  // Nothing is held while file is nil, so closing after a failed opening, or closing twice, does
  // nothing.
  if (it->file == nullptr) return;
  for (FileNumber* n : {&it->relationshipWalker, &it->objectWalker, &it->fieldWalker})
    if (*n != kNoFileNumber) {
      FreeFileNumber(*n);
      *n = kNoFileNumber;
    }
  // The slot goes before the layouts level, since its objects' records are read from that level.
  if (it->objects != nullptr && it->slot >= 0) FreeCachedLayout(it->slot);
  if (it->layoutsLevel != kNoFileNumber) FreeFileNumber(it->layoutsLevel);
  it->layoutsLevel = kNoFileNumber;
  it->objects = nullptr;
  it->slot = kNoCacheSlot;
  it->file = nullptr;
}

int16_t FindFieldObjectOnLayout(FileRecord* file, const unsigned char* layoutKey,
                                const unsigned char* relationshipId, const unsigned char* fieldKey,
                                int16_t repetition, Boolean plainFieldsOnly, Boolean useObjects) {
  // Rejected before any store is read: a missing or overlong layout key, a missing or overlong
  // field key, an overlong relationship id. A nil relationship id is allowed and means the file's
  // own fields.
  if (layoutKey == nullptr || layoutKey[0] == 0 || layoutKey[0] > kLayoutKeyMax ||
      fieldKey == nullptr || fieldKey[0] > kObjectKeyMax ||
      (relationshipId != nullptr && relationshipId[0] > kObjectKeyMax))
    return -1;
  ScopedFileNumber layouts, level, entry, step;
  if (layouts.n == kNoFileNumber || level.n == kNoFileNumber || entry.n == kNoFileNumber ||
      step.n == kNoFileNumber)
    return -1;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  FileNumber store = file->userStateStore;
  // The user's copy is preferred and the main file is the fallback; unlike the iterator, this
  // lookup does not ask for a copy to be made.
  if (!(DbFindPtr(store, levelsKey, layouts.n) && DbFindPtr(layouts.n, layoutKey, level.n))) {
    store = file->mainFile;
    if (!(DbFindPtr(store, levelsKey, layouts.n) && DbFindPtr(layouts.n, layoutKey, level.n)))
      return -1;
  }
  KindKey indexKey, relatedKey, objectsKey;
  MakeKindKey(indexKey, kFieldIndexKind);
  MakeKindKey(relatedKey, kRelatedEntriesKind);
  MakeKindKey(objectsKey, 4);
  if (!DbFindPtr(level.n, indexKey, entry.n)) return -1;
  // For a related field, entry is moved from the index to the relationship's own entry, so the
  // field lookup below is the same in both cases.
  if (relationshipId != nullptr && relationshipId[0] != 0) {
    if (!DbFindPtr(entry.n, relatedKey, step.n)) return -1;
    if (!DbFindPtr(step.n, relationshipId, entry.n)) return -1;
  }
  if (!DbFindPtr(entry.n, fieldKey, step.n)) return -1;

  // The objects the answer is checked against: the window's own when asked, else a copy.
  LayoutWindowState* state = LayoutStateOf(file);
  const bool current = SameLayoutKey(layoutKey, state->currentLayoutKey);
  Handle objects = nullptr;
  int16_t count = 0, slot = kNoCacheSlot;
  // The window's own objects are used only when asked for and when the key is that of the current
  // layout; if they cannot be had, the cached ones take their place.
  const bool acquired = useObjects && current && AcquireLayoutObjects(file, &objects, &count);
  if (!acquired) {
    slot = LoadLayoutObjects(layouts.n, layoutKey, objectsKey, false);
    objects = slot >= 0 ? CachedLayoutObjects(slot, &count) : nullptr;
  }
  int16_t found = -1;
  unsigned char objectKey[256], value[kMaxRecordData];
  int16_t length = 0;
  DbRewind(step.n);
  while (found < 0 && objects != nullptr && DbNextData(step.n, objectKey, value, &length)) {
    const int16_t index = ObjectIndexOf(objectKey);
    if (index < 0 || index >= count) {
      if (current) MarkStale(file, layoutKey);
      continue;
    }
    // Each record's key names the object and its data tells the kind of entry: a plain field entry
    // has no data.
    if (plainFieldsOnly && length != 0) continue;
    // Without the window's objects the first index in range is the answer; use in the view and
    // repetitions are not checked.
    if (!acquired) {
      found = index;
      break;
    }
    const LayoutObject* o = LayoutObjectAt(index, objects);
    // The count may be stored negative, so its size is what matters: -3 shows 3 repetitions,
    // enough for repetition 2 but not for 4.
    int16_t shown = o->field.repetitions < 0 ? int16_t(-o->field.repetitions) : o->field.repetitions;
    if (ObjectUsableInView(file, o) && shown >= repetition) found = index;
  }
  // Objects acquired from the window and a cache slot are given back in different ways; a slot is
  // loaded only when acquiring did not happen.
  if (acquired) ReleaseLayoutObjects(file, &objects);
  if (slot >= 0) FreeCachedLayout(slot);
  return found;
}
