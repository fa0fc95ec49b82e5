/*
 * Splits a multi-component key into one-component keys and walks the store with them, one engine
 * call per component. A single walker does the descent, either failing at a missing level or
 * creating it. Existence checks and deletion stop one component early and apply the last component
 * to the level reached.
 */
#include "key_paths.h"

#include <cstring>

#include "engine_record_layer.h"

const unsigned char PastLastKey[2] = {1, 0xFF};

// Byte 0 is the total length and each component has its own length byte: {4, 1,3, 1,5} steps from
// 1 to 3 to 5 and counts 2.
int KeyComponentCount(const unsigned char* key) {
  int count = 0;
  for (int at = 1; at <= key[0]; at += key[at] + 1) {
    if (at + key[at] > key[0]) break;
    count++;
  }
  return count;
}

void KeyComponent(const unsigned char* key, int index, unsigned char* component) {
  component[0] = 0;
  int at = 1;
  for (int i = 0; at <= key[0]; i++) {
    int length = key[at];
    if (at + length > key[0]) return;
    if (i == index) {
      // The component keeps its own length byte, so the total is one more: {1,5} becomes {2,1,5}.
      component[0] = uint8_t(length + 1);
      std::memcpy(component + 1, key + at, size_t(length) + 1);
      return;
    }
    at += length + 1;
  }
}

namespace {

// Follows components [0, count) from store; the last level reached is bound to level.
bool Follow(FileNumber store, const unsigned char* path, int count, FileNumber level, bool make) {
  FileNumber from = store;
  FileNumber scratch = kNoFileNumber;
  NewFileNumber(&scratch);
  unsigned char component[256];
  bool ok = true;
  if (count == 0) DbBindPtr(store, level);
  for (int i = 0; i < count && ok; i++) {
    KeyComponent(path, i, component);
    // Targets alternate so that from and to differ after the first step and the last step lands in
    // level: three components go level, scratch, level.
    FileNumber to = (count - i) % 2 == 1 ? level : scratch;
    if (make)
      DbGetOrPutPtr(from, component, to);
    else
      ok = DbFindPtr(from, component, to);
    from = to;
  }
  FreeFileNumber(scratch);
  return ok;
}

}  // namespace

Boolean FindPathLevel(FileNumber store, const unsigned char* path, FileNumber level) {
  int count = KeyComponentCount(path);
  // An empty path is refused here, whereas MakePathLevel binds level to the store itself.
  return count > 0 && Follow(store, path, count, level, false);
}

void MakePathLevel(FileNumber store, const unsigned char* path, FileNumber level) {
  Follow(store, path, KeyComponentCount(path), level, true);
}

Boolean FindPathParent(FileNumber store, const unsigned char* path, FileNumber level,
                       unsigned char* last) {
  int count = KeyComponentCount(path);
  if (count == 0) return false;
  KeyComponent(path, count - 1, last);
  return Follow(store, path, count - 1, level, false);
}

Boolean PathExists(FileNumber store, const unsigned char* path) {
  // A one-component path names a record of the store itself (FindPathParent positions no
  // level for it).
  if (KeyComponentCount(path) == 1) return DbExists(store, path);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  unsigned char last[256];
  bool found = FindPathParent(store, path, level, last) && DbExists(level, last);
  FreeFileNumber(level);
  return found;
}

void DeleteKeyPath(FileNumber store, const unsigned char* path) {
  if (KeyComponentCount(path) == 1) {
    DbDelete(store, path);
    return;
  }
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  unsigned char last[256];
  // An empty path deletes nothing, since FindPathParent refuses it.
  if (FindPathParent(store, path, level, last)) DbDelete(level, last);
  FreeFileNumber(level);
}
