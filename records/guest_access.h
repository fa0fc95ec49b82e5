// What the host lets a guest do with a file it serves: the guest's password is checked here
// against the host's own records (a guest's self-declared name decides nothing), and the
// privilege word found is applied to every command the host serves that guest.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "password_records.h"
#include "tb_types.h"

struct FileRecord;

// A wrong password: the open reply's result.
constexpr int16_t kOpenPasswordRefused = -5000;

// The privileges the password gives on file: everything when the file has no passwords.
// False when the file has passwords and none matches (letter case ignored).
Boolean CheckGuestPassword(FileRecord* file, ConstStr255Param password, PrivilegeWord* word);

// True when word allows any change to the file's store; a guest without one gets its
// numbers read-only, so that no command can write the file for it.
Boolean PrivilegesAllowWriting(PrivilegeWord word);

// True when the guest's command would read or write the file's password and group records
// (the passwords class below the root) or pack the whole root that holds them: the host
// answers it as if they did not exist. request: the checked request of command.
Boolean TouchesPasswordClass(const unsigned char* request, uint8_t command, FileNumber fileNumber);
// Rights finer than writing at all, for a guest's number that may be written: deleting a
// record under its lock (46) without the right to delete records is answered as refused,
// and a new record id (30) without the right to create records is not given. True when
// the command was answered here.
Boolean HandleRecordRights(unsigned char* request, uint8_t command, int16_t* length);
// For a guest's read-only number, the commands that change the store by routes of their
// own: true when the command is handled here (*served false: refused, the session ends;
// deletions under a lock are answered as refused). For a number that may be written, the
// record rights above (*served true).
Boolean HandleReadOnlyWrite(unsigned char* request, uint8_t command, FileNumber fileNumber,
                            int16_t* length, Boolean* served);
// The reply given instead: what the command answers for a missing key or level.
void ReplyAsMissing(unsigned char* request, uint8_t command, int16_t* length);
