// The layout-position commands for a guest with hidden layouts: the layout order and the
// layout index walked over the layouts open to it, so that no reply names a hidden one.
#include <cstring>

#include "engine.h"
#include "file_command_serve.h"
#include "guest_access_internal.h"
#include "kind_keys.h"

namespace guestaccess {

namespace {

constexpr int kLayoutKeyLength = 5;  // longest layout key

// Engine ids on the layouts' order (4)(3) and index (4)(1) below the root id, freed after.
struct LayoutLevels {
  int16_t layouts = -1, order = -1, index = -1;
  bool hasOrder = false, hasIndex = false;
  explicit LayoutLevels(int16_t root) {
    const unsigned char layoutsKey[3] = {2, 1, 4};
    const unsigned char orderKey[3] = {2, 1, 3};
    const unsigned char indexKey[3] = {2, 1, 1};
    if (root < 0 || LocalGetNewId(&layouts) != kEngNoErr) return;
    if (!LocalGetPtr(root, layoutsKey, layouts)) return;
    if (LocalGetNewId(&order) == kEngNoErr) hasOrder = LocalGetPtr(layouts, orderKey, order);
    if (LocalGetNewId(&index) == kEngNoErr) hasIndex = LocalGetPtr(layouts, indexKey, index);
  }
  ~LayoutLevels() {
    for (int16_t id : {layouts, order, index})
      if (id >= 0) LocalFreeId(id);
  }
};

bool IsLayoutKey(const unsigned char* key) { return key[0] <= kLayoutKeyLength; }

bool Visible(const GuestAccess& access, const unsigned char* key) {
  return IsLayoutKey(key) && !Listed(access.hiddenLayouts, key);
}

bool Hidden(const GuestAccess& access, const unsigned char* key) {
  return IsLayoutKey(key) && Listed(access.hiddenLayouts, key);
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The next order value from the order id's place; false at the end.
bool NextOrderValue(int16_t order, unsigned char* value) {
  unsigned char key[256];
  uint8_t data[kEngMaxData + 2];
  int16_t dataLength = 0;
  if (!LocalNext(order, key, data, &dataLength)) return false;
  // A layout key stored as a Str255 value.
  if (dataLength < 0 || dataLength > 255) {
    value[0] = 0xFF;  // no layout key
    return true;
  }
  value[0] = uint8_t(dataLength);
  std::memcpy(value + 1, data, size_t(dataLength));
  return true;
}

}  // namespace

bool ServeVisibleLayoutPosition(const GuestAccess& access, unsigned char* request,
                                FileNumber fileNumber, int16_t* length) {
  unsigned char* key = request + 4;
  if (*length != key[0] + 5 || !IsLayoutKey(key)) return false;
  LayoutLevels levels(RoleOf(uint8_t(fileNumber)).role == kRootLevel ? LocalStoreId(fileNumber)
                                                                      : -1);
  // The key itself, else the next open layout in the index, else the previous, else kind 0.
  if (levels.hasIndex && !(Visible(access, key) && LocalGet(levels.index, key, nullptr, nullptr))) {
    unsigned char found[256];
    bool placed = false;
    LocalGet(levels.index, key, nullptr, nullptr);
    while (!placed && LocalNext(levels.index, found, nullptr, nullptr))
      placed = Visible(access, found);
    if (!placed) {
      LocalGet(levels.index, key, nullptr, nullptr);
      while (!placed && LocalPrev(levels.index, found, nullptr, nullptr))
        placed = Visible(access, found);
    }
    if (placed) std::memcpy(key, found, size_t(found[0]) + 1);
    else key[0] = 2, key[1] = 1, key[2] = 0;
  } else if (!levels.hasIndex) {
    key[0] = 2, key[1] = 1, key[2] = 0;
  }
  int32_t position = 1;
  if (levels.hasOrder) {
    unsigned char value[256];
    LocalGet(levels.order, RewindKey, nullptr, nullptr);
    while (NextOrderValue(levels.order, value) && !SameKey(value, key))
      if (!Hidden(access, value)) ++position;
  }
  std::memcpy(request, &position, 4);
  *length = int16_t(key[0] + 5);
  return true;
}

bool ServeVisibleLayoutAtPosition(const GuestAccess& access, unsigned char* request,
                                  FileNumber fileNumber, int16_t* length) {
  unsigned char* key = request + 8;
  if (*length < 9 || *length != key[0] + 9 || !IsLayoutKey(key)) return false;
  int32_t wanted = 0;
  std::memcpy(&wanted, request + 4, 4);
  int32_t steps = 0;
  LayoutLevels levels(RoleOf(uint8_t(fileNumber)).role == kRootLevel ? LocalStoreId(fileNumber)
                                                                      : -1);
  if (levels.hasOrder) {
    unsigned char value[256];
    LocalGet(levels.order, RewindKey, nullptr, nullptr);
    while (steps < wanted && NextOrderValue(levels.order, value)) {
      if (Hidden(access, value)) continue;
      ++steps;
      // An order value that is no layout key is left out of the reply: the key stays.
      if (IsLayoutKey(value)) std::memcpy(key, value, size_t(value[0]) + 1);
    }
  }
  std::memset(request, 0, 4);
  std::memcpy(request + 4, &steps, 4);
  *length = int16_t(key[0] + 9);
  return true;
}

}  // namespace guestaccess
