// Record cursors: a position in one list of records (or find requests) of an open file, from
// a fixed pool of 161. A list is a level of empty marker records keyed by record id, in
// creation order; the window's record list of a sorted file is walked along the order tree
// under {8} of the found-set store instead.
//
// Lists and their stores: {13} all records (record-list store, count in FileRecord::
// recordCount), {7} the found set (found-set store, foundCount), {6}{5} the find requests
// (found-set store, requestCount); every other list lives in the temporary store.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordWalk;

constexpr int kRecordCursorPoolSize = 161;
constexpr int kCursorPointerCacheSize = 3;
constexpr int kMaxRecordIdLength = 7;
constexpr int kMaxListKeyLength = 15;
constexpr int kMaxRelationshipIdLength = 5;

// Pointer kinds of AcquireCursorPtr.
constexpr uint8_t kRecordLevelPtr = 0;
constexpr uint8_t kGlobalValuesPtr = 1;

struct RecordCursor {
  FileRecord* file;  // nil marks a free pool slot
  RecordCursor* parent;
  unsigned char relationshipId[kMaxRelationshipIdLength + 1];
  unsigned char recordId[kMaxRecordIdLength + 1];  // {0} when there is no current record
  unsigned char listKey[kMaxListKeyLength + 1];
  FileNumber listFileNumber;  // kNoFileNumber = none
  int32_t recordCount;        // 0 = not counted yet
  int32_t recordNumber;       // 1-based position in walk order; 0 = unknown
  int16_t breakLevel;         // order-tree level of the last sorted step's group change
  int16_t editNesting;
  uint8_t isRequests;
  uint8_t workingCopy;
  uint8_t modified;
  uint8_t isNew;
  uint8_t mayModify;
  uint8_t bulk;
  uint8_t interactive;
  uint8_t applyLookups;
  uint8_t deferDependents;
  uint8_t followUps;
  uint8_t relookupPending;
  uint8_t countsAsModification;
  int16_t relationshipOptions;  // bit value 2: related records may be created
  Handle savedTreePosition;     // order-tree position block, or nil
  RecordCursor* linkedCursor;
  RecordWalk* walks;
  RecordCursor* nextInFile;
};

struct RecordWalk {
  FileNumber listPointer;  // kNoFileNumber when the walk uses the order tree
  uint8_t treeCursor;      // order-tree slot 1 .. 5
  uint8_t sorted;
  uint8_t positioned;  // the current record was found in the list
  RecordWalk* enclosing;
};

// Start-up and shutdown of the pool and the shared pointer cache.
void InitRecordCursors();
void DisposeRecordCursors();
// Cursors in use; cached pointers handed out and not yet released.
int16_t RecordCursorsInUse();
int16_t CursorPointersHandedOut();
// Open edit sessions of the whole program (kept by the edit sessions).
extern int16_t OpenEditSessions;

// The no-record id {0}.
extern const unsigned char* NoRecordId;
// The store a list lives in.
FileNumber ListStoreFor(FileRecord* file, const unsigned char* listKey);
// True for the three lists whose counts the FileRecord keeps.
Boolean IsStandardList(const unsigned char* listKey);
// True when the cursor's list is walked along the order tree.
Boolean CursorWalksSorted(const RecordCursor* cursor);

// Opening and closing: false when the pool is full (nothing changed).
Boolean OpenFileCursor(FileRecord* file, const unsigned char* recordId, const unsigned char* listKey,
                       Boolean isRequests, RecordCursor** cursor);
// True even when the record number does not exist (the cursor then has no current record).
Boolean OpenCursorAtRecord(FileRecord* file, int32_t recordNumber, const unsigned char* listKey,
                           Boolean isRequests, RecordCursor** cursor);
Boolean CloneRecordCursor(RecordCursor* source, RecordCursor** cursor);
// As CloneRecordCursor, keeping the edit fields and flags of the source too.
Boolean CloneRecordCursorFull(RecordCursor* source, RecordCursor** cursor);
// 0; 103 empty or missing relationship; 1 related file not available; 2 pool full; 101 no
// related record or record number beyond them (the cursor is open then); errors of building
// the related list.
int16_t OpenRelatedCursor(RecordCursor* parent, const unsigned char* relationshipId,
                          int32_t recordNumber, RecordCursor** cursor);
void CloseRecordCursor(RecordCursor** cursor);

// Accessors.
FileRecord* GetCursorFile(const RecordCursor* cursor);
RecordCursor* GetParentCursor(const RecordCursor* cursor);
void GetCursorRelationshipId(const RecordCursor* cursor, unsigned char* id);
int16_t GetCursorRelationshipOptions(const RecordCursor* cursor);
void GetCursorListKey(const RecordCursor* cursor, unsigned char* key);
void GetCursorRecordId(const RecordCursor* cursor, unsigned char* id);
Boolean IsRequestCursor(const RecordCursor* cursor);
int16_t GetCursorBreakLevel(const RecordCursor* cursor);
Boolean GetCursorInteractive(const RecordCursor* cursor);
void SetCursorInteractive(RecordCursor* cursor, Boolean on);
void SetCursorApplyLookups(RecordCursor* cursor, Boolean on);
void SetCursorListKey(RecordCursor* cursor, const unsigned char* key);
// nil sets {0} and gives false; else true when list key + id exists in the list store.
Boolean SetCursorRecord(RecordCursor* cursor, const unsigned char* recordId);
void SetCursorRecordId(RecordCursor* cursor, const unsigned char* recordId);
int32_t GetCursorRecordNumber(RecordCursor* cursor);
int32_t GetCursorRecordCount(RecordCursor* cursor);
Boolean GoToCursorRecord(RecordCursor* cursor, int32_t recordNumber);
Boolean MoveCursorBy(RecordCursor* cursor, int32_t delta);
Boolean CursorsOnSameRecord(const RecordCursor* a, const RecordCursor* b);
void SetCursorBulkMode(RecordCursor* cursor, Boolean on);
void SetCursorFollowUps(RecordCursor* cursor, Boolean on);
void SetCursorBatchMode(RecordCursor* cursor, Boolean on);
// After entries were inserted (delta > 0) or removed (delta < 0) at fromNumber of a list
// (nil: every list) of the file; delta 0 or fromNumber 0 make positions unknown.
void AdjustCursorPositions(FileRecord* file, const unsigned char* listKey, int32_t fromNumber,
                           int32_t delta, Boolean isRequests, Boolean resetTreePositions);
void RefreshCursorListStores(FileRecord* file);

// Walks. BeginRecordWalk is false when the list does not exist.
Boolean BeginRecordWalk(RecordCursor* cursor, Boolean forceKeyOrder, RecordWalk* walk);
// Steps count records (negative: backward); false when a step failed (count then holds the
// steps taken). With clamp a walk that ran off the end takes one step back.
Boolean WalkRecords(RecordCursor* cursor, int32_t* count, Boolean clamp);
void EndRecordWalk(RecordCursor* cursor);
// After the current record was deleted or omitted: moves to the following record, else the
// preceding one, else no current record; removeFromTree takes the entry out of a sorted walk.
void StepOffCurrentRecord(RecordCursor* cursor, Boolean removeFromTree);

// ForEachRecord flags.
constexpr int16_t kWalkCancellable = 0x01;
constexpr int16_t kWalkKeyOrder = 0x02;
constexpr int16_t kWalkBulk = 0x04;
constexpr int16_t kWalkBatch = 0x08;
constexpr int16_t kWalkNoLookups = 0x10;
constexpr int16_t kWalkShowProgressNow = 0x20;
typedef int16_t (*RecordWalkProc)(void* data, RecordCursor* cursor);
// -1 when no cursor is free; 1 when cancelled; else the last non-zero callback result.
int16_t ForEachRecord(FileRecord* file, const unsigned char* listKey,
                      const unsigned char* relationshipId, int16_t progressDialog, int16_t flags,
                      RecordWalkProc callback, void* data, int32_t* count);

// Engine pointers of a cursor, from the shared cache of three.
Boolean AcquireCursorPtr(RecordCursor* cursor, uint8_t kind, FileNumber* pointer);
void ReleaseCursorPtr(RecordCursor* cursor, FileNumber* pointer);
Boolean AcquireEditBufferPtr(RecordCursor* cursor, FileNumber* pointer);
// A new pointer walking the cursor's list; false (no pointer) when the list cannot be had.
Boolean OpenCursorListPtr(RecordCursor* cursor, FileNumber* pointer);
void FreePtrVar(RecordCursor* cursor, FileNumber* pointer);
// Empties the cache slots not in use whose owner belongs to file (and stands on recordId).
void ReleaseFilePtrCache(FileRecord* file, const unsigned char* recordId);
// Drops the cached pointers of one cursor (slots not in use).
void DropCursorPtrs(RecordCursor* cursor);
