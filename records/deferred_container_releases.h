// Uses of container items that a record's edit no longer names but a revert would put back:
// the field held them when the edit began, so their release waits for the commit. Released
// at once, the last use would delete the item, and a revert would leave the record naming a
// picture that is gone.
#pragma once

#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// The field at storageKey of the cursor's record held itemKey (of holder) when the edit
// began and now names another item.
void DeferContainerRelease(RecordCursor* cursor, FileRecord* holder, ConstStr255Param storageKey,
                           ConstStr255Param itemKey);
// At commit: the deferred uses go.
void ApplyDeferredContainerReleases(RecordCursor* cursor);
// At revert: the values come back with their uses; storageKey nil for the whole record.
void DropDeferredContainerReleases(RecordCursor* cursor, ConstStr255Param storageKey);
