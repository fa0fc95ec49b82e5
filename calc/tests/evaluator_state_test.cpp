// The evaluator over a real file: Status of every flag in a set-up state (scripts, windows,
// layouts, the found set, the machine), GetSummary by a break field of the sort order against
// groups worked out by hand, and containers compared by their stored items.
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "container_values.h"
#include "formula_evaluator.h"
#include "key_paths.h"
#include "lock_table.h"
#include "query_fixture.h"
#include "script_engine.h"
#include "script_paths.h"
#include "status_flags.h"
#include "tb_memory.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_winui.h"
#include "test_library.h"

namespace {

// The screen and the system as the test expects Status to give them: under Windows what the
// system says, natively what the test sets.
struct Machine {
  std::string depth, height, width, version;
};
Machine ExpectedMachine() {
#ifdef _WIN32
  HDC dc = GetDC(nullptr);
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  DWORD v = GetVersion();
  return {std::to_string(bits), std::to_string(GetSystemMetrics(SM_CYSCREEN)),
          std::to_string(GetSystemMetrics(SM_CXSCREEN)),
          std::to_string(LOBYTE(LOWORD(v))) + "." + std::to_string(HIBYTE(LOWORD(v)))};
#else
  SetScreenDepthForHost(16);
  SetScreenSizeForHost(800, 600);
  SetSystemVersionForHost(4, 10);
  return {"16", "600", "800", "4.10"};
#endif
}

std::string FieldCode(int field) { return std::string("\x07\x02\x01", 3) + char(field); }

class EvaluatorState : public Summaries {
 protected:
  void TearDown() override {
    ScriptEngine = ScriptState{};
    ScriptLastError = 0;
    SetStatusFlagServices(nullptr);
    Summaries::TearDown();
  }
  // The byte code evaluated as a number (or text) calculation of the file on the cursor.
  std::string Run(const std::string& code, RecordCursor* cursor, bool* hasValue = nullptr,
                  uint8_t resultType = 2) {
    FieldRef field{};
    field.holder = field.base = &file;
    std::memcpy(field.fieldKey, Key(kCalc).data(), 3);
    field.repetition = 1;
    field.definition.kind = kFieldKindUnstoredCalculation;
    field.definition.type = resultType;
    field.definition.access = 1;
    field.definition.repetitions = 1;
    Handle program = nullptr;
    PtrToHand(code.data(), &program, Size(code.size()));
    Handle data = NewHandle(0);
    FieldValue value;
    InitFieldValue(nullptr, data, 0, &value);
    EvaluateFormula(cursor, &field, &value, program, nullptr, false, false, true, false);
    std::string out(*data, size_t(value.length));
    if (hasValue) *hasValue = value.length > 0;
    DisposeFieldValue(&value);
    DisposeHandle(data);
    DisposeHandle(program);
    return out;
  }
  std::string Status(int flag) {
    std::string code = {char(9), char(flag), char(87)};
    return Run(code, file.recordCursor, nullptr, 1);
  }
};

// What the windows answer while the test's state is set up.
Boolean EditedName(FileRecord*, Str255 name, int32_t* row, int16_t* repetition) {
  name[0] = 4;
  std::memcpy(name + 1, "Name", 4);
  *row = 3;
  *repetition = 2;
  return true;
}
int32_t PageSeven(FileRecord*) { return 7; }
int32_t FourLayouts(FileRecord*) { return 4; }
void SecondLayout(FileRecord*, Str255 name, int32_t* number) {
  name[0] = 4;
  std::memcpy(name + 1, "Form", 4);
  *number = 2;
}
void Ragna(Str255 name) {
  name[0] = 5;
  std::memcpy(name + 1, "Ragna", 5);
}

TEST_F(EvaluatorState, StatusFlagsInASetUpState) {
  UseResourceLibrary();
  AddRecords({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
  Find({"2=>1"});
  OpenFileCursor(&file, nullptr, FoundSetKey, false, &file.recordCursor);
  unsigned char id[8];
  MakeLongKey(3, id);
  ASSERT_TRUE(SetCursorRecord(file.recordCursor, id));
  file.spec.name[0] = 5;
  std::memcpy(file.spec.name + 1, "Query", 5);
  file.requestCount = 2;
  HostUserName[0] = 4;
  std::memcpy(HostUserName + 1, "Hild", 4);
  const Machine machine = ExpectedMachine();
  // A running script with its name record, its last error and the last message's button.
  const unsigned char scriptKey[] = {2, 1, 7};
  unsigned char path[32];
  ASSERT_TRUE(ScriptPath(scriptKey, path));
  {
    TemporaryNumber level;
    MakePathLevel(file.userStateStore, path, level.n);
    const unsigned char nameKey[] = {2, 1, 1};
    DbPut(level.n, nameKey, U(P("Print Report")));
  }
  ScriptEngine.running = 1;
  ScriptEngine.scriptFile = &file;
  std::memcpy(ScriptEngine.scriptKey, scriptKey, 3);
  ScriptEngine.messageChoice = 2;
  ScriptLastError = 401;
  // The printer the preferences name.
#ifndef _WIN32
  SetHalvardProfilePathForHost("evaluator_state_test.ini");
#endif
  char section[64] = {0}, before[256] = {0};
  ASSERT_GT(ML_LoadString(nullptr, 2075, section, sizeof section), 0);
  ML_GetHalvardProfileString(section, "Printer", "", before, sizeof before, nullptr);
  ML_WriteHalvardProfileString(section, "Printer", "Ink Jet,winspool,LPT1:", nullptr);
  StatusFlagServices windows = {EditedName, PageSeven, FourLayouts, SecondLayout, Ragna};
  SetStatusFlagServices(&windows);

  struct Row {
    int flag;
    uint8_t mode;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {1, kBrowseMode, "Runtime 3.0v3"},
      {3, kBrowseMode, "401"},
      {4, kBrowseMode, "Name"},
      {5, kBrowseMode, "Query"},
      {7, kBrowseMode, "3"},
      {8, kBrowseMode, "Hild"},
      {10, kBrowseMode, "4"},
      {11, kBrowseMode, "Form"},
      {12, kBrowseMode, "2"},
      {13, kBrowseMode, "2"},
      {14, kPreviewMode, "2"},
      {14, kFindMode, "1"},
      {15, kBrowseMode, "0"},
      {16, kPreviewMode, "7"},
      {16, kBrowseMode, "0"},
      {17, kBrowseMode, "2"},
      {18, kBrowseMode, "3"},
      {19, kBrowseMode, "Ink Jet,winspool,LPT1:"},
      {20, kBrowseMode, "4"},
      {21, kBrowseMode, "2"},
      {22, kBrowseMode, "2"},
      {23, kFindMode, "2"},
      {23, kBrowseMode, "0"},
      {24, kBrowseMode, machine.depth},
      {25, kBrowseMode, machine.height},
      {26, kBrowseMode, machine.width},
      {27, kBrowseMode, "Print Report"},
      {29, kBrowseMode, machine.version},
      {31, kBrowseMode, "1"},
      {32, kBrowseMode, "Ragna"},
      {0, kBrowseMode, "0"},
      {33, kBrowseMode, "0"},
  };
  for (const Row& row : rows) {
    file.mode = row.mode;
    EXPECT_EQ(Status(row.flag), row.expected) << "flag " << row.flag << " mode " << int(row.mode);
  }
  file.mode = kBrowseMode;
  // The size of the file's data store, as the file system has it now.
  std::string size = Status(6);
  struct stat info {};
  ASSERT_EQ(stat("query_test_main.db", &info), 0);
  EXPECT_EQ(size, std::to_string(info.st_size));

  file.sortState = kSemiSorted;
  EXPECT_EQ(Status(28), "2");
  file.sortState = kUnsorted;
  EXPECT_EQ(Status(28), "0");

  // No script at work: no error, no choice, no name.
  ScriptEngine.running = 0;
  EXPECT_EQ(Status(3), "0");
  EXPECT_EQ(Status(13), "0");
  EXPECT_EQ(Status(27), "");
  ScriptEngine.paused = 1;
  EXPECT_EQ(Status(27), "Print Report");
  // Windows that answer nothing: no field edited, no layout, no page.
  SetStatusFlagServices(nullptr);
  file.mode = kPreviewMode;
  for (int flag : {10, 12, 16, 18, 22}) EXPECT_EQ(Status(flag), "0") << flag;
  for (int flag : {4, 11, 32}) EXPECT_EQ(Status(flag), "") << flag;
  ML_WriteHalvardProfileString(section, "Printer", before, nullptr);
}

// Six records sorted by name and day; the groups' totals worked out by hand:
// name a {2, 4} 3, b {1, 3, 6} 35, c {5} 100; name and day (a, 1/1) 3, (b, 1/1) 10,
// (b, 1/2) 25, (c, 1/1) 100; all 138.
TEST_F(EvaluatorState, GetSummaryByABreakField) {
  AddRecords({{"b", "10", "1/1/2020"}, {"a", "1", "1/1/2020"}, {"b", "20", "1/2/2020"},
              {"a", "2", "1/1/2020"}, {"c", "100", "1/1/2020"}, {"b", "5", "1/2/2020"}});
  FoundAll();
  std::string total = Summary(kSummaryTotal, 0, kAmount);
  int totalField = uint8_t(total[2]);
  auto getSummary = [&](int breakField) {
    return std::string(1, char(48)) + FieldCode(totalField) + FieldCode(breakField);
  };
  RecordCursor* cursor = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FoundSetKey, false, &cursor));
  auto at = [&](uint32_t record, int breakField) {
    unsigned char id[8];
    MakeLongKey(record, id);
    SetCursorRecord(cursor, id);
    RecordWalk walk;
    EXPECT_TRUE(BeginRecordWalk(cursor, false, &walk));
    bool hasValue = false;
    std::string out = Run(getSummary(breakField), cursor, &hasValue);
    EndRecordWalk(cursor);
    return hasValue ? out : std::string("(none)");
  };
  // Unsorted: the summary itself gives the whole found set; a break field gives nothing.
  EXPECT_EQ(at(1, totalField), "138");
  EXPECT_EQ(at(1, kName), "(none)");
  ASSERT_EQ(SortBy({kName, kDay}), 0);
  struct Case {
    uint32_t record;
    int breakField;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {1, kName, "35"}, {3, kName, "35"}, {6, kName, "35"}, {2, kName, "3"},  {4, kName, "3"},
      {5, kName, "100"}, {1, kDay, "10"}, {3, kDay, "25"},  {6, kDay, "25"},  {2, kDay, "3"},
      {5, kDay, "100"}, {4, totalField, "138"},
      {4, kAmount, "(none)"},  // not in the sort order
  };
  for (const Case& c : cases)
    EXPECT_EQ(at(c.record, c.breakField), c.expected) << c.record << " by " << c.breakField;
  CloseRecordCursor(&cursor);
}

// Container fields compare their stored items: the same item, or equal contents under
// different keys, are equal; otherwise the item whose parts hold more bytes is greater.
TEST_F(EvaluatorState, ContainersCompareByTheirItems) {
  constexpr int kFirst = 10, kSecond = 11;
  Define(kFirst, kFieldKindStored, 5);
  Define(kSecond, kFieldKindStored, 5);
  auto store = [&](const std::string& bytes) {
    ContainerValue v;
    ClearContainerValue(&v);
    Handle h = nullptr;
    PtrToHand(bytes.data(), &h, Size(bytes.size()));
    EXPECT_TRUE(AddContainerPart(&v, "PICT", h, false));
    FinishContainerHeader(&v);
    unsigned char key[8] = {};
    EXPECT_TRUE(StoreMultiPart(&file, kContainerFieldClass, key, &v, true, true, true));
    DisposeContainerParts(&v);
    return std::string(reinterpret_cast<char*>(key + 1), key[0]);
  };
  std::string ten = store("0123456789"), tenAgain = store("0123456789"),
              twenty = store("01234567890123456789"), other = store("abcdefghij");
  ASSERT_NE(ten, tenAgain);
  std::vector<std::string> row(kSecond);
  auto pair = [&](const std::string& a, const std::string& b) {
    row[kFirst - 1] = a;
    row[kSecond - 1] = b;
    return row;
  };
  AddRecords({pair(ten, ten), pair(ten, tenAgain), pair(twenty, ten), pair(ten, twenty),
              pair(ten, other), pair(ten, "")});
  FoundAll();
  const std::string a = FieldCode(kFirst), b = FieldCode(kSecond);
  const std::string equal = a + b + char(17), greater = a + b + char(19),
                    exact = a + b + char(43);
  struct Case {
    uint32_t record;
    std::string equal, greater, exact;
  };
  const std::vector<Case> cases = {
      {1, "1", "0", "1"},  // the same item
      {2, "1", "0", "1"},  // equal contents, two items
      {3, "0", "1", "0"},  // 20 bytes against 10
      {4, "0", "0", "0"},
      {5, "0", "0", "0"},  // different contents of one size
      {6, "0", "0", "0"},  // an empty container
  };
  for (const Case& c : cases) {
    unsigned char id[8];
    MakeLongKey(c.record, id);
    SetCursorRecord(file.recordCursor, id);
    EXPECT_EQ(Run(equal, file.recordCursor), c.equal) << c.record;
    EXPECT_EQ(Run(greater, file.recordCursor), c.greater) << c.record;
    EXPECT_EQ(Run(exact, file.recordCursor), c.exact) << c.record;
  }
}

}  // namespace
