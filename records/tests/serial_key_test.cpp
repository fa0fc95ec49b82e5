/*
 * Checks serial keys, which store a number so that bytewise comparison orders it numerically.
 * After the outer length byte a key holds an inner length and one to eight value bytes, high byte
 * first, where leading one bits in the first value byte mark the width. The tests go from the
 * bound table through encoding, ordering, increment, validity and trimming to the counter that a
 * store keeps. Expected strings leave out the outer length, so they start with the inner one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "local_store.h"
#include "pstring.h"
#include "serial_key.h"
#include "test_strings.h"

namespace {

std::string KeyOf(uint64_t value) {
  SerialKey key;
  SerialKeyFromValue(value, key);
  return Str(key);
}

// The engine's order: bytewise, length byte first.
bool EngineLess(const std::string& a, const std::string& b) {
  // Putting the length in front makes a shorter key sort first: 127 is 2, 1, 7F and 128 is 3, 2,
  // 80, 80, so the first byte already decides.
  std::string la = char(a.size()) + a, lb = char(b.size()) + b;
  // The comparison has to be unsigned, because where char is signed 0x80 would sort below 0x7F.
  return std::lexicographical_compare(la.begin(), la.end(), lb.begin(), lb.end(),
                                      [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

}  // namespace

TEST(SerialKey, BoundTable) {
  InitSerialKeyBounds();
  // Lengths here count the inner length byte, so 2 means one value byte. First bytes run from a
  // length's bound to just below the next one: 0x80 to 0xBF for length 3.
  const int expected[] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
  for (int length = 2; length <= 9; ++length)
    EXPECT_EQ(SerialKeyBound(length), expected[length - 2]);
}

TEST(SerialKey, ValuesAtEveryBoundary) {
  struct Case {
    uint64_t value;
    std::string key;  // without the length byte
  } cases[] = {
      {0, Bytes({1, 0x00})},
      {127, Bytes({1, 0x7F})},
      {128, Bytes({2, 0x80, 0x80})},
      {16383, Bytes({2, 0xBF, 0xFF})},
      {16384, Bytes({3, 0xC0, 0x40, 0x00})},
      {(1u << 21) - 1, Bytes({3, 0xDF, 0xFF, 0xFF})},
      {1u << 21, Bytes({4, 0xE0, 0x20, 0x00, 0x00})},
      {(1u << 28) - 1, Bytes({4, 0xEF, 0xFF, 0xFF, 0xFF})},
      {1u << 28, Bytes({5, 0xF0, 0x10, 0x00, 0x00, 0x00})},
      {(uint64_t(1) << 35) - 1, Bytes({5, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF})},
      {uint64_t(1) << 35, Bytes({6, 0xF8, 0x08, 0, 0, 0, 0})},
      {(uint64_t(1) << 42) - 1, Bytes({6, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {uint64_t(1) << 42, Bytes({7, 0xFC, 0x04, 0, 0, 0, 0, 0})},
      {(uint64_t(1) << 49) - 1, Bytes({7, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {uint64_t(1) << 49, Bytes({8, 0xFE, 0x02, 0, 0, 0, 0, 0, 0})},
      {kSerialKeyMaxValue, Bytes({8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyOf(c.value), c.key) << c.value;
    P key(c.key);
    EXPECT_TRUE(IsValidSerialKey(key)) << c.value;
    EXPECT_EQ(SerialKeyValue(key), c.value);
  }
  // A value above the maximum is encoded as the maximum itself.
  EXPECT_EQ(KeyOf(kSerialKeyMaxValue + 1), KeyOf(kSerialKeyMaxValue));
}

TEST(SerialKey, ByteOrderEqualsNumericOrder) {
  std::vector<uint64_t> values;
  // Each width adds seven value bits up to 49. The eight-byte form holds 57, one in its first byte
  // and 56 after it.
  for (int bits : {7, 14, 21, 28, 35, 42, 49, 57}) {
    uint64_t edge = uint64_t(1) << bits;
    for (uint64_t v : {edge - 2, edge - 1, edge, edge + 1})
      if (v <= kSerialKeyMaxValue) values.push_back(v);
  }
  values.push_back(0);
  values.push_back(1);
  // Neighbours in sorted order are enough, since the order is transitive. The values are distinct,
  // so a strict comparison must hold for each pair.
  std::sort(values.begin(), values.end());
  for (size_t i = 1; i < values.size(); ++i) {
    std::string lower = KeyOf(values[i - 1]), higher = KeyOf(values[i]);
    EXPECT_TRUE(EngineLess(lower, higher)) << values[i - 1] << " < " << values[i];
    P a(higher), b(lower);
    EXPECT_TRUE(KeyIsGreater(a, b));
    EXPECT_FALSE(KeyIsGreater(b, a));
  }
}

TEST(SerialKey, IncrementAcrossEveryBoundary) {
  SerialKey key;
  key[0] = 0;
  IncrementSerialKey(key);
  EXPECT_EQ(Str(key), Bytes({1, 1}));  // an empty key first becomes {2, 1, 0}

  // The one-byte form ends at 0x7F, so 127 + 1 must widen the key and not just carry into the
  // marker bits.
  P k7f(Bytes({1, 0x7F}));
  IncrementSerialKey(k7f);
  EXPECT_EQ(k7f.str(), Bytes({2, 0x80, 0x80}));
  P kbfff(Bytes({2, 0xBF, 0xFF}));
  IncrementSerialKey(kbfff);
  EXPECT_EQ(kbfff.str(), Bytes({3, 0xC0, 0x40, 0x00}));

  for (int bits : {7, 14, 21, 28, 35, 42, 49}) {
    for (uint64_t v : {(uint64_t(1) << bits) - 2, (uint64_t(1) << bits) - 1, uint64_t(1) << bits}) {
      SerialKeyFromValue(v, key);
      IncrementSerialKey(key);
      // An incremented key must equal a fresh encoding of v + 1, so both routes give one form per
      // number.
      EXPECT_EQ(Str(key), KeyOf(v + 1)) << v;
    }
  }
  // The largest value cannot grow: it stays rather than wrap to a key of the wrong order.
  SerialKeyFromValue(kSerialKeyMaxValue, key);
  IncrementSerialKey(key);
  EXPECT_EQ(SerialKeyValue(key), kSerialKeyMaxValue);
  SerialKeyFromValue(kSerialKeyMaxValue - 1, key);
  IncrementSerialKey(key);
  EXPECT_EQ(SerialKeyValue(key), kSerialKeyMaxValue);
}

TEST(SerialKey, Validity) {
  struct Case {
    std::string key;
    bool valid;
  } cases[] = {
      {Bytes({1, 0x00}), true},
      {Bytes({1, 0x80}), false},
      {Bytes({1, 0x80, 0x00}), false},  // inner length wrong
      {Bytes({2, 0x7F, 0x00}), false},  // first byte of length 3 below 0x80
      {Bytes({2, 0xC0, 0x00}), false},
      {Bytes({8, 0xFE, 0, 0, 0, 0, 0, 0, 0}), true},
      {Bytes({9, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0}), false},  // longer than 9
      {"", false},
      {Bytes({0}), false},
  };
  // Validity covers the lengths and the first byte's range, not the shortest form: 0xFE followed
  // by zeros passes although its value bits are all zero.
  for (const Case& c : cases) EXPECT_EQ(bool(IsValidSerialKey(P(c.key))), c.valid) << c.key.size();
}

TEST(SerialKey, Trim) {
  struct Case {
    std::string key, trimmed;
  } cases[] = {
      {Bytes({2, 0x05, 0x99}), Bytes({1, 0x05})},
      {Bytes({4, 0x85, 0x01, 0x02, 0x03}), Bytes({2, 0x85, 0x01})},
      {Bytes({2, 0x85, 0x01}), Bytes({2, 0x85, 0x01})},
      {Bytes({2, 0xC1, 0x01}), Bytes({2, 0xC1, 0x01})},  // at or below its length: kept
      {Bytes({1, 0x05}), Bytes({1, 0x05})},
  };
  // The first value byte tells how many bytes belong to the key: 0x85 means two, so 85 01 02 03
  // loses its last two. 0xC1 asks for three but has two, and nothing is padded.
  for (const Case& c : cases) {
    P key(c.key);
    TrimSerialKey(key);
    EXPECT_EQ(key.str(), c.trimmed);
  }
}

TEST(SerialKey, NextSerialKeyReadsIncrementsAndWritesBack) {
  EngineSession engine;
  LocalStore store("serial_counter.db");
  ASSERT_TRUE(store.created());
  const FileNumber n = store.number();
  KindKey counter;
  MakeKindKey(counter, 0);
  // Reads the store again, so the checks see what was written back and not only the key returned.
  auto Stored = [&] {
    Str255 value;
    return DbGet(n, counter, value) ? Str(value) : std::string("missing");
  };
  SerialKey key;
  // With no counter stored yet, the first key handed out is 1, and the store keeps the last key
  // given, not the next.
  ASSERT_TRUE(NextSerialKey(n, key));
  EXPECT_EQ(Str(key), Bytes({1, 1}));
  EXPECT_EQ(Stored(), Bytes({1, 1}));
  ASSERT_TRUE(NextSerialKey(n, key));
  EXPECT_EQ(Str(key), Bytes({1, 2}));

  P older(Bytes({0x7F}));  // an older counter without its inner length
  ASSERT_TRUE(DbPut(n, counter, older));
  ASSERT_TRUE(NextSerialKey(n, key));
  EXPECT_EQ(Str(key), Bytes({2, 0x80, 0x80}));
  EXPECT_EQ(Stored(), Bytes({2, 0x80, 0x80}));

  // The inner length 39 agrees with the 40 bytes, so the two lengths do not conflict; the key is
  // simply longer than the limit of 9. Failure leaves an empty key.
  P damaged(std::string(40, char(39)));
  ASSERT_TRUE(DbPut(n, counter, damaged));
  EXPECT_FALSE(NextSerialKey(n, key));
  EXPECT_EQ(key[0], 0);
}
