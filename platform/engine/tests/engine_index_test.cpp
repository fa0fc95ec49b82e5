// Field indexes inside the engine: the entries a record gives (repetitions included), postings
// taken out record by record, a changed record inverted again, the definitions that say
// which fields LocalInvert indexes when it is given none, and a batch of records inverted in
// one call giving what inverting them one by one gives.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_batches.h"
#include "engine_test_util.h"

using namespace enginetest;

namespace {

const std::string kRecords("\x01\x05", 2);

struct IndexFixture : ::testing::Test {
  std::string path;
  int16_t id = 0, records = 0;
  IndexContext context{};
  void SetUp() override {
    path = TempPath("index");
    ASSERT_EQ(0, LocalGetNewId(&id));
    ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
    ASSERT_EQ(0, LocalGetNewId(&records));
    auto k = KeyOf(kRecords);
    ASSERT_EQ(0, LocalPutPtr(id, k.data(), records));
    context.flag = 0xFF;
  }
  void TearDown() override {
    LocalFreeId(records);
    LocalFreeId(id);
    OSDelete(path.c_str());
  }
  void Define(const std::string& field, uint8_t type, uint8_t indexState) {
    uint8_t d[kFieldDefinitionSize] = {1, type, indexState};
    auto k = KeyOf(field);
    ASSERT_EQ(0, FD_PutFieldDefinition(id, k.data(), d));
  }
  // A record with the given entries, made anew.
  void Record(const std::string& recordKey, const std::vector<std::pair<std::string, std::string>>& values,
              int16_t into = 0) {
    int16_t level = 0;
    ASSERT_EQ(0, LocalGetNewId(&level));
    auto k = KeyOf(recordKey);
    ASSERT_EQ(0, LocalPutPtr(into ? into : records, k.data(), level));
    for (const auto& [field, value] : values) ASSERT_EQ(0, PutText(level, field, value));
    LocalFreeId(level);
  }
  OSErr Invert(const std::string& recordKey, const std::string* field) {
    auto r = KeyOf(recordKey);
    auto f = field ? KeyOf(*field) : std::vector<uint8_t>{};
    return LocalInvert(id, r.data(), field ? f.data() : nullptr, &context);
  }
  // The index of a field as "VALUE: entry=tag" lines (postings as "VALUE: +record").
  std::vector<std::string> Dump(const std::string& field) {
    std::vector<std::string> out;
    int16_t index = 0, entries = 0;
    LocalGetNewId(&index);
    LocalGetNewId(&entries);
    auto k = KeyOf(std::string("\x01\x01", 2) + field);
    if (LocalGetPtr(id, k.data(), index)) {
      uint8_t key[256], data[kEngMaxData + 2];
      int16_t length = 0;
      while (LocalNext(index, key, nullptr, nullptr)) {
        std::string value = KeyText(key);
        LocalSetPtr(index, entries);
        uint8_t ek[256];
        while (LocalNext(entries, ek, data, &length)) {
          std::string e = KeyText(ek);
          if (!e.empty() && uint8_t(e[0]) == 0xFF)
            out.push_back(value + ": +" + e.substr(size_t(2 + uint8_t(e[1])) + 1) + "=" +
                          std::string(reinterpret_cast<char*>(data), size_t(length)));
          else
            out.push_back(value + ": " + e + "=" + std::string(reinterpret_cast<char*>(data), size_t(length)));
        }
      }
    }
    LocalFreeId(entries);
    LocalFreeId(index);
    return out;
  }
};

const std::string kA("\x01\x07", 2);
const std::string kB("\x01\x08", 2);

TEST_F(IndexFixture, RepetitionsAndKindsOfEntries) {
  Define(kA, 1, 1);
  // Repetition 2 of the field is its key with one more byte, the length byte raised.
  Record("r1", {{kA, "Red Sea"}, {std::string("\x02\x07\x02", 3), "red"}, {kB, "other"}});
  ASSERT_EQ(0, Invert("r1", &kA));
  EXPECT_EQ(Dump(kA), (std::vector<std::string>{"RED: Red=W", "RED: red=", "RED: +r1=w", "RED: +r1=b",
                                                "RED SEA: Red Sea=V", "RED SEA: +r1=v", "SEA: Sea=W",
                                                "SEA: +r1=w"}));
  EXPECT_TRUE(Dump(kB).empty());
}

TEST_F(IndexFixture, PostingsComeOutRecordByRecord) {
  Define(kA, 1, 1);
  Record("r1", {{kA, "red"}});
  Record("r2", {{kA, "Red wine"}});
  ASSERT_EQ(0, Invert("r1", nullptr));
  ASSERT_EQ(0, Invert("r2", nullptr));
  EXPECT_EQ(Dump(kA).size(), 8u);  // RED (two entries), RED WINE, WINE, each with its postings
  auto r2 = KeyOf("r2");
  ASSERT_EQ(0, LocalUnInvert(id, r2.data(), &context));
  EXPECT_EQ(Dump(kA), (std::vector<std::string>{"RED: red=", "RED: +r1=b"}));
  auto r1 = KeyOf("r1");
  ASSERT_EQ(0, LocalUnInvert(id, r1.data(), &context));
  EXPECT_TRUE(Dump(kA).empty());
}

TEST_F(IndexFixture, ChangedRecordInvertedAgain) {
  Define(kA, 1, 1);
  Record("r1", {{kA, "old"}});
  ASSERT_EQ(0, Invert("r1", nullptr));
  int16_t edits = 0, copy = 0;
  ASSERT_EQ(0, LocalGetNewId(&edits));
  ASSERT_EQ(0, LocalGetNewId(&copy));
  auto k = KeyOf("edits");
  ASSERT_EQ(0, LocalPutPtr(id, k.data(), edits));
  Record("r1", {{kA, "new"}}, edits);
  auto r1 = KeyOf("r1");
  ASSERT_TRUE(LocalGetPtr(edits, r1.data(), copy));
  ASSERT_EQ(0, LocalReInvert(id, r1.data(), copy, &context));
  EXPECT_EQ(Dump(kA), (std::vector<std::string>{"NEW: new=", "NEW: +r1=b"}));
  LocalFreeId(copy);
  LocalFreeId(edits);
}

TEST_F(IndexFixture, WithoutAFieldTheDefinitionsDecide) {
  Define(kA, 1, 1);
  Define(kB, 1, 3);  // indexed, but indexing switched off
  Record("r1", {{kA, "a"}, {kB, "b"}});
  ASSERT_EQ(0, Invert("r1", nullptr));
  EXPECT_EQ(Dump(kA).size(), 2u);
  EXPECT_TRUE(Dump(kB).empty());
  // A record that does not exist gives nothing; a missing key is refused.
  EXPECT_EQ(0, Invert("nobody", nullptr));
  EXPECT_EQ(kEngBadArg, LocalInvert(id, nullptr, nullptr, &context));
}

TEST_F(IndexFixture, DisplayTextOfATextValue) {
  Str255 text = {5, 'R', 'E', 'D', 0, 'X'};
  LocalTextIndexToStr(text, &context);
  EXPECT_EQ(text[0], 3);
}

// The records of the batch test: shared words and values, repetitions with one- and two-byte
// suffixes (another field's repetition lying between them), numbers of words, an empty value.
void BatchRecords(IndexFixture* f) {
  const std::string rep2("\x02\x07\x02", 3), rep300("\x03\x07\x01\x2C", 4), otherRep("\x02\x08\x02", 3);
  f->Record("r1", {{kA, "New York"}, {rep2, "york"}, {otherRep, "not this"}, {rep300, "Oslo"}});
  f->Record("r2", {{kA, "york"}});
  f->Record("r3", {{kA, "new  delhi"}, {kB, "other"}});
  f->Record("r4", {{kA, ""}});
  f->Record("r5", {{kA, "York"}, {rep300, "york"}});
  f->Record("r6", {{kA, "Oslo"}});
}

TEST_F(IndexFixture, ABatchGivesWhatRecordByRecordGives) {
  Define(kA, 1, 1);
  BatchRecords(this);
  const std::string kA0 = kA;
  for (const char* r : {"r1", "r2", "r3", "r4", "r5", "r6"}) ASSERT_EQ(0, Invert(r, &kA0));
  std::vector<std::string> oneByOne = Dump(kA);
  ASSERT_FALSE(oneByOne.empty());
  EXPECT_NE(std::find(oneByOne.begin(), oneByOne.end(), "OSLO: +r1=b"), oneByOne.end());
  EXPECT_EQ(std::find(oneByOne.begin(), oneByOne.end(), "NOT THIS: not this=V"), oneByOne.end());
  TearDown();
  SetUp();
  Define(kA, 1, 1);
  BatchRecords(this);
  // Keys in another order, a record that does not exist, and the rest after a zero byte
  // never read.
  std::string list;
  for (const char* r : {"r6", "r2", "nobody", "r1", "r5", "r3", "r4"}) list += char(strlen(r)) + std::string(r);
  list += std::string(1, '\0') + "\x02r7";
  auto field = KeyOf(kA);
  ASSERT_EQ(0, LocalInvertKeys(id, reinterpret_cast<const uint8_t*>(list.data()), int32_t(list.size()), field.data(), &context));
  EXPECT_EQ(Dump(kA), oneByOne);
  // A second batch over the same records adds nothing new.
  ASSERT_EQ(0, LocalInvertKeys(id, reinterpret_cast<const uint8_t*>(list.data()), int32_t(list.size()), field.data(), &context));
  EXPECT_EQ(Dump(kA), oneByOne);
  // A key running past the length given is not read; bad arguments are refused.
  Record("r8", {{kA, "eight"}});
  std::string cut("\x02r8", 3);
  ASSERT_EQ(0, LocalInvertKeys(id, reinterpret_cast<const uint8_t*>(cut.data()), 2, field.data(), &context));
  EXPECT_EQ(Dump(kA), oneByOne);
  EXPECT_EQ(kEngBadArg, LocalInvertKeys(id, nullptr, 3, field.data(), &context));
  EXPECT_EQ(kEngBadArg, LocalInvertKeys(id, reinterpret_cast<const uint8_t*>(cut.data()), 3, nullptr, &context));
  EXPECT_EQ(kEngBadId, LocalInvertKeys(999, reinterpret_cast<const uint8_t*>(cut.data()), 3, field.data(), &context));
}

}  // namespace
