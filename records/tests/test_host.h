// Helpers shared by the tests of the host side: a store shared as the open file "Orders",
// and what the recording fakes show when the host is lost.
#pragma once

#include <string>
#include <vector>

#include "fake_transports.h"
#include "file_numbers.h"
#include "lock_table.h"

namespace hosttest {

// Makes engine id (bound to a store) the local store of a new number, fills file with it as
// a shared file, lists it as name ("Orders" unless told) and gives the local user a lock
// context on it.
inline FileNumber ShareTestStore(int16_t id, FileRecord* file, const char* name = "Orders") {
  FileNumber store = kNoFileNumber;
  NewFileNumber(&store);
  FileNumberEntry* entry = GetFileNumberEntry(store);
  entry->Kind = kFileNumberLocalStore;
  entry->EngineRef = id;
  entry->ReadOnly = 0;
  *file = FileRecord{};
  file->mainFile = file->settingsStore = file->temporaryStore = store;
  file->userStateStore = file->settingsWriteStore = store;
  file->shared = 1;
  file->fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile(name, file);
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, file, nullptr, store);
  file->localLockContext = local;
  return store;
}

// The log of a lost host: alert 3952 (dialog 3001) with the code, then the fatal exit.
inline std::vector<std::string> HostLostLog(const std::string& code) {
  return {"ParamText " + code + "|||",
          "GetNewDialog 3001 1024",
          "ShowDialog 3001",
          "ModalDialog 1",
          "DisposeDialog",
          "DestroyFrameWindow",
          "UnloadNetworkModule",
          "UnbindSpellingLibrary",
          "FreeResourceLibrary",
          "HaltProgram 255"};
}

}  // namespace hosttest
