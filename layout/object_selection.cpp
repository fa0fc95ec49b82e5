/*
 * Selects and deselects layout objects from a click or a dragged rectangle, going through the
 * object list from its last entry to its first. ToggleObjectSelection changes the kObjectSelected
 * flag and the window state's selectedCount together, so the two must not be changed apart from
 * each other. A group is taken as a whole through its end marker. The object list is acquired
 * before the search and released after it.
 */
#include <algorithm>

#include "file_record.h"
#include "geometry.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_hit_test.h"
#include "port_stack.h"

namespace {

// The selection changes of one ObjectUnderPoint call.
struct SelectionCall {
  FileRecord* file;
  Handle objects;
  bool select, extend, click;
};

// Selects or deselects one object; handles only for top-level objects and group end markers.
bool ToggleObjectSelection(const SelectionCall& call, int16_t index, bool member) {
  LayoutObject* o = LayoutObjectAt(index, call.objects);
  // On a click, a locked object is left alone when select and extend are equal; a rectangle takes
  // it like other objects.
  if ((o->optionFlags & kObjectLocked) && call.select == call.extend && call.click) return false;
  LayoutWindowState* state = LayoutStateOf(call.file);
  const bool selected = (o->stateFlags & kObjectSelected) != 0;
  bool result = true;
  if (selected && call.extend) {
    o->stateFlags &= uint8_t(~kObjectSelected);
    --state->selectedCount;
    // False means no longer selected, so a click that deselects a single object makes
    // ObjectUnderPoint return 0.
    result = false;
  } else if (!selected) {
    o->stateFlags |= kObjectSelected;
    ++state->selectedCount;
  } else {
    return true;  // stays selected, handles as they are
  }
  if (!member) {
    PushPort();
    FocusFileWindow(call.file, 4);
    DrawObjectHandles(o, call.file);
    PopPort();
  }
  return result;
}

// Every entry of the group whose end marker is at end, down to its begin marker.
void SelectGroupAt(const SelectionCall& call, int16_t end) {
  const LayoutObject* marker = LayoutObjectAt(end, call.objects);
  // groupCount includes both markers: an end marker at 9 with groupCount 4 gives begin 6, and
  // entries 9 to 6 are toggled.
  const int16_t begin = int16_t(std::max(0, end - marker->group.groupCount + 1));
  for (int16_t i = end; i >= begin; --i) ToggleObjectSelection(call, i, i != end);
}

}  // namespace

Boolean ObjectUnderPoint(FileRecord* file, const Rect* rectangle, Boolean select, Boolean extend,
                         Boolean touch, int16_t* hit, int16_t* top) {
  *hit = *top = -1;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  Boolean changed = 0;
  const bool click = RectIsEmpty(rectangle);
  SelectionCall call{file, objects, select != 0, extend != 0, click};
  if (click) {
    const Point p{rectangle->left, rectangle->top};
    int16_t depth = 0, group = -1;
    int16_t found = -1, foundDepth = 0, foundGroup = -1;
    for (int16_t i = int16_t(count - 1); i >= 0; --i) {
      // i is passed by address, so the loop goes on from wherever the test leaves it. The first
      // entry to pass this test is kept as a fallback until one also passes the second test, which
      // works on copies.
      if (!HitTestObject(file, p, objects, 1, &i, &depth, &group)) continue;
      if (found < 0) found = i, foundDepth = depth, foundGroup = group;
      int16_t at = i, d = depth, g = group;
      if (HitTestObject(file, p, objects, 0, &at, &d, &g)) {
        found = i, foundDepth = depth, foundGroup = group;
        break;
      }
    }
    if (found >= 0) {
      *hit = found;
      if (foundDepth != 0 && foundGroup >= 0 && foundGroup < count &&
          LayoutObjectAt(foundGroup, objects)->objectType == kGroupEndObject) {
        SelectGroupAt(call, foundGroup);
        *top = foundGroup;
        changed = 1;
      } else {
        changed = ToggleObjectSelection(call, found, false) ? 1 : 0;
        *top = found;
      }
    }
  } else {
    for (int16_t i = int16_t(count - 1); i >= 0; --i) {
      const LayoutObject* o = LayoutObjectAt(i, objects);
      if (o->stateFlags & kObjectDeleted) continue;
      const Rect& b = o->bounds;
      const bool meets = b.left < rectangle->right && rectangle->left < b.right &&
                         b.top < rectangle->bottom && rectangle->top < b.bottom;
      const bool within = b.left >= rectangle->left && b.top >= rectangle->top &&
                          b.right <= rectangle->right && b.bottom <= rectangle->bottom;
      // Sharing an edge is not meeting. For a rectangle from 0 to 100, an object from 90 to 120
      // counts with touch set, but not without it.
      const bool counts = meets && (touch || within);
      if (o->objectType == kGroupEndObject) {
        const int16_t begin = int16_t(std::max(0, i - o->group.groupCount + 1));
        if (counts) {
          SelectGroupAt(call, i);
          *hit = *top = begin;
          changed = 1;
        }
        // The loop's own step then moves below the begin marker, so members are not toggled a
        // second time.
        i = begin;
        continue;
      }
      if (!counts || o->objectType == kGroupBeginObject) continue;
      ToggleObjectSelection(call, i, false);
      *hit = *top = i;
      changed = 1;
    }
  }
  ReleaseLayoutObjects(file, &objects);
  return changed;
}
