// The repetition counts defined for the selected fields, which Field Format's edit is
// limited by.
#include <algorithm>

#include "format_dialogs.h"
#include "layout_objects.h"
#include "relationships.h"
#include "structure_catalog.h"

void SelectedFieldRepetitions(FileRecord* file, int16_t* smallest, int16_t* largest) {
  constexpr int16_t kNoField = 1000;
  *smallest = kNoField;
  *largest = kNoField;
  Handle objects = nullptr;
  int16_t count = 0;
  if (file == nullptr || !AcquireLayoutObjects(file, &objects, &count)) return;
  bool any = false;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->objectType != kFieldObject || !(o->stateFlags & kObjectSelected) || (o->stateFlags & kObjectDeleted))
      continue;
    FileRecord* holder = file;
    int16_t n = 1;  // a related file that cannot be reached
    if (o->field.relationshipId[0] == 0 || (GetRelatedFile(file, o->field.relationshipId, false, &holder) && holder))
      n = std::max<int16_t>(GetFieldRepetitions(holder, o->field.fieldKey), 1);
    *smallest = any ? std::min(*smallest, n) : n;
    *largest = any ? std::max(*largest, n) : n;
    any = true;
  }
  ReleaseLayoutObjects(file, &objects);
}
