/*
 * Carries a file command from its caller to the code that answers it, with the reply written over
 * the request in the same buffer. SendFileCommand runs commands on local numbers here and passes
 * those on a host's numbers to CallHost. RunFileCommand checks the request, finds the lock context
 * of the file, tests whether the requester may use the number, applies the guest restrictions and
 * then dispatches. The handlers learn who is asking from CurrentGuestSession, which must be set
 * before RunFileCommand, and from CurrentLockContext and CurrentFileRecord, which FindLockContext
 * sets.
 */
#include "file_commands.h"

#include <cstring>

#include "engine.h"
#include "field_follow_ups.h"
#include "file_command_serve.h"
#include "file_numbers.h"
#include "file_request_checks.h"
#include "guest_access.h"
#include "guest_sessions.h"
#include "host_call.h"
#include "host_guest_protocol.h"
#include "lock_table.h"

namespace {

// Indexed directly by command number. An entry stays null until SetFileCommandHandler fills it,
// and Dispatch has an answer for null.
FileCommandHandler gContributed[kLastFileCommand + 1];

// Commands the table lists without a handler on this host, and the reply each gets.
Boolean IsUnservedCommand(uint8_t command) {
  return command == 3 || command == 22 || command == 36 || command == kTodayUpdateCommand ||
         (command >= 47 && command <= 52);
}

void ReplyUnserved(unsigned char* buffer, uint8_t command, int16_t* length) {
  if (command == kTodayUpdateCommand) {  // one byte 0: the Today update is not due
    buffer[0] = 0;
    *length = 1;
  } else if (command >= 47 && command <= 51) {  // no administration on this host
    buffer[0] = kNoAdministrationReply;
    *length = 1;
  } else {
    *length = 0;
  }
}

// Both SetFileCommandHandler and Dispatch ask this list, so a command added here becomes
// replaceable and stops reaching the built-in handlers at once.
Boolean IsContributed(uint8_t command) {
  switch (command) {
    case kLookupMatchCommand:
    case kFileCountsCommand:
    case kLayoutPositionCommand:
    case kLayoutAtPositionCommand:
    case kScriptsChangedCommand:
    case kNextSerialValueCommand:
    case kIndexCommand:
      return true;
    default:
      return false;
  }
}

// Commands whose argument at offset 4 names a second number of the requester.
Boolean NamesSecondNumber(uint8_t command) {
  return command == kSetPointerCommand || command == kCopyPointerCommand ||
         command == kEqualPointersCommand || command == kFindLevelCommand ||
         command == kMakeLevelCommand;
}

// The state is the result of FindLockContext: 1 means no number was given, 2 a number that leads
// to no open file, 0 a number whose file is now current.
Boolean Admitted(int16_t state, uint8_t command, FileNumber fileNumber,
                 const unsigned char* buffer) {
  switch (state) {
    case 1:
      return command == kOpenHostedFileCommand || command == kIdentifyGuestCommand;
    case 2:
      // A number that was reserved but never bound ends up here, as it has no store identity; it
      // can still be closed or given back.
      return (command == kCloseStoreCommand || command == kFreeNumberCommand) &&
             RequesterOwns(fileNumber);
    default:
      break;
  }
  if (!RequesterOwns(fileNumber)) return false;
  // kNoEngineRef passes because it names no number yet: SecondNumber then allocates one for the
  // requester.
  if (NamesSecondNumber(command) && Get16(buffer + 4) != kNoEngineRef &&
      !RequesterOwns(FileNumber(buffer[4])))
    return false;
  return true;
}

Boolean Dispatch(uint8_t command, unsigned char* buffer, FileNumber fileNumber, int16_t* length) {
  if (IsUnservedCommand(command)) {
    ReplyUnserved(buffer, command, length);
    return true;
  }
  if (IsContributed(command)) {
    FileCommandHandler handler = gContributed[command];
    // Serial numbers are the record layer's own: served unless a handler replaces them.
    if (handler == nullptr && command == kNextSerialValueCommand) handler = RunSerialNumberCommand;
    // Without a handler the command counts as served with an empty reply, so the requester is not
    // refused.
    if (handler != nullptr)
      handler(buffer, fileNumber, length);
    else
      *length = 0;
    return true;
  }
  switch (command) {
    case kOpenHostedFileCommand:
    case kCloseHostedFileCommand:
    case kIdentifyGuestCommand:
    case kUserCountCommand:
    case kFileSizeCommand:
    case kHostNameCommand:
    case kFlushDefinitionsCommand:
      return ServeHostCommand(command, buffer, fileNumber, length);
    case kPackFirstCommand:
    case kPackNextCommand:
    case kUnpackFirstCommand:
    case kUnpackNextCommand:
      return ServeBulkCommand(command, buffer, fileNumber, length);
    case kTryLockCommand:
    case kUnlockNotifyCommand:
    case kNewLockedIdCommand:
    case kDeleteLayoutCommand:
    case kLockWaitCommand:
    case kUnlockCommand:
    case kChangeLockModeCommand:
    case kRecordNoticeCommand:
    case kUnlockChangeNoticeCommand:
    case kDeleteLockedRecordCommand:
    case kNotifyUsersCommand:
      return ServeLockCommand(command, buffer, fileNumber, length);
    default:
      // Command numbers that no list above names also come here, and ServeRecordCommand refuses
      // those it doesn't know.
      return ServeRecordCommand(command, buffer, fileNumber, length);
  }
}

}  // namespace

int16_t RequesterId() {
  return CurrentGuestSession != nullptr ? int16_t(CurrentGuestSession->sessionId) : 0;
}

LockContext** RequesterContexts() {
  return CurrentGuestSession != nullptr ? &CurrentGuestSession->lockContexts : &LocalLockContexts;
}

Boolean RequesterOwns(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  // A reserved number that has no engine id yet passes this test, since only free entries are
  // turned away.
  if (entry == nullptr || entry->Kind == kFileNumberFree) return false;
  if (fileNumber > FileNumberHighWater()) return false;
  return entry->OwnerGuest == RequesterId();
}

int16_t LocalStoreId(FileNumber fileNumber) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr) return -1;
  if (entry->Kind != kFileNumberLocalCursor && entry->Kind != kFileNumberLocalStore) return -1;
  return entry->EngineRef;
}

int32_t StoreIdentity(FileNumber fileNumber) {
  int16_t id = LocalStoreId(fileNumber);
  if (id < 0) return 0;
  int32_t identity = 0;
  if (LocalGetFilePtr(id, nullptr, &identity, nullptr) != kEngNoErr) return 0;
  return identity;
}

Boolean BindLocalNumber(FileNumber source, FileNumber destination) {
  FileNumberEntry* from = GetFileNumberEntry(source);
  FileNumberEntry* to = GetFileNumberEntry(destination);
  if (from == nullptr || to == nullptr) return false;
  // A destination that is already local keeps its engine id and only has ReadOnly refreshed. Its
  // position isn't moved here; callers follow up with a call such as LocalCopyPtr or LocalGetPtr.
  if (to->Kind != kFileNumberLocalCursor && to->Kind != kFileNumberLocalStore) {
    int16_t id = 0;
    // The id is obtained before the entry is touched, so a failure leaves the destination as it
    // was.
    if (LocalGetNewId(&id) != kEngNoErr) return false;
    to->EngineRef = id;
    to->HostSession = 0;
    to->Kind = kFileNumberLocalCursor;
  }
  to->ReadOnly = from->ReadOnly;
  return true;
}

Boolean NewRequesterNumber(FileNumber* fileNumber) {
  *fileNumber = kNoFileNumber;
  // A guest may not use up the host's numbers (running out ends the host program).
  if (!FileNumbersAvailable()) return false;
  // The owner is switched just for the allocation and then put back, so the result doesn't depend
  // on what CurrentGuestId held at the call.
  int16_t saved = CurrentGuestId;
  CurrentGuestId = RequesterId();
  NewFileNumber(fileNumber);
  CurrentGuestId = saved;
  if (*fileNumber != kNoFileNumber) ForgetGuestLevel(*fileNumber);
  return *fileNumber != kNoFileNumber;
}

int16_t FindLockContext(LockContext* list, FileNumber fileNumber) {
  if (fileNumber == kNoFileNumber) return 1;
  int32_t identity = StoreIdentity(fileNumber);
  // Identity 0 stands for no local store. Without this test such a number would match any file
  // whose main or temporary store also yields 0.
  if (identity != 0) {
    for (LockContext* context = list; context != nullptr; context = context->next) {
      FileRecord* file = context->file;
      if (file == nullptr) continue;
      // Stores are compared, not numbers, so every cursor made on a file's main or temporary store
      // leads to the same context.
      if (StoreIdentity(file->mainFile) == identity ||
          StoreIdentity(file->temporaryStore) == identity) {
        CurrentLockContext = context;
        CurrentFileRecord = file;
        return 0;
      }
    }
  }
  return 2;
}

void SetFileCommandHandler(uint8_t command, FileCommandHandler handler) {
  // The range test must come first, as it keeps the index inside the table. Other commands are
  // ignored silently, and a null handler restores the default answer.
  if (command <= kLastFileCommand && IsContributed(command)) gContributed[command] = handler;
}

Boolean RunFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length,
                       LockContext* lockContexts) {
  unsigned char* request = static_cast<unsigned char*>(buffer);
  CurrentLockContext = nullptr;
  CurrentFileRecord = nullptr;
  Boolean served = false;
  // Nothing in the request is read before this check, and a request that fails it is refused
  // without reaching a handler.
  if (CheckFileRequest(request, *length, command)) {
    int16_t state = FindLockContext(lockContexts, fileNumber);
    if (Admitted(state, command, fileNumber, request)) {
      CurrentGuestId = RequesterId();  // numbers the handler allocates belong to the requester
      // The guest tests run from the strictest down, and the first that applies settles the
      // request. With no guest session they are all skipped and the command goes straight to
      // Dispatch.
      if (CurrentGuestSession != nullptr && TouchesPasswordClass(request, command, fileNumber)) {
        ReplyAsMissing(request, command, length);  // never served to a guest
        served = true;
      } else if (CurrentGuestSession != nullptr &&
                 HandleReadOnlyWrite(request, command, fileNumber, length, &served)) {
        // a guest without the right to change the file
      } else if (CurrentGuestSession != nullptr && CurrentLockContext != nullptr &&
                 CurrentLockContext->access != nullptr) {
        // a guest with fields or layouts withheld: its numbers' levels are followed
        unsigned char saved[262];
        // The reply overwrites the request, which FollowGuestLevels still needs afterwards. The
        // copy has room for a full Str255 at offset 6 (6 + 256 = 262) and ignores the request's
        // length, so the buffer must be at least that large.
        std::memcpy(saved, request, sizeof saved);
        const int16_t requestLength = *length;
        if (!HandleWithheldAccess(request, command, fileNumber, requestLength, length, &served))
          served = Dispatch(command, request, fileNumber, length);
        if (served) FollowGuestLevels(saved, request, command, fileNumber, *length);
      } else {
        served = Dispatch(command, request, fileNumber, length);
      }
      CurrentGuestId = 0;
    }
  }
  // Covers every refusal, including a handler that had already changed the length before it
  // returned false.
  if (!served) *length = 0;
  return served;
}

void SendFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length) {
  unsigned char* request = static_cast<unsigned char*>(buffer);
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry != nullptr &&
      (entry->Kind == kFileNumberLocalCursor || entry->Kind == kFileNumberLocalStore)) {
    Put16(request, fileNumber);
    request[2] = command;
    // The local user's command; a guest being served meanwhile is its requester again after.
    GuestSession* guest = CurrentGuestSession;
    // RunFileCommand clears or replaces these, so a handler that sends a command of its own would
    // otherwise continue without its guest's context and file.
    LockContext* context = CurrentLockContext;
    FileRecord* file = CurrentFileRecord;
    int16_t guestId = CurrentGuestId;
    CurrentGuestSession = nullptr;
    CurrentGuestId = 0;
    // The result is dropped: the caller sees a refusal only as length 0, just like an empty reply.
    RunFileCommand(buffer, fileNumber, command, length, LocalLockContexts);
    CurrentGuestSession = guest;
    CurrentLockContext = context;
    CurrentFileRecord = file;
    CurrentGuestId = guestId;
  } else if (entry != nullptr && entry->Kind == kFileNumberOnHost && entry->HostSession != 0) {
    CallHost(request, *entry, command, length);
  } else {
    *length = 0;
  }
}
