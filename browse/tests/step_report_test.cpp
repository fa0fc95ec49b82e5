// The script report's entries over a test file's real store, on the recording port: each
// step's name, options and parameter where the report puts them, and the listings of the
// steps that carry text (tests/fakes: the report's services; the step entries are real).
#include <gtest/gtest.h>

#include "export_order.h"
#include "serial_key.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc_test_support.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "fake_report_items.h"
#include "file_record.h"
#include "import_settings.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "print_engine_state.h"
#include "print_options.h"
#include "print_pass.h"
#include "report_step_texts.h"
#include "script_paths.h"
#include "script_step.h"
#include "shared_text_edit.h"
#include "step_data.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_library.h"
#include "text_report_printer.h"

namespace {

using calc_test::Key;

constexpr int16_t kWidth = 576, kHeight = 400;
// Left edges of the report's columns: step names at 18, their options indented to 28, parameters
// at 248. Listings under a parameter's label are indented by another 10, which the tests write as
// kRight + 10.
constexpr int kLeft = 18, kOptions = 28, kRight = 248;

// Views a string's bytes as the unsigned bytes the store takes, without copying. The pointer lasts
// only as long as the string, so a temporary such as U(Key(1)) is good only within the call it is
// passed to.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// One step as a test writes it down. The areas are given without their length bytes and the data
// without its flag; AddScript supplies both.
struct StepSpec {
  uint8_t code;
  uint32_t options = 0;
  std::string first;   // the first area's bytes (after its length byte)
  std::string second;  // the second area's
  std::string data;    // a data block, stored when not empty
};

// Tests write a script into the store with AddScript, run one print pass over it with Print, and
// then compare the strings recorded at each column's left edge. The script always has Key(1),
// which AddScript stores under and Print asks for.
class StepReportTest : public testing::Test {
 protected:
  FileRecord& file = *calc_test::TestFile();

  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    InitKindKeys();
    InitSharedTextEdit();
    fakes::ResetReportFakes();
    fakes::ResetCatalog();
    // The catalog and the file record are emptied before AddField, so each test begins with
    // "Amount" as its one field.
    file = FileRecord{};
    fakes::AddField(&file, "Amount", Key(1), kFieldKindStored, 2);
    // These belong to the recording port and outlive a test, so a page or an error from an earlier
    // one would otherwise be counted here.
    PagesOpened = PagesClosed = DocumentsOpened = DocumentsClosed = 0;
    DriverError = 0;
    Errors.clear();
    PageIsOpen = false;
    InitPrintOptions();
    // Key(n) starts with its length byte. The fake report services list scripts by the bare key,
    // so that byte is cut off here, as it is for the areas of a step.
    fakes::ReportServices().scripts = {{Key(1).substr(1), "Main"}, {Key(2).substr(1), "Other"}};
  }
  void TearDown() override {
    DisposeSharedTextEdit();
    fakes::ResetCatalog();
  }

  // Writes the steps as a stored script would hold them, numbered from 0 in the order given. Two
  // file numbers are in use: one for the script itself, under which step data goes, and one for
  // its list of steps. A failed ASSERT leaves only this helper, not the test.
  void AddScript(const std::vector<StepSpec>& steps) {
    unsigned char scriptPath[32], stepsPath[32];
    ASSERT_TRUE(ScriptPath(U(Key(1)), scriptPath));
    ASSERT_TRUE(ScriptLevelPath(U(Key(1)), kScriptStepsLevel, stepsPath));
    FileNumber scriptLevel = kNoFileNumber, level = kNoFileNumber;
    NewFileNumber(&scriptLevel);
    NewFileNumber(&level);
    for (size_t i = 0; i < steps.size(); ++i) {
      const StepSpec& s = steps[i];
      ScriptStep step{};
      step.code = s.code;
      step.options = s.options;
      // The area is a length byte followed by its bytes, so a spec can give at most 255 of them.
      step.firstArea[0] = uint8_t(s.first.size());
      std::memcpy(step.firstArea + 1, s.first.data(), s.first.size());
      step.secondArea[0] = uint8_t(s.second.size());
      std::memcpy(step.secondArea + 1, s.second.data(), s.second.size());
      if (!s.data.empty()) {
        // The flag is added here, so a spec only has to give data. A step with empty data stays
        // without the flag, which some tests use to show what the report prints then.
        step.options |= kStepHasData;
        PtrToHand(s.data.data(), &step.data, Size(s.data.size()));
        MakePathLevel(file.userStateStore, scriptPath, scriptLevel);
        // The data is stored before the step record, because the step carries the key that leads
        // to its data: StoreStepData gets the step by address, and the record written below must
        // already hold what it put there.
        ASSERT_TRUE(StoreStepData(&step, scriptLevel));
        // PtrToHand made a copy that belongs to this loop. Clearing the field afterwards keeps the
        // address of a disposed handle out of the step that is stored.
        DisposeHandle(step.data);
        step.data = nullptr;
      }
      StepRecordSize(&step);
      // Three bytes follow the length byte: a 2, then the index with its high byte first. Step 300
      // gets 3, 2, 1, 44. With the high byte first, keys in byte order are also in step order.
      const uint8_t key[4] = {3, 2, uint8_t(i >> 8), uint8_t(i)};
      MakePathLevel(file.userStateStore, stepsPath, level);
      ASSERT_TRUE(DbPutScriptStep(level, key, &step));
    }
    FreeFileNumber(level);
    FreeFileNumber(scriptLevel);
  }

  // Runs the whole report of script Key(1) as one pass and returns what was drawn, page by page.
  // The print state is built afresh each time, so a test can call this more than once.
  std::vector<Page> Print() {
    PrintState = PrintJobState{};
    PrintJobState& j = PrintState;
    j.file = &file;
    j.mode = kPrintMode;
    j.printChoice = kPrintScript;
    j.pageRect = {0, 0, kWidth, kHeight};
    j.firstPage = 1;
    // Far beyond what any test prints, so the page range never cuts the report short.
    j.lastPage = 9999;
    j.copies = 1;
    j.currentCopy = 1;
    // Copies three bytes: the length byte and the two bytes of the key.
    std::memcpy(PrintOptionsRecord.scriptKey, Key(1).data(), 3);
    // Emptied just before the pass, so that Pages() holds only what this pass drew.
    tb::PortRecord().clear();
    PageState state{};
    RunPrintPass(state);
    done_ = state.done;
    return Pages();
  }
  // The strings drawn at a left edge, top to bottom, headings and footer left out.
  static std::vector<std::string> Column(const Page& page, int left) {
    std::vector<std::string> out;
    // Only strings with v from 21 to 386 count. The left edge must match exactly, so a run that
    // continues a line further right, such as the direction after a sort field's name, is not in
    // the column and has to be looked up by itself.
    for (const Drawn& d : page.strings)
      if (d.h == left && d.v > 20 && d.v < kHeight - 13) out.push_back(d.text);
    return out;
  }
  // Kept from the last Print call, so a test can check that the pass reported the end of the
  // script and did not merely stop after a page.
  bool done_ = false;
};

using Texts = std::vector<std::string>;

// A selector area holding a step's number: the selector 5, then the number in four bytes, high
// byte first. 42 becomes 5, 0, 0, 0, 42. The shifts work on an unsigned value, so a negative
// number keeps its bit pattern.
std::string Number(int32_t n) {
  return std::string{char(5), char(uint32_t(n) >> 24), char(uint32_t(n) >> 16),
                     char(uint32_t(n) >> 8), char(n)};
}

TEST_F(StepReportTest, NamesOptionsAndParametersStandInTheirColumns) {
  // The same flag can read differently from step to step: kStepNoDialog gives "Pause" on step 22
  // but "No dialog" on step 39. Code 111 has no name and prints as "<unknown>" instead of being
  // dropped.
  AddScript({{16, kStepSelector, std::string("\x04", 1)},
             {16, kStepSelector, Number(42)},
             {22, kStepNoDialog},
             {39, kStepNoDialog | kStepRestoreSetup},
             {17, kStepTargetField | 0x1000, Key(1).substr(1)},
             {1, kStepScriptChosen, Key(2).substr(1)},
             {31, 0x80 | 0x400},
             {111}});
  auto pages = Print();
  // Stops the test on a wrong count, because pages[0] is used right after it.
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(done_);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kLeft),
            (Texts{"Go to Record/Request/Page", "Go to Record/Request/Page", "Enter Find Mode",
                   "Sort", "Go to Field", "Perform Script", "Toggle Window", "<unknown>"}));
  EXPECT_EQ(Column(p, kOptions), (Texts{"Next", "By Number...", "Pause", "Restore sort order",
                                        "No dialog", "Select/perform", "Zoom"}));
  // Only the step by number has its number; the field and the script are named; the Sort
  // lists its (here empty) stored order.
  EXPECT_EQ(Column(p, kRight), (Texts{"42", "Sort Order:", "Amount", "Other"}));
  // Each step starts at the left edge, the taller column's height + 6 below the last.
  const int line = 10;
  // The first step starts at 26, and a string sits 7 below the top of its line. "Next" is on the
  // second line, so its v is 26 + 10 + 7 = 43.
  EXPECT_EQ(Find(p, "Next")->v, 26 + line + 7);
  // The first step takes two lines and a gap of 6, so the second starts at 52. Its number stands
  // on the first line, level with the step's name, at 59.
  EXPECT_EQ(Find(p, "42")->v, 26 + 2 * line + 6 + 7);
  const Drawn* sort = nullptr;
  for (const Drawn& d : p.strings)
    if (d.text == "Sort") sort = &d;
  ASSERT_NE(sort, nullptr);
  // Sort is the fourth step. The three before it take two lines each, a name and one option, so it
  // starts at 26 + 3 * 26 = 104 and its name is at 111.
  EXPECT_EQ(sort->v, 26 + 3 * (2 * line + 6) + 7);
  // Sort has two options, so "No dialog" is on its third line.
  EXPECT_EQ(Find(p, "No dialog")->v, sort->v + 2 * line);
}

TEST_F(StepReportTest, TextStepsListTheirDataUnderALabel) {
  // The data starts with three button titles of 34 bytes each, a length byte and room for 33
  // characters, at offsets 0, 34 and 68. The message text follows at 102. The third title stays
  // empty and must still be listed, as a pair of quotes.
  std::string message(3 * 34, '\0');
  for (int i = 0; i < 3; ++i) {
    const std::string title = i == 0 ? "OK" : i == 1 ? "Cancel" : "";
    message[size_t(i) * 34] = char(title.size());
    std::memcpy(&message[size_t(i) * 34 + 1], title.data(), title.size());
  }
  message += "Are you sure?";
  // Step 66 gets no data. The report then prints "Not available" at the column's own edge, with no
  // label above it.
  AddScript({{89, 0, "", "", "Remember the backup"},
             {87, 0, "", "", message},
             {66}});
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kLeft), (Texts{"Comment", "Show Message", "Speak"}));
  EXPECT_EQ(Column(p, kRight), (Texts{"Data:", "Buttons:", "Data:", "Not available"}));
  EXPECT_EQ(Column(p, kRight + 10),
            (Texts{"Remember the backup", "\"OK\", \"Cancel\", \"\"", "Are you sure?"}));
  // The listing goes on one line below its label.
  EXPECT_EQ(Find(p, "Remember the backup")->v, Find(p, "Data:")->v + 10);
}

// A stored calculation: the 18-byte header (result type, text length and offset, byte-code
// length and offset, all big-endian) and the text as the compiler keeps it.
std::string StoredCalculation(const std::string& formula) {
  // The compiler's stored text is used instead of the formula as typed, so the listings also show
  // that the report turns it back into the readable formula.
  const calc_test::Compiled c = calc_test::Compile(formula);
  // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(c.ok) << formula;
  std::string b(18, '\0');
  b[0] = 2;
  const uint32_t n = uint32_t(c.stored.size());
  // The length fills bytes 2 to 5, high byte first: 300 would be 0, 0, 1, 44. The offsets and the
  // byte-code length stay zero, as the listing needs only the text.
  for (int i = 0; i < 4; ++i) b[size_t(2 + i)] = char(n >> (24 - 8 * i));
  return b + c.stored;
}

TEST_F(StepReportTest, CalculationsEventsScriptsAndNumbersAreListed) {
  // A 20-byte header: the class in bytes 0 to 3, the ID in 4 to 7, single-byte flags after them
  // and the text's length in the last byte. The text follows directly.
  std::string event(20, '\0');
  std::memcpy(&event[0], "misc", 4);
  std::memcpy(&event[4], "dosc", 4);
  event[8] = 1;   // wait for reply
  event[11] = 1;  // bring to front
  event[12] = 1;  // has text
  const std::string eventText = "tell it";
  event[19] = char(eventText.size());
  event += eventText;
  // Here the header is 14 bytes, and byte 1 says that the script comes from a field. The field's
  // key follows with its length byte.
  std::string script(14, '\0');
  script[1] = 1;  // from a field
  script += Key(1);
  // The number is kept inside the block: its length at 16, its characters from 17. The last byte,
  // 273, is set to bring out the "Use Dialing Preferences" line.
  std::string phone(274, '\0');
  phone[16] = 8;
  std::memcpy(&phone[17], "555-0100", 8);
  phone[273] = 1;
  AddScript({{68, 0, "", "", StoredCalculation("Amount > 5")},
             {76, kStepTargetField, Key(1).substr(1), "", StoredCalculation("Amount + 1")},
             {57, 0, "", "", event},
             {67, 0, "", "", script},
             {65, 0, "", "", phone}});
  // The first (field) area of Set Field keeps the field key; the data key goes second.
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kLeft),
            (Texts{"If", "Set Field", "Send Message", "Perform AppleScript", "Dial Phone"}));
  EXPECT_EQ(Column(p, kRight), (Texts{"Calculation", "Amount", "Calculation",
                                      "Event Specification:", "Script Attachability:",
                                      "Phone Number"}));
  EXPECT_EQ(Column(p, kRight + 10),
            (Texts{"Amount > 5", "Amount + 1", "Event Class: misc", "Event ID: dosc",
                   "Event Text: tell it", "Wait for reply", "Bring application to foreground",
                   "Field: ", "\"555-0100\"", "Use Dialing Preferences"}));
  // The field's name is a run of its own (underlined) on the label's line.
  const Drawn* label = Find(p, "Field: ");
  ASSERT_NE(label, nullptr);
  bool named = false;
  // Looks for the name on the label's line but right of the label's edge. The "Amount" of the Set
  // Field step also appears on this page, at the column's edge, and must not be mistaken for this
  // one.
  for (const Drawn& d : p.strings)
    if (d.text == "Amount" && d.v == label->v && d.h > kRight + 10) named = true;
  EXPECT_TRUE(named);
  // Set Field's formula stands one line below its label, which is one below the field.
  const Drawn* field = nullptr;
  // Matching the exact edge picks the target of Set Field and passes over the name printed after
  // "Field: ".
  for (const Drawn& d : p.strings)
    if (d.text == "Amount" && d.h == kRight) field = &d;
  ASSERT_NE(field, nullptr);
  // Field, label and formula are on three successive lines, so the formula is 2 * 10 below the
  // field.
  EXPECT_EQ(Find(p, "Amount + 1")->v, field->v + 20);
}

TEST_F(StepReportTest, ASortListsItsStoredOrderWithDeferredEntriesLast) {
  fakes::AddField(&file, "Region", Key(2), kFieldKindStored, 1);
  AddScript({{39, kStepRestoreSetup}});
  unsigned char path[32];
  // A script keeps its sort order at level 10 of its own path, next to its steps.
  ASSERT_TRUE(ScriptLevelPath(U(Key(1)), 10, path));
  FileNumber order = kNoFileNumber;
  NewFileNumber(&order);
  MakePathLevel(file.userStateStore, path, order);
  struct Entry {
    uint8_t flags;
    std::string field;
  };
  // Stored as Amount, Region and a key with no field behind it. Flag 0x01 prints as Ascending and
  // 0x04 as Custom; 0x02 with 0x08 prints as Descending and also moves Amount from first place to
  // last.
  const Entry entries[] = {{0x02 | 0x08, Key(1)}, {0x01, Key(2)}, {0x04, Key(9)}};
  for (int i = 0; i < 3; ++i) {
    uint8_t entry[20] = {};
    // Byte 1 of the 20-byte entry holds the flags, and the key with its length byte takes bytes 2
    // to 4. The rest stays zero.
    entry[1] = entries[i].flags;
    std::memcpy(entry + 2, entries[i].field.data(), 3);
    // Entries are numbered from 1, unlike the steps of a script, which start from 0.
    const unsigned char key[4] = {3, 2, 0, uint8_t(i + 1)};
    ASSERT_TRUE(DbPutData(order, key, entry, 20));
  }
  FreeFileNumber(order);
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kOptions), (Texts{"Restore sort order"}));
  EXPECT_EQ(Column(p, kRight), (Texts{"Sort Order:"}));
  // The names are underlined runs of their own; the directions follow on their lines.
  EXPECT_EQ(Column(p, kRight + 10), (Texts{"Region", "<unknown>", "Amount"}));
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Region", "   (Ascending)"}, {"<unknown>", "   (Custom)"}, {"Amount", "   (Descending)"}};
  for (const auto& [name, direction] : lines) {
    const Drawn* n = Find(p, name);
    const Drawn* d = Find(p, direction);
    ASSERT_NE(n, nullptr) << name;
    ASSERT_NE(d, nullptr) << direction;
    // The direction is a separate run, so it must share the name's v and start to its right.
    EXPECT_EQ(d->v, n->v) << name;
    EXPECT_GT(d->h, n->h) << name;
  }
}

// The Replace step's block: choice, update flag, entry options flag, increment (big-endian),
// the calculation's length, the initial value and the calculation.
std::string ReplaceBlock(uint8_t choice, uint8_t update, uint8_t entryOptions, int32_t increment,
                         const std::string& initial, const std::string& calculation = "") {
  // The fixed part is 268 bytes. The initial value has its length at 12 and its characters from
  // 13, so the longest one, 255 characters, ends exactly where the fixed part does.
  std::string b(268, '\0');
  b[1] = char(choice);
  b[2] = char(update);
  b[3] = char(entryOptions);
  // Bytes 4 to 7, high byte first; the calculation's length goes into 8 to 11 in the same way.
  for (int i = 0; i < 4; ++i) b[size_t(4 + i)] = char(uint32_t(increment) >> (24 - 8 * i));
  const uint32_t n = uint32_t(calculation.size());
  for (int i = 0; i < 4; ++i) b[size_t(8 + i)] = char(n >> (24 - 8 * i));
  b[12] = char(initial.size());
  std::memcpy(&b[13], initial.data(), initial.size());
  // The calculation starts at 268, and two zero bytes close the block even when there is none.
  return b + calculation + std::string(2, '\0');
}

TEST_F(StepReportTest, AReplaceListsItsStoredChoice) {
  // Choice 1 is serial numbers, 2 a calculation and 0 the current contents. The first two steps
  // differ in where the serial values come from: their own, with the entry options updated, or the
  // field's entry options.
  AddScript({{91, kStepTargetField, Key(1).substr(1), "", ReplaceBlock(1, 1, 0, 5, "100")},
             {91, 0, "", "", ReplaceBlock(1, 0, 1, 1, "")},
             {91, 0, "", "", ReplaceBlock(2, 0, 0, 1, "", StoredCalculation("Amount * 3"))},
             {91, 0, "", "", ReplaceBlock(0, 0, 0, 1, "")}});
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  // Only the first step has a target field, so "Amount" appears once, while every step has its
  // label.
  EXPECT_EQ(Column(p, kRight),
            (Texts{"Amount", "Replace data:", "Replace data:", "Replace data:", "Replace data:"}));
  // An empty initial value still gets its line, with nothing after the colon, and the increment is
  // listed for both serial steps.
  EXPECT_EQ(Column(p, kRight + 10),
            (Texts{"Serial numbers", "Custom values", "Initial serial number value: 100",
                   "Increment value: 5", "Update Entry Options", "Serial numbers",
                   "Entry option values", "Initial serial number value: ", "Increment value: 1",
                   "Calculation: Amount * 3", "Current contents"}));
}

TEST_F(StepReportTest, MailAndDdePartsFollowTheirLabels) {
  // To, CC and Subject are blocks of 274 bytes, at 0, 274 and 548. In each one byte 0 tells
  // whether the value comes from a field, a field's key starts at 2, and a literal has its length
  // at 18 and its characters from 19.
  std::string mail(846, '\0');
  mail[0] = 1;  // To from a field
  std::memcpy(&mail[2], Key(1).data(), 3);
  const std::string cc = "boss@example.org", subject = "Weekly";
  mail[274 + 18] = char(cc.size());
  std::memcpy(&mail[274 + 19], cc.data(), cc.size());
  mail[548 + 18] = char(subject.size());
  std::memcpy(&mail[548 + 19], subject.data(), subject.size());
  const std::string message = "See the totals";
  // The message's length is the last byte of the 846-byte header, and its text follows right
  // after.
  mail[845] = char(message.size());
  mail += message;
  // The three parts start with their choice bytes 132 apart, at 1, 133 and 265. The service and
  // the topic keep a length byte and its characters right behind the choice; the commands' text
  // comes after the 268 bytes.
  std::string dde(268, '\0');
  dde[1] = 2;  // literal service
  dde[2] = 5;
  std::memcpy(&dde[3], "Excel", 5);
  dde[133] = 0;  // topic from a field
  std::memcpy(&dde[134], Key(1).data(), 3);
  const std::string commands = "[RUN()]";
  dde[265] = 2;
  dde[267] = char(commands.size());
  dde += commands;
  AddScript({{63, 0, "", "", mail}, {64, 0, "", "", dde}});
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  // A field part is printed by the field's name, so "To:" and "Topic:" are both followed by
  // "Amount" and not by the key.
  EXPECT_EQ(Column(p, kRight), (Texts{"To:", "CC:", "Subject:", "Message:", "Service Name:",
                                      "Topic:", "Commands:"}));
  EXPECT_EQ(Column(p, kRight + 10), (Texts{"Amount", cc, subject, message, "Excel", "Amount",
                                           commands}));
  // Each value stands one line below its label.
  for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
           {"CC:", cc}, {"Message:", message}, {"Commands:", commands}})
    EXPECT_EQ(Find(p, value)->v, Find(p, label)->v + 10) << label;
}

TEST_F(StepReportTest, FindRequestsAndPausesAreListed) {
  fakes::AddField(&file, "City", Key(2), kFieldKindStored, 1);
  // Byte 0 of the pause data says where the time comes from: 1 is a field, whose key starts at
  // byte 2, and 2 is the fixed time held in the block.
  std::string fromField(27, '\0');
  fromField[0] = 1;
  std::memcpy(&fromField[2], Key(1).data(), 3);
  std::string fixed(27, '\0');
  fixed[0] = 2;
  fixed[19] = 1, fixed[21] = 5, fixed[23] = 30;  // 1:05:30
  // The last step has neither options nor data and is listed as "Indefinitely".
  AddScript({{28, kStepRestoreSetup}, {62, 0, "", "", fromField}, {62, 0, "", "", fixed},
             {62}});
  // Two requests: the first finds Amount > 5 in Oslo, the second omits Amount 0.
  unsigned char path[32];
  ASSERT_TRUE(ScriptLevelPath(U(Key(1)), 6, path));
  FileNumber find = kNoFileNumber, items = kNoFileNumber, request = kNoFileNumber;
  NewFileNumber(&find);
  NewFileNumber(&items);
  NewFileNumber(&request);
  MakePathLevel(file.userStateStore, path, find);
  const unsigned char itemsKey[] = {2, 1, 5};
  // The requests live one level below the find, and each request is a level of its own under its
  // number. The same file number serves both requests in turn, being moved on once the first one
  // is filled.
  DbGetOrPutPtr(find, itemsKey, items);
  const unsigned char first[] = {3, 2, 0, 1}, second[] = {3, 2, 0, 2}, omit[] = {2, 1, 0};
  DbGetOrPutPtr(items, first, request);
  DbPut(request, U(Key(1)), U(std::string("\x02>5")));
  DbPut(request, U(Key(2)), U(std::string("\x04Oslo")));
  DbGetOrPutPtr(items, second, request);
  // The literal is split because a hex escape takes every hex digit that follows it: written as
  // one piece, the length byte and the "0" would merge into a single character.
  DbPut(request, U(Key(1)), U(std::string("\x01" "0")));
  // The key has no value; its presence alone marks the request as one that omits.
  DbPutKey(request, omit);
  FreeFileNumber(request);
  FreeFileNumber(items);
  FreeFileNumber(find);
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kOptions), (Texts{"Restore find requests"}));
  EXPECT_EQ(Column(p, kRight), (Texts{"Request 1", "Request 2    (Omit)", "Amount", "1:05:30",
                                      "Indefinitely"}));
  // Each criterion: the field's name underlined (a run of its own), a blank and the text.
  EXPECT_EQ(Column(p, kRight + 10), (Texts{"Amount", "City", "Amount"}));
  for (const char* criterion : {" >5", " Oslo", " 0"}) EXPECT_NE(Find(p, criterion), nullptr);
  // The first request takes three lines, its heading and two criteria, so the second heading is 30
  // lower.
  EXPECT_EQ(Find(p, "Request 2    (Omit)")->v, Find(p, "Request 1")->v + 30);
}

TEST_F(StepReportTest, AnImportListsTheStoredOrdersImportedFields) {
  struct Row {
    const char* type;
    Texts fields;
  };
  // The two rows store the same order and differ only in the file type. Photo, a container, is
  // left out for TEXT and listed for ZTDB, so the type saved with the step decides.
  for (const Row& row : {Row{"TEXT", {"Amount", "Total"}}, Row{"ZTDB", {"Amount", "Photo", "Total"}}}) {
    fakes::ResetCatalog();
    // Each row starts again from an empty catalog and file record, so its four fields are not
    // added on top of the previous row's.
    file = FileRecord{};
    fakes::AddField(&file, "Amount", Key(1), kFieldKindStored, 2);
    fakes::AddField(&file, "Photo", Key(2), kFieldKindStored, 5);
    fakes::AddField(&file, "Total", Key(3), kFieldKindStoredCalculation, 2);
    fakes::AddField(&file, "Skipped", Key(4), kFieldKindStored, 1);
    AddScript({{35, kStepRestoreSetup}});
    unsigned char path[32];
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    ASSERT_TRUE(ScriptPath(U(Key(1)), path));
    MakePathLevel(file.userStateStore, path, level);
    ImportSettings settings{};
    // The type is four characters without a terminator, so exactly four are copied.
    std::memcpy(settings.type, row.type, 4);
    // The settings belong at the script's own level and the field order at its level 11. The same
    // file number is used for both, so the settings must be stored before it moves.
    ASSERT_TRUE(StoreImportSettings(settings, level));
    ASSERT_TRUE(ScriptLevelPath(U(Key(1)), 11, path));
    MakePathLevel(file.userStateStore, path, level);
    // Amount, Photo, Total imported; Skipped not; an entry of a field that is gone.
    const std::pair<int, bool> entries[] = {{1, true}, {2, true}, {4, false}, {3, true}, {9, true}};
    for (int i = 0; i < 5; ++i) {
      const std::string field = Key(uint8_t(entries[i].first));
      const std::string value = std::string(1, char(2 + field.size())) +
                                char(entries[i].second ? 1 : 0) + field;
      const unsigned char key[4] = {3, 2, 0, uint8_t(i + 1)};
      ASSERT_TRUE(DbPut(level, key, U(value)));
    }
    FreeFileNumber(level);
    auto pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(Column(p, kRight), (Texts{"Import Order:"}));
    EXPECT_EQ(Column(p, kRight + 10), row.fields) << row.type;
    // The types are drawn to the right of the names, outside the column compared above, so they
    // are looked up separately.
    EXPECT_NE(Find(p, "       (Number)"), nullptr);
    EXPECT_NE(Find(p, "       (Calculation)"), nullptr);
  }
}

// Export Records: the columns of the stored export order with their types; a container
// and a field that is gone are left out, a sub-summary column names its break field.
TEST_F(StepReportTest, AnExportListsTheStoredOrdersColumns) {
  // Drops the field that SetUp added, so that all four are set up together here.
  fakes::ResetCatalog();
  file = FileRecord{};
  fakes::AddField(&file, "Amount", Key(1), kFieldKindStored, 2);
  fakes::AddField(&file, "Photo", Key(2), kFieldKindStored, 5);
  fakes::AddField(&file, "Total", Key(3), kFieldKindStoredCalculation, 2);
  fakes::AddField(&file, "Count", Key(4), kFieldKindSummary, 2);
  AddScript({{36, kStepRestoreSetup}});
  unsigned char path[32];
  FileNumber level = kNoFileNumber, order = kNoFileNumber;
  NewFileNumber(&level);
  NewFileNumber(&order);
  ASSERT_TRUE(ScriptLevelPath(U(Key(1)), 12, path));
  MakePathLevel(file.userStateStore, path, level);
  // The columns are not stored directly at level 12 but in a level below it, under this key.
  const unsigned char orderKey[] = {2, 1, 1};
  DbPutPtr(level, orderKey, order);
  const unsigned char none[1] = {0};
  Str255 ref;
  MakeFieldRefKey(none, U(Key(1)), 1, ref);  // Amount, the break field
  // Leaves the length byte out; the loop below writes it again when it builds the break key of an
  // entry.
  const std::string amountRef(reinterpret_cast<char*>(ref + 1), ref[0]);
  // The number picks the field, and the string is the break field's key, which only the summary
  // Count has. Of the five entries, 2 is the container and 9 has no field, so three columns
  // remain.
  const std::vector<std::pair<int, std::string>> columns = {
      {1, ""}, {2, ""}, {9, ""}, {3, ""}, {4, amountRef}};
  for (const auto& [field, breakKey] : columns) {
    Str255 entry;
    const std::string k = Key(uint8_t(field));
    Str255 brk;
    brk[0] = uint8_t(breakKey.size());
    std::memcpy(brk + 1, breakKey.data(), breakKey.size());
    ASSERT_TRUE(MakeExportEntry(none, U(k), brk, entry));
    unsigned char key[kSerialKeyMaxLength + 1];
    // The key is asked for from the level itself, not counted by hand as in the sort and import
    // tests, and the entry is stored before the next key is taken.
    ASSERT_TRUE(NextSerialKey(order, key));
    ASSERT_TRUE(DbPut(order, key, entry));
  }
  FreeFileNumber(order);
  FreeFileNumber(level);
  auto pages = Print();
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(Column(p, kRight), (Texts{"Export Order:"}));
  EXPECT_EQ(Column(p, kRight + 10), (Texts{"Amount", "Total", "Count by Amount"}));
  EXPECT_NE(Find(p, "       (Number)"), nullptr);
  EXPECT_NE(Find(p, "       (Calculation)"), nullptr);
  EXPECT_NE(Find(p, "       (Summary)"), nullptr);
}

// Needs no store and no fixture: it builds each step in memory and checks the pairs of numbers
// that stand for the option texts.
TEST(StepReportTexts, TheOptionChainTakesTheFirstThatHolds) {
  struct Row {
    uint8_t code;
    uint32_t options;
    uint8_t byte7;
    std::vector<std::pair<int, int>> texts;
  };
  // Where flags compete, one text wins: with code 31 just 0x400 gives 49, and with code 5 0x20000
  // gives 39, or 40 when 0x80000 is set too. Independent flags each add a text, as the last row
  // shows with four. For scroll and zoom, the second number comes from the area's byte.
  const std::vector<Row> rows = {
      {41, kStepNoDialog, 0, {{16, 23}}},
      {55, kStepNoDialog, 0, {{16, 23}}},
      {42, kStepNoDialog | kStepRestoreSetup, 0, {{16, 2}, {16, 10}}},
      {74, kStepRestoreSetup, 0, {{16, 1}}},
      {80, kStepRestoreSetup, 0, {{16, 58}}},
      {33, kStepRestoreSetup, 0, {{16, 35}}},
      {5, kStepRestoreSetup, 0, {{16, 36}}},
      {26, kStepSelector, 0, {}},
      {30, 0x80, 0, {{16, 29}}},
      {30, 0x400, 0, {{16, 48}}},
      {30, 0, 0, {{16, 16}}},
      {31, 0, 0, {{16, 34}}},
      {31, 0x400, 0, {{16, 49}}},
      {29, 0, 0, {{16, 16}}},
      {29, 0x80, 0, {{16, 15}}},
      {29, 0x80 | 0x400, 0, {{16, 14}}},
      {5, 0x200 | 0x1000 | 0x80, 0, {{16, 13}}},
      {5, 0x20000 | 0x80000, 0, {{16, 40}}},
      {5, 0x20000, 0, {{16, 39}}},
      {5, kStepScroll, 3, {{30, 3}}},
      {5, kStepZoom, 9, {{31, 9}}},
      {5, 0x2000 | 0x100 | 0x100000 | 0x1000000, 0, {{16, 26}, {16, 12}, {16, 44}, {16, 55}}},
  };
  for (const Row& r : rows) {
    ScriptStep step{};
    step.code = r.code;
    step.options = r.options;
    step.firstArea[0] = 1;
    // This is the selector byte. The rows for scroll and zoom give 3 and 9 here and expect the
    // same numbers back in their pairs.
    step.firstArea[1] = r.byte7;
    int16_t texts[kMostStepOptions][2];
    const int n = StepOptionTexts(&step, texts);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < n; ++i) got.emplace_back(texts[i][0], texts[i][1]);
    // Compares the whole list, so the order of the texts counts as well as which ones appear.
    EXPECT_EQ(got, r.texts) << int(r.code) << " " << std::hex << r.options;
  }
  // The number after the selector, big-endian; a short area has none.
  const std::string area = std::string(1, char(5)) + Number(305419896);
  EXPECT_EQ(StepStoredNumber(U(area)), 305419896);
  // Two bytes long: the selector and just one of the four bytes of a number. The result must be 0,
  // not a number put together from bytes beyond the area.
  const unsigned char shortArea[3] = {2, 5, 1};
  EXPECT_EQ(StepStoredNumber(shortArea), 0);
}

}  // namespace
