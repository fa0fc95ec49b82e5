// The definition classes of a file: their data levels, item lists and name indexes, checked
// when the file is opened, and copied between stores (a guest's local definitions).
#include <cstring>
#include <initializer_list>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"

namespace {

constexpr uint8_t kDataLevelKind = 5;
constexpr uint8_t kItemListKind = 3;
constexpr uint8_t kNameIndexKind = 31;
constexpr uint8_t kHeaderKind = 1;
constexpr uint8_t kCounterKind = 0;

// The key of a class's sub-record: class key followed by the kind key.
void ClassPath(int16_t definitionClass, uint8_t kind, unsigned char* path) {
  unsigned char classKey[4], kindKey[4];
  MakeClassKey(definitionClass, classKey);
  MakeKindKey(kindKey, kind);
  PStrConcat2(path, classKey, kindKey);
}

// A level that must exist: missing and read-only is false, missing and writable is made.
Boolean EnsureLevel(FileNumber fileNumber, const unsigned char* path, Boolean readOnly) {
  // This test has to come first, because DbPutPtr replaces a level that is already there with an
  // empty one.
  if (DbExists(fileNumber, path)) return true;
  if (readOnly) return false;
  TemporaryNumber level;
  DbPutPtr(fileNumber, path, level.n);
  // DbPutPtr reports nothing, so a failed write only shows by looking again.
  return DbExists(fileNumber, path);
}

// Walks the source level and copies each item into the destination's level, which is kept when it
// exists; DbCopyClass uses this for classes 1 and 2.
void CopyItemByItem(int16_t definitionClass, FileNumber source, FileNumber destination,
                    const unsigned char* path) {
  TemporaryNumber from, to, item;
  DbGetPtr(source, path, from.n);
  DbGetOrPutPtr(destination, path, to.n);
  unsigned char headerKey[4], counterKey[4];
  MakeKindKey(headerKey, kHeaderKind);
  MakeKindKey(counterKey, kCounterKind);
  DbRewind(from.n);
  unsigned char itemKey[256];
  while (DbNextKey(from.n, itemKey)) {
    Str255 header;
    Boolean hasHeader = false;
    // The number item first stands on the source's item and later, for class 1, on the copied one,
    // so the header has to be in the local string before the copy.
    if (DbFindPtr(from.n, itemKey, item.n))
      hasHeader = DbGetMultiPartHeader(item.n, headerKey, header);
    DbMakeCopyKey(from.n, to.n, itemKey);
    if (definitionClass == 1 && hasHeader && DbFindPtr(to.n, itemKey, item.n))
      DbPutMultiPartHeader(item.n, headerKey, header);
  }
  Str255 counter;
  // Without a counter in the source the destination keeps its own.
  if (DbGet(from.n, counterKey, counter)) DbPut(to.n, counterKey, counter);
}

}  // namespace

// Classes 0, 1 and 2 share kind 31, as does a class outside 0 .. 5; class 4 gives {2, 1, 251}.
void MakeClassKey(int16_t definitionClass, unsigned char* key) {
  static const uint8_t kKinds[] = {31, 31, 31, 32, 251, 33};
  uint8_t kind = definitionClass >= 0 && definitionClass <= 5 ? kKinds[definitionClass] : 31;
  MakeKindKey(key, kind);
}

Boolean EnsureClassDataLevel(int16_t definitionClass, FileNumber fileNumber, Boolean readOnly) {
  unsigned char path[8];
  ClassPath(definitionClass, kDataLevelKind, path);
  return EnsureLevel(fileNumber, path, readOnly);
}

// Builds a missing item list from the data level, numbering the item keys from 0 in key order; a
// list already there keeps its order. A missing name index is made empty.
Boolean EnsureClassItemList(int16_t definitionClass, FileNumber fileNumber, Boolean readOnly) {
  unsigned char listPath[8], dataPath[8], namePath[8];
  ClassPath(definitionClass, kItemListKind, listPath);
  ClassPath(definitionClass, kDataLevelKind, dataPath);
  ClassPath(definitionClass, kNameIndexKind, namePath);
  if (!DbExists(fileNumber, listPath)) {
    if (readOnly) return false;
    TemporaryNumber list, data;
    DbPutPtr(fileNumber, listPath, list.n);
    // Without a data level the new list stays empty, so EnsureDefinitionClasses ensures the data
    // level first.
    if (DbFindPtr(fileNumber, dataPath, data.n)) {
      DbRewind(data.n);
      unsigned char itemKey[256];
      for (int32_t n = 0; DbNextKey(data.n, itemKey); ++n) DbPutLongKeyed(list.n, n, itemKey);
    }
  }
  return EnsureLevel(fileNumber, namePath, readOnly);
}

Boolean EnsureDefinitionClasses(FileRecord* file) {
  file->definitionState = 0;
  // The file's read-only flag counts only when the settings live in the main file; a separate
  // settings store is treated as writable.
  Boolean readOnly = file->mainFile == file->settingsStore ? file->readOnly : 0;
  FileNumber n = file->settingsStore;
  Boolean ok = EnsureClassDataLevel(2, n, readOnly);
  // The call stands left of && so that it still runs after an earlier failure.
  ok = EnsureClassDataLevel(3, n, readOnly) && ok;
  ok = EnsureClassDataLevel(4, n, readOnly) && ok;
  ok = EnsureClassItemList(4, n, readOnly) && ok;
  ok = EnsureClassDataLevel(5, n, readOnly) && ok;
  ok = EnsureClassItemList(5, n, readOnly) && ok;
  return ok;
}

void DbCopyClass(int16_t definitionClass, FileNumber source, FileNumber destination) {
  unsigned char path[8];
  ClassPath(definitionClass, kDataLevelKind, path);
  // A class the source lacks leaves the destination untouched.
  if (!DbExists(source, path)) return;
  if (definitionClass == 1 || definitionClass == 2) {
    CopyItemByItem(definitionClass, source, destination, path);
    return;
  }
  DbPutKey(destination, path);  // positions the destination; the source stands at path
  // Called for the position it leaves, not for its answer: DbCopyNode takes no key.
  DbExists(source, path);
  DbCopyNode(source, destination);
}

void DbCopyClasses(FileNumber source, FileNumber destination) {
  // Class 2 is not listed because it has the same key as class 1, whose turn copies that level.
  for (int16_t definitionClass : {1, 3, 4, 5}) DbCopyClass(definitionClass, source, destination);
}
