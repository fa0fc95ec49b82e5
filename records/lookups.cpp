// Lookups: a field copies the value of a field of the related record that matches this
// record through a relationship, with the lookup's choices for when nothing matches.
#include <cstring>
#include <vector>

#include "engine_record_layer.h"
#include "failing_field.h"
#include "field_follow_ups.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "relational_match.h"
#include "related_lists.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

// Fills a lookup field from the related record that matches this one. ApplyLookup decodes the
// field's stored lookup with ReadLookup, gets the related record's id from FindLookupRecord and
// passes id and result code to CopyLookupValue, which reads the source and writes the target. The
// code kNoRelatedRecord travels on to CopyLookupValue, because a substitute value may still be
// written; other failures end the lookup. RelookupFromField runs the same path for the fields that
// LookupsMatchingOn finds behind a match field.
constexpr uint8_t kNoMatchLower = 0x01;
constexpr uint8_t kNoMatchHigher = 0x02;
constexpr uint8_t kNoMatchUseValue = 0x04;
constexpr uint8_t kCopyEmpty = 0x08;
constexpr uint8_t kContainerType = 5;
constexpr int16_t kNoRelatedRecord = 3000;
constexpr uint16_t kLookupOption = 0x0400;
constexpr uint8_t kRelationshipDependent = 4;

struct Lookup {
  uint8_t choices;
  Str255 sourceField;
  Str255 relationshipId;
  FileRecord* related;
  Str255 matchThere;
  FieldRef match;  // the match field of this file
};

// The byte at `at` is a length. A stored length above 5 is cut to 5, so out never needs more than
// 6 bytes.
void Component(ConstStr255Param lookup, int at, StringPtr out) {
  int length = lookup[at] <= 5 ? lookup[at] : 5;
  out[0] = uint8_t(length);
  std::memcpy(out + 1, lookup + at + 1, size_t(length));
}

bool IsRepeating(const FieldRef* ref) {
  return (ref->definition.entryOptions & kEntryRepeating) != 0;
}

// The related record's id through the record's related list, or the match field's index.
int16_t FindLookupRecord(Lookup* lookup, FieldRef* target, RecordCursor* cursor, StringPtr id) {
  FileRecord* file = cursor->file;
  // The list key holds the record and the relationship but no repetition, so other repetitions go
  // through the index. The lower and higher choices do too, since LookupMatch is what receives
  // them.
  if (target->repetition == 1 && !(lookup->choices & (kNoMatchLower | kNoMatchHigher))) {
    Str255 listKey;
    PStrConcat3(listKey, RelatedListsKey, cursor->recordId, lookup->relationshipId);
    FileNumber list = kNoFileNumber;
    NewFileNumber(&list);
    int16_t result;
    if (FindPathLevel(file->temporaryStore, listKey, list)) {
      id[0] = 0;
      DbRewind(list);
      // An existing list answers with its first key; an empty list means that nothing matches.
      result = DbNextKey(list, id) ? 0 : kNoRelatedRecord;
    } else {
      result = BuildRelatedList(cursor, &lookup->match, file->temporaryStore, listKey,
                                lookup->related, lookup->matchThere, id);
    }
    FreeFileNumber(list);
    return result;
  }
  Str255 text;
  FieldValue value;
  InitFieldValue(text, nullptr, 0, &value);
  int16_t result = GetFieldValue(cursor, &lookup->match, &value);
  // An empty match value is an error with the field named, not a missing match, so the substitute
  // value is not used for it.
  if (result == 0 && value.length == 0) {
    SetFailingField(&lookup->match);
    result = 510;
  }
  if (result == 0) {
    FieldDefinition there;
    ReadFieldDefinition(lookup->related, lookup->matchThere, &there);
    if (there.access == 0) result = 202;
  }
  if (result == 0) {
    // The search takes place in the related file, so the value is converted for that file first.
    XlatFieldValueForFile(&value, false, lookup->match.definition.type, lookup->related);
    result = LookupMatch(lookup->related->mainFile, text, lookup->matchThere, kNoFileNumber,
                         lookup->choices & (kNoMatchLower | kNoMatchHigher), id);
  }
  DisposeFieldValue(&value);
  return result;
}

int16_t WriteLookupValue(RecordCursor* cursor, FieldRef* target, FieldValue* value, Boolean always,
                         uint8_t choices) {
  // Skipping an empty value returns 0 and leaves the target as it was. The substitute value is
  // written with always set, so it replaces the contents even when empty.
  if (value->length == 0 && !always && !(choices & kCopyEmpty)) return 0;
  return SetFieldValue(cursor, target, value, false, nullptr);
}

int16_t CopyLookupValue(Boolean allRepetitions, RecordCursor* cursor, ConstStr255Param relatedId,
                        int16_t found, FieldRef* target, Lookup* lookup) {
  int16_t start = target->repetition;
  int16_t targetMax = IsRepeating(target) ? target->definition.repetitions : 1;
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  int16_t error = 0;
  if (found == 0) {
    FieldRef source;
    RecordCursor* related = nullptr;
    // A container can be copied just to a container; a mix of container and other types ends with
    // 102 before the related record is opened.
    if (!FieldRefFromParts(lookup->related, nullptr, lookup->sourceField, &source) ||
        (source.definition.type == kContainerType) != (target->definition.type == kContainerType)) {
      error = 102;
    } else if (!OpenFileCursor(lookup->related, relatedId, AllRecordsKey, false, &related)) {
      error = 2;
    } else {
      int16_t sourceMax = IsRepeating(&source) ? source.definition.repetitions : 1;
      // The shorter field sets the limit: with start 1, 3 source repetitions and 5 in the target,
      // 1 to 3 are copied and 4 and 5 keep their contents.
      int16_t last = allRepetitions ? (sourceMax < targetMax ? sourceMax : targetMax) : start;
      for (int16_t r = start; r <= last && error == 0; ++r) {
        if (!SetFieldRefRepetition(&source, r) || !SetFieldRefRepetition(target, r)) break;
        error = GetFieldValue(related, &source, &value);
        if (error == 0) error = WriteLookupValue(cursor, target, &value, false, lookup->choices);
      }
      CloseRecordCursor(&related);
    }
  } else if (found == kNoRelatedRecord && (lookup->choices & kNoMatchUseValue)) {
    Str255 text;
    text[0] = 0;
    // A container target has no substitute text, so it gets an empty value.
    if (target->definition.type != kContainerType)
      GetFieldLookupValue(target->holder, target->fieldKey, text);
    StoreValueBytes(&value, text + 1, text[0]);
    int16_t last = allRepetitions ? targetMax : start;
    for (int16_t r = start; r <= last && error == 0; ++r) {
      if (!SetFieldRefRepetition(target, r)) break;
      error = WriteLookupValue(cursor, target, &value, true, lookup->choices);
    }
  } else {
    error = found;
  }
  // ApplyLookup steps on from target's repetition, so the loops above must not leave it moved.
  SetFieldRefRepetition(target, start);
  DisposeFieldValue(&value);
  DisposeHandle(data);
  return error;
}

// The field's lookup with its relationship resolved; 407 when it has none, or the
// relationship or the match field here cannot be followed.
int16_t ReadLookup(const FieldRef* ref, Lookup* lookup) {
  Str255 definition;
  GetFieldLookup(ref->holder, ref->fieldKey, definition);
  *lookup = Lookup{};
  // Byte 1 holds the choices. The two names follow in slots of 6 bytes, a length and up to five
  // characters, at 2 to 7 and 8 to 13. They are set before the checks below, so ApplyLookup can
  // report the relationship id even after a 407.
  lookup->choices = definition[1];
  Component(definition, 2, lookup->sourceField);
  Component(definition, 8, lookup->relationshipId);
  Str255 matchHere;
  matchHere[0] = 0;
  lookup->matchThere[0] = 0;
  int16_t options = 0;
  if (lookup->relationshipId[0] == 0 || lookup->sourceField[0] == 0 ||
      ResolveRelationship(ref->holder, lookup->relationshipId, &lookup->related, matchHere,
                          lookup->matchThere, &options, 0) != 0 ||
      lookup->related == nullptr || matchHere[0] == 0 || lookup->matchThere[0] == 0 ||
      !FieldRefFromParts(ref->holder, nullptr, matchHere, &lookup->match))
    return 407;
  return 0;
}

bool SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The lookup fields that match on fieldKey here: the dependents of the field that have a
// lookup whose relationship's match field in this file is the field itself (a lookup that
// only uses the field through a calculation is not one of them).
std::vector<FieldRef> LookupsMatchingOn(ConstStr255Param fieldKey, FileRecord* file) {
  std::vector<FieldRef> lookups;
  for (const DependentEntry& e : DependentsOf(file, fieldKey)) {
    if (e.type == kRelationshipDependent) continue;
    FieldRef ref;
    if (!FieldRefFromParts(file, nullptr, e.dependent, &ref)) continue;
    if (!(ref.definition.entryOptions & kLookupOption)) continue;
    Lookup lookup;
    // Being a dependent is not enough: the lookup is resolved again and kept just when its own
    // match field is fieldKey.
    if (ReadLookup(&ref, &lookup) != 0 || !SameKey(lookup.match.fieldKey, fieldKey)) continue;
    // The dependents may name a field more than once; without this check its lookup would run
    // again for each entry.
    bool listed = false;
    for (const FieldRef& l : lookups) listed = listed || SameKey(l.fieldKey, ref.fieldKey);
    if (!listed) lookups.push_back(ref);
  }
  return lookups;
}

}  // namespace

int16_t ApplyLookup(FieldRef* ref, RecordCursor* cursor, Boolean allRepetitions) {
  Lookup lookup;
  if (int16_t error = ReadLookup(ref, &lookup); error != 0) {
    SetFailingRelationship(ref->holder, lookup.relationshipId);
    return error;
  }
  // The loop moves the repetition, so it works on a copy and the caller's ref keeps its own.
  FieldRef target = *ref;
  // One match value means one related record for the whole field, so a single pass from repetition
  // 1 copies all repetitions, even when the caller asked for one.
  if (!IsRepeating(&lookup.match)) {
    SetFieldRefRepetition(&target, 1);
    allRepetitions = true;
  }
  int16_t error = 0;
  for (;;) {
    // A repeating match field is read at the target's repetition: repetition 2 of the target
    // follows the match value in repetition 2.
    if (!SetFieldRefRepetition(&lookup.match, IsRepeating(&lookup.match) ? target.repetition : 1))
      break;
    Str255 id;
    id[0] = 0;
    int16_t found = FindLookupRecord(&lookup, &target, cursor, id);
    if (found != 0 && found != kNoRelatedRecord) return found;
    error = CopyLookupValue(allRepetitions, cursor, id, found, &target, &lookup);
    if (!IsRepeating(&lookup.match) || !allRepetitions) break;
    if (!SetFieldRefRepetition(&target, int16_t(target.repetition + 1))) break;
  }
  return error;
}

// Each call resolves the lookups of the field's dependents afresh; nothing is cached.
Boolean IsLookupMatchField(ConstStr255Param fieldKey, FileRecord* file) {
  return !LookupsMatchingOn(fieldKey, file).empty();
}

// One failing lookup does not stop the others. The result is the last error other than
// kNoRelatedRecord, or 0.
int16_t RelookupFromField(ConstStr255Param fieldKey, RecordCursor* cursor) {
  int16_t result = 0;
  for (FieldRef& target : LookupsMatchingOn(fieldKey, cursor->file)) {
    // Changes the copy in the vector, not the stored definition.
    target.definition.access = 1;  // as any change of the match field would copy them
    SetFieldRefRepetition(&target, 1);
    const int16_t error = ApplyLookup(&target, cursor, true);
    // A record without a related one keeps what it has.
    if (error != 0 && error != kNoRelatedRecord) result = error;
  }
  return result;
}
