// The record layer's found-set operations and deletions that the record commands call,
// declared here until the record layer has them (the program: shell/pending_stand_ins.cpp;
// browse/tests/record_moves_test.cpp records them).
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// Deletes the current record or request; 200 without the delete right or on a read-only
// file; 101 for a record not yet stored.
ErrorNumber DeleteRecordOrRequest(RecordCursor* cursor);
// Deletes every record of a list, counting those other users hold; 200 without the delete
// right or on a read-only file.
ErrorNumber DeleteRecordList(FileRecord* file, const unsigned char* listKey, int32_t* inUse);
// Omits count records from the current one out of the found set.
void OmitRecords(RecordCursor* cursor, int32_t count);
// The found set becomes the records of the file that are not in it.
void ComplementFoundSet(const unsigned char* foundSetKey, const unsigned char* allRecordsKey,
                        FileRecord* file, FileRecord* allFile);
// Sets, clears or toggles the Omit marker of the current find request.
void SetRequestOmitFlag(RecordCursor* request, Boolean toggle, Boolean omit);
// The field criteria of the current find request.
int16_t CountRequestCriteria(RecordCursor* request);
// The file's stored lists of related records are deleted (rebuilt on demand).
void FlushRelatedLists(FileRecord* file);
// The find over the file's requests, leaving the matching records in the found-set list;
// 400 when no request has a valid criterion, 1 when cancelled.
ErrorNumber RunFindIntoList(FileRecord* file, const unsigned char* foundSetKey,
                            const unsigned char* requestsKey);
// The window's list back in creation order.
void Unsort(FileRecord* file);
// Cursors of the file on a list forget their cached numbers and counts.
void ResetListCursorCounts(FileRecord* file, const unsigned char* listKey);
// The stored found-set list is deleted.
void DeleteFoundSetList(FileRecord* file);
