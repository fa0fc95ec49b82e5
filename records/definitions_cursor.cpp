// The definitions cursor: one file number kept pointed at a file's field levels {3}{5}, so
// that the many small reads of field names and options do not each allocate file numbers.
#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_record.h"

namespace {

struct DefinitionsCursorCache {
  FileNumber number = kNoFileNumber;
  FileRecord* file = nullptr;
  FileNumber store = kNoFileNumber;
  int32_t identity = 0;  // a closed and reused store number is not taken for the old store
  bool inUse = false;
  uint32_t tableResets = 0;
};
DefinitionsCursorCache gCache;

// After the file-number table was reset the kept number belongs to nobody: forget it.
void ForgetAfterReset() {
  if (gCache.number != kNoFileNumber && gCache.tableResets != FileNumberTableResets())
    gCache = DefinitionsCursorCache{};
}

// The store field definitions and options are read from.
FileNumber FoundSetStore(FileRecord* file) { return file->settingsWriteStore; }

bool Serves(FileRecord* file) {
  const FileNumber store = FoundSetStore(file);
  return gCache.file == file && gCache.store == store && gCache.identity == DbFileIdentity(store);
}

}  // namespace

Boolean OpenFieldDefinitionsCursor(FileRecord* file, FileNumber* cursor) {
  *cursor = kNoFileNumber;
  if (file == nullptr) return false;
  const FileNumber store = FoundSetStore(file);
  ForgetAfterReset();
  if (gCache.inUse) {
    // A nested use takes its own number.
    FileNumber own = kNoFileNumber;
    NewFileNumber(&own);
    if (own == kNoFileNumber) return false;
    if (!catalog::FindKindLevel(store, 3, 5, own)) {
      FreeFileNumber(own);
      return false;
    }
    *cursor = own;
    return true;
  }
  if (gCache.number == kNoFileNumber) {
    NewFileNumber(&gCache.number);
    gCache.tableResets = FileNumberTableResets();
  }
  if (gCache.number == kNoFileNumber) return false;
  if (!Serves(file)) {
    gCache.file = nullptr;
    if (!catalog::FindKindLevel(store, 3, 5, gCache.number)) return false;
    gCache.file = file;
    gCache.store = store;
    gCache.identity = DbFileIdentity(store);
  }
  gCache.inUse = true;
  *cursor = gCache.number;
  return true;
}

void ReleaseFieldDefinitionsCursor(FileNumber cursor) {
  if (cursor == kNoFileNumber) return;
  ForgetAfterReset();
  if (cursor == gCache.number)
    gCache.inUse = false;
  else
    FreeFileNumber(cursor);
}

void ForgetDefinitionsCursorOfStore(FileNumber store) {
  ForgetAfterReset();
  if (gCache.number != kNoFileNumber && gCache.file != nullptr && gCache.store == store &&
      !gCache.inUse)
    DropFieldDefinitionsCursor();
}

void DropFieldDefinitionsCursor() {
  ForgetAfterReset();
  if (gCache.number != kNoFileNumber) FreeFileNumber(gCache.number);
  gCache = DefinitionsCursorCache{};
}

Boolean FindFieldLevelCached(FileRecord* file, ConstStr255Param fieldKey, FileNumber level) {
  if (fieldKey[0] == 0) return false;
  FileNumber fields = kNoFileNumber;
  if (!OpenFieldDefinitionsCursor(file, &fields)) return false;
  const Boolean found = DbFindPtr(fields, fieldKey, level);
  ReleaseFieldDefinitionsCursor(fields);
  return found;
}
