// Each file's dependency table {14}: for every field and a few pseudo-sources, the fields and
// relationships to recompute or refresh when it changes; the cycle checks of the formula
// compiler and the relationship dialogs; the fields to recompute after a change of
// definitions or an import.
//
// Only a rebuild writes the file's table. A check builds its own table in the temporary
// store and deletes it, so a compilation never leaves the file's table half built.
#pragma once

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// The whole table from the field definitions, with progress dialog 292; calculations that
// depend on a related, global or summary field or on GetSummary become unstored.
void RebuildDependencies(FileRecord* file);
// With a referenced field: whether the edge referencedField -> fieldKey, standing for
// fieldKey's own references, closes no cycle. With nil: whether the closure from fieldKey
// (over relationships, calculations and summaries) is acyclic; a failing closure of every
// dependent shows the damaged-file alert.
Boolean FieldDependencyCheck(FileRecord* file, ConstStr255Param fieldKey,
                             ConstStr255Param referencedField);
// The same check by the name the definition dialogs ask it under: true when ownField is
// not among the fields fieldKey depends on (its formula or lookup, and theirs in turn),
// false when using fieldKey in ownField would make a circular definition.
inline Boolean UpdateFieldDependencies(FileRecord* file, ConstStr255Param ownField,
                                       ConstStr255Param fieldKey) {
  return FieldDependencyCheck(file, ownField, fieldKey);
}
// True when the field being defined (definedField, nil or empty for none) may use the
// referenced field (relationshipId empty for a field of the same file) without a circular
// definition. A related field needs a relationship that leads to a file; its use is
// recorded for the refresh of related values.
Boolean DependencyAllowsUse(FileRecord* file, ConstStr255Param relationshipId,
                            ConstStr255Param referencedField, ConstStr255Param definedField);
// Whether the calculation's value is the same in every repetition (checked afresh).
Boolean CalculationIsRepetitionInvariant(FileRecord* file, ConstStr255Param fieldKey);
// Whether the file's table lists the field as the same in every repetition.
Boolean IsFixedRepetitionField(FileRecord* file, ConstStr255Param fieldKey);
// Whether field, listed as a dependent of matchField, is a lookup through the relationship
// or a calculation fed by such a lookup.
Boolean LookupFeedsMatchField(FileRecord* file, ConstStr255Param relationshipId,
                              ConstStr255Param matchField, ConstStr255Param field);
// Fills {14}{250} with the stored fields to recompute after the fields of changedSet (a
// number walking a level of field keys) changed; with all, also every field used as a
// whole. False when the file has no table or nothing is to be recomputed.
Boolean CollectDependentFields(FileRecord* file, FileNumber changedSet, Boolean all);
void ClearDependentFields(FileRecord* file);
// The marker {14}{251} + relationship id + related field key + field key.
void AddRelationshipDependency(FileRecord* file, ConstStr255Param relationshipId,
                               ConstStr255Param relatedField, ConstStr255Param field);

// One entry of a source's list in the file's table: its type (0 ordinary, 1 the field as a
// whole, 2 all repetitions, 3 summary, 4 relationship) and the dependent key.
struct DependentEntry {
  uint8_t type;
  unsigned char dependent[256];
};
// The entries of the source's list ({14} + source), in list order; false (count 0) when the
// file has no such list. At most maximum entries are given; *count says how many.
Boolean ReadDependents(FileRecord* file, ConstStr255Param source, DependentEntry* entries,
                       int16_t maximum, int16_t* count);
// The number of entries in the source's list (0 when none).
int16_t CountDependents(FileRecord* file, ConstStr255Param source);
