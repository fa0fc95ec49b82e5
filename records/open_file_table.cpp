// The open-file table: OpenFileList over the shell's file table, opening and releasing.
#include <cstring>

#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_references.h"
#include "guest_sessions.h"
#include "lock_table.h"
#include "network_entries.h"
#include "host_requests.h"
#include "hosts.h"
#include "host_record.h"
#include "open_files.h"
#include "password_records.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kExtensionString = 2081;

// While the network entry is not loaded no two addresses count as equal, so FindOpenFile then
// finds no hosted file by name unless anyPlace is set.
Boolean EqualHostAddresses(const FileSpec& a, const FileSpec& b) {
  if (NetworkEntryTable.NS_AddrBlockEqual == nullptr) return false;
  AddrBlock x, y;
  std::memcpy(x.bytes, a.remote.hostAddress, sizeof x.bytes);
  std::memcpy(y.bytes, b.remote.hostAddress, sizeof y.bytes);
  return NetworkEntryTable.NS_AddrBlockEqual(&x, &y);
}

}  // namespace

FileRecord* FindOpenFile(const FileSpec& spec, Boolean byName, Boolean anyPlace) {
  for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
    if (!byName) {
      if (SameFileSpec(spec, f->spec)) return f;
      continue;
    }
    if (!EqualString(spec.name, f->spec.name, false, true)) continue;
    if (anyPlace) return f;
    // With byName but not anyPlace, two local files of equal name do not match; only hosted ones
    // can.
    if (spec.kind == kRemoteFileSpec && f->spec.kind == kRemoteFileSpec &&
        EqualHostAddresses(spec, f->spec))
      return f;
  }
  return nullptr;
}

Boolean FindOpenFileForSpec(const FileSpec& spec, FileRecord** record) {
  *record = FindOpenFile(spec, false, false);
  return *record != nullptr;
}

// The comparison is of the full spec, not by name, so an open file of the same name in another
// folder does not count.
Boolean IsOpenInCurrentFolder(ConstStr255Param name) {
  FileSpec spec;
  CurrentFolderSpec(spec);
  PStrCopy(name, spec.name);
  return FindOpenFile(spec, false, false) != nullptr;
}

// record->spec must be filled in before this call, because its kind decides whether the guest
// slots are emptied. Slots are used for files open locally; a hosted file's are left as they are.
void LinkOpenFile(FileNumber fileNumber, FileRecord* record) {
  record->nextOpenFile = OpenFileList;
  OpenFileList = record;
  record->mainFile = fileNumber;
  record->locatedFiles = nullptr;
  record->shared = 0;
  if (record->spec.kind != kRemoteFileSpec)
    for (LockContext*& slot : record->guestSlots) slot = nullptr;
}

void ReleaseFileNumber(FileRecord* record) {
  FileNumberEntry* entry = GetFileNumberEntry(record->mainFile);
  if (entry != nullptr && entry->Kind == kFileNumberOnHost) {
    unsigned char request[kFileRequestSize] = {};  // the reply comes back in it
    int16_t length = 4;
    SendFileCommand(request, record->mainFile, kCloseHostedFileCommand, &length);
    // The host freed its number with the close: nothing of the engine's to free here.
    const uint16_t session = uint16_t(entry->HostSession);
    entry->Kind = kFileNumberReserved;
    entry->EngineRef = kNoEngineRef;
    // The session number was copied out above because this clears it and ReleaseHostSession still
    // needs it.
    entry->HostSession = 0;
    ReleaseHostSession(record, session);
  }
  FreeFileNumber(record->mainFile);
}

void UnregisterOpenFile(FileRecord* record, LockContext* guest) {
  if (guest != nullptr) {
    // A hosted file's slots are not searched. For a local file one matching slot is emptied and
    // the record itself stays open and linked.
    if (!FileIsLocal(record)) return;
    for (LockContext*& slot : record->guestSlots)
      if (slot == guest) {
        slot = nullptr;
        return;
      }
    return;
  }
  // A shared file leaves the header with no host, and the announcement without its name.
  const bool wasShared = record->shared && FileIsLocal(record);
  // The host record is written through the main file number, so this has to come before
  // ReleaseFileNumber gives that number up.
  if (wasShared) WriteHostRecord(record->mainFile, nullptr);
  // Walking the links rather than the records lets the head of the list be removed like any other
  // element.
  for (FileRecord** link = &OpenFileList; *link != nullptr; link = &(*link)->nextOpenFile)
    if (*link == record) {
      *link = record->nextOpenFile;
      break;
    }
  record->nextOpenFile = nullptr;
  ReleaseFileNumber(record);
  ForgetLocatedFileRecord(record);
  // Announced only after the record has left OpenFileList.
  if (wasShared && NetworkRunning) AnnounceSharedFiles();
  // The password the user gave goes with the file.
  WipePasswordBytes(record->currentPassword, sizeof record->currentPassword);
  // Marks the slot as free for another file. It comes last because the steps above still need the
  // old number.
  record->mainFile = kFreeFileSlot;
}

Boolean IsSingleUserFile(const FileRecord* record) {
  return FileIsLocal(record) && !record->shared;
}

// A guest already in a slot is not looked for: each successful call takes one slot, and
// UnregisterOpenFile empties one per call.
Boolean AddFileGuest(FileRecord* record, LockContext* guest) {
  for (LockContext*& slot : record->guestSlots)
    if (slot == nullptr) {
      slot = guest;
      return true;
    }
  return false;
}

// The lists are set to nil without releasing what they held, so this belongs before any file is
// opened. The extension is emptied first and stays empty when the string resource cannot be had.
void InitOpenFiles() {
  OpenFileList = nullptr;
  GuestSessionList = nullptr;
  LocalLockContexts = nullptr;
  SolutionExtension[0] = 0;
  if (StringHandle text = ML_GetString(kExtensionString)) {
    if (*text != nullptr) PStrCopy(*text, SolutionExtension);
  }
  ReadHostRequestCloseDelay();
}
