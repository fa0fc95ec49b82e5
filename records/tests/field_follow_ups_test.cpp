// What follows a field change, over real local stores: serial numbers advanced in text
// arithmetic (checked against Python's integers) and handed out by file command 42, auto-enter
// values of a new record, lookups with every no-match choice and their repetitions, and the
// once-a-day Today update across a faked midnight.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "error_alerts.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "relationship_fixtures.h"
#include "field_dependencies.h"
#include "field_follow_ups.h"
#include "file_dates.h"
#include "file_commands.h"
#include "record_clock.h"
#include "record_file_fixture.h"
#include "request_fields.h"
#include "structure_catalog.h"
#include "tb_time.h"

namespace {

using recordtest::FieldKey;
using recordtest::kNumber;
using recordtest::kText;
using recordtest::Records;
using recordtest::U;

struct SerialCase {
  const char* text;
  long long increment;
  const char* advanced;
};
const SerialCase kSerialCases[] = {
#include "serial_cases.inc"
};

std::string Advance(const std::string& text, int32_t increment) {
  Str255 s;
  s[0] = uint8_t(text.size());
  std::memcpy(s + 1, text.data(), text.size());
  IncrementTextSerial(s, increment);
  return std::string(reinterpret_cast<char*>(s + 1), s[0]);
}

TEST(IncrementTextSerial, AdvancesTheLastRunOfDigitsAsPythonIntegersDo) {
  ASSERT_GE(sizeof kSerialCases / sizeof kSerialCases[0], 50u);
  for (const SerialCase& c : kSerialCases)
    EXPECT_EQ(Advance(c.text, int32_t(c.increment)), c.advanced) << c.text << " + " << c.increment;
}

TEST(IncrementTextSerial, TheSpotChecksOfTheTable) {
  EXPECT_EQ(Advance("INV-0099", 1), "INV-0100");
  EXPECT_EQ(Advance("A9", 1), "A10");
  EXPECT_EQ(Advance("007", 1), "008");
  EXPECT_EQ(Advance("99", 1), "100");
  EXPECT_EQ(Advance("ABC", 1), "ABC");
  EXPECT_EQ(Advance("12-34", 1), "12-35");
  // Wider than any machine integer: still one more.
  EXPECT_EQ(Advance("S" + std::string(40, '9'), 1), "S1" + std::string(40, '0'));
  // A text that would outgrow 255 characters stays as it was.
  EXPECT_EQ(Advance(std::string(255, '9'), 1), std::string(255, '9'));
}

class FollowUps : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    fakes::ResetRelationships();
    SetRecordLayerDateClock(nullptr);
  }
  void TearDown() override {
    SetRecordLayerDateClock(nullptr);
    fakes::ResetRelationships();
    Records::TearDown();
  }
  // The field's own level {3}{5} + field key, where its option records live.
  void MakeFieldLevel(int n) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
  }
  void Options(int n, uint16_t entryBits, uint8_t autoValue = 0, uint16_t increment = 1) {
    MakeFieldLevel(n);
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(n)), &d);
    d.entryOptions = uint16_t(d.entryOptions | entryBits);
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &d));
    EntryOptions options{};
    options.autoValue = autoValue;
    options.validationType = 2;
    options.serialIncrement = increment;
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(FieldKey(n)), &options));
  }
  std::string Text(const std::string& s) { return std::string(1, char(s.size())) + s; }
  // Command 42 as the record layer sends it; the reply's text, or "<empty>" for no reply.
  std::string Serial(uint16_t operation, const std::string& key, const std::string& text = "",
                     int32_t increment = 0, int16_t length = -1) {
    unsigned char request[kFileRequestSize] = {};
    Put16(request + kSerialOperationAt, int16_t(operation));
    Put32(request + kSerialIncrementAt, increment);
    std::memcpy(request + kSerialFieldKeyAt, key.data(), key.size());
    std::string t = Text(text);
    std::memcpy(request + kSerialTextAt, t.data(), t.size());
    if (length < 0) length = int16_t(kSerialRequestHead + text.size());
    SendFileCommand(request, mainStore, kNextSerialValueCommand, &length);
    if (length == 0) return "<empty>";
    EXPECT_EQ(length, kSerialRequestHead + request[kSerialTextAt]);
    return std::string(reinterpret_cast<char*>(request + kSerialTextAt + 1),
                       request[kSerialTextAt]);
  }
  std::string NextValue(int n) {
    Str255 text;
    GetSerialNextValue(&file, U(FieldKey(n)), text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
};

TEST_F(FollowUps, CommandFortyTwoHandsOutReadsAndSetsTheNextValue) {
  Define(10, kFieldKindStored, kText);
  Options(10, 0x0002, 0, 5);
  // Missing next value: "1" handed out, 1 + 5 stored.
  EXPECT_EQ(Serial(kSerialTakeNext, FieldKey(10)), "1");
  EXPECT_EQ(NextValue(10), "6");
  EXPECT_EQ(Serial(kSerialReadNext, FieldKey(10)), "6");
  EXPECT_EQ(NextValue(10), "6");
  EXPECT_EQ(Serial(kSerialSetNext, FieldKey(10), "INV-0099"), "INV-0099");
  EXPECT_EQ(Serial(kSerialTakeNext, FieldKey(10)), "INV-0099");
  EXPECT_EQ(NextValue(10), "INV-0104");
  EXPECT_EQ(Serial(kSerialSetAdvanced, FieldKey(10), "A9", 1), "A9");
  EXPECT_EQ(NextValue(10), "A10");
  // A field without entry options hands out nothing.
  Define(11, kFieldKindStored, kText);
  MakeFieldLevel(11);
  EXPECT_EQ(Serial(kSerialTakeNext, FieldKey(11)), "");
}

TEST_F(FollowUps, CommandFortyTwosFieldKeyAndTextMustLieInsideTheRequest) {
  Define(10, kFieldKindStored, kText);
  Options(10, 0x0002);
  ASSERT_EQ(Serial(kSerialSetNext, FieldKey(10), "77"), "77");
  // A field key longer than 7 characters, a text running past the request, a request too
  // short for its fixed part: answered empty, nothing changed.
  EXPECT_EQ(Serial(kSerialSetNext, std::string("\x09\x02\x01\x0A") + std::string(6, 'k'), "5"),
            "<empty>");
  EXPECT_EQ(Serial(kSerialSetNext, FieldKey(10), "123456", 0, kSerialRequestHead + 3), "<empty>");
  EXPECT_EQ(Serial(kSerialTakeNext, FieldKey(10), "", 0, 12), "<empty>");
  EXPECT_EQ(NextValue(10), "77");
}

TEST_F(FollowUps, ANewRecordGetsItsSerialStampsAndData) {
  Define(10, kFieldKindStored, kText);
  Options(10, 0x0002);
  Define(11, kFieldKindStored, kText);
  Options(11, 0x0004);
  Str255 data =
      "\x05"
      "fixed";
  ASSERT_TRUE(PutFieldText(&file, U(FieldKey(11)), AutoEnterDataKey, data));
  Define(12, kFieldKindStored, kText);
  Options(12, 0x0001, 4);  // creator name
  Define(13, kFieldKindStored, recordtest::kDate);
  Options(13, 0x0001, 0);  // creation date
  fakes::SetUserName("Ragna");
  static uint32_t now = 0;
  DateTimeRec date{2026, 12, 27, 10, 0, 0, 0};
  DateToSeconds(&date, &now);
  SetRecordLayerDateClock([] { return now; });
  ASSERT_EQ(Serial(kSerialSetNext, FieldKey(10), "INV-0099"), "INV-0099");
  RebuildDependencies(&file);
  RecordCursor* c = NewRecordCursor();
  EXPECT_EQ(Get(c, Ref(10)), "INV-0099");
  EXPECT_EQ(Get(c, Ref(11)), "fixed");
  EXPECT_EQ(Get(c, Ref(12)), "Ragna");
  EXPECT_EQ(Get(c, Ref(13)), "12/27/2026");
  EndRecordEdit(c);
  ASSERT_EQ(NewRecordOrRequest(c, false, true), 0);
  EXPECT_EQ(Get(c, Ref(10)), "INV-0100");
  EXPECT_EQ(NextValue(10), "INV-0101");
  CloseRecordCursor(&c);
}

TEST_F(FollowUps, AChangedFieldRecomputesItsStoredCalculationsInTheSameRecord) {
  // Shout (15) = Text (1) & "!", byte code: the field, the text "!", "&".
  Define(15, kFieldKindStoredCalculation, kText);
  MakeFieldLevel(15);
  const std::string program = std::string("\x07\x02\x01\x01\x05\x01!\x1c", 8);
  Handle code = nullptr;
  PtrToHand(program.data(), &code, Size(program.size()));
  ASSERT_TRUE(PutFieldFormula(&file, U(FieldKey(15)), SummaryOptionsKey, CalculationFormulaKey,
                              nullptr, code));
  DisposeHandle(code);
  RebuildDependencies(&file);
  RecordCursor* c = NewRecordCursor();
  ASSERT_EQ(Set(c, Ref(1), "hi"), 0);
  EXPECT_EQ(Get(c, Ref(15)), "hi!");
  EXPECT_GE(fakes::NeighbourCalls("redraw"), 2);  // the field and its dependent
  // Without follow-ups the dependent keeps its value.
  SetCursorFollowUps(c, false);
  ASSERT_EQ(Set(c, Ref(1), "quiet"), 0);
  EXPECT_EQ(Get(c, Ref(15)), "hi!");
  SetCursorFollowUps(c, true);
  ASSERT_EQ(Set(c, Ref(1), "loud"), 0);
  EXPECT_EQ(Get(c, Ref(15)), "loud!");
  EndRecordEdit(c);
  Str255 id;
  GetCursorRecordId(c, id);
  EXPECT_EQ(Stored(id, FieldKey(15)).substr(1, 5), "loud!");
  EXPECT_FALSE(HasStoredDependents(U(FieldKey(1)), &file));  // a calculation is not stored data
  CloseRecordCursor(&c);
}

// Lookups through the relationship "Prices" of the file to itself: Wanted (10) here matches
// Code (11) there; Price (12, two repetitions) is copied into Copy (13, three repetitions).
class Lookups : public FollowUps {
 protected:
  const std::string kPrices = std::string("\x02\x01\x07", 3);
  void SetUp() override {
    FollowUps::SetUp();
    Define(10, kFieldKindStored, kText);
    Define(11, kFieldKindStored, kText);
    Define(12, kFieldKindStored, kText, 2);
    Define(13, kFieldKindStored, kText, 3);
    MakeFieldLevel(13);
    fakes::AddRelationshipTo(&file, "Prices", kPrices, &file);
    fakes::SetRelationshipMatch(&file, kPrices, FieldKey(10), FieldKey(11), 0);
    for (auto [code, first, second] : {std::tuple{"A", "1.50", "1.60"}, {"C", "3.00", ""}}) {
      RecordCursor* c = NewRecordCursor();
      Set(c, Ref(11), code);
      Set(c, Ref(12, 1), first);
      Set(c, Ref(12, 2), second);
      EndRecordEdit(c);
      CloseRecordCursor(&c);
    }
  }
  void UseLookup(uint8_t choices, const std::string& source = "", const std::string& id = "") {
    std::string lookup(14, '\0');
    lookup[0] = 13;
    lookup[1] = char(choices);
    std::string s = source.empty() ? FieldKey(12) : source;
    std::string r = id.empty() ? kPrices : id;
    std::memcpy(&lookup[2], s.data(), s.size());
    std::memcpy(&lookup[8], r.data(), r.size());
    ASSERT_TRUE(PutFieldLookup(&file, U(FieldKey(13)), U(lookup)));
  }
  // A new record wanting code, its target filled with "old"; the lookup's result and the
  // three repetitions of the target after it.
  std::pair<int16_t, std::vector<std::string>> LookUp(const std::string& wanted) {
    RecordCursor* c = NewRecordCursor();
    Set(c, Ref(10), wanted);
    for (int16_t r = 1; r <= 3; ++r) Set(c, Ref(13, r), "old");
    FieldRef target = Ref(13);
    int16_t result = ApplyLookup(&target, c, true);
    std::vector<std::string> values;
    for (int16_t r = 1; r <= 3; ++r) values.push_back(Get(c, Ref(13, r)));
    EndRecordEdit(c);
    CloseRecordCursor(&c);
    return {result, values};
  }
};

TEST_F(Lookups, EveryNoMatchChoice) {
  struct Case {
    const char* what;
    uint8_t choices;
    const char* wanted;
    int16_t result;
    std::vector<std::string> values;
  };
  const std::string none = "n/a";
  Str255 lookupValue = "\x03n/a";
  ASSERT_TRUE(PutFieldText(&file, U(FieldKey(13)), LookupNoMatchKey, lookupValue));
  const Case cases[] = {
      // A non-repeating match field copies every repetition the source and target share.
      {"exact match", 0, "A", 0, {"1.50", "1.60", "old"}},
      {"no match, no choice: nothing copied", 0, "B", 3000, {"old", "old", "old"}},
      {"no match, next lower", 0x01, "B", 0, {"1.50", "1.60", "old"}},
      {"no match, next higher", 0x02, "B", 0, {"3.00", "old", "old"}},
      {"no match, the lookup value", 0x04, "B", 0, {none, none, none}},
      {"an empty related value is not copied", 0, "C", 0, {"3.00", "old", "old"}},
      {"an empty related value is copied with bit 3", 0x08, "C", 0, {"3.00", "", "old"}},
      // An exact match goes through the record's related list, which an empty value leaves
      // empty; the index search refuses the empty value.
      {"an empty match value, exact", 0, "", 3000, {"old", "old", "old"}},
      {"an empty match value, next lower", 0x01, "", 510, {"old", "old", "old"}},
  };
  for (const Case& c : cases) {
    UseLookup(c.choices);
    auto [result, values] = LookUp(c.wanted);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(values, c.values) << c.what;
  }
  // The lookup value is copied even when it is empty.
  Str255 empty = "\x00";
  ASSERT_TRUE(PutFieldText(&file, U(FieldKey(13)), LookupNoMatchKey, empty));
  UseLookup(0x04);
  EXPECT_EQ(LookUp("B"), (std::pair<int16_t, std::vector<std::string>>{0, {"", "", ""}}));
}

TEST_F(Lookups, BrokenDefinitionsGiveTheirErrors) {
  UseLookup(0, "", std::string("\x02\x01\x09", 3));  // no such relationship
  EXPECT_EQ(LookUp("A").first, 407);
  UseLookup(0, std::string("\x02\x01\x3F", 3));  // no such source field
  EXPECT_EQ(LookUp("A").first, 102);
  Define(14, kFieldKindStored, recordtest::kContainer);
  UseLookup(0, FieldKey(14));  // a container into a text field
  EXPECT_EQ(LookUp("A").first, 102);
}

// The alert of a failed lookup names the empty match field (510) or the lookup's
// relationship when it cannot be followed (407).
TEST_F(Lookups, AFailedLookupsAlertNamesItsMatchFieldOrRelationship) {
  {  // field 10, the match field here, is called "Code"
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(10)), level.n);
    unsigned char nameRecord[4];
    MakeKindKey(nameRecord, 1);
    ASSERT_TRUE(DbPut(level.n, nameRecord, U(std::string("\x04" "Code"))));
  }
  UseLookup(0x01);
  ASSERT_EQ(LookUp("").first, 510);
  fakes::Reset();
  ShowErrorAlert(510);
  EXPECT_EQ(fakes::ParamText0(), "Code");

  const std::string broken = std::string("\x02\x01\x08", 3);
  fakes::AddRelationshipTo(&file, "Old Prices", broken, &file);
  fakes::SetRelationshipMatch(&file, broken, FieldKey(40), FieldKey(11), 0);  // no field 40
  UseLookup(0, "", broken);
  ASSERT_EQ(LookUp("A").first, 407);
  fakes::Reset();
  ShowErrorAlert(407);
  EXPECT_EQ(fakes::ParamText0(), "Old Prices");
}

// Relookup: Copy (13) looks Price up through Wanted (10). A relookup on Wanted copies what
// the related record has now into every repetition the source has; a code without a related
// record keeps its copy; a field no lookup matches on changes nothing.
TEST_F(Lookups, ARelookupOnTheMatchFieldCopiesTheRelatedValuesAnew) {
  Options(13, 0x0400);
  UseLookup(0);
  RebuildDependencies(&file);
  EXPECT_TRUE(IsLookupMatchField(U(FieldKey(10)), &file));
  for (int n : {11, 12, 13}) EXPECT_FALSE(IsLookupMatchField(U(FieldKey(n)), &file)) << n;
  struct Case {
    const char* what;
    const char* wanted;
    int from;  // the field relooked up from
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"the match field", "A", 10, {"1.50", "1.60", "old"}},
      {"a code without a related record", "B", 10, {"old", "old", "old"}},
      {"the related value empty: not copied", "C", 10, {"3.00", "old", "old"}},
      {"a field no lookup matches on", "A", 11, {"old", "old", "old"}},
      {"the lookup field itself", "A", 13, {"old", "old", "old"}},
  };
  for (const Case& c : cases) {
    RecordCursor* r = NewRecordCursor();
    ASSERT_EQ(Set(r, Ref(10), c.wanted), 0);
    for (int16_t n = 1; n <= 3; ++n) ASSERT_EQ(Set(r, Ref(13, n), "old"), 0);
    EndRecordEdit(r);
    ASSERT_EQ(BeginRecordEdit(r, false), 0);
    EXPECT_EQ(RelookupFromField(U(FieldKey(c.from)), r), 0) << c.what;
    EndRecordEdit(r);
    std::vector<std::string> values;
    for (int16_t n = 1; n <= 3; ++n) values.push_back(Get(r, Ref(13, n)));
    EXPECT_EQ(values, c.values) << c.what;
    CloseRecordCursor(&r);
  }
}

class TodayUpdate : public FollowUps {
 protected:
  static uint32_t gNow;
  static uint32_t Now() { return gNow; }
  void At(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second) {
    DateTimeRec date{year, month, day, hour, minute, second, 0};
    DateToSeconds(&date, &gNow);
    SetRecordLayerDateClock(Now);
  }
};
uint32_t TodayUpdate::gNow = 0;

TEST_F(TodayUpdate, RunsOncePerDayAcrossAFakedMidnight) {
  // Stamp (14) is a stored calculation of Today: byte code 62.
  Define(14, kFieldKindStoredCalculation, recordtest::kDate);
  MakeFieldLevel(14);
  Handle code = nullptr;
  PtrToHand("\x62", &code, 1);
  ASSERT_TRUE(PutFieldFormula(&file, U(FieldKey(14)), SummaryOptionsKey, CalculationFormulaKey,
                              nullptr, code));
  DisposeHandle(code);
  RebuildDependencies(&file);
  At(2026, 12, 27, 23, 59, 58);
  for (int i = 0; i < 3; ++i) {
    RecordCursor* c = NewRecordCursor();
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  auto stamps = [&] {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= 3; ++n) {
      RecordCursor* c = nullptr;
      EXPECT_TRUE(OpenCursorAtRecord(&file, n, AllRecordsKey, false, &c));
      out.push_back(Get(c, Ref(14)));
      CloseRecordCursor(&c);
    }
    return out;
  };
  auto mark = [&] {
    for (int32_t n = 1; n <= 3; ++n) {
      RecordCursor* c = nullptr;
      EXPECT_TRUE(OpenCursorAtRecord(&file, n, AllRecordsKey, false, &c));
      EXPECT_EQ(Set(c, Ref(14), "x"), 0);
      CloseRecordCursor(&c);
    }
  };
  const std::vector<std::string> marked(3, "x");
  EXPECT_EQ(stamps(), std::vector<std::string>(3, "12/27/2026"));
  CheckTodayValues(&file);  // never updated before: runs
  mark();
  At(2026, 12, 27, 23, 59, 59);
  CheckTodayValues(&file);  // the same day: does not run
  EXPECT_EQ(stamps(), marked);
  At(2026, 12, 28, 0, 0, 1);
  CheckTodayValues(&file);  // past midnight: runs once
  EXPECT_EQ(stamps(), std::vector<std::string>(3, "12/28/2026"));
  mark();
  CheckTodayValues(&file);
  EXPECT_EQ(stamps(), marked);
  Str255 today;
  TodayAsText(today);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(today + 1), today[0]), "12/28/26");
}

TEST_F(TodayUpdate, ANewFileKeepsTodayAsItsCreationDateUnderTheSettingsKind10) {
  struct Case {
    int16_t year, month, day;
    const char* text;
  } cases[] = {{2027, 1, 5, "1/5/27"}, {2030, 12, 31, "12/31/30"}, {2000, 3, 9, "3/9/0"}};
  Str255 text;
  EXPECT_FALSE(ReadCreationDate(file.mainFile, text));
  EXPECT_EQ(text[0], 0);
  for (const Case& c : cases) {
    At(c.year, c.month, c.day, 12, 0, 0);
    ASSERT_TRUE(WriteCreationDate(file.mainFile));
    ASSERT_TRUE(ReadCreationDate(file.mainFile, text));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), c.text);
    // Stored as the two kind keys {2}{10} joined.
    const unsigned char key[] = {4, 1, 2, 1, 10};
    Str255 stored = {0};
    ASSERT_TRUE(DbGet(file.mainFile, key, stored));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stored + 1), stored[0]), c.text);
  }
}

}  // namespace
