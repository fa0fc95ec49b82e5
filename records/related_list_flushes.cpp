// Dropping a file's related lists wholesale: those no cursor walks go, the count of lists
// built starts again.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "related_lists.h"

namespace {

// The related cursors whose parent belongs to the file, through the relationship and on the
// parent record when those are given.
template <typename Visit>
bool EachRelatedCursor(FileRecord* file, ConstStr255Param relationshipId, ConstStr255Param parentId,
                       Visit visit) {
  for (int i = 0; i < kRecordCursorPoolSize; ++i) {
    RecordCursor* c = CursorPoolSlot(i);
    if (c == nullptr || c->file == nullptr || c->parent == nullptr || c->parent->file != file) continue;
    if (relationshipId != nullptr && !SameKey(c->relationshipId, relationshipId)) continue;
    if (parentId != nullptr && !SameKey(c->parent->recordId, parentId)) continue;
    if (!visit(c)) return false;
  }
  return true;
}

}  // namespace

Boolean RelatedListsInUse(FileRecord* file, ConstStr255Param relationshipId,
                          ConstStr255Param parentRecordId, Boolean check) {
  return EachRelatedCursor(file, relationshipId, parentRecordId, [&](RecordCursor* c) {
    if (check) return false;
    c->recordNumber = 0;
    c->recordCount = 0;
    DropSavedTreePosition(c);
    c->breakLevel = 0;
    return true;
  });
}

void FlushRelatedLists(FileRecord* file) {
  file->relatedListCount = 0;
  bool inUse = !RelatedListsInUse(file, nullptr, nullptr, true);
  if (!inUse && CursorPointersHandedOut() == 0 && OpenEditSessions == 0) {
    DbDelete(file->temporaryStore, RelatedListsKey);
    return;
  }
  TemporaryNumber lists;
  if (!DbFindPtr(file->temporaryStore, RelatedListsKey, lists.n)) return;
  unsigned char parent[256];
  parent[0] = 0;
  DbRewind(lists.n);
  while (DbNextKey(lists.n, parent)) {
    if (!RelatedListsInUse(file, nullptr, parent, true)) continue;
    DbDelete(lists.n, parent);
    DbExists(lists.n, parent);  // the walk goes on after it
  }
}
