// Deleting records: a single record, a found set or all records, with the cascade through
// relationships that delete related records, in every open file and transitively. The
// records to delete are collected first into temporary lists of each file's temporary store
// ({203} to delete, {202}{serial} one list per step of the cascade), so that nothing is
// removed before the whole set is known; then each file's records go, each under an
// exclusive lock, with the file lock held.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "progress.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

constexpr int16_t kDeleteProgressDialog = 282;
constexpr int16_t kDeleteProgressTexts = 284;
constexpr int16_t kPreparingDeleteText = 4;
constexpr int16_t kFindingRelatedText = 5;
constexpr int16_t kRemainingToDeleteText = 6;
constexpr ErrorNumber kRelatedFileMissing = 411;
constexpr ErrorNumber kListMissing = -1;
// Relationship option: deleting a record deletes its related records through it.
constexpr int16_t kDeleteRelatedRecords = 0x0001;

struct DeleteState {
  unsigned char recordId[8];
  FileNumber containerList;
  uint8_t hasContainerList;
  uint8_t perRecordUpdates;  // windows follow record by record instead of once at the end
  ProgressRecord* progress;
  int32_t remaining;
  int32_t inUse;  // records another user holds, skipped
  ErrorNumber error;
};

// Delete Found Set and Delete All Records. 0; 200 without the delete privilege or for a
// read-only file (nothing collected); else the result of DeleteRecordList.
ErrorNumber DeleteRecordsOfList(FileRecord* file, const unsigned char* listKey, int32_t* inUse);
// Deletes the records of the list and what the cascade reaches. 0; 1 Stop (while collecting:
// nothing deleted; while deleting: what went stays gone); 200 no delete privilege in a
// related file and 411 a related file that cannot be opened (nothing deleted); -1 a list is
// missing. inUse: the records skipped because another user holds them.
ErrorNumber DeleteRecordList(FileRecord* file, const unsigned char* listKey, Boolean allFiles,
                             int32_t* inUse);
// Deletes the cursor's current record: 0, or 301 when another user holds it (skipped).
int16_t DeleteOneRecord(DeleteState* state, RecordCursor* cursor);
// The key of a file's to-delete list, {203}.
const unsigned char* ToDeleteListKey();
