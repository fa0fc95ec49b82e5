// Found set operations: finding into a list, omitting, showing the omitted records, copying a
// list, sorting and unsorting, and taking a record out of what the window shows. The find,
// the sort keys and the order tree are calc's and order_tree.h's; these keep the file's
// counts, its sort state and the positions of its cursors right around them.
//
// Lists: {13} all records (the user-state store), {7} the found set (the found-set store,
// settingsWriteStore), every other list in the temporary store. The order tree of a sorted
// list lies under {8} of the found-set store.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

constexpr int16_t kSortProgressDialog = 280;
constexpr int16_t kOmitProgressDialog = 281;
constexpr ErrorNumber kNoSortFieldAccess = 204;

// Drops the file's related lists, makes the result list anew in store and runs the requests
// of the request list into it; cursors on the result list forget their positions. 0 (also
// for an empty result), 1 cancelled, 400 no request had a criterion or one could not be
// evaluated; -1 when the request list is missing (the result list is then empty).
ErrorNumber RunFindIntoList(FileRecord* file, FileNumber store, const unsigned char* requestListKey,
                            const unsigned char* resultListKey);
// Omits count records from the cursor's current record on. A window showing all records gets
// a found set first. Asking for more than the list holds ends early; Stop keeps what was
// omitted so far. A list left empty leaves the cursor without a current record.
void OmitRecords(RecordCursor* cursor, int32_t count);
// found set := all records not in the found set; a missing or empty found set becomes all
// records. The lists are file's; sourceFile is the file whose command asked (it may be file).
void ShowOmittedList(FileRecord* sourceFile, FileRecord* file, const unsigned char* allRecordsKey,
                     const unsigned char* foundSetKey);
// The destination list becomes a copy of the source list's ids, each in its own store.
void CopyRecordList(FileRecord* sourceFile, FileRecord* file, const unsigned char* sourceListKey,
                    const unsigned char* destinationListKey);
// Sorts one of the three standard lists by the sort order under sortOrderKey of the
// found-set store. 0 (also when the list is empty or not a standard one), 404 a field or
// relationship of the order is missing or the order is, 204 no access to one of its fields
// (the file is then unsorted and untouched), or the sort's own error (the file is unsorted).
ErrorNumber SortRecords(FileRecord* file, const unsigned char* listKey, const unsigned char* sortOrderKey);
// Drops the file's sort: the order tree goes, and a sorted file's cursors on listKey (nil:
// every list) forget their positions.
void Unsort(FileRecord* file, const unsigned char* listKey);
// 0; 404 when the order, one of its fields or a relationship it goes through is missing (or
// leads to a file that cannot be opened); 204 when the user may not see one of its fields.
ErrorNumber CheckSortFields(FileRecord* file, const unsigned char* sortOrderKey);
// After a record left the found set: the window's record cursor steps off it, or (when it
// was elsewhere and sortedInFoundSet) its entry leaves the order tree; a tree that cannot be
// read unsorts the window's list.
void RemoveFromFoundSet(FileRecord* file, const unsigned char* recordId, Boolean sortedInFoundSet,
                        Boolean redraw);
