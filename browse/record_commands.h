// The record commands of a Browse or Find window: new and duplicate records and requests,
// deleting the current record, and how many records Omit Multiple may take. Each commits
// the record being edited first and stops when that fails.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;
struct ScriptStep;

// Find mode only, never while a script runs, once per Find session: asks before an 11th
// request or a request beside one of 5 or more criteria. True to go on.
Boolean ConfirmNewRequest(FileRecord* file);
// Whether the question is due for requestCount requests and criteria in the current one.
Boolean NewRequestLooksLikeData(int32_t requestCount, int32_t criteria);
void NewRecordCommand(FileRecord* file, Boolean confirmRequest, Boolean duplicate);
void DeleteRecordCommand(FileRecord* file, Boolean confirm, Boolean portalRowOnly);
// record count - current record number + 1; the record count without a current record.
int32_t RecordsFromCurrent(FileRecord* file);
// The count a script step carries (option bit 0x02: a signed 32-bit number stored big-endian
// in its parameters), else 1; file data, so held to 0 .. limit.
int32_t OmitCountOfStep(const ScriptStep* step, int32_t limit);

// What Omit in the Omit Multiple dialog does with the typed count.
enum class OmitAnswer : uint8_t { Omit, Close, Offer };
// A count of 0 or less closes the dialog; one above limit is offered limit instead.
OmitAnswer OmitDialogAnswer(int32_t typed, int32_t limit);
// The count to omit: from the running step or the dialog 515; false when nothing is to go.
Boolean OmitMultipleDialog(FileRecord* file, int32_t* count);
void OmitCommand(FileRecord* file, Boolean withDialog);
// Deletes the found set (or all records), reporting the records other users held.
void DeleteFoundRecordsCommand(FileRecord* file, Boolean confirm);
// Sort: the field left with commit, the Sort Records dialog on the window's stored order,
// the window's list sorted (an error shown) or unsorted as chosen, record 1 shown, and in
// Preview the pages counted again. Nothing after the dialog when neither was chosen.
void SortCommand(FileRecord* file);
// Puts the current record (request) back as it was when it was last entered.
void RevertRecordCommand(FileRecord* file, Boolean confirm);
