// The import settings of a file: defaults without a record, stored and read back.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_record_layer.h"
#include "import_settings.h"
#include "kind_keys.h"
#include "local_store.h"

namespace {

TEST(ImportSettings, DefaultsStoredAndReadBack) {
  InitKindKeys();
  EngineSession engine;
  LocalStore store("exchange_settings.db");
  ASSERT_TRUE(store.created());
  ImportSettings read;
  EXPECT_FALSE(ReadImportSettings(store.number(), &read));
  EXPECT_EQ(0, read.mode);
  EXPECT_EQ(0, std::memcmp(read.type, "ALL ", 4));
  EXPECT_EQ(0, read.options);
  EXPECT_EQ(0, read.characterSet);

  ImportSettings mine = {0, 1, {'C', 'O', 'M', 'S'}, kImportAutoEnter, 1};
  EXPECT_TRUE(StoreImportSettings(mine, store.number()));
  ASSERT_TRUE(ReadImportSettings(store.number(), &read));
  EXPECT_EQ(7, read.length);  // forced on storing
  EXPECT_EQ(1, read.mode);
  EXPECT_EQ(0, std::memcmp(read.type, "COMS", 4));
  EXPECT_EQ(kImportAutoEnter, read.options);
  EXPECT_EQ(1, read.characterSet);

  // Stored under kind key 2 followed by kind key 14, the length byte as its length.
  std::string key = KeyPath({2, 14});
  unsigned char value[256];
  ASSERT_TRUE(DbGet(store.number(), reinterpret_cast<const unsigned char*>(key.data()), value));
  EXPECT_EQ(std::string("\x07\x01" "COMS\x02\x01", 8), std::string(reinterpret_cast<char*>(value), 8));
}

}  // namespace
