/*
 * Fits the rectangle of incoming objects onto the layout, enlarging the layout after a question
 * when needed, and brings group bounds up to date after changes. PlaceNewObjectRect settles the
 * growth before it moves the rectangle, so a refusal returns with the rectangle untouched.
 * RecomputeGroupBoundsFrom walks the cached objects backwards and lets RecomputeGroup work on one
 * group at a time.
 */
#include "object_placement.h"

#include <algorithm>

#include "error_alerts.h"
#include "file_record.h"
#include "geometry.h"
#include "group_bounds.h"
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
    // Only a rectangle that keeps its place asks for room down to its bottom: with a layout 500
    // high and a bottom at 600, growth is 100. In the other modes growth covers the height alone,
    // and the last step moves the rectangle up.
    growth = std::max<int32_t>(growth, rectangle->bottom - layoutHeight);
  }
  // The layout may not grow past kLayoutExtent, even if the rectangle reaches further.
  growth = std::min<int32_t>(growth, kLayoutExtent - layoutHeight);
  if (growth > 0) {
    if (!ConfirmAction(kEnlargeLayoutQuestion)) return 0;
    int16_t delta = Clamp16(growth);
    AdjustPartHeight(file, LastVisiblePart(file), &delta, 0);
    // The height is read again because the part may not have grown by exactly the amount asked
    // for.
    layoutHeight = LayoutContentHeight(file);
    InvalidateWindowContent(file);
  }
  RectOffset(rectangle, Clamp16(target.h - rectangle->left), Clamp16(target.v - rectangle->top));
  // Onto the layout: left and top first, then right and bottom.
  RectOffset(rectangle, Clamp16(std::max<int32_t>(0, -rectangle->left)),
             Clamp16(std::max<int32_t>(0, -rectangle->top)));
  // The size check above keeps this shift from pushing the left edge below 0. With an extent of
  // 8000, a rectangle from 7950 to 8050 moves left by 50.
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
  // A nested group begins after the group around it, so going down handles inner groups first, and
  // markers removed at or after i leave the lower indices valid.
  for (int16_t i = int16_t(count - 1); i >= std::max<int16_t>(0, first); --i) {
    int16_t now = 0;
    // The handle and count are fetched afresh each time, since an earlier pass may have removed
    // markers and left i past the end.
    Handle h = CachedLayoutObjects(slot, &now);
    if (i < now && LayoutObjectAt(i, h)->objectType == kGroupBeginObject) {
      int16_t moved = -1;
      RecomputeGroup(slot, i, &moved);
      // moved stays -1 when there is no object to redraw.
      if (moved >= 0) InvalidateObject(LayoutObjectAt(moved, CachedLayoutObjects(slot, &now)), file);
    }
  }
  HUnlock(objects);
  ReleaseLayoutObjects(file, &objects);
}
