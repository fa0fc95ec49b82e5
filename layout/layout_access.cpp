/*
 * Turns the access rules for fields and layouts into flag bits on the cached layout objects and on
 * the file record. Both functions clear the old bits before asking, so a restriction that no
 * longer applies disappears. An answer of 0 means no access and 2 read only; other answers set
 * nothing.
 */
#include "layout_access.h"

#include "access_privileges.h"
#include "cursor_stack.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "tb_memory.h"

void SetFieldObjectAccess(int16_t slot, FileRecord* file) {
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  if (objects == nullptr || count <= 0) return;
  HLock(objects);
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType != kFieldObject) continue;
    o->stateFlags &= uint8_t(~(kFieldNoAccess | kFieldReadOnly));
    // Related fields and keys longer than kObjectKeyMax are skipped after the clearing, so they
    // end with neither bit set.
    if (o->field.relationshipId[0] != 0 || o->field.fieldKey[0] > kObjectKeyMax) continue;
    switch (FieldAccessible(file, o->field.fieldKey)) {
      case 0:
        o->stateFlags |= kFieldNoAccess;
        break;
      case 2:
        o->stateFlags |= kFieldReadOnly;
        break;
      default:
        break;
    }
  }
  HUnlock(objects);
  if (FileHasUserStore(file)) SaveCachedLayoutObjects(slot);
}

void CheckLayoutAccess(FileRecord* file, Boolean recheckFields) {
  PushCursor(4);
  LayoutWindowState* state = LayoutStateOf(file);
  if (recheckFields) SetFieldObjectAccess(state->layoutSlot, file);
  // Cleared together, since at most one of the two is set again below.
  file->stateFlags &= ~(kLayoutHidden | kLayoutReadOnly);
  switch (GetLayoutAccess(file, state->currentLayoutKey)) {
    case 0:
      file->stateFlags |= kLayoutHidden;
      break;
    case 2:
      file->stateFlags |= kLayoutReadOnly;
      break;
    default:
      break;
  }
  PopCursor();
}
