// What follows a change of a record's fields: dependent calculations, lookups, auto-enter
// values, stale summaries and the windows of other files that show the record; serial
// numbers handed out through file command 42; the once-a-day update of calculations that
// use today's date.
#pragma once

#include <cstdint>
#include <vector>

#include "field_dependencies.h"
#include "field_values.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// Operations of file command 42 (offset 4 of the request).
constexpr uint16_t kSerialTakeNext = 0;
constexpr uint16_t kSerialReadNext = 2;
constexpr uint16_t kSerialSetAdvanced = 4;
constexpr uint16_t kSerialSetNext = 6;
// Offsets in the request of command 42, and its length without the value text.
constexpr int kSerialOperationAt = 4;
constexpr int kSerialIncrementAt = 6;
constexpr int kSerialFieldKeyAt = 10;
constexpr int kSerialTextAt = 18;
constexpr int kSerialRequestHead = 19;
constexpr int kSerialFieldKeyMax = 7;

// Progress dialog of the Today update.
constexpr int16_t kTodayProgressDialog = 522;

// After a field of the cursor's record was written: its dependents, lookups and the views of
// other files. *result: the dependent update's result.
void RunFieldFollowUps(RecordCursor* cursor, FieldRef* ref, int16_t* result, Boolean redrawOnly);
// The dependents of a field or pseudo-source ({0} created, {252} modified, {250} collected,
// {253} today) in the cursor's record; repetition 0 = all. Always 0: a dependent whose write
// fails keeps its value.
int16_t UpdateDependentFields(RecordCursor* cursor, ConstStr255Param source, int16_t repetition,
                              Boolean applyAutoEnter, Boolean redrawOnly, Boolean global);
// The entries of the source's list in the file's dependency table, in list order.
std::vector<DependentEntry> DependentsOf(FileRecord* file, ConstStr255Param source);
// One field's auto-enter value or lookup; value is the caller's work value (emptied here).
void AutoEnterFieldValue(FieldRef* ref, FieldValue* value, RecordCursor* cursor,
                         Boolean enterValues, Boolean allRepetitions);
// 0, or 407 (no lookup, relationship or match field), 510 (empty match value), 202, 102
// (source field missing or a container on one side only), 3000 (no match, nothing copied).
int16_t ApplyLookup(FieldRef* ref, RecordCursor* cursor, Boolean allRepetitions);
// True when the field of the file is the match field here of at least one lookup.
Boolean IsLookupMatchField(ConstStr255Param fieldKey, FileRecord* file);
// Copies the related values anew into every repetition of the cursor's lookup fields that
// match on the field; a record without a related record keeps its values. The caller holds
// the record's edit session. 0, or the last error of a lookup (see ApplyLookup).
int16_t RelookupFromField(ConstStr255Param fieldKey, RecordCursor* cursor);
// The handler of file command 42 (host, or this program for a local file). A request whose
// field key or value text does not lie inside it is answered empty and changes nothing.
void RunSerialNumberCommand(unsigned char* buffer, FileNumber fileNumber, int16_t* length);
// Adds increment to the last run of decimal digits of text, in decimal text arithmetic (runs
// of any length), keeping the run's width with leading zeros; the text grows when the number
// does, never beyond 255 characters (a number that would not fit leaves the text as it was).
// Text without digits is unchanged.
void IncrementTextSerial(StringPtr text, int32_t increment);
// Refreshes what other open files show of this file's changed record (fieldKey nil: the
// whole record; cursor nil: every related list of those files).
void UpdateRelatedViews(Boolean global, int16_t repetition, ConstStr255Param fieldKey,
                        RecordCursor* cursor, FileRecord* file);
// At window creation: the Today update when the date changed since the last one.
void CheckTodayValues(FileRecord* file);
void UpdateTodayValues(FileRecord* file);
// A guest asks the host (command 41) and runs the update when the host says it is due.
void AskTodayUpdate(FileRecord* file);
// Today as month/day/two-digit year, numbers without leading zeros ("1/5/27").
void TodayAsText(StringPtr text);
// Cached summaries that depend on source through one intermediate field are discarded.
void InvalidateDependentSummaries(ConstStr255Param source, FileRecord* file);
// True when a stored data field depends on the field (offers Relookup).
Boolean HasStoredDependents(ConstStr255Param fieldKey, FileRecord* file);
