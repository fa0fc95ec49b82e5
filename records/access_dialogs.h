// The dialogs in which a user with the entire file edits passwords, groups and the access
// of groups to layouts and fields: Define Passwords (24457), Define Groups (7629) and the
// access overview (26318). The stored records are those of password_items.h.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kDefinePasswordsDialog = 24457;
constexpr int16_t kDefineGroupsDialog = 7629;
constexpr int16_t kAccessOverviewDialog = 26318;

// Modes of DefineAccessDialogs and the dialogs' next mode (0: none).
constexpr int16_t kDefineGroupsMode = 1;
constexpr int16_t kDefinePasswordsMode = 2;

// Anchor kinds of the overview.
constexpr int16_t kAnchorNone = 0, kAnchorGroup = 1, kAnchorPassword = 2, kAnchorLayout = 3,
                  kAnchorField = 4;

// Runs Define Groups or Define Passwords, then whichever the dialog asks for next.
void DefineAccessDialogs(FileRecord* file, int16_t mode);
// The next mode: kDefineGroupsMode when the user chose Groups and the password set is valid.
int16_t DefinePasswordsDialog(FileRecord* file);
// The next mode: kDefinePasswordsMode when the user chose Passwords.
int16_t DefineGroupsDialog(FileRecord* file);
// The overview, with the item anchorKey (a group or a password key; nil or empty: none)
// selected first.
void AccessPrivilegesDialog(FileRecord* file, int16_t anchorKind, const unsigned char* anchorKey,
                            Boolean fromDefineDialog);
// The Define Passwords rule before it may close: true when the set lets somebody reach the
// entire file (confirmed by the user with such a password, which becomes the file's).
Boolean ValidatePasswordSet(FileRecord* file);
