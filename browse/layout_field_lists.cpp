// The layout field lists of copying records as text.
#include "layout_field_lists.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cursor_stack.h"
#include "file_record.h"
#include "layout_mode_services.h"
#include "layout_switching.h"
#include "lock_requests.h"
#include "lock_table.h"

namespace {

constexpr int kKeyMax = 16;
constexpr uint8_t kListLockCursor = 5;

struct KeptList {
  FileRecord* file;
  unsigned char layoutKey[kKeyMax];
  int16_t counter;
  std::vector<LayoutFieldEntry> entries;
};

std::vector<KeptList>& Lists() {
  static std::vector<KeptList> lists;
  return lists;
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

void CopyKey(const unsigned char* from, unsigned char* to) {
  uint8_t n = std::min<uint8_t>(from[0], kKeyMax - 1);
  to[0] = n;
  std::memcpy(to + 1, from + 1, n);
}

// The one-component key that asks the iterator for every field of the file.
const unsigned char kAllFieldsKey[4] = {3, 2, 1, 255};

// Enumerates the layout's fields: one entry per field, portal objects left out, in the order
// the objects are stored (fields without an object last, as they came).
bool BuildEntries(FileRecord* file, const unsigned char* layoutKey,
                  std::vector<LayoutFieldEntry>* entries) {
  entries->clear();
  LayoutFieldIterator iterator{};
  const unsigned char* key = layoutKey[0] == 0 ? kAllFieldsKey : layoutKey;
  if (!OpenLayoutFieldIterator(file, key, true, 0, &iterator)) return false;
  unsigned char refKey[256];
  LayoutFieldHit hit;
  int32_t rows = 1;
  while (NextLayoutField(&iterator, refKey, &hit, &rows)) {
    if (hit.objectIndex >= 0 && hit.object.objectType == kPortalObject) continue;
    if (refKey[0] == 0 || refKey[0] >= sizeof(LayoutFieldEntry::fieldRefKey)) continue;
    LayoutFieldEntry entry{};
    std::memcpy(entry.fieldRefKey, refKey, size_t(refKey[0]) + 1);
    entry.objectIndex = hit.objectIndex;
    entry.relatedRows = rows > 1 ? rows : 1;
    if (hit.objectIndex >= 0) {
      entry.inPortal = hit.object.portalIndex != -1;
      int16_t shown = hit.object.field.repetitions;
      entry.repetitions = entry.inPortal ? 1 : int16_t(shown < 0 ? -shown : shown);
      if (entry.repetitions < 1) entry.repetitions = 1;
      entry.hasStyle = 1;
      std::memcpy(entry.style, hit.style, sizeof entry.style);
    }
    entries->push_back(entry);
  }
  CloseLayoutFieldIterator(&iterator);
  std::stable_sort(entries->begin(), entries->end(),
                   [](const LayoutFieldEntry& a, const LayoutFieldEntry& b) {
                     if ((a.objectIndex < 0) != (b.objectIndex < 0)) return b.objectIndex < 0;
                     return a.objectIndex < b.objectIndex;
                   });
  return true;
}

KeptList* Find(FileRecord* file, const unsigned char* layoutKey) {
  for (KeptList& kept : Lists())
    if (kept.file == file && SameKey(kept.layoutKey, layoutKey)) return &kept;
  return nullptr;
}

// The list current for the key: kept when its counter is the layout's, else rebuilt under
// the list's lock (another user may be building it too).
KeptList* Current(FileRecord* file, const unsigned char* layoutKey) {
  // The file's own list follows the field definitions, which have no counter: always built.
  int16_t counter = layoutKey[0] == 0 ? -1 : LayoutChangeCounter(layoutKey, file);
  KeptList* kept = Find(file, layoutKey);
  if (kept != nullptr && layoutKey[0] != 0 && kept->counter == counter) return kept;
  unsigned char lockName[kKeyMax + 2];
  LayoutFieldListLockName(layoutKey, lockName);
  PushCursor(kListLockCursor);
  LockNameWait(file->mainFile, lockName, kLockExclusive);
  std::vector<LayoutFieldEntry> entries;
  bool built = BuildEntries(file, layoutKey, &entries);
  UnlockName(file->mainFile, lockName);
  PopCursor();
  if (!built) return nullptr;
  if (kept == nullptr) {
    Lists().push_back(KeptList{file, {}, 0, {}});
    kept = &Lists().back();
    CopyKey(layoutKey, kept->layoutKey);
  }
  kept->counter = counter;
  kept->entries = std::move(entries);
  return kept;
}

}  // namespace

void LayoutFieldListLockName(const unsigned char* layoutKey, unsigned char* name) {
  // A marker component of its own, then the layout's key.
  uint8_t n = std::min<uint8_t>(layoutKey[0], kKeyMax - 1);
  name[0] = uint8_t(n + 2);
  name[1] = 1;
  name[2] = 0xFB;
  std::memcpy(name + 3, layoutKey + 1, n);
}

Boolean EnsureLayoutFieldLists(FileRecord* file, const unsigned char* layoutKey,
                               LayoutFieldList* list) {
  list->entries = nullptr;
  list->count = 0;
  static const unsigned char kEmpty[1] = {0};
  if (layoutKey == nullptr) layoutKey = kEmpty;
  if (layoutKey[0] >= kKeyMax) return false;
  KeptList* own = Current(file, kEmpty);
  if (own == nullptr) return false;
  KeptList* kept = layoutKey[0] == 0 ? own : Current(file, layoutKey);
  if (kept == nullptr) return false;
  list->entries = kept->entries.data();
  list->count = int16_t(std::min<size_t>(kept->entries.size(), 32767));
  return true;
}

void ForgetLayoutFieldLists(FileRecord* file) {
  auto& lists = Lists();
  lists.erase(std::remove_if(lists.begin(), lists.end(),
                             [file](const KeptList& k) { return k.file == file; }),
              lists.end());
}
