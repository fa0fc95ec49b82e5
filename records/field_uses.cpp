// The search for a field's uses: by other fields' calculations, lookups and summaries, by
// the calculations of script steps, and by relationships.
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "formula_byte_code.h"
#include "key_paths.h"
#include "pstring.h"
#include "relationships.h"
#include "script_paths.h"
#include "script_step.h"
#include "step_data.h"
#include "stored_calcs.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kFieldsLevel = 5;
constexpr uint8_t kCompiledFormula = 6;
constexpr uint8_t kCompiledValidation = 26;
constexpr uint8_t kText = 1, kDate = 3, kContainer = 5;
constexpr uint8_t kAverage = 2, kCount = 3, kFraction = 7;
// Steps that keep a calculation of their own (option bit 0x40): its key is their parameter.
constexpr uint8_t kCalculationSteps[] = {68, 72, 76, 77};
constexpr uint32_t kStepKeepsCalculation = 0x40;

Boolean SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a != nullptr && b != nullptr && a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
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


// Whether a step's own calculation refers to the field.
Boolean StepRefersTo(FileRecord* file, ConstStr255Param scriptKey, const ScriptStep& step,
                     ConstStr255Param fieldKey) {
  bool calculating = false;
  for (uint8_t code : kCalculationSteps) calculating = calculating || step.code == code;
  if (!calculating || !(step.options & kStepKeepsCalculation)) return false;
  Handle block = nullptr;
  if (!LoadStepData(file, scriptKey, StepParams(&step), &block)) return false;
  Handle spec = UnpackCalcSpec(block);
  DisposeHandle(block);
  if (spec == nullptr) return false;
  const CalcSpec* s = reinterpret_cast<const CalcSpec*>(*spec);
  const Boolean uses = s->byteCode != nullptr && s->byteCodeLength > 0 &&
                       FormulaUsesField(fieldKey, s->byteCode, int32_t(s->byteCodeLength));
  DisposeCalcSpec(spec);
  return uses;
}

// The first script with a step whose calculation refers to the field; its key into out.
Boolean ScriptUses(FileRecord* file, ConstStr255Param fieldKey, StringPtr out) {
  catalog::ScopedNumber scripts;
  if (!catalog::FindKindLevel(file->userStateStore, 17, 5, scripts.n)) return false;
  std::vector<std::string> keys;
  unsigned char key[256];
  DbRewind(scripts.n);
  while (DbNextKey(scripts.n, key))
    if (IsScriptKey(key)) keys.emplace_back(reinterpret_cast<char*>(key), key[0] + 1u);
  for (const std::string& k : keys) {
    const unsigned char* scriptKey = reinterpret_cast<const unsigned char*>(k.data());
    unsigned char path[32];
    catalog::ScopedNumber steps;
    if (!ScriptLevelPath(scriptKey, kScriptStepsLevel, path) ||
        !FindPathLevel(file->userStateStore, path, steps.n))
      continue;
    unsigned char stepKey[256];
    ScriptStep step{};
    DbRewind(steps.n);
    while (DbNextScriptStep(steps.n, stepKey, &step, nullptr))
      if (StepRefersTo(file, scriptKey, step, fieldKey)) {
        if (out != nullptr) PStrCopy(scriptKey, out);
        return true;
      }
  }
  return false;
}

}  // namespace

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
  if ((flags & kUseByScript) && ScriptUses(file, fieldKey, out)) return kFieldUsedByScript;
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
