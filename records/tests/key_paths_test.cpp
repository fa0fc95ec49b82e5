// Key paths over a local store: whether the record a path names exists, for paths of one
// and of several components.
#include <gtest/gtest.h>

#include <string>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "local_store.h"

namespace {

TEST(KeyPaths, APathExistsWhateverItsLength) {
  EngineSession engine;
  LocalStore store("key_paths_test.db");
  ASSERT_TRUE(store.created());
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  MakePathLevel(store.number(), K(KeyPath({10, 4})), level);
  FreeFileNumber(level);
  const struct {
    std::string path;
    bool exists;
  } cases[] = {{KeyPath({10}), true},      {KeyPath({10, 4}), true},   {KeyPath({11}), false},
               {KeyPath({10, 5}), false},  {KeyPath({11, 4}), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.size());
    EXPECT_EQ(bool(PathExists(store.number(), K(c.path))), c.exists);
  }
}

}  // namespace
