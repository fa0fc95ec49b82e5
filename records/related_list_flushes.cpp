// Dropping related lists: wholesale (those no cursor walks go, the count of lists built starts
// again) and targeted, after a match value, a related record or a relationship changed.
#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "content_drawing.h"
#include "key_paths.h"
#include "record_layer_services.h"
#include "related_list_keys.h"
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

void FlushRelatedList(FileRecord* file, ConstStr255Param relationshipId, RecordCursor* cursor,
                      Boolean allParents) {
  bool withRelationship = relationshipId != nullptr && relationshipId[0] != 0;
  unsigned char key[256];
  if (cursor == nullptr) {
    if (withRelationship) {
      unsigned char none[1] = {0};
      RedrawPortals(file, none, relationshipId);
    } else {
      InvalidateRecordView(file, false, false);
    }
    FlushRelatedLists(file);
    return;
  }
  bool interactive = cursor->interactive != 0;
  if (!withRelationship) {
    ParentListsKey(cursor->recordId, key);
    DeleteKeyPath(file->temporaryStore, key);
    if (interactive) RelatedListsInUse(file, nullptr, cursor->recordId, false);
    return;
  }
  if (allParents) {
    // The cursor stands on a related record: every parent whose list holds it.
    TemporaryNumber lists, parentLists, list;
    if (DbFindPtr(file->temporaryStore, RelatedListsKey, lists.n)) {
      unsigned char parent[256];
      DbRewind(lists.n);
      while (DbNextKey(lists.n, parent)) {
        if (!DbFindPtr(lists.n, parent, parentLists.n)) continue;
        if (DbFindPtr(parentLists.n, relationshipId, list.n) && DbExists(list.n, cursor->recordId)) {
          if (interactive) RedrawPortals(file, parent, relationshipId);
          DbDelete(parentLists.n, relationshipId);
        }
        DbExists(lists.n, parent);  // back where the walk was
      }
    }
    if (interactive) RelatedListsInUse(file, relationshipId, nullptr, false);
    return;
  }
  if (interactive) {
    RedrawPortals(file, cursor->recordId, relationshipId);
    RelatedListsInUse(file, relationshipId, cursor->recordId, false);
  }
  RelatedListKey(cursor->recordId, relationshipId, key);
  DeleteKeyPath(file->temporaryStore, key);
}
