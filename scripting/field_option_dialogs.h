// The option dialogs of one field, each on the working copy (FieldDraft) that Define Fields
// opened: a calculation's formula, a data field's entry options and lookup, storage and
// indexing, a global field's type and a summary's kind. Each returns whether the user
// accepted; the caller stores or discards the working copy.
#pragma once

#include <cstdint>

#include "field_drafts.h"
#include "tb_types.h"

struct FileRecord;

// Mode 0 a field's calculation (true only when it changed), 1 a Set Field or Paste Result
// step's, 2 an If or Exit Loop If step's, 3 a field's validation calculation, 4 its
// auto-enter calculation; on OK the mode's formula pair holds the new text and byte code.
Boolean SpecifyCalculation(FieldDraft* draft, int16_t mode);
// The calculation stored with a step or a Replace: the packed block in *spec (nil: none yet)
// is edited in the given mode and, on OK, replaced by the new one.
Boolean EditCalcSpec(FileRecord* file, Handle* spec, int16_t mode, uint8_t resultType);
// Auto-enter, validation and repetitions of a data field (the records' EntryOptions and
// SummaryOptions name the stored forms, so the dialogs carry "Dialog").
Boolean EntryOptionsDialog(FieldDraft* draft);
void LookupOptions(FieldDraft* draft);
void CalcStorageOptions(FieldDraft* draft, Boolean cannotStore);
void FieldStorageOptions(FieldDraft* draft);
Boolean GlobalFieldOptions(FieldDraft* draft);
Boolean SummaryOptionsDialog(FieldDraft* draft);
