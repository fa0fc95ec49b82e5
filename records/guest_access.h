// What the host lets a guest do with a file it serves: the guest's password is checked here
// against the host's own records (a guest's self-declared name decides nothing), and the
// privilege word found, with the field and layout access its groups give, is applied to
// every command the host serves that guest.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "password_records.h"
#include "tb_types.h"

struct FileRecord;
struct GuestAccess;
struct LockContext;

// A wrong password: the open reply's result.
constexpr int16_t kOpenPasswordRefused = -5000;

// The privileges the password gives on file: everything when the file has no passwords.
// False when the file has passwords and none matches (letter case ignored).
Boolean CheckGuestPassword(FileRecord* file, ConstStr255Param password, PrivilegeWord* word);
// As CheckGuestPassword; itemKey receives the matching password item's key (empty for a file
// without passwords).
Boolean CheckGuestPasswordItem(FileRecord* file, ConstStr255Param password, PrivilegeWord* word,
                               unsigned char* itemKey);

// What a guest may see and change of each field and layout, worked out at its open from its
// password item's groups on the host's own records (the groups never leave the host), and
// the classes its privilege word gives no right to design. Nil for the entire file.
GuestAccess* WorkOutGuestAccess(FileRecord* file, const unsigned char* itemKey, PrivilegeWord word);
// Frees what WorkOutGuestAccess gave the context (its lock context is going).
void ForgetGuestAccess(LockContext* context);
// The guest's number handed out at the open addresses the root of the file's store.
void NoteGuestRoot(FileNumber fileNumber);
// A number newly the requester's addresses nothing withheld until a command places it.
void ForgetGuestLevel(FileNumber fileNumber);

// A command of a guest that has fields or layouts withheld, before it runs: what reaches a
// hidden field's or layout's values (gets, steps, finds, index levels, packs, its stored
// container values, summaries, a layout's name and place, commands 37 and 38) is answered
// as missing or as if the layout did not exist, and writes of what the guest may not change
// (design included, by the privilege word) are refused. True when answered here. *served
// false: refused outright (the session ends).
Boolean HandleWithheldAccess(unsigned char* request, uint8_t command, FileNumber fileNumber,
                             int16_t requestLength, int16_t* length, Boolean* served);
// After it ran: the levels the guest's numbers now address, followed from the request and its
// reply (request holds the reply; saved the request's first 262 bytes as sent).
void FollowGuestLevels(const unsigned char* saved, const unsigned char* reply, uint8_t command,
                       FileNumber fileNumber, int16_t length);
// A pack a guest with withheld fields or layouts asked for: the transfer's cursor (bulkId,
// already on the level to pack) is moved onto a copy of that level without what the guest
// may not see. False when the level may not be sent at all.
Boolean FilterGuestPack(FileNumber fileNumber, const unsigned char* key, int16_t bulkId);
// A transfer of the requester ended: its copies, if any, are deleted (an unpack not merged).
void EndGuestPack();
// A record sent back whole (an unpack of key into the records class fileNumber addresses) by
// a guest with hidden or read-only fields: the copy lacks what the guest never saw, so it is
// unpacked aside (bulkId placed on a level of the host's temporary store) and merged when
// complete. False when the unpack goes straight to the record.
Boolean RedirectGuestUnpack(FileNumber fileNumber, const unsigned char* key, int16_t bulkId);
// The last chunk of a redirected unpack arrived whole: the record takes what the guest may
// change from it (entries of other fields keep their values), and the copy goes.
void MergeGuestUnpack();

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
