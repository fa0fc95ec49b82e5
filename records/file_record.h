// The members of an open file's record that the record layer, the dispatcher, the locks and
// the host side of the guest protocol use. The application shell owns the full record (its
// open-file table) and will extend this one; these members keep their names and widths there.
#pragma once

#include <cstdint>

#include "file_number.h"
#include "tb_types.h"

struct LockContext;

constexpr int kGuestSlotCount = 32;
constexpr int16_t kFileLockNotHeld = -1;
constexpr uint16_t kPendingDeferredDeletions = 0x20;

struct FileRecord {
  // The five stores of the file; databaseStore kNoFileNumber marks a free slot.
  FileNumber databaseStore;
  FileNumber definitionsStore;
  FileNumber temporaryStore;
  FileNumber recordListStore;
  FileNumber foundSetStore;
  uint8_t readOnly;  // non-zero: opened read-only, or damaged
  uint8_t shared;    // non-zero while the file is multi-user
  uint16_t definitionState;
  uint16_t pendingWork;  // kPendingDeferredDeletions: the deferred-deletion list is not empty
  // Host side: the lock contexts of the guests that have the file open.
  LockContext* guestSlots[kGuestSlotCount];
  LockContext* localLockContext;  // the local user's; nil for a file opened from a host
  int16_t fileLockCount;          // nesting count of the file lock
  int16_t fileLockLevel;          // count at which the file lock was taken; kFileLockNotHeld
};

// Placement of a file's stores.
Boolean FileIsLocal(const FileRecord* file);
Boolean FileIsGuest(const FileRecord* file);
Boolean FileIsGuestOfFlaggedHost(const FileRecord* file);
Boolean FileHasUserStore(const FileRecord* file);
