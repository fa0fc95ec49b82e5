// Setting up and tearing down a file's record layer with its window, and the global values
// each user keeps in the found-set store.
#include "catalog_indexes.h"
#include "container_values.h"
#include "engine_record_layer.h"
#include "field_indexes.h"
#include "file_record.h"
#include "kind_keys.h"
#include "record_changes.h"

void CopyGlobalValues(FileRecord* file, Boolean take) {
  if (take && file->settingsStore != file->settingsWriteStore) {
    TemporaryNumber from, to;
    if (DbFindPtr(file->settingsStore, FieldDefinitionsClassKey, from.n)) {
      DbGetOrPutPtr(file->settingsWriteStore, FieldDefinitionsClassKey, to.n);
      DbCopySubtree(from.n, to.n, OrderTreeKey);
    }
  }
  // A guest's own global values hold uses of the host's stored containers while its
  // window is up.
  if (!file->hasContainerFields || !FileIsGuest(file)) return;
  TemporaryNumber containerFields, definitions, globals;
  if (FindContainerFieldList(file, containerFields.n) &&
      DbFindPtr(file->settingsWriteStore, FieldDefinitionsClassKey, definitions.n) &&
      DbFindPtr(definitions.n, OrderTreeKey, globals.n))
    AdjustRecordContainerUses(file, containerFields.n, globals.n, take);
}

void RefreshStructureFlags(FileRecord* file) {
  DropFieldDefinitionsCursor();
  UpdateStructureFlags(file);
}

void FlushStructureCaches(FileRecord* file) {
  DropFieldDefinitionsCursor();
  FlushFieldDefinitions(file, nullptr);
}

void SetUpFileRecordLayer(FileRecord* file, Boolean setUp) {
  file->readHook = nullptr;
  file->writeHook = nullptr;
  if (setUp) {
    file->cursorList = nullptr;
    file->cachedCopyCount = 0;
    RefreshStructureFlags(file);
    DbDelete(file->temporaryStore, NotificationQueueKey);
    file->pendingWork &= uint16_t(~kPendingRecordChanges);
    CopyGlobalValues(file, true);
    file->takesNotices = 1;
  } else {
    file->takesNotices = 0;
    CopyGlobalValues(file, false);
    FlushStructureCaches(file);
  }
}
