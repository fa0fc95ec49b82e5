// Dependent updates: after a field or a pseudo-source changed, the fields that depend on it
// in the same record are recomputed, looked up or auto-entered, as the dependency table lists
// them; summaries that depend on them are marked stale.
#include <cstring>
#include <vector>

#include "field_dependencies.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "file_record.h"
#include "formula_evaluator.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "related_lists.h"
#include "structure_catalog.h"
#include "summaries.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kOrdinaryUse = 0;
constexpr uint8_t kWholeUse = 1;
constexpr uint8_t kPerRepetition = 2;
constexpr uint8_t kSummaryDependent = 3;
constexpr uint8_t kRelationshipDependent = 4;
// kAlwaysEvaluate is not in this mask: a field with 0x0020 alone is not auto-entered.
constexpr uint16_t kAnyEntryOption = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0010 | 0x0400;
constexpr uint16_t kAlwaysEvaluate = 0x0020;

bool IsKindKey(ConstStr255Param key, uint8_t kind) {
  // The length is tested first, so the later bytes are read only when they belong to the key.
  return key[0] == 2 && key[1] == 1 && key[2] == kind;
}

// Applies one dependent at the ref's repetition; *more: further repetitions follow.
void ApplyDependent(RecordCursor* cursor, FieldRef* ref, FieldValue* value, Handle formula,
                    Boolean applyAutoEnter, Boolean enterValues, Boolean allRepetitions,
                    Boolean* more) {
  // One value serves all dependents in turn, so what the previous one left is emptied first.
  value->length = 0;
  if (value->text != nullptr) value->text[0] = 0;
  *more = false;
  switch (ref->definition.kind) {
    case kFieldKindStoredCalculation:
      // more is still false here, which ends a per-repetition loop after its first round.
      if (formula == nullptr) return;
      *more = true;
      EvaluateFormula(cursor, ref, value, formula, more,
                      (ref->definition.entryOptions & kAlwaysEvaluate) != 0, false, false, false);
      SetFieldValue(cursor, ref, value, false, nullptr);
      return;
    // A summary is not computed here, only marked stale.
    case kFieldKindSummary: {
      unsigned char refKey[256];
      MakeFieldRefKey(ref->relationshipId, ref->fieldKey, 1, refKey);
      InvalidateFieldSummaries(ref->holder, refKey);
      return;
    }
    case kFieldKindStored:
    case kFieldKindGlobal:
      // more stays false for these kinds, so the per-repetition loop calls this once;
      // allRepetitions tells AutoEnterFieldValue about the rest.
      if (applyAutoEnter && (ref->definition.entryOptions & kAnyEntryOption))
        AutoEnterFieldValue(ref, value, cursor, enterValues, allRepetitions);
      return;
    // Unstored calculations end here with nothing stored; redrawOnly relies on that.
    default:
      return;
  }
}

}  // namespace

// Copies the list out of the dependency table: the count sizes the buffer, and the number actually
// read sets the final size. No dependents gives an empty vector.
std::vector<DependentEntry> DependentsOf(FileRecord* file, ConstStr255Param source) {
  std::vector<DependentEntry> entries(size_t(CountDependents(file, source)));
  int16_t count = 0;
  if (!entries.empty())
    ReadDependents(file, source, entries.data(), int16_t(entries.size()), &count);
  entries.resize(size_t(count));
  return entries;
}

// Takes each dependent of the source through ApplyDependent and, on an interactive cursor, redraws
// those that were applied. Repetition 0 stands for all repetitions. The result is 0 on every path.
int16_t UpdateDependentFields(RecordCursor* cursor, ConstStr255Param source, int16_t repetition,
                              Boolean applyAutoEnter, Boolean redrawOnly, Boolean global) {
  FileRecord* file = cursor->file;
  std::vector<DependentEntry> entries = DependentsOf(file, source);
  if (entries.empty()) return 0;
  // Entering values needs both the caller's consent and one of these two pseudo-sources; a change
  // of an ordinary field leaves it false.
  Boolean enterValues = applyAutoEnter && (IsKindKey(source, 0) || IsKindKey(source, 252));
  Boolean allRepetitions = repetition == 0;
  if (allRepetitions) repetition = 1;
  // RunFieldFollowUps returns at once while follow-ups are off, so writing a dependent here does
  // not start another round. They are switched on again after the loop.
  SetCursorFollowUps(cursor, false);
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  for (DependentEntry& e : entries) {
    uint8_t type = e.type;
    // Such an entry names a related list instead of a field, so it must not reach
    // FieldRefFromParts. A global source passes no cursor.
    if (type == kRelationshipDependent) {
      FlushRelatedList(file, e.dependent, global ? nullptr : cursor, global);
      continue;
    }
    if (type == kSummaryDependent) continue;
    FieldRef ref;
    // A dependent that cannot be resolved is passed over, and the others are still updated.
    if (!FieldRefFromParts(file, nullptr, e.dependent, &ref)) continue;
    ref.definition.access = 1;  // dependents follow whatever the user may change
    // With this kind no formula is loaded and ApplyDependent stores nothing, yet the dependent
    // counts as applied and is redrawn.
    if (redrawOnly) ref.definition.kind = kFieldKindUnstoredCalculation;
    Handle formula = nullptr;
    if (ref.definition.kind == kFieldKindStoredCalculation) {
      // A handle that came with a result of 0 or less is freed at once; a good one lives until the
      // end of this round.
      if (GetFieldFormula(file, ref.fieldKey, CalculationFormulaKey, &formula) <= 0 &&
          formula != nullptr) {
        DisposeHandle(formula);
        formula = nullptr;
      }
      // When the whole source changed, a calculation that uses it repetition by repetition must be
      // redone for each: repetition 0 with type 0 becomes type 2 and loops from 1.
      if (allRepetitions && type == kOrdinaryUse) type = kPerRepetition;
    }
    bool applied = false;
    Boolean more = false;
    if (type == kPerRepetition) {
      // Ends when the field has no repetition r or when ApplyDependent reports no more.
      for (int16_t r = 1; SetFieldRefRepetition(&ref, r); ++r) {
        ApplyDependent(cursor, &ref, &value, formula, applyAutoEnter, enterValues, true, &more);
        applied = true;
        if (!more) break;
      }
    } else if (type == kOrdinaryUse) {
      // A dependent that does not accept the source's repetition is neither computed nor redrawn.
      if (SetFieldRefRepetition(&ref, repetition)) {
        ApplyDependent(cursor, &ref, &value, formula, applyAutoEnter, enterValues, allRepetitions,
                       &more);
        applied = true;
      }
    } else if (type == kWholeUse) {
      // The repetition is not set here, so the ref keeps the one FieldRefFromParts gave it.
      ApplyDependent(cursor, &ref, &value, formula, applyAutoEnter, enterValues, allRepetitions,
                     &more);
      applied = true;
    }
    if (formula != nullptr) DisposeHandle(formula);
    if (applied && cursor->interactive) {
      RedrawFieldInRecord(cursor, ref.relationshipId, ref.fieldKey, ref.repetition, 1, global, 0);
      // The kind tested is the one possibly replaced above, so under redrawOnly every dependent of
      // a global counts as an unstored calculation.
      bool shownGlobal = global && (ref.definition.kind == kFieldKindSummary ||
                                    ref.definition.kind == kFieldKindUnstoredCalculation);
      UpdateRelatedViews(shownGlobal, ref.repetition, ref.fieldKey, cursor, file);
    }
  }
  DisposeFieldValue(&value);
  DisposeHandle(data);
  SetCursorFollowUps(cursor, true);
  return 0;
}

// Updates the dependents before any drawing of the field itself, so that views show the new
// values. It does nothing while the cursor's follow-ups are off.
void RunFieldFollowUps(RecordCursor* cursor, FieldRef* ref, int16_t* result, Boolean redrawOnly) {
  *result = 0;
  if (!cursor->followUps) return;
  bool global = ref->definition.kind == kFieldKindGlobal;
  // On a request only the field is redrawn; its dependents are not touched.
  if (cursor->isRequests) {
    if (cursor->interactive)
      RedrawFieldInRecord(cursor, ref->relationshipId, ref->fieldKey, ref->repetition, 1, global,
                          0);
    return;
  }
  // Only stored and global fields pass a change on; for a calculation or a summary the work stops
  // here.
  if (ref->definition.kind != kFieldKindStored && !global) return;
  *result = UpdateDependentFields(cursor, ref->fieldKey, ref->repetition, cursor->applyLookups,
                                  redrawOnly, global);
  if (!cursor->interactive) return;
  UpdateRelatedViews(global, ref->repetition, ref->fieldKey, cursor, ref->holder);
  RedrawFieldInRecord(cursor, ref->relationshipId, ref->fieldKey, ref->repetition, 1, global, 0);
  if (cursor->file->recordChangeFlags & kHeaderFooterDependsOnRecord)
    DrawRecordInView(cursor, 4, 3);
}

// Goes two steps down the table: if a total depends on the source and a summary on the total, the
// summary is marked stale. Kinds are tested at the second step only.
void InvalidateDependentSummaries(ConstStr255Param source, FileRecord* file) {
  for (const DependentEntry& d : DependentsOf(file, source)) {
    if (d.type == kRelationshipDependent) continue;
    for (const DependentEntry& e : DependentsOf(file, d.dependent)) {
      if (e.type == kRelationshipDependent) continue;
      uint8_t kind = 0, type = 0;
      GetFieldKindAndType(file, e.dependent, &kind, &type);
      if (kind == kFieldKindSummary) InvalidateFieldSummaries(file, e.dependent);
    }
  }
}

// Looks at direct dependents only and stops at the first of stored kind; calculations, globals and
// summaries do not count.
Boolean HasStoredDependents(ConstStr255Param fieldKey, FileRecord* file) {
  for (const DependentEntry& e : DependentsOf(file, fieldKey)) {
    if (e.type == kRelationshipDependent) continue;
    uint8_t kind = 0, type = 0;
    GetFieldKindAndType(file, e.dependent, &kind, &type);
    if (kind == kFieldKindStored) return true;
  }
  return false;
}
