// Building a field's index, the engine's index contexts, and command 43 on the host.
#include "field_indexes.h"

#include <cstring>

#include "damaged_file.h"
#include "engine_batches.h"
#include "engine_record_layer.h"
#include "file_commands.h"
#include "index_walker.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "open_files.h"
#include "pstring.h"
#include "record_changes.h"
#include "record_indexing.h"
#include "relational_match.h"
#include "record_layer_internal.h"
#include "structure_catalog.h"
#include "tb_memory.h"

IndexContext LocalIndexContext;
IndexContext ServedIndexContext;
IndexContext SortKeyIndexContext;

namespace {

Ptr gLocalWork = nullptr;
Ptr gServedWork = nullptr;

void ResetContext(IndexContext* context, uint8_t* work) {
  std::memset(context, 0, sizeof *context);
  context->text = work;
  context->flag = 0xFF;
  context->fileIdentity = 0;
  context->progress = kSilentNotCancellable;
}

// {1}{field key}: the key of the field's index in the database store.
void IndexKeyOf(const unsigned char* fieldKey, unsigned char* key) {
  PStrConcat2(key, ItemOneKey, fieldKey);
}

bool Indexed(const FieldDefinition& d) { return (d.indexState & 1) != 0; }

bool Indexable(const FileRecord* file, const FieldDefinition& d) {
  return (d.kind == kFieldKindStored || d.kind == kFieldKindStoredCalculation) && d.type >= 1 &&
         d.type <= 4 && file->readOnly == 0 && (d.indexState & 2) == 0;
}

}  // namespace

Boolean FieldCanBeIndexed(FileRecord* file, const unsigned char* fieldKey) {
  if (file == nullptr || fieldKey == nullptr || fieldKey[0] == 0) return false;
  FieldDefinition d;
  if (!ReadFieldDefinition(file, fieldKey, &d)) return false;
  return (d.indexState & 1) != 0 || Indexable(file, d);
}

namespace {

// Marks or unmarks the field as indexed and drops the engine's cached copy.
void WriteIndexedBit(FileRecord* file, const unsigned char* fieldKey, bool indexed) {
  FieldDefinition d;
  ReadFieldDefinition(file, fieldKey, &d);
  d.indexState = uint8_t(indexed ? (d.indexState | 1) : (d.indexState & ~1));
  StoreFieldDefinition(file, fieldKey, &d);
  FlushFieldDefinitions(file, fieldKey);
}

// Inverts every record of the file for the field, on a host in batches of command 43: the
// current record key, the field key, up to kIndexBatchKeys further keys and a zero byte.
ErrorNumber InvertEveryRecord(FileRecord* file, const unsigned char* fieldKey,
                              ProgressRecord* progress, unsigned char* request) {
  ErrorNumber result = 0;
  FileNumber records = kNoFileNumber;
  NewFileNumber(&records);
  int32_t remaining = file->recordCount;
  if (DbFindPtr(file->settingsStore, AllRecordsKey, records)) {
    DbRewind(records);
    unsigned char key[256];
    bool more = DbNextKey(records, key);
    while (more) {
      if (request == nullptr) {
        // Batches of keys inverted in one engine call each.
        unsigned char batch[kIndexBatchKeys * 9 + 256];
        int32_t at = 0, keys = 0;
        bool stopped = false;
        while (more && keys < kIndexBatchKeys && at + key[0] + 1 <= int32_t(sizeof batch)) {
          std::memcpy(batch + at, key, size_t(key[0]) + 1);
          at += key[0] + 1;
          keys++;
          more = DbNextKey(records, key);
          // Escape is looked at for every record, as before batches.
          if (more && !ProgressIdle(progress, remaining - keys > 0 ? remaining - keys : 1)) {
            stopped = true;
            break;
          }
        }
        if (stopped) {
          result = 1;
          break;
        }
        if (records::IsLocal(file->mainFile)) {
          records::BusyWrite busy;
          // A batch the engine could not write (a full disk, damage) is no index.
          if (LocalInvertKeys(records::EngineId(file->mainFile), batch, at, fieldKey, &LocalIndexContext) != 0) {
            result = kCannotIndexField;
            break;
          }
        }
        remaining -= keys;
      } else {
        request[3] = 0;
        int16_t at = 4;
        std::memcpy(request + at, key, size_t(key[0]) + 1);
        at = int16_t(at + key[0] + 1);
        std::memcpy(request + at, fieldKey, size_t(fieldKey[0]) + 1);
        at = int16_t(at + fieldKey[0] + 1);
        int further = 0;
        more = DbNextKey(records, key);
        // A key that would not leave room for the closing zero byte starts the next batch.
        while (more && further < kIndexBatchKeys && at + key[0] + 2 <= kIndexRequestSize) {
          std::memcpy(request + at, key, size_t(key[0]) + 1);
          at = int16_t(at + key[0] + 1);
          further++;
          more = DbNextKey(records, key);
        }
        request[at++] = 0;
        int16_t length = at;
        SendFileCommand(request, file->mainFile, kIndexCommand, &length);
        if (length < 1 || request[0] != further) {
          result = kCannotIndexField;
          break;
        }
        remaining -= 1 + further;
      }
      if (!ProgressIdle(progress, remaining > 0 ? remaining : 1)) {
        result = 1;
        break;
      }
    }
  }
  FreeFileNumber(records);
  return result;
}

// A guest's build is complete: the host marks the field indexed in its own definitions (the
// guest's cached copy is not the host's), operation 3 with an empty record key.
void MarkHostIndexBuilt(FileRecord* file, const unsigned char* fieldKey, unsigned char* request) {
  request[3] = kIndexBuiltOperation;
  request[4] = 0;
  std::memcpy(request + 5, fieldKey, size_t(fieldKey[0]) + 1);
  request[6 + fieldKey[0]] = 0;
  int16_t length = int16_t(fieldKey[0] + 7);
  SendFileCommand(request, file->mainFile, kIndexCommand, &length);
}

// On the host: the definition of a field a guest has built the index of, marked indexed. Only
// a field that can be indexed and whose build left its marker in the store is marked.
bool MarkServedIndexBuilt(FileNumber fileNumber, int16_t id, const unsigned char* fieldKey) {
  unsigned char marker[256];
  IndexKeyOf(fieldKey, marker);
  if (marker[0] == 255) return false;
  marker[++marker[0]] = 0;
  FieldDefinition d;
  if (!FD_GetFieldDefinition(id, fieldKey, reinterpret_cast<uint8_t*>(&d))) return false;
  bool indexable = (d.kind == kFieldKindStored || d.kind == kFieldKindStoredCalculation) && d.type >= 1 &&
                   d.type <= 4 && (d.indexState & 2) == 0;
  if (!indexable || !DbExists(fileNumber, marker)) return false;
  if (d.indexState & 1) return true;
  d.indexState = uint8_t(d.indexState | 1);
  if (FD_PutFieldDefinition(id, fieldKey, reinterpret_cast<const uint8_t*>(&d)) != 0) return false;
  FD_FlushDefinitions(id, fieldKey);
  return true;
}

}  // namespace

void InitEngineContexts() {
  if (gLocalWork == nullptr) gLocalWork = NewPtrClear(kIndexWorkBufferSize);
  if (gServedWork == nullptr) gServedWork = NewPtrClear(kIndexWorkBufferSize);
  FD_InitDefinitions();
  AlertIfFileDamaged(LocalLastError() == 0, kNoFileNumber);
  ResetContext(&LocalIndexContext, reinterpret_cast<uint8_t*>(gLocalWork));
  ResetContext(&ServedIndexContext, reinterpret_cast<uint8_t*>(gServedWork));
  ResetContext(&SortKeyIndexContext, nullptr);
  ForgetIndexWalkers();
  SetFileCommandHandler(kIndexCommand, ServeIndexCommand);
  SetFileCommandHandler(kLookupMatchCommand, ServeFindCommand);
}

void UseFileFormats(IndexContext* context, FileRecord* file) {
  if (file == nullptr) return;
  int32_t identity = DbFileIdentity(file->mainFile);
  if (context->fileIdentity != 0 && context->fileIdentity == identity) return;
  std::memcpy(context->formats, FileFormatBlockOf(file), sizeof context->formats);
  context->fileIdentity = identity;
}

ErrorNumber BuildFieldIndex(FileNumber fileNumber, const unsigned char* fieldKey,
                            ProgressRecord* progress) {
  FileRecord* file = FindOpenFileByNumber(fileNumber);
  if (file == nullptr) return kNoSuchOpenFile;
  FieldDefinition d;
  ReadFieldDefinition(file, fieldKey, &d);
  if (Indexed(d)) return 0;

  LockNameWait(file->mainFile, ItemOneKey, 2);
  if (!ReadFieldDefinition(file, fieldKey, &d) || Indexed(d)) {
    UnlockName(file->mainFile, ItemOneKey);
    return 0;
  }
  if (!Indexable(file, d)) {
    UnlockName(file->mainFile, ItemOneKey);
    return kCannotIndexField;
  }

  ProgressRecord* own = nullptr;
  ProgressRecord* shown = progress;
  int32_t count = file->recordCount > 0 ? file->recordCount : 1;
  if (progress == nullptr) {
    BeginProgress(&own, true, kIndexProgressDialog, count, 1);
    Str255 name;
    FieldDisplayNameWithRepetition(file, fieldKey, name);
    SetProgressParams(own, name, nullptr, nullptr, nullptr);
    shown = own != nullptr ? own : kSilentCancellable;
  } else {
    SetProgressItemText(progress, 1, kFindProgressStrings, 2);
    SetProgressRange(progress, count, 1);
  }

  Ptr request = records::IsOnHost(file->mainFile) ? NewPtrClear(kIndexRequestSize) : nullptr;
  UseFileFormats(&LocalIndexContext, file);

  // Records other users added or deleted must be in the list of all records before it is walked.
  while (file->pendingWork & kPendingRecordChanges) ProcessRecordChangeQueue(file);

  unsigned char indexKey[256], marker[256];
  IndexKeyOf(fieldKey, indexKey);
  PStrCopy(indexKey, marker);
  marker[++marker[0]] = 0;
  DbPutKey(file->mainFile, marker);
  WriteIndexedBit(file, fieldKey, true);

  ErrorNumber result = 0;
  if (records::IsOnHost(file->mainFile) && request == nullptr)
    result = 2;
  else
    result = InvertEveryRecord(file, fieldKey, shown,
                               reinterpret_cast<unsigned char*>(request));
  if (result == 0 && request != nullptr) MarkHostIndexBuilt(file, fieldKey, reinterpret_cast<unsigned char*>(request));
  if (result != 0) {
    // Nothing of a build that did not finish stays behind: a later call starts afresh.
    DbDelete(file->mainFile, indexKey);
    DbDelete(file->mainFile, marker);
    WriteIndexedBit(file, fieldKey, false);
  }

  if (request != nullptr) DisposePtr(request);
  if (progress == nullptr) {
    EndProgress(&own);
  } else {
    SetProgressItemText(progress, 1, kFindProgressStrings, 1);
    SetProgressRange(progress, 0, 0);
  }
  UnlockName(file->mainFile, ItemOneKey);
  return result;
}

void FlushFieldDefinitions(FileRecord* file, const unsigned char* fieldKey) {
  if (records::IsLocal(file->settingsWriteStore))
    FD_FlushDefinitions(records::EngineId(file->settingsWriteStore), fieldKey);
  if (FileIsLocal(file)) {
    if (records::IsLocal(file->mainFile))
      FD_FlushDefinitions(records::EngineId(file->mainFile), fieldKey);
  } else if (FileIsGuest(file) && fieldKey != nullptr) {
    unsigned char buffer[4 + 256 + 1] = {};
    std::memcpy(buffer + 4, fieldKey, size_t(fieldKey[0]) + 1);
    buffer[5 + fieldKey[0]] = 0;
    int16_t length = int16_t(fieldKey[0] + 5);
    SendFileCommand(buffer, file->mainFile, kFlushDefinitionsCommand, &length);
  }
}

void TextIndexKeyToText(FileNumber fileNumber, const unsigned char*, StringPtr text) {
  if (!records::IsLocal(fileNumber)) return;
  LocalTextIndexToStr(text, &LocalIndexContext);
}

void ServeIndexCommand(unsigned char* request, FileNumber fileNumber, int16_t* replyLength) {
  int32_t end = *replyLength;
  int16_t id = records::IsLocal(fileNumber) ? records::EngineId(fileNumber) : int16_t(-1);
  uint8_t operation = end > 3 ? request[3] : 0xFF;
  int32_t at = 4;
  // A string is read only when its bytes lie inside the request.
  auto fits = [&](int32_t offset) { return offset < end && offset + request[offset] < end; };
  uint8_t count = 0;
  UseFileFormats(&ServedIndexContext, CurrentFileRecord);
  if (id >= 0 && fits(at)) {
    unsigned char recordKey[256];
    std::memcpy(recordKey, request + at, size_t(request[at]) + 1);
    at += request[at] + 1;
    records::BusyWrite busy;
    if (operation == 0) {
      unsigned char fieldKey[256] = {0};
      bool withField = fits(at) && request[at] != 0;
      if (withField) {
        std::memcpy(fieldKey, request + at, size_t(request[at]) + 1);
        at += request[at] + 1;
      }
      LocalInvert(id, recordKey, withField ? fieldKey : nullptr, &ServedIndexContext);
      if (withField) {
        // The further keys that lie whole inside the request, inverted in one call.
        int32_t from = at;
        while (fits(at) && request[at] != 0) {
          at += request[at] + 1;
          count++;
        }
        if (count > 0) LocalInvertKeys(id, request + from, at - from, fieldKey, &ServedIndexContext);
      }
    } else if (operation == kIndexBuiltOperation) {
      unsigned char fieldKey[256];
      if (recordKey[0] == 0 && fits(at) && request[at] != 0) {
        std::memcpy(fieldKey, request + at, size_t(request[at]) + 1);
        if (MarkServedIndexBuilt(fileNumber, id, fieldKey)) count = 1;
      }
    } else if (operation == 1) {
      LocalUnInvert(id, recordKey, &ServedIndexContext);
    } else if (operation == 2) {
      // The changed copy the guest sent lies in the requester's store under the same key.
      FileNumber records = kNoFileNumber, edited = kNoFileNumber;
      NewFileNumber(&records);
      NewFileNumber(&edited);
      if (DbFindPtr(fileNumber, ClassItemsKey, records) && DbFindPtr(records, recordKey, edited) &&
          records::IsLocal(edited))
        LocalReInvert(id, recordKey, records::EngineId(edited), &ServedIndexContext);
      FreeFileNumber(edited);
      FreeFileNumber(records);
    }
  }
  request[0] = count;
  *replyLength = 1;
}
