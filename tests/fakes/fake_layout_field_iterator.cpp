// Layout mode's walk over a layout's fields, from a list a test sets: every layout key but
// the all-fields key answers with the layout's list; the all-fields key with its own.
#include <cstring>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "layout_mode_services.h"

namespace {
std::vector<fakes::FakeLayoutField> gLayoutFields, gFileFields;
bool gLayoutHasIndex = true;
int gOpenCount = 0;
// The place in the walk is kept in these globals, not in the iterator, so only one walk can run at
// a time: opening a second restarts it, and closing either ends it.
const std::vector<fakes::FakeLayoutField>* gWalking = nullptr;
size_t gNext = 0;
}  // namespace

namespace fakes {
void SetLayoutFields(const std::vector<FakeLayoutField>& fields, bool hasIndex) {
  gLayoutFields = fields;
  gLayoutHasIndex = hasIndex;
}
void SetFileFields(const std::vector<FakeLayoutField>& fields) { gFileFields = fields; }
int LayoutFieldIteratorOpens() { return gOpenCount; }
// A walk still open is not closed, but its list is now empty, so its next step reports the end.
void ResetLayoutFields() {
  gLayoutFields.clear();
  gFileFields.clear();
  gLayoutHasIndex = true;
  gOpenCount = 0;
}
}  // namespace fakes

Boolean OpenLayoutFieldIterator(FileRecord* file, const unsigned char* layoutKey, Boolean fieldsOnly,
                                uint8_t callerOption, LayoutFieldIterator* iterator) {
  std::memset(iterator, 0, sizeof *iterator);
  // The all-fields key has length byte 3 and 255 as its third byte after that; a null key counts
  // as a layout's.
  const bool allFields = layoutKey != nullptr && layoutKey[0] == 3 && layoutKey[3] == 255;
  // A refused open is not counted, and it leaves any walk in progress alone.
  if (!allFields && !gLayoutHasIndex) return 0;
  ++gOpenCount;
  iterator->file = file;
  iterator->fieldsOnly = fieldsOnly;
  iterator->callerOption = callerOption;
  gWalking = allFields ? &gFileFields : &gLayoutFields;
  gNext = 0;
  return 1;
}

Boolean NextLayoutField(LayoutFieldIterator* iterator, unsigned char* fieldRefKey,
                        LayoutFieldHit* hit, int32_t* rows) {
  // Defaults are set before the end test, so the call that returns 0 still leaves an empty key,
  // object index -1 and one row.
  fieldRefKey[0] = 0;
  std::memset(hit, 0, sizeof *hit);
  hit->objectIndex = -1;
  hit->object.objectType = 10;
  *rows = 1;
  if (iterator->file == nullptr || gWalking == nullptr || gNext >= gWalking->size()) return 0;
  const fakes::FakeLayoutField& f = (*gWalking)[gNext++];
  // The test's key has no length byte of its own; it is added here, so "abc" becomes 3, a, b, c.
  fieldRefKey[0] = uint8_t(f.key.size());
  std::memcpy(fieldRefKey + 1, f.key.data(), f.key.size());
  hit->objectIndex = f.objectIndex;
  // A negative index means no object on the layout, so the zeroed object of type 10 stands.
  if (f.objectIndex >= 0) hit->object = f.object;
  std::memcpy(hit->style, f.style, sizeof hit->style);
  *rows = f.rows;
  return 1;
}

void CloseLayoutFieldIterator(LayoutFieldIterator* iterator) {
  iterator->file = nullptr;
  gWalking = nullptr;
}
