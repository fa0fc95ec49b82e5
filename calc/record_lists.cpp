// The algebra of record lists: sorted key levels merged by walking both, DbExists to skip.
#include <cstring>

#include "engine_batches.h"
#include "engine_record_layer.h"
#include "find_requests.h"
#include "pstring.h"
#include "record_layer_internal.h"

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
  if (!records::IsLocal(into)) {
    while (DbNextKey(from, key)) DbPutKey(into, key);
    return;
  }
  // Locally the keys go in in batches, each one engine call.
  unsigned char batch[4096];
  int32_t used = 0;
  auto put = [&] {
    if (used == 0) return;
    records::BusyWrite busy;
    LocalPutKeys(records::EngineId(into), batch, used);
    used = 0;
  };
  if (records::IsLocal(from)) {
    // Read in batches too: one call per batch instead of one per key.
    while (LocalNextKeys(records::EngineId(from), batch, int32_t(sizeof batch), &used)) {
      DbYield();
      put();
    }
    return;
  }
  while (DbNextKey(from, key)) {
    if (used + key[0] + 1 > int32_t(sizeof batch)) put();
    std::memcpy(batch + used, key, size_t(key[0]) + 1);
    used += key[0] + 1;
  }
  put();
}

void SubtractRecordList(FileNumber from, FileNumber list) {
  DbRewind(list);
  unsigned char key[256];
  while (DbNextKey(list, key)) DbDelete(from, key);
}
