// Define Button: the step of dialog 5017 carried by both markers of a group of the
// selected objects.
#include <cstring>
#include <initializer_list>

#include "arrange_objects.h"
#include "button_step_dialog.h"
#include "error_alerts.h"
#include "layout_click_partners.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"

namespace {

constexpr ErrorNumber kLockedObjectsError = 3406, kButtonInsideError = 3407;

struct Selection {
  int16_t last = -1;        // the last selected object, from the end
  LayoutObject lastObject{};
  int16_t selected = 0;
  Boolean singleGroup = 0;  // the selection is one group, the last object its end marker
  Boolean holdsButton = 0;  // another selected end marker carries a step
  Boolean locked = 0;
};

bool Survey(FileRecord* file, Selection* s) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  uint16_t flags = 0;
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (!(o->stateFlags & kObjectSelected)) continue;
    ++s->selected;
    flags = uint16_t(flags | o->optionFlags);
    if (s->last < 0) {
      s->last = i;
      s->lastObject = *o;
    }
  }
  s->singleGroup = s->last >= 0 && s->lastObject.objectType == kGroupEndObject &&
                   s->lastObject.group.groupCount == s->selected;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if ((o->stateFlags & kObjectSelected) && o->objectType == kGroupEndObject &&
        o->group.stepCode != 0 && !(s->singleGroup && i == s->last))
      s->holdsButton = 1;
  }
  s->locked = (flags & kObjectLocked) != 0;
  ReleaseLayoutObjects(file, &objects);
  return true;
}

}  // namespace

void DefineButton(FileRecord* file, int16_t) {
  if (file == nullptr) return;
  RecordUndoAction(file, nullptr, 0);
  Selection s;
  if (!Survey(file, &s) || s.last < 0) return;
  if (s.holdsButton) {
    ShowErrorAlert(kButtonInsideError);
    return;
  }
  int16_t code = 0;
  uint32_t options = 0;
  unsigned char value[kButtonValueMax + 1] = {0};
  if (s.singleGroup && s.lastObject.group.stepCode != 0) {
    code = s.lastObject.group.stepCode;
    options = s.lastObject.group.stepOptions;
    const uint8_t n = s.lastObject.dataKey[0] > kButtonValueMax ? kButtonValueMax
                                                                : s.lastObject.dataKey[0];
    value[0] = n;
    std::memcpy(value + 1, s.lastObject.dataKey + 1, n);
  }
  if (!RunButtonStepDialog(&code, &options, value, file)) return;
  if (s.locked) {
    ShowErrorAlert(kLockedObjectsError);
    return;
  }
  if (!s.singleGroup) GroupSelectedObjects(file, 1);
  Selection g;
  if (!Survey(file, &g) || !g.singleGroup) return;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  LayoutObject* end = LayoutObjectAt(g.last, objects);
  const int16_t begin = int16_t(g.last - (end->group.groupCount - 1));
  for (int16_t i : {g.last, begin}) {
    if (i < 0 || i >= count) continue;
    LayoutObject* o = LayoutObjectAt(i, objects);
    o->group.stepCode = code;
    o->group.stepOptions = options;
    std::memset(o->dataKey, 0, sizeof o->dataKey);
    std::memcpy(o->dataKey, value, size_t(value[0]) + 1);
  }
  const LayoutObject marker = *LayoutObjectAt(g.last, objects);
  ReleaseLayoutObjects(file, &objects);
  InvalidateObject(&marker, file);
  // A button of one object that no longer has a step is one object again.
  if (code == 0 && g.selected == 3) GroupSelectedObjects(file, 0);
  // Nothing is left to undo; what the ungrouping took away goes for good.
  RecordUndoAction(file, nullptr, 0);
}
