// A related record made for a portal's empty row: a new record of the related file whose
// match field takes the parent's match value, or, when the parent has none and the related
// match field is a serial number, the parent takes the new record's.
#include <cstring>

#include "content_drawing.h"
#include "engine_record_layer.h"
#include "failing_field.h"
#include "field_values.h"
#include "file_record.h"
#include "key_paths.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "related_lists.h"
#include "relationships.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr int16_t kRelationshipInvalid = 407;
constexpr int16_t kMatchValueInvalid = 510;
constexpr uint16_t kAutoEnterSerial = 0x0002;

// The two refusals name what the alert shows: the relationship, or the parent's match field.
int16_t RelationshipInvalid(RecordCursor* parent, ConstStr255Param relationshipId) {
  SetFailingRelationship(parent->file, relationshipId);
  return kRelationshipInvalid;
}
int16_t MatchValueInvalid(const FieldRef* parentMatch) {
  SetFailingField(parentMatch);
  return kMatchValueInvalid;
}

// A value read into a handle of its own, disposed with it.
struct HeldValue {
  Handle text = NewHandle(0);
  FieldValue value;
  HeldValue() { InitFieldValue(nullptr, text, 0, &value); }
  ~HeldValue() {
    DisposeFieldValue(&value);
    if (text != nullptr) DisposeHandle(text);
  }
  // The first 255 bytes as a string.
  void FirstLine(StringPtr line) const {
    int32_t n = value.length > 255 ? 255 : value.length;
    if (text == nullptr || GetHandleSize(text) < n) n = 0;
    line[0] = uint8_t(n);
    if (n > 0) std::memcpy(line + 1, *text, size_t(n));
  }
};

// The related list of the parent rebuilt, with the new record in it (its value is not in the
// related file's index until it is committed).
void RebuildWithNewRecord(RecordCursor* related, FieldRef* parentMatch, ConstStr255Param matchThere) {
  Str255 first;
  BuildRelatedList(related->parent, parentMatch, related->listFileNumber, related->listKey,
                   related->file, matchThere, first);
  TemporaryNumber list;
  MakePathLevel(related->listFileNumber, related->listKey, list.n);
  DbPutKey(list.n, related->recordId);
  related->recordNumber = 0;
  related->recordCount = 0;
}

}  // namespace

int16_t CreateRelatedRecord(RecordCursor* cursor) {
  if (cursor == nullptr || cursor->file == nullptr || cursor->parent == nullptr)
    return kRelationshipInvalid;
  RecordCursor* parent = cursor->parent;
  FileRecord* related = nullptr;
  Str255 here, there;
  int16_t options = 0;
  FieldRef parentMatch, relatedMatch;
  if (ResolveRelationship(parent->file, cursor->relationshipId, &related, here, there, &options, 0) !=
          0 ||
      related != cursor->file || !FieldRefFromParts(parent->file, nullptr, here, &parentMatch) ||
      !FieldRefFromParts(cursor->file, nullptr, there, &relatedMatch) ||
      relatedMatch.definition.kind != kFieldKindStored)
    return RelationshipInvalid(parent, cursor->relationshipId);
  HeldValue match;
  if (match.text == nullptr || GetFieldValue(parent, &parentMatch, &match.value) != 0)
    return MatchValueInvalid(&parentMatch);
  XlatFieldValueForFile(&match.value, false, parentMatch.definition.type, cursor->file);
  bool empty = match.value.length <= 0;
  if (empty) {
    if (parentMatch.definition.kind != kFieldKindStored ||
        !(relatedMatch.definition.entryOptions & kAutoEnterSerial))
      return MatchValueInvalid(&parentMatch);
  } else {
    Str255 line;
    match.FirstLine(line);
    if (!HasSortKey(cursor->file, relatedMatch.fieldKey, line)) return MatchValueInvalid(&parentMatch);
  }
  int16_t result = NewRecordOrRequest(cursor, false, false);
  if (result != 0) return result;
  if (!empty) {
    result = SetFieldValue(cursor, &relatedMatch, &match.value, false, nullptr);
  } else {
    HeldValue serial;
    if (serial.text == nullptr) return 2;
    result = GetFieldValue(cursor, &relatedMatch, &serial.value);
    if (result == 0) result = SetFieldValue(parent, &parentMatch, &serial.value, false, nullptr);
    if (result == 0) RebuildWithNewRecord(cursor, &parentMatch, there);
  }
  if (result != 0) return result;
  cursor->relookupPending = 0;
  RedrawPortals(parent->file, parent->recordId, cursor->relationshipId);
  return 0;
}
