// Related cursors for the record layer's tests while relationships cannot be walked yet: the
// parent's related list {15} + record id + relationship id is built by BuildRelatedList over
// the relationship table's match fields, and the cursor walks it in the related file.
#include <cstring>

#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "related_lists.h"
#include "relationships.h"

int16_t OpenRelatedCursor(RecordCursor* parent, const unsigned char* relationshipId, int32_t recordNumber,
                          RecordCursor** cursor) {
  *cursor = nullptr;
  if (relationshipId == nullptr || relationshipId[0] == 0) return 103;
  FileRecord* related = nullptr;
  Str255 here, there;
  int16_t options = 0;
  int16_t resolved = ResolveRelationship(GetCursorFile(parent), relationshipId, &related, here, there,
                                         &options, 0);
  if (resolved != 0) return resolved;
  if (related == nullptr) return 1;
  unsigned char parentId[16];
  GetCursorRecordId(parent, parentId);
  unsigned char listKey[256];
  PStrConcat3(listKey, RelatedListsKey, parentId, relationshipId);
  if (listKey[0] > kMaxListKeyLength) return 2;
  FieldRef match;
  if (!FieldRefFromParts(GetCursorFile(parent), nullptr, here, &match)) return 407;
  Str255 firstId;
  int16_t built = BuildRelatedList(parent, &match, GetCursorFile(parent)->temporaryStore, listKey,
                                   related, there, firstId);
  if (!OpenFileCursor(related, built == 0 ? firstId : nullptr, listKey, false, cursor)) return 2;
  (*cursor)->parent = parent;
  (*cursor)->listFileNumber = GetCursorFile(parent)->temporaryStore;
  std::memcpy((*cursor)->relationshipId, relationshipId, size_t(relationshipId[0]) + 1);
  (void)recordNumber;
  return built == 0 ? 0 : 101;
}
