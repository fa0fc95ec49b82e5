// Shared-file locks, requester side: each routine sends one lock command through
// SendFileCommand, so the host (this program itself for a local file) decides.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "file_record.h"
#include "tb_types.h"

// True when granted; otherwise the holder's user name is in LockHolderName.
Boolean TryLockName(FileNumber fileNumber, const unsigned char* name, uint8_t mode);
Boolean TryChangeLockMode(FileNumber fileNumber, const unsigned char* name, uint8_t mode);
// Wait, however long it takes, until granted.
void LockNameWait(FileNumber fileNumber, const unsigned char* name, uint8_t mode);
void ChangeLockModeWait(FileNumber fileNumber, const unsigned char* name, uint8_t mode);
// Sends command until the lock is granted: waits 6 ticks after the first refusal, 6 more
// after each further one, at most 300, yielding to the network while it waits.
void LockNameRetry(FileNumber fileNumber, const unsigned char* name, uint8_t mode, uint8_t command);

void UnlockName(FileNumber fileNumber, const unsigned char* name);
void UnlockNameNotify(FileNumber fileNumber, const unsigned char* name);
void UnlockWithChangeNotice(FileNumber fileNumber, const unsigned char* name, uint8_t flag);
// The host's next serial key of the level (or of levelName), locked in update mode; an empty
// newKey when the host made none. secondName may be nil.
void NewLockedId(FileNumber fileNumber, const unsigned char* levelName, unsigned char* newKey,
                 const unsigned char* secondName);
Boolean DeleteLayoutUnderLock(FileNumber fileNumber, const unsigned char* name);
Boolean DeleteLockedRecord(FileNumber fileNumber, const unsigned char* name, uint8_t flag);
void SendNotice(FileNumber fileNumber, uint8_t type, const unsigned char* text);

// The nested file lock (the kind-61 name in the file's database store).
void EnterFileLockShared(FileRecord* file, Boolean take);
void EnterFileLockExclusive(FileRecord* file, Boolean take);
void LeaveFileLock(FileRecord* file);

// The index-update lock (the kind-1 name): taken (waiting) in mode, or released. Nothing
// for a file on a host that locks its indexes itself (its open reply carried the extra
// word).
void SetIndexLock(FileNumber fileNumber, Boolean take, uint8_t mode);

// The clock the retry waits on: TickCount unless a test installs its own (nil restores it).
typedef uint32_t (*LockClockProc)();
void SetLockClock(LockClockProc clock);
