// Stored byte order: each converter is its own inverse, and records packed by Python's
// struct module convert to the values it packed in memory order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "stored_byte_order.h"
#include "tb_memory.h"

namespace {

// Takes the record, its size in bytes and the direction, and returns false when the record is
// refused. Direction matters where a count sits inside the record: it is big-endian when reading
// and in memory order when writing.
typedef std::function<bool(unsigned char*, int, bool reading)> Converter;

struct Kind {
  const char* name;
  int size;  // bytes of the record; value records count their length byte
  bool value;
  Converter convert;
};

// Builds a table entry for a value record. The size constant leaves out the length byte, hence the
// + 1. The name is both pasted into the function name and kept as text, which must match the first
// field of a fixture line.
#define VALUE(name, size)                                                              \
  {                                                                                    \
#name, size + 1, true, [](unsigned char* p, int, bool) { Swap##name(p); return true; } \
  }
// The same for a record without a length byte, so its size is taken as it is.
#define DATA(name, size)                                                            \
  {                                                                                 \
#name, size, false, [](unsigned char* p, int, bool) { Swap##name(p); return true; } \
  }

// Built on first use and kept for the whole run, so references into the table stay valid.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      VALUE(WordKey, kWordRecordSize),
      VALUE(ImportWordKey, kWordRecordSize),
      VALUE(LongKey, kLongRecordSize),
      VALUE(PairKey, kPairRecordSize),
      VALUE(WindowSettings, kWindowSettingsSize),
      VALUE(LayoutHeader, kLayoutHeaderSize),
      VALUE(PartRecord, kPartRecordSize),
      VALUE(TabOrderEntry, kTabOrderEntrySize),
      VALUE(TabOrderItem, kTabOrderItemSize),
      VALUE(ScriptWord, kWordRecordSize),
      VALUE(RectRecord, kRectRecordSize),
      VALUE(DocumentPrefs, kDocumentPrefsSize),
      VALUE(PrivilegeWord, kPrivilegeRecordSize),
      {"ScriptStepOptions", 256, true,
       [](unsigned char* p, int, bool reading) {
         SwapScriptStepOptions(reading, p);
         return true;
       }},
      {"MultiPartHeader", 256, true,
       [](unsigned char* p, int, bool reading) { return bool(SwapMultiPartHeader(p, reading)); }},
      DATA(DefaultFormat, kDefaultFormatSize),
      DATA(TextFormat, kTextFormatSize),
      DATA(IndexDescriptor, kIndexDescriptorSize),
      DATA(EntryOptions, kEntryOptionsSize),
      DATA(LayoutObject, kLayoutObjectSize),
      DATA(PageSetupHeader, kPageSetupHeaderSize),
      DATA(SpellingHead, kSpellingDictionariesSize),
      DATA(FileUsageStats, kFileUsageStatsSize),
      DATA(OleObjectRef, kOleObjectRefSize),
      DATA(LongAndTwoWords, kLongAndTwoWordsSize),
      DATA(RelationshipHead, kRelationshipRecordSize),
      {"StoredRect", 8, false,
       [](unsigned char* p, int, bool) {
         SwapStoredRect(p);
         return true;
       }},
      {"Double", 8, false,
       [](unsigned char* p, int, bool) {
         SwapDoubleInPlace(p);
         return true;
       }},
      {"ObjectStyle", kObjectStyleLongSize, false,
       [](unsigned char* p, int n, bool) {
         // Uses the size passed in, because a fixture's record may differ in size from the
         // table's.
         SwapObjectStyle(p, n);
         return true;
       }},
      {"WordArray", 64, false,
       [](unsigned char* p, int n, bool) {
         // The converter counts words, not bytes: 64 bytes are 32 words.
         SwapWordArray(n / 2, p);
         return true;
       }},
      {"StyleRuns", 2 + 20 * 5, false,
       [](unsigned char* p, int n, bool reading) { return bool(SwapStyleRuns(reading, p, n)); }},
  };
  return kinds;
}

const Kind& KindNamed(const std::string& name) {
  for (const Kind& kind : Kinds())
    if (name == kind.name) return kind;
  // An unknown name gives an entry with an empty converter, which the caller tests before use. It
  // is static so that the reference outlives the call.
  static Kind none{"", 0, false, nullptr};
  return none;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  // Two digits make one byte, so "0A" gives 10; an odd last digit is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return out;
}

}  // namespace

TEST(StoredByteOrder, EveryConverterTwiceGivesItsInputBack) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(42);
  for (const Kind& kind : Kinds()) {
    for (int round = 0; round < 200; ++round) {
      std::vector<unsigned char> bytes(size_t(kind.size));
      for (unsigned char& b : bytes) b = uint8_t(random());
      // The length byte must tell the record's true size, so it replaces the random one.
      if (kind.value) bytes[0] = uint8_t(kind.size - 1);
      std::string name = kind.name;
      if (name == "MultiPartHeader" || name == "StyleRuns") {
        // A count that fits: stored form (big-endian) for reading.
        int count = int(random() % 5);
        if (name == "MultiPartHeader") {
          // The length covers 17 bytes up to the end of the count and 8 for each part, with up to
          // 2 bytes to spare: 4 parts give 49 to 51.
          bytes[0] = uint8_t(17 + 8 * count + random() % 3);
          bytes[16] = 0;
          bytes[17] = uint8_t(count);
        } else {
          // The table's block has room for 5 runs of 20 bytes after the count, so 0 to 4 always
          // fit.
          bytes[0] = 0;
          bytes[1] = uint8_t(count);
        }
      }
      // Copied after the counts are set, since this is the input that must come back.
      std::vector<unsigned char> original = bytes;
      ASSERT_TRUE(kind.convert(bytes.data(), kind.size, true)) << name;
      // Writing starts from the count in memory order that the first call left behind.
      ASSERT_TRUE(kind.convert(bytes.data(), kind.size, false)) << name;
      EXPECT_EQ(bytes, original) << name << " round " << round;
    }
  }
}

TEST(StoredByteOrder, StructPackedRecordsConvertToTheirMemoryValues) {
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  ASSERT_NE(dir, nullptr);
  std::ifstream in(std::string(dir) + "/records/tests/data/byte_order_fixtures.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  std::map<std::string, int> seen;
  // Each line holds a name, the stored bytes and the memory bytes, the last two in hex. A blank
  // line fails too, as no kind has an empty name.
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, storedHex, memoryHex;
    fields >> name >> storedHex >> memoryHex;
    const Kind& kind = KindNamed(name);
    ASSERT_TRUE(kind.convert) << name;
    std::string stored = Unhex(storedHex), memory = Unhex(memoryHex);
    // The buffer has at least the table's size, with zeros after a shorter stored record, while
    // the converter is told the stored size.
    std::vector<unsigned char> record(std::max<size_t>(stored.size(), size_t(kind.size)), 0);
    std::memcpy(record.data(), stored.data(), stored.size());
    ASSERT_TRUE(kind.convert(record.data(), int(stored.size()), true)) << name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data()), memory.size()), memory) << name;
    ASSERT_TRUE(kind.convert(record.data(), int(stored.size()), false)) << name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data()), stored.size()), stored) << name;
    ++seen[name];
  }
  // These counts keep an empty or cut-off fixture file from passing, since the loop alone would
  // then check little or nothing.
  EXPECT_EQ(seen["FileUsageStats"], 1);
  EXPECT_EQ(seen["LayoutObject"], 4);
  EXPECT_GE(seen.size(), 15u);
}

TEST(StoredByteOrder, SpotChecks) {
  // Memory left 1, top 2, right 3, bottom 4 is stored 00 02 00 01 00 04 00 03.
  Rect r = {1, 2, 3, 4};
  // Stored form puts top before left and bottom before right, so the words change places as well
  // as their bytes.
  SwapStoredRect(&r);
  unsigned char bytes[8];
  std::memcpy(bytes, &r, 8);
  const unsigned char expected[8] = {0, 2, 0, 1, 0, 4, 0, 3};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);

  // A layout object of type 5 converts its rectangles and the words at 18, 20, 22 only.
  unsigned char object[50];
  // Each byte holds its own index, so a moved byte shows where it came from: a swapped word at 18
  // reads 19, 18.
  for (int i = 0; i < 50; ++i) object[i] = uint8_t(i);
  object[16] = 5;
  unsigned char before[50];
  std::memcpy(before, object, 50);
  SwapLayoutObject(object);
  for (int i = 24; i < 50; ++i) EXPECT_EQ(object[i], before[i]) << i;
  EXPECT_EQ(object[18], before[19]);
  EXPECT_EQ(object[22], before[23]);
}

TEST(StoredByteOrder, CountsThatDoNotFitTheRecordAreRefused) {
  // A multi-part header claiming 30 parts in a 17 + 8 * 3 byte value.
  unsigned char header[256] = {};
  header[0] = 17 + 8 * 3;
  header[16] = 0;
  header[17] = 30;
  unsigned char copy[256];
  std::memcpy(copy, header, sizeof header);
  // 30 parts would need 17 + 240 = 257 bytes, but the length says 41. A refusal must leave the
  // whole buffer unchanged.
  EXPECT_FALSE(SwapMultiPartHeader(header, true));
  EXPECT_EQ(std::memcmp(copy, header, sizeof header), 0);
  // 3 parts need exactly 41 bytes, so a count that just fits is accepted.
  header[17] = 3;
  EXPECT_TRUE(SwapMultiPartHeader(header, true));
  EXPECT_EQ(header[16], 3);  // memory order now

  // Style runs claiming more runs than the block holds, or a negative count.
  unsigned char runs[2 + 20 * 2] = {0, 3};
  // 3 runs need 2 + 60 = 62 bytes and the block has 42.
  EXPECT_FALSE(SwapStyleRuns(true, runs, sizeof runs));
  // The count is now FF 03, which is -253 as a signed word.
  runs[0] = 0xFF;
  EXPECT_FALSE(SwapStyleRuns(true, runs, sizeof runs));
  // One byte is too small even for the two-byte count.
  EXPECT_FALSE(SwapStyleRuns(true, runs, 1));
  runs[0] = 0;
  // 2 runs fill the 42 bytes exactly.
  runs[1] = 2;
  EXPECT_TRUE(SwapStyleRuns(true, runs, sizeof runs));
  EXPECT_EQ(runs[0], 2);

  // No size is passed with a handle, so the limit must come from the block itself: 22 bytes, where
  // two runs need 42.
  Handle h = NewHandleClear(2 + 20);
  (*h)[1] = 2;  // two runs in a block of one
  EXPECT_FALSE(SwapStyleRunsHandle(true, h));
  DisposeHandle(h);
}
