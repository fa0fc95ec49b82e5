/*
 * Applies a shift or a deletion to the layout objects whose top edge lies in a horizontal band,
 * and finds the lowest bottom edge above a given height. Both edits go through one walk, which
 * acquires, locks and releases the object array around the action passed in. That action must only
 * alter entries, not add or remove any.
 */
#include "band_operations.h"

#include <algorithm>

#include "layout_objects.h"
#include "layout_window_state.h"
#include "tb_memory.h"

namespace {

// The bottom is exclusive, so adjoining bands never share an object: 100 to 200 takes a top of 100
// but not one of 200.
bool InBand(const LayoutObject* o, int16_t top, int16_t bottom) {
  return o->bounds.top >= top && o->bounds.top < bottom;
}

// Calls act for each object of the band, front to back; a group goes as a whole by its end
// marker.
template <typename Act>
void ForEachInBand(FileRecord* file, int16_t top, int16_t bottom, Act act) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  const SignedByte was = HGetState(objects);
  HLock(objects);
  for (int32_t i = count - 1; i >= 0; --i) {
    LayoutObject* o = LayoutObjectAt(i, objects);
    // A deleted end marker is passed over here, so its former members are then judged one by one.
    if (o->stateFlags & kObjectDeleted) continue;
    if (o->objectType == kGroupEndObject) {
      const int32_t first = std::max<int32_t>(0, i - o->group.groupCount + 1);
      if (InBand(o, top, bottom))
        for (int32_t j = i; j >= first; --j) {
          LayoutObject* member = LayoutObjectAt(j, objects);
          if (!(member->stateFlags & kObjectDeleted)) act(member);
        }
      // The loop continues below the group whether or not it was in the band; its members are not
      // judged by their own tops.
      i = first;
      continue;
    }
    if (InBand(o, top, bottom)) act(o);
  }
  HSetState(objects, was);
  ReleaseLayoutObjects(file, &objects);
}

}  // namespace

void ShiftObjectsInBand(FileRecord* file, int16_t top, int16_t bottom, int16_t dv) {
  ForEachInBand(file, top, bottom, [&](LayoutObject* o) {
    o->bounds.top = int16_t(o->bounds.top + dv);
    o->bounds.bottom = int16_t(o->bounds.bottom + dv);
    o->stateFlags |= kObjectChanged;
  });
}

void DeleteObjectsInBand(FileRecord* file, int16_t top, int16_t bottom) {
  LayoutWindowState* state = LayoutStateOf(file);
  ForEachInBand(file, top, bottom, [&](LayoutObject* o) {
    // Counted before the selected bit is cleared below, and only for selected entries, so
    // selectedCount stays in step with the flags.
    if (o->stateFlags & kObjectSelected) --state->selectedCount;
    o->stateFlags = uint8_t((o->stateFlags | kObjectDeleted | kObjectChanged) & ~kObjectSelected);
  });
}

int16_t LowestObjectBottomAbove(FileRecord* file, int16_t y) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  int16_t lowest = 0;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (!(o->stateFlags & kObjectDeleted) && o->bounds.top < y) lowest = std::max(lowest, o->bounds.bottom);
  }
  ReleaseLayoutObjects(file, &objects);
  return lowest;
}
