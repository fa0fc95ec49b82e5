/*
 * Gives a window access to the object list of its layout and checks stored lists before use.
 * AcquireLayoutObjects lends the cache's own handle, not a copy, and counts the loan in the window
 * state; ReleaseLayoutObjects ends it.
 */
#include "layout_objects.h"

#include <cstring>
#include <vector>

#include "layout_object_cache.h"
#include "layout_switching.h"
#include "layout_window_state.h"

// Nothing is checked: index must lie inside the array, and the pointer dies when the handle is
// resized or moved.
LayoutObject* LayoutObjectAt(int32_t index, Handle objects) {
  return reinterpret_cast<LayoutObject*>(*objects + index * kLayoutObjectBytes);
}

Boolean AcquireLayoutObjects(FileRecord* file, Handle* objects, int16_t* count) {
  LayoutWindowState* state = LayoutStateOf(file);
  // A window without a loaded layout gets it on demand; the slot is tested again because the
  // switch can fail.
  if (state->layoutSlot < 0) SwitchToLayout(file, state->currentLayoutKey);
  int16_t n = 0;
  Handle h = state->layoutSlot < 0 ? nullptr : CachedLayoutObjects(state->layoutSlot, &n);
  if (h == nullptr) {
    *objects = nullptr;
    *count = 0;
    return false;
  }
  *objects = h;
  *count = n;
  // Only a successful acquire counts, and release ignores a nil handle, so a failed acquire may
  // still be released.
  ++state->acquisitions;
  return true;
}

void ReleaseLayoutObjects(FileRecord* file, Handle* objects) {
  if (*objects == nullptr) return;
  --LayoutStateOf(file)->acquisitions;
  *objects = nullptr;
}

namespace {

bool KeyFits(const uint8_t* key) { return key[0] <= kObjectKeyMax; }

}  // namespace

Boolean LayoutObjectListIsSound(const unsigned char* objects, int32_t size) {
  if (size < 0 || size % kLayoutObjectBytes != 0) return false;
  int32_t count = size / kLayoutObjectBytes;
  if (count > kMaxLayoutObjects) return false;
  // Begin markers whose end is still ahead, innermost last.
  std::vector<int32_t> open;
  for (int32_t i = 0; i < count; ++i) {
    LayoutObject o;
    // Copied out because the raw bytes need not be aligned for a LayoutObject.
    std::memcpy(&o, objects + i * kLayoutObjectBytes, sizeof o);
    if (!KeyFits(o.dataKey)) return false;
    if (o.portalIndex < -1 || o.portalIndex >= count) return false;
    switch (o.objectType) {
      case kFieldObject:
        if (!KeyFits(o.field.fieldKey) || !KeyFits(o.field.relationshipId)) return false;
        break;
      case kPortalObject:
        if (!KeyFits(o.portal.relationshipId)) return false;
        break;
      case kGroupBeginObject: {
        int32_t n = o.group.groupCount;
        // The group count includes both markers, so 2 is an empty group. In a list of 10, a group
        // beginning at 6 can have at most 4.
        if (n < 2 || n > count - i) return false;
        int32_t end = i + n - 1;
        if (!open.empty()) {
          LayoutObject outer;
          std::memcpy(&outer, objects + open.back() * kLayoutObjectBytes, sizeof outer);
          // An inner group must end before its outer one: if that begins at 2 with count 6 it ends
          // at 7, so the inner end may be 6 at the latest.
          if (end >= open.back() + outer.group.groupCount - 1) return false;
        }
        open.push_back(i);
        break;
      }
      case kGroupEndObject: {
        if (open.empty()) return false;
        LayoutObject begin;
        std::memcpy(&begin, objects + open.back() * kLayoutObjectBytes, sizeof begin);
        // The end must stand exactly where the innermost open group puts it and repeat its count.
        if (open.back() + begin.group.groupCount - 1 != i ||
            o.group.groupCount != begin.group.groupCount)
          return false;
        open.pop_back();
        break;
      }
      default:
        break;
    }
  }
  // A begin marker still open here never met its end.
  return open.empty();
}
