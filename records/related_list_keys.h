// The keys of the related lists in a file's temporary store: a parent's lists, {15} + parent
// id, and one list, {15} + parent id + relationship id.
#pragma once

#include "kind_keys.h"
#include "pstring.h"
#include "tb_types.h"

inline void ParentListsKey(ConstStr255Param parentId, unsigned char* key) {
  PStrConcat2(key, RelatedListsKey, parentId);
}
inline void RelatedListKey(ConstStr255Param parentId, ConstStr255Param relationshipId,
                           unsigned char* key) {
  PStrConcat3(key, RelatedListsKey, parentId, relationshipId);
}
