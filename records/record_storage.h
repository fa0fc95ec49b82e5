// Where records and find requests are stored, reading them (with the cache of record copies
// a guest or a user of a shared file keeps), writing them back, and creating them.
//
// A record is the level {5} + record id of the database store: one entry per non-empty field
// value and the modification count {252}. Copies live under the same key in the record-list
// store (cache) and the temporary store (the working copy of an edit session). A find request
// is the level below its list entry; an entry {0} there marks an omit request.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// Copies counted above this make the next copy flush the cache first.
constexpr int16_t kRecordCacheLimit = 150;

// Binds pointer (kNoFileNumber: only tests) to the level of the cursor's current record,
// copying it from the database into the working store when it is not there; with copy the
// copy is made without looking first. True when the level exists.
Boolean LocateRecordLevel(RecordCursor* cursor, FileNumber pointer, Boolean copy);
// Empties the file's cache of record copies as far as no cursor needs them.
void FlushRecordCache(FileRecord* file);
// Writes back the current record at the end of its edit session.
void CommitRecord(RecordCursor* cursor);
// 0 or an error: 200 no create privilege or a read-only file, -1 no free cursor for a
// duplicate. The new record (request) becomes current inside an open edit session; with
// commit the session is ended at once.
int16_t NewRecordOrRequest(RecordCursor* cursor, Boolean duplicate, Boolean commit);
// For a related cursor on a portal's empty new row: creates the related record, which
// becomes current inside an open edit session; 0, 407, 510, 200, 2.
int16_t CreateRelatedRecord(RecordCursor* cursor);
// Deletes the cursor's current find request, or its record with the cascade through
// relationships (the session reverted first). 0; 101 no current record; 200 no delete
// privilege or a read-only file; 301 another user holds the record (it stays); or the
// delete command's error (DeleteRecordList).
int16_t DeleteRecordOrRequest(RecordCursor* cursor);
// Copies every field entry of the source record into the destination record.
void CopyRecordData(RecordCursor* source, RecordCursor* destination);
Boolean RequestIsOmit(RecordCursor* cursor);
void SetRequestOmit(RecordCursor* cursor, Boolean toggle, Boolean omit);
// The filled fields of the cursor's current find request (its omit marker not counted).
int16_t CountRequestCriteria(RecordCursor* cursor);
// Host side of a new record id (file command 30): creates the record's level {5} + id in
// store and lists the id in the all-records list {13}. The adapter has the shape of the
// locked-item services (locked_items.h).
void HostRegisterNewRecord(const unsigned char* recordId, FileNumber store);
void RegisterNewRecordService(FileNumber store, const unsigned char* recordId);
// The modification count of a record level ({252}: 5 bytes, the count big-endian in the last
// two); 0 when the entry is missing.
uint16_t RecordModificationCount(FileNumber recordLevel);
