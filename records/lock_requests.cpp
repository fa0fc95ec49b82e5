/*
 * Turns lock operations into requests that SendFileCommand passes on and whose buffer then holds
 * the reply. The single attempts take an empty reply as a grant and otherwise keep the holder's
 * name, while the waiting calls repeat the request until it is granted. Two fixed one-component
 * names build on these: the file lock, which nests through a count and a level in the FileRecord,
 * and the index lock. Each entry to the file lock needs its own leave.
 */
#include "lock_requests.h"

#include <cstring>
#include <memory>

#include "cursor_stack.h"
#include "event_keys.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "lock_table.h"
#include "tb_time.h"

namespace {

constexpr int16_t kFirstDelay = 6;
constexpr int16_t kDelayStep = 6;
constexpr int16_t kLongestDelay = 300;
constexpr uint8_t kLockWaitCursor = 7;
constexpr uint8_t kFileLockKind = 61;
constexpr uint8_t kIndexLockKind = 1;

LockClockProc gClock = nullptr;

uint32_t Now() { return gClock != nullptr ? gClock() : TickCount(); }

// A FileRequest on the heap: the reply may use all of it.
std::unique_ptr<unsigned char[]> NewRequest() {
  // The closing () zeroes the buffer, so bytes 0 to 2, which the routines here leave unset, start
  // at zero.
  return std::unique_ptr<unsigned char[]>(new unsigned char[kFileRequestSize]());
}

// Builds a lock request (flags at 3, mode at 4, name at 6) and sends it; the reply length.
int16_t SendLock(unsigned char* request, FileNumber fileNumber, uint8_t command,
                 const unsigned char* name, uint8_t mode, uint8_t flags) {
  // Names are cut to the 32 bytes a LockEntry holds. The file lock's name {2, 1, 61} gives n = 2
  // and a request of 9 bytes, with the name at offsets 6 to 8.
  int n = name[0] > kLockNameMax ? kLockNameMax : name[0];
  request[3] = flags;
  request[4] = mode;
  request[5] = 0;
  request[6] = uint8_t(n);
  std::memcpy(request + 7, name + 1, size_t(n));
  int16_t length = int16_t(n + 7);
  SendFileCommand(request, fileNumber, command, &length);
  return length;
}

void KeepHolderName(const unsigned char* reply, int16_t length) {
  // The name sits behind its length byte, so a reply of 5 bytes yields at most 4 characters,
  // whatever that byte claims; an empty reply leaves the name empty.
  int n = length > 0 ? reply[0] : 0;
  if (n > length - 1) n = length - 1;
  if (n > kLockNameMax) n = kLockNameMax;
  std::memcpy(LockHolderName + 1, reply + 1, size_t(n > 0 ? n : 0));
  LockHolderName[0] = uint8_t(n > 0 ? n : 0);
}

// The reply grants the lock when empty, or when it echoes the request unchanged.
Boolean Granted(const unsigned char* reply, int16_t length, const unsigned char* name,
                uint8_t mode) {
  if (length == 0) return true;
  int n = name[0] > kLockNameMax ? kLockNameMax : name[0];
  // n + 7 is the length SendLock sent, so an echo must also agree in mode and name at the
  // request's offsets; any other reply counts as a refusal.
  return length == n + 7 && reply[4] == mode && reply[6] == n &&
         std::memcmp(reply + 7, name + 1, size_t(n)) == 0;
}

// One attempt; a refusal keeps the holder's name.
Boolean TryOnce(FileNumber fileNumber, const unsigned char* name, uint8_t mode, uint8_t command) {
  auto request = NewRequest();
  int16_t length = SendLock(request.get(), fileNumber, command, name, mode, 0);
  if (length == 0) return true;
  KeepHolderName(request.get(), length);
  return false;
}

void FileLockName(unsigned char* name) { name[0] = 2, name[1] = 1, name[2] = kFileLockKind; }

void EnterFileLock(FileRecord* file, Boolean take, uint8_t mode) {
  // Only the first call that asks for the lock sends a request, and the level keeps the count from
  // before it. After two entries without take (count 2), a taking call sets level 2 and count 3,
  // and LeaveFileLock unlocks when the count is back at 2. While the lock is held, a nested call's
  // mode has no effect.
  if (take && file->fileLockLevel == kFileLockNotHeld) {
    unsigned char name[4];
    FileLockName(name);
    LockNameWait(file->mainFile, name, mode);
    file->fileLockLevel = file->fileLockCount;
  }
  ++file->fileLockCount;
}

}  // namespace

void SetLockClock(LockClockProc clock) { gClock = clock; }

Boolean TryLockName(FileNumber fileNumber, const unsigned char* name, uint8_t mode) {
  return TryOnce(fileNumber, name, mode, kTryLockCommand);
}

Boolean TryChangeLockMode(FileNumber fileNumber, const unsigned char* name, uint8_t mode) {
  return TryOnce(fileNumber, name, mode, kChangeLockModeCommand);
}

void LockNameWait(FileNumber fileNumber, const unsigned char* name, uint8_t mode) {
  LockNameRetry(fileNumber, name, mode, kLockWaitCommand);
}

void ChangeLockModeWait(FileNumber fileNumber, const unsigned char* name, uint8_t mode) {
  LockNameRetry(fileNumber, name, mode, kChangeLockModeCommand);
}

void LockNameRetry(FileNumber fileNumber, const unsigned char* name, uint8_t mode,
                   uint8_t command) {
  auto request = NewRequest();
  int16_t delay = kFirstDelay;
  bool cursorPushed = false;
  for (;;) {
    // Built anew on each pass, because the refusal has overwritten the request in the shared
    // buffer.
    int16_t length = SendLock(request.get(), fileNumber, command, name, mode, 0);
    if (Granted(request.get(), length, name, mode)) break;
    // Pushed once, at the first refusal, so that the single PopCursor after the loop balances it;
    // a lock granted at once leaves the cursor alone.
    if (!cursorPushed) {
      PushCursor(kLockWaitCursor);
      cursorPushed = true;
    }
    // The unsigned difference from start stays right when the tick count wraps past zero.
    uint32_t start = Now();
    while (uint32_t(Now() - start) < uint32_t(delay)) YieldToNetwork();
    // The waits run 6, 12, 18 and so on, reach exactly 300 at the fiftieth and stay there.
    if (delay < kLongestDelay) delay = int16_t(delay + kDelayStep);
  }
  if (cursorPushed) PopCursor();
}

void UnlockName(FileNumber fileNumber, const unsigned char* name) {
  auto request = NewRequest();
  SendLock(request.get(), fileNumber, kUnlockCommand, name, 0, 0);
}

void UnlockNameNotify(FileNumber fileNumber, const unsigned char* name) {
  auto request = NewRequest();
  SendLock(request.get(), fileNumber, kUnlockNotifyCommand, name, 0, 0);
}

void UnlockWithChangeNotice(FileNumber fileNumber, const unsigned char* name, uint8_t flag) {
  auto request = NewRequest();
  SendLock(request.get(), fileNumber, kUnlockChangeNoticeCommand, name, 0, flag);
}

void NewLockedId(FileNumber fileNumber, const unsigned char* levelName, unsigned char* newKey,
                 const unsigned char* secondName) {
  auto request = NewRequest();
  unsigned char* r = request.get();
  r[3] = 0;
  r[4] = kLockUpdate;
  r[5] = 0;
  int32_t at = 6;
  std::memcpy(r + at, levelName, size_t(levelName[0]) + 1);
  at += levelName[0] + 1;
  // The second name follows the first directly, length byte included; without one the request ends
  // after levelName.
  if (secondName != nullptr) {
    std::memcpy(r + at, secondName, size_t(secondName[0]) + 1);
    at += secondName[0] + 1;
  }
  int16_t length = int16_t(at);
  SendFileCommand(r, fileNumber, kNewLockedIdCommand, &length);
  newKey[0] = 0;
  // The comparison makes sure the whole key arrived: a key of 4 bytes needs a reply of at least 5.
  // Otherwise newKey stays empty.
  if (length > 0 && r[0] < length) std::memcpy(newKey, r, size_t(r[0]) + 1);
}

// Only an empty reply means success; unlike TryOnce, a refusal is not passed to KeepHolderName.
Boolean DeleteLayoutUnderLock(FileNumber fileNumber, const unsigned char* name) {
  auto request = NewRequest();
  return SendLock(request.get(), fileNumber, kDeleteLayoutCommand, name, 0, 0) == 0;
}

Boolean DeleteLockedRecord(FileNumber fileNumber, const unsigned char* name, uint8_t flag) {
  auto request = NewRequest();
  return SendLock(request.get(), fileNumber, kDeleteLockedRecordCommand, name, 0, flag) == 0;
}

void SendNotice(FileNumber fileNumber, uint8_t type, const unsigned char* text) {
  auto request = NewRequest();
  unsigned char* r = request.get();
  r[3] = type;
  std::memcpy(r + 4, text, size_t(text[0]) + 1);
  // Four header bytes and the text's length byte come on top of the text, so ten characters make
  // 15.
  int16_t length = int16_t(text[0] + 5);
  SendFileCommand(r, fileNumber, kNotifyUsersCommand, &length);
}

void EnterFileLockShared(FileRecord* file, Boolean take) { EnterFileLock(file, take, kLockShared); }

void EnterFileLockExclusive(FileRecord* file, Boolean take) {
  EnterFileLock(file, take, kLockExclusive);
}

void LeaveFileLock(FileRecord* file) {
  --file->fileLockCount;
  if (file->fileLockCount == file->fileLockLevel) {
    unsigned char name[4];
    FileLockName(name);
    UnlockName(file->mainFile, name);
    file->fileLockLevel = kFileLockNotHeld;
  }
}

void SetIndexLock(FileNumber fileNumber, Boolean take, uint8_t mode) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  // The test covers taking and releasing alike, so a lock that was skipped is not unlocked later;
  // a number without an entry still sends its request.
  if (entry != nullptr && entry->Kind == kFileNumberOnHost && entry->HostExtra != 0) return;
  const unsigned char name[] = {2, 1, kIndexLockKind};
  if (take)
    LockNameWait(fileNumber, name, mode);
  else
    UnlockName(fileNumber, name);
}
