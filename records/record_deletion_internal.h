// What the collecting and the deleting halves of a delete command share.
#pragma once

#include "record_deletion.h"

// The level {202} of the collection lists.
const unsigned char* CollectionListsKey();
// Collects the records of the list (and, when the file's relationships delete related records,
// the cascade) into the file's to-delete list; the state's remaining count grows by each.
void CollectRecordsToDelete(DeleteState* state, const unsigned char* listKey, FileRecord* file);
