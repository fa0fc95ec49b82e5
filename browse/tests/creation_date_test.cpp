// The creation date of a new file: today's text under its settings key, in the main store.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "creation_date.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"

namespace {

TEST(CreationDate, TodayIsStoredUnderTheSettingsKey) {
  EngineSession engine;
  InitKindKeys();
  LocalStore store("creation_date_test.kpl");
  ASSERT_TRUE(store.created());
  FileRecord file{};
  file.mainFile = store.number();
  unsigned char key[8];
  CreationDateKey(key);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), key[0] + 1), KeyPath({2, 10}));
  // Read the clock on both sides so that a run across midnight still agrees with one.
  auto today = [] {
    std::time_t now = std::time(nullptr);
    std::tm t = *std::localtime(&now);
    return std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
           std::to_string(t.tm_year % 100);
  };
  const std::string before = today();
  WriteCreationDate(&file);
  const std::string after = today();
  unsigned char value[256] = {0};
  ASSERT_TRUE(DbGet(store.number(), key, value));
  const std::string stored(reinterpret_cast<char*>(value + 1), value[0]);
  EXPECT_TRUE(stored == before || stored == after) << stored;
  WriteCreationDate(nullptr);
}

}  // namespace
