// Accelerator entries are renumbered for the dispatcher; entries without a command go.
#include "accelerator_map.h"

#include <gtest/gtest.h>

namespace {

TEST(AcceleratorMap, RenumbersAndDropsEntriesWithoutACommand) {
  const AcceleratorEntry in[] = {
      {0x09, 'P', 0x204},  // Ctrl+P: File 4 Print -> File 11
      {0x0D, 'T', 0x20A},  // Ctrl+Shift+T: File 10 has no command
      {0x09, 'Q', 0x209},  // Ctrl+Q: File 9 Exit -> File 17
      {0x09, 'A', 0x309},  // Ctrl+A: Edit 9 Select All -> Edit 10
      {0x09, 'B', 0x401},  // Ctrl+B: Mode 1 Browse unchanged
      {0x09, 'J', 0x501},  // Ctrl+J: Select 1 unchanged
  };
  AcceleratorEntry out[6] = {};
  ASSERT_EQ(MapAcceleratorEntries(in, 6, out), 5);
  const uint16_t expected[] = {0x20B, 0x211, 0x30A, 0x401, 0x501};
  const uint16_t keys[] = {'P', 'Q', 'A', 'B', 'J'};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(out[i].command, expected[i]) << i;
    EXPECT_EQ(out[i].key, keys[i]) << i;
    EXPECT_EQ(out[i].flags, 0x09) << i;
  }
}

TEST(AcceleratorMap, EmptyTable) { EXPECT_EQ(MapAcceleratorEntries(nullptr, 0, nullptr), 0); }

}  // namespace
