/*
 * Carries a stored change of a field definition into the layouts of the file's main store.
 * ApplyFieldChangeToLayouts steps through the layout keys, loads a layout's objects into a cache
 * slot and hands them to ChangeObject, which deletes, reflows or edits them there. A changed slot
 * is saved, the layout's field index is dropped, and the window or the per-user copy is made to
 * take the new version. Kind, type and repetitions are read back from the definition, so it must
 * be stored before the call.
 */
#include "field_changes.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_index.h"
#include "field_values.h"
#include "group_bounds.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "scoped_file_number.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kContainerResult = 5;

// Keys carry their length in the first byte. The lengths are compared first, so memcmp reads no
// more than both keys hold; two empty keys are equal.
bool SameComponent(const uint8_t* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool ShowsOwnField(const LayoutObject* o, const unsigned char* fieldKey) {
  return o->objectType == kFieldObject && o->field.relationshipId[0] == 0 &&
         SameComponent(o->field.fieldKey, fieldKey);
}

// Repetition counts can be negative (Field Format stores the orientation in the sign), so limits
// are compared without it.
int16_t Magnitude(int16_t n) { return n < 0 ? int16_t(-n) : n; }

// Applies the change to one object (index i of the slot); true when it changed something.
bool ChangeObject(FileRecord* file, int16_t slot, int16_t i, const unsigned char* fieldKey,
                  FieldChangeCode change, ConstStr255Param name, ConstStr255Param previousName,
                  uint8_t kind, uint8_t type, int16_t maximum) {
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  if (objects == nullptr || i >= count) return false;
  // Edits go to a copy, which is written back at the end; the handle is not relied on across the
  // calls in between.
  LayoutObject o = *LayoutObjectAt(i, objects);
  switch (change) {
    case kFieldDeleted:
      if ((o.objectType == kTextObject && name != nullptr && TextObjectShowsName(file, slot, &o, name)) ||
          ShowsOwnField(&o, fieldKey)) {
        // Returns at once: writing the copy back would overwrite whatever stands at index i after
        // the deletion.
        DeleteCachedLayoutObject(slot, i, &o);
        return true;
      }
      return false;
    case kFieldRenamed:
      // Field objects refer to the field by key, so a new name concerns text objects alone.
      if (o.objectType != kTextObject || previousName == nullptr || name == nullptr ||
          !TextObjectShowsName(file, slot, &o, previousName))
        return false;
      ReflowTextObject(file, &o, name, slot, kNoFormatAttribute, false, false, false);
      break;
    case kFieldTypeChanged:
      if (!ShowsOwnField(&o, fieldKey)) return false;
      o.field.fieldKind = kind;
      o.field.resultType = type;
      if (type == kContainerResult) o.field.displayStyle = 0;
      break;
    case kFieldRepetitionsLowered: {
      // With a maximum of 5, an object showing -8 has magnitude 8 and is cut, while one showing -5
      // stays as it is.
      if (!ShowsOwnField(&o, fieldKey) || Magnitude(o.field.repetitions) <= maximum) return false;
      FitFieldRepetitions(&o, maximum, nullptr);
      unsigned char style[kFieldStyleSize];
      if (ReadObjectStyle(style, &o, slot)) WriteObjectStyle(style, &o, slot);
      break;
    }
    default:
      return false;
  }
  // The cache is asked again because the calls above may have replaced the handle or changed the
  // count.
  objects = CachedLayoutObjects(slot, &count);
  if (objects != nullptr && i < count) *LayoutObjectAt(i, objects) = o;
  return true;
}

}  // namespace

Boolean TextObjectShowsName(FileRecord* file, int16_t slot, const LayoutObject* object,
                            ConstStr255Param name) {
  FieldValue text{};
  text.data = NewHandle(0);
  if (text.data == nullptr) return false;
  // The length is matched before the bytes, and the handle must really hold that many, so memcmp
  // stays inside both buffers.
  Boolean same = ReadObjectText(&text, object, slot, file) && text.length == name[0] &&
                 text.length <= GetHandleSize(text.data) &&
                 std::memcmp(*text.data, name + 1, name[0]) == 0;
  DisposeFieldValue(&text);
  DisposeHandle(text.data);
  return same;
}

void ApplyFieldChangeToLayouts(FileRecord* file, const unsigned char* fieldKey,
                               FieldChangeCode change, ConstStr255Param name,
                               ConstStr255Param previousName) {
  if (fieldKey == nullptr || fieldKey[0] == 0 || fieldKey[0] > kObjectKeyMax) return;
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(file, fieldKey, &kind, &type);
  const int16_t maximum = GetFieldRepetitions(file, fieldKey);
  LayoutWindowState* state = LayoutStateOf(file);
  ScopedFileNumber layouts, level;
  if (layouts.n == kNoFileNumber || level.n == kNoFileNumber) return;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  if (!DbFindPtr(file->mainFile, levelsKey, layouts.n)) return;
  KindKey objectsKey, indexKey;
  MakeKindKey(objectsKey, 4);
  MakeKindKey(indexKey, kFieldIndexKind);
  unsigned char key[256];
  DbRewind(layouts.n);
  while (DbNextKey(layouts.n, key)) {
    // Keys of an unusable length and keys without a level of their own are passed over.
    if (key[0] == 0 || key[0] > kLayoutKeyMax || !DbFindPtr(layouts.n, key, level.n)) continue;
    const bool current = SameLayoutKey(key, state->currentLayoutKey);
    const int16_t slot = LoadLayoutObjects(layouts.n, key, objectsKey, false);
    bool changed = false;
    int16_t count = 0;
    if (slot >= 0 && CachedLayoutObjects(slot, &count) != nullptr) {
      // Runs from the last object to the first, so a deletion does not shift the indexes still to
      // be visited, and a group's begin object is reached after the objects that follow it.
      for (int16_t i = int16_t(count - 1); i >= 0; --i) {
        int16_t now = 0;
        Handle objects = CachedLayoutObjects(slot, &now);
        if (objects == nullptr || i >= now) continue;
        if (changed && LayoutObjectAt(i, objects)->objectType == kGroupBeginObject) {
          RecomputeGroup(slot, i, nullptr);
          continue;
        }
        if (ChangeObject(file, slot, i, fieldKey, change, name, previousName, kind, type, maximum))
          changed = true;
      }
      if (changed) SaveCachedLayoutObjects(slot);
    }
    // A sub-summary can break on kinds 1, 2 and 4, unless the result is a container: kind 3 cannot
    // break, and neither can kind 1 with result type 5.
    const bool cannotBreak = type == kContainerResult || !(kind == 1 || kind == 2 || kind == 4);
    if (change == kFieldDeleted || (change == kFieldTypeChanged && cannotBreak)) {
      DbFindPtr(layouts.n, key, level.n);
      if (RemoveSubSummariesOnField(file, level.n, fieldKey)) changed = true;
    }
    if (changed) {
      DbFindPtr(layouts.n, key, level.n);
      // CheckLayoutFieldIndex rebuilds an index it finds missing, so deleting it is enough to have
      // it made anew.
      DbDelete(level.n, indexKey);
      if (current) {
        state->reload = true;
      } else if (file->userStateStore != file->mainFile) {
        ScopedFileNumber copies;
        if (copies.n != kNoFileNumber && DbFindPtr(file->userStateStore, levelsKey, copies.n))
          DbDelete(copies.n, key);
      }
    }
    if (slot >= 0) FreeCachedLayout(slot);
    unsigned char ignored[256];
    DbGet(layouts.n, key, ignored);  // back on this layout's key for the next step
  }
}
