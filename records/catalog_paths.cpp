/*
 * Walks the catalog two components at a time: each lookup opens the outer level on a scoped
 * number, freed on return, and then points the caller's number at the inner level.
 */
#include "catalog_paths.h"

#include <cstring>

#include "engine_record_layer.h"

namespace catalog {

Boolean FindKindLevel(FileNumber store, uint8_t outer, uint8_t inner, FileNumber level) {
  ScopedNumber top;
  unsigned char key[4];
  MakeKindKey(key, outer);
  if (!DbFindPtr(store, key, top.n)) return false;
  MakeKindKey(key, inner);
  return DbFindPtr(top.n, key, level);
}

void GetOrMakeKindLevel(FileNumber store, uint8_t outer, uint8_t inner, FileNumber level) {
  ScopedNumber top;
  unsigned char key[4];
  MakeKindKey(key, outer);
  DbGetOrPutPtr(store, key, top.n);
  MakeKindKey(key, inner);
  DbGetOrPutPtr(top.n, key, level);
}

Boolean FindFieldLevel(FileNumber store, const unsigned char* fieldKey, FileNumber level) {
  if (fieldKey[0] == 0) return false;
  ScopedNumber fields;
  return FindKindLevel(store, 3, 5, fields.n) && DbFindPtr(fields.n, fieldKey, level);
}

void NameKey(const unsigned char* foldedName, unsigned char* key) {
  // A longer name is cut to 253 characters, so names that differ only after that share a key. The
  // name "ab" gives the bytes 3, 2, 'a', 'b'.
  int length = foldedName[0] > 253 ? 253 : foldedName[0];
  key[0] = uint8_t(length + 1);
  key[1] = uint8_t(length);
  std::memcpy(key + 2, foldedName + 1, size_t(length));
}

}  // namespace catalog
