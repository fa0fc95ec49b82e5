/*
 * Recomputes a field object's rectangle and stored count for a wanted number of repetitions,
 * working outwards from the first repetition's frame as the old count and direction place it.
 */
#include "field_repetitions.h"

#include <algorithm>
#include <cstdlib>

#include "layout_objects.h"
#include "layout_parts.h"
#include "repetition_frames.h"
#include "structure_catalog.h"

void FitFieldRepetitions(LayoutObject* object, int16_t repetitions, FileRecord* holder) {
  if (object->objectType != kFieldObject) return;
  const int16_t now = object->field.repetitions;
  // A stored 0, 1 or -1 counts as downwards, so a one-repetition field turns sideways only on a
  // negative request.
  const bool across = repetitions < 0 || now < -1;
  int32_t n = std::max(1, std::abs(int32_t(repetitions)));
  if (holder != nullptr) n = std::min<int32_t>(n, GetFieldRepetitions(holder, object->field.fieldKey));
  if (object->field.fieldKind == kFieldKindSummary) n = 1;

  Rect frame{};
  Point step{};
  const int16_t shown = int16_t(std::max(1, std::abs(int32_t(now))));
  RepetitionFrameInLayout(&object->bounds, now == 0 ? 1 : now, shown, 1, &frame, &step);
  // A damaged object may have no extent at all: it counts as one unit.
  const int32_t extent = std::max(1, across ? frame.right - frame.left : frame.bottom - frame.top);
  // With an extent of 300 and a side limit of 8000, 26 fit; an extent beyond the limit gives 0,
  // raised to 1.
  n = std::clamp<int32_t>(n, 1, std::max<int32_t>(1, kLayoutSideMax / extent));

  object->bounds.left = frame.left;
  object->bounds.top = frame.top;
  object->bounds.right = int16_t(frame.left + (across ? extent * n : frame.right - frame.left));
  object->bounds.bottom = int16_t(frame.top + (across ? frame.bottom - frame.top : extent * n));
  object->field.repetitions = int16_t(across ? -n : n);
}
