// Sharing a file open here with guests: Single User or Multi-User, the wait for its guests
// before a command that needs the only user, and the list of who has it open.
#pragma once

#include <cstdint>

#include "file_record.h"
#include "list_control.h"
#include "open_files.h"

// The sharing the file's window settings keep (their single-user bit), for a file being
// opened.
void SetFileSharing(FileRecord* file);
// The guests that have a file open locally (0 for any other file); with a list, its rows
// become the guests' user names.
void ListFileGuests(FileRecord* file, int16_t* count, ListHandle list);
