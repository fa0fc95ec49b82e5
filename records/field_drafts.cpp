// The working copy of a field: opening, loading, storing with its change record, disposing.
#include "field_drafts.h"

#include <cstring>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_change_records.h"
#include "field_dependencies.h"
#include "file_record.h"
#include "formula_byte_code.h"
#include "kind_keys.h"
#include "pstring.h"
#include "tb_memory.h"

namespace {

// Holds a field's definition, options and formulas in a draft while they are edited, then stores
// them and notes what the field's data will need. A draft is opened first, its options and
// formulas are loaded as needed, and it is disposed of at the end. Storing depends on order: the
// draft is compared with what is stored before the catalog is overwritten, and the differences
// become flags in the field's change record. The option records of a stored field are written
// after that, because the comparison may trim bits that they depend on.
constexpr uint8_t kText = 1, kNumber = 2, kDate = 3, kTime = 4, kContainer = 5;
constexpr uint8_t kCount = 3, kDeviation = 6, kFraction = 7;
constexpr uint8_t kFormulaTextKind = 5, kFormulaCodeKind = 6;
constexpr uint8_t kValidationTextKind = 25, kValidationCodeKind = 26;

constexpr uint16_t kEntryAutoValue = 0x0001, kEntrySerial = 0x0002, kEntryData = 0x0004,
                   kEntryCalculation = 0x0008, kEntryPrevious = 0x0010, kEntryLookup = 0x0400;
constexpr uint16_t kValidateCalculation = 0x0001, kValidateRange = 0x0080,
                   kValidateMessage = 0x0100, kValidateAtCommit = 0x0200;
constexpr uint8_t kIndexed = 0x01;
constexpr uint16_t kEntryProhibitModification = 0x0100;

bool IsCalculation(uint8_t kind) {
  return kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation;
}

// Writes the key into the caller's buffer, so that (Kind(n, key), key) can build and pass a key
// inside one argument. Two keys in one call need two buffers.
Boolean Kind(uint8_t kind, unsigned char* key) {
  MakeKindKey(key, kind);
  return true;
}

void FreeHandle(Handle* h) {
  if (*h != nullptr) DisposeHandle(*h);
  *h = nullptr;
}

// Whether the draft's compiled formula differs from the stored one.
bool CompiledFormulaDiffers(FieldDraft* draft) {
  if (draft->formulaCode == nullptr) return false;
  unsigned char kind[4];
  Kind(kFormulaCodeKind, kind);
  Handle stored = nullptr;
  const int32_t size = GetFieldFormula(draft->file, draft->fieldKey, kind, &stored);
  const int32_t mine = GetHandleSize(draft->formulaCode);
  const bool differs = size != mine || (size > 0 && std::memcmp(*stored, *draft->formulaCode, size_t(size)) != 0);
  if (stored != nullptr) DisposeHandle(stored);
  return differs;
}

// Kinds 5 and 6 hold a calculation's formula, or the auto-enter calculation of a stored field; one
// field has one or the other.
void DeleteFormulaRecords(FileRecord* file, ConstStr255Param fieldKey) {
  unsigned char kind[4];
  DeleteFieldRecord(file, fieldKey, (Kind(kFormulaTextKind, kind), kind));
  DeleteFieldRecord(file, fieldKey, (Kind(kFormulaCodeKind, kind), kind));
}

void WriteFormulaRecords(FieldDraft* draft) {
  unsigned char textKind[4], codeKind[4];
  Kind(kFormulaTextKind, textKind);
  Kind(kFormulaCodeKind, codeKind);
  PutFieldFormula(draft->file, draft->fieldKey, textKind, codeKind, draft->formulaText,
                  draft->formulaCode);
}

void FileInTypeIndex(FileRecord* file, ConstStr255Param fieldKey, Boolean add) {
  catalog::ScopedNumber typeIndex;
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, 2, typeIndex.n);
  UpdateFieldTypeIndex(add, fieldKey, typeIndex.n, file);
}

// An option record written when its bit is set, else deleted.
void KeepText(FieldDraft* draft, bool set, ConstStr255Param kind, ConstStr255Param text) {
  if (set)
    PutFieldText(draft->file, draft->fieldKey, kind, text);
  else
    DeleteFieldRecord(draft->file, draft->fieldKey, kind);
}

// Brings the option records into line with the definition's bits: a bit that is set writes its
// record and a clear bit deletes it, so no option outlives its bit.
void StoreDataOptions(FieldDraft* draft) {
  const uint16_t entry = draft->definition.entryOptions;
  const uint16_t validation = draft->definition.validation;
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  if (entry & kEntrySerial)
    PutSerialNextValue(file, key, draft->nextSerialValue);
  else
    DeleteFieldRecord(file, key, NextSerialValueKey);
  KeepText(draft, (entry & kEntryData) && draft->autoEnterData[0] > 0, AutoEnterDataKey,
           draft->autoEnterData);
  if (validation & kValidateRange) {
    OrderValidationRange(file, key, draft->validationRange);
    PutFieldValidation(file, key, draft->validationRange);
  }
  else
    DeleteFieldRecord(file, key, ValidationParametersKey);
  if (entry & kEntryLookup) {
    PutFieldLookup(file, key, draft->lookup);
    PutFieldText(file, key, LookupNoMatchKey, draft->lookupValue);
  } else {
    DeleteFieldRecord(file, key, LookupDefinitionKey);
    DeleteFieldRecord(file, key, LookupNoMatchKey);
  }
  KeepText(draft, (validation & kValidateMessage) && draft->validationMessage[0] > 0,
           ValidationMessageKey, draft->validationMessage);
  unsigned char textKind[4], codeKind[4];
  // There are three cases: bit set and both handles present writes the formula; bit set without
  // them leaves the stored one alone; bit clear deletes it.
  if ((entry & kEntryCalculation) && draft->autoEnterText != nullptr && draft->autoEnterCode != nullptr) {
    PutFieldFormula(file, key, (Kind(kFormulaTextKind, textKind), textKind),
                    (Kind(kFormulaCodeKind, codeKind), codeKind), draft->autoEnterText,
                    draft->autoEnterCode);
  } else if (!(entry & kEntryCalculation)) {
    DeleteFormulaRecords(file, key);
  }
  if ((validation & kValidateCalculation) && draft->validationText != nullptr &&
      draft->validationCode != nullptr) {
    PutFieldFormula(file, key, (Kind(kValidationTextKind, textKind), textKind),
                    (Kind(kValidationCodeKind, codeKind), codeKind), draft->validationText,
                    draft->validationCode);
  } else if (!(validation & kValidateCalculation)) {
    DeleteFieldRecord(file, key, (Kind(kValidationTextKind, textKind), textKind));
    DeleteFieldRecord(file, key, (Kind(kValidationCodeKind, codeKind), codeKind));
  }
}

}  // namespace

// Counts, deviations and fractions are numbers whatever they summarise. Other kinds take the
// summarised field's type, so one over a date field gives 3; a field with no type gives a number.
uint8_t SummaryResultType(FileRecord* file, const SummaryOptions* options) {
  if (options->kind == kCount || options->kind == kDeviation || options->kind == kFraction)
    return kNumber;
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(file, options->summarisedField, &kind, &type);
  return type != 0 ? type : kNumber;
}

void OpenFieldDraft(FileRecord* file, unsigned char* fieldKey, FieldDraft* draft) {
  std::memset(draft, 0, sizeof *draft);
  draft->file = file;
  // The pointer is kept, not the key: the caller's buffer must outlive the draft, and CreateField
  // writes the new field's key into it.
  draft->fieldKey = fieldKey;
  if (fieldKey != nullptr && fieldKey[0] == 0) MakeKindKey(fieldKey, 0);
  unsigned char none[4];
  MakeKindKey(none, 0);
  // With a nil key the kind-0 key is used for reading, but the draft's own pointer stays nil.
  const unsigned char* key = fieldKey != nullptr ? fieldKey : none;
  ReadFieldDefinition(file, key, &draft->definition);
  GetFieldEntryOptions(file, key, &draft->entryOptions);
}

void LoadFieldDraftOptions(FieldDraft* draft) {
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  GetSerialNextValue(file, key, draft->nextSerialValue);
  GetAutoEnterData(file, key, draft->autoEnterData);
  GetFieldValidation(file, key, draft->validationRange);
  GetFieldLookup(file, key, draft->lookup);
  GetFieldLookupValue(file, key, draft->lookupValue);
  GetValidationMessage(file, key, draft->validationMessage);
  GetSummaryOptions(file, key, false, &draft->summaryOptions);
}

void LoadFieldDraftFormula(Boolean isNew, FieldDraft* draft) {
  // A new field gets all six handles, empty; an existing one gets those its kind uses and the rest
  // stay nil, which CompiledFormulaDiffers and StoreDataOptions accept. Handles already in the
  // draft are replaced, not freed, so load once per opening.
  if (isNew) {
    draft->formulaText = NewHandle(0);
    draft->formulaCode = NewHandle(0);
    draft->autoEnterText = NewHandle(0);
    draft->autoEnterCode = NewHandle(0);
    draft->validationText = NewHandle(0);
    draft->validationCode = NewHandle(0);
    return;
  }
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  unsigned char kind[4];
  Handle text = nullptr;
  if (!GetFieldFormulaText(file, key, &text) || text == nullptr) {
    if (text != nullptr) DisposeHandle(text);
    text = NewHandle(0);
  }
  Handle code = NewHandle(0);
  GetFieldFormula(file, key, (Kind(kFormulaCodeKind, kind), kind), &code);
  if (IsCalculation(draft->definition.kind)) {
    draft->formulaText = text;
    draft->formulaCode = code;
    return;
  }
  draft->autoEnterText = text;
  draft->autoEnterCode = code;
  draft->validationText = NewHandle(0);
  draft->validationCode = NewHandle(0);
  GetFieldFormula(file, key, (Kind(kValidationTextKind, kind), kind), &draft->validationText);
  GetFieldFormula(file, key, (Kind(kValidationCodeKind, kind), kind), &draft->validationCode);
}

// Frees the handles, not the draft. Unloaded ones are nil and are passed over, and freed ones
// become nil, so a second call does nothing.
void DisposeFieldDraft(FieldDraft* draft) {
  FreeHandle(&draft->formulaText);
  FreeHandle(&draft->formulaCode);
  FreeHandle(&draft->autoEnterText);
  FreeHandle(&draft->autoEnterCode);
  FreeHandle(&draft->validationText);
  FreeHandle(&draft->validationCode);
}

// Compares the draft with the stored definition and turns the differences into flags, added to
// those that earlier edits of the same structure change left. Record writes wait in local switches
// until step 6, so that the comparisons see the old state.
void RecordFieldChange(FieldDraft* draft) {
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  FieldDefinition old;
  ReadFieldDefinition(file, key, &old);
  FieldChangeRecord change;
  // The old definition is the last stored step, while bytes 1 to 4 of the record keep the state at
  // the first change: for text to number to date, old.type is 2 on the second pass and the record
  // still says 1.
  ReadFieldChange(file, key, &change);
  unsigned char* flag = change.bytes;
  // This is a reference, so the bits cleared below also reach the StoreDataOptions call that
  // follows.
  FieldDefinition& now = draft->definition;
  bool marked = false, refile = false, clearIndexBit = false, deleteFormulas = false,
       writeFormulas = false, writeSummary = false;
  const bool wasIndexed = old.indexState & kIndexed;
  const bool formulaChanged = IsCalculation(now.kind) && CompiledFormulaDiffers(draft);

  // 2. Index state and language.
  if (wasIndexed != bool(now.indexState & kIndexed)) {
    if (now.indexState & kIndexed)
      flag[kChangeReindex] = 1;
    else
      flag[kChangeEmptyIndex] = 1;
  }
  if (old.indexLanguage != now.indexLanguage) {
    flag[kChangeIndexLanguage] = 1;
    if (now.indexState & kIndexed) flag[kChangeReindex] = 1;
  }
  // 3. Data type.
  if (old.type != now.type) {
    flag[kChangeRefreshObjects] = flag[kChangeDependents] = flag[kChangeSummaryTypes] = 1;
    marked = true;
    refile = true;
    if (IsCalculation(old.kind) && IsCalculation(now.kind) && formulaChanged) writeFormulas = true;
    if (now.indexState & kIndexed) flag[kChangeReindex] = 1;
    if (old.type == kContainer || now.type == kContainer) {
      flag[kChangeRemoveValues] = 1;
      now.entryOptions &= uint16_t(~(kEntryCalculation | kEntryLookup));
      now.validation &= uint16_t(~(kValidateCalculation | kValidateAtCommit));
    }
    if (old.type == kText && (now.type == kNumber || now.type == kDate || now.type == kTime))
      flag[kChangeFlattenText] = 1;
    const uint8_t autoValue = draft->entryOptions.autoValue;
    const bool stamp = now.entryOptions & kEntryAutoValue;
    // With the auto-value bit set, a value that does not suit the new type, anything but 0 or 2
    // for a date and 1 or 3 for a time, takes all entry options with it except repeating.
    if ((now.type == kDate && stamp && autoValue != 0 && autoValue != 2) ||
        (now.type == kTime && stamp && autoValue != 1 && autoValue != 3))
      now.entryOptions &= kEntryRepeating;
    if (now.type == kContainer) {
      // Calculation and lookup were cleared above for a container, so here the previous bit alone
      // can keep the prohibit bit.
      if (!(now.entryOptions & (kEntryCalculation | kEntryPrevious | kEntryLookup)))
        now.entryOptions &= uint16_t(~kEntryProhibitModification);
      flag[kChangeLists] = flag[kChangeEmptyIndex] = 1;
      // Put off until step 6, because the tests of step 4 still read the index bit.
      clearIndexBit = true;
    }
  }
  // 4. Kind.
  if (old.kind != now.kind) {
    flag[kChangeRefreshObjects] = 1;
    refile = true;
    marked = true;
    if (old.type == kContainer) flag[kChangeRemoveValues] = 1;
    switch (now.kind) {
      case kFieldKindStored:
        // StoreDataOptions runs after this and may write an auto-enter calculation under the same
        // kinds 5 and 6, so the old formula has to go first.
        if (IsCalculation(old.kind) || old.kind == kFieldKindSummary) deleteFormulas = true;
        flag[kChangeSummaries] = 1;
        break;
      case kFieldKindStoredCalculation:
        if (!IsCalculation(old.kind) || formulaChanged) writeFormulas = true;
        flag[kChangeSummaries] = 1;
        if (now.indexState & kIndexed)
          flag[kChangeReindex] = 1;
        else if (wasIndexed)
          flag[kChangeEmptyIndex] = 1;
        break;
      case kFieldKindUnstoredCalculation:
        if (!IsCalculation(old.kind) || formulaChanged) writeFormulas = true;
        flag[kChangeSummaries] = 1;
        if (wasIndexed) flag[kChangeEmptyIndex] = 1;
        flag[kChangeRemoveValues] = 1;
        break;
      case kFieldKindGlobal:
        if (wasIndexed) flag[kChangeEmptyIndex] = 1;
        if (IsCalculation(old.kind)) deleteFormulas = true;
        flag[kChangeRemoveValues] = 1;
        break;
      case kFieldKindSummary:
        if (IsCalculation(old.kind)) deleteFormulas = true;
        writeSummary = true;
        flag[kChangeSummaries] = 1;
        if (wasIndexed) flag[kChangeEmptyIndex] = 1;
        flag[kChangeRebuildObjects] = flag[kChangeLists] = 1;
        break;
    }
    flag[kChangeDependents] = 1;
  } else {
    // 5. Same kind: a changed formula or summary.
    SummaryOptions stored{};
    // Missing stored options count as a change. The structs are compared whole, which relies on
    // both starting zeroed: stored here, the draft's in OpenFieldDraft.
    const bool summaryChanged =
        now.kind == kFieldKindSummary &&
        (!GetSummaryOptions(file, key, false, &stored) ||
         std::memcmp(&stored, &draft->summaryOptions, sizeof stored) != 0);
    if (summaryChanged || (IsCalculation(now.kind) && formulaChanged)) {
      flag[kChangeSummaries] = flag[kChangeFormula] = 1;
      marked = true;
      if (summaryChanged)
        writeSummary = true;
      else
        writeFormulas = true;
      if (now.kind == kFieldKindStoredCalculation) flag[kChangeDependents] = 1;
    }
  }
  // 6. Apply.
  if (refile) FileInTypeIndex(file, key, false);
  if (clearIndexBit) now.indexState &= uint8_t(~kIndexed);
  if (deleteFormulas) DeleteFormulaRecords(file, key);
  if (writeFormulas) WriteFormulaRecords(draft);
  if (writeSummary) PutSummaryOptions(file, key, &draft->summaryOptions);
  // This flag is assigned and not merely set, so a later formula that no longer needs an unstored
  // result clears it.
  if (now.kind == kFieldKindStoredCalculation && old.kind == kFieldKindStoredCalculation &&
      draft->formulaCode != nullptr)
    flag[kChangeRemoveCalculatedValues] =
        FormulaNeedsUnstoredResult(file, draft->formulaCode, GetHandleSize(draft->formulaCode)) ? 1 : 0;
  // The record is written before the definition, because WriteFieldDefinition may read it back and
  // add the rebuild-objects flag; written afterwards, this copy would erase that flag.
  WriteFieldChange(file, key, &change);
  WriteFieldDefinition(file, key, &now, now.kind == kFieldKindStored ? &draft->entryOptions : nullptr);
  // Filed again once the new definition is stored; the entry was taken out while the old one still
  // was.
  if (refile) FileInTypeIndex(file, key, true);
  if (marked) MarkStructureChanged(file);
}

void StoreFieldDraft(FieldDraft* draft) {
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  switch (draft->definition.kind) {
    case kFieldKindStored:
      RecordFieldChange(draft);
      StoreDataOptions(draft);
      break;
    case kFieldKindGlobal:
      RecordFieldChange(draft);
      break;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation: {
      // Asked before RecordFieldChange, which may write the formula itself and so make the two
      // equal.
      const bool differs = CompiledFormulaDiffers(draft);
      RecordFieldChange(draft);
      if (differs) {
        WriteFormulaRecords(draft);
        if (draft->definition.kind == kFieldKindStoredCalculation)
          SetFieldChangeFlag(file, key, kChangeDependents);
      }
      break;
    }
    case kFieldKindSummary:
      // The type is worked out before the comparison, so a summary whose summarised field changed
      // type is noticed.
      draft->definition.type = SummaryResultType(file, &draft->summaryOptions);
      RecordFieldChange(draft);
      PutSummaryOptions(file, key, &draft->summaryOptions);
      break;
    // An unknown kind stores nothing and leaves the change counts alone.
    default:
      return;
  }
  MarkStructureChanged(file);
  BumpChangeCounts(file, key, true);
}
