// The field, record and other steps over a real file: Set Field into each kind of field,
// Go to Field and Exit Record, Paste Literal and Paste Result against the recording
// browse code, and the small steps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document_tables.h"
#include "dde_conversation.h"
#include "dial_phone_step.h"
#include "edit_session.h"
#include "fakes.h"
#include "toolkit_fakes.h"
#include "field_steps.h"
#include "key_paths.h"
#include "layout_window_state.h"
#include "outside_program_fakes.h"
#include "record_file_fixture.h"
#include "relationship_fixtures.h"
#include "related_lists.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "script_engine.h"
#include "script_engine_fakes.h"
#include "script_paths.h"
#include "send_mail_step.h"
#include "send_message_step.h"
#include "step_command_fakes.h"
#include "step_data.h"
#include "step_dispatch.h"
#include "sys_resource_library.h"
#include "tb_mouse.h"
#include "tb_resources.h"
#include "tb_system.h"

#include <cstdio>

namespace {

using recordtest::FieldKey;
using recordtest::U;

// Step codes as they stand in the code byte of a step. The tests below also write some codes as
// plain numbers, for instance 6, 16 or 81, so a changed code has to be looked for in both forms.
constexpr uint8_t kGoToField = 17, kPasteLiteral = 61, kSpeak = 66, kPerformAppleScript = 67,
                  kExitRecord = 75, kSetField = 76, kPasteResult = 77, kRefreshWindow = 80,
                  kBeep = 93, kCopyAllRecords = 98, kCopyRecord = 101, kFlushCache = 102,
                  kDeletePortalRow = 104;
// Option bits mean different things from step to step. Bit 6 asks for a refresh in Go to Field,
// but Copy ignores it and step 74 reads it as a wish for the related records alone. Bit 12 selects
// a field's contents here and the whole row in Go to Portal Row.
constexpr uint32_t kRefresh = 1u << 6, kSelectAll = 1u << 12;

// The key state the toolbox reports next: Shift held or not (a scripted mouse sample; the
// Windows build reads the keyboard instead).
bool HoldShift(bool held) {
  // Scripts one mouse sample carrying the key state, lets ML_StillDown run, and then reads the
  // keys back. The result says whether the reading agrees with what was asked, so a caller can
  // skip a case that needs Shift in a build whose keys cannot be scripted.
  tb::MouseSample sample{};
  sample.keys[1] = held;
  tb::ScriptMouse(&sample, 1);
  ML_StillDown();
  KeyMap keys;
  GetKeys(keys);
  return (keys[1] != 0) == held;
}

// A length-prefixed key: the length 2, then the bytes 1 and n. The string holds three bytes, so a
// copy of four bytes from its data also takes the terminating zero.
std::string ScriptKey(int n) { return std::string("\x02\x01", 2) + char(n); }

// A stored calculation giving a text constant: the 18-byte header, then the byte code.
std::string TextCalc(const std::string& text, uint8_t resultType = 1) {
  // Byte 0 holds the result type and byte 13 the length of the byte code. The code itself is the
  // byte 5, the text's length and the text. "Oslo" gives 6 bytes of code, so byte 13 is 6 and the
  // whole block is 24 bytes. Both lengths are single bytes, so the text must stay below 254 bytes.
  std::string b(18, '\0');
  b[0] = char(resultType);
  const std::string code = std::string(1, '\x05') + char(text.size()) + text;
  b[13] = char(code.size());
  return b + code;
}

// Runs single steps against a real file with one record open in Browse mode. A test describes the
// edit through EditField and the step through Step, calls Perform, and then compares the result,
// the field values and the lines the fakes logged. The edit state, the script engine and the log
// are globals, so what one case leaves there is seen by the next unless it is reset.
class FieldStepTest : public recordtest::Records {
 protected:
  // The base fixture comes first because the file, its store and its cursors are used below. The
  // fakes are reset before the engine is initialised, so nothing recorded or scripted by an
  // earlier test reaches this one.
  void SetUp() override {
    Records::SetUp();
    library_ = OpenResourceLibrary("ZTRSRC");
    ASSERT_NE(library_, nullptr);
    SetZTToolsResourceInstance(library_);
    scriptfakes::Reset();
    stepfakes::Reset();
    InitScriptEngine();
    ErrorCaptureOn = 0;
    ScriptLastError = 0;
    // Makes script 1 the current script. Step stores its data blocks under this same key, and the
    // two must agree for a performed step to find its block.
    std::memcpy(ScriptEngine.scriptKey, ScriptKey(1).data(), 4);
    // Step writes its data blocks into mainStore. With the user state store set to the same store,
    // the step being performed reads where the test has written.
    file.userStateStore = mainStore;
    file.mode = kBrowseMode;
    // The cursor stands on a new record that is still being edited. GoToStepTest counts on this
    // record as one of its five.
    file.recordCursor = NewRecordCursor();
  }
  // Undoes SetUp from the inside out: cursors are closed while the engine and the stores still
  // exist, and the base fixture goes last.
  void TearDown() override {
    stepfakes::Reset();
    if (file.recordCursor) CloseRecordCursor(&file.recordCursor);
    // The request cursor is open only after a Find mode test, which leaves the closing to this
    // line.
    if (file.requestCursor) CloseRecordCursor(&file.requestCursor);
    DisposeScriptEngine();
    // The toolbox must let go of the library before it is closed, or it would keep a handle to a
    // closed one.
    SetZTToolsResourceInstance(nullptr);
    CloseResourceLibrary(library_);
    Records::TearDown();
  }

  // currentStep: code and options, a target field key, the data block stored with script 1.
  void Step(uint8_t code, uint32_t options, const std::string& target = "",
            const std::string& data = "", bool storeData = true) {
    // Builds the step in place in the engine, since Perform takes no step of its own. A failed
    // ASSERT in here leaves only this helper, and the calling test would go on with a half-built
    // step.
    ScriptStep& step = ScriptEngine.currentStep;
    // Clearing the whole step also clears its file. A test that needs a file in the step has to
    // set it after this call.
    step = {};
    step.code = code;
    step.options = options;
    // Without a target the option bit stays clear, which makes the field steps act on the field
    // being edited.
    if (!target.empty()) {
      step.options |= kStepTargetField;
      std::memcpy(step.firstArea, target.data(), target.size());
    }
    // Any non-empty data raises the has-data bit. That is why tests of a missing block pass "x"
    // together with storeData false: the text itself is never stored.
    if (!data.empty()) {
      step.options |= kStepHasData;
      if (!storeData) {
        // A reference of length 3 with the bytes 2, 0 and 9; the third position keeps the zero
        // from the clearing above. No block has been stored under it, so the step claims to have
        // data that cannot be loaded.
        StepParams(&step)[0] = 3, StepParams(&step)[1] = 2, StepParams(&step)[3] = 9;
        return;
      }
      // The block goes below the path of script 1, as a saved script would have it. The level is
      // created first because StoreStepData writes into an existing level.
      unsigned char path[32];
      ASSERT_TRUE(ScriptPath(U(ScriptKey(1)), path));
      FileNumber level = kNoFileNumber;
      NewFileNumber(&level);
      MakePathLevel(mainStore, path, level);
      PtrToHand(data.data(), &step.data, Size(data.size()));
      ASSERT_TRUE(StoreStepData(&step, level));
      // With the handle gone, performing the step has to load the block from the store, so the
      // tests cover the stored format and not merely the bytes in memory.
      DisposeHandle(step.data);
      step.data = nullptr;
      FreeFileNumber(level);
    }
  }
  ErrorNumber Perform() { return PerformCurrentStep(&file); }
  // Sets the global edit state as if the user were in field n of this file's current record. With
  // kEditPortalRow as the activity the row itself is selected and no text is being edited, which
  // steps that need an edited field refuse.
  void EditField(int n, uint8_t activity = kEditText) {
    EditOwner = &file;
    EditKind = kEditKindField;
    EditActivity = activity;
    Edit.field = Ref(n);
    Edit.cursor = file.recordCursor;
  }
  // Looks for one whole line, so a call logged with other arguments does not count. The order of
  // calls is not checked; tests that care about it compare a list instead.
  bool Logged(const std::string& line) {
    for (const auto& l : fakes::Log())
      if (l == line) return true;
    return false;
  }
  // Picks the lines that begin with the prefix and keeps their order. A longer name that starts
  // the same way matches too.
  std::vector<std::string> LogOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : fakes::Log())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  void* library_ = nullptr;
};

// Covers where Set Field finds its field and which error it gives. 102 means there is no usable
// field, 5 that the calculation cannot be loaded, and 201 that the field or the file may not be
// changed. The error rows that name a field also check that it stays empty.
TEST_F(FieldStepTest, SetFieldTable) {
  // A field key of three bytes: 1 and 7 name the field, as in a key without a repetition, and the
  // final 2 picks its second repetition.
  const std::string repetition2 = std::string("\x03\x01\x07\x02", 4);
  struct {
    const char* what;
    std::string target;   // empty: the edited field
    int edited;           // the field being edited, 0 none
    uint8_t activity;
    std::string calc;     // empty: nothing stored
    bool readOnlyFile;
    ErrorNumber result;
    int field;            // the field read back, 0 none
    int16_t repetition;
    std::string value;
  } cases[] = {
      {"text", FieldKey(1), 0, 0, TextCalc("Oslo"), false, 0, 1, 1, "Oslo"},
      {"number", FieldKey(2), 0, 0, TextCalc("42", 2), false, 0, 2, 1, "42"},
      {"global", FieldKey(6), 0, 0, TextCalc("all"), false, 0, 6, 1, "all"},
      {"repetition 2", repetition2, 0, 0, TextCalc("second"), false, 0, 7, 2, "second"},
      {"the edited field", "", 1, kEditText, TextCalc("typed"), false, 0, 1, 1, "typed"},
      {"a selected portal row", "", 1, kEditPortalRow, TextCalc("x"), false, 102, 1, 1, ""},
      {"nothing edited", "", 0, 0, TextCalc("x"), false, 102, 0, 1, ""},
      {"a missing field", FieldKey(40), 0, 0, TextCalc("x"), false, 102, 0, 1, ""},
      {"nothing stored", FieldKey(1), 0, 0, "", false, 5, 1, 1, ""},
      {"a calculation field", FieldKey(8), 0, 0, TextCalc("9", 2), false, 201, 0, 1, ""},
      {"a read-only file", FieldKey(1), 0, 0, TextCalc("no"), true, 201, 1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stepfakes::Reset();
    // Emptied first, so that a value written by an earlier row cannot make this one pass. It has
    // to happen before the read-only flag is set, as the flag is there to refuse writes.
    if (c.field) Set(file.recordCursor, Ref(c.field, c.repetition), "");
    file.readOnly = c.readOnlyFile;
    if (c.edited) EditField(c.edited, c.activity);
    // No calculation in the row means a step that refers to a block which was never stored, the
    // case that gives 5.
    if (c.calc.empty())
      Step(kSetField, 0, c.target, "x", false);
    else
      Step(kSetField, 0, c.target, c.calc);
    EXPECT_EQ(Perform(), c.result);
    // Lifted again at once, so the reading below and the emptying in the next row work on a file
    // that can be written.
    file.readOnly = 0;
    if (c.field) EXPECT_EQ(Get(file.recordCursor, Ref(c.field, c.repetition)), c.value);
  }
}

// In Find mode the same step must go to the request and leave the record alone. The value ">10" is
// a criterion and not a number, and it has to arrive in the number field unchanged.
TEST_F(FieldStepTest, SetFieldInFindModeWritesTheCurrentRequest) {
  file.mode = kFindMode;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, true, &file.requestCursor));
  // The request is made here because the step writes into the current request and does not create
  // one.
  ASSERT_EQ(NewRecordOrRequest(file.requestCursor, false, false), 0);
  Step(kSetField, 0, FieldKey(2), TextCalc(">10", 1));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Get(file.requestCursor, Ref(2)), ">10");
  EXPECT_EQ(Get(file.recordCursor, Ref(2)), "");
}

// Both steps go through GoToFieldByName; the dash in the log stands for no field, which leaves the
// record. Error 102 also deactivates the field editor, while a cancelled entry, 1, passes through
// without it. Exit Record selects the contents only while a text edit is active, as its last two
// rows show.
TEST_F(FieldStepTest, GoToFieldAndExitRecord) {
  struct {
    uint8_t code;
    uint32_t options;
    std::string target;
    ErrorNumber answer;  // of GoToFieldByName
    bool textEdit;
    ErrorNumber result;
    std::vector<std::string> log;
  } cases[] = {
      {kGoToField, 0, FieldKey(1), 0, false, 0, {"GoToFieldByName 1.1 0"}},
      {kGoToField, kSelectAll, FieldKey(5), 0, false, 0,
       {"GoToFieldByName 1.5 0", "SelectAllContents"}},
      {kGoToField, kRefresh, FieldKey(1), 0, false, 0,
       {"GoToFieldByName 1.1 0", "UpdateDocumentWindow 1"}},
      {kGoToField, 0, FieldKey(9), 102, false, 102,
       {"GoToFieldByName 1.9 0", "DeactivateFieldEditor other"}},
      {kGoToField, 0, FieldKey(1), 1, false, 1, {"GoToFieldByName 1.1 0"}},  // cancelled
      {kGoToField, 0, "", 0, false, 0, {"GoToFieldByName - 0"}},
      // Exit Record always leaves the record, whatever its first area holds.
      {kExitRecord, kRefresh, FieldKey(1), 0, false, 0,
       {"GoToFieldByName - 0", "UpdateDocumentWindow 1"}},
      {kExitRecord, kSelectAll, "", 0, false, 0, {"GoToFieldByName - 0"}},
      {kExitRecord, kSelectAll, "", 0, true, 0, {"GoToFieldByName - 0", "SelectAllContents"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.options));
    fakes::Log().clear();
    fakes::SetTextEditActive(c.textEdit);
    const ErrorNumber answer = c.answer;
    // The hook stays installed after this pass of the loop. It therefore captures a copy of the
    // answer and holds no reference into the table.
    stepfakes::OnGoToField() = [answer](const unsigned char*) { return answer; };
    Step(c.code, c.options, c.target);
    if (c.code == kExitRecord) ScriptEngine.currentStep.options &= ~kStepTargetField;
    if (c.code == kExitRecord && !c.target.empty()) ScriptEngine.currentStep.options |= kStepTargetField;
    EXPECT_EQ(Perform(), c.result);
    // Performing a step may log other calls as well. Only the four kinds compared here are kept,
    // in the order they were made.
    std::vector<std::string> log;
    for (const auto& l : fakes::Log())
      if (l.rfind("GoToFieldByName", 0) == 0 || l == "SelectAllContents" ||
          l.rfind("UpdateDocumentWindow", 0) == 0 || l.rfind("DeactivateFieldEditor", 0) == 0)
        log.push_back(l);
    EXPECT_EQ(log, c.log);
  }
  // This flag lives in the fakes and would otherwise still be set for whatever runs next.
  fakes::SetTextEditActive(false);
}

// Follows the step through its decisions: a loaded object in an edit that may be changed, a record
// for it, a link and not an embedded object, and a link that can be updated. Most early ends give
// 0 and do nothing. An object without a record gives -1 and a failed update gives 3.
TEST_F(FieldStepTest, UpdateLinkOfTheObjectInTheEditedContainer) {
  constexpr uint8_t kUpdateLink = 96;
  // Only an identity for the fakes and never dereferenced. 0x51 is 81 in decimal, the number that
  // appears in the expected log lines.
  void* const object = reinterpret_cast<void*>(0x51);
  enum Shown { kNothingEdited, kNoObject, kReadOnly, kObject };
  struct {
    const char* what;
    Shown shown;
    bool record, link, canUpdate, updates;
    std::string target;
    ErrorNumber goToField;
    ErrorNumber result;
    std::vector<std::string> log;
  } cases[] = {
      {"nothing edited", kNothingEdited, true, true, true, true, "", 0, 0, {}},
      {"a field without an object", kNoObject, true, true, true, true, "", 0, 0, {}},
      {"a read-only edit", kReadOnly, true, true, true, true, "", 0, 0, {}},
      {"an object without a record", kObject, false, false, false, true, "", 0, -1,
       {"OleObjectRefCon 81"}},
      {"an embedded object", kObject, true, false, true, true, "", 0, 0, {"OleObjectRefCon 81"}},
      {"a link that cannot be updated", kObject, true, true, false, true, "", 0, 0,
       {"OleObjectRefCon 81"}},
      {"a link updated", kObject, true, true, true, true, "", 0, 0,
       {"OleObjectRefCon 81", "UpdateOleLink 81"}},
      {"a link whose update fails", kObject, true, true, true, false, "", 0, 3,
       {"OleObjectRefCon 81", "UpdateOleLink 81"}},
      // The target field first; its result stands unless the object gives another.
      {"a missing target", kNothingEdited, true, true, true, true, FieldKey(9), 102, 102,
       {"GoToFieldByName 1.9 0"}},
      {"a target, then the link updated", kObject, true, true, true, true, FieldKey(3), 0, 0,
       {"GoToFieldByName 1.3 0", "OleObjectRefCon 81", "UpdateOleLink 81"}},
      {"a target, then a failed update", kObject, true, true, true, false, FieldKey(3), 0, 3,
       {"GoToFieldByName 1.3 0", "OleObjectRefCon 81", "UpdateOleLink 81"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::Log().clear();
    // The edit state is global and the rows differ in it, so each row starts with nothing being
    // edited.
    EditOwner = nullptr;
    EditKind = kEditKindNone;
    EditActivity = kEditNone;
    Edit.flags = 0;
    Edit.oleObject = nullptr;
    if (c.shown != kNothingEdited) {
      EditField(3);
      // The pointer is set even for the row without an object. What tells the two apart is the
      // flag, so the step must test the flag and may not rely on the pointer.
      if (c.shown != kNoObject) Edit.flags |= kEditOleLoaded;
      if (c.shown == kReadOnly) Edit.flags |= kEditReadOnly;
      Edit.oleObject = object;
    }
    // The four answers are asked for in this order, and a false one ends the step before the next
    // matters. With a record but no link, for example, the object is embedded and no update is
    // tried.
    stepfakes::SetOleObject(c.record, c.link, c.canUpdate, c.updates);
    const ErrorNumber answer = c.goToField;
    stepfakes::OnGoToField() = [answer](const unsigned char*) { return answer; };
    Step(kUpdateLink, 0, c.target);
    EXPECT_EQ(Perform(), c.result);
    std::vector<std::string> log;
    for (const auto& l : fakes::Log())
      if (l.rfind("GoToFieldByName", 0) == 0 || l.rfind("OleObjectRefCon", 0) == 0 ||
          l.rfind("UpdateOleLink", 0) == 0)
        log.push_back(l);
    EXPECT_EQ(log, c.log);
  }
  // Leaves no edit behind that points at this fixture's file and at the made-up object.
  EditOwner = nullptr;
  EditKind = kEditKindNone;
  EditActivity = kEditNone;
  Edit.flags = 0;
  Edit.oleObject = nullptr;
}

// The menu command runs only once the target field has been entered. With 102 from the field, the
// command is not reached and 102 is the step's result.
TEST_F(FieldStepTest, AMenuStepWithATargetFieldEntersItFirst) {
  stepfakes::OnGoToField() = [](const unsigned char*) { return ErrorNumber(102); };
  Step(47, kRefresh, FieldKey(1));  // Copy: bit 6 is no refresh here
  EXPECT_EQ(Perform(), 102);
  EXPECT_TRUE(LogOf("DoMenuCommand").empty());
  // Without a hook the fake lets the field be entered, so the same step now reaches its menu
  // command.
  stepfakes::OnGoToField() = nullptr;
  fakes::Log().clear();
  Step(47, kRefresh, FieldKey(1));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(LogOf("UpdateDocumentWindow").empty());
  EXPECT_EQ(LogOf("DoMenuCommand").size(), 1u);
}

// The two paste steps share their path: enter the target if there is one, require a field being
// edited, fetch the text, paste it. The cases stop that path at one point after the other and
// check that nothing is pasted from there on.
TEST_F(FieldStepTest, PasteLiteralAndPasteResult) {
  // Nothing edited: 5, nothing pasted.
  Step(kPasteLiteral, 0, "", "Bergen");
  EXPECT_EQ(Perform(), kStepDataMissing);
  EXPECT_TRUE(LogOf("PasteTextIntoField").empty());
  // The target field is entered first; the fake's entering makes it the edited field.
  stepfakes::OnGoToField() = [this](const unsigned char*) {
    EditField(1);
    return ErrorNumber(0);
  };
  Step(kPasteLiteral, 0, FieldKey(1), "Bergen");
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(LogOf("PasteTextIntoField"), (std::vector<std::string>{"PasteTextIntoField Bergen 7"}));
  // A refused paste is the step's result.
  fakes::Log().clear();
  stepfakes::SetPasteResult(201);
  // This step has no target. It pastes into field 1, which the hook of the earlier step made the
  // edited field and which is still being edited.
  Step(kPasteResult, 0, "", TextCalc("12", 2));
  EXPECT_EQ(Perform(), 201);
  EXPECT_EQ(LogOf("PasteTextIntoField"), (std::vector<std::string>{"PasteTextIntoField 12 7"}));
  // Back to success, so that the errors below come from the step itself and not from the refused
  // paste.
  stepfakes::SetPasteResult(0);
  // Without a stored calculation, or with a portal row selected: 5.
  Step(kPasteResult, 0, "", "x", false);
  EXPECT_EQ(Perform(), kStepDataMissing);
  // Only the activity changes; owner and field stay set. A selected portal row alone is enough to
  // make the step refuse.
  EditActivity = kEditPortalRow;
  Step(kPasteResult, 0, "", TextCalc("12"));
  EXPECT_EQ(Perform(), kStepDataMissing);
  // Entering the field failed: its error, nothing pasted.
  fakes::Log().clear();
  stepfakes::OnGoToField() = [](const unsigned char*) { return ErrorNumber(102); };
  Step(kPasteResult, 0, FieldKey(1), TextCalc("12"));
  EXPECT_EQ(Perform(), 102);
  EXPECT_TRUE(LogOf("PasteTextIntoField").empty());
}

// For a container the result is written to the field directly and the text paste is not used at
// all.
TEST_F(FieldStepTest, PasteResultIntoAContainerWritesTheField) {
  EditField(1);
  // EditField has set up the rest of the edit; this turns the edited field into the container,
  // field 5.
  Edit.field = Ref(5);
  // The calculation gives no container: what the field held is replaced by nothing.
  ASSERT_EQ(Set(file.recordCursor, Ref(5), "old"), 0);
  // Makes sure the field really held something. Otherwise the empty value at the end would prove
  // nothing about the step.
  ASSERT_NE(Get(file.recordCursor, Ref(5)), "");
  Step(kPasteResult, 0, "", TextCalc("picture", 5));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(LogOf("PasteTextIntoField").empty());
  EXPECT_EQ(Get(file.recordCursor, Ref(5)), "");
}

// In the expected delete calls the first number tells whether the user is asked: 1 by default, and
// 0 with the no-dialog option or with Shift held. Speak and Perform AppleScript give 3 here, while
// Beep and Flush Cache succeed without any of the calls picked out below.
TEST_F(FieldStepTest, RecordAndOtherSteps) {
  struct {
    uint8_t code;
    uint32_t options;
    uint8_t shift;
    ErrorNumber result;
    std::vector<std::string> log;
  } cases[] = {
      {kDeletePortalRow, 0, 0, 0, {"DeleteRecordCommand 1 1"}},
      {kDeletePortalRow, kStepNoDialog, 0, 0, {"DeleteRecordCommand 0 1"}},
      {kDeletePortalRow, 0, 1, 0, {"DeleteRecordCommand 0 1"}},  // Shift held
      {kCopyRecord, 0, 0, 0, {"CopyRecordsAsText 0"}},
      {kCopyAllRecords, 0, 0, 0, {"CopyRecordsAsText 1"}},
      {kBeep, 0, 0, 0, {}},
      {kFlushCache, 0, 0, 0, {}},
      {kSpeak, 0, 0, 3, {}},
      {kPerformAppleScript, 0, 0, 3, {}},
      {kRefreshWindow, 0, 0, 0, {"UpdateDocumentWindow 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    fakes::Log().clear();
    // Called for rows without Shift too, because the key state of an earlier row would otherwise
    // still be reported.
    if (!HoldShift(c.shift != 0)) continue;  // no scripted keys in this build
    Step(c.code, c.options);
    EXPECT_EQ(Perform(), c.result);
    std::vector<std::string> log;
    for (const auto& l : fakes::Log())
      if (l.rfind("DeleteRecordCommand", 0) == 0 || l.rfind("CopyRecordsAsText", 0) == 0 ||
          l.rfind("UpdateDocumentWindow", 0) == 0)
        log.push_back(l);
    EXPECT_EQ(log, c.log);
  }
  // Releases Shift for the tests that follow, since the scripted key state outlives this one.
  HoldShift(false);
}

// Goes through DispatchScriptStep and not Perform, because the question is what becomes of the
// error after the step. SetUp has turned error capture off, so the missing alert is not the work
// of that setting.
TEST_F(FieldStepTest, AppleScriptInAScriptRaisesNoAlert) {
  Step(kPerformAppleScript, 0);
  DispatchScriptStep(&file);
  EXPECT_TRUE(LogOf("RunAlert").empty());
}

// --- the record and window steps -------------------------------------------------------

std::string LayoutKey(int n) { return std::string("\x02\x01", 2) + char(n); }

// Step 6 takes its layout from a key, from the number in a field, or, with an empty key in a
// running script, from the layout the script started on. A number outside 1 to 3 gives 105 before
// any layout is tried. Layout 3 is tried and refused, which also gives 105, leaves layout 2
// showing and skips the refresh.
TEST_F(FieldStepTest, GoToLayout) {
  // Three layouts in order; the second list names those the fake refuses to show.
  stepfakes::SetLayouts({LayoutKey(1), LayoutKey(2), LayoutKey(3)}, {LayoutKey(3)});
  std::memcpy(ScriptEngine.startLayout, LayoutKey(1).data(), 3);
  struct {
    const char* what;
    std::string area;  // the layout key, or the text of field 1 with byField
    bool byField;
    uint32_t options;
    bool running;
    ErrorNumber result;
    std::vector<std::string> log;
    int shown;  // the layout the window shows after
  } cases[] = {
      {"by key", LayoutKey(2), false, 0, false, 0, {"GoToLayout 2"}, 2},
      {"refreshed", LayoutKey(1), false, kRefresh, false, 0,
       {"GoToLayout 1", "UpdateDocumentWindow 1"}, 1},
      {"not shown", LayoutKey(3), false, kRefresh, false, 105, {"GoToLayout 3"}, 2},
      {"the start layout", "", false, 0, true, 0, {"GoToLayout 1"}, 1},
      {"nothing to go to", "", false, 0, false, 0, {}, 2},
      {"by number", "no. 2", true, 0, false, 0, {"GoToLayout 2"}, 2},
      {"past the last", "4", true, 0, false, 105, {}, 2},
      {"zero", "0", true, 0, false, 105, {}, 2},
      {"negative", "-1", true, 0, false, 105, {}, 2},
  };
  std::memcpy(file.currentLayoutKey, LayoutKey(2).data(), 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::Log().clear();
    // Each row starts on layout 2, so a row that expects 2 without a GoToLayout call proves that
    // the step left the layout alone.
    std::memcpy(file.currentLayoutKey, LayoutKey(2).data(), 3);
    ScriptEngine.running = c.running;
    if (c.byField) {
      // The layout number is read from the text of field 1. "no. 2" leads to layout 2, so the
      // words around the digits do not matter.
      Set(file.recordCursor, Ref(1), c.area);
      Step(6, c.options, FieldKey(1));
    } else {
      // Step gets no target here, since that would raise the target-field bit and make the area a
      // field key. The layout key is copied in by hand instead.
      Step(6, c.options);
      std::memcpy(ScriptEngine.currentStep.firstArea, c.area.data(), c.area.size());
      // The first byte is the key's length without itself: 2 for a three-byte key, 0 for no key at
      // all.
      ScriptEngine.currentStep.firstArea[0] = uint8_t(c.area.empty() ? 0 : c.area.size() - 1);
    }
    EXPECT_EQ(Perform(), c.result);
    std::vector<std::string> log;
    for (const auto& l : fakes::Log())
      if (l.rfind("GoToLayout", 0) == 0 || l.rfind("UpdateDocumentWindow", 0) == 0) log.push_back(l);
    EXPECT_EQ(log, c.log);
    // The third byte of a layout key is the layout's number, as LayoutKey builds it.
    EXPECT_EQ(file.currentLayoutKey[2], c.shown);
  }
  ScriptEngine.running = 0;
  // A missing field: 102.
  Step(6, 0, FieldKey(40));
  EXPECT_EQ(Perform(), 102);
}

// Nearly the whole log is compared here, so a row also fails when a step makes a call too many.
// Omit picks its command by mode, 5 6 in Browse and 9 16 in Find. Perform Find runs the find
// directly in a script or in Find mode; as a button in Browse mode it falls back to the menu
// command.
TEST_F(FieldStepTest, RecordAndWindowStepTable) {
  struct {
    const char* what;
    uint8_t code;
    uint8_t selector;  // 0: none
    uint32_t options;
    uint8_t mode;
    bool running;
    std::pair<int, int> disabled;  // a command disabled, {0, 0}: none
    ErrorNumber result;
    std::vector<std::string> log;
  } cases[] = {
      {"Omit", 25, 0, 0, kBrowseMode, false, {0, 0}, 0, {"IsCommandEnabled 5 6", "DoMenuCommand 5 6"}},
      {"Omit a request", 25, 0, 0, kFindMode, false, {0, 0}, 0,
       {"IsCommandEnabled 9 16", "DoMenuCommand 9 16"}},
      {"Omit disabled", 25, 0, 0, kBrowseMode, false, {5, 6}, 3, {"IsCommandEnabled 5 6"}},
      {"Perform Find in a script", 28, 0, 0, kBrowseMode, true, {0, 0}, 0,
       {"IsCommandEnabled 4 2", "PerformFind"}},
      {"Perform Find in Find mode", 28, 0, 0, kFindMode, false, {0, 0}, 0,
       {"IsCommandEnabled 4 2", "PerformFind"}},
      {"Perform Find unavailable", 28, 0, 0, kFindMode, true, {4, 2}, 3, {"IsCommandEnabled 4 2"}},
      {"a Perform Find button", 28, 0, 0, kBrowseMode, false, {0, 0}, 0, {"DoMenuCommand 4 2"}},
      {"Scroll Home", 81, 1, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "ScrollBarAction 1 115", "PopPort"}},
      {"Scroll End", 81, 2, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "ScrollBarAction 1 119", "PopPort"}},
      {"Scroll page up", 81, 3, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "ScrollBarAction 1 22", "PopPort"}},
      {"Scroll page down", 81, 4, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "ScrollBarAction 1 23", "PopPort"}},
      {"Scroll to the record", 81, 5, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "ScrollToCurrentRecord", "PopPort"}},
      {"Scroll nowhere", 81, 6, 0, kBrowseMode, false, {0, 0}, 0,
       {"PushPort", "FocusFileWindow 1", "PopPort"}},
      {"Zoom 25", 97, 1, 0, kBrowseMode, false, {0, 0}, 0, {"ScriptSetZoom 25 0"}},
      {"Zoom 400 locked", 97, 8, 1u << 24, kBrowseMode, false, {0, 0}, 0, {"ScriptSetZoom 400 1"}},
      {"Zoom 150", 97, 5, 0, kBrowseMode, false, {0, 0}, 0, {"ScriptSetZoom 150 0"}},
      {"Zoom in", 97, 9, 0, kBrowseMode, false, {0, 0}, 0, {"ScriptSetZoom -1 0"}},
      {"Zoom out", 97, 10, 1u << 24, kBrowseMode, false, {0, 0}, 0, {"ScriptSetZoom -2 1"}},
      {"Zoom nothing", 97, 11, 0, kBrowseMode, false, {0, 0}, 0, {}},
      {"Refresh to the front", 80, 0, kRefresh, kBrowseMode, false, {0, 0}, 0,
       {"UpdateDocumentWindow 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Also enables again what an earlier row had disabled, so a row without a disabled command
    // finds all of them available.
    stepfakes::Reset();
    fakes::Log().clear();
    if (c.disabled.first) stepfakes::DisableCommand(int16_t(c.disabled.first), int16_t(c.disabled.second));
    file.mode = c.mode;
    ScriptEngine.running = c.running;
    Step(c.code, c.options);
    if (c.selector) {
      // An area of length 1 whose one byte is the selector. For zoom the selectors 1, 5 and 8
      // stand for 25, 150 and 400 percent, 9 and 10 become -1 and -2, and 11 does nothing. Bit 24
      // of the options is the lock passed along with it.
      ScriptEngine.currentStep.firstArea[0] = 1;
      ScriptEngine.currentStep.firstArea[1] = c.selector;
    }
    EXPECT_EQ(Perform(), c.result);
    std::vector<std::string> log;
    // These two calls are dropped as not part of what the table is about; any other logged line
    // has to be expected by the row.
    for (const auto& l : fakes::Log())
      if (l.rfind("ActivateScriptWindow", 0) != 0 && l.rfind("AdjustMenus", 0) != 0) log.push_back(l);
    EXPECT_EQ(log, c.log);
  }
  ScriptEngine.running = 0;
  file.mode = kBrowseMode;
}

// The same selector as "Scroll to the record" in the table above. The difference is the field
// being edited in this file: then the edit is scrolled into view and the record is not.
TEST_F(FieldStepTest, ScrollToSelectionScrollsTheEditOfThisFile) {
  EditField(1);
  ScriptEngine.currentStep = {};
  Step(81, 0);
  ScriptEngine.currentStep.firstArea[0] = 1;
  ScriptEngine.currentStep.firstArea[1] = 5;
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_FALSE(LogOf("ScrollActiveEditIntoView").empty());
  EXPECT_TRUE(LogOf("ScrollToCurrentRecord").empty());
}

// Bit 10 asks for the form, even without bit 7; bit 7 alone asks for the list. With neither the
// view is toggled by the layout's flags: a set 0x0200 goes back to the form, otherwise to the
// list. 0x4200 contains that bit, so a table goes to the form as well.
TEST_F(FieldStepTest, ViewAsAgainstTheCurrentLayout) {
  constexpr uint32_t kChoice = 1u << 7, kForm = 1u << 10;
  constexpr uint16_t kList = 0x0200, kTable = 0x4200;
  struct {
    uint32_t options;
    uint16_t layoutFlags;
    std::string call;
  } cases[] = {
      {kChoice, 0, "SetLayoutViewOption 9 0 1"},           // list
      {kChoice, kList, "SetLayoutViewOption 9 0 1"},
      {kChoice | kForm, kList, "SetLayoutViewOption 9 0 0"},  // form
      {kForm, 0, "SetLayoutViewOption 9 0 0"},
      {0, 0, "SetLayoutViewOption 9 0 1"},                 // a form flips to the list
      {0, kList, "SetLayoutViewOption 9 0 0"},             // a list back to the form
      {0, kTable, "SetLayoutViewOption 9 0 0"},            // a table to the form
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.options) + " " + std::to_string(c.layoutFlags));
    fakes::Log().clear();
    LayoutStateOf(&file)->header.layoutFlags = c.layoutFlags;
    Step(30, c.options);
    EXPECT_EQ(Perform(), kNoError);
    // Comparing the whole list also makes sure the option is set once and not twice.
    EXPECT_EQ(LogOf("SetLayoutViewOption"), (std::vector<std::string>{c.call}));
  }
}

// Freezing sets the flag on the file and invalidates the window's content, so there is something
// left to draw later. Refresh Window clears the flag and updates the window. The second half
// depends on the state the first half leaves.
TEST_F(FieldStepTest, FreezeThenRefresh) {
  Step(79, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(file.windowFrozen);
  EXPECT_TRUE(Logged("FocusFileWindow 1"));
  EXPECT_TRUE(Logged("InvalidateWindowContent"));
  Step(80, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_FALSE(file.windowFrozen);
  EXPECT_TRUE(Logged("UpdateDocumentWindow 1"));
}

// --- Go to Record/Request/Page and Go to Portal Row --------------------------------------

class GoToStepTest : public FieldStepTest {
 protected:
  // Prepares five records with the cursor on the third, so that there is room to move both ways
  // and the first, previous, next and last records all have different numbers.
  void SetUp() override {
    FieldStepTest::SetUp();
    // The base fixture's record is still being edited. Ending the edit turns it into the first of
    // the five.
    EndRecordEdit(file.recordCursor);
    // Four more records, each made on a cursor of its own and finished before that cursor is
    // closed.
    for (int i = 0; i < 4; ++i) {
      RecordCursor* c = NewRecordCursor();
      EndRecordEdit(c);
      CloseRecordCursor(&c);
    }
    // The base fixture's cursor is replaced by one opened over all records, which is what the
    // record numbers and the count of 5 refer to.
    CloseRecordCursor(&file.recordCursor);
    ASSERT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &file.recordCursor));
    ASSERT_TRUE(GoToCursorRecord(file.recordCursor, 3));
    ASSERT_EQ(GetCursorRecordCount(file.recordCursor), 5);
  }
  // Go to Record (16) or Go to Portal Row (99) with a selector and, for 5, a stored number
  // of storedBytes bytes (4: all of it).
  void GoTo(uint8_t code, uint8_t selector, uint32_t options, int32_t number = 0,
            int storedBytes = 0) {
    // Fills the area after Step has cleared the step. Its length byte counts the selector and the
    // number bytes, so a whole number gives 5 and a selector alone gives 1.
    Step(code, options);
    uint8_t* area = ScriptEngine.currentStep.firstArea;
    area[0] = uint8_t(1 + storedBytes);
    area[1] = selector;
    // Big-endian, as the step stores it. Storing just two bytes of the number 4 therefore leaves
    // two zeros and loses the 4, which is the case of a number cut short.
    const uint8_t bytes[4] = {uint8_t(number >> 24), uint8_t(number >> 16), uint8_t(number >> 8),
                              uint8_t(number)};
    std::memcpy(area + 2, bytes, size_t(storedBytes));
  }
  // Gathers what tells where the step went: every call beginning with GoTo, the texts given to the
  // number dialog, the search for a portal's first field and the refresh.
  std::vector<std::string> Moves() {
    std::vector<std::string> out;
    for (const auto& l : fakes::Log())
      if (l.rfind("GoTo", 0) == 0 || l.rfind("ParamText", 0) == 0 || l.rfind("FirstField", 0) == 0 ||
          l.rfind("UpdateDocumentWindow", 0) == 0)
        out.push_back(l);
    return out;
  }
  // The user types text into the number item and clicks item.
  void Answer(const std::string& text, int16_t item) {
    // The dialog's answer is queued before the step runs, because the dialog is opened and closed
    // within Perform. The hook writes the text into item 3, the number, and stays installed until
    // a test removes it.
    fakes::ModalItems().push_back(item);
    fakes::ModalDialogHook() = [text](int16_t) { fakes::ItemTexts()[3] = text; };
  }
};

// The logged numbers are the target, the current record and the count, so "4 3 5" goes from record
// 3 to 4 of 5. Numbers out of range are moved to the nearest end: 0 and -7 become 1, and 9 becomes
// 5. A number that is not fully stored, or an unknown selector, stays at record 3.
TEST_F(GoToStepTest, GoToRecordSelectors) {
  constexpr uint32_t kNoAsking = kStepNoDialog, kExit = 1u << 13;
  struct {
    const char* what;
    uint8_t selector;
    uint32_t options;
    int32_t number;
    int stored;
    ErrorNumber result;
    std::vector<std::string> moves;
  } cases[] = {
      {"first", 1, 0, 0, 0, 0, {"GoToBookNumber 1 3 5"}},
      {"last", 2, 0, 0, 0, 0, {"GoToBookNumber 5 3 5"}},
      {"previous", 3, 0, 0, 0, 0, {"GoToBookNumber 2 3 5"}},
      {"next", 4, kRefresh, 0, 0, 0, {"GoToBookNumber 4 3 5", "UpdateDocumentWindow 1"}},
      {"by number", 5, kNoAsking, 4, 4, 0, {"GoToBookNumber 4 3 5"}},
      {"by number 0", 5, kNoAsking, 0, 4, 0, {"GoToBookNumber 1 3 5"}},
      {"by a negative number", 5, kNoAsking, -7, 4, 0, {"GoToBookNumber 1 3 5"}},
      {"by a number past the last", 5, kNoAsking, 9, 4, 0, {"GoToBookNumber 5 3 5"}},
      {"by a number cut short", 5, kNoAsking, 4, 2, 0, {"GoToBookNumber 3 3 5"}},
      {"another selector", 7, 0, 0, 0, 0, {"GoToBookNumber 3 3 5"}},
      {"next on the last", 4, kExit, 0, 0, 101, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::Log().clear();
    // The row that expects 101 has to start on the last record, as there is no next one only
    // there.
    if (c.result == 101) GoToCursorRecord(file.recordCursor, 5);
    GoTo(16, c.selector, c.options, c.number, c.stored);
    EXPECT_EQ(Perform(), c.result);
    EXPECT_EQ(Moves(), c.moves);
    // The other rows count from record 3, so the position is restored whatever this row did.
    GoToCursorRecord(file.recordCursor, 3);
  }
  // By a field's number.
  fakes::Log().clear();
  // The target field gives the number and no dialog opens, although the no-dialog option is not
  // set: no dialog text shows up among the moves.
  Set(file.recordCursor, Ref(2), "4");
  Step(16, 0, FieldKey(2));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"GoToBookNumber 4 3 5"}));
}

// Running off either end gives 101. Whether that also leaves the innermost loop depends on bit 13,
// exit after last, so the same move is made first without it and then with it.
TEST_F(GoToStepTest, PastTheLastRecordTheLoopIsLeft) {
  GoToCursorRecord(file.recordCursor, 5);
  // A length-prefixed step key of three bytes, used as the place where the open loop ends.
  const unsigned char endLoop[] = {3, 2, 0, 9};
  ASSERT_EQ(PushLoopRecord(endLoop), kNoError);
  GoTo(16, 4, 0);
  EXPECT_EQ(Perform(), 101);
  EXPECT_EQ(OpenLoopCount(), 1);  // without exit after last the loop stays open
  GoTo(16, 4, 1u << 13);
  EXPECT_EQ(Perform(), 101);
  EXPECT_EQ(OpenLoopCount(), 0);
  // Previous on the first record is an end in the same way as next on the last.
  GoToCursorRecord(file.recordCursor, 1);
  GoTo(16, 3, 1u << 13);
  EXPECT_EQ(Perform(), 101);
}

// The stored number 4 is what the dialog proposes, in item 3 with the range 1 to 5. What the user
// types wins, so the step goes to 2. Without a stored number the current record, 3, is proposed
// instead.
TEST_F(GoToStepTest, TheNumberDialog) {
  Answer("2", 1);
  GoTo(16, 5, 0, 4, 4);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"ParamText record|5|out of 5.|",
                                               "GoToBookNumber 2 3 5"}));
  EXPECT_TRUE(Logged("SetEditItemLongRange 3 4 1 5"));
  EXPECT_TRUE(Logged("SelectItemText 3 0 -1"));
  EXPECT_TRUE(Logged("GetNewDialog 499 0"));
  // Cancel: 1, nothing moves.
  fakes::Log().clear();
  // Item 2 is Cancel. The text is still typed in, which shows that it is ignored when the dialog
  // is cancelled.
  Answer("2", 2);
  GoTo(16, 5, 0);
  EXPECT_EQ(Perform(), kCancelled);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"ParamText record|5|out of 5.|"}));
  EXPECT_TRUE(Logged("SetEditItemLongRange 3 3 1 5"));  // the current record without a number
  // The hook would type its text into the next dialog of a later test.
  fakes::ModalDialogHook() = nullptr;
}

// In Preview mode the same step moves between pages. While the page count is unknown, 99999999
// stands in for it, both as the dialog's limit and as the target of going to the last page. Once
// the preview is complete the known count takes its place.
TEST_F(GoToStepTest, PreviewPages) {
  file.mode = kPreviewMode;
  stepfakes::Preview().currentPage = 2;
  // The page count not known yet: no "out of", no upper bound.
  Answer("7", 1);
  GoTo(16, 5, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"ParamText page|99999999||", "GoToPreviewPage 7"}));
  fakes::Log().clear();
  GoTo(16, 2, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"GoToPreviewPage 99999999"}));
  // Known: four pages.
  stepfakes::Preview().flags = kPreviewComplete;
  stepfakes::Preview().pagesKnown = 4;
  fakes::Log().clear();
  Answer("3", 1);
  GoTo(16, 5, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"ParamText page|4|out of 4.|", "GoToPreviewPage 3"}));
  fakes::Log().clear();
  GoTo(16, 2, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(Moves(), (std::vector<std::string>{"GoToPreviewPage 4"}));
  fakes::ModalDialogHook() = nullptr;
}

// With a field being edited in the portal the step keeps field and repetition and changes only the
// row. Otherwise it starts at the portal's first field, or selects the whole row with bit 12. No
// portal on the layout and Find mode both give 3, and going past the last row gives 101 without a
// move.
TEST_F(GoToStepTest, GoToPortalRow) {
  LayoutObject portal{};
  portal.objectType = kPortalObject;
  // The portal itself lies in no portal, hence -1. The three fields after it carry 0, the portal's
  // index in the list of layout objects.
  portal.portalIndex = -1;
  LayoutObject field{};
  field.objectType = kFieldObject;
  field.portalIndex = 0;
  stepfakes::LayoutObjects() = {portal, field, field, field};
  struct {
    const char* what;
    int edit;  // 0 none, 1 a field of the portal on row 2, 2 the whole row 4 selected
    uint8_t mode;
    int16_t portal;  // the layout's first portal, -1 none
    uint8_t selector;
    uint32_t options;
    ErrorNumber result;
    std::vector<std::string> moves;
  } cases[] = {
      {"no portal", 0, kBrowseMode, -1, 1, 0, 3, {"FirstFieldInPortal -1"}},
      {"Find mode", 0, kFindMode, 0, 1, 0, 3, {"FirstFieldInPortal -1"}},
      {"the first row's first field", 0, kBrowseMode, 0, 1, 0, 0,
       {"FirstFieldInPortal -1", "GoToFieldInRecord 1 1 1"}},
      {"the last row selected", 0, kBrowseMode, 0, 2, 1u << 12, 0,
       {"FirstFieldInPortal -1", "GoToPortalRow 0 4 0 1"}},
      {"the edited field on the next row", 1, kBrowseMode, 0, 4, kRefresh, 0,
       {"GoToFieldInRecord 3 2 3", "UpdateDocumentWindow 1"}},
      {"the edited field on the previous row", 1, kBrowseMode, 0, 3, 0, 0,
       {"GoToFieldInRecord 1 2 3"}},
      {"past the last row", 2, kBrowseMode, 0, 4, 1u << 12, 101, {}},
      {"a selected row, then its first field", 2, kBrowseMode, 0, 1, 0, 0,
       {"FirstFieldInPortal 0", "GoToFieldInRecord 1 1 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::Log().clear();
    // Sets up the layout's first portal, if it has one, with 4 as its last row. Going to the last
    // row therefore means row 4, and next from row 4 has nowhere to go.
    stepfakes::SetPortal(c.portal, 1, 4);
    EditOwner = nullptr;
    EditKind = kEditKindNone;
    Edit.portal.objectIndex = -1;
    if (c.edit) {
      EditField(1, c.edit == 1 ? kEditText : kEditPortalRow);
      Edit.portal.objectIndex = 0;
      Edit.portal.currentRow = c.edit == 1 ? 2 : 4;
      // Object 2 and repetition 3 come back in the expected calls: "GoToFieldInRecord 3 2 3" is
      // row 3, object 2, repetition 3. Using values other than 1 shows that they are carried over
      // and not reset.
      Edit.objectIndex = 2;
      Edit.field.repetition = 3;
    }
    file.mode = c.mode;
    GoTo(99, c.selector, c.options);
    EXPECT_EQ(Perform(), c.result);
    EXPECT_EQ(Moves(), c.moves);
  }
  file.mode = kBrowseMode;
}

// --- over two related files ----------------------------------------------------------

// Orders (file 0) relate to Lines (file 1) through "lines": an order's link field holds the
// match values of its lines, one a line.
constexpr int kMatch = 1, kLink = 2, kQty = 3;
// The relationship's key: the length 2, then the bytes 1 and 0x21.
const std::string kLines = std::string("\x02\x01\x21", 3);

// Puts two files into a file table of its own, an order with two related lines, and writes through
// the relationship. Unlike FieldStepTest it builds the files itself, because a related write needs
// two files, their lock contexts and a relationship between them.
class RelatedFieldStepTest : public ::testing::Test {
 protected:
  // The order matters: table and stores, then the field definitions, then the relationship that
  // names those fields, then cursors and engine, and the records at the end.
  void SetUp() override {
    InitKindKeys();
    fakes::ClearOpenFiles();
    fakes::ResetRelationships();
    savedTable_ = FileTable;
    // Marks the whole table free before it is installed, so a walk through it meets only the two
    // files set up below.
    for (FileRecord& f : table_) f.mainFile = kFreeFileSlot;
    FileTable = table_;
    SetLockedItemServices(&recordtest::kNewRecords);
    for (int i = 0; i < 2; ++i) {
      const std::string name = recordtest::ProcessFileName("step_related_" + std::to_string(i));
      stores_.push_back(std::make_unique<LocalStore>((name + "_main").c_str()));
      stores_.push_back(std::make_unique<LocalStore>((name + "_temp").c_str()));
      FileRecord& f = table_[i];
      f = FileRecord{};
      // One store serves the data, the settings and the user state of a file. Script blocks
      // written through the user state store therefore end up beside the records.
      f.mainFile = f.settingsStore = f.userStateStore = f.settingsWriteStore =
          stores_[2 * i]->number();
      f.temporaryStore = stores_[2 * i + 1]->number();
      f.fileLockLevel = kFileLockNotHeld;
      f.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
      fakes::AddOpenFile(name, &f);
      // A file needs its own lock context before records can be created and edited in it. The
      // contexts are disposed of together in TearDown.
      LockContext* local = NewLockContext(&LocalLockContexts);
      InitLockContext(local, &f, nullptr, f.mainFile);
      f.localLockContext = local;
      // Both files get the same three fields, so field 3 exists in the order and in the line. The
      // test of the order's own quantity depends on that.
      for (int n : {kMatch, kLink, kQty}) {
        FieldDefinition d{};
        d.kind = kFieldKindStored;
        d.type = 1;
        d.access = 1;
        d.repetitions = 1;
        ASSERT_TRUE(StoreFieldDefinition(&f, U(FieldKey(n)), &d));
      }
    }
    fakes::AddRelationshipTo(Orders(), "lines", kLines, Lines());
    // An order is related to the lines whose match field equals one of the values in its link
    // field.
    fakes::SetRelationshipMatch(Orders(), kLines, FieldKey(kLink), FieldKey(kMatch), 0);
    InitRecordCursors();
    stepfakes::Reset();
    InitScriptEngine();
    std::memcpy(ScriptEngine.scriptKey, ScriptKey(1).data(), 4);
    // The ids are kept in creation order, so Qty(0) is the line matching "a" and Qty(1) the one
    // matching "b".
    for (const char* match : {"a", "b"}) lines_.push_back(NewRecord(Lines(), kMatch, match));
    ASSERT_TRUE(OpenFileCursor(Orders(), nullptr, AllRecordsKey, false, &Orders()->recordCursor));
    ASSERT_EQ(NewRecordOrRequest(Orders()->recordCursor, false, false), 0);
    // One match value a line, divided by a carriage return. The first portal row thus shows line
    // "a" and the second line "b".
    ASSERT_EQ(recordtest::WriteFieldText(Orders()->recordCursor, Ref(Orders(), kLink), "a\rb"), 0);
    Orders()->mode = kBrowseMode;
  }
  // Cursors go before the engine and the lock contexts, and the buffers are flushed while the
  // stores are still there to be written. The caller's file table is put back at the end, after
  // the last use of this one.
  void TearDown() override {
    stepfakes::Reset();
    if (rowCursor_) CloseRecordCursor(&rowCursor_);
    CloseRecordCursor(&Orders()->recordCursor);
    DisposeScriptEngine();
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    DbFlushBuffers();
    stores_.clear();
    SetLockedItemServices(nullptr);
    fakes::ResetRelationships();
    FileTable = savedTable_;
  }

  FileRecord* Orders() { return &table_[0]; }
  FileRecord* Lines() { return &table_[1]; }
  // Without a relationship the reference is to a field of f itself; with one it is to the field
  // seen from f through that relationship.
  FieldRef Ref(FileRecord* f, int n, const std::string& relationship = "") {
    FieldRef ref;
    EXPECT_TRUE(FieldRefFromParts(f, relationship.empty() ? nullptr : U(relationship),
                                  U(FieldKey(n)), &ref));
    return ref;
  }
  // Creates a record, fills one field and returns its id with the length byte in front, the form
  // in which OpenFileCursor takes it back.
  std::string NewRecord(FileRecord* f, int field, const std::string& value) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(f, nullptr, AllRecordsKey, false, &c));
    EXPECT_EQ(NewRecordOrRequest(c, false, false), 0);
    EXPECT_EQ(recordtest::WriteFieldText(c, Ref(f, field), value), 0);
    // The edit is ended before the cursor closes, so that the record is finished and another
    // cursor can find it.
    EndRecordEdit(c);
    unsigned char id[16];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
  // The quantity of line n (0-based), read on a cursor of its own.
  std::string Qty(int n) {
    // Reading on a new cursor shows what has been saved and not what another cursor is still
    // editing. A test that writes through an open cursor has to end that edit first.
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(Lines(), U(lines_[n]), AllRecordsKey, false, &c));
    const std::string value = recordtest::ReadFieldText(c, Ref(Lines(), kQty));
    CloseRecordCursor(&c);
    return value;
  }
  // Set Field of the order's related quantity (or, with own, of its own quantity).
  ErrorNumber SetQuantity(const std::string& text, bool own = false) {
    unsigned char key[256];
    // The key carries the relationship in front of the field. A relationship of length 0 means the
    // order's own field, so the two kinds of target differ in nothing else.
    MakeFieldRefKey(own ? U(std::string(1, '\0')) : U(kLines), U(FieldKey(kQty)), 1, key);
    ScriptStep& step = ScriptEngine.currentStep;
    step = {};
    step.code = 76;
    step.options = kStepTargetField | kStepHasData;
    std::memcpy(step.firstArea, key, size_t(key[0]) + 1);
    unsigned char path[32];
    ScriptPath(U(ScriptKey(1)), path);
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    // Stored through the order's user state store under script 1, the key set in SetUp, just as
    // FieldStepTest does for its own file.
    MakePathLevel(Orders()->userStateStore, path, level);
    const std::string calc = TextCalc(text);
    PtrToHand(calc.data(), &step.data, Size(calc.size()));
    StoreStepData(&step, level);
    DisposeHandle(step.data);
    // The step must load the calculation from the store again, so its copy in memory is dropped.
    step.data = nullptr;
    FreeFileNumber(level);
    return PerformCurrentStep(Orders());
  }
  // A field of the portal being edited on row; with openRow the row's related record open.
  void EditPortalRow(int32_t row, bool openRow) {
    // Describes an edit inside a portal over the lines. The relationship id in the portal object
    // is what lets the step see that its target belongs to the row being edited.
    EditOwner = Orders();
    EditKind = kEditKindField;
    EditActivity = kEditText;
    Edit.portal.objectIndex = 0;
    Edit.portal.currentRow = row;
    std::memcpy(Edit.portal.object.portal.relationshipId, kLines.data(), kLines.size());
    Edit.field = Ref(Orders(), kQty, kLines);
    if (openRow) {
      // Opens the related record of that row on a cursor kept by the fixture, which also closes
      // it. With openRow false the step has to find the record from the row number.
      ASSERT_EQ(OpenRelatedCursor(Orders()->recordCursor, U(kLines), row, &rowCursor_), 0);
      Edit.portalRowCursor = rowCursor_;
    }
  }

  // Declared first, so it is built before the stores and the other members and destroyed after
  // them.
  EngineSession engine_;
  // The fixture's own file table, installed in place of the global one while a test runs; entry 0
  // is the order and entry 1 the line file.
  FileRecord table_[kDocumentSlots];
  FileRecord* savedTable_ = nullptr;
  std::vector<std::unique_ptr<LocalStore>> stores_;
  std::vector<std::string> lines_;
  // The open record of the edited row. It stays null unless EditPortalRow was asked for it, and
  // TearDown closes it.
  RecordCursor* rowCursor_ = nullptr;
};

// With no portal row to go by, the write goes to the first record of the related list, the line
// matching "a", and to no other.
TEST_F(RelatedFieldStepTest, WithoutAnEditTheFirstRelatedRecordIsWritten) {
  EXPECT_EQ(SetQuantity("7"), kNoError);
  EXPECT_EQ(Qty(0), "7");
  EXPECT_EQ(Qty(1), "");
}

// The row number alone picks the record: row 2 is the second line, so the first must stay empty.
TEST_F(RelatedFieldStepTest, TheEditedPortalRowsRecordIsWritten) {
  EditPortalRow(2, false);
  EXPECT_EQ(SetQuantity("8"), kNoError);
  EXPECT_EQ(Qty(0), "");
  EXPECT_EQ(Qty(1), "8");
}

TEST_F(RelatedFieldStepTest, TheRowsOpenRecordIsWrittenThroughItsCursor) {
  EditPortalRow(2, true);
  // If the step went by the row number, the write would land in the first line and both checks
  // below would fail.
  Edit.portal.currentRow = 1;  // only the open cursor names the second line
  EXPECT_EQ(SetQuantity("9"), kNoError);
  // The value was written in the edit of this cursor. Until that edit ends, Qty, which reads on
  // another cursor, need not see it.
  EndRecordEdit(rowCursor_);
  EXPECT_EQ(Qty(0), "");
  EXPECT_EQ(Qty(1), "9");
}

// The order and the line both have a field 3. Because the target key names no relationship, the
// value must go to the order's record even while a row of the lines is open for editing.
TEST_F(RelatedFieldStepTest, TheOrdersOwnFieldIsNotWrittenIntoTheRow) {
  EditPortalRow(2, true);
  EXPECT_EQ(SetQuantity("5", true), kNoError);
  EXPECT_EQ(recordtest::ReadFieldText(Orders()->recordCursor, Ref(Orders(), kQty)), "5");
  EndRecordEdit(rowCursor_);
  EXPECT_EQ(Qty(1), "");
}

// --- Toggle Window, Show Message and Pause/Resume Script ---------------------------------

class WindowAndMessageStepTest : public FieldStepTest {
 protected:
  // The window steps need a file that has a window. Its record is a member of the fixture, so
  // TearDown takes the pointer out of the file again.
  void SetUp() override {
    FieldStepTest::SetUp();
    file.window = &window_;
  }
  void TearDown() override {
    file.window = nullptr;
    // Several tests set these engine flags directly, and a test that fails half way would leave
    // them set.
    ScriptEngine.running = ScriptEngine.paused = 0;
    FieldStepTest::TearDown();
  }
  // The window calls of the log, in order.
  std::vector<std::string> WindowCalls() {
    std::vector<std::string> out;
    for (const auto& l : fakes::Log())
      for (const char* p : {"ShowDocumentWindow", "ToggleActiveChildZoom", "MaximizeDocumentWindow",
                            "MoveDocumentWindow", "MinimizeDocumentWindow", "UpdateDocumentWindow"})
        if (l.rfind(p, 0) == 0) out.push_back(l.substr(0, l.find(' ')) == "MoveDocumentWindow" ? l : p);
    return out;
  }
  // A Show Message block: three captions of 34 bytes, then the text.
  static std::string MessageBlock(const std::string& b1, const std::string& b2,
                                  const std::string& b3, const std::string& text) {
    std::string block;
    // Byte 0 of a caption is its length and the text follows; the rest stays zero. The three
    // captions fill 102 bytes, and the message text starts right after them with no length of its
    // own.
    for (const std::string* c : {&b1, &b2, &b3}) {
      std::string caption(34, '\0');
      caption[0] = char(c->size());
      caption.replace(1, c->size(), *c);
      block += caption;
    }
    return block + text;
  }
  // A Pause block: kind, the field's key, hours, minutes, seconds big-endian, then 0 and 2.
  static std::string PauseBlock(uint8_t kind, const std::string& key, int h, int m, int s) {
    std::string block(27, '\0');
    block[0] = char(kind);
    block.replace(2, key.size(), key);
    // Four two-byte numbers from byte 18 on, the last of them the fixed 2. One minute and 30
    // seconds puts 1 into byte 21 and 30 into byte 23.
    const int parts[] = {h, m, s, 2};
    for (int i = 0; i < 4; ++i) {
      block[18 + 2 * i] = char(parts[i] >> 8);
      block[19 + 2 * i] = char(parts[i] & 0xFF);
    }
    return block;
  }

  WindowRecord window_{};
};

// Bits 7 and 10 together choose the action: neither minimizes, 7 restores, 10 maximizes and both
// zoom. Before a zoom a maximised or minimised window is brought back to its normal state, which
// shows as the extra calls in the last two rows.
TEST_F(WindowAndMessageStepTest, ToggleWindowTable) {
  constexpr uint32_t kB7 = 1u << 7, kB10 = 1u << 10;
  struct {
    const char* what;
    uint32_t options;
    bool minimised, maximised;
    std::vector<std::string> calls;
  } cases[] = {
      {"minimize", 0, false, false, {"MinimizeDocumentWindow"}},
      {"restore a maximised window", kB7, false, true,
       {"ShowDocumentWindow", "ToggleActiveChildZoom", "UpdateDocumentWindow"}},
      {"restore a minimised window", kB7, true, false, {"ShowDocumentWindow", "UpdateDocumentWindow"}},
      {"maximize", kB10, false, false,
       {"ShowDocumentWindow", "MaximizeDocumentWindow", "UpdateDocumentWindow"}},
      {"zoom", kB7 | kB10, false, false,
       {"MoveDocumentWindow 10 10 410 310", "UpdateDocumentWindow"}},
      {"zoom a maximised window", kB7 | kB10, false, true,
       {"ShowDocumentWindow", "ToggleActiveChildZoom", "MoveDocumentWindow 10 10 410 310",
        "UpdateDocumentWindow"}},
      {"zoom a minimised window", kB7 | kB10, true, false,
       {"ShowDocumentWindow", "MoveDocumentWindow 10 10 410 310", "UpdateDocumentWindow"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stepfakes::Reset();
    fakes::Log().clear();
    stepfakes::SetWindowPlacement(Rect{10, 10, 310, 210}, c.minimised, c.maximised);
    Step(31, c.options);
    EXPECT_EQ(Perform(), kNoError);
    EXPECT_EQ(WindowCalls(), c.calls);
  }
  // A zoomed size that leaves the client starts at the client's top-left.
  fakes::Log().clear();
  // This rectangle ends at 900 and 500, outside a client of 640 by 400. Its size is kept, 900 -
  // 300 = 600 by 500 - 200 = 300, and the window is placed at 0 0.
  stepfakes::SetZoomRect(Rect{300, 200, 900, 500});
  Step(31, kB7 | kB10);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(Logged("ComputeZoomRect 0 0 640 400"));
  EXPECT_TRUE(Logged("MoveDocumentWindow 0 0 600 300"));
}

// The number of the button that closed the dialog stays in the engine after the step. A block that
// cannot be loaded gives 5 and no dialog.
TEST_F(WindowAndMessageStepTest, ShowMessageKeepsTheChosenButton) {
  EXPECT_EQ(ScriptEngine.messageChoice, 0);
  Step(87, 0, "", "x", false);
  EXPECT_EQ(Perform(), kStepDataMissing);
  fakes::Log().clear();
  // Queued before the step, as the dialog runs inside Perform. Item 2 is the second button, and
  // its number becomes the choice.
  fakes::ModalItems().push_back(2);
  Step(87, 0, "", MessageBlock("Yes", "No", "", "Delete all?\rSure?"));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(ScriptEngine.messageChoice, 2);
  EXPECT_TRUE(Logged("GetNewDialog 5512 0"));
  EXPECT_TRUE(Logged("SetDialogItemText 1 Yes"));
  EXPECT_TRUE(Logged("SetDialogItemText 2 No"));
  // The third caption is empty, so its button is hidden and also disabled.
  EXPECT_TRUE(Logged("HideDItem 3"));
  EXPECT_TRUE(Logged("EnableDItem 3 0"));
  // The stored text ends its lines with a carriage return alone, and the dialog item gets a
  // carriage return and a line feed.
  EXPECT_TRUE(Logged("SetItemTextBytes 4 Delete all?\r\nSure?"));
  EXPECT_TRUE(Logged("DisposeDialog"));
  // A block cut short shows no text and no caption beyond it; step 110 is the same step.
  fakes::Log().clear();
  fakes::ModalItems().push_back(1);
  // 40 bytes hold the whole first caption and six zero bytes of the second. The second button must
  // come out as empty, and nothing beyond the block may be read.
  Step(110, 0, "", MessageBlock("OK", "", "", "").substr(0, 40));
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(ScriptEngine.messageChoice, 1);
  EXPECT_TRUE(Logged("HideDItem 2"));
  EXPECT_TRUE(LogOf("SetItemTextBytes").empty());
}

TEST_F(WindowAndMessageStepTest, PauseForAFixedTimeOrAFieldsTime) {
  // Fixes the clock, so that the deadlines can be worked out. Times are in ticks, 60 to the
  // second: 1 minute 30 is 90 * 60 = 5400 ticks, giving 6400.
  scriptfakes::Ticks() = 1000;
  struct {
    const char* what;
    std::string block;  // empty: nothing stored
    std::string fieldText;
    ErrorNumber result;
    uint32_t deadline;  // 0: indefinitely
  } cases[] = {
      {"nothing stored", "", "", 0, 0},
      {"indefinitely", PauseBlock(0, "", 0, 0, 5), "", 0, 0},
      {"a fixed time", PauseBlock(2, "", 0, 1, 30), "", 0, 1000 + 90 * 60},
      {"no time at all: the next pass", PauseBlock(2, "", 0, 0, 0), "", 0, 1000},
      {"a field's time", PauseBlock(1, FieldKey(1), 0, 0, 0), "0:02:05", 0, 1000 + 125 * 60},
      {"a missing field", PauseBlock(1, FieldKey(40), 0, 0, 0), "", 102, 0},
      {"a field that holds no time", PauseBlock(1, FieldKey(1), 0, 0, 0), "soon", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts as a running script, because the pass before it has left the engine paused.
    ScriptEngine.running = 1;
    ScriptEngine.paused = 0;
    Set(file.recordCursor, Ref(1), c.fieldText);
    if (c.block.empty())
      Step(62, 0, "", "x", false);
    else
      Step(62, 0, "", c.block);
    EXPECT_EQ(Perform(), c.result);
    // Holds for the error rows as well. A missing field gives 102 and yet pauses the script, with
    // deadline 0, that is, without an end. No time at all is different: its deadline is the
    // present tick, 1000.
    EXPECT_FALSE(ScriptEngine.running);
    EXPECT_TRUE(ScriptEngine.paused);
    EXPECT_EQ(ScriptEngine.resumeDeadline, c.deadline);
  }
  // From a button while the script is paused: resumed; with nothing paused: nothing.
  Step(62, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(ScriptEngine.running);
  EXPECT_FALSE(ScriptEngine.paused);
  ScriptEngine.running = 0;
  Step(62, 0);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_FALSE(ScriptEngine.running || ScriptEngine.paused);
}

// Step 74 goes to the first related record and makes that file the active one. With bit 6 the
// related records also become the found set. When there are none, the found set is emptied even
// without the bit, and the result is 101.
TEST_F(RelatedFieldStepTest, GoToRelatedRecord) {
  auto perform = [this](uint32_t options, const std::string& relationship) {
    ScriptStep& step = ScriptEngine.currentStep;
    step = {};
    step.code = 74;
    step.options = options;
    std::memcpy(step.firstArea, relationship.data(), relationship.size());
    // Cleared on every call, so the checks after a call see the lines of that call alone.
    fakes::Log().clear();
    return PerformCurrentStep(Orders());
  };
  // The related lines found in their own window, counted.
  auto foundLines = [this]() {
    TemporaryNumber list;
    int n = 0;
    // -1 tells a found set that does not exist from one that exists and is empty, which counts as
    // 0. The last part of the test depends on the difference.
    if (!FindPathLevel(ListStoreFor(Lines(), FoundSetKey), FoundSetKey, list.n)) return -1;
    unsigned char key[256];
    // The walk begins before the first key, so each stored key is counted once.
    DbRewind(list.n);
    while (DbNextKey(list.n, key)) ++n;
    return n;
  };
  auto logged = [](const std::string& line) {
    for (const auto& l : fakes::Log())
      if (l == line) return true;
    return false;
  };
  ScriptEngine.running = 1;
  EXPECT_EQ(perform(0, kLines), kNoError);
  EXPECT_TRUE(logged("GoToCursorRecordInFile 1"));
  EXPECT_FALSE(logged("ShowListedRecords 1"));
  EXPECT_EQ(ScriptEngine.activeFile, Lines());
  // Only the related records: both lines become the found set.
  EXPECT_EQ(perform(1u << 6, kLines), kNoError);
  EXPECT_TRUE(logged("ShowListedRecords 1"));
  EXPECT_EQ(foundLines(), 2);
  // Failing to show the record is 101.
  stepfakes::SetGoToCursorRecord(false);
  // The relationship is good and has records; only showing the record fails. The result is the
  // same 101 as for a list without records.
  EXPECT_EQ(perform(0, kLines), 101);
  stepfakes::SetGoToCursorRecord(true);
  // No related record: an empty found set and 101, nothing gone to.
  ASSERT_EQ(recordtest::WriteFieldText(Orders()->recordCursor, Ref(Orders(), kLink), "zz"), 0);
  // Drops the related lists already worked out for the order, so that the new link value is looked
  // up and the two lines found before are not used again.
  FlushRelatedLists(Orders());
  EXPECT_EQ(perform(0, kLines), 101);
  EXPECT_TRUE(logged("ShowListedRecords 1"));
  EXPECT_FALSE(logged("GoToCursorRecordInFile 1"));
  EXPECT_EQ(foundLines(), 0);
  // No relationship, or not in Browse mode: 3.
  EXPECT_EQ(perform(0, ""), kStepUnavailable);
  Orders()->mode = kFindMode;
  EXPECT_EQ(perform(0, kLines), kStepUnavailable);
  Orders()->mode = kBrowseMode;
  ScriptEngine.running = 0;
}

// --- Send Message and Send DDE Execute: the programs outside, recorded ------------------

TEST(SplitShellCommand, ProgramParametersAndFolder) {
  struct {
    std::string command, program, parameters, directory;
  } cases[] = {
      {"notepad readme.txt", "notepad", "readme.txt", "."},
      {"\"C:\\Program Files\\App\\app.exe\" -x my file", "C:\\Program Files\\App\\app.exe",
       "-x my file", "C:\\Program Files\\App"},
      {"C:\\tools\\run.exe", "C:\\tools\\run.exe", "", "C:\\tools"},
      {std::string(514, 'a'), std::string(514, 'a'), "", "."},
      {"calc\t/x", "calc", "/x", "."},
      {"say \"two words\" then", "say", "\"two words\" then", "."},
      {"\"C:\\no end\\x.exe -y", "C:\\no end\\x.exe -y", "", "C:\\no end"},
      {"", "", "", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const ShellCommand split = SplitShellCommand(c.command);
    EXPECT_EQ(split.program, c.program);
    EXPECT_EQ(split.parameters, c.parameters);
    EXPECT_EQ(split.directory, c.directory);
  }
}

class OutsideStepTest : public FieldStepTest {
 protected:
  void SetUp() override {
    FieldStepTest::SetUp();
    outsidefakes::Reset();
  }
  void TearDown() override {
    // A conversation stays open after its step, so it has to be ended here, before the fakes that
    // serve it are reset.
    EndDdeConversation();
    outsidefakes::Reset();
    FieldStepTest::TearDown();
  }
  // A Send Message block: the event, the target's flags, the text or field key and its
  // big-endian length at 18; 22 + n bytes.
  static std::string MessageBlock(const char* id, uint8_t target, bool foreground,
                                  const std::string& data) {
    // The event fills bytes 0 to 7, the flags lie among the ten zeros after it, the length is at
    // 18 and the data at 20. Cutting the block for "calc" to 22 bytes leaves a length of 4 with
    // two bytes behind it, the case of a command longer than its block.
    std::string block = std::string("aevt") + id + std::string(10, '\0');
    block[9] = char(target == 1);
    block[11] = char(foreground);
    // An empty typed text leaves this flag clear, so the step falls back to its file. The flag set
    // together with a length of 0 is a different case and needs TypedWithoutLength.
    block[12] = char(target == 2 && !data.empty());
    block += char(data.size() >> 8);
    block += char(data.size() & 0xFF);
    return block + data + std::string(2, '\0');
  }
  // A DDE block: each part a big-endian kind, then its length-prefixed text or key.
  static std::string DdeBlock(uint16_t serviceKind, const std::string& service,
                              uint16_t topicKind, const std::string& topic, uint16_t commandKind,
                              const std::string& command) {
    std::string block(268, '\0');
    // Writes a service or topic: the kind in two bytes, the length in one, then the text. The two
    // parts begin at 0 and 132, and the command at 264.
    auto part = [&block](size_t at, uint16_t kind, const std::string& text) {
      block[at] = char(kind >> 8);
      block[at + 1] = char(kind & 0xFF);
      block[at + 2] = char(text.size());
      block.replace(at + 3, text.size(), text);
    };
    part(0, serviceKind, service);
    part(132, topicKind, topic);
    block[264] = char(commandKind >> 8);
    block[265] = char(commandKind & 0xFF);
    // With kind 0 the command is a field's key, placed directly after the kind with no separate
    // length. Otherwise two length bytes follow the kind and the text comes after the 268-byte
    // head.
    if (commandKind == 0) {
      block.replace(266, command.size(), command);
      return block + std::string(14, '\0');
    }
    block[266] = char(command.size() >> 8);
    block[267] = char(command.size() & 0xFF);
    return block + command + std::string(14, '\0');
  }
  static std::string TypedWithoutLength() {
    std::string block = MessageBlock("odoc", 2, true, "x");
    // The text is one byte long, so clearing the low byte makes the whole length 0 while the flag
    // for a typed text stays set.
    block[19] = 0;
    return block;
  }
  ErrorNumber SendMessage(const std::string& block) {
    Step(57, 0, "", block);
    // Storing the step may log lines too, so the log is cleared after Step and right before the
    // step is performed.
    fakes::Log().clear();
    return Perform();
  }
  // Does not clear the log, unlike SendMessage. The DDE tests compare the calls of several steps
  // in a row and clear it where they need to.
  ErrorNumber SendDde(const std::string& block) {
    Step(64, 0, "", block);
    return Perform();
  }
};

// The event chooses the verb, "odoc" for open and "pdoc" for print. The last number logged is 9
// when the program comes to the front and 7 when it stays behind. A field text that begins with a
// blank names no program and gives 3 without a call to the shell.
TEST_F(OutsideStepTest, SendMessageHandsTheShellWhatTheStepNames) {
  struct {
    const char* what;
    std::string block;  // empty: nothing stored
    std::string fieldText;
    ErrorNumber result;
    std::string shell;  // the call, empty: none
  } cases[] = {
      {"nothing stored", "", "", kStepDataMissing, ""},
      {"another event", std::string("aevtquit") + std::string(14, '\0'), "", kStepUnavailable, ""},
      {"a typed command", MessageBlock("odoc", 2, true, "notepad readme.txt"), "", 0,
       "ShellExecute open|notepad|readme.txt|.|9"},
      {"printed behind", MessageBlock("pdoc", 2, false, "report.txt"), "", 0,
       "ShellExecute print|report.txt||.|7"},
      {"an empty typed text is the step's file, here none", MessageBlock("odoc", 2, true, ""), "",
       100, ""},
      {"a typed text of length 0", TypedWithoutLength(), "", kStepDataMissing, ""},
      {"a field's command", MessageBlock("odoc", 1, true, FieldKey(1)),
       "\"C:\\My Apps\\p.exe\" notes.txt", 0,
       "ShellExecute open|C:\\My Apps\\p.exe|notes.txt|C:\\My Apps|9"},
      {"a field naming nothing", MessageBlock("odoc", 1, true, FieldKey(1)), " x", kStepUnavailable, ""},
      {"a missing field", MessageBlock("odoc", 1, true, FieldKey(40)), "", kStepFieldMissing, ""},
      {"a command longer than the block", MessageBlock("odoc", 2, true, "calc").substr(0, 22), "",
       kStepDataMissing, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the step in each row, so a row that names field 1 never sees the text of an
    // earlier one.
    Set(file.recordCursor, Ref(1), c.fieldText);
    if (c.block.empty()) {
      Step(57, 0, "", "x", false);
      fakes::Log().clear();
      EXPECT_EQ(Perform(), c.result);
    } else {
      EXPECT_EQ(SendMessage(c.block), c.result);
    }
    EXPECT_EQ(LogOf("ShellExecute"),
              c.shell.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shell});
  }
}

TEST_F(OutsideStepTest, SendMessageOfTheStepsFile) {
  // No file at all: 100 with "<unknown>", nothing started.
  EXPECT_EQ(SendMessage(MessageBlock("odoc", 0, true, "")), 100);
  EXPECT_TRUE(LogOf("ShellExecute").empty());
  EXPECT_EQ(fakes::ParamText0(), "<unknown>");
  // A file that exists is passed quoted, so that its spaces are no parameters.
  const char* name = "send message target.txt";
  std::FILE* f = std::fopen(name, "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  PathToFileSpec(name, ScriptEngine.currentStep.file);
  // Kept in a copy because Step clears the current step and its file with it. The file is put back
  // after each call.
  const FileSpec spec = ScriptEngine.currentStep.file;
  Step(57, 0, "", MessageBlock("odoc", 0, true, ""));
  ScriptEngine.currentStep.file = spec;
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(LogOf("ShellExecute"),
            (std::vector<std::string>{"ShellExecute open|send message target.txt||.|9"}));
  std::remove(name);
  // Gone: its stored name is split as typed; the shell cannot find it: 100 with its title.
  outsidefakes::SetShellResult(2);
  Step(57, 0, "", MessageBlock("odoc", 0, true, ""));
  ScriptEngine.currentStep.file = spec;
  fakes::Log().clear();
  EXPECT_EQ(Perform(), 100);
  EXPECT_EQ(LogOf("ShellExecute"),
            (std::vector<std::string>{"ShellExecute open|send|message target.txt|.|9"}));
  EXPECT_EQ(fakes::ParamText0(), name);
  // Any other failure of the shell: 3.
  outsidefakes::SetShellResult(5);
  EXPECT_EQ(SendMessage(MessageBlock("odoc", 2, true, "x")), kStepUnavailable);
}

// A conversation is kept from step to step while service and topic are the same, compared without
// regard to case. That is why the second step executes without connecting. The carriage return
// between the commands is dropped, so "[open]" and "[calc]" are sent as one text.
TEST_F(OutsideStepTest, OneConversationWhileServiceAndTopicStay) {
  outsidefakes::DdeServers() = {"Sheets|Budget"};
  fakes::Log().clear();
  EXPECT_EQ(SendDde(DdeBlock(1, "Sheets", 2, "Budget", 1, "[open]\r[calc]")), kNoError);
  EXPECT_EQ(SendDde(DdeBlock(1, "SHEETS", 2, "budget", 1, "[save]")), kNoError);
  EXPECT_EQ(LogOf("Dde"), (std::vector<std::string>{
                              "DdeInitialize", "DdeConnect Sheets|Budget",
                              "DdeExecute [open][calc]|10000", "DdeExecute [save]|10000"}));
  // Another topic ends the conversation first; a server that will not talk: 3, ended.
  fakes::Log().clear();
  // No server answers for this topic. The old conversation is closed before the new one is tried,
  // and after the failure nothing is left open.
  EXPECT_EQ(SendDde(DdeBlock(1, "Sheets", 2, "Other", 1, "[x]")), kStepUnavailable);
  EXPECT_EQ(LogOf("Dde"), (std::vector<std::string>{"DdeDisconnect", "DdeUninitialize",
                                                     "DdeInitialize", "DdeConnect Sheets|Other",
                                                     "DdeUninitialize"}));
  // The service and command from fields; a dropped conversation is connected anew.
  Set(file.recordCursor, Ref(1), "Sheets");
  Set(file.recordCursor, Ref(6), "[from field]");
  EXPECT_EQ(SendDde(DdeBlock(0, FieldKey(1), 2, "Budget", 0, FieldKey(6))), kNoError);
  // The other side has gone, so the next step must not send a disconnect. It only releases DDE and
  // then connects again, though service and topic have not changed.
  outsidefakes::DropDdeConversation();
  fakes::Log().clear();
  EXPECT_EQ(SendDde(DdeBlock(0, FieldKey(1), 2, "Budget", 0, FieldKey(6))), kNoError);
  EXPECT_EQ(LogOf("Dde"), (std::vector<std::string>{"DdeUninitialize", "DdeInitialize",
                                                     "DdeConnect Sheets|Budget",
                                                     "DdeExecute [from field]|10000"}));
  // The script's halt ends it.
  fakes::Log().clear();
  // Halting has an effect on a running script, so the engine is first marked as running one.
  ScriptEngine.running = 1;
  HaltScript();
  EXPECT_EQ(LogOf("Dde"), (std::vector<std::string>{"DdeDisconnect", "DdeUninitialize"}));
}

// Each block lacks something that is needed before a command can be sent, and all of them give 3.
// A cut to 269 bytes leaves one byte of a command whose length says 3. A block that cannot be
// loaded at all gives 5 instead.
TEST_F(OutsideStepTest, DdeStepsThatCannotTalk) {
  outsidefakes::DdeServers() = {"Sheets|Budget"};
  struct {
    const char* what;
    std::string block;
  } cases[] = {
      {"an empty service", DdeBlock(1, "", 2, "Budget", 1, "[x]")},
      {"a topic file that is gone", DdeBlock(1, "Sheets", 1, "", 1, "[x]")},
      {"a missing service field", DdeBlock(0, FieldKey(40), 2, "Budget", 1, "[x]")},
      {"an empty command", DdeBlock(1, "Sheets", 2, "Budget", 1, "")},
      {"a command of CRs alone", DdeBlock(1, "Sheets", 2, "Budget", 1, "\r\r")},
      {"a command longer than the block", DdeBlock(1, "Sheets", 2, "Budget", 1, "[x]").substr(0, 269)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::Log().clear();
    EXPECT_EQ(SendDde(c.block), kStepUnavailable);
    EXPECT_TRUE(LogOf("DdeExecute").empty());
  }
  Step(64, 0, "", "x", false);
  EXPECT_EQ(Perform(), kStepDataMissing);
}

// The count goes by the semicolons and includes blank entries, but a final semicolon opens no
// further one. Splitting drops the blank entries and trims the others. The count can therefore be
// larger: "a;;b" counts 3 and gives 2 addresses.
TEST(MailAddresses, CountedAndSplit) {
  struct {
    std::string text;
    int32_t count;
    std::vector<std::string> addresses;
  } cases[] = {
      {"", 0, {}},
      {"Ann", 1, {"Ann"}},
      {"Ann;Bob;", 2, {"Ann", "Bob"}},
      {" ;Bob", 2, {"Bob"}},
      {"Ann; \tBob", 2, {"Ann", "Bob"}},
      {"a;;b", 3, {"a", "b"}},
      {";", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CountAddresses(c.text), c.count);
    EXPECT_EQ(SplitAddresses(c.text), c.addresses);
  }
}

// A mail block: To, CC and Subject each a kind, a field key and a text; then the message's
// key, its length (0xFFFF: the field's value) and its text.
std::string MailBlock(const std::string& to, const std::string& cc, const std::string& subject,
                      const std::string& message, const std::string& messageField = "") {
  // Three parts of 274 bytes begin at 0, 274 and 548. In each, the kind is at 0, the field key at
  // 2, the text's length at 18 and the text at 19. The message's key is at 828, its length at 844,
  // and its text starts at 846.
  std::string block(846, '\0');
  const std::string* parts[] = {&to, &cc, &subject};
  for (int i = 0; i < 3; ++i) {
    const std::string& p = *parts[i];
    // The prefix "field:" is a convention of this helper only. What follows it is stored as a
    // field key, and the kind byte is set to 1.
    if (p.rfind("field:", 0) == 0) {
      block[size_t(i) * 274] = 1;
      const std::string key = p.substr(6);
      block.replace(size_t(i) * 274 + 2, key.size(), key);
    } else {
      block[size_t(i) * 274 + 18] = char(p.size());
      block.replace(size_t(i) * 274 + 19, p.size(), p);
    }
  }
  if (!messageField.empty()) {
    block.replace(828, messageField.size(), messageField);
    block[844] = block[845] = char(0xFF);
    return block + std::string(2, '\0');
  }
  block[844] = char(message.size() >> 8);
  block[845] = char(message.size() & 0xFF);
  return block + message + std::string(2, '\0');
}

// The logged line holds the mail system, subject, message, recipients, the attachment's path and
// name, and whether the dialog is shown. Recipients are marked 1 for To and 2 for CC, and "(nil)"
// is a part not given. The success beep is expected only where a mail really went out.
TEST_F(OutsideStepTest, SendMailHandsTheMailSystemItsParts) {
  // No mail system: 3, nothing sent.
  Step(63, 0, "", MailBlock("Ann", "", "Hi", "Text"));
  EXPECT_EQ(Perform(), kStepUnavailable);
  EXPECT_TRUE(LogOf("SendMail").empty());
  struct {
    const char* what;
    int16_t system;
    int32_t outcome;
    uint32_t options;
    std::string block;
    ErrorNumber result;
    std::string mail;  // empty: none sent
    bool beep;
  } cases[] = {
      {"texts", 1, 0, 0, MailBlock("Ann;Bob;", "Cy", "Hi", "Line 1\rLine 2"), 0,
       "SendMail 1 Hi|Line 1\rLine 2|1:Ann;1:Bob;2:Cy|(nil)|(nil)|1", true},
      {"the message of a field, To of another", 2, 0, 1u << 5,
       MailBlock("field:" + FieldKey(6), "", "", "", FieldKey(1)), 0,
       "SendMail 2 (nil)|From a field|1:Dee|(nil)|(nil)|0", true},
      {"no recipients without a dialog", 1, 0, 1u << 5, MailBlock("", "", "Hi", "x"), 0, "", false},
      {"no recipients with the dialog", 1, 0, 0, MailBlock("", "", "Hi", "x"), 0,
       "SendMail 1 Hi|x||(nil)|(nil)|1", true},
      {"cancelled in MAPI", 1, 1, 0, MailBlock("Ann", "", "", ""), kCancelled,
       "SendMail 1 (nil)|(nil)|1:Ann|(nil)|(nil)|1", false},
      {"cancelled in SMI", 2, 131, 0, MailBlock("Ann", "", "", ""), kCancelled,
       "SendMail 2 (nil)|(nil)|1:Ann|(nil)|(nil)|1", false},
      {"another failure is ignored", 1, 131, 0, MailBlock("Ann", "", "", ""), 0,
       "SendMail 1 (nil)|(nil)|1:Ann|(nil)|(nil)|1", false},
      {"a message longer than its block", 1, 0, 0, MailBlock("Ann", "", "", "xyz").substr(0, 847),
       kStepDataMissing, "", false},
      {"a block cut short", 1, 0, 0, std::string(300, '\0'), kStepDataMissing, "", false},
  };
  // Field 1 serves as the message and field 6 as the recipient in the row that takes both from
  // fields.
  Set(file.recordCursor, Ref(1), "From a field");
  Set(file.recordCursor, Ref(6), "Dee");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The meaning of the outcome depends on the system: 1 from system 1 and 131 from system 2 mean
    // cancelled. 131 from system 1 is some other failure, which the step does not report, though
    // the beep stays away.
    outsidefakes::SetMailSystem(c.system, c.outcome);
    Step(63, c.options, "", c.block);
    fakes::Log().clear();
    EXPECT_EQ(Perform(), c.result);
    EXPECT_EQ(LogOf("SendMail"),
              c.mail.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mail});
    EXPECT_EQ(Logged("MailSentBeep"), c.beep);
  }
  // The step's file is attached by its path and name.
  outsidefakes::SetMailSystem(1, 0);
  Step(63, 0, "", MailBlock("Ann", "", "", ""));
  // Set after Step, which clears the file of the step.
  PathToFileSpec("report.txt", ScriptEngine.currentStep.file);
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(LogOf("SendMail"), (std::vector<std::string>{
                                   "SendMail 1 (nil)|(nil)|1:Ann|report.txt|report.txt|1"}));
}

// Letters become the digits of a telephone keypad without regard to case, except Q and Z, which
// stay. Digits, star, hash and comma are kept and other characters dropped. In "12\rATH0\n" the
// line ends go and ATH becomes 284, which gives 122840. The result is cut to 255 characters.
TEST(PhoneNumbers, LettersBecomeKeypadDigits) {
  struct {
    std::string text, number;
  } cases[] = {
      {"AB-C", "222"},
      {"AQZ", "2QZ"},
      {"abc", "222"},
      {"(555) 123-4567", "5551234567"},
      {"1-800-FLOWERS", "18003569377"},
      {"*67,#9", "*67,#9"},
      // A line end would start a modem command of its own.
      {"12\rATH0\n", "122840"},
      {std::string(300, '5'), std::string(255, '5')},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizePhoneNumber(c.text), c.number) << c.text;
}

// Stores a length-prefixed string. The length is one byte, so the text may have at most 255
// characters, and the caller provides the room.
void PutStr(unsigned char* out, const std::string& s) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}

// A pair replaces its remove text at the start of the number by its insert text. Longer remove
// texts are tried first, and among equal ones the later pair. Only one pair is applied: "125" with
// 12 removed becomes "5" and does not get the "9," of the empty pair as well. The append text is
// added afterwards.
TEST(PhoneNumbers, TheFirstMatchingPairOfTheLocation) {
  auto location = [](std::vector<std::pair<std::string, std::string>> pairs,
                     const std::string& append) {
    // Starts all zero, so the pairs a row does not give have empty texts and change nothing.
    DialingLocation l{};
    for (size_t i = 0; i < pairs.size(); ++i) {
      PutStr(l.remove[i], pairs[i].first);
      PutStr(l.insert[i], pairs[i].second);
    }
    PutStr(l.append, append);
    return l;
  };
  struct {
    const char* what;
    DialingLocation location;
    std::string number, dialled;
  } cases[] = {
      {"the longer remove first", location({{"12", ""}, {"1", "8"}}, ""), "125", "5"},
      {"the shorter one", location({{"12", ""}, {"1", "8"}}, ""), "135", "835"},
      {"an empty remove sorts last", location({{"", "9,"}, {"12", ""}}, ""), "555", "9,555"},
      {"only the first match", location({{"", "9,"}, {"12", ""}}, ""), "125", "5"},
      {"a later pair of the same length first", location({{"1", "7"}, {"1", "8"}}, ""), "15", "85"},
      {"a remove longer than the number", location({{"1234", "0"}}, ""), "123", "123"},
      {"no pair, the append", location({}, "#"), "42", "42#"},
      {"the texts are numbers too", location({{"1-A", "(9)"}}, ""), "125", "95"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplyDialingPreferences(c.number, c.location), c.dialled);
  }
}

// A Dial Phone block: the field key, the typed number, from the field, with the preferences.
std::string DialBlock(const std::string& key, const std::string& number, bool fromField,
                      bool preferences) {
  // The key is at 0, the number's length at 16 and its text from 17. A number of 255 characters
  // ends exactly before the two flags at 272 and 273.
  std::string block(274, '\0');
  block.replace(0, key.size(), key);
  block[16] = char(number.size());
  block.replace(17, number.size(), number);
  block[272] = char(fromField);
  block[273] = char(preferences);
  return block;
}

TEST_F(OutsideStepTest, DialPhoneWritesTheModemsCommands) {
  constexpr uint32_t kNoDialog = 1u << 5;
  // Each reading of the clock moves it on by 60 ticks, one second. The 60-second countdown thus
  // runs through without any real waiting.
  scriptfakes::SetTicksPerReading(60);
  Step(65, kNoDialog, "", DialBlock("", "555-1234", false, false));
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_EQ(LogOf("OpenSerialPort"), (std::vector<std::string>{"OpenSerialPort COM1 2400"}));
  EXPECT_EQ(LogOf("WriteSerialPort"),
            (std::vector<std::string>{"WriteSerialPort ATQ0V1E1S0=0DT5551234\r",
                                      "WriteSerialPort +++ATH\r"}));
  EXPECT_TRUE(Logged("CloseSerialPort"));
  // The countdown: 1591 shown with 60 seconds, redrawn at every fifth second left.
  EXPECT_TRUE(Logged("GetNewDialog 1591 0"));
  const auto redraws = LogOf("ParamTextRedraw");
  // The seconds 55, 50 and so on down to 5 make eleven redraws. The 60 is the text the dialog
  // opens with, and 0 is not drawn.
  ASSERT_EQ(redraws.size(), 11u);
  EXPECT_EQ(redraws.front(), "ParamTextRedraw 55|||");
  EXPECT_EQ(redraws.back(), "ParamTextRedraw 5|||");
  // Hang Up Now ends it at once.
  fakes::Log().clear();
  // A queued hit on item 1 is the Hang Up Now button. The step is still in the engine and its
  // block in the store, so Perform can be called again without a new Step.
  fakes::StepHits().push_back(1);
  EXPECT_EQ(Perform(), kNoError);
  EXPECT_TRUE(LogOf("ParamTextRedraw").empty());
  // The hang-up command is written even when the countdown is cut short, so there are still two
  // writes.
  EXPECT_EQ(LogOf("WriteSerialPort").size(), 2u);
  // A field's number; a missing field is the error and an empty number is dialled.
  fakes::StepHits().push_back(1);
  Set(file.recordCursor, Ref(1), "555-FOOD");
  Step(65, kNoDialog, "", DialBlock(FieldKey(1), "", true, false));
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  // The letters of FOOD become 3663 on the keypad and the hyphen is dropped, which gives 5553663.
  EXPECT_EQ(LogOf("WriteSerialPort").front(), "WriteSerialPort ATQ0V1E1S0=0DT5553663\r");
  fakes::StepHits().push_back(1);
  Step(65, kNoDialog, "", DialBlock(FieldKey(40), "", true, false));
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kStepFieldMissing);
  EXPECT_EQ(LogOf("WriteSerialPort").front(), "WriteSerialPort ATQ0V1E1S0=0DT\r");
  // The dialing preferences of the current location.
  fakes::StepHits().push_back(1);
  // The literal is split because "\x011" would be read as a single hexadecimal escape. The bytes
  // are the length 1 and the digit.
  std::memcpy(stepfakes::Dialing().remove[0], "\x01" "1", 2);
  std::memcpy(stepfakes::Dialing().insert[0], "\x01" "8", 2);
  std::memcpy(stepfakes::Dialing().append, "\x01#", 2);
  Step(65, kNoDialog, "", DialBlock("", "135", false, true));
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  // 135 begins with 1, which is replaced by 8, and the append text follows: 835#.
  EXPECT_EQ(LogOf("WriteSerialPort").front(), "WriteSerialPort ATQ0V1E1S0=0DT835#\r");
  // Nothing stored: 5, nothing dialled.
  Step(65, kNoDialog, "", "x", false);
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kStepDataMissing);
  EXPECT_TRUE(LogOf("OpenSerialPort").empty());
}

// Without the no-dialog option the number is shown for approval first. The same stored step is
// performed three times: cancelled in a script, cancelled from a button, and accepted with another
// number.
TEST_F(OutsideStepTest, DialPhoneAsksFirstUnlessToldNot) {
  // Cancel in a running script: 1 and nothing dialled.
  ScriptEngine.running = 1;
  fakes::ModalItems().push_back(2);
  Step(65, 0, "", DialBlock("", "123", false, false));
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kCancelled);
  EXPECT_TRUE(Logged("GetNewDialog 5502 0"));
  EXPECT_TRUE(LogOf("OpenSerialPort").empty());
  ScriptEngine.running = 0;
  // From a button, Cancel is no error.
  fakes::ModalItems().push_back(2);
  EXPECT_EQ(Perform(), kNoError);
  // The number the user leaves in the dialog is dialled, the choice of the field enabled.
  fakes::StepHits().push_back(1);
  // Plays the user who types over the number in item 7 before clicking item 1. The modem must then
  // get 777 and not the stored 123.
  fakes::ModalDialogHook() = [](int16_t item) {
    if (item == 1) fakes::ItemTexts()[7] = "777";
  };
  fakes::ModalItems().push_back(1);
  fakes::Log().clear();
  EXPECT_EQ(Perform(), kNoError);
  // Removed before the checks, so the hook cannot change the dialog of a later test.
  fakes::ModalDialogHook() = nullptr;
  EXPECT_TRUE(Logged("SetDialogItemText 7 123"));
  EXPECT_TRUE(Logged("EnableDItem 7 1"));
  EXPECT_TRUE(Logged("EnableDItem 5 0"));
  EXPECT_EQ(LogOf("WriteSerialPort").front(), "WriteSerialPort ATQ0V1E1S0=0DT777\r");
}

}  // namespace
