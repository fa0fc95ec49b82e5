// The snapshot's record in the page index: written whole with DbBigPut into a local store.
#include <cstring>

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "kind_keys.h"
#include "preview_snapshot.h"
#include "tb_memory.h"

namespace {

// The page index level of the window's write-settings store, made when missing; nil when the
// store is not a local one (the snapshot is never sent to a host).
FileNumber OpenPageIndex(FileRecord* file) {
  if (file == nullptr) return kNoFileNumber;
  const FileNumberEntry* store = GetFileNumberEntry(file->settingsWriteStore);
  if (store == nullptr || store->Kind != kFileNumberLocalStore || store->ReadOnly)
    return kNoFileNumber;
  FileNumber index = kNoFileNumber;
  NewFileNumber(&index);
  if (index != kNoFileNumber) DbGetOrPutPtr(file->settingsWriteStore, PreviewPageIndexKey, index);
  return index;
}

}  // namespace

Boolean StorePageState(FileRecord* file, const PageState& state) {
  FileNumber index = OpenPageIndex(file);
  if (index == kNoFileNumber) return false;
  Handle block = NewHandle(kPageStateSnapshotSize);
  Boolean stored = false;
  if (block) {
    PackPageStateSnapshot(state, reinterpret_cast<uint8_t*>(*block));
    stored = DbBigPut(index, AfterLast254Key, block, kPageStateSnapshotSize);
    DisposeHandle(block);
  }
  FreeFileNumber(index);
  return stored;
}

Boolean RestorePageState(FileRecord* file, int16_t partCount, PageState* state) {
  FileNumber index = OpenPageIndex(file);
  if (index == kNoFileNumber) return false;
  Handle block = nullptr;
  int32_t size = 0;
  Boolean restored = false;
  if (DbBigGet(index, AfterLast254Key, &block, &size) && block) {
    restored = size == kPageStateSnapshotSize &&
               UnpackPageStateSnapshot(reinterpret_cast<const uint8_t*>(*block), partCount, state);
  }
  if (block) DisposeHandle(block);
  FreeFileNumber(index);
  return restored;
}
