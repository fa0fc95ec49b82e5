/*
 * Reads string lists, raw resources, string-table entries and a menu back from a test resource
 * file and compares them with known contents. The fixture opens the file and installs it as the
 * toolbox's instance before each test, so lookups given a null instance are expected to find it.
 * Handles and menus that a lookup returns are released by the test that asked for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tb_test_resources.h"
#include "tb_test_util.h"

namespace {

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    instance = OpenTestResources();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(SetZTToolsResourceInstance(instance));
  }
  void TearDown() override {
    // Uninstalled before closing, so the toolbox is not left holding a closed instance.
    SetZTToolsResourceInstance(nullptr);
    CloseTestResources(instance);
  }
  void* instance = nullptr;
};

// The length byte starts at 9, so a lookup that left the buffer alone could not pass for an empty
// result.
std::string Item(int16_t list, int16_t item) {
  Str255 s;
  s[0] = 9;  // must be overwritten
  ML_GetIndString(nullptr, s, list, item, "STR_");
  return Pas(s);
}

TEST_F(Resources, StringListItems) {
  EXPECT_EQ(Item(128, 1), "First");
  EXPECT_EQ(Item(128, 2), "\x8Et\x96 ");  // stored in code page 1252, read in the Macintosh set
  EXPECT_EQ(Item(128, 3), "");
  for (int16_t missing : {0, -1, 4, 32767}) EXPECT_EQ(Item(128, missing), "") << missing;
  EXPECT_EQ(Item(999, 1), "");  // no such list
  EXPECT_EQ(Item(129, 1), "ok");
  // The raw bytes appear in the next test: count 2, then length 2 and "ok", then length 9 with
  // only three bytes left.
  EXPECT_EQ(Item(129, 2), "");  // its length runs past the end of the resource
  Str255 s;
  GetIndString(s, 128, 1);
  EXPECT_EQ(Pas(s), "First");
}

TEST_F(Resources, CustomKindsGiveTheirBytes) {
  struct Case {
    const char* type;
    int16_t id;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"CNFG", 1, {0x21, 0x00}},
      {"NETC", 128, {0x3C, 0x00, 0x05, 0x00}},
      {"FILTER_LIST", 5, {'A', 'l', 'l', ' ', '(', '*', '.', '*', ')', 0, '*', '.', '*', 0, 0}},
      {"STR_", 129, {2, 0, 2, 'o', 'k', 9, 'a', 'b', 'c'}},
  };
  for (const Case& c : cases) {
    Handle h = ML_GetNamedTypeResource(nullptr, c.type, c.id);
    ASSERT_NE(h, nullptr) << c.type;
    // The handle's size must equal the resource's exactly, so padding would fail here too.
    EXPECT_EQ(std::vector<uint8_t>(*h, *h + MemGetHandleSize(h)), c.bytes) << c.type;
    ML_ReleaseResource(h);
  }
  Handle cnfg = ML_GetResource(MakeResType('C', 'N', 'F', 'G'), 1);
  ASSERT_NE(cnfg, nullptr);
  EXPECT_EQ(MemGetHandleSize(cnfg), 2);
  ML_ReleaseResource(cnfg);
  EXPECT_EQ(ML_GetResource(MakeResType('C', 'N', 'F', 'G'), 2), nullptr);
  EXPECT_EQ(ML_GetResource(MakeResType('N', 'O', 'N', 'E'), 1), nullptr);
}

TEST_F(Resources, StringTable) {
  char buf[64];
  // The count leaves out the NUL: six characters here, and three when a 4-byte buffer keeps its
  // last byte for it.
  EXPECT_EQ(ML_LoadString(nullptr, 2021, buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "Caf\xE9 \x80");
  EXPECT_EQ(ML_LoadString(nullptr, 2021, buf, 4), 3);  // cut to the buffer
  EXPECT_STREQ(buf, "Caf");
  EXPECT_EQ(ML_LoadString(nullptr, 2023, buf, sizeof buf), 0);
  EXPECT_EQ(ML_LoadString(nullptr, 5000, buf, sizeof buf), 0);
  Str255 s;
  EXPECT_TRUE(ML_GetTableString(nullptr, 2021, s));
  // The same entry in the Macintosh set: 1252's E9 becomes 8E and its 80 becomes DB.
  EXPECT_EQ(Pas(s), "Caf\x8E \xDB");
  StringHandle h = ML_GetString(2022);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Pas(*h), "Second");
  MemDisposeHandle(reinterpret_cast<Handle>(h));
}

TEST_F(Resources, MenuFromResources) {
  MenuHandle m = ML_GetMenu(300);
  ASSERT_NE(m, nullptr);
  Str255 s;
  GetMenuTitle(m, s);
  EXPECT_EQ(Pas(s), "File");
  // The separator counts as an item, so "E&xit" is number 3.
  ASSERT_EQ(CountMItems(m), 3);
  GetItem(m, 1, s);
  EXPECT_EQ(Pas(s), "&Open");
  GetItemSuffix(m, 1, s);
  EXPECT_EQ(Pas(s), "\tCtrl+O");
  EXPECT_TRUE(ItemEnabled(m, 1));
  EXPECT_TRUE(ML_IsItemSeparator(m, 2));
  EXPECT_FALSE(ItemEnabled(m, 2));
  GetItem(m, 3, s);
  EXPECT_EQ(Pas(s), "E&xit");
  int16_t cmd;
  GetItemCmd(m, 3, &cmd);
  EXPECT_EQ(cmd, 'Q');
  M_DisposeMenu(m);
  EXPECT_EQ(ML_GetMenu(301), nullptr);
}

}  // namespace
