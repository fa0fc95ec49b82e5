// Define Relationships (dialog 8000): the relationship callback of the definition-list
// driver, which owns the list, the buttons, storing and locking; this file makes the
// relationship table list, creates and edits relationships, keeps the file's relationship
// table in step with what is stored, and lets the user pick the file to relate to.
#include <cstring>

#include "container_values.h"
#include "dialog_records.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_dependencies.h"
#include "field_list_builders.h"
#include "file_paths.h"
#include "file_references.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "open_file_dialog.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "relationship_dialogs.h"
#include "stored_byte_order.h"
#include "tb_memory.h"

namespace {

enum : int16_t { kEditItem = 3, kNameColumn = 9, kMatchColumn = 10, kFileColumn = 11 };
constexpr OSType kDatabaseType = 0x5A544442;  // 'ZTDB'
constexpr uint16_t kDatabaseFilesOnly = 0;
// The related file is opened hidden; the user may locate it and it is remembered.
constexpr uint8_t kRelatedOpenMode = 1;
constexpr uint16_t kRelatedOpenOptions = 5;
constexpr uint8_t kDependencyKind = 14;
const unsigned char kEmpty[1] = {0};

// The callback's memory across calls, handed to the driver as its context.
struct DefineRelationshipsWork {
  unsigned char deletedId[8];  // between Delete and its -8: the id going
  // Between Duplicate and the copy's -6: the file reference the copy took a use of. The
  // driver stores the copy after Duplicate; when that fails no -6 follows, and the next
  // message gives the use back.
  unsigned char duplicateUse[6];
  Str255 title;                // the file's title: ^1 of the dialog's caption
};

DefineRelationshipsWork& Work(DefinitionDialogState* s) {
  return *static_cast<DefineRelationshipsWork*>(s->context);
}

// The current definition's relationship record; false when it has none.
bool CurrentRecord(const DefinitionDialogState* s, RelationshipRecord* record) {
  Handle part = static_cast<Handle>(FindContainerPart(&s->currentValue, "ZTRL"));
  return part != nullptr && GetHandleSize(part) == kRelationshipRecordSize &&
         RelationshipFromStored(reinterpret_cast<const unsigned char*>(*part), record);
}

// The current definition's "ZTRL" part made of record (added when missing).
bool SetCurrentRecord(DefinitionDialogState* s, const RelationshipRecord& record) {
  unsigned char stored[kRelationshipRecordSize];
  RelationshipToStored(record, stored);
  Handle part = static_cast<Handle>(FindContainerPart(&s->currentValue, "ZTRL"));
  if (part != nullptr && GetHandleSize(part) == kRelationshipRecordSize) {
    std::memcpy(*part, stored, sizeof stored);
    return true;
  }
  Handle data = NewHandle(kRelationshipRecordSize);
  if (data == nullptr) return false;
  std::memcpy(*data, stored, sizeof stored);
  if (!AddContainerPart(&s->currentValue, "ZTRL", data, false)) {
    DisposeHandle(data);
    return false;
  }
  return true;
}

int16_t ItemLeft(DialogPtr dialog, int16_t item) {
  RECT r{};
  return GetDItemRect(dialog, item, &r) ? int16_t(r.left) : 0;
}

Boolean MakeList(DefinitionDialogState* s) {
  const int16_t origin = ItemLeft(s->dialog, kDefinitionListItem);
  return NewDefinitionTable(s->file, s->dialog, kDefinitionListItem,
                            int16_t(ItemLeft(s->dialog, kNameColumn) - origin),
                            int16_t(ItemLeft(s->dialog, kMatchColumn) - origin),
                            int16_t(ItemLeft(s->dialog, kFileColumn) - origin), &s->list);
}

// Every related file opened, so that the list can show its name.
void Opened(DefinitionDialogState* s) {
  DefineRelationshipsWork& w = Work(s);
  GetFileSpecTitle(&s->file->spec, w.title);
  s->texts[0] = w.title;
  s->countRefresh = 1;
  int16_t index = -1;
  Str255 id;
  while (NextRelationship(s->file, &index, nullptr, id)) {
    FileRecord* related = nullptr;
    GetRelatedFile(s->file, id, true, &related);
  }
}

// The stored definition put into the file's table, and its related file opened.
void TakeIntoTable(DefinitionDialogState* s) {
  RelationshipRecord record;
  if (!CurrentRecord(s, &record) || !PutRelationshipEntry(s->file, s->currentKey, record)) return;
  FileRecord* related = nullptr;
  GetRelatedFile(s->file, s->currentKey, true, &related);
}

Boolean NewRelationship(DefinitionDialogState* s) {
  FileRecord* related = nullptr;
  if (!LocateRelatedFile(s->file, &related)) return false;
  RelationshipRecord record;
  MakeRelationshipRecord(&record, kEmpty, kEmpty, kEmpty, kEmpty, 0, true);
  if (related != s->file) {
    unsigned char reference[8] = {0};
    if (!StoreFileReference(s->file, related->spec, reference)) return false;
    if (reference[0] > kRelationshipIdMax) {
      ReleaseFileReference(s->file, reference);
      return false;
    }
    MakeRelationshipRecord(&record, nullptr, reference, nullptr, nullptr, 0, false);
  }
  Str255 title, name;
  GetFileSpecTitle(&related->spec, title);
  ProposedRelationshipName(title, SolutionExtension, name);
  if (!EditRelationship(s->file, kEmpty, &record, name, related)) {
    if (record.fileReference[0]) ReleaseFileReference(s->file, record.fileReference);
    return false;
  }
  DisposeContainerParts(&s->currentValue);
  ClearContainerValue(&s->currentValue);
  if (!SetCurrentRecord(s, record)) {
    if (record.fileReference[0]) ReleaseFileReference(s->file, record.fileReference);
    return false;
  }
  PStrCopy(name, s->currentName);
  s->countRefresh = 1;
  return true;
}

Boolean EditCurrent(DefinitionDialogState* s) {
  RelationshipRecord record;
  if (s->currentRow < 0 || !CurrentRecord(s, &record)) return false;
  Str255 name;
  PStrCopy(s->currentName, name);
  FileRecord* related = nullptr;
  GetRelatedFile(s->file, s->currentKey, true, &related);
  if (!EditRelationship(s->file, s->currentKey, &record, name, related)) return false;
  if (!SetCurrentRecord(s, record)) return false;
  PStrCopy(name, s->currentName);
  s->dirty = 1;
  return true;
}

// A guest's rebuilt dependency table goes to the host under an exclusive lock on its name.
void SendDependenciesToHost(FileRecord* file) {
  if (!FileIsGuest(file)) return;
  unsigned char key[4];
  MakeKindKey(key, kDependencyKind);
  LockNameWait(file->mainFile, key, kLockExclusive);
  DbCopySubtree(file->settingsStore, file->mainFile, key);
  UnlockName(file->mainFile, key);
}

}  // namespace

Boolean LocateRelatedFile(FileRecord* file, FileRecord** related) {
  *related = nullptr;
  if (file == nullptr) return false;
  Str255 p0, p1, p2, p3, title;
  GetParamTexts(p0, p1, p2, p3);
  GetFileSpecTitle(&file->spec, title);
  ParamText(title, kEmpty, kEmpty, kEmpty);
  // The prompt says what the Open File dialog over it is for.
  DialogPtr prompt = OpenDialog(kLocateRelatedFileDialogId, kDialogShowAtOnce);
  ShowDialog(prompt);
  OSType type = 0;
  FileSpec fileSpec{};
  const Boolean chosen = OpenFileDialog(kDatabaseFilesOnly, &type, &fileSpec) && type == kDatabaseType;
  if (prompt != nullptr) DisposeDialog(&prompt);
  ParamText(p0, p1, p2, p3);
  if (!chosen) return false;
  Boolean wasOpen = 0;
  *related = OpenReferencedFile(file, &fileSpec, kRelatedOpenMode, &wasOpen, kRelatedOpenOptions);
  return *related != nullptr;
}

void DefineRelationships(FileRecord* file, unsigned char* selectedId) {
  if (!MayDefineRelationships(file)) return;
  DefineRelationshipsWork work{};
  if (RunDefinitionListDialog(file, kDefineRelationshipsDialogId, DefineRelationshipsCallback,
                              kRelationshipClass, selectedId, &work)) {
    RebuildDependencies(file);
    SendDependenciesToHost(file);
  }
}

Boolean DefineRelationshipsCallback(int16_t message, DefinitionDialogState* s) {
  unsigned char* duplicateUse = Work(s).duplicateUse;
  if (duplicateUse[0] != 0) {
    if (message != kDefinitionCreated) ReleaseFileReference(s->file, duplicateUse);
    duplicateUse[0] = 0;
  }
  switch (message) {
    case kDefinitionLeave:
      s->saveBeforeSwitching = 0;
      return true;
    case kDefinitionDeleted:
      FreeRelationshipEntry(s->file, Work(s).deletedId);
      Work(s).deletedId[0] = 0;
      return true;
    case kDefinitionStoredAgain:
    case kDefinitionCreated:
      TakeIntoTable(s);
      return true;
    case kDefinitionMakeList:
      return MakeList(s);
    case kDefinitionClosing:
      if (s->changed) ReloadRelationships(false, s->file);
      return true;
    case kDefinitionEnable: {
      RelationshipRecord record;
      EnableDItem(kEditItem, s->currentRow >= 0 && CurrentRecord(s, &record));
      return true;
    }
    case kDefinitionShow:
      SetDialogDefaultItems(s->currentRow < 0 ? kDefinitionCreateItem : int16_t(kEditItem),
                            kDefinitionDoneItem);
      return true;
    case kDefinitionOpened:
      Opened(s);
      return true;
    case kDefinitionCreateItem:
      return NewRelationship(s);
    case kDefinitionStoreItem:
      return EditCurrent(s);
    case kDefinitionSaveItem:
      return false;
    case kDefinitionDuplicateItem: {
      RelationshipRecord record;
      if (CurrentRecord(s, &record) && record.fileReference[0] &&
          RetainFileReference(s->file, record.fileReference))
        std::memcpy(duplicateUse, record.fileReference, sizeof record.fileReference);
      return true;
    }
    case kDefinitionDeleteItem: {
      const uint8_t length = s->currentKey[0] <= kRelationshipIdMax ? s->currentKey[0] : 0;
      Work(s).deletedId[0] = length;
      std::memcpy(Work(s).deletedId + 1, s->currentKey + 1, length);
      RelationshipRecord record;
      if (CurrentRecord(s, &record) && record.fileReference[0])
        ReleaseFileReference(s->file, record.fileReference);
      s->countRefresh = 1;
      return true;
    }
    default:
      return true;
  }
}
