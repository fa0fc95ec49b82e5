// Related record lists: the ids of the records of a related file that match a parent
// record through a relationship, kept as the level {15} + parent record id + relationship id
// in the parent file's temporary store.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FieldRef;
struct FileRecord;
struct RecordCursor;

// The first id of the related cursor's list, built when it is missing: 0, 3000 (none), 407
// (the parent's match field is missing), 202 (no access to the related match field).
int16_t FindRelatedRecords(RecordCursor* related, ConstStr255Param parentMatchKey,
                           ConstStr255Param relatedMatchKey, StringPtr firstId);
// Builds one related list in listStore under listKey (a key path), each line of the parent's
// match value matched on its own; 0 with its first id, 3000 (none), 202.
int16_t BuildRelatedList(RecordCursor* parent, FieldRef* parentMatchField, FileNumber listStore,
                         ConstStr255Param listKey, FileRecord* relatedFile,
                         ConstStr255Param relatedMatchField, StringPtr firstId);
// True when the record is in the parent's current record's list through the relationship.
Boolean RecordInRelatedList(RecordCursor* record, RecordCursor* parent,
                            ConstStr255Param relationshipId);
// Drops related lists of the file: through one relationship (nil: all), of the cursor's
// record (nil: of every record), for every parent record with allParents.
void FlushRelatedList(FileRecord* file, ConstStr255Param relationshipId, RecordCursor* cursor,
                      Boolean allParents);
// Drops every related list of the file that no cursor walks (all of {15} at once when
// nothing is in use) and restarts the count of lists built.
void FlushRelatedLists(FileRecord* file);
// The cursors walking lists of the file through the relationship (nil: any) of the parent
// record (nil: any). With check: false when there is one. Without: each forgets its position.
Boolean RelatedListsInUse(FileRecord* file, ConstStr255Param relationshipId,
                          ConstStr255Param parentRecordId, Boolean check);
