// A local file for the tests of records and field values: a database store (which also
// holds the lists, the found set and the definitions) and the window's temporary store, with
// fields of every kind; it can be closed and opened again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "edit_sessions.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "lock_table.h"
#include "locked_items.h"
#include "record_cursors.h"
#include "record_storage.h"
#include "tb_memory.h"
#include "test_strings.h"

namespace recordtest {

inline const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
inline std::string FieldKey(int n) { return std::string("\x02\x01", 2) + char(n); }

inline const LockedItemServices kNewRecords = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                        nullptr};

// base + a number drawn once per process + ".db".
inline std::string ProcessFileName(const std::string& base) {
  static const std::string tag = std::to_string(std::random_device{}() % 1000000u);
  return base + "_" + tag + ".db";
}

// A field's value written from text, as typed-in values are not: no checks of input.
inline int16_t WriteFieldText(RecordCursor* c, FieldRef ref, const std::string& text) {
  Handle h = nullptr;
  PtrToHand(text.data(), &h, Size(text.size()));
  FieldValue v;
  InitFieldValue(nullptr, h, int32_t(text.size()), &v);
  int16_t result = SetFieldValue(c, &ref, &v, false, nullptr);
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return result;
}
// A field's value read into a handle, with the reader's result when asked.
inline std::string ReadFieldText(RecordCursor* c, FieldRef ref, int16_t* error = nullptr) {
  Handle h = NewHandle(0);
  FieldValue v;
  InitFieldValue(nullptr, h, 0, &v);
  int16_t result = GetFieldValue(c, &ref, &v);
  if (error != nullptr) *error = result;
  std::string out(reinterpret_cast<char*>(*h), size_t(v.length));
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return out;
}

inline constexpr int kText = 1, kNumber = 2, kDate = 3, kTime = 4, kContainer = 5;

// A local file on two stores: the database (which also holds lists, found set and
// definitions) and the window's temporary store. It can be closed and opened again.
class Records : public ::testing::Test {
 protected:
  EngineSession engine;
  // Names of this process's own: test programs that share the folder run at the same time.
  std::string mainPath = ProcessFileName("records_main");
  std::string tempPath = ProcessFileName("records_temp");
  FileNumber mainStore = kNoFileNumber;
  FileNumber tempStore = kNoFileNumber;
  FileRecord file{};

  void SetUp() override {
    InitKindKeys();
    fakes::ClearOpenFiles();
    OSDelete(mainPath.c_str());
    OSDelete(tempPath.c_str());
    Open(true);
    SetLockedItemServices(&kNewRecords);
    // Fields: text 1, number 2, date 3, time 4, container 5, global text 6, repeating text 7
    // (3 repetitions), unstored calculation 8, stored calculation 9.
    Define(1, kFieldKindStored, kText);
    Define(2, kFieldKindStored, kNumber);
    Define(3, kFieldKindStored, kDate);
    Define(4, kFieldKindStored, kTime);
    Define(5, kFieldKindStored, kContainer);
    Define(6, kFieldKindGlobal, kText);
    Define(7, kFieldKindStored, kText, 3);
    Define(8, kFieldKindUnstoredCalculation, kNumber);
  }
  void TearDown() override {
    Close();
    SetLockedItemServices(nullptr);
    OSDelete(mainPath.c_str());
    OSDelete(tempPath.c_str());
  }

  void Open(bool create) {
    for (auto [path, number] : {std::pair{&mainPath, &mainStore}, std::pair{&tempPath, &tempStore}}) {
      NewFileNumber(number);
      if (number == &tempStore) OSDelete(tempPath.c_str());  // the window's store starts empty
      Str255 name;
      name[0] = uint8_t(path->size());
      std::memcpy(name + 1, path->data(), path->size());
      bool ok = create || number == &tempStore ? DbCreateFile(*number, name, 0)
                                               : DbOpenFile(*number, name, 0, 0, 0);
      ASSERT_TRUE(ok) << *path;
    }
    file = FileRecord{};
    file.mainFile = file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
    file.temporaryStore = tempStore;
    file.fileLockLevel = kFileLockNotHeld;
    file.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
    fakes::ClearOpenFiles();
    fakes::AddOpenFile("Orders", &file);
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file, nullptr, mainStore);
    file.localLockContext = local;
    InitRecordCursors();
  }
  void Close() {
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    DbFlushBuffers();
    for (FileNumber* n : {&mainStore, &tempStore}) {
      if (*n == kNoFileNumber) continue;
      DbCloseFile(*n);
      FreeFileNumber(*n);
      *n = kNoFileNumber;
    }
  }
  void Reopen() {
    Close();
    OSDelete(tempPath.c_str());
    Open(false);
  }

  void Define(int n, uint8_t kind, uint8_t type, int16_t repetitions = 1) {
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.access = 1;
    d.repetitions = repetitions;
    if (repetitions > 1) d.entryOptions = kEntryRepeating;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &d));
  }
  FieldRef Ref(int n, int16_t repetition = 1) {
    FieldRef ref;
    std::string key = FieldKey(n);
    EXPECT_TRUE(FieldRefFromParts(&file, nullptr, U(key), &ref)) << n;
    EXPECT_TRUE(SetFieldRefRepetition(&ref, repetition)) << n;
    return ref;
  }
  RecordCursor* NewRecordCursor() {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
    EXPECT_EQ(NewRecordOrRequest(c, false, false), 0);
    return c;
  }
  int16_t Set(RecordCursor* c, FieldRef ref, const std::string& text) { return WriteFieldText(c, ref, text); }
  // The value read into a handle.
  std::string Get(RecordCursor* c, FieldRef ref, int16_t* error = nullptr) { return ReadFieldText(c, ref, error); }
  // The value read by a reader with a Str255 only.
  std::string GetText(RecordCursor* c, FieldRef ref) {
    Str255 text;
    FieldValue v;
    InitFieldValue(text, nullptr, 0, &v);
    EXPECT_EQ(GetFieldValue(c, &ref, &v), 0);
    DisposeFieldValue(&v);
    return Str(text);
  }
  // The stored entry of a field of a committed record, as the engine reads it.
  std::string Stored(const unsigned char* recordId, const std::string& key) {
    FileNumber records = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&records);
    NewFileNumber(&level);
    Str255 value;
    value[0] = 0;
    std::string out = "missing";
    if (DbFindPtr(mainStore, ClassItemsKey, records) && DbFindPtr(records, recordId, level) &&
        DbGet(level, U(key), value))
      out = std::string(reinterpret_cast<char*>(value), std::min<size_t>(size_t(value[0]) + 2, 256));
    FreeFileNumber(level);
    FreeFileNumber(records);
    return out;
  }
};

}  // namespace recordtest
