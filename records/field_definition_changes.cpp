// Name checks, renaming and the search for a field's uses.
#include "field_definition_changes.h"

#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "formula_byte_code.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kFieldsLevel = 5;
constexpr uint8_t kNameIndexLevel = 1;
constexpr uint8_t kNameRecord = 1;
constexpr uint8_t kCompiledFormula = 6;
constexpr uint8_t kCompiledValidation = 26;

constexpr uint8_t kText = 1, kDate = 3, kContainer = 5;
constexpr uint8_t kAverage = 2, kCount = 3, kFraction = 7;

Boolean SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a != nullptr && b != nullptr && a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

// False when the callback leaves the error standing.
Boolean Proceeds(int16_t* error, DefinitionErrorProc callback, ConstStr255Param fieldKey,
                 ConstStr255Param name) {
  if (*error == 0) return true;
  if (callback != nullptr) callback(error, fieldKey, name);
  return *error == 0;
}

void NameIndexEntry(FileRecord* file, ConstStr255Param name, ConstStr255Param fieldKey, Boolean add) {
  Str255 folded;
  PStrCopy(name, folded);
  FoldNameForCompare(folded);
  unsigned char nameKey[256];
  catalog::NameKey(folded, nameKey);
  catalog::ScopedNumber index;
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, kNameIndexLevel, index.n);
  if (add)
    DbPut(index.n, nameKey, fieldKey);
  else
    DbDelete(index.n, nameKey);
}

// Whether the compiled formula of kind refers to the field.
Boolean FormulaRefersTo(FileRecord* file, ConstStr255Param owner, uint8_t kind,
                        ConstStr255Param fieldKey) {
  unsigned char kindKey[4];
  MakeKindKey(kindKey, kind);
  Handle code = nullptr;
  const int32_t size = GetFieldFormula(file, owner, kindKey, &code);
  const Boolean uses = size > 0 && FormulaUsesField(fieldKey, code, size);
  if (code != nullptr) DisposeHandle(code);
  return uses;
}

// A summary that summarises the field (or weighs or sorts by it) and that the new kind and
// type would break; with kUseByField every such summary counts.
Boolean SummaryUses(const SummaryOptions& summary, ConstStr255Param fieldKey, uint8_t newKind,
                    uint8_t newType, int16_t flags) {
  const Boolean summarised = SameKey(summary.summarisedField, fieldKey);
  const Boolean second = SameKey(summary.secondField, fieldKey);
  if (!summarised && !second) return false;
  if (flags & kUseByField) return true;
  if (!(flags & kUseBySummaryType)) return false;
  const Boolean summaryOrGlobal = newKind == kFieldKindSummary || newKind == kFieldKindGlobal;
  const Boolean textOrContainer = newType == kText || newType == kContainer;
  switch (summary.kind) {
    case kCount:
      return summaryOrGlobal;
    case kFraction:
      if (summarised && (textOrContainer || summaryOrGlobal)) return true;
      return second && (summaryOrGlobal || newType == kContainer);
    case kAverage:
      if (summarised && (textOrContainer || summaryOrGlobal)) return true;
      return second && (newKind == kFieldKindSummary || textOrContainer || newType == kDate);
    default:
      return textOrContainer || summaryOrGlobal;
  }
}

// Whether a stored data or global field F uses the field: a lookup through a relationship to
// this same file copying it, its auto-enter calculation or its validation calculation.
Boolean DataFieldUses(FileRecord* file, ConstStr255Param owner, ConstStr255Param fieldKey) {
  if (SameKey(owner, fieldKey)) return false;
  // The lookup: choice bits, the field copied at +2 and the relationship at +8 (5 each).
  Str255 lookup;
  if (GetFieldLookup(file, owner, lookup) && lookup[0] >= 13 && lookup[2] <= 5 && lookup[8] <= 5 &&
      lookup[8] > 0 && SameKey(lookup + 2, fieldKey)) {
    FileRecord* related = nullptr;
    if (GetRelatedFile(file, lookup + 8, false, &related) && related == file) return true;
  }
  return FormulaRefersTo(file, owner, kCompiledFormula, fieldKey) ||
         FormulaRefersTo(file, owner, kCompiledValidation, fieldKey);
}

}  // namespace

int16_t CheckNewFieldName(FileRecord* file, ConstStr255Param name, DefinitionErrorProc callback,
                          ConstStr255Param existingKey) {
  Str255 copy;
  PStrCopy(name, copy);
  int16_t error = 0;
  // 1. Length.
  if (!NormaliseFieldName(copy)) error = kBadFieldName;
  if (!Proceeds(&error, callback, nullptr, nullptr)) return error;
  // 2. Another field of that name.
  Str255 owner;
  if (copy[0] > 0 && LookupFieldNameKey(file->settingsStore, copy, owner) &&
      !SameKey(owner, existingKey))
    error = kFieldNameNotUnique;
  if (!Proceeds(&error, callback, nullptr, name)) return error;
  // 3. Usable in a formula.
  PStrCopy(name, copy);
  if (!IsFormulaSafeFieldName(file, copy)) error = kFieldNameNotSafe;
  Proceeds(&error, callback, nullptr, nullptr);
  return error;
}

void SetFieldName(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param name,
                  Boolean rename) {
  Str255 old;
  const Boolean hadName = GetFieldName(file, fieldKey, old);
  if (rename) BumpChangeCounts(file, fieldKey, false);
  if (hadName && old[0] > 0) NameIndexEntry(file, old, fieldKey, false);
  catalog::ScopedNumber fields, level;
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, kNameRecord);
  if (name == nullptr || name[0] == 0) {
    if (catalog::FindFieldLevel(file->settingsStore, fieldKey, level.n)) DbDelete(level.n, nameRecord);
    return;
  }
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, kFieldsLevel, fields.n);
  DbGetOrPutPtr(fields.n, fieldKey, level.n);
  Str255 stored;
  PStrCopyMax(name, stored, kMaxFieldNameLength);
  DbPut(level.n, nameRecord, stored);
  NameIndexEntry(file, stored, fieldKey, true);
}

int16_t FindFieldUse(FileRecord* file, ConstStr255Param fieldKey, uint8_t newKind, uint8_t newType,
                     int16_t flags, StringPtr out) {
  if (out != nullptr) out[0] = 0;
  if (flags & (kUseByField | kUseBySummaryType)) {
    catalog::ScopedNumber fields;
    if (catalog::FindKindLevel(file->settingsStore, 3, kFieldsLevel, fields.n)) {
      DbRewind(fields.n);
      unsigned char owner[256];
      while (DbNextKey(fields.n, owner)) {
        if (owner[0] > 5) continue;  // not a field key
        uint8_t kind = 0, type = 0;
        GetFieldKindAndType(file, owner, &kind, &type);
        Boolean uses = false;
        if (kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation) {
          uses = (flags & kUseByField) && FormulaRefersTo(file, owner, kCompiledFormula, fieldKey);
        } else if (kind == kFieldKindSummary) {
          SummaryOptions summary{};
          uses = GetSummaryOptions(file, owner, false, &summary) &&
                 SummaryUses(summary, fieldKey, newKind, newType, flags);
        } else if (kind == kFieldKindStored || kind == kFieldKindGlobal) {
          uses = (flags & kUseByField) && DataFieldUses(file, owner, fieldKey);
        }
        if (uses) {
          if (out != nullptr) PStrCopy(owner, out);
          return kFieldUsedByField;
        }
      }
    }
  }
  if (flags & kUseByRelationship) {
    int16_t index = -1;
    Str255 id;
    RelationshipRecord record;
    while (NextRelationship(file, &index, nullptr, id, &record))
      if (SameKey(record.matchHere, fieldKey)) {
        if (out != nullptr) PStrCopy(id, out);
        return kFieldUsedByRelationship;
      }
  }
  return kFieldNotUsed;
}
