// Records > Replace over a real local store: the current contents, serial numbers and the
// next serial value, only the found set, records that may not change reported with their
// count, Cancel; and the options block's byte order as a script step stores it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "document_tables.h"
#include "editing_records_fixture.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "formula_compiler.h"
#include "stored_calcs.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "replace_dialog_fakes.h"
#include "replace_options.h"
#include "structure_catalog.h"
#include "tb_memory.h"

using namespace recordtest;

// The window's neighbours the walk reaches and these tests do not look at.
void DrawStatusArea(FileRecord*, Boolean) {}
void EndLayoutObjectEditing() {}
int32_t VerticalScrollValue(FileRecord*) { return 0; }
void ScrollWindowBy(FileRecord*, int32_t, int32_t) {}

namespace {

// A ReplaceOptions block in memory order.
std::vector<unsigned char> Options(uint8_t choice, const std::string& initial = "1",
                                   int32_t increment = 1, uint8_t updateSerial = 0) {
  // The block starts as zeros, so the calculation length is 0 unless CalcOptions fills it in; the
  // tests use that as a choice of calculation with no calculation given.
  std::vector<unsigned char> b(kReplaceOptionsSize, 0);
  b[kReplaceChoiceAt] = choice;
  b[kReplaceUpdateSerialAt] = updateSerial;
  // Copied in the machine's own byte order, unlike the stored form that the last test checks.
  std::memcpy(&b[kReplaceIncrementAt], &increment, 4);
  // The initial value is a length byte followed by its text, so it can have at most 255
  // characters.
  b[kReplaceInitialValueAt] = uint8_t(initial.size());
  std::memcpy(&b[kReplaceInitialValueAt + 1], initial.data(), initial.size());
  return b;
}

// Runs Replace against five records, of which three form the found set, with the dialog and the
// alerts replaced by fakes. A test sets the dialog's answer with AnswerWith, calls Run, and then
// reads the records back by the ids kept in found_ and outside_.
class Replace : public browsetest::EditingRecords {
 protected:
  void SetUp() override {
    mainPath = ProcessFileName("replace_main");
    tempPath = ProcessFileName("replace_temp");
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    fakes::Reset();
    replacefakes::Reset();
    StartEditSession();
    // Two records outside the found set, three in it (the first one shown).
    outside_ = {AddRecord(1, "Out 1"), AddRecord(1, "Out 2")};
    // The order of creation matters: the serial tests expect the walk to number Alpha, Beta and
    // Gamma in this order.
    for (const char* name : {"Alpha", "Beta", "Gamma"}) found_.push_back(AddFound(name));
    file.hasFoundSet = 1;
    // The cursor stands on Alpha and is also the shown one, so "the current contents" means
    // Alpha's value in these tests.
    ASSERT_TRUE(OpenFileCursor(&file, U(found_[0]), FoundSetKey, false, &cursor_));
    file.shownCursor = cursor_;
  }
  void TearDown() override {
    EndEditSession();
    Records::TearDown();
  }
  // Creating the record through a cursor over the found set is what makes it a member; those in
  // outside_ come from AddRecord instead. The id is returned with its length byte in front, so
  // that U(id) can be passed on as a key.
  std::string AddFound(const std::string& name) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &c));
    EXPECT_EQ(NewRecordOrRequest(c, false, true), 0);
    EXPECT_EQ(Set(c, Ref(1), name), 0);
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1] = {};
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }
  // Opens a cursor of its own over all records, so it also reaches those outside the found set and
  // does not move cursor_.
  std::string Value(const std::string& id, int n) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, U(id), AllRecordsKey, false, &c));
    std::string value = Get(c, Ref(n));
    CloseRecordCursor(&c);
    return value;
  }
  std::vector<std::string> Found(int n) {
    std::vector<std::string> values;
    for (const std::string& id : found_) values.push_back(Value(id, n));
    return values;
  }
  void Run(int n) {
    FieldRef field = Ref(n);
    PerformReplace(cursor_, &field);
  }
  // Field n takes auto-enter serial numbers from next, by increment.
  void SerialField(int n, const std::string& next, uint16_t increment) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
    FieldDefinition d;
    // The definition is read, changed by one bit and stored again, so the field's other entry
    // options survive.
    ReadFieldDefinition(&file, U(FieldKey(n)), &d);
    d.entryOptions = uint16_t(d.entryOptions | 0x0002);
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &d));
    EntryOptions options{};
    options.validationType = 2;
    options.serialIncrement = increment;
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(FieldKey(n)), &options));
    // The next value is stored with a length byte in front: "7" becomes the byte 1 and the
    // character 7.
    ASSERT_TRUE(PutSerialNextValue(&file, U(FieldKey(n)), U(std::string(1, char(next.size())) + next)));
  }
  std::string NextSerial(int n) {
    Str255 text;
    GetSerialNextValue(&file, U(FieldKey(n)), text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> shown;
    // Picks the dialog's number out of a log line: the 13 skips "GetNewDialog ", and the text up
    // to the next space is kept, so an alert 1561 gives "1561". Lines for dialog 283 are left out
    // and do not count as alerts.
    for (const std::string& line : fakes::Log())
      if (line.rfind("GetNewDialog ", 0) == 0 && line.rfind("GetNewDialog 283", 0) != 0)
        shown.push_back(line.substr(13, line.find(' ', 13) - 13));
    return shown;
  }
  // Options for a calculated result of the formula, compiled for this file.
  std::vector<unsigned char> CalcOptions(const std::string& formula) {
    Handle text = nullptr, code = NewHandle(0);
    PtrToHand(formula.data(), &text, Size(formula.size()));
    int16_t start = 0, end = 0;
    ErrorNumber error = 0;
    EXPECT_TRUE(CompileFormula(&file, text, code, nullptr, &start, &end, &error, 7)) << error;
    // The spec takes over the text and code handles, so they are not disposed of separately. It
    // must be packed before DisposeCalcSpec, and the packed handle is then freed on its own.
    Handle spec = NewHandle(sizeof(CalcSpec));
    CalcSpec* s = reinterpret_cast<CalcSpec*>(*spec);
    s->resultType = kText;
    s->textLength = uint32_t(GetHandleSize(text));
    s->text = text;
    s->byteCodeLength = uint32_t(GetHandleSize(code));
    s->byteCode = code;
    Handle stored = PackCalcSpec(spec);
    DisposeCalcSpec(spec);
    std::vector<unsigned char> b = Options(kReplaceWithCalculationChoice);
    const int32_t n = int32_t(GetHandleSize(stored));
    // The block grows by the packed calculation's n bytes. Growing may move the vector's memory,
    // so the addresses for the copies are taken only afterwards.
    b.resize(size_t(kReplaceOptionsSize + n), 0);
    std::memcpy(&b[kReplaceCalcLengthAt], &n, 4);
    std::memcpy(&b[kReplaceCalcAt], *stored, size_t(n));
    DisposeHandle(stored);
    return b;
  }
  std::vector<std::string> outside_, found_;
};

// The dialog's recorded call shows that it was offered the current record's value, Alpha. The
// outside records are checked one by one, because a walk over all records would give the same
// found set.
TEST_F(Replace, TheCurrentContentsGoIntoEveryRecordOfTheFoundSetOnly) {
  replacefakes::AnswerWith(Options(kReplaceWithContentsChoice));
  Run(1);
  EXPECT_EQ(replacefakes::Calls(), std::vector<std::string>{"Alpha|0"});
  EXPECT_EQ(Found(1), (std::vector<std::string>{"Alpha", "Alpha", "Alpha"}));
  EXPECT_EQ(Value(outside_[0], 1), "Out 1");
  EXPECT_EQ(Value(outside_[1], 1), "Out 2");
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

// The cases share one field and build on each other. The first writes A-009 to A-011 and stores
// A-012 as next; the second does not ask for an update, so A-012 must still be there after it
// writes 5, 15 and 25. Changing their order changes the expected next values.
TEST_F(Replace, SerialNumbersCountOnAndTheNextValueIsStoredWhenAsked) {
  Define(10, kFieldKindStored, kText);
  SerialField(10, "7", 1);
  struct Case {
    const char* what;
    std::string initial;
    int32_t increment;
    uint8_t update;
    std::vector<std::string> written;
    std::string next;
  } cases[] = {
      {"digits keep their width", "A-009", 1, 1, {"A-009", "A-010", "A-011"}, "A-012"},
      {"by an increment, next value kept", "5", 10, 0, {"5", "15", "25"}, "A-012"},
      {"without digits the same text", "none", 1, 1, {"none", "none", "none"}, "none"},
  };
  {
    // Has to come before the cases, while the field still holds the "7" that SerialField stored.
    FieldRef f = Ref(10);
    SerialDefaults d;
    EXPECT_TRUE(GetSerialDefaults(&f, &d));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d.initialValue + 1), d.initialValue[0]), "7");
    EXPECT_EQ(NextSerial(10), "7") << "reading the defaults takes no number";
  }
  for (const Case& c : cases) {
    replacefakes::AnswerWith(Options(kReplaceWithSerialChoice, c.initial, c.increment, c.update));
    Run(10);
    EXPECT_EQ(Found(10), c.written) << c.what;
    EXPECT_EQ(NextSerial(10), c.next) << c.what;
    EXPECT_EQ(Value(outside_[0], 10), "") << c.what;
  }
}

// Multiplication binds tighter than &, so the formula joins "n" with 42.
TEST_F(Replace, ACalculatedResultGoesIntoEveryRecordOfTheFoundSet) {
  Define(10, kFieldKindStored, kText);
  replacefakes::AnswerWith(CalcOptions("\"n\" & 6 * 7"));
  Run(10);
  EXPECT_EQ(Found(10), (std::vector<std::string>{"n42", "n42", "n42"}));
  EXPECT_EQ(Value(outside_[0], 10), "");
  // Without a calculation there is nothing to write: 406, no alert.
  fakes::Log().clear();
  replacefakes::AnswerWith(Options(kReplaceWithCalculationChoice));
  Run(1);
  EXPECT_EQ(Found(1), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

// The options ask for the next value to be updated, which would give 4 after the three records;
// "1" shows that nothing was stored. The same answer is used again for the date field, where no
// record is written.
TEST_F(Replace, AFieldWithoutSerialOptionKeepsItsNextValueAndDatesTakeNoSerials) {
  Define(10, kFieldKindStored, kText);
  Define(11, kFieldKindStored, kDate);
  replacefakes::AnswerWith(Options(kReplaceWithSerialChoice, "1", 1, 1));
  Run(10);
  EXPECT_EQ(Found(10), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(NextSerial(10), "1") << "missing: reads as 1, nothing stored";
  fakes::Log().clear();
  Run(11);
  EXPECT_EQ(Found(11), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Alerts(), std::vector<std::string>{}) << "406 shows no alert";
}

TEST_F(Replace, RecordsThePasswordMayNotChangeAreCountedAndTheOthersWritten) {
  // Only records created in this session may change: the second found record is one of them.
  file.privilegeFlags = uint8_t(file.privilegeFlags & ~kMayEditRecords);
  // The mark is a key made of the record's id joined with SessionCreatedRecordsKey, put into the
  // temporary store without data.
  unsigned char marker[256];
  PStrConcat2(marker, U(found_[1]), SessionCreatedRecordsKey);
  DbPutKey(file.temporaryStore, marker);
  replacefakes::AnswerWith(Options(kReplaceWithContentsChoice));
  Run(1);
  // Alpha is refused as well as Gamma, but it already holds the value to be written, so only the
  // count of 2 in the alert shows it.
  EXPECT_EQ(Found(1), (std::vector<std::string>{"Alpha", "Alpha", "Gamma"}));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"1561"});
  EXPECT_EQ(fakes::ParamText0(), "2");
}

// No answer is set after SetUp's reset, and the fake dialog then acts as cancelled. The one
// recorded call proves that the dialog was reached, so the unchanged records are not due to an
// early exit.
TEST_F(Replace, CancelChangesNothingAndShowsNothing) {
  Run(1);
  EXPECT_EQ(replacefakes::Calls().size(), 1u);
  EXPECT_EQ(Found(1), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Alerts(), std::vector<std::string>{});
}

// Only the increment and the calculation length change their byte order. On a little-endian
// machine 0x01020304 lies in memory as 4, 3, 2, 1 and is stored as 1, 2, 3, 4. The four differing
// digits, like 0A and 0B in the length, make a wrong order visible.
TEST_F(Replace, TheStoredBlockIsBigEndianAndTheSwapIsItsOwnInverse) {
  std::vector<unsigned char> memory = Options(kReplaceWithSerialChoice, "A-1", 0x01020304, 1);
  const int32_t n = 0x00000A0B;
  std::memcpy(&memory[kReplaceCalcLengthAt], &n, 4);
  Handle h = nullptr;
  ASSERT_EQ(PtrToHand(memory.data(), &h, Size(memory.size())), 0);
  SwapSerialNumberBlock(h);
  const unsigned char* stored = reinterpret_cast<unsigned char*>(*h);
  const unsigned char increment[] = {1, 2, 3, 4}, length[] = {0, 0, 0x0A, 0x0B};
  EXPECT_EQ(std::memcmp(stored + kReplaceIncrementAt, increment, 4), 0);
  EXPECT_EQ(std::memcmp(stored + kReplaceCalcLengthAt, length, 4), 0);
  EXPECT_EQ(std::memcmp(stored, memory.data(), kReplaceIncrementAt), 0) << "bytes 0..3 as they are";
  // The 256 bytes are the initial value's length byte and its room for 255 characters.
  EXPECT_EQ(std::memcmp(stored + kReplaceInitialValueAt, &memory[kReplaceInitialValueAt], 256), 0);
  SwapSerialNumberBlock(h);
  EXPECT_EQ(std::memcmp(*h, memory.data(), memory.size()), 0);
  DisposeHandle(h);
  // A null handle has to be accepted; the test passes here simply by not crashing.
  SwapSerialNumberBlock(nullptr);
}

}  // namespace
