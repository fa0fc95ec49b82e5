// The recorded value lists shown by the new file's layouts: each layout's field objects of a
// recorded field are set to show the field's list.
#include <cstring>

#include "edit_session.h"
#include "file_record.h"
#include "format_records.h"
#include "layout_objects.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "recorded_field_formats.h"
#include "tb_memory.h"

namespace {

// The field objects of the loaded layout whose field has a recorded list.
int32_t ShowListsOnLayout(FileRecord* file) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  int32_t changed = 0;
  HLock(objects);
  for (int16_t i = 0; i < count; ++i) {
    LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType != kFieldObject || (o->stateFlags & kObjectDeleted)) continue;
    unsigned char listKey[256];
    if (o->field.fieldKey[0] == 0 || o->field.fieldKey[0] > kObjectKeyMax ||
        !RecordedFieldValueList(file, o->field.fieldKey, listKey))
      continue;
    unsigned char style[kFieldStyleSize] = {};
    ReadObjectStyle(style, o, slot);
    std::memset(style + kStyleValueList, 0, kFieldStyleSize - kStyleValueList);
    std::memcpy(style + kStyleValueList, listKey, size_t(listKey[0]) + 1);
    if (o->field.displayStyle == kStyleStandard) o->field.displayStyle = kStylePopUpList;
    if (WriteObjectStyle(style, o, slot)) ++changed;
  }
  HUnlock(objects);
  ReleaseLayoutObjects(file, &objects);
  return changed;
}

int32_t ShowRecordedListsOnLayouts(FileRecord* file) {
  int32_t changed = 0;
  unsigned char before[256];
  std::memcpy(before, LayoutStateOf(file)->currentLayoutKey,
              size_t(LayoutStateOf(file)->currentLayoutKey[0]) + 1);
  for (int32_t n = 1;; ++n) {
    unsigned char key[256];
    NoLayoutKey(key);
    int32_t position = n;
    LayoutNameByNumber(key, &position, file);
    if (position != n) break;
    SwitchToLayout(file, key);
    // Quietly: a layout the user may not change keeps its objects as they are.
    if (LockLayoutForEditing(file, true) == kLayoutLocked) changed += ShowListsOnLayout(file);
    CloseCurrentLayout(file);
  }
  if (before[0] > 0) SwitchToLayout(file, before);
  return changed;
}

}  // namespace

void InstallRecordedFormatLayouts() { SetRecordedFormatLayouts(ShowRecordedListsOnLayouts); }
