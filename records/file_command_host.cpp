// Host handlers of the file commands about hosted files and their users (0, 1, 32, 54, 55,
// 56).
#include <cstring>

#include "engine.h"
#include "file_command_serve.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_access.h"
#include "guest_sessions.h"
#include "lock_table.h"
#include "open_files.h"

namespace {

constexpr int16_t kOpenReplyLength = 10;

// Results of an open.
constexpr int16_t kOpenNumbersShort = 3;
constexpr int16_t kOpenNotFound = -43;
constexpr int16_t kOpenNotShared = -49;
constexpr int16_t kOpenTooManyGuests = -42;
constexpr int16_t kOpenNoMemory = -108;

// The open reply: number, ReadOnly byte, a reserved byte, result, the extra word (0) and the
// privilege word the host granted, which the host itself applies to the guest's commands.
void ReplyOpen(unsigned char* buffer, int16_t* length, int16_t number, uint8_t readOnly,
               int16_t result, PrivilegeWord privileges = 0) {
  Put16(buffer, number);
  buffer[2] = readOnly;
  buffer[3] = 0;
  Put16(buffer + 4, result);
  Put16(buffer + 6, 0);
  Put16(buffer + 8, int16_t(privileges));
  *length = kOpenReplyLength;
}

// The password behind the name and its zero byte; empty when the guest sent none. False
// when what follows the name is not one whole Str255.
Boolean OpenPassword(const unsigned char* buffer, int16_t length, Str255 password) {
  password[0] = 0;
  const int32_t at = kFileRequestHeader + 1 + buffer[kFileRequestHeader] + 1;
  if (at >= length) return true;
  if (at + 1 + buffer[at] > length) return false;
  std::memcpy(password, buffer + at, size_t(buffer[at]) + 1);
  return true;
}

LockContext** FreeGuestSlot(FileRecord* file) {
  for (LockContext*& slot : file->guestSlots)
    if (slot == nullptr) return &slot;
  return nullptr;
}

Boolean ServeGuestOpen(unsigned char* buffer, int16_t* length) {
  GuestSession* guest = CurrentGuestSession;
  if (guest == nullptr) return false;  // only guests open hosted files
  Str255 name;
  std::memcpy(name, buffer + 4, size_t(buffer[4]) + 1);
  Str255 password;
  const Boolean passwordWhole = OpenPassword(buffer, *length, password);
  struct Wipe {
    unsigned char* text;
    ~Wipe() { WipePasswordBytes(text, sizeof(Str255)); }
  } wipe{password};
  // The request's copy too: the reply is shorter and would leave it behind.
  if (*length > kOpenReplyLength)
    WipePasswordBytes(buffer + kOpenReplyLength, *length - kOpenReplyLength);
  PrivilegeWord privileges = 0;
  if (!FileNumbersAvailable()) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenNumbersShort);
    return true;
  }
  FileRecord* file = FindOpenFileByName(name);
  if (file == nullptr) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenNotFound);
    return true;
  }
  if (!file->shared) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenNotShared);
    return true;
  }
  EngineKey itemKey;
  const Boolean accepted =
      passwordWhole && CheckGuestPasswordItem(file, password, &privileges, itemKey);
  if (!accepted) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenPasswordRefused);
    return true;
  }
  LockContext** slot = FreeGuestSlot(file);
  if (slot == nullptr) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenTooManyGuests);
    return true;
  }
  FileNumber number;
  if (!NewRequesterNumber(&number)) {
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenNumbersShort);
    return true;
  }
  LockContext* context = nullptr;
  if (!BindLocalNumber(file->mainFile, number) ||
      LocalCopyPtr(LocalStoreId(file->mainFile), LocalStoreId(number)) != kEngNoErr ||
      (context = NewLockContext(&guest->lockContexts)) == nullptr) {
    FreeFileNumber(number);
    ReplyOpen(buffer, length, kNoEngineRef, 0, kOpenNoMemory);
    return true;
  }
  InitLockContext(context, file, guest, number);
  context->privileges = privileges;  // what the host's handlers allow this open
  context->access = WorkOutGuestAccess(file, itemKey, privileges);
  NoteGuestRoot(number);
  *slot = context;
  // Without a right to change anything the guest's numbers (and those made from them) are
  // read-only: the handlers write nothing for them, whatever the guest sends.
  FileNumberEntry* entry = GetFileNumberEntry(number);
  if (!PrivilegesAllowWriting(privileges)) entry->ReadOnly = 1;
  ReplyOpen(buffer, length, number, entry->ReadOnly, 0, privileges);
  return true;
}

Boolean ServeGuestClose(FileNumber fileNumber, int16_t* length) {
  GuestSession* guest = CurrentGuestSession;
  LockContext* context = CurrentLockContext;
  if (guest == nullptr || context == nullptr) return false;
  if (context->bulkCursor != kNoFileNumber) FreeFileNumber(context->bulkCursor);
  FreeFileNumber(fileNumber);
  for (LockContext*& slot : context->file->guestSlots)
    if (slot == context) slot = nullptr;
  DisposeLockContext(&guest->lockContexts, context);
  CurrentFileRecord = nullptr;
  *length = 0;
  return true;
}

Boolean IdentifyGuest(const unsigned char* buffer, int16_t* length) {
  GuestSession* guest = CurrentGuestSession;
  if (guest == nullptr) return false;
  int n = buffer[4] > kGuestNameMax ? kGuestNameMax : buffer[4];
  std::memcpy(guest->userName + 1, buffer + 5, size_t(n));
  guest->userName[0] = uint8_t(n);
  *length = 0;
  return true;
}

}  // namespace

Boolean ServeHostCommand(uint8_t command, unsigned char* buffer, FileNumber fileNumber,
                         int16_t* length) {
  switch (command) {
    case kOpenHostedFileCommand:
      return ServeGuestOpen(buffer, length);
    case kCloseHostedFileCommand:
      return ServeGuestClose(fileNumber, length);
    case kIdentifyGuestCommand:
      return IdentifyGuest(buffer, length);
    case kUserCountCommand: {
      int32_t users = 1;
      for (const LockContext* slot : CurrentFileRecord->guestSlots)
        if (slot != nullptr) ++users;
      Put32(buffer, users);
      *length = 4;
      return true;
    }
    case kFileSizeCommand: {
      int16_t refNum = 0;
      int32_t size = 0;
      int16_t id = LocalStoreId(CurrentFileRecord->mainFile);
      if (id < 0 || LocalGetFilePtr(id, nullptr, nullptr, &refNum) != kEngNoErr ||
          OSGetEOF(refNum, &size) != kEngNoErr)
        size = 0;
      Put32(buffer, size);
      *length = 4;
      return true;
    }
    case kFlushDefinitionsCommand: {  // the cached definitions of every store, or of one name
      unsigned char name[256];
      std::memcpy(name, buffer + 4, size_t(buffer[4]) + 1);
      FD_FlushDefinitions(kNoFileNumber, name[0] != 0 ? name : nullptr);
      *length = 0;
      return true;
    }
    case kHostNameCommand:
      std::memcpy(buffer, HostUserName, size_t(HostUserName[0]) + 1);
      *length = int16_t(HostUserName[0] + 1);
      return true;
    default:
      return false;
  }
}
