// Packs for a guest with withheld fields or layouts: the level asked for is copied, less what
// the guest may not see, into the host's temporary store, and the copy is packed.
#include <string>
#include <vector>

#include "engine.h"
#include "file_command_serve.h"
#include "file_record.h"
#include "guest_access.h"
#include "guest_access_internal.h"
#include "guest_sessions.h"
#include "kind_keys.h"
#include "lock_table.h"

using namespace guestaccess;

namespace {

// Engine ids held for one use.
struct Ids {
  int16_t id[2] = {-1, -1};
  bool Get() { return LocalGetNewId(&id[0]) == kEngNoErr && LocalGetNewId(&id[1]) == kEngNoErr; }
  ~Ids() {
    for (int16_t i : id)
      if (i >= 0) LocalFreeId(i);
  }
};

// The copy's key at the root of the temporary store: one per guest session.
void CopyKey(unsigned char* key) {
  const uint16_t session = CurrentGuestSession != nullptr ? CurrentGuestSession->sessionId : 0;
  key[0] = 4;
  key[1] = 3;
  key[2] = 0xC4;
  key[3] = uint8_t(session >> 8);
  key[4] = uint8_t(session & 0xFF);
}

// Levels below which something may be withheld; the rest is copied whole.
bool MayHoldWithheld(LevelRole role) {
  return role == kRecordsClass || role == kRecordLevel || role == kIndexClass ||
         role == kLayoutsClass || role == kLayoutItems;
}

// Copies every entry of the level source walks into the level destination walks, less what
// role withholds; false when the engine fails.
bool CopyVisible(const GuestAccess& access, int16_t source, int16_t destination, Role role) {
  std::vector<std::string> keys;
  unsigned char key[256];
  LocalGet(source, RewindKey, nullptr, nullptr);
  while (LocalNext(source, key, nullptr, nullptr))
    keys.emplace_back(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  for (const std::string& k : keys) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(k.data());
    const Role child = ChildRole(access, role, entry);
    if (child.role == kWithheld) continue;
    Ids level;
    if (MayHoldWithheld(child.role) && level.Get() && LocalGetPtr(source, entry, level.id[0])) {
      if (LocalPutPtr(destination, entry, level.id[1]) != kEngNoErr) return false;
      if (!CopyVisible(access, level.id[0], level.id[1], child)) return false;
      continue;
    }
    if (LocalMakeCopy(source, entry, destination, entry, 0) != kEngNoErr) return false;
  }
  return true;
}

}  // namespace

Boolean FilterGuestPack(FileNumber fileNumber, const unsigned char* key, int16_t bulkId) {
  GuestAccess* access = CurrentLockContext != nullptr && CurrentGuestSession != nullptr
                            ? CurrentLockContext->access
                            : nullptr;
  if (access == nullptr) return true;
  const Role role = RoleOf(uint8_t(fileNumber));
  const Role target = key[0] == 0 ? role : ChildRole(*access, role, key);
  if (target.role == kWithheld || target.role == kRootLevel) return false;
  if (!MayHoldWithheld(target.role)) return true;
  const int16_t temporary =
      CurrentFileRecord != nullptr ? LocalStoreId(CurrentFileRecord->temporaryStore) : -1;
  if (temporary < 0) return false;
  Ids copy;
  if (!copy.Get() || LocalCopyPtr(temporary, copy.id[0]) != kEngNoErr) return false;
  unsigned char copyKey[8];
  CopyKey(copyKey);
  LocalDelete(copy.id[0], copyKey);
  if (LocalPutPtr(copy.id[0], copyKey, copy.id[1]) != kEngNoErr) return false;
  access->packCopy = true;
  if (!CopyVisible(*access, bulkId, copy.id[1], target)) return false;
  const bool ok = LocalCopyPtr(copy.id[1], bulkId) == kEngNoErr;
  return ok;
}

void EndGuestPack() {
  GuestAccess* access = CurrentLockContext != nullptr && CurrentGuestSession != nullptr
                            ? CurrentLockContext->access
                            : nullptr;
  if (access == nullptr || !access->packCopy || CurrentFileRecord == nullptr) return;
  access->packCopy = false;
  const int16_t temporary = LocalStoreId(CurrentFileRecord->temporaryStore);
  Ids copy;
  if (temporary < 0 || !copy.Get() || LocalCopyPtr(temporary, copy.id[0]) != kEngNoErr) return;
  unsigned char copyKey[8];
  CopyKey(copyKey);
  LocalDelete(copy.id[0], copyKey);
}
