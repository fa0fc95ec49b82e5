#include "layout_design_checks.h"

#include <cstring>

#include "engine.h"
#include "engine_keys.h"
#include "file_command_serve.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "password_records.h"

namespace {

// A layout key is a length byte and at most 5 bytes: longer keys name no layout.
constexpr int kLayoutKeyMax = 5;

Boolean SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// True when the requester holds the layout's edit lock in update or exclusive mode.
Boolean HoldsEditLock(const unsigned char* layoutKey) {
  if (CurrentLockContext == nullptr) return false;
  unsigned char name[kLayoutEditLockNameSize];
  LayoutEditLockName(layoutKey, name);
  for (const LockEntry& entry : CurrentLockContext->entries)
    if (entry.name[0] != 0 && entry.mode != kLockShared && SameKey(entry.name, name)) return true;
  return false;
}

}  // namespace

void LayoutEditLockName(const unsigned char* key, unsigned char* name) {
  unsigned char layoutsClass[4], level[4];
  MakeKindKey(layoutsClass, 4);
  MakeKindKey(level, 5);
  const int n = key[0] > kLayoutKeyMax ? kLayoutKeyMax : key[0];
  name[0] = uint8_t(layoutsClass[0] + level[0] + n);
  std::memcpy(name + 1, layoutsClass + 1, layoutsClass[0]);
  std::memcpy(name + 1 + layoutsClass[0], level + 1, level[0]);
  std::memcpy(name + 1 + layoutsClass[0] + level[0], key + 1, size_t(n));
}

Boolean AddressesMainLevel(FileNumber fileNumber, const unsigned char* path) {
  const int16_t id = LocalStoreId(fileNumber);
  if (id < 0 || CurrentFileRecord == nullptr) return false;
  const int16_t root = LocalStoreId(CurrentFileRecord->mainFile);
  if (root < 0) return false;
  // Same level whatever the positions within it: both copies rewound, then compared.
  int16_t a = -1, b = -1;
  Boolean same = false;
  if (LocalGetNewId(&a) == kEngNoErr && LocalGetNewId(&b) == kEngNoErr &&
      LocalCopyPtr(id, a) == kEngNoErr && LocalCopyPtr(root, b) == kEngNoErr) {
    if (path[0] == 0 || LocalGetPtr(b, path, b)) {
      LocalGet(a, RewindKey, nullptr, nullptr);
      LocalGet(b, RewindKey, nullptr, nullptr);
      same = LocalEqPtr(a, b);
    }
  }
  if (a >= 0) LocalFreeId(a);
  if (b >= 0) LocalFreeId(b);
  return same;
}

Boolean RequesterMayDesignLayouts() {
  if (RequesterId() == 0) return true;
  return CurrentLockContext != nullptr &&
         (CurrentLockContext->privileges & kPrivilegeDesignLayouts) != 0;
}

Boolean MayTakeNewLockedId(const unsigned char* levelName) {
  // The handler takes every key below a named level for a layout item (and announces one).
  return levelName[0] == 0 || RequesterMayDesignLayouts();
}

Boolean MayDeleteLayout() { return RequesterMayDesignLayouts(); }

Boolean MayUnpackLevel(FileNumber fileNumber, const unsigned char* key) {
  if (RequesterId() == 0) return true;
  // A layout's level in the layouts level: its published copy.
  if (AddressesMainLevel(fileNumber, LayoutItemsKey)) {
    if (key[0] == 0 || key[0] > kLayoutKeyMax) return false;
    return RequesterMayDesignLayouts() && HoldsEditLock(key);
  }
  // The layouts level or the layouts class as a whole: no one lock covers every layout.
  const unsigned char root[1] = {0};
  if ((SameKey(key, LayoutItemsKey) || SameKey(key, LayoutsClassKey)) &&
      AddressesMainLevel(fileNumber, root))
    return false;
  return true;
}
