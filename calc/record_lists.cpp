// The algebra of record lists: sorted key levels merged by walking both, DbExists to skip.
#include "engine_record_layer.h"
#include "find_requests.h"
#include "pstring.h"

namespace {
int CompareKeys(const unsigned char* a, const unsigned char* b) {
  int n = a[0] < b[0] ? a[0] : b[0];
  for (int i = 1; i <= n; i++)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return a[0] == b[0] ? 0 : a[0] < b[0] ? -1 : 1;
}
}  // namespace

Boolean IntersectRecordLists(FileNumber list, FileNumber other) {
  DbRewind(list);
  DbRewind(other);
  unsigned char key[256], at[256];
  bool otherMore = DbNextKey(other, at);
  bool any = false;
  while (DbNextKey(list, key)) {
    int c = otherMore ? CompareKeys(key, at) : -1;
    bool keep;
    if (c < 0) {
      keep = false;
    } else if (c == 0) {
      keep = true;
    } else {
      // Skip ahead in other: DbExists positions it at the key.
      keep = DbExists(other, key);
      PStrCopy(key, at);
    }
    if (!keep) {
      DbDelete(list, key);
      continue;
    }
    any = true;
    otherMore = DbNextKey(other, at);
  }
  return any;
}

void UnionRecordLists(FileNumber into, FileNumber from) {
  DbRewind(from);
  unsigned char key[256];
  while (DbNextKey(from, key)) DbPutKey(into, key);
}

void SubtractRecordList(FileNumber from, FileNumber list) {
  DbRewind(list);
  unsigned char key[256];
  while (DbNextKey(list, key)) DbDelete(from, key);
}
