// Field references from the field objects of a layout.
#include "field_object_refs.h"

#include <cstdlib>
#include <cstring>

#include "layout_window_state.h"
#include "object_records.h"

namespace {

// A length above the maximum gives an empty key instead of a shortened one, which could name a
// different field.
void CopyKey(const uint8_t* source, unsigned char* destination) {
  int n = source[0] > kMaxFieldKeyLength ? 0 : source[0];
  destination[0] = uint8_t(n);
  if (n > 0) std::memcpy(destination + 1, source + 1, size_t(n));
}

}  // namespace

// On success ref points into copy, so copy must live as long as ref is used. Both are reset first;
// an object of another type is still copied, though the result is false.
Boolean FieldRefFromLayoutObject(FileRecord* file, int16_t index, int16_t repetition,
                                 FieldRef* ref, FieldObjectCopy* copy) {
  *ref = FieldRef{};
  ref->base = ref->holder = file;
  ref->repetition = repetition;
  std::memset(copy, 0, sizeof *copy);
  copy->index = -1;
  copy->object.objectType = kSelectionRectKind;  // no object
  Handle objects = nullptr;
  int16_t count = 0;
  if (file == nullptr || !AcquireLayoutObjects(file, &objects, &count)) return false;
  bool found = index >= 0 && index < count;
  if (found) {
    copy->index = index;
    // Copied while the object list is held, so nothing refers to the list once it is released.
    std::memcpy(&copy->object, LayoutObjectAt(index, objects), sizeof copy->object);
    if (!ReadObjectStyle(copy->style, &copy->object, LayoutStateOf(file)->layoutSlot))
      std::memset(copy->style, 0, sizeof copy->style);
  }
  ReleaseLayoutObjects(file, &objects);
  if (!found || copy->object.objectType != kFieldObject) return false;
  LayoutObject& o = copy->object;
  // The stored count may be negative, and only its size matters here: -3 shows three repetitions,
  // and 0 is treated as one.
  int16_t shown = int16_t(std::abs(o.field.repetitions));
  if (shown < 1) shown = 1;
  if (o.field.relationshipId[0] > 0 && o.field.relationshipId[0] <= kObjectKeyMax) {
    unsigned char relationshipId[8], fieldKey[8];
    CopyKey(o.field.relationshipId, relationshipId);
    CopyKey(o.field.fieldKey, fieldKey);
    FieldRefFromParts(file, relationshipId, fieldKey, ref);
    ref->repetition = repetition;
    if (ref->definition.kind == 0) ref->definition.access = 0;  // no such field there
    // The copied flags are rebuilt from the related field's definition, replacing whatever access
    // state the object carried.
    o.stateFlags = uint8_t(o.stateFlags & ~(kFieldNoAccess | kFieldReadOnly));
    if (ref->definition.access == 0) o.stateFlags |= kFieldNoAccess;
    if (ref->definition.access == 2) o.stateFlags |= kFieldReadOnly;
    ref->layoutObject = &copy->object;
    // Both limits apply: if the object shows 5 repetitions and the field has 3, repetition 4 is
    // refused.
    return ref->definition.kind != 0 && repetition >= 1 && repetition <= shown &&
           repetition <= ref->definition.repetitions;
  }
  // A field of the layout's own file is described by its object.
  CopyKey(o.field.fieldKey, ref->fieldKey);
  ref->definition.kind = o.field.fieldKind;
  ref->definition.type = o.field.resultType;
  // No access takes precedence when both flags are set.
  ref->definition.access = (o.stateFlags & kFieldNoAccess) ? 0 : (o.stateFlags & kFieldReadOnly) ? 2 : 1;
  ref->definition.repetitions = shown;
  ref->layoutObject = &copy->object;
  return ref->fieldKey[0] > 0 && repetition >= 1 && repetition <= shown;
}
