/*
 * Decides and records locks for the requester in CurrentLockContext and the file in
 * CurrentFileRecord, which must be set before a lock is requested. GrantLock turns the request
 * into a LockEntry, searches the local contexts and then the guests' for a clash on the same file,
 * and writes the entry into the current context only when there is none. ReleaseLock empties such
 * an entry, and disposing of a context drops its locks with it. Names are chains of components,
 * each a length byte and its bytes, so a lock on one level also covers what lies below.
 */
#include "lock_table.h"

#include <cstring>
#include <new>

#include "guest_access.h"
#include "guest_sessions.h"

LockContext* LocalLockContexts = nullptr;
LockContext* CurrentLockContext = nullptr;
FileRecord* CurrentFileRecord = nullptr;
Str255 LockHolderName = {0};
Str255 HostUserName = {0};

LockContext* NewLockContext(LockContext** list) {
  // The () zeroes the context, so access starts out nil; InitLockContext sets neither access nor
  // next.
  LockContext* context = new (std::nothrow) LockContext();
  if (context == nullptr) return nullptr;
  context->next = *list;
  *list = context;
  return context;
}

void InitLockContext(LockContext* context, FileRecord* file, GuestSession* owner,
                     FileNumber fileNumber) {
  context->owner = owner;
  context->file = file;
  context->fileNumber = fileNumber;
  for (LockEntry& entry : context->entries) entry = LockEntry{};
  context->packContinuation = 0;
  context->bulkCursor = kNoFileNumber;
  context->bulkStoreId = 0;
  context->unpackContinuation = 0;
  context->privileges = kFullAccess;
}

void DisposeLockContext(LockContext** list, LockContext* context) {
  for (LockContext** link = list; *link != nullptr; link = &(*link)->next) {
    if (*link != context) continue;
    *link = context->next;
    // FindOwnEntry and FindFreeEntry test for nil, so clearing this keeps them off freed memory.
    if (CurrentLockContext == context) CurrentLockContext = nullptr;
    ForgetGuestAccess(context);
    delete context;
    return;
  }
}

void DisposeLockContexts(LockContext** list) {
  while (*list != nullptr) {
    LockContext* context = *list;
    if (context->file != nullptr) {
      // DisposeLockContext does not touch these slots, so they must be cleared first or they would
      // point at a freed context.
      for (LockContext*& slot : context->file->guestSlots)
        if (slot == context) slot = nullptr;
    }
    DisposeLockContext(list, context);
  }
}

Boolean LocksConflict(const LockEntry* requested, const LockEntry* held) {
  const unsigned char* a = requested->name;
  const unsigned char* b = held->name;
  // Free entries have an empty name and never clash, which lets FindConflict pass every entry
  // unfiltered.
  if (a[0] == 0 || b[0] == 0) return false;
  bool modesClash = requested->mode == kLockExclusive || held->mode == kLockExclusive ||
                    (requested->mode == kLockUpdate && held->mode == kLockUpdate);
  if (!modesClash) return false;
  // Walk both names component by component; the one that runs out first is a prefix.
  int i = 1, j = 1;
  // {2, 1, 5} against {4, 1, 5, 1, 7}: the first components agree, i becomes 3 and passes a[0] =
  // 2, and the loop ends in a conflict. Against {2, 1, 6} the bytes differ and there is none.
  while (i <= a[0] && j <= b[0]) {
    int lengthA = a[i], lengthB = b[j];
    if (lengthA != lengthB) return false;
    // A component that claims more bytes than its name holds compares what is there.
    if (i + lengthA > a[0] || j + lengthB > b[0]) {
      // In {3, 5, 1, 2} the component claims 5 bytes, but restA is 3 - 1 = 2; the other name must
      // have the same two bytes left to match.
      int restA = a[0] - i, restB = b[0] - j;
      return restA == restB && std::memcmp(a + i + 1, b + j + 1, size_t(restA)) == 0;
    }
    if (std::memcmp(a + i + 1, b + j + 1, size_t(lengthA)) != 0) return false;
    i += lengthA + 1;
    j += lengthB + 1;
  }
  return true;
}

const unsigned char* LockOwnerName(const LockContext* context) {
  return context->owner != nullptr ? context->owner->userName : HostUserName;
}

namespace {

constexpr int kModeOffset = 4;
constexpr int kNameOffset = 6;

// The request's lock as an entry; names longer than an entry holds were refused before.
LockEntry EntryOfRequest(const unsigned char* request) {
  LockEntry entry{};
  entry.mode = request[kModeOffset];
  entry.unused = request[kModeOffset + 1];
  int length = request[kNameOffset];
  if (length > kLockNameMax) length = kLockNameMax;
  std::memcpy(entry.name, request + kNameOffset, size_t(length) + 1);
  // The copy brought along the request's length byte, which may exceed 32, so it is set to the
  // bytes really copied.
  entry.name[0] = uint8_t(length);
  return entry;
}

// Comparing mainFile and not the record pointers makes separate FileRecords with the same main
// file count as one file.
Boolean SameFile(const LockContext* context) {
  return context->file != nullptr && CurrentFileRecord != nullptr &&
         context->file->mainFile == CurrentFileRecord->mainFile;
}

// The first context of the list holding a lock that conflicts with wanted.
const LockContext* FindConflict(const LockContext* list, const LockEntry& wanted, bool change) {
  for (const LockContext* context = list; context != nullptr; context = context->next) {
    if (!SameFile(context)) continue;
    // A mode change skips the requester's own locks, or its update lock would block its own step
    // to exclusive. For a new lock they do count.
    if (change && context == CurrentLockContext) continue;
    for (const LockEntry& held : context->entries)
      if (LocksConflict(&wanted, &held)) return context;
  }
  return nullptr;
}

// The reply is at least 1 byte long, so even an empty user name cannot pass for the length 0 of a
// grant.
void ReplyName(unsigned char* request, int16_t* length, const unsigned char* name) {
  int n = name[0] > kGuestNameMax ? kGuestNameMax : name[0];
  std::memmove(request + 1, name + 1, size_t(n));
  request[0] = uint8_t(n);
  *length = int16_t(n + 1);
}

// Compares the whole name, length byte included; the prefix rule of LocksConflict does not apply
// here.
LockEntry* FindOwnEntry(const unsigned char* name) {
  if (CurrentLockContext == nullptr) return nullptr;
  for (LockEntry& entry : CurrentLockContext->entries)
    if (entry.name[0] != 0 && std::memcmp(entry.name, name, size_t(name[0]) + 1) == 0)
      return &entry;
  return nullptr;
}

LockEntry* FindFreeEntry() {
  if (CurrentLockContext == nullptr) return nullptr;
  for (LockEntry& entry : CurrentLockContext->entries)
    if (entry.name[0] == 0) return &entry;
  return nullptr;
}

}  // namespace

void GrantLock(int16_t* length, Boolean change, unsigned char* request) {
  *length = 0;
  LockEntry wanted = EntryOfRequest(request);
  const LockContext* holder = FindConflict(LocalLockContexts, wanted, change);
  for (GuestSession* guest = GuestSessionList; holder == nullptr && guest != nullptr;
       guest = guest->next)
    holder = FindConflict(guest->lockContexts, wanted, change);
  if (holder != nullptr) {
    ReplyName(request, length, LockOwnerName(holder));
    return;
  }
  // A change overwrites the entry of exactly that name and uses no second one; if the requester
  // holds no such lock, it is refused below just like a full table.
  LockEntry* entry = change ? FindOwnEntry(wanted.name) : FindFreeEntry();
  if (entry == nullptr) {
    // Nothing to record it in: report the requester as holder, so that a lock reported
    // granted is always a lock recorded.
    if (CurrentLockContext != nullptr)
      ReplyName(request, length, LockOwnerName(CurrentLockContext));
    else
      ReplyName(request, length, HostUserName);
    return;
  }
  *entry = wanted;
}

Boolean ReleaseLock(LockEntry* entry) {
  LockEntry* own = FindOwnEntry(entry->name);
  if (own == nullptr) return false;
  // Read out first, because emptying the entry wipes the mode.
  entry->mode = own->mode;
  *own = LockEntry{};
  return true;
}

// Unlike GrantLock this searches for no conflict, so that is left to the caller; a key longer than
// 32 bytes is turned down too.
Boolean AddLockEntry(const unsigned char* key, uint8_t mode) {
  if (key[0] > kLockNameMax) return false;
  LockEntry* entry = FindFreeEntry();
  if (entry == nullptr) return false;
  *entry = LockEntry{};
  entry->mode = mode;
  std::memcpy(entry->name, key, size_t(key[0]) + 1);
  return true;
}

void SplitLastComponent(const unsigned char* key, unsigned char* head, unsigned char* last) {
  unsigned char copy[256];  // head or last may be the key itself
  std::memcpy(copy, key, size_t(key[0]) + 1);
  // For {5, 1, 5, 2, 7, 8} start moves from 1 to 3 to 6 and lastStart ends at 3, so head becomes
  // {2, 1, 5} and last {3, 2, 7, 8}.
  int start = 1, lastStart = 0;
  while (start <= copy[0]) {
    lastStart = start;
    start += copy[start] + 1;
  }
  if (lastStart == 0) lastStart = 1;  // empty key: both parts empty
  int headLength = lastStart - 1;
  int lastLength = copy[0] - headLength;  // a component running past the end is cut there
  std::memcpy(head + 1, copy + 1, size_t(headLength));
  head[0] = uint8_t(headLength);
  std::memcpy(last + 1, copy + lastStart, size_t(lastLength));
  last[0] = uint8_t(lastLength);
}
