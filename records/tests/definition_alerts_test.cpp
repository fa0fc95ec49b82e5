// The alerts of finds that found nothing, of file errors, of failed validations and of
// field-definition errors, against the recording dialog fake: dialog, ^0 .. ^3, the
// message item and what each answer does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "script_engine.h"
#include "fakes.h"
#include "file_paths.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "test_resources.h"
#include "test_strings.h"

namespace {

// Besides the fakes, these tests change three globals of the program: the last script error, error
// capture and the user abort switch. They are cleared before and after each test, so that a test
// that stops early can't pass its script state on to the next one.
class DefinitionAlerts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    fakes::Reset();
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
    ScriptEngine.userAbortOff = 0;
  }
  void TearDown() override {
    fakes::SetScriptState(false, 0, 0);
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
    ScriptEngine.userAbortOff = 0;
  }
};

// Matches a whole line, arguments included, so a dialog number without its flags would not be
// found.
bool Logged(const std::string& line) {
  for (const std::string& l : fakes::Log())
    if (l == line) return true;
  return false;
}

// Counts lines by their start, for calls whose arguments don't matter and for proving that a call
// was not made at all.
int CountPrefix(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : fakes::Log())
    if (l.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Expected messages are read from the same string lists the program uses, so most checks prove
// that the right item was picked. The few literal texts compared elsewhere pin down the lists
// themselves.
std::string ListItem(int list, int item) {
  Str255 text;
  GetStrListItem(text, int16_t(list), int16_t(item));
  return Str(text);
}

// Searches from the end, because a test may set the parameters itself before the call. The 10 is
// the length of "ParamText ", which leaves ^0 to ^3 joined by bars, such as "Sales.KPL|-43||".
std::string LastParamText() {
  for (auto line = fakes::Log().rbegin(); line != fakes::Log().rend(); ++line)
    if (line->rfind("ParamText ", 0) == 0) return line->substr(10);
  return "";
}

const std::string kAlertFlags = std::to_string(kDialogIsAlert);

// --- SetFileErrorParams --------------------------------------------------------------

TEST_F(DefinitionAlerts, FileErrorParamsNameTheFileAndTheCode) {
  FileSpec file;
  PathToFileSpec("Sales.KPL", file);
  const FileSpec* spec = &file;
  // Code 0 is no error: the parameters are left alone and nothing is logged.
  SetFileErrorParams(0, spec);
  EXPECT_TRUE(fakes::Log().empty());
  // The file name goes into ^0 and the code, with its sign, into ^1. -32768 is the lowest value an
  // int16_t holds.
  const struct {
    int16_t code;
    const char* params;
  } kCases[] = {{-43, "Sales.KPL|-43||"}, {5, "Sales.KPL|5||"}, {-32768, "Sales.KPL|-32768||"}};
  for (const auto& c : kCases) {
    SetFileErrorParams(c.code, spec);
    EXPECT_EQ(LastParamText(), c.params) << c.code;
  }
}

// --- AskFindFailure ------------------------------------------------------------------

struct FindCase {
  // The first four fields set up the call, the rest is what must come out of it. abortAllowed is
  // the reverse of the engine's userAbortOff.
  bool script, abortAllowed;
  int16_t message, answer;
  bool stopped, modify;
  int16_t lastError;                  // under a script
  std::vector<std::string> logged;    // lines that must appear
  std::vector<std::string> unlogged;  // lines that must not
};

TEST_F(DefinitionAlerts, FindFailureAnswers) {
  // Answer 1 modifies the find: outside a script only the flags tell the caller, while in a script
  // the menu command runs, the script pauses and the error is 3001. Answer 2 stops, and halts a
  // running script. Answer 3 stops with modify false and leaves an error chosen by the message:
  // 401 for 3, 400 for 4, -1 for 7. Item 3 is hidden outside a script, and item 2 in a script that
  // the user may not abort.
  const FindCase kCases[] = {
      {false, true, 3, 1, false, true, 0, {"HideDialogItemAway 3"}, {"DoMenuCommand 3 5", "PauseScript"}},
      {false, true, 4, 2, true, true, 0, {"HideDialogItemAway 3"}, {"HaltScript"}},
      {true, true, 3, 1, false, true, 3001, {"DoMenuCommand 3 5", "PauseScript"},
       {"HideDialogItemAway 3", "HideDialogItemAway 2"}},
      {true, true, 3, 2, true, true, 0, {"HaltScript"}, {"PauseScript"}},
      {true, false, 3, 3, true, false, 401, {"HideDialogItemAway 2"}, {"HaltScript"}},
      {true, true, 4, 3, true, false, 400, {}, {"HideDialogItemAway 2"}},
      {true, true, 7, 3, true, false, -1, {}, {}},
  };
  for (const FindCase& c : kCases) {
    fakes::Reset();
    ScriptLastError = 0;
    fakes::SetScriptState(c.script, 1, 0);
    ScriptEngine.userAbortOff = !c.abortAllowed;
    fakes::ModalItems() = {0, 4, c.answer};  // answers outside 1 .. 3 are waited through
    // Both start opposite to what answer 3 gives, so that answer has to write both of them.
    Boolean stopped = false, modify = true;
    AskFindFailure(nullptr, c.message, &stopped, &modify);
    SCOPED_TRACE(std::to_string(c.message) + " answer " + std::to_string(c.answer));
    EXPECT_EQ(bool(stopped), c.stopped);
    EXPECT_EQ(bool(modify), c.modify);
    EXPECT_EQ(ScriptLastError, c.lastError);
    EXPECT_TRUE(Logged("GetNewDialog 1585 " + kAlertFlags));
    EXPECT_TRUE(Logged("SetAlertIconItem 0 2"));
    EXPECT_EQ(CountPrefix("AlertBeep 2"), 1);
    EXPECT_EQ(fakes::ParamText0(), ListItem(49, c.message));
    for (const std::string& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
    for (const std::string& line : c.unlogged) EXPECT_FALSE(Logged(line)) << line;
  }
  EXPECT_EQ(ListItem(49, 3), "No records match this request.");
}

// With error capture on in a running script, the result is that of answer 3 to message 3, stopped
// with error 401, but without a dialog or a beep.
TEST_F(DefinitionAlerts, CapturedFindFailureContinuesWithoutDialog) {
  fakes::SetScriptState(true, 1, 0);
  ErrorCaptureOn = 1;
  Boolean stopped = false, modify = true;
  AskFindFailure(nullptr, 3, &stopped, &modify);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(modify);
  EXPECT_EQ(ScriptLastError, 401);
  EXPECT_EQ(CountPrefix("GetNewDialog"), 0);
  EXPECT_EQ(CountPrefix("AlertBeep"), 0);
}

// --- ValidationDialog ----------------------------------------------------------------

TEST_F(DefinitionAlerts, ValidationDialogShowsTheMessageAndOffersRevertOnlyWhenAllowed) {
  // Items 1, 2 and 4 end the dialog, and others are waited through: {3, 4} returns 4. The icon is
  // item 0 in dialog 1509 and item 5 in 1510.
  const struct {
    int16_t dialog;
    bool revert;
    std::vector<int16_t> answers;
    int16_t result;
    const char* icon;
  } kCases[] = {
      {1509, false, {1}, 1, "SetAlertIconItem 0 2"},
      {1509, true, {3, 4}, 4, "SetAlertIconItem 0 2"},
      {1509, true, {0, 2}, 2, "SetAlertIconItem 0 2"},
      {1510, false, {5, 1}, 1, "SetAlertIconItem 5 2"},
      {1510, true, {4}, 4, "SetAlertIconItem 5 2"},
  };
  for (const auto& c : kCases) {
    fakes::Reset();
    P low("1"), high("10"), none("");
    ParamText(none, low, high, none);  // the range the caller put in ^1 and ^2
    fakes::ModalItems() = {c.answers.begin(), c.answers.end()};
    // The markers are still in the text handed to item 3, so the message must reach the dialog
    // unfilled; the range stays in ^1 and ^2 for them.
    P message("\"^0\" must be in the range from \"^1\" through \"^2\".");
    SCOPED_TRACE(std::to_string(c.dialog) + (c.revert ? " revert" : ""));
    EXPECT_EQ(ValidationDialog(message, nullptr, c.dialog, c.revert), c.result);
    EXPECT_TRUE(Logged("GetNewDialog " + std::to_string(c.dialog) + " " + kAlertFlags));
    EXPECT_TRUE(Logged("SetDialogItemText 3 " + message.str()));
    EXPECT_TRUE(Logged(c.icon));
    // Comparing with the negated flag checks both directions: item 4 is hidden when reverting is
    // not allowed, and left alone when it is.
    EXPECT_EQ(Logged("HideDialogItemAway 4"), !c.revert);
    EXPECT_EQ(LastParamText(), "|1|10|");  // ^1 .. ^3 kept
  }
}

// --- DefinitionErrorDialog -----------------------------------------------------------

TEST_F(DefinitionAlerts, DefinitionErrorDialogForms) {
  for (int16_t dialog : {1510, 6002, 6003, 6004}) {
    fakes::Reset();
    P name("Amount"), other("Invoices"), text2("two"), text3("three"), message("Proceed?");
    // x and y are there to be overwritten: the dialog puts its own two texts into ^2 and ^3 but
    // must keep the names the caller left in ^0 and ^1.
    ParamText(name, other, P("x"), P("y"));
    // Hits on 4 and 3 are ignored, even in the dialogs where item 4 is not hidden.
    fakes::ModalItems() = {4, 3, 2};
    SCOPED_TRACE(dialog);
    EXPECT_EQ(DefinitionErrorDialog(dialog, text2, text3, message), 2);
    EXPECT_EQ(LastParamText(), "Amount|Invoices|two|three");
    EXPECT_TRUE(Logged("GetNewDialog " + std::to_string(dialog) + " " + kAlertFlags));
    EXPECT_TRUE(Logged("SetDialogItemText 3 Proceed?"));
    // Dialog 1510 only refuses, so it gets the icon and loses item 4. The other three ask a
    // question and get their default items set instead.
    const bool refusal = dialog == 1510;
    EXPECT_EQ(Logged("SetAlertIconItem 5 2"), refusal);
    EXPECT_EQ(Logged("HideDialogItemAway 4"), refusal);
    EXPECT_EQ(Logged("SetDialogDefaultItems 1 1"), !refusal);
  }
}

// --- ShowDefinitionError -------------------------------------------------------------

// Every row: code, STR_ 8 item, dialog.
struct DefinitionCase {
  int16_t code, item, dialog;
};
// Item numbers don't follow the codes (3059 uses item 41, 3111 uses 28), so a new code needs its
// own row. Codes from 3200 up, and 3118, ask a question in 6002 to 6004; the rest refuse in 1510.
const DefinitionCase kDefinitionCases[] = {
    {3050, 1, 1510},  {3051, 2, 1510},  {3052, 3, 1510},  {3053, 4, 1510},  {3054, 5, 1510},
    {3055, 6, 1510},  {3056, 7, 1510},  {3057, 8, 1510},  {3058, 9, 1510},  {3059, 41, 1510},
    {3100, 10, 1510}, {3101, 11, 1510}, {3102, 12, 1510}, {3103, 13, 1510}, {3104, 14, 1510},
    {3105, 15, 1510}, {3106, 16, 1510}, {3107, 17, 1510}, {3108, 18, 1510}, {3109, 19, 1510},
    {102, 20, 1510},  {3110, 21, 1510}, {3111, 28, 1510}, {3112, 22, 1510}, {3113, 23, 1510},
    {3114, 24, 1510}, {3115, 25, 1510}, {3116, 26, 1510}, {3117, 27, 1510}, {3118, 42, 6002},
    {3119, 36, 1510}, {3150, 38, 1510}, {3151, 37, 1510}, {3152, 39, 1510}, {3156, 44, 1510},
    {3200, 29, 6004}, {3201, 30, 6003}, {3202, 31, 6002}, {3203, 32, 6002}, {3204, 33, 6002},
    {3205, 34, 6002}, {3206, 35, 6002}, {3207, 43, 6002}, {3208, 45, 6002}, {3209, 47, 6002},
    {3210, 46, 6002}, {3250, 40, 6004},
};

TEST_F(DefinitionAlerts, EveryDefinitionErrorRowAndItsAnswers) {
  for (const DefinitionCase& c : kDefinitionCases) {
    // An empty list item would make the text check below pass for a message that doesn't exist, so
    // the test stops here instead.
    ASSERT_FALSE(ListItem(8, c.item).empty()) << c.item;
    for (int16_t answer : {1, 2}) {
      if (c.dialog == 1510 && answer == 2) continue;  // OK only
      fakes::Reset();
      fakes::ModalItems() = {answer};
      // The call may write through the pointer, so it gets a copy. For 3200, answer 1 leaves 3200
      // and answer 2 turns it into 0, which tells the caller to go on.
      int16_t code = c.code;
      P name("Total");
      SCOPED_TRACE(std::to_string(c.code) + " answer " + std::to_string(answer));
      ShowDefinitionError(&code, nullptr, name, nullptr);
      EXPECT_TRUE(Logged("GetNewDialog " + std::to_string(c.dialog) + " " + kAlertFlags));
      EXPECT_TRUE(Logged("SetDialogItemText 3 " + ListItem(8, c.item)));
      EXPECT_EQ(code, answer == 1 ? c.code : 0);  // any answer but item 1 proceeds
    }
  }
  EXPECT_EQ(ListItem(8, 29), "Permanently delete this field and ALL of its contents?");
  EXPECT_EQ(ListItem(8, 40),
            "Permanently deleting \"^1\" will invalidate all references to it.  Proceed anyway?");
}

TEST_F(DefinitionAlerts, DefinitionErrorNames) {
  // 3250 and 3151 show the name they are given in ^1. 3051 looks its name up through the file
  // record, so the name passed in doesn't appear.
  const struct {
    int16_t code;
    const char* name;
    const char* params;
  } kCases[] = {
      {3250, "Invoices", "|Invoices||"},
      {3151, "Invoices", "|Invoices||"},
      {3051, "Print Invoice", "|<File Missing>||"},  // no file record
      {3052, "", "|<Relationship Missing>||"},
      {3059, "", "|<Relationship Missing>||"},
  };
  for (const auto& c : kCases) {
    fakes::Reset();
    int16_t code = c.code;
    P name(c.name);
    ShowDefinitionError(&code, nullptr, name, nullptr);
    EXPECT_EQ(LastParamText(), c.params) << c.code;
  }
}

TEST_F(DefinitionAlerts, CodesOutsideTheTableShowNothing) {
  // Mostly the neighbours of the table's ranges: 3049 and 3060 lie around 3050 to 3059, 3120
  // follows 3119, 3211 follows 3210 and 3251 follows 3250.
  for (int16_t code : {0, 1, 101, 3049, 3060, 3120, 3211, 3251}) {
    fakes::Reset();
    int16_t kept = code;
    ShowDefinitionError(&kept, nullptr, nullptr, nullptr);
    // An unknown code stays as it was and is not turned into 0, so a caller can't take it for a
    // confirmed question.
    EXPECT_EQ(kept, code);
    EXPECT_TRUE(fakes::Log().empty()) << code;
  }
}

}  // namespace
