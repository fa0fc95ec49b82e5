// One object of the window's current layout, copied out of the layout cache.
#include "go_to_steps.h"
#include "layout_objects.h"

Boolean CurrentLayoutObject(FileRecord* file, int16_t index, LayoutObject* object) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (index < 0 || !AcquireLayoutObjects(file, &objects, &count)) return 0;
  const bool found = index < count;
  if (found) *object = *LayoutObjectAt(index, objects);
  ReleaseLayoutObjects(file, &objects);
  return found;
}
