// Host handlers of the lock commands (28 .. 35, 44 .. 46, 53) and the notices they send.
// The requester's lock context and file are current.
//
// A guest that releases a lock it does not hold, or that would need a sixth lock for a new
// item, is refused (its session ends); the host's own user gets the lock synchronization
// error instead, as before.
#include <cstring>

#include "engine.h"
#include "engine_keys.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "host_guest_protocol.h"
#include "layout_design_checks.h"
#include "lock_table.h"
#include "locked_items.h"
#include "serial_key.h"

namespace {

const LockedItemServices* gServices = nullptr;

enum NoticeType : uint8_t {
  kNewRecordNotice = 1,
  kRecordChangedNotice = 2,
  kRecordDeletedFlaggedNotice = 3,
  kRecordChangedFlagNotice = 4,
  kRecordDeletedNotice = 5,
  kRecordNotice = 6,
  kHostMessageNotice = 7,
  kNewLayoutItemNotice = 8,
  kLayoutChangedNotice = 9,
  kLayoutDeletedNotice = 10,
  kScriptsChangedNotice = 11,
  kDefinitionChangedNotice = 12,
};

Boolean RequesterIsGuest() { return RequesterId() != 0; }

// The request's lock name as an entry.
LockEntry NamedEntry(const unsigned char* buffer) {
  LockEntry entry{};
  entry.mode = buffer[4];
  std::memcpy(entry.name, buffer + 6, size_t(buffer[6]) + 1);
  return entry;
}

// True when the requester holds a lock of that name.
Boolean HoldsLock(const unsigned char* name) {
  if (CurrentLockContext == nullptr) return false;
  for (const LockEntry& entry : CurrentLockContext->entries)
    if (entry.name[0] != 0 && std::memcmp(entry.name, name, size_t(name[0]) + 1) == 0) return true;
  return false;
}

Boolean HasFreeEntry() {
  if (CurrentLockContext == nullptr) return false;
  for (const LockEntry& entry : CurrentLockContext->entries)
    if (entry.name[0] == 0) return true;
  return false;
}

// A lock the requester should hold and does not: refused for a guest, a lock
// synchronization error for the host's own user.
Boolean NotHeld(int16_t* length) {
  *length = 0;
  if (RequesterIsGuest()) return false;
  FatalFileError(kLockNotHeldError);
  return true;
}

// True when the lock name's head lies in the layouts class (kind 4): a layout's level.
Boolean InLayoutsClass(const unsigned char* head) {
  unsigned char layouts[4];
  MakeKindKey(layouts, 4);
  return head[0] >= layouts[0] && std::memcmp(head + 1, layouts + 1, layouts[0]) == 0;
}

// Appends component (a Str255 taken as one component) to path; false when it would not fit
// in a lock name.
Boolean AppendComponent(unsigned char* path, const unsigned char* component) {
  int n = component[0] + 1;
  if (path[0] + n > kLockNameMax) return false;
  std::memcpy(path + 1 + path[0], component, size_t(n));
  path[0] = uint8_t(path[0] + n);
  return true;
}

// Appends the components of key to path; false when they would not fit in a lock name.
Boolean AppendKey(unsigned char* path, const unsigned char* key) {
  if (path[0] + key[0] > kLockNameMax) return false;
  std::memcpy(path + 1 + path[0], key + 1, key[0]);
  path[0] = uint8_t(path[0] + key[0]);
  return true;
}

Boolean ServeNewLockedId(unsigned char* buffer, FileNumber fileNumber, int16_t* length) {
  uint8_t mode = buffer[4];
  unsigned char levelName[256], secondName[256] = {0};
  std::memcpy(levelName, buffer + 6, size_t(buffer[6]) + 1);
  int32_t secondAt = 7 + levelName[0];
  if (secondAt < *length) std::memcpy(secondName, buffer + secondAt, size_t(buffer[secondAt]) + 1);
  *length = 0;
  // Everything that can refuse is checked before the serial counter moves.
  if (!MayTakeNewLockedId(levelName)) return true;  // no layout key without the design right
  const unsigned char kindFive[] = {1, 5};
  unsigned char serialSpace[kSerialKeyMaxLength + 1];
  std::memset(serialSpace, 0xFF, sizeof serialSpace);
  serialSpace[0] = kSerialKeyMaxLength;
  unsigned char probe[256];
  std::memcpy(probe, levelName, size_t(levelName[0]) + 1);
  if (!AppendComponent(probe, kindFive) || !AppendKey(probe, serialSpace) || !HasFreeEntry()) {
    if (RequesterIsGuest()) return false;
    FatalFileError(kLockTableFullError);
    return true;
  }
  FileNumber level = fileNumber;
  FileNumber temporary = kNoFileNumber;
  if (levelName[0] != 0) {
    if (!NewRequesterNumber(&temporary)) return false;
    if (!BindLocalNumber(fileNumber, temporary) ||
        !LocalGetPtr(LocalStoreId(fileNumber), levelName, LocalStoreId(temporary))) {
      FreeFileNumber(temporary);
      return true;  // no such level: no key
    }
    level = temporary;
  }
  SerialKey serial;
  Boolean made = NextSerialKey(level, serial);
  if (temporary != kNoFileNumber) FreeFileNumber(temporary);
  if (!made) return true;
  unsigned char lockName[256];
  std::memcpy(lockName, levelName, size_t(levelName[0]) + 1);
  AppendComponent(lockName, kindFive);
  AppendKey(lockName, serial);
  AddLockEntry(lockName, mode);
  if (levelName[0] == 0) {
    if (gServices != nullptr && gServices->registerRecord != nullptr)
      gServices->registerRecord(fileNumber, serial);
    NotifyOtherUsers(fileNumber, kNewRecordNotice, serial);
  } else {
    if (gServices != nullptr && gServices->registerLayoutItem != nullptr)
      gServices->registerLayoutItem(fileNumber, levelName, serial, secondName);
    NotifyOtherUsers(fileNumber, kNewLayoutItemNotice, serial);
  }
  std::memcpy(buffer, serial, size_t(serial[0]) + 1);
  *length = int16_t(serial[0] + 1);
  return true;
}

Boolean ServeDeleteLayout(unsigned char* buffer, FileNumber fileNumber, int16_t* length) {
  LockEntry entry = NamedEntry(buffer);
  *length = 0;
  if (!MayDeleteLayout()) {  // refused, whatever locks the guest holds
    buffer[0] = 0;
    *length = 1;
    return true;
  }
  if (!HoldsLock(entry.name)) return NotHeld(length);
  unsigned char head[256], last[256];
  SplitLastComponent(entry.name, head, last);
  bool canDelete = gServices != nullptr && gServices->layoutCount != nullptr &&
                   gServices->deleteLayout != nullptr && gServices->layoutCount(fileNumber) > 1;
  if (!canDelete || !gServices->deleteLayout(fileNumber, last)) {
    unsigned char change[6 + 1 + kLockNameMax];
    std::memcpy(change, buffer, size_t(entry.name[0]) + 7);
    change[4] = kLockUpdate;
    int16_t ignored;
    GrantLock(&ignored, true, change);
    buffer[0] = 0;
    *length = 1;
    return true;
  }
  NotifyOtherUsers(fileNumber, kLayoutDeletedNotice, last);
  ReleaseLock(&entry);
  return true;
}

Boolean ServeDeleteRecord(unsigned char* buffer, FileNumber fileNumber, int16_t* length) {
  LockEntry entry = NamedEntry(buffer);
  uint8_t flag = buffer[3];
  *length = 0;
  if (!HoldsLock(entry.name)) return NotHeld(length);
  unsigned char head[256], last[256];
  SplitLastComponent(entry.name, head, last);
  Boolean deleted = gServices != nullptr && gServices->deleteRecord != nullptr &&
                    gServices->deleteRecord(fileNumber, last);
  if (deleted) {
    NotifyOtherUsers(fileNumber, flag != 0 ? kRecordDeletedFlaggedNotice : kRecordDeletedNotice,
                     entry.name);
  } else {
    buffer[0] = 0;
    *length = 1;
  }
  ReleaseLock(&entry);
  return true;
}

Boolean ServeUnlock(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                    int16_t* length) {
  LockEntry entry = NamedEntry(buffer);
  uint8_t flag = buffer[3];
  *length = 0;
  if (!ReleaseLock(&entry)) return NotHeld(length);
  if (entry.mode != kLockExclusive) return true;
  unsigned char head[256], last[256];
  SplitLastComponent(entry.name, head, last);
  if (command == kUnlockNotifyCommand) {
    if (head[0] == 0)
      NotifyOtherUsers(fileNumber, kRecordChangedNotice, entry.name);
    else if (InLayoutsClass(head))
      NotifyOtherUsers(fileNumber, kLayoutChangedNotice, last);
  } else if (command == kUnlockChangeNoticeCommand) {
    unsigned char text[256];
    std::memcpy(text, last, size_t(last[0]) + 1);
    text[++text[0]] = flag;
    NotifyOtherUsers(fileNumber, kRecordChangedFlagNotice, text);
  }
  return true;
}

// Notice types a guest may send to the others (not the host's own requests to close).
Boolean GuestMaySend(uint8_t type) {
  return (type >= kNewRecordNotice && type <= kRecordNotice) ||
         (type >= kNewLayoutItemNotice && type <= kDefinitionChangedNotice);
}

}  // namespace

void SetLockedItemServices(const LockedItemServices* services) { gServices = services; }

Boolean ServeLockCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length) {
  if (CurrentLockContext == nullptr) return false;
  switch (command) {
    case kTryLockCommand:
    case kLockWaitCommand:
      GrantLock(length, false, buffer);
      return true;
    case kChangeLockModeCommand:  // a lock the requester lacks is not granted
      GrantLock(length, true, buffer);
      return true;
    case kUnlockCommand:
    case kUnlockNotifyCommand:
    case kUnlockChangeNoticeCommand:
      return ServeUnlock(command, buffer, fileNumber, length);
    case kNewLockedIdCommand:
      return ServeNewLockedId(buffer, fileNumber, length);
    case kDeleteLayoutCommand:
      return ServeDeleteLayout(buffer, fileNumber, length);
    case kDeleteLockedRecordCommand:
      return ServeDeleteRecord(buffer, fileNumber, length);
    case kRecordNoticeCommand: {
      unsigned char text[256];
      std::memcpy(text, buffer + 4, size_t(buffer[4]) + 1);
      NotifyOtherUsers(fileNumber, kRecordNotice, text);
      *length = 0;
      return true;
    }
    case kNotifyUsersCommand: {
      uint8_t type = buffer[3];
      if (RequesterIsGuest() ? !GuestMaySend(type) : (type < 1 || type > 14)) return false;
      unsigned char text[256];
      std::memcpy(text, buffer + 4, size_t(buffer[4]) + 1);
      NotifyOtherUsers(fileNumber, type, text);
      *length = 0;
      return true;
    }
    default:
      return false;
  }
}
