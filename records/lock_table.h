// Shared-file locks, host side: one LockContext per user per open file, five named locks in
// each, and the rule that decides which locks conflict. Every lock request, local or from
// a guest, is decided here, on the host's single thread, in the order requests arrive.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "file_record.h"
#include "password_records.h"
#include "tb_types.h"

struct GuestAccess;
struct GuestSession;

enum LockMode : uint8_t { kLockShared = 0, kLockUpdate = 1, kLockExclusive = 2 };

constexpr int kLockNameMax = 32;  // longest lock name a LockEntry holds
constexpr int kLockEntryCount = 5;

struct LockEntry {
  uint8_t mode;  // LockMode
  uint8_t unused;
  unsigned char name[kLockNameMax + 1];  // Str255 form; empty marks a free entry
};
static_assert(sizeof(LockEntry) == 35, "a lock entry is 35 bytes");

struct LockContext {
  LockContext* next;
  GuestSession* owner;  // nil for the host's own user
  FileRecord* file;
  LockEntry entries[kLockEntryCount];
  // Bulk transfers (pack and unpack chunks) in progress.
  int16_t packContinuation;
  FileNumber bulkCursor;  // kNoFileNumber when none
  int16_t bulkStoreId;
  int16_t unpackContinuation;
  FileNumber fileNumber;  // the number the owner holds for the file (notice address)
  // What the owner's password allows, as the host found it at the open (everything for the
  // host's own user); the host's handlers check a guest's rights against it.
  PrivilegeWord privileges;
  // For a guest: the fields and layouts its password withholds (guest_access.h); nil when
  // none are.
  GuestAccess* access;
};

// Lock synchronization errors (FatalFileError shows alert 813 and the program continues).
constexpr int32_t kLockNotHeldError = 10001;
constexpr int32_t kLockTableFullError = 10002;

// The local user's contexts, one per file it opened.
extern LockContext* LocalLockContexts;
// The requester's context and file while a command runs (set by FindLockContext).
extern LockContext* CurrentLockContext;
extern FileRecord* CurrentFileRecord;
// The user name reported by the last refused lock (at most 32 characters).
extern Str255 LockHolderName;
// The host's network user name; holder name of the host's own user's locks.
extern Str255 HostUserName;

// Allocates a context, links it at the head of the list and returns it (InitLockContext
// sets its contents, with every privilege); nil when memory runs out.
LockContext* NewLockContext(LockContext** list);
void InitLockContext(LockContext* context, FileRecord* file, GuestSession* owner,
                     FileNumber fileNumber);
// Unlinks and frees the context; nothing happens when it is not in the list.
void DisposeLockContext(LockContext** list, LockContext* context);
// Frees every context of the list, first clearing the guest slots of their files that
// refer to them. The list is empty afterwards.
void DisposeLockContexts(LockContext** list);

// True when the two locks conflict: both names non-empty, a mode exclusive or both update,
// and one name a component-wise prefix of the other (equal names included).
Boolean LocksConflict(const LockEntry* requested, const LockEntry* held);

// Host handlers; the requester's context and file are current. request points at the
// lock request (mode at offset 4, name at 6) of a FileRequest, length its reply length.
// A conflict, or a new lock with all five entries in use, replies the holder's user name
// (for a full table: the requester's own); length 0 means granted and recorded.
void GrantLock(int16_t* length, Boolean change, unsigned char* request);
// Frees the requester's lock of the entry's name; its mode comes back in entry->mode.
// False when the requester holds no such lock.
Boolean ReleaseLock(LockEntry* entry);
// Records a lock of mode on key in the first free entry; false when all five are in use.
Boolean AddLockEntry(const unsigned char* key, uint8_t mode);
// head := key without its last component; last := the last component as a one-component
// key. An empty key gives two empty keys.
void SplitLastComponent(const unsigned char* key, unsigned char* head, unsigned char* last);

// The user name of a context's owner: the guest's, or the host's network user name.
const unsigned char* LockOwnerName(const LockContext* context);
