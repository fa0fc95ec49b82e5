// The per-record pass at the end of a structure change: each record's values of changed
// fields removed, made single-line text or marked for re-indexing, and its dependents
// recomputed.
#pragma once

#include <string>
#include <vector>

#include "field_change_records.h"
#include "field_definition_changes.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

struct StructureChangePass {
  struct Entry {
    std::string fieldKey;  // with its length byte
    FieldChangeRecord record;
  };
  std::vector<Entry> changes;
  Boolean recompute;  // the collected dependents are recomputed in every record
  StructureChangeHook hook;
  Boolean globalsDone;
};

// ForEachRecord's callback (data: a StructureChangePass). A record whose edit cannot begin
// is skipped. Always 0.
int16_t UpdateRecordForChanges(void* data, RecordCursor* cursor);
// Every value of the field (all repetitions, with their styles) in the cursor's record, or
// in the globals record for a former global field.
void DeleteFieldValues(RecordCursor* cursor, ConstStr255Param fieldKey, Boolean formerGlobal);
// Every repetition's value as short single-line text: at most 255 characters, returns made
// spaces; written back only when it changed.
void FlattenFieldText(RecordCursor* cursor, ConstStr255Param fieldKey);
// Summaries whose result type no longer follows from their options get the right one.
void RederiveSummaryTypes(FileRecord* file);
