/*
 * Walks once from the begin marker to its matching end marker, uniting the members' bounds, then
 * either rewrites both markers or removes them. A nested group is stepped over by its stored count
 * and contributes its markers' bounds, which is why inner groups must be recomputed first.
 */
#include "group_bounds.h"

#include <algorithm>

#include "geometry.h"
#include "layout_object_cache.h"
#include "layout_objects.h"

bool RecomputeGroup(int16_t slot, int16_t begin, int16_t* movedEnd) {
  if (movedEnd) *movedEnd = -1;
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(slot, &count);
  int16_t depth = 1, plain = 0, nested = 0;
  Rect bounds{0, 0, 0, 0};
  bool first = true;
  for (int16_t i = int16_t(begin + 1); i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    // The group's own end marker holds the old bounds: left out, so a group shrinks with
    // its members.
    const bool closing = o->objectType == kGroupEndObject && depth == 1;
    if (!closing) {
      if (first) bounds = o->bounds, first = false;
      else RectUnion(&bounds, &o->bounds, &bounds);
    }
    if (o->objectType == kGroupBeginObject) {
      // A nested group, already recomputed: on to its end marker, read next.
      ++nested;
      ++depth;
      // With the loop's ++i this lands on the nested end marker: begin 4 with count 5 goes to 7,
      // then 8. The minimum of 2 prevents stepping backwards.
      i = int16_t(i + std::max<int16_t>(2, o->group.groupCount) - 2);
      continue;
    }
    if (o->objectType != kGroupEndObject) {
      ++plain;
      continue;
    }
    if (--depth > 0) continue;
    // A group holding just one nested group and no plain object is dissolved too. The end marker
    // is deleted first so that begin keeps its index.
    if (plain == 0 && nested <= 1) {
      LayoutObject end = *o, start = *LayoutObjectAt(begin, objects);
      DeleteCachedLayoutObject(slot, i, &end);
      DeleteCachedLayoutObject(slot, begin, &start);
      return false;
    }
    LayoutObject* endMarker = LayoutObjectAt(i, objects);
    LayoutObject* beginMarker = LayoutObjectAt(begin, objects);
    // Counts both markers: 4 to 8 is 5.
    const int16_t n = int16_t(i - begin + 1);
    endMarker->group.groupCount = beginMarker->group.groupCount = n;
    beginMarker->bounds = bounds;
    if (!RectEqual(&endMarker->bounds, &bounds)) {
      endMarker->bounds = bounds;
      if (movedEnd) *movedEnd = i;
    }
    return true;
  }
  return true;
}
