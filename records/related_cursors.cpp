// Related cursors: the records of a related file that match the parent cursor's current record
// through a relationship, walked along the parent's related list {15} + parent id +
// relationship id in the parent file's temporary store.
#include <cstring>

#include "file_record.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "related_list_keys.h"
#include "related_lists.h"
#include "relationships.h"

namespace {

constexpr int16_t kRelationshipMissing = 103;
constexpr int16_t kRelatedFileMissing = 1;
constexpr int16_t kNoFreeCursor = 2;
constexpr int16_t kNoRelatedRecord = 101;
constexpr int16_t kListEmpty = 3000;

}  // namespace

int16_t OpenRelatedCursor(RecordCursor* parent, const unsigned char* relationshipId,
                          int32_t recordNumber, RecordCursor** cursor) {
  *cursor = nullptr;
  if (parent == nullptr || parent->file == nullptr || relationshipId == nullptr ||
      relationshipId[0] == 0 || relationshipId[0] > kMaxRelationshipIdLength)
    return kRelationshipMissing;
  FileRecord* related = nullptr;
  Str255 here, there;
  int16_t options = 0;
  int16_t resolved =
      ResolveRelationship(parent->file, relationshipId, &related, here, there, &options, 0);
  if (resolved != 0) return resolved;
  if (related == nullptr) return kRelatedFileMissing;
  unsigned char listKey[256];
  RelatedListKey(parent->recordId, relationshipId, listKey);
  // Ids and relationship ids are short enough that this never cuts; a list key that would be
  // cut names another list, so it is refused rather than walked.
  if (listKey[0] > kMaxListKeyLength) return kRelationshipMissing;
  RecordCursor* c = nullptr;
  if (!OpenFileCursor(related, nullptr, listKey, false, &c)) return kNoFreeCursor;
  c->parent = parent;
  CopyRecordKey(relationshipId, c->relationshipId, kMaxRelationshipIdLength);
  c->relationshipOptions = options;
  c->interactive = parent->interactive;
  c->listFileNumber = parent->file->temporaryStore;
  Str255 firstId;
  int16_t found = FindRelatedRecords(c, here, there, firstId);
  if (found == kListEmpty) {
    *cursor = c;
    return kNoRelatedRecord;
  }
  if (found != 0) {
    CloseRecordCursor(&c);
    return found;
  }
  *cursor = c;
  if (recordNumber == 1) {
    SetCursorRecordId(c, firstId);
    c->recordNumber = 1;
  } else if (recordNumber > 1 && !GoToCursorRecord(c, recordNumber)) {
    return kNoRelatedRecord;
  }
  return 0;
}

Boolean BuildCursorRelatedList(RecordCursor* cursor) {
  RecordCursor* parent = cursor->parent;
  if (parent == nullptr || parent->file == nullptr || cursor->relationshipId[0] == 0) return false;
  // Only the list of the record the parent stands on now can be made from its match value.
  unsigned char listKey[256];
  RelatedListKey(parent->recordId, cursor->relationshipId, listKey);
  if (listKey[0] != cursor->listKey[0] ||
      std::memcmp(listKey + 1, cursor->listKey + 1, listKey[0]) != 0)
    return false;
  FileRecord* related = nullptr;
  Str255 here, there;
  if (ResolveRelationship(parent->file, cursor->relationshipId, &related, here, there, nullptr, 0) !=
          0 ||
      related != cursor->file)
    return false;
  Str255 firstId;
  int16_t found = FindRelatedRecords(cursor, here, there, firstId);
  return found == 0 || found == kListEmpty;
}
