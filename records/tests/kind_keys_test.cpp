/*
 * Checks the key table that InitKindKeys builds, which has to run before a key is read. Expected
 * names and kinds come from expanding the key list a second time with local macros, and the bytes
 * of selected keys are then compared with values written out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kind_keys.h"
#include "test_strings.h"

// Names and kinds straight from the list the program is built from; the hand-copied keys
// of NamedKeys below catch a wrong list.
struct ExpectedKey {
  const char* name;
  int kind;
};
const ExpectedKey kExpected[] = {
#define KIND_KEY(name, kind) {#name, kind},
#define KIND_KEY_ITEM(array, index, kind) {#array "[" #index "]", kind},
#include "kind_key_list.h"
};

TEST(KindKeys, BuildsEveryKeyInOrder) {
  InitKindKeys();
  int count = 0;
  const KindKeyDefinition* table = KindKeyTable(&count);
  ASSERT_EQ(count, int(sizeof kExpected / sizeof kExpected[0]));
  // Both sides of the check above grow with the list, so only this fixed number notices an added
  // or lost entry.
  ASSERT_EQ(count, 104);
  for (int i = 0; i < count; ++i) {
    EXPECT_STREQ(table[i].name, kExpected[i].name) << i;
    EXPECT_EQ(table[i].kind, kExpected[i].kind) << table[i].name;
    EXPECT_EQ(Str(table[i].key), Bytes({1, kExpected[i].kind})) << table[i].name;
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Str(FieldPartKeys[i]), Bytes({1, i + 1}));
  // Every use has a key of its own.
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j) EXPECT_NE(table[i].key, table[j].key);
}

TEST(KindKeys, NamedKeys) {
  InitKindKeys();
  // Content is a run of components, each a length and that many bytes: {1, 3, 1, 5} is kind 3 and
  // then kind 5, and {2, 0xFF, 0x00} is a single two-byte component. Different keys may share
  // content, as EndKey and OrderTreePageEndKey do.
  struct Case {
    const unsigned char* key;
    std::string content;
  } cases[] = {
      {SerialCounterKey, Bytes({1, 0})},
      {SettingsClassKey, Bytes({1, 2})},
      {ClassItemsKey, Bytes({1, 5})},
      {AllRecordsKey, Bytes({1, 13})},
      {FileLockKey, Bytes({1, 61})},
      {StructureChangeLockKey, Bytes({1, 253})},
      {EndKey, Bytes({1, 255})},
      {ConvertedFileMarkerKey, Bytes({1, 77})},
      {OrderTreePageEndKey, Bytes({1, 255})},
      {NotificationQueueKey, Bytes({1, 200})},
      {ClipboardContainerKey, Bytes({1, 62})},
      {ObjectSpecifier41Key, Bytes({1, 41})},
      {FieldPartKeys[7], Bytes({1, 8})},
      {DependencyRootKey, Bytes({2, 0xFF, 0x00})},
      {ParagraphStyleStoreKey, Bytes({2, 0xFF, 0x01})},
      {FieldDefinitionItemsKey, Bytes({1, 3, 1, 5})},
      {LayoutItemsKey, Bytes({1, 4, 1, 5})},
      {FindRequestItemsKey, Bytes({1, 6, 1, 5})},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.key), c.content);
}
