// The structure catalog's indexes beside the fields' own levels: the user's field order
// {3}{3} (word keys from 1, value the field key), the type index {3}{2}{t} (a marker per field,
// t by kind and type), the container markers {3}{15} of the database store and the field
// count {3}{4}; their repair, and the file record's presence flags.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Adding appends the field after the last order entry; removing deletes its first entry.
void UpdateFieldOrderList(FileNumber store, Boolean add, ConstStr255Param fieldKey);
// Files or unfiles the field's marker in typeIndex (a number at {3}{2}); a container field
// also gets its {3}{15} marker and, when added, sets the file's container flags.
void UpdateFieldTypeIndex(Boolean add, ConstStr255Param fieldKey, FileNumber typeIndex,
                          FileRecord* file);
// A field's order entry and type-index entry, added or removed together.
void UpdateFieldIndexes(Boolean add, ConstStr255Param fieldKey, FileRecord* file);
// The key the next new field will receive (the counter of {3} is not advanced); false (key
// empty) when the stored counter is damaged.
Boolean PeekNextFieldKey(FileNumber store, StringPtr key);
// The last field key handed out (empty when none was).
void LastFieldKey(FileNumber store, StringPtr key);
// Adds delta to the stored field count {3}{4}.
void AdjustFieldCount(FileNumber store, int32_t delta);
// The field's value index level {1} + field key, made anew with its empty-key marker.
void CreateFieldIndexLevel(FileNumber store, ConstStr255Param fieldKey);
// When a window is made: rebuilds the order list, the type index and the count when one of
// them is missing. False only when something is missing and the file may not be written.
Boolean RepairFieldIndexes(FileRecord* file);
// Sets the presence flags of the file record from its stores.
void UpdateStructureFlags(FileRecord* file);

// The definitions cursor: a file number at the file's field levels {3}{5} in the store
// definitions are read from. One number is kept and re-pointed; a nested use while it is out
// gets a number of its own. False (no number) when the file has no field levels.
Boolean OpenFieldDefinitionsCursor(FileRecord* file, FileNumber* cursor);
// The kept number is only marked free; any other is freed.
void ReleaseFieldDefinitionsCursor(FileNumber cursor);
// Forgets the file the kept number serves and closes it.
void DropFieldDefinitionsCursor();
// Before a store closes: the kept number lets go of it.
void ForgetDefinitionsCursorOfStore(FileNumber store);
// A field's own level through the definitions cursor; false when missing.
Boolean FindFieldLevelCached(FileRecord* file, ConstStr255Param fieldKey, FileNumber level);
// When a file's record layer is set up: the cursor dropped, the presence flags read again.
void RefreshStructureFlags(FileRecord* file);
// When it is torn down: the cursor dropped and the engine's cached definitions flushed.
void FlushStructureCaches(FileRecord* file);
