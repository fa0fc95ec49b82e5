/*
 * Feeds message words to three key predicates and compares all three answers for each word, so a
 * key accepted by one is also shown to be refused by the others. The network yield is judged by
 * the call it leaves in the fakes' log.
 */
#include <gtest/gtest.h>

#include "event_keys.h"
#include "fakes.h"

TEST(EventKeys, DeleteAndEscape) {
  // The last row, 0x3541, counts as Escape although its character is 'A', so IsEscapeKey goes by
  // the key code 0x35. IsEscapeChar refuses 0x351B and wants the bare word 0x001B.
  struct Case {
    uint32_t message;
    bool isDelete, isEscapeKey, isEscapeChar;
  } cases[] = {
      {0x3308, true, false, false},  // Backspace
      {0x757F, true, false, false},  // Delete
      {0x471B, true, false, false},  // Clear
      {0x351B, false, true, false},  // Escape
      {0x001B, true, false, true},   // character word 27
      {0x0041, false, false, false}, {0x3541, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bool(IsDeleteKey(c.message)), c.isDelete) << std::hex << c.message;
    EXPECT_EQ(bool(IsEscapeKey(c.message)), c.isEscapeKey) << std::hex << c.message;
    EXPECT_EQ(bool(IsEscapeChar(c.message)), c.isEscapeChar) << std::hex << c.message;
  }
  EXPECT_TRUE(AlwaysTrue());
}

TEST(EventKeys, YieldPollsTheNetworkWithNoFlags) {
  fakes::Reset();
  YieldToNetwork();
  EXPECT_EQ(fakes::Log(), std::vector<std::string>{"NetworkPoll 0"});
}
