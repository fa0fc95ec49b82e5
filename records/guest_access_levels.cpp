// The kind of level each number of a guest addresses, followed from the commands that make
// and move numbers, and the checks that keep withheld fields and layouts on the host.
#include <cstring>

#include "engine.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "guest_access.h"
#include "guest_access_internal.h"
#include "guest_sessions.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "request_fields.h"

namespace guestaccess {

namespace {

struct NumberLevel {
  Role role;
  unsigned char lastKey[256];  // the entry the number last stood on; empty when not known
};
NumberLevel gLevels[256];

bool IsKind(const unsigned char* key, uint8_t kind) { return key[0] == 2 && key[1] == 1 && key[2] == kind; }

// A class at the root that the guest's privilege word gives no right to change.
bool DesignLocked(const GuestAccess& access, const unsigned char* key) {
  if (key == nullptr || key[0] != 2 || key[1] != 1) return false;
  switch (key[2]) {
    case 3:    // field definitions
    case 251:  // relationships
      return access.fieldsLocked;
    case 4:
      return access.layoutsLocked;
    case 17:
      return access.scriptsLocked;
    case 33:
      return access.valueListsLocked;
    default:
      return false;
  }
}

}  // namespace

bool Listed(const std::vector<std::string>& list, const unsigned char* key) {
  for (const std::string& k : list)
    if (k.size() == size_t(key[0]) + 1 && std::memcmp(k.data(), key, k.size()) == 0) return true;
  return false;
}

bool ListedPrefix(const std::vector<std::string>& list, const unsigned char* key) {
  for (const std::string& k : list) {
    const size_t n = k.size() - 1;
    if (n > key[0] || std::memcmp(k.data() + 1, key + 1, n) != 0) continue;
    size_t at = 0;  // n must end a component of key
    while (at < n) at += size_t(key[1 + at]) + 1;
    if (at == n) return true;
  }
  return false;
}

namespace {

// Some component of key is a listed one-component key.
bool AnyComponentListed(const std::vector<std::string>& list, const unsigned char* key) {
  for (size_t at = 0; at < key[0]; at += size_t(key[1 + at]) + 1) {
    const size_t size = size_t(key[1 + at]) + 1;
    if (at + size > key[0]) return false;
    unsigned char component[256];
    component[0] = uint8_t(size);
    std::memcpy(component + 1, key + 1 + at, size);
    if (Listed(list, component)) return true;
  }
  return false;
}

// The key ends with a listed key, from one of its components on.
bool SuffixListed(const std::vector<std::string>& list, const unsigned char* key) {
  for (size_t at = 0; at < key[0]; at += size_t(key[1 + at]) + 1) {
    unsigned char rest[256];
    rest[0] = uint8_t(key[0] - at);
    std::memcpy(rest + 1, key + 1 + at, rest[0]);
    if (Listed(list, rest)) return true;
  }
  return false;
}

}  // namespace

Role ChildRole(const GuestAccess& access, Role parent, const unsigned char* key) {
  const bool known = key != nullptr && key[0] != 0;
  Role child;
  switch (parent.role) {
    case kRootLevel:
      if (!known) child.role = kWithheld;
      else if (IsKind(key, 5)) child.role = kRecordsClass;
      else if (IsKind(key, 1)) child.role = kIndexClass;
      else if (IsKind(key, 4)) child.role = kLayoutsClass;
      else if (IsKind(key, 3)) child.role = kFieldsClass;
      else if (IsKind(key, 23)) child.role = kWithheld;
      else if (IsKind(key, 31)) child.role = kPoolClass;
      else if (IsKind(key, 9)) child.role = kSummaryCache;
      // Related lists are each user's own (built again from the records): they would tell
      // which records match on a field the guest may not see.
      else if (IsKind(key, 15)) child.role = kWithheld;
      // So are the host user's found set and its order: the order's keys hold the sorted
      // fields' values, and both tell which records a find over any field matched.
      else if (IsKind(key, 7) || IsKind(key, 8)) child.role = kWithheld;
      // A guest's copies (guest_access_packs.cpp), where the temporary store is the file's own.
      else if (key[0] == 4 && key[1] == 3 && (key[2] == 0xC4 || key[2] == 0xC5))
        child.role = kWithheld;
      child.readOnly = DesignLocked(access, key);
      return child;
    case kRecordsClass:
      child.role = kRecordLevel;
      return child;
    case kFieldsClass:
      // Global values are written by anyone who may edit, field by field as in a record.
      if (known && IsKind(key, 8)) child.role = kRecordLevel;
      else child.readOnly = parent.readOnly;
      return child;
    case kRecordLevel:
      if (!known || ListedPrefix(access.hiddenFields, key)) {
        child.role = kWithheld;
      } else {
        child.role = kFieldValue;
        child.readOnly = ListedPrefix(access.readOnlyFields, key);
      }
      return child;
    case kPoolClass:
      if (known && IsKind(key, 5)) child.role = kPoolItems;
      else if (known && IsKind(key, 1)) child.role = kPoolSignatures;
      child.readOnly = parent.readOnly;
      return child;
    case kPoolSignatures:
      // A hidden value's signature (a sum over its data) is withheld with the value.
      child.role = !known || SuffixListed(access.hiddenItems, key) ? kWithheld : kPoolSignatures;
      return child;
    case kPoolItems:
      if (!known || Listed(access.hiddenItems, key)) child.role = kWithheld;
      return child;
    case kSummaryCache:
      // A total or summary of a hidden field: its key is one of the entry key's components.
      if (!known || AnyComponentListed(access.hiddenFields, key)) child.role = kWithheld;
      return child;
    case kIndexClass:
      if (!known || Listed(access.hiddenFields, key)) child.role = kWithheld;
      return child;
    case kLayoutsClass:
      if (!known) child.role = kWithheld;
      else if (IsKind(key, 5)) child.role = kLayoutItems;
      else if (IsKind(key, 1)) child.role = kLayoutIndex;
      else if (IsKind(key, 3)) child.role = kLayoutOrder;
      child.readOnly = parent.readOnly;
      return child;
    case kLayoutItems:
      if (!known || Listed(access.hiddenLayouts, key)) {
        child.role = kWithheld;
      } else {
        child.role = kLayoutLevel;
        child.readOnly = parent.readOnly || Listed(access.readOnlyLayouts, key);
      }
      return child;
    case kLayoutIndex:
      if (!known || Listed(access.hiddenLayouts, key)) child.role = kWithheld;
      child.readOnly = parent.readOnly;
      return child;
    case kFieldValue:
    case kLayoutLevel:
    case kWithheld:
      return parent;
    default:
      // Below a class the guest may not design nothing may change either.
      child.readOnly = parent.readOnly;
      return child;
  }
}

bool ValueWithheld(const GuestAccess& access, Role parent, const unsigned char* data,
                   int16_t dataLength) {
  // The value is a layout key stored as a Str255: the data are the key less its length byte.
  if (parent.role != kLayoutOrder || dataLength < 1 || dataLength > 255) return false;
  unsigned char key[256];
  key[0] = uint8_t(dataLength);
  std::memcpy(key + 1, data, size_t(dataLength));
  return Listed(access.hiddenLayouts, key);
}

namespace {

bool AnyLockedField(const GuestAccess& access) {
  return !access.hiddenFields.empty() || !access.readOnlyFields.empty();
}

bool AnyLockedLayout(const GuestAccess& access) {
  return !access.hiddenLayouts.empty() || !access.readOnlyLayouts.empty();
}

bool AnyDesignLock(const GuestAccess& access) {
  return access.fieldsLocked || access.layoutsLocked || access.scriptsLocked ||
         access.valueListsLocked;
}

}  // namespace

// A write over the level of role target would replace what the guest may not change: a
// record copy lacks the hidden fields the guest never saw.
bool UnpackLocked(const GuestAccess& access, Role target) {
  switch (target.role) {
    case kWithheld:
      return true;
    case kRootLevel:
    case kRecordsClass:
    case kRecordLevel:
    case kIndexClass:
    case kFieldsClass:
      if (target.role == kFieldsClass && target.readOnly) return true;
      return AnyLockedField(access) ||
             (target.role == kRootLevel && (AnyLockedLayout(access) || AnyDesignLock(access)));
    case kLayoutsClass:
    case kLayoutItems:
    case kLayoutIndex:
    case kLayoutOrder:
      return target.readOnly || AnyLockedLayout(access);
    case kPoolClass:
    case kPoolItems:
    case kPoolSignatures:
      return target.readOnly || !access.hiddenItems.empty();
    default:
      return target.readOnly;
  }
}

bool EntryLocked(const GuestAccess& access, Role parent, const unsigned char* key) {
  if (parent.role == kWithheld || parent.readOnly) return true;
  if (parent.role == kRecordLevel)
    return ListedPrefix(access.hiddenFields, key) || ListedPrefix(access.readOnlyFields, key);
  if (parent.role == kLayoutItems)
    return Listed(access.hiddenLayouts, key) || Listed(access.readOnlyLayouts, key);
  // An entry over a level: writing it replaces all below, withheld parts too.
  return UnpackLocked(access, ChildRole(access, parent, key));
}

const GuestAccess* RequesterAccess() {
  if (CurrentGuestSession == nullptr || CurrentLockContext == nullptr) return nullptr;
  return CurrentLockContext->access;
}

Role RoleOf(uint8_t fileNumber) { return gLevels[fileNumber].role; }

namespace {

void SetLevel(uint8_t fileNumber, Role role, const unsigned char* lastKey) {
  gLevels[fileNumber].role = role;
  gLevels[fileNumber].lastKey[0] = 0;
  if (lastKey != nullptr) std::memcpy(gLevels[fileNumber].lastKey, lastKey, size_t(lastKey[0]) + 1);
}

void StoodOn(uint8_t fileNumber, const unsigned char* key) {
  std::memcpy(gLevels[fileNumber].lastKey, key, size_t(key[0]) + 1);
}

// A step through the level of fileNumber that passes over the entries withheld from the
// guest; the reply as the record commands give it (next, previous: data length, key, data;
// next key, previous key: the key).
void StepOverWithheld(const GuestAccess& access, Role role, unsigned char* buffer,
                      uint8_t command, FileNumber fileNumber, int16_t* length) {
  const int16_t id = LocalStoreId(fileNumber);
  const bool forward = command == kNextCommand || command == kNextKeyCommand;
  const bool withData = command == kNextCommand || command == kPreviousCommand;
  unsigned char key[256];
  uint8_t data[kEngMaxData + 2];
  int16_t dataLength = 0;
  Boolean found;
  do {
    data[0] = 0;
    dataLength = 0;
    // An order's entries are judged by their values.
    found = withData || role.role == kLayoutOrder
                ? (forward ? LocalNext(id, key, data, &dataLength)
                           : LocalPrev(id, key, data, &dataLength))
                : (forward ? LocalNext(id, key, nullptr, nullptr)
                           : LocalPrev(id, key, nullptr, nullptr));
  } while (found && (ChildRole(access, role, key).role == kWithheld ||
                     ValueWithheld(access, role, data, dataLength)));
  *length = 0;
  if (!found) return;
  if (!withData) {
    std::memcpy(buffer, key, size_t(key[0]) + 1);
    *length = int16_t(key[0] + 1);
    return;
  }
  Put16(buffer, dataLength);
  std::memcpy(buffer + 2, key, size_t(key[0]) + 1);
  const int offset = 3 + key[0];
  const int stored = dataLength > 0 ? dataLength : 1;
  std::memcpy(buffer + offset, data, size_t(stored));
  *length = int16_t(offset + stored);
}

// A lookup or find of the guest on a field it may not see: no match, no list.
void ReplyNoMatch(unsigned char* buffer, int16_t* length) {
  buffer[0] = 0;
  buffer[1] = 0;
  Put16(buffer + 2, kNoEngineRef);
  buffer[4] = 0;
  *length = 5;
}

// A get of a position in the layout order whose layout is hidden.
bool OrderEntryWithheld(const GuestAccess& access, Role role, FileNumber fileNumber,
                        const unsigned char* key) {
  if (role.role != kLayoutOrder) return false;
  uint8_t data[kEngMaxData + 2];
  int16_t dataLength = 0;
  if (!LocalGet(LocalStoreId(fileNumber), key, data, &dataLength)) return false;
  return ValueWithheld(access, role, data, dataLength);
}

// The command reaches the pool of stored values: on one of its levels, or from the root
// naming the pool (a whole pack or unpack of the root included).
bool ReachesPool(Role role, uint8_t command, const unsigned char* request) {
  if (role.role == kPoolClass || role.role == kPoolItems || role.role == kPoolSignatures)
    return true;
  if (role.role != kRootLevel) return false;
  const bool keyAtSix = command == kPutCommand || command == kFindLevelCommand ||
                        command == kMakeLevelCommand;
  const bool keyAtFour = command == kGetCommand || command == kDeleteCommand ||
                         command == kExistsCommand || command == kPutKeyCommand ||
                         command == kPackFirstCommand || command == kUnpackFirstCommand;
  if (!keyAtSix && !keyAtFour) return false;
  const unsigned char* key = request + (keyAtSix ? 6 : 4);
  if (key[0] == 0) return command == kPackFirstCommand || command == kUnpackFirstCommand;
  return key[0] == 2 && key[1] == 1 && key[2] == 31;
}

void RefuseTransfer(int16_t* length) {
  LockContext* context = CurrentLockContext;
  if (context->bulkCursor != kNoFileNumber) FreeFileNumber(context->bulkCursor);
  context->bulkCursor = kNoFileNumber;
  context->bulkStoreId = 0;
  context->packContinuation = 0;
  context->unpackContinuation = 0;
  *length = 0;
}

}  // namespace

}  // namespace guestaccess

using namespace guestaccess;

void NoteGuestRoot(FileNumber fileNumber) {
  Role root;
  root.role = kRootLevel;
  SetLevel(uint8_t(fileNumber), root, nullptr);
}

void ForgetGuestLevel(FileNumber fileNumber) { SetLevel(uint8_t(fileNumber), Role{}, nullptr); }

Boolean HandleWithheldAccess(unsigned char* request, uint8_t command, FileNumber fileNumber,
                             int16_t requestLength, int16_t* length, Boolean* served) {
  const GuestAccess* access = RequesterAccess();
  if (access == nullptr) return false;
  const Role role = RoleOf(uint8_t(fileNumber));
  *served = true;
  if (ReachesPool(role, command, request) && CurrentFileRecord != nullptr)
    GatherHiddenItems(*CurrentLockContext->access, LocalStoreId(CurrentFileRecord->mainFile));
  switch (command) {
    case kGetCommand:
    case kExistsCommand:
      if (ChildRole(*access, role, request + 4).role != kWithheld && role.role != kWithheld &&
          !OrderEntryWithheld(*access, role, fileNumber, request + 4))
        return false;
      *length = 0;  // as missing
      return true;
    case kLayoutPositionCommand:
    case kLayoutAtPositionCommand:
      if (access->hiddenLayouts.empty()) return false;
      return command == kLayoutPositionCommand
                 ? ServeVisibleLayoutPosition(*access, request, fileNumber, length)
                 : ServeVisibleLayoutAtPosition(*access, request, fileNumber, length);
    case kNewLockedIdCommand:
      // A new item of a class the guest may not design (the level named from the root).
    {
      if (request[6] < 2 || request[7] != 1) return false;
      const unsigned char first[3] = {2, 1, request[8]};
      Role root;
      root.role = kRootLevel;
      if (!ChildRole(*access, root, first).readOnly) return false;
    }
      *length = 0;  // no id
      return true;
    case kNextCommand:
    case kPreviousCommand:
    case kNextKeyCommand:
    case kPreviousKeyCommand:
      if (role.role == kWithheld)
        *length = 0;
      else
        StepOverWithheld(*access, role, request, command, fileNumber, length);
      return true;
    case kFindLevelCommand:
    case kMakeLevelCommand:
      if (ChildRole(*access, role, request + 6).role != kWithheld &&
          !(command == kMakeLevelCommand && EntryLocked(*access, role, request + 6)))
        return false;
      Put16(request, kNoEngineRef);
      *length = 2;
      return true;
    case kPutCommand:
      if (!EntryLocked(*access, role, request + 6)) return false;
      *length = 0;  // not written
      return true;
    case kPutKeyCommand:
      if (!EntryLocked(*access, role, request + 4)) return false;
      *length = 0;
      return true;
    case kDeleteCommand: {
      // A whole record goes by the right to delete records, whatever fields it holds.
      const bool refused = role.role == kRecordsClass
                               ? (CurrentLockContext->privileges & kPrivilegeDeleteRecords) == 0
                               : EntryLocked(*access, role, request + 4);
      if (!refused) return false;
      request[0] = 1;
      *length = 0;  // not deleted
      return true;
    }
    case kSetPointerCommand:
    case kCopyPointerCommand:
      return false;  // the new level's kind is followed after the command
    case kPackFirstCommand:
      if (role.role != kWithheld) return false;
      RefuseTransfer(length);
      return true;
    case kUnpackFirstCommand: {
      // One record sent back whole is merged (guest_access_packs.cpp).
      if (role.role == kRecordsClass && request[4] != 0) return false;
      const Role target = request[4] == 0 ? role : ChildRole(*access, role, request + 4);
      if (!UnpackLocked(*access, target)) return false;
      RefuseTransfer(length);
      return true;
    }
    case kDeleteLayoutCommand: {
      // The layout's edit lock name: (4)(5) + the layout key.
      const unsigned char* name = request + 6;
      if (name[0] <= 4 || name[1] != 1 || name[2] != 4 || name[3] != 1 || name[4] != 5)
        return false;
      unsigned char layoutKey[256];
      layoutKey[0] = uint8_t(name[0] - 4);
      std::memcpy(layoutKey + 1, name + 5, layoutKey[0]);
      Role items;
      items.role = kLayoutItems;
      if (!EntryLocked(*access, items, layoutKey)) return false;
      request[0] = 0;
      *length = 1;  // refused; the guest keeps its lock
      return true;
    }
    case kLookupMatchCommand: {
      // mode, a reserved byte, the text, then the field key (read only when it lies whole
      // inside the request).
      int32_t at = 6;
      if (at < requestLength) at += request[at] + 1;
      if (at >= requestLength || at + request[at] >= requestLength) return false;
      if (!Listed(access->hiddenFields, request + at)) return false;
      ReplyNoMatch(request, length);
      return true;
    }
    default:
      return false;
  }
}

void FollowGuestLevels(const unsigned char* saved, const unsigned char* reply, uint8_t command,
                       FileNumber fileNumber, int16_t length) {
  const GuestAccess* access = RequesterAccess();
  if (access == nullptr) return;
  const uint8_t n = uint8_t(fileNumber);
  const bool made = Get16(saved + 4) == kNoEngineRef;
  auto second = [&]() -> int {
    if (!made) return saved[4];
    return length == 2 && Get16(reply) != kNoEngineRef ? reply[0] : -1;
  };
  switch (command) {
    case kGetCommand:
    case kExistsCommand:
    case kDeleteCommand:
    case kPutKeyCommand:
      StoodOn(n, saved + 4);
      break;
    case kPutCommand:
      StoodOn(n, saved + 6);
      break;
    case kNextCommand:
    case kPreviousCommand:
      if (length > 2) StoodOn(n, reply + 2);
      else gLevels[n].lastKey[0] = 0;
      break;
    case kNextKeyCommand:
    case kPreviousKeyCommand:
      if (length > 0) StoodOn(n, reply);
      else gLevels[n].lastKey[0] = 0;
      break;
    case kRewindCommand:
      gLevels[n].lastKey[0] = 0;
      break;
    case kFindLevelCommand:
    case kMakeLevelCommand: {
      const int child = second();
      if (child >= 0) SetLevel(uint8_t(child), ChildRole(*access, RoleOf(n), saved + 6), nullptr);
      break;
    }
    case kSetPointerCommand: {
      const int child = second();
      const unsigned char* key = gLevels[n].lastKey[0] != 0 ? gLevels[n].lastKey : nullptr;
      if (child >= 0) SetLevel(uint8_t(child), ChildRole(*access, RoleOf(n), key), nullptr);
      break;
    }
    case kCopyPointerCommand: {
      const int child = second();
      if (child >= 0) SetLevel(uint8_t(child), RoleOf(n), gLevels[n].lastKey);
      break;
    }
    default:
      // Other commands may move the number; what it stands on is not known any more.
      gLevels[n].lastKey[0] = 0;
      break;
  }
}
