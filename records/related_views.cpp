// What other open files show of a changed record: their related lists through relationships
// into this file are dropped, or the changed field is redrawn in their windows.
#include <cstring>

#include "field_follow_ups.h"
#include "file_record.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "related_lists.h"
#include "relationships.h"

namespace {

bool SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

}  // namespace

void UpdateRelatedViews(Boolean global, int16_t repetition, ConstStr255Param fieldKey,
                        RecordCursor* cursor, FileRecord* file) {
  if (file == nullptr || file->relatingFileCount <= 0 || file->relatingFiles == nullptr) return;
  // A repetition counts only for the record being edited in the window.
  if (repetition <= 1 || cursor == nullptr || cursor != file->recordCursor) repetition = 0;
  for (int16_t i = 0; i < file->relatingFileCount; ++i) {
    FileRecord* other = file->relatingFiles[i];
    if (other == nullptr) continue;
    int16_t index = -1;
    FileRecord* related = nullptr;
    Str255 id;
    while (NextRelationship(other, &index, &related, id)) {
      if (related != file) continue;
      if (fieldKey == nullptr || fieldKey[0] == 0) {
        if (cursor == nullptr) {
          FlushRelatedList(other, nullptr, nullptr, true);
          break;
        }
        FlushRelatedList(other, id, cursor, true);
        continue;
      }
      Str255 matchThere;
      matchThere[0] = 0;
      ResolveRelationship(other, id, nullptr, nullptr, matchThere, nullptr, 0);
      if (SameKey(matchThere, fieldKey)) {
        if (cursor != nullptr) cursor->relookupPending = 1;
        continue;
      }
      RecordCursor* shown = other->recordCursor;
      if (shown == nullptr) continue;
      if (global || cursor == nullptr || RecordInRelatedList(cursor, shown, id))
        RedrawFieldInRecord(shown, id, fieldKey, repetition, 1, global, 0);
    }
  }
}
