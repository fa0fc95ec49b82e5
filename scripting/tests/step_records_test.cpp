// Stored script steps: what DbPutScriptStep writes equals Python's struct packing of the
// stored layout; DbNextScriptStep reads it back into the memory form; steps from outside
// are cut to what their form holds; the step table and names from the built library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_record.h"
#include "key_paths.h"
#include "local_store.h"
#include "script_paths.h"
#include "script_step.h"
#include "step_data.h"
#include "step_table.h"
#include "stored_calcs.h"
#include "stored_record_access.h"
#include "sys_resource_library.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

// Checks both directions of the step store against one set of hex fixtures: Unhex and Fixtures
// turn the fixture file into raw keys and values, and kCases holds the same steps in memory form.
// The write test puts a case and reads the raw record under the fixture's key; the read test puts
// the raw records and walks them back as steps. The remaining tests do not use kCases: they try
// the length and clamping rules, the byte swap, step data kept in its own record, the table from
// the resource library, and stored calculations, which share Fixtures.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

struct Fixture {
  std::string key, value;
};

// The file is parsed once, on the first call, as groups of three words: name, key and value.
// Without TESSORY_BUILD_DIR, or when the file does not open, the map stays empty; the size check
// of the write test then fails, and at() throws in the calculation tests.
const std::map<std::string, Fixture>& Fixtures() {
  static std::map<std::string, Fixture> all = [] {
    std::map<std::string, Fixture> m;
    const char* dir = std::getenv("TESSORY_BUILD_DIR");
    if (dir == nullptr) return m;
    std::ifstream in(std::string(dir) + "/scripting/tests/data/step_fixtures.txt");
    std::string name, key, value;
    while (in >> name >> key >> value) m[name] = {Unhex(key), Unhex(value)};
    return m;
  }();
  return all;
}

void SetArea(uint8_t* area, const std::string& bytes) {
  area[0] = uint8_t(bytes.size());
  std::memcpy(area + 1, bytes.data(), bytes.size());
}

// The memory key of step n: {3, 2, n in memory order}.
std::string MemoryKey(uint16_t n) {
  std::string key("\x03\x02", 2);
  // The number goes in as the machine holds it: on a little-endian machine step 1 has the key 03
  // 02 01 00. The fixture's own key is the stored form of the same number.
  key.append(reinterpret_cast<const char*>(&n), 2);
  return key;
}

struct Case {
  const char* fixture;
  uint16_t number;
  uint8_t code;
  uint32_t options;
  std::string first, second;
};

// Keep the cases in key order: the read test rewinds once and expects the steps to come back in
// this sequence. The first area of if_step contains a zero byte, so its string needs the explicit
// length 3; without it the text would end after one byte.
const Case kCases[] = {
    {"bare", 0, 93, 0, "", ""},
    {"set_field", 1, 76, kStepTargetField | kStepHasData, "\x01\x07", "\x01\x01"},
    {"if_step", 2, 68, kStepJumpKey | kStepHasData, std::string("\x02\x00\x05", 3), "\x01\x02"},
};

class StepRecords : public ::testing::Test {
 protected:
  EngineSession engine_;
  LocalStore store_{"step_records_test.tdb"};
};

TEST_F(StepRecords, WrittenStepsEqualStructPacking) {
  ASSERT_EQ(Fixtures().size(), 5u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    ScriptStep step = {};
    step.code = c.code;
    step.options = c.options;
    SetArea(step.firstArea, c.first);
    SetArea(step.secondArea, c.second);
    // Must follow both SetArea calls, because the length depends on the area sizes as well as on
    // the options: set_field, with its data key in a second area of 2 bytes, comes to 22 + 2 = 24.
    StepRecordSize(&step);
    ASSERT_TRUE(DbPutScriptStep(store_.number(), K(MemoryKey(c.number)), &step));
    const Fixture& f = Fixtures().at(c.fixture);
    unsigned char value[256] = {};
    ASSERT_TRUE(DbGet(store_.number(), K(f.key), value));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(value), value[0] + 1u), f.value);
  }
  EXPECT_EQ(Fixtures().at("bare").value.size(), 6u);
}

TEST_F(StepRecords, ReadStepsHaveMemoryOrderAndTheirKeys) {
  for (const auto& [name, f] : Fixtures()) {
    Str255 value;
    std::memcpy(value, f.value.data(), f.value.size());
    ASSERT_TRUE(DbPut(store_.number(), K(f.key), value));
  }
  DbRewind(store_.number());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fixture);
    ScriptStep step;
    // The filler makes fields the reader forgets visible: data and file.kind must be cleared by
    // the reader itself, not found zero by luck.
    std::memset(&step, 0xAA, sizeof step);
    unsigned char key[4] = {};
    ASSERT_TRUE(DbNextScriptStep(store_.number(), key, &step, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 4), MemoryKey(c.number));
    EXPECT_EQ(step.code, c.code);
    EXPECT_EQ(uint32_t(step.options), c.options);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(step.firstArea + 1), step.firstArea[0]), c.first);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(step.secondArea + 1), step.secondArea[0]),
              c.second);
    EXPECT_EQ(step.data, nullptr);
    EXPECT_EQ(step.file.kind, 0);
    // The step's own parameter: the data key, in the second area behind a field or jump key.
    EXPECT_EQ(StepParams(&step), c.first.empty() ? step.firstArea : step.secondArea);
  }
  ScriptStep step;
  unsigned char key[4];
  EXPECT_FALSE(DbNextScriptStep(store_.number(), key, &step, nullptr));
}

// Each form counts different things: the bare one is 5 whatever the areas hold, the short one adds
// only the first area and the long one only the second. A data key beside a field key makes the
// step long, so the areas 5 and 3 give 22 + 3 = 25, not 6 + 5 = 11.
TEST(StepRecordSize, FormFollowsTheOptionBits) {
  struct {
    uint32_t options;
    uint8_t first, second, length;
  } cases[] = {
      {0, 3, 2, 5},                      // bare
      {kStepTargetField, 3, 2, 9},       // short: 6 + first
      {kStepJumpKey, 4, 2, 10},
      {1u << 23, 2, 0, 8},               // zoom choice: short
      {kStepSelector, 5, 2, 24},         // long: 22 + second
      {kStepStoredFile, 0, 3, 25},
      {kStepHasData | kStepTargetField, 5, 3, 25},
      {1u << 5, 3, 2, 5},                // a bit of neither set
  };
  for (const auto& c : cases) {
    ScriptStep step = {};
    step.options = c.options;
    step.firstArea[0] = c.first;
    step.secondArea[0] = c.second;
    StepRecordSize(&step);
    EXPECT_EQ(step.length, c.length) << std::hex << c.options;
  }
}

// The length byte decides the form here, since the options are the same filler in each row. A
// length of 9 is the short form and leaves 9 - 6 = 3 bytes for the first area, so 8 is cut to 3.
// The result tells whether anything stored was cut, so the bare row stays true although its first
// area length goes from 1 to 0.
TEST(ClampStepRecord, StepsFromOutsideAreCutToTheirForm) {
  struct {
    uint8_t length, first, second;
    bool whole;
    uint8_t wantLength, wantFirst, wantSecond;
  } cases[] = {
      {27, 15, 5, true, 27, 15, 5},
      {200, 15, 5, false, 27, 15, 5},    // length byte above 27
      {27, 40, 9, false, 27, 15, 5},     // areas above 15 and 5
      {9, 8, 0, false, 9, 3, 0},         // first area longer than what was stored
      {5, 1, 0, true, 5, 0, 0},          // bare step: no area stored, nothing cut
  };
  for (const auto& c : cases) {
    ScriptStep step;
    std::memset(&step, 0x5A, sizeof step);
    step.length = c.length;
    step.firstArea[0] = c.first;
    step.secondArea[0] = c.second;
    EXPECT_EQ(bool(ClampStepRecord(&step)), c.whole) << int(c.length);
    EXPECT_EQ(step.length, c.wantLength);
    EXPECT_EQ(step.firstArea[0], c.wantFirst);
    EXPECT_EQ(step.secondArea[0], c.wantSecond);
    const uint8_t* bytes = reinterpret_cast<uint8_t*>(&step);
    for (int i = 1 + step.length; i < kStoredStepSize; ++i) EXPECT_EQ(bytes[i], 0) << i;
  }
}

TEST(SwapAppleScriptOptions, SwapsItsThreeNumbersAndKeepsTheLock) {
  const uint8_t stored[] = {1, 0, 1, 0, 0x00, 0x05, 0x11, 0x22, 0x33, 0x44,
                            0x55, 0x66, 0x77, 0x88, 'a', 'b', 'c', 'd', 'e'};
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand(stored, &h, sizeof stored), 0);
  HLock(h);
  const SignedByte state = HGetState(h);
  SwapAppleScriptOptions(h);
  const uint8_t* p = reinterpret_cast<uint8_t*>(*h);
  uint16_t length;
  uint32_t first, second;
  std::memcpy(&length, p + 4, 2);
  std::memcpy(&first, p + 6, 4);
  std::memcpy(&second, p + 10, 4);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(first, 0x11223344u);
  EXPECT_EQ(second, 0x55667788u);
  EXPECT_EQ(HGetState(h), state);
  SwapAppleScriptOptions(h);
  EXPECT_EQ(std::memcmp(*h, stored, sizeof stored), 0);
  Handle shortBlock = nullptr;
  // The three numbers end at byte 14; with 10 bytes the last one is absent, and swapping just the
  // first two would leave a half-converted block.
  ASSERT_EQ(PtrToHand(stored, &shortBlock, 10), 0);
  SwapAppleScriptOptions(shortBlock);  // too short: untouched
  EXPECT_EQ(std::memcmp(*shortBlock, stored, 10), 0);
  DisposeHandle(h);
  DisposeHandle(shortBlock);
}

TEST_F(StepRecords, StepDataIsABigRecordUnderTheStepsKey) {
  // The script's level [17][5][{2,1,1}] in the store, as slot 3 of a file.
  const std::string scriptKey("\x02\x01\x01", 3);
  unsigned char path[32];
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  ASSERT_TRUE(ScriptPath(K(scriptKey), path));
  MakePathLevel(store_.number(), path, level);
  ScriptStep step = {};
  step.code = 89;  // Comment
  step.options = kStepHasData;
  const char text[] = "a comment that is longer than a record of one line";
  ASSERT_EQ(PtrToHand(text, &step.data, sizeof text), 0);
  ASSERT_TRUE(StoreStepData(&step, level));
  // StoreStepData has put the key of the new record into the first area, as the step has neither
  // field nor jump key; LoadStepData gets the record back by this key.
  EXPECT_GT(step.firstArea[0], 0);
  FileRecord file = {};
  file.userStateStore = store_.number();
  Handle read = nullptr;
  ASSERT_TRUE(LoadStepData(&file, K(scriptKey), step.firstArea, &read));
  ASSERT_EQ(GetHandleSize(read), Size(sizeof text));
  EXPECT_EQ(std::memcmp(*read, text, sizeof text), 0);
  DisposeHandle(read);
  const unsigned char empty[1] = {0};
  // read still holds the disposed handle at this point, so the null afterwards shows that a failed
  // load clears it.
  EXPECT_FALSE(LoadStepData(&file, K(scriptKey), empty, &read));
  EXPECT_EQ(read, nullptr);
  const unsigned char missing[4] = {3, 2, 0x7F, 0x7F};
  EXPECT_FALSE(LoadStepData(&file, K(scriptKey), missing, &read));
  DisposeHandle(step.data);
  FreeFileNumber(level);
}

// The step table of the built library.
class StepTable : public ::testing::Test {
 protected:
  void SetUp() override {
    void* library = OpenResourceLibrary("ZTRSRC");
    ASSERT_NE(library, nullptr);
    SetZTToolsResourceInstance(library);
  }
};

TEST_F(StepTable, EntriesNamesAndOfferedOptions) {
  StepTableEntry entry;
  GetStepTableEntry(&entry, 32);  // Open Help goes to the frame
  EXPECT_EQ(entry.menuId, 9216);
  EXPECT_EQ(entry.item, 1);
  GetStepTableEntry(&entry, 1);
  EXPECT_EQ(entry.offered, (1u << 3) | (1u << 4) | (1u << 9) | (1u << 21));
  // The entry still holds the values of code 1, so a lookup that leaves it alone would fail.
  // Joining the fields with OR gives 0 exactly when all three are 0.
  for (int16_t code : {0, 111, -1, 255}) {
    GetStepTableEntry(&entry, code);
    EXPECT_EQ(entry.menuId | entry.item | int32_t(entry.offered), 0) << code;
  }
  EXPECT_TRUE(StepOffersOption(78, 29));
  EXPECT_FALSE(StepOffersOption(78, 30));
  // Option numbers are bits of a 32-bit mask: 32 lies one past the last bit and must give false,
  // not a shift.
  EXPECT_FALSE(StepOffersOption(78, 32));
  struct {
    int16_t code;
    const char* name;
  } names[] = {{1, "Perform Script"}, {76, "Set Field"}, {44, "Exit Application"},
               {66, "Speak"},         {2, "<unknown>"},  {110, "<unknown>"},
               {0, "<unknown>"},      {111, "<unknown>"}};
  for (const auto& n : names) {
    Str255 name;
    StepName(name, n.code);
    EXPECT_EQ(fakes::Text(name), n.name) << n.code;
  }
}

}  // namespace

// A step's stored calculation: packed exactly as Python's struct packs the stored layout, and
// read back whatever offsets the block holds.
namespace {

Handle BlockOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::string Bytes(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

// Both fixtures hold the same calculation with text and byte code at different offsets. Unpacking
// follows the offsets, so the specs agree, and packing either gives the bytes of calc_spec.
TEST(CalcSpecs, PackedAsTheStoredLayoutAndReadBackFromEitherOrder) {
  for (const char* name : {"calc_spec", "calc_spec_moved"}) {
    SCOPED_TRACE(name);
    Handle stored = BlockOf(Fixtures().at(name).value);
    Handle spec = UnpackCalcSpec(stored);
    ASSERT_NE(spec, nullptr);
    const CalcSpec* s = reinterpret_cast<const CalcSpec*>(*spec);
    EXPECT_EQ(s->resultType, 2);
    EXPECT_EQ(Bytes(s->text), "Amount + 1");
    EXPECT_EQ(Bytes(s->byteCode), std::string("\x07\x03\x01\x02\x02"));
    const uint32_t textLength = s->textLength;  // a packed field: read, not bound
    EXPECT_EQ(textLength, 10u);
    // The packer always writes the text first.
    Handle packed = PackCalcSpec(spec);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Bytes(packed), Fixtures().at("calc_spec").value);
    EXPECT_EQ(Bytes(stored), Fixtures().at(name).value) << "the stored block is left as it is";
    DisposeHandle(packed);
    DisposeCalcSpec(spec);
    DisposeHandle(stored);
  }
}

TEST(CalcSpecs, AnEmptySpecPacksToItsHeaderAndABlockReachingPastItsEndIsRefused) {
  Handle empty = NewHandleClear(kCalcSpecHeader);
  Handle spec = UnpackCalcSpec(empty);
  ASSERT_NE(spec, nullptr);
  Handle packed = PackCalcSpec(spec);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(Bytes(packed), std::string(size_t(kCalcSpecHeader), '\0'));
  DisposeHandle(packed);
  DisposeCalcSpec(spec);
  DisposeHandle(empty);
  EXPECT_EQ(PackCalcSpec(nullptr), nullptr);
  std::string damaged = Fixtures().at("calc_spec").value;
  damaged[5] = char(0x40);  // a text longer than the block
  Handle block = BlockOf(damaged);
  EXPECT_EQ(UnpackCalcSpec(block), nullptr);
  DisposeHandle(block);
}

}  // namespace
