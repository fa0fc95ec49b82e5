// A database file of one fresh engine store for an in-process dialog test: every store of the
// file record is that store, with its local lock context. Closing also disposes any dialog a
// failed test left up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "lock_table.h"

inline void OpenDialogTestFile(const std::string& path, FileNumber* number, FileRecord* file) {
  OSDelete(path.c_str());
  NewFileNumber(number);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  ASSERT_TRUE(DbCreateFile(*number, name, 0));
  file->mainFile = file->settingsStore = file->userStateStore = file->settingsWriteStore =
      file->temporaryStore = *number;
  file->fileLockLevel = kFileLockNotHeld;
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, file, nullptr, *number);
  file->localLockContext = local;
}

inline void CloseDialogTestFile(const std::string& path, FileNumber number) {
  while (CurrentDialog) {
    DialogPtr d = CurrentDialog;
    DisposeDialog(&d);
  }
  DisposeLockContexts(&LocalLockContexts);
  DbCloseFile(number);
  FreeFileNumber(number);
  OSDelete(path.c_str());
}
