// The working copy of one field that the definition dialogs edit (FieldDraft): opened from
// the stored definition and options, checked against the stored kind and type, and stored
// back with the change records that say what the field's data needs when the structure
// change ends.
#pragma once

#include <cstdint>

#include "field_definition_changes.h"
#include "structure_catalog.h"
#include "tb_types.h"

struct FileRecord;

struct FieldDraft {
  FileRecord* file;
  unsigned char* fieldKey;   // a new field receives its key here (at least 16 bytes)
  unsigned char* fieldName;  // the name a new field is created with
  FieldDefinition definition;
  EntryOptions entryOptions;
  unsigned char validationRange[kValidationRangeLength + 1];
  unsigned char lookup[kLookupDefinitionLength + 1];
  Str255 lookupValue;
  Str255 nextSerialValue;
  Str255 autoEnterData;
  Str255 validationMessage;
  SummaryOptions summaryOptions;
  // Calculations use the first pair; stored data fields the other two.
  Handle formulaText;
  Handle formulaCode;
  Handle autoEnterText;
  Handle autoEnterCode;
  Handle validationText;
  Handle validationCode;
  DefinitionErrorProc callback;
};

// Confirmations and refusals of a kind or type change.
constexpr int16_t kContainerMatchField = 3059;
constexpr int16_t kSummaryNeedsType = 3057;
constexpr int16_t kConfirmStoredResult = 3203;
constexpr int16_t kConfirmGlobalChange = 3206;
constexpr int16_t kConfirmContainerChange = 3204;
constexpr int16_t kConfirmTextChange = 3202;

// Zeroes the draft, stores file and key (nil or empty: the kind-0 key, a new field) and reads
// the definition and the entry options.
void OpenFieldDraft(FileRecord* file, unsigned char* fieldKey, FieldDraft* draft);
// The serial text, auto-enter data, range, lookup, lookup value and validation message.
void LoadFieldDraftOptions(FieldDraft* draft);
// A new draft gets empty handles; otherwise the formula text (regenerated) and the compiled
// formula of its kind are read.
void LoadFieldDraftFormula(Boolean isNew, FieldDraft* draft);
// Writes the draft back by its kind, with its change record; then marks the structure
// changed and bumps the field's change count.
void StoreFieldDraft(FieldDraft* draft);
// Frees the handles of the draft's kind and sets them nil.
void DisposeFieldDraft(FieldDraft* draft);
// 0, or the first error the draft's callback left standing.
int16_t CheckFieldTypeChange(FieldDraft* draft);
// The draft's definition against the stored one: the change flags, formula and option
// records, the type index and the definition itself.
void RecordFieldChange(FieldDraft* draft);
// The result type of a summary: number for count, deviation and fraction of total, else
// the summarised field's type.
uint8_t SummaryResultType(FileRecord* file, const SummaryOptions* options);
// Creates the field named in the draft with its definition, on the field lists and indexes.
void CreateField(FieldDraft* draft);
