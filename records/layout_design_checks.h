// What the host asks of a guest before it changes a served file's layouts for it: the right
// to design layouts and, for a layout's published copy, that layout's edit lock. A guest's
// program checks the same before it asks; the host does not take its word for it.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

// The name of a layout's edit lock: the path of the layout's level, kind 4, kind 5 and the
// layout key, as the host names the lock of a layout it makes; releasing it exclusive tells
// the other users that the layout changed. name has room for kLayoutEditLockNameSize bytes;
// the layout code and the host build it alike.
constexpr int kLayoutEditLockNameSize = 16;
void LayoutEditLockName(const unsigned char* key, unsigned char* name);

// True when the number addresses the level below path (one key) at the root of the current
// file's main store (empty path: the root itself), whatever its position there.
Boolean AddressesMainLevel(FileNumber fileNumber, const unsigned char* path);

// True when the requester may design layouts: a guest by the privileges its password gave
// at the open; the host's own user always (its windows check for it).
Boolean RequesterMayDesignLayouts();

// Command 30: false when levelName names a level (the layouts class: a new layout's key)
// and the requester may not design layouts; it gets no key. Record ids are anyone's.
Boolean MayTakeNewLockedId(const unsigned char* levelName);

// Command 31: false when the requester may not design layouts.
Boolean MayDeleteLayout();

// Command 26: false when unpacking key into the level of fileNumber would replace a layout's
// level for a guest that may not design layouts or does not hold that layout's edit lock in
// update or exclusive mode, or would replace the layouts level as a whole for any guest.
Boolean MayUnpackLevel(FileNumber fileNumber, const unsigned char* key);
