// What the layout tests share: the engine over a real local store with the layout cache
// started, layout levels with stored object lists, and the struct-packed fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "layout_fakes.h"
#include "fake_transports.h"
#include "file_commands.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_storage.h"
#include "lock_table.h"
#include "local_store.h"
#include "tb_memory.h"

inline std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

struct Fixture {
  std::string stored, memory;
};

// The fixtures written by data/make_layout_fixtures.py, by name.
inline const std::map<std::string, Fixture>& Fixtures() {
  static std::map<std::string, Fixture> fixtures = [] {
    std::map<std::string, Fixture> all;
    const char* dir = std::getenv("TESSORY_BUILD_DIR");
    if (dir == nullptr) return all;
    std::ifstream in(std::string(dir) + "/layout/tests/data/layout_fixtures.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name, stored, memory;
      fields >> name >> stored >> memory;
      all[name] = {Unhex(stored), Unhex(memory)};
    }
    return all;
  }();
  return fixtures;
}

inline const Fixture& FixtureNamed(const char* name) {
  static const Fixture none;
  auto it = Fixtures().find(name);
  EXPECT_NE(it, Fixtures().end()) << name;
  return it == Fixtures().end() ? none : it->second;
}

inline std::string HandleBytes(Handle h) {
  if (h == nullptr) return "";
  return std::string(*h, size_t(GetHandleSize(h)));
}

inline Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// Damaged-file alerts shown so far.
inline int DamageAlerts() {
  int n = 0;
  for (const std::string& line : fakes::Log())
    if (line.rfind("GetNewDialog 8 ", 0) == 0) ++n;
  return n;
}

inline std::string KindKeyOf(uint8_t kind) { return std::string("\x02\x01", 2) + char(kind); }

// The engine, one local store and the layout cache.
class LayoutStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::ResetLayoutFakes();
    ASSERT_TRUE(store.created());
    InitLayoutObjectCache();
  }
  void TearDown() override {
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
    DisposeLayoutObjectCache();
    if (shared_) {
      SetFileCommandHandler(kLayoutPositionCommand, nullptr);
      SetFileCommandHandler(kLayoutAtPositionCommand, nullptr);
      DisposeLockContexts(&LocalLockContexts);
      fakes::ClearOpenFiles();
    }
  }

  // Makes file the open, single-user file over the store, its layouts served by the
  // interpreter's handlers.
  void OpenAsFile(FileRecord* file) {
    *file = FileRecord{};
    file->mainFile = file->settingsStore = file->temporaryStore = store.number();
    file->userStateStore = file->settingsWriteStore = store.number();
    file->fileLockLevel = kFileLockNotHeld;
    fakes::AddOpenFile("Layouts", file);
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, file, nullptr, store.number());
    file->localLockContext = local;
    InstallLayoutCommandHandlers();
    shared_ = true;
  }

  // A new layout {2, 1, n} at the end of the order, with its object list (stored form).
  std::string MakeLayout(int n, const std::string& storedObjects) {
    std::string key = std::string("\x02\x01", 2) + char(n), name = "\x06Layout";
    int32_t count = 0;
    EXPECT_TRUE(CreateLayoutRecords(store.number(), K(key), K(name), &count));
    FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&layouts);
    NewFileNumber(&level);
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    EXPECT_TRUE(DbFindPtr(store.number(), levelsKey, layouts));
    EXPECT_TRUE(DbFindPtr(layouts, K(key), level));
    if (!storedObjects.empty()) {
      Handle h = HandleOf(storedObjects);
      EXPECT_TRUE(DbBigPut(level, K(KindKeyOf(4)), h, GetHandleSize(h)));
      DisposeHandle(h);
    }
    FreeFileNumber(level);
    FreeFileNumber(layouts);
    return key;
  }

  // The layout level {4}{n} of the store, with its object list (stored form) when given.
  std::string MakeLayoutLevel(int n, const std::string* storedObjects) {
    std::string level = KeyPath({4, n});
    if (storedObjects != nullptr) {
      FileNumber f = kNoFileNumber;
      NewFileNumber(&f);
      DbGetOrPutPtr(store.number(), K(level), f);
      Handle h = HandleOf(*storedObjects);
      EXPECT_TRUE(DbBigPut(f, K(KindKeyOf(4)), h, GetHandleSize(h)));
      DisposeHandle(h);
      FreeFileNumber(f);
    }
    return level;
  }

  // The stored bytes of record key below level.
  std::string StoredBig(const std::string& level, const std::string& key) {
    FileNumber f = kNoFileNumber;
    NewFileNumber(&f);
    std::string out = "<missing>";
    if (DbFindPtr(store.number(), K(level), f)) {
      Handle h = nullptr;
      int32_t size = 0;
      if (DbBigGet(f, K(key), &h, &size)) out = HandleBytes(h);
      if (h != nullptr) DisposeHandle(h);
    }
    FreeFileNumber(f);
    return out;
  }

  int16_t LoadLayout(const std::string& level) {
    std::string key = KindKeyOf(4);
    return LoadLayoutObjects(store.number(), K(level), K(key), false);
  }

  EngineSession engine;
  LocalStore store{"layout_test.kpl"};
  bool shared_ = false;
};
