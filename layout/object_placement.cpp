#include "object_placement.h"

#include <algorithm>

#include "error_alerts.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_mode_areas.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "tb_memory.h"
#include "window_content.h"

namespace {

constexpr ErrorNumber kLayoutTooLargeError = 3411;
constexpr int16_t kEnlargeLayoutQuestion = 3415;

int16_t Clamp16(int32_t v) { return int16_t(std::clamp(v, -32768, 32767)); }


}  // namespace

// One group from its begin marker: false when it was dissolved (its markers removed).
bool RecomputeGroup(FileRecord* file, int16_t slot, int16_t begin) {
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
      i = int16_t(i + std::max<int16_t>(2, o->group.groupCount) - 2);
      continue;
    }
    if (o->objectType != kGroupEndObject) {
      ++plain;
      continue;
    }
    if (--depth > 0) continue;
    if (plain == 0 && nested <= 1) {
      LayoutObject end = *o, start = *LayoutObjectAt(begin, objects);
      DeleteCachedLayoutObject(slot, i, &end);
      DeleteCachedLayoutObject(slot, begin, &start);
      return false;
    }
    LayoutObject* endMarker = LayoutObjectAt(i, objects);
    LayoutObject* beginMarker = LayoutObjectAt(begin, objects);
    const int16_t n = int16_t(i - begin + 1);
    endMarker->group.groupCount = beginMarker->group.groupCount = n;
    beginMarker->bounds = bounds;
    if (!RectEqual(&endMarker->bounds, &bounds)) {
      endMarker->bounds = bounds;
      InvalidateObject(endMarker, file);
    }
    return true;
  }
  return true;
}

Boolean PlaceNewObjectRect(FileRecord* file, Rect* rectangle, Point point, Boolean centred,
                           Boolean atPoint) {
  const int32_t width = rectangle->right - rectangle->left, height = rectangle->bottom - rectangle->top;
  if (width > kLayoutExtent || height > kLayoutExtent) {
    ShowErrorAlert(kLayoutTooLargeError);
    return 0;
  }
  int32_t layoutHeight = LayoutContentHeight(file);
  int32_t growth = std::max<int32_t>(0, height - layoutHeight);
  Point target{rectangle->left, rectangle->top};
  if (centred) {
    target = Point{Clamp16(point.h - width / 2), Clamp16(point.v - height / 2)};
  } else if (atPoint) {
    target = point;
  } else {
    growth = std::max<int32_t>(growth, rectangle->bottom - layoutHeight);
  }
  growth = std::min<int32_t>(growth, kLayoutExtent - layoutHeight);
  if (growth > 0) {
    if (!ConfirmAction(kEnlargeLayoutQuestion)) return 0;
    int16_t delta = Clamp16(growth);
    AdjustPartHeight(file, LastVisiblePart(file), &delta, 0);
    layoutHeight = LayoutContentHeight(file);
    InvalidateWindowContent(file);
  }
  RectOffset(rectangle, Clamp16(target.h - rectangle->left), Clamp16(target.v - rectangle->top));
  // Onto the layout: left and top first, then right and bottom.
  RectOffset(rectangle, Clamp16(std::max<int32_t>(0, -rectangle->left)),
             Clamp16(std::max<int32_t>(0, -rectangle->top)));
  RectOffset(rectangle, Clamp16(-std::max<int32_t>(0, rectangle->right - kLayoutExtent)),
             Clamp16(-std::max<int32_t>(0, rectangle->bottom - layoutHeight)));
  return 1;
}

void RecomputeGroupBoundsFrom(FileRecord* file, int16_t first) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  HLock(objects);  // removing markers only shrinks it
  for (int16_t i = int16_t(count - 1); i >= std::max<int16_t>(0, first); --i) {
    int16_t now = 0;
    Handle h = CachedLayoutObjects(slot, &now);
    if (i < now && LayoutObjectAt(i, h)->objectType == kGroupBeginObject) RecomputeGroup(file, slot, i);
  }
  HUnlock(objects);
  ReleaseLayoutObjects(file, &objects);
}
