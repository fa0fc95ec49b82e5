// Editing the stored passwords and groups of a file: what the Define Passwords and Define
// Groups dialogs write. Every routine works on the database store the file was opened
// with; the callers hold the locks (or the file alone) the dialogs need.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "password_records.h"
#include "tb_types.h"

struct FileRecord;

// The password text of the item the number walks, decoded, and its word; false (text
// empty) when the item has no record. The caller wipes text after use.
Boolean ReadPasswordItemText(FileRecord* file, FileNumber item, Str255 text, PrivilegeWord* word);
// True when no item of the password level other than exceptKey (nil: none) holds text,
// letter case ignored (diacritical marks count).
Boolean PasswordTextUnique(FileRecord* file, ConstStr255Param text, const unsigned char* exceptKey);
// A new password item under the next serial key of (23)(5): its record, and, when groups
// exist, the empty group marker (a group level that names no group). key receives the
// item's key. The check value is written again.
Boolean AddPasswordItem(FileRecord* file, ConstStr255Param text, PrivilegeWord word,
                        unsigned char* key);
// The item's record encoded again (a fresh salt); its groups stay. The check value follows.
Boolean ReplacePasswordItem(FileRecord* file, const unsigned char* key, ConstStr255Param text,
                            PrivilegeWord word);
// The item and its group level go; the check value follows.
void DeletePasswordItem(FileRecord* file, const unsigned char* key);

// What a set of passwords needs before Define Passwords may close.
enum PasswordSetState : uint8_t {
  kPasswordSetValid,          // no passwords, or a blank one with the entire file
  kPasswordSetNoEntireFile,   // passwords, none with the entire file (error 3450)
  kPasswordSetConfirm,        // the user must show a password with the entire file
};
PasswordSetState CheckPasswordSet(FileRecord* file);

// Groups, below (23)(14)(5): key -> name.
Boolean GroupsExist(FileNumber databaseStore);
// True when no group other than exceptKey (nil: none) has the name, letter case ignored.
Boolean GroupNameUnique(FileNumber databaseStore, ConstStr255Param name,
                        const unsigned char* exceptKey);
// A new group: every field and layout grants it access; the first group takes every
// existing password as a member. key receives its key.
Boolean AddGroup(FileNumber databaseStore, ConstStr255Param name, unsigned char* key);
Boolean RenameGroup(FileNumber databaseStore, const unsigned char* key, ConstStr255Param name);
// The group goes, and with it every grant and membership naming it; with the last group
// every group level goes, so that everything is open to everybody again.
void DeleteGroup(FileNumber databaseStore, const unsigned char* key);
