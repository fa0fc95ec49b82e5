// Packs for a guest with withheld fields or layouts: the level asked for is copied, less what
// the guest may not see, into the host's temporary store, and the copy is packed.
#include <cstring>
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
  // -1 marks an id not obtained, so the destructor can run after a Get that failed halfway and
  // frees just what was handed out.
  int16_t id[2] = {-1, -1};
  bool Get() { return LocalGetNewId(&id[0]) == kEngNoErr && LocalGetNewId(&id[1]) == kEngNoErr; }
  ~Ids() {
    for (int16_t i : id)
      if (i >= 0) LocalFreeId(i);
  }
};

// ChildRole gives these two bytes, as the third of a four-byte root key, the role kWithheld, so a
// change here must be made there too.
constexpr uint8_t kPackCopy = 0xC4;
constexpr uint8_t kUnpackCopy = 0xC5;

// A copy's key at the root of the temporary store: one of each kind per guest session.
void CopyKeyOf(unsigned char* key, uint8_t kind, uint16_t session) {
  // The key is one component of three bytes behind its own length byte: session 0x0102 with
  // kPackCopy gives 4, 3, C4, 01, 02. The high byte goes first.
  key[0] = 4;
  key[1] = 3;
  key[2] = kind;
  key[3] = uint8_t(session >> 8);
  key[4] = uint8_t(session & 0xFF);
}

void CopyKey(unsigned char* key, uint8_t kind) {
  CopyKeyOf(key, kind, CurrentGuestSession != nullptr ? CurrentGuestSession->sessionId : 0);
}

// Levels below which something may be withheld; the rest is copied whole.
bool MayHoldWithheld(LevelRole role) {
  // A field value or a single layout is not listed, so CopyVisible takes it in one piece. The root
  // is not listed either; FilterGuestPack turns it away before asking.
  return role == kRecordsClass || role == kRecordLevel || role == kIndexClass ||
         role == kLayoutsClass || role == kLayoutItems || role == kFieldsClass ||
         role == kLayoutIndex || role == kLayoutOrder || role == kPoolClass ||
         role == kPoolItems || role == kPoolSignatures || role == kSummaryCache;
}

// Copies every entry of the level source walks into the level destination walks, less what
// role withholds; false when the engine fails.
bool CopyVisible(const GuestAccess& access, int16_t source, int16_t destination, Role role) {
  // The keys are gathered before any copying because the lookups below use the same source id and
  // would move the place LocalNext goes on from.
  std::vector<std::string> keys;
  unsigned char key[256];
  LocalGet(source, RewindKey, nullptr, nullptr);
  while (LocalNext(source, key, nullptr, nullptr))
    keys.emplace_back(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  for (const std::string& k : keys) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(k.data());
    const Role child = ChildRole(access, role, entry);
    if (child.role == kWithheld) continue;
    // A layout order entry names its layout in the value, not the key, so ChildRole cannot tell
    // that it is hidden and the data must be read.
    if (role.role == kLayoutOrder) {
      uint8_t data[kEngMaxData + 2];
      int16_t dataLength = 0;
      if (LocalGet(source, entry, data, &dataLength) && ValueWithheld(access, role, data, dataLength))
        continue;
    }
    Ids level;
    if (MayHoldWithheld(child.role) && level.Get() && LocalGetPtr(source, entry, level.id[0])) {
      // The new level is hung into the destination under the same key first, then filled through
      // level.id[1]; each nested call works with its own pair of ids.
      if (LocalPutPtr(destination, entry, level.id[1]) != kEngNoErr) return false;
      if (!CopyVisible(access, level.id[0], level.id[1], child)) return false;
      continue;
    }
    if (LocalMakeCopy(source, entry, destination, entry, 0) != kEngNoErr) return false;
  }
  return true;
}

}  // namespace

// True lets the pack go on from bulkId, which by then stands on the filtered copy if one was
// needed; false means there is nothing the guest may have. An empty key asks for the level of
// fileNumber itself.
Boolean FilterGuestPack(FileNumber fileNumber, const unsigned char* key, int16_t bulkId) {
  GuestAccess* access = CurrentLockContext != nullptr && CurrentGuestSession != nullptr
                            ? CurrentLockContext->access
                            : nullptr;
  if (access == nullptr) return true;
  const Role role = RoleOf(uint8_t(fileNumber));
  const Role target = key[0] == 0 ? role : ChildRole(*access, role, key);
  if (target.role == kWithheld || target.role == kRootLevel) return false;
  if (!MayHoldWithheld(target.role)) return true;
  // Rights short of design alone hide nothing below such a level: no copy is needed.
  if (access->hiddenFields.empty() && access->hiddenLayouts.empty()) return true;
  const int16_t temporary =
      CurrentFileRecord != nullptr ? LocalStoreId(CurrentFileRecord->temporaryStore) : -1;
  if (temporary < 0) return false;
  Ids copy;
  // The store is walked through an id of its own, so the place of the file's temporary store
  // number is left alone.
  if (!copy.Get() || LocalCopyPtr(temporary, copy.id[0]) != kEngNoErr) return false;
  unsigned char copyKey[8];
  CopyKey(copyKey, kPackCopy);
  // A copy left from an earlier pack goes first, or its entries would mix with the new ones.
  LocalDelete(copy.id[0], copyKey);
  if (LocalPutPtr(copy.id[0], copyKey, copy.id[1]) != kEngNoErr) return false;
  // Set before the copying starts, so that EndGuestPack also deletes a copy that broke off
  // halfway.
  access->packCopy = true;
  if (!CopyVisible(*access, bulkId, copy.id[1], target)) return false;
  // bulkId is the source of the copying and can be moved to the copy only now. The ids in copy are
  // freed on return; the copied level stays in the store until EndGuestPack.
  const bool ok = LocalCopyPtr(copy.id[1], bulkId) == kEngNoErr;
  return ok;
}

namespace {

GuestAccess* RequesterAccessToChange() {
  return CurrentLockContext != nullptr && CurrentGuestSession != nullptr
             ? CurrentLockContext->access
             : nullptr;
}

// Deletes the copy of kind a guest session keeps in file's temporary store; false without
// the store.
bool DropCopyOf(const FileRecord* file, uint8_t kind, uint16_t session) {
  const int16_t temporary = file != nullptr ? LocalStoreId(file->temporaryStore) : -1;
  Ids copy;
  if (temporary < 0 || !copy.Get() || LocalCopyPtr(temporary, copy.id[0]) != kEngNoErr)
    return false;
  unsigned char copyKey[8];
  CopyKeyOf(copyKey, kind, session);
  // The result is not looked at: having no copy to delete counts as success too.
  LocalDelete(copy.id[0], copyKey);
  return true;
}

// The requester's copy of kind.
bool DropCopy(uint8_t kind) {
  return DropCopyOf(CurrentFileRecord, kind,
                    CurrentGuestSession != nullptr ? CurrentGuestSession->sessionId : 0);
}

// mergeRecords holds an engine id while a record waits to be merged and -1 otherwise, so a second
// call does nothing.
void DropMerge(GuestAccess* access) {
  if (access->mergeRecords < 0) return;
  LocalFreeId(access->mergeRecords);
  access->mergeRecords = -1;
  DropCopy(kUnpackCopy);
}

}  // namespace

// A merge still waiting here is given up: the record sent is discarded and the stored one stays as
// it was.
void EndGuestPack() {
  GuestAccess* access = RequesterAccessToChange();
  if (access == nullptr) return;
  DropMerge(access);
  if (!access->packCopy) return;
  access->packCopy = false;
  DropCopy(kPackCopy);
}

// True means the unpack has been taken away from the record itself; false lets it write in place,
// as when no field is hidden or read-only.
Boolean RedirectGuestUnpack(FileNumber fileNumber, const unsigned char* key, int16_t bulkId) {
  GuestAccess* access = RequesterAccessToChange();
  if (access == nullptr || key[0] == 0 || RoleOf(uint8_t(fileNumber)).role != kRecordsClass ||
      (access->hiddenFields.empty() && access->readOnlyFields.empty()))
    return false;
  // A session has one copy key and one mergeRecords, so a merge left waiting must release both
  // before the next begins.
  DropMerge(access);
  const int16_t temporary =
      CurrentFileRecord != nullptr ? LocalStoreId(CurrentFileRecord->temporaryStore) : -1;
  Ids copy;
  // Kept outside Ids because it must outlive this call: once stored in mergeRecords it belongs to
  // the access and DropMerge frees it.
  int16_t records = -1;
  unsigned char copyKey[8];
  CopyKey(copyKey, kUnpackCopy);
  // Without a place aside the record is not taken at all: bulkId goes to a fresh level there
  // that nothing merges.
  if (temporary >= 0 && copy.Get() && LocalCopyPtr(temporary, copy.id[0]) == kEngNoErr &&
      LocalGetNewId(&records) == kEngNoErr &&
      LocalCopyPtr(LocalStoreId(fileNumber), records) == kEngNoErr) {
    LocalDelete(copy.id[0], copyKey);
    if (LocalPutPtr(copy.id[0], copyKey, bulkId) == kEngNoErr) {
      access->mergeRecords = records;
      std::memcpy(access->mergeKey, key, size_t(key[0]) + 1);
      return true;
    }
  }
  if (records >= 0) LocalFreeId(records);
  return true;
}

namespace guestaccess {

// Each key keeps its length byte in front, so k.data() can be passed to the engine as it is. The
// list is a snapshot, which lets callers delete entries while going through it.
std::vector<std::string> LevelKeys(int16_t level) {
  std::vector<std::string> keys;
  unsigned char key[256];
  LocalGet(level, RewindKey, nullptr, nullptr);
  while (LocalNext(level, key, nullptr, nullptr))
    keys.emplace_back(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  return keys;
}

}  // namespace guestaccess

// Brings the record set aside by RedirectGuestUnpack into the stored one, entry by entry. With A,
// B and hidden H stored and A and C sent, the record ends with the new A, C and the old H.
void MergeGuestUnpack() {
  GuestAccess* access = RequesterAccessToChange();
  if (access == nullptr || access->mergeRecords < 0) return;
  const int16_t temporary =
      CurrentFileRecord != nullptr ? LocalStoreId(CurrentFileRecord->temporaryStore) : -1;
  Ids levels;  // the copy, the record
  unsigned char copyKey[8];
  CopyKey(copyKey, kUnpackCopy);
  Ids root;
  if (temporary >= 0 && levels.Get() && root.Get() &&
      LocalCopyPtr(temporary, root.id[0]) == kEngNoErr &&
      LocalGetPtr(root.id[0], copyKey, levels.id[0])) {
    const int16_t records = access->mergeRecords;
    const unsigned char* key = access->mergeKey;
    // A record not there yet gets a new level, so a guest can also add one this way.
    if (LocalGetPtr(records, key, levels.id[1]) ||
        LocalPutPtr(records, key, levels.id[1]) == kEngNoErr) {
      Role record;
      record.role = kRecordLevel;
      const std::vector<std::string> sent = guestaccess::LevelKeys(levels.id[0]);
      for (const std::string& k : guestaccess::LevelKeys(levels.id[1])) {
        const unsigned char* entry = reinterpret_cast<const unsigned char*>(k.data());
        bool kept = false;
        for (const std::string& s : sent) kept = kept || s == k;
        // An entry missing from what was sent counts as deleted by the guest, unless it is locked:
        // a hidden field was left out of the guest's copy, so its absence says nothing.
        if (!kept && !EntryLocked(*access, record, entry)) LocalDelete(levels.id[1], entry);
      }
      for (const std::string& k : sent) {
        const unsigned char* entry = reinterpret_cast<const unsigned char*>(k.data());
        // A locked entry that was sent is passed over, and the stored value stands.
        if (EntryLocked(*access, record, entry)) continue;
        // The old entry is removed first so that nothing stored below it is left among the new
        // data.
        LocalDelete(levels.id[1], entry);
        LocalMakeCopy(levels.id[0], entry, levels.id[1], entry, 0);
      }
    }
  }
  // Reached when the merge could not be done as well, so the id and the copy are released either
  // way.
  DropMerge(access);
}

// Works from the context's own file and owner instead of the current session and file, so it does
// not depend on whose request is being served.
void DropGuestCopies(LockContext* context) {
  GuestAccess* access = context->access;
  if (access == nullptr || context->owner == nullptr) return;
  const uint16_t session = context->owner->sessionId;
  if (access->packCopy) DropCopyOf(context->file, kPackCopy, session);
  if (access->mergeRecords >= 0) DropCopyOf(context->file, kUnpackCopy, session);
  access->packCopy = false;
}
