// The current password's access to a window's layout and to the fields its objects show.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// With recheckFields the field objects' access bits are set again; then the window's
// kLayoutHidden (no access to the layout) and kLayoutReadOnly flags follow GetLayoutAccess.
void CheckLayoutAccess(FileRecord* file, Boolean recheckFields);
// The access bits (kFieldNoAccess, kFieldReadOnly) of every field object of the slot that
// shows a field of the file itself; related objects get theirs when their field is resolved.
// The objects are saved when the file keeps per-user state in its own store.
void SetFieldObjectAccess(int16_t slot, FileRecord* file);
