// The stored values a guest may not read: a container field's data lies in the shared pool
// under an item key that only the record's field holds, so the items that hidden fields hold
// are gathered from the records before the guest reaches the pool.
#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "guest_access_internal.h"
#include "kind_keys.h"

namespace guestaccess {

namespace {

constexpr int kItemKeyMax = 16;  // an item key is short; longer values are no item keys

// Ids freed when done.
struct Id {
  int16_t id = -1;
  bool Get() { return LocalGetNewId(&id) == kEngNoErr; }
  ~Id() {
    if (id >= 0) LocalFreeId(id);
  }
};

void TakeItem(GuestAccess& access, const uint8_t* data, int16_t length) {
  // A container's value is its item key stored as a Str255: the key less its length byte.
  if (length < 1 || length > kItemKeyMax) return;
  unsigned char item[kItemKeyMax + 1];
  item[0] = uint8_t(length);
  std::memcpy(item + 1, data, size_t(length));
  if (!Listed(access.hiddenItems, item))
    access.hiddenItems.emplace_back(reinterpret_cast<char*>(item), size_t(length) + 1);
}

// The values of the hidden container fields in the level of id, every repetition.
void TakeHiddenValues(GuestAccess& access, int16_t level) {
  for (const std::string& field : access.hiddenContainers) {
    uint8_t data[kEngMaxData + 2];
    int16_t length = 0;
    const unsigned char* key = reinterpret_cast<const unsigned char*>(field.data());
    if (LocalGet(level, key, data, &length)) TakeItem(access, data, length);
    // The later repetitions' keys follow the field's own.
    const std::vector<std::string> one{field};
    unsigned char next[256];
    while (LocalNext(level, next, data, &length) && ListedPrefix(one, next))
      TakeItem(access, data, length);
  }
}

}  // namespace

void GatherHiddenItems(GuestAccess& access, int16_t root) {
  access.hiddenItems.clear();
  if (root < 0 || access.hiddenContainers.empty()) return;
  const unsigned char recordsKey[3] = {2, 1, 5};
  const unsigned char fieldsKey[3] = {2, 1, 3};
  const unsigned char globalsKey[3] = {2, 1, 8};
  Id records, record, fields;
  if (!records.Get() || !record.Get() || !fields.Get()) return;
  if (LocalGetPtr(root, recordsKey, records.id)) {
    unsigned char key[256];
    LocalGet(records.id, RewindKey, nullptr, nullptr);
    while (LocalNext(records.id, key, nullptr, nullptr))
      if (LocalGetPtr(records.id, key, record.id)) TakeHiddenValues(access, record.id);
  }
  if (LocalGetPtr(root, fieldsKey, fields.id) && LocalGetPtr(fields.id, globalsKey, record.id))
    TakeHiddenValues(access, record.id);
}

}  // namespace guestaccess
