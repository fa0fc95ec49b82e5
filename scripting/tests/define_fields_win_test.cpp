// Under Wine, in-process: Define Fields (dialog 6000 of the built resource library) over a
// real store inside a real structure change, driven by messages while its modal loop runs,
// with the storage, global and summary option dialogs it and Entry Options open; what was
// stored is read back after. The calculation and entry option dialogs are fakes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "define_fields.h"
#include "dialog_records.h"
#include "dialog_test_file.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "field_dialog_fakes.h"
#include "field_list_builders.h"
#include "field_option_dialogs.h"
#include "field_validation.h"
#include "file_record.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_window.h"
#include "open_file_dialog.h"
#include "password_records.h"
#include "structure_catalog.h"

// The window side of the command: the test has no document window.
void InvalidateWindowContent(FileRecord*) {}
void UpdateScrollRanges(FileRecord*, const int16_t*, const int32_t*) {}
void ResetPreviewPages(FileRecord*) {}
// Define Relationships' file button is not pressed here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

using Step = std::function<void(HWND dialog)>;
// Steps by the caption's start of the dialog they drive: "Define Fields", "Options for
// Summary", "Options for Global", "Storage Options".
std::map<std::string, std::vector<Step>> gSteps;
// The index of the next step for each caption prefix. It lasts for the whole run, so a dialog that
// opens a second time goes on where the first left off.
std::map<std::string, size_t> gNext;
std::vector<std::string> gAlerts;  // the message of each alert answered
int gQuestionAnswer = 2;           // 6002 .. 6004: 2 proceeds, 1 cancels
int gSaveFirstAnswer = 3;          // 8001: 1 Save, 2 Cancel, 3 Don't Save

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// A Pascal string: "Name" becomes a byte 4 followed by the four letters. The single length byte
// limits it to 255 characters.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
// Points into s, so the result is good only while that string lives; a temporary passed at a call
// lasts until the full expression ends.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The click is queued, so its effect, or an alert it raises, comes after this call has returned.
// Steps that look at the result therefore stand at least one tick later.
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}
// A click on a radio button or check box: the dialog manager turns it as it hears of it.
void Click(HWND dialog, int item) { Press(dialog, item); }
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  // Sent and not posted, so the dialog has handled the new text before Type returns.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}
// A pop-up's choice as the user makes it.
void Choose(HWND dialog, int item, int16_t value) {
  HWND popup = GetDlgItem(dialog, item);
  // The value and the mark of a user's choice are set before the notice, so that both are in place
  // when the dialog handles it.
  SetPopupItemValue(int16_t(item), value);
  FindItemRecord(dialog, int16_t(item))->popup.chosenByUser = 1;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELCHANGE), LPARAM(popup));
}
std::string ItemText(HWND dialog, int item) {
  char text[300] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}
bool Enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)); }
bool Visible(HWND dialog, int item) { return IsWindowVisible(GetDlgItem(dialog, item)); }
int DefaultButton(HWND dialog) { return LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)); }

ListHandle ListOf(HWND dialog, int item) { return ListOfItemWindow(GetDlgItem(dialog, item)); }
// A click on a row of a list item (its body, right of the handle column).
void ClickRow(HWND dialog, int item, int32_t row) {
  HWND window = GetDlgItem(dialog, item);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  // RowOf returns -1 for a name that is not in the list; the test fails here instead of clicking
  // above the rows.
  ASSERT_GE(row, 0);
  ListRecord* r = ListPtr(list);
  // The middle of the row, counted from the top visible one: with bounds.top 0, a row height of
  // 16, top row 1 and row 3, it is 32 + 8 = 40. Nothing is scrolled here, so the row must already
  // be in view.
  LPARAM at = MAKELPARAM(60, r->bounds.top + r->rowHeight * (row - ListTopRow(list)) +
                                 r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}
// The selected row moved by the keyboard move, as a drag ends.
void MoveSelectedRow(HWND dialog, int32_t step) {
  // Item 7 is the field list. A step of -1 moves the selected row up by one.
  HWND window = GetDlgItem(dialog, 7);
  ListHandle list = ListOfItemWindow(window);
  ListMoveStep(list, step);
  ListEndMove(list);
  // The move was made on the list directly, so the dialog is told of it by a posted notice.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(7, 0), LPARAM(window));
}

BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) *reinterpret_cast<std::string*>(into) += std::string(text) + "|";
  return TRUE;
}

// Plays the user on each timer tick, for the current dialog. A caption that starts with a key of
// gSteps gets that key's next step, or item 2 once its steps are used up, so a run can end by
// itself. A dialog with another caption is treated as an alert: its texts go to gAlerts and it is
// answered from the two answer variables, which steps may change as they go.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[120] = "";
  GetWindowTextA(d, title, sizeof title);
  for (auto& [prefix, steps] : gSteps) {
    if (std::strncmp(title, prefix.c_str(), prefix.size()) != 0) continue;
    size_t& next = gNext[prefix];
    if (next < steps.size()) {
      // next is advanced before the step starts, so a tick that arrives while the step is still at
      // work does not repeat it.
      steps[next++](d);
    } else {
      // Out of steps: a dialog left up is cancelled (Define Fields: Done).
      Press(d, 2);
    }
    return;
  }
  std::string shown;
  EnumChildWindows(d, AddChildText, LPARAM(&shown));
  gAlerts.push_back(shown);
  // The save question is recognised by its text. For the rest, the presence of item 2 tells a
  // question, answered with gQuestionAnswer, from a plain message, which gets item 1.
  if (shown.find("Save changes to") != std::string::npos)
    Press(d, gSaveFirstAnswer);
  else
    Press(d, GetDlgItem(d, 2) ? gQuestionAnswer : 1);
}

// Opens a real store for each test and resets the step tables, the answers and the fakes, which
// are globals and would otherwise carry over from the test before.
class DefineFieldsTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    InitKindKeys();
    DbStartEngine();
    path_ = "define_fields_test.db";
    OpenDialogTestFile(path_, &number_, &file_);
    // A fatal assertion inside a helper ends the helper alone, so SetUp has to ask for it before
    // it uses file_.
    if (HasFatalFailure()) return;
    SetCurrentPrivilegeWord(&file_, kFullAccess);
    ASSERT_TRUE(EnsureDefinitionClasses(&file_));
    // Starts from creation order; the order tests then look for the change of this value to
    // by-name or custom.
    file_.fieldView = kFieldViewCreation;
    gSteps.clear();
    gNext.clear();
    gAlerts.clear();
    gQuestionAnswer = 2;
    gSaveFirstAnswer = 3;
    fakes::FieldDialogs() = fakes::FieldDialogAnswers{};
  }
  void TearDown() override { CloseDialogTestFile(path_, number_); }

  void Run(std::vector<Step> steps, std::map<std::string, std::vector<Step>> others = {}) {
    // The other dialogs' steps replace the whole table of the previous run, so the Define Fields
    // entry has to be added after this.
    gSteps = std::move(others);
    gSteps["Define Fields"] = std::move(steps);
    gNext.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    DefineFields(&file_);
    KillTimer(nullptr, timer);
  }
  // A dialog of its own (no Define Fields around it).
  void RunAlone(const std::string& prefix, std::vector<Step> steps, const std::function<void()>& open) {
    // With one prefix in the table, dialogs with other captions that open during the run are
    // recorded and answered as alerts.
    gSteps.clear();
    gSteps[prefix] = std::move(steps);
    gNext.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    open();
    KillTimer(nullptr, timer);
  }
  // The key of the field of that name; empty when there is none.
  std::string Key(const std::string& name) {
    Str255 folded;
    std::string n = P(name);
    std::memcpy(folded, n.data(), n.size());
    unsigned char key[256];
    // The name is normalised in place and the result looked up; a name that cannot be normalised
    // counts as not found.
    if (!NormaliseFieldName(folded) || !LookupFieldNameKey(file_.settingsStore, folded, key)) return "";
    // The length byte is kept, so the string can go back through U as a key. A comparison with the
    // output of Text needs substr(1).
    return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
  }
  FieldDefinition Definition(const std::string& name) {
    // A missing field is reported as a failure and yields a zeroed definition, so the caller can
    // go on comparing.
    FieldDefinition d{};
    std::string key = Key(name);
    EXPECT_FALSE(key.empty()) << name;
    if (!key.empty()) ReadFieldDefinition(&file_, U(key), &d);
    return d;
  }
  std::string StoredName(const std::string& key) {
    Str255 name;
    GetFieldName(&file_, U(key), name);
    return Text(name);
  }
  // The names of the dialog's rows, in list order.
  static std::vector<std::string> RowNames(HWND d, FileRecord* file) {
    std::vector<std::string> names;
    ListHandle list = ListOf(d, 7);
    for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
      // The rows hold keys, not names, so each one is turned into a name through the file.
      Str255 key, name;
      ListGetRowText(list, row, key);
      GetFieldName(file, key, name);
      names.push_back(Text(name));
    }
    return names;
  }
  static int32_t RowOf(HWND d, FileRecord* file, const std::string& name) {
    std::vector<std::string> names = RowNames(d, file);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return int32_t(i);
    return -1;
  }
  // Steps that create a field of the type choice (radio item 10..17).
  static std::vector<Step> Create(const std::string& name, int choice) {
    // The lambda copies name and choice, because the steps run after Create has returned. Pressing
    // item 1 is a second step, so that the dialog has handled the posted click on the type before
    // the field is created.
    return {[name, choice](HWND d) {
              Type(d, 9, name);
              Click(d, choice);
            },
            [](HWND d) { Press(d, 1); }};
  }
  static std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // A field made without the dialog's help, for the option dialogs' own tests.
  std::string MakeField(const std::string& name, uint8_t kind, uint8_t type, uint16_t validation = 0) {
    // Made outside Define Fields, the field needs its own structure change around the creation.
    EXPECT_TRUE(BeginStructureChange(&file_));
    unsigned char key[16] = {0};
    std::string n = P(name);
    FieldDraft draft;
    OpenFieldDraft(&file_, key, &draft);
    // The draft is pointed at the local key and name, so both must outlive it. The key starts
    // empty and is read back after CreateField as the key of the new field.
    draft.fieldKey = key;
    draft.fieldName = reinterpret_cast<unsigned char*>(n.data());
    draft.definition.kind = kind;
    draft.definition.type = type;
    draft.definition.validation = validation;
    LoadFieldDraftFormula(true, &draft);
    CreateField(&draft);
    DisposeFieldDraft(&draft);
    EndStructureChange(&file_);
    return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
  }

  std::string path_;
  FileNumber number_ = kNoFileNumber;
  FileRecord file_{};
};

TEST_F(DefineFieldsTest, CreatesAFieldOfEachKind) {
  struct Case {
    std::string name;
    int choice;
    uint8_t kind, type;
  };
  // For the first five the type is the item number less 9: Name is 10 - 9 = 1 and Photo 14 - 9 =
  // 5.
  const std::vector<Case> cases = {
      {"Name", 10, kFieldKindStored, 1},    {"Amount", 11, kFieldKindStored, 2},
      {"Born", 12, kFieldKindStored, 3},    {"Alarm", 13, kFieldKindStored, 4},
      {"Photo", 14, kFieldKindStored, 5},   {"Total", 15, kFieldKindStoredCalculation, 2},
      {"Count", 16, kFieldKindSummary, 0},  {"Note", 17, kFieldKindGlobal, 2},
  };
  std::vector<std::vector<Step>> parts;
  for (const Case& c : cases) parts.push_back(Create(c.name, c.choice));
  std::string countShown;
  // Added behind the creations, so the text it reads counts all eight fields.
  parts.push_back({[&](HWND d) { countShown = ItemText(d, 33); }});
  std::map<std::string, std::vector<Step>> others;
  // The summary counts the first field chosen for a total (Amount); the global field keeps
  // the remembered type.
  others["Options for Summary"] = {[](HWND d) { Click(d, 5); }, [](HWND d) { Press(d, 1); }};
  others["Options for Global"] = {[](HWND d) { Press(d, 1); }};
  Run(Join(parts), others);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldDefinition d = Definition(c.name);
    EXPECT_EQ(d.kind, c.kind);
    // The type of the summary is not compared, so the 0 in its case is no expected value.
    if (c.kind != kFieldKindSummary) EXPECT_EQ(d.type, c.type);
  }
  // The one call comes from Total; the summary and global fields go through their real dialogs.
  EXPECT_EQ(fakes::FieldDialogs().specifyCalculationCalls, 1);
  EXPECT_EQ(fakes::FieldDialogs().entryOptionsCalls, 0);  // data fields open no dialog
  SummaryOptions summary{};
  ASSERT_TRUE(GetSummaryOptions(&file_, U(Key("Count")), false, &summary));
  EXPECT_EQ(summary.kind, 3);
  // Text drops the length byte of the stored key, so it is cut from the looked-up key as well.
  EXPECT_EQ(Text(summary.summarisedField), Key("Amount").substr(1));
  EXPECT_EQ(countShown, "8 field(s)");
  EXPECT_TRUE(gAlerts.empty());
}

TEST_F(DefineFieldsTest, BadNamesAndCancelledOptionsMakeNoField) {
  fakes::FieldDialogs().acceptCalculation = false;
  gQuestionAnswer = 1;  // do not proceed
  // Six attempts, of which one makes a field. The long name, the blank one, the declined "a::b"
  // and the duplicate "fine" raise an alert apiece, while "Sum" ends silently because the fake
  // calculation dialog is cancelled. With the question at Done that makes 4 + 1 = 5.
  Run(Join({Create(std::string(61, 'x'), 10), Create("   ", 10), Create("a::b", 10),
            Create("Sum", 15), Create("Fine", 10), Create("fine", 11)}));
  // The name item itself refuses a 61st character; Done then asks about the edited "fine".
  ASSERT_EQ(gAlerts.size(), 5u) << ::testing::PrintToString(gAlerts);
  EXPECT_NE(gAlerts[0].find("cannot exceed 60 characters"), std::string::npos) << gAlerts[0];
  EXPECT_NE(gAlerts[1].find("between 1 and 60 characters"), std::string::npos) << gAlerts[1];
  EXPECT_NE(gAlerts[2].find("Proceed anyway?"), std::string::npos) << gAlerts[2];
  EXPECT_NE(gAlerts[3].find("is not unique"), std::string::npos) << gAlerts[3];
  EXPECT_NE(gAlerts[4].find("Save changes to \"Fine\" first?"), std::string::npos) << gAlerts[4];
  EXPECT_EQ(Key("a::b"), "");
  EXPECT_EQ(Key("Sum"), "");
  EXPECT_NE(Key("Fine"), "");
}

TEST_F(DefineFieldsTest, RenamingAndTheDefaultButton) {
  std::vector<int> defaults;
  std::vector<bool> saveEnabled;
  // The checks stand one step behind the edits they judge. The default button is read for the
  // untouched row and for "NAME", the state of Save for "City", which is taken, and for "Full
  // Name", which is free and then saved.
  Run(Join({Create("Name", 10), Create("City", 10),
            {[&](HWND d) { ClickRow(d, 7, RowOf(d, &file_, "Name")); },
             [&](HWND d) {
               defaults.push_back(DefaultButton(d));  // nothing changed: Options
               Type(d, 9, "NAME");
             },
             [&](HWND d) {
               defaults.push_back(DefaultButton(d));  // letter case only: Save
               Type(d, 9, "City");
             },
             [&](HWND d) {
               saveEnabled.push_back(Enabled(d, 5));  // another field's name
               Type(d, 9, "Full Name");
             },
             [&](HWND d) {
               saveEnabled.push_back(Enabled(d, 5));
               Press(d, 5);
             }}}));
  EXPECT_EQ(defaults, (std::vector<int>{4, 5}));
  EXPECT_EQ(saveEnabled, (std::vector<bool>{false, true}));
  // A rename leaves nothing under the old name: the field is found by the new one alone.
  EXPECT_EQ(Key("Name"), "");
  EXPECT_NE(Key("Full Name"), "");
  EXPECT_EQ(StoredName(Key("Full Name")), "Full Name");
}

TEST_F(DefineFieldsTest, ChangingTheTypeAsksFirst) {
  // The answer is still 2 for the change to Number, which goes through. The step that chooses
  // Container sets it to 1 before Save is pressed, so that change is declined.
  Run(Join({Create("Notes", 10),
            {[](HWND d) { Click(d, 11); }, [](HWND d) { Press(d, 5); }},
            {[](HWND d) { gQuestionAnswer = 1; Click(d, 14); }, [](HWND d) { Press(d, 5); }}}));
  // The refused change stays in the editor: Done asks about it (and drops it).
  ASSERT_EQ(gAlerts.size(), 3u) << ::testing::PrintToString(gAlerts);
  EXPECT_NE(gAlerts[2].find("Save changes to"), std::string::npos) << gAlerts[2];
  EXPECT_NE(gAlerts[0].find("from Text to Number, Date, or Time"), std::string::npos) << gAlerts[0];
  EXPECT_NE(gAlerts[1].find("to or from a Container field"), std::string::npos) << gAlerts[1];
  FieldDefinition d = Definition("Notes");
  EXPECT_EQ(d.kind, kFieldKindStored);
  EXPECT_EQ(d.type, 2);  // the refused change to Container left it a Number
}

TEST_F(DefineFieldsTest, DuplicateAndDelete) {
  std::vector<std::string> before, after;
  std::string shownAfterDelete;
  // The rows are read one step after each press, since Press only posts. Deleting Second raises a
  // question, and the default answer 2 confirms it.
  Run(Join({Create("First", 10), Create("Second", 11),
            {[&](HWND d) { ClickRow(d, 7, RowOf(d, &file_, "First")); },
             [](HWND d) { Press(d, 6); },
             [&](HWND d) {
               before = RowNames(d, &file_);
               ClickRow(d, 7, RowOf(d, &file_, "Second"));
             },
             [](HWND d) { Press(d, 3); },
             [&](HWND d) {
               after = RowNames(d, &file_);
               shownAfterDelete = ItemText(d, 9);
             }}}));
  EXPECT_EQ(before, (std::vector<std::string>{"First", "Second", "First Copy"}));
  EXPECT_EQ(after, (std::vector<std::string>{"First", "First Copy"}));
  EXPECT_EQ(shownAfterDelete, "First Copy");  // the row after the deleted one
  EXPECT_EQ(Definition("First Copy").type, 1);
  EXPECT_EQ(Key("Second"), "");
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Permanently delete this field"), std::string::npos);
}

TEST_F(DefineFieldsTest, TheOrderViews) {
  std::vector<std::vector<std::string>> seen;
  std::vector<uint8_t> views;
  // Creation gives b, d, a, and the by-name view turns that into a, b, d. The new c is then added
  // at the end, which breaks the name order and makes the view custom; moving it up by one puts it
  // before d.
  Run(Join({Create("b", 10), Create("d", 10), Create("a", 10),
            {[&](HWND d) { Choose(d, 29, 2); },  // by field name
             [&](HWND d) {
               seen.push_back(RowNames(d, &file_));
               views.push_back(file_.fieldView);
             }},
            Create("c", 10),  // does not sort last: custom order
            {[&](HWND d) {
               seen.push_back(RowNames(d, &file_));
               views.push_back(file_.fieldView);
               ClickRow(d, 7, RowOf(d, &file_, "c"));
             },
             [](HWND d) { MoveSelectedRow(d, -1); },
             [&](HWND d) { seen.push_back(RowNames(d, &file_)); }}}));
  EXPECT_EQ(seen[0], (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"a", "b", "d", "c"}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"a", "b", "c", "d"}));
  // There are two entries because the last look records just the rows. The view was already custom
  // once c had been added, before the row was moved.
  EXPECT_EQ(views, (std::vector<uint8_t>{kFieldViewByName, kFieldViewCustom}));
  EXPECT_EQ(file_.fieldView, kFieldViewCustom);
  // The saved custom order is the one the next opening shows.
  std::vector<std::string> reopened;
  // A second Define Fields on the same file; after its one step RunNextStep closes it with item 2.
  Run({[&](HWND d) { reopened = RowNames(d, &file_); }});
  EXPECT_EQ(reopened, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(DefineFieldsTest, DraggingInCreationOrderSavesACustomOrderAtDone) {
  // The field created last is the selected row, so no click is needed: moving "two" up by one puts
  // it before "one".
  Run(Join({Create("one", 10), Create("two", 10),
            {[](HWND d) { MoveSelectedRow(d, -1); }}}));
  EXPECT_EQ(file_.fieldView, kFieldViewCustom);
  std::vector<std::string> reopened;
  Run({[&](HWND d) { reopened = RowNames(d, &file_); }});
  EXPECT_EQ(reopened, (std::vector<std::string>{"two", "one"}));
}

TEST_F(DefineFieldsTest, AnUnsavedEditIsAskedAboutBeforeAnotherRow) {
  std::vector<std::string> shown;
  // The answer is set before the click that raises the question. Cancel keeps Beta2 in the editor,
  // Save stores it and goes on to Alpha, and Don't Save drops Alpha3 and goes on to Beta2: three
  // clicks, three questions.
  Run(Join({Create("Alpha", 10), Create("Beta", 10),
            {[](HWND d) {
               gSaveFirstAnswer = 2;  // Cancel: Beta stays
               Type(d, 9, "Beta2");
             },
             [&](HWND d) { ClickRow(d, 7, RowOf(d, &file_, "Alpha")); },
             [&](HWND d) {
               shown.push_back(ItemText(d, 9));
               gSaveFirstAnswer = 1;  // Save, then go on
               ClickRow(d, 7, RowOf(d, &file_, "Alpha"));
             },
             [&](HWND d) {
               shown.push_back(ItemText(d, 9));
               Type(d, 9, "Alpha3");
               gSaveFirstAnswer = 3;  // Don't Save
             },
             [&](HWND d) { ClickRow(d, 7, RowOf(d, &file_, "Beta2")); },
             [&](HWND d) { shown.push_back(ItemText(d, 9)); }}}));
  EXPECT_EQ(shown, (std::vector<std::string>{"Beta2", "Alpha", "Beta2"}));
  EXPECT_EQ(gAlerts.size(), 3u);
  EXPECT_NE(Key("Beta2"), "");
  EXPECT_NE(Key("Alpha"), "");
  EXPECT_EQ(Key("Alpha3"), "");
}

TEST_F(DefineFieldsTest, DoneWithANameTypedButNothingSelectedAsksNothing) {
  // The file has no fields yet, so the typed name belongs to no row and Done has no edit to ask
  // about.
  Run({[](HWND d) { Type(d, 9, "Typed"); }, [](HWND d) { Press(d, 2); }});
  EXPECT_TRUE(gAlerts.empty());
  EXPECT_EQ(Key("Typed"), "");
}

TEST_F(DefineFieldsTest, OpensOnlyWithFullAccessToAWritableFile) {
  struct Case {
    PrivilegeWord privileges;
    uint8_t readOnly;
    bool opens;
  };
  // The second case has the entire-file privilege but a read-only file; the third has a writable
  // file and the other privileges without that one. Either lack alone keeps the dialog from
  // opening.
  for (const Case& c : {Case{kFullAccess, 0, true}, Case{kPrivilegeEntireFile, 1, false},
                        Case{PrivilegeWord(kFullAccess & ~kPrivilegeEntireFile), 0, false}}) {
    SetCurrentPrivilegeWord(&file_, c.privileges);
    file_.readOnly = c.readOnly;
    bool opened = false;
    // opened is set by a step, so it stays false when the dialog does not come up. When it does,
    // RunNextStep closes it on a later tick.
    Run({[&](HWND) { opened = true; }});
    EXPECT_EQ(opened, c.opens) << c.privileges << " " << int(c.readOnly);
  }
  file_.readOnly = 0;
}

TEST_F(DefineFieldsTest, FieldStorageOptionsRoundTrip) {
  // Validation for unique values is what makes the later choice matter, as it needs the field to
  // be indexable.
  std::string key = MakeField("Code", kFieldKindStored, 1, kValidateUnique);
  unsigned char k[16];
  // The copied string starts with its length byte, so k is a complete key; it must fit the 16
  // bytes, length included.
  std::memcpy(k, key.data(), key.size());
  FieldDraft draft;
  OpenFieldDraft(&file_, k, &draft);
  std::vector<bool> autoEnabled;
  // On; then Off with automatic indexing off, which unique values need: asked, declined.
  RunAlone("Storage Options", {[&](HWND d) { Click(d, 3); },
                               [&](HWND d) {
                                 autoEnabled.push_back(Enabled(d, 5));
                                 Press(d, 1);
                               }},
           [&] { FieldStorageOptions(&draft); });
  EXPECT_EQ(draft.definition.indexState, 1);
  gQuestionAnswer = 1;
  // Off, automatic indexing off, OK, Cancel. OK raises the question, answer 1 declines it and the
  // dialog stays up, so a fourth step is needed to leave it.
  RunAlone("Storage Options", {[&](HWND d) { Click(d, 4); },
                               [&](HWND d) {
                                 autoEnabled.push_back(Enabled(d, 5));
                                 Click(d, 5);
                               },
                               [](HWND d) { Press(d, 1); },
                               [](HWND d) { Press(d, 2); }},
           [&] { FieldStorageOptions(&draft); });
  // Automatic indexing can be chosen while indexing is off: item 5 is disabled after On and
  // enabled after Off.
  EXPECT_EQ(autoEnabled, (std::vector<bool>{false, true}));
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("cannot be indexed"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(draft.definition.indexState, 1);  // the old settings back
  DisposeFieldDraft(&draft);
}

TEST_F(DefineFieldsTest, CalculationStorageOptions) {
  std::string key = MakeField("Calc", kFieldKindStoredCalculation, 2);
  unsigned char k[16];
  std::memcpy(k, key.data(), key.size());
  FieldDraft draft;
  OpenFieldDraft(&file_, k, &draft);
  // Set to a value of the test's own, so that the check below can tell that the dialog replaced
  // it.
  draft.definition.indexLanguage = 99;
  struct Shown {
    bool on, off, autoIndex, language;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  auto look = [&](HWND d) { shown.push_back({Enabled(d, 3), Enabled(d, 4), Enabled(d, 5), Enabled(d, 7)}); };
  RunAlone("Storage Options", {[&](HWND d) {
                                 look(d);
                                 Click(d, 6);  // do not store
                               },
                               [&](HWND d) {
                                 look(d);
                                 Press(d, 1);
                               }},
           [&] { CalcStorageOptions(&draft, false); });
  // The language is disabled from the start, the result being a Number. Once "do not store" is
  // checked, On, Off and automatic indexing are disabled as well.
  EXPECT_EQ(shown, (std::vector<Shown>{{true, true, true, false}, {false, false, false, false}}));
  EXPECT_EQ(draft.definition.kind, kFieldKindUnstoredCalculation);
  EXPECT_EQ(draft.definition.indexState & 1, 0);
  // A Number result stores the file's language, whatever the working copy had.
  EXPECT_EQ(draft.definition.indexLanguage, FileFormatBlockOf(&file_)[kFormatIndexLanguage]);
  // A formula that cannot be stored keeps "do not store" checked.
  bool stillChecked = false;
  // The first run left the calculation unstored, so this click tries to clear the mark. The true
  // passed to CalcStorageOptions makes the dialog refuse, and the next step reads the box after
  // that.
  RunAlone("Storage Options", {[&](HWND d) { Click(d, 6); },
                               [&](HWND d) {
                                 stillChecked = SendMessageA(GetDlgItem(d, 6), BM_GETCHECK, 0, 0) == BST_CHECKED;
                                 Press(d, 1);
                               }},
           [&] { CalcStorageOptions(&draft, true); });
  EXPECT_TRUE(stillChecked);
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("cannot be stored or indexed"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(draft.definition.kind, kFieldKindUnstoredCalculation);
  DisposeFieldDraft(&draft);
}

TEST_F(DefineFieldsTest, GlobalFieldOptionsRoundTrip) {
  std::string key = MakeField("Temp", kFieldKindGlobal, 1);
  unsigned char k[16];
  std::memcpy(k, key.data(), key.size());
  FieldDraft draft;
  OpenFieldDraft(&file_, k, &draft);
  Boolean accepted = false;
  // Starts as true, so that the false expected below proves the step has run.
  bool maximumEnabled = true;
  RunAlone("Options for Global", {[&](HWND d) {
                                    maximumEnabled = Enabled(d, 5);
                                    SetPopupItemValue(3, 2);  // Number
                                    Click(d, 4);
                                  },
                                  [](HWND d) { Type(d, 5, "7"); },
                                  [](HWND d) { Press(d, 1); }},
           [&] { accepted = GlobalFieldOptions(&draft); });
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(maximumEnabled);
  ASSERT_EQ(gAlerts.size(), 1u);  // Text to Number asks
  EXPECT_NE(gAlerts[0].find("from Text to Number"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(draft.definition.type, 2);
  // The check box gives the repeating flag, and the 7 typed into item 5 once it is enabled gives
  // the number of repetitions.
  EXPECT_TRUE(draft.definition.entryOptions & kEntryRepeating);
  EXPECT_EQ(draft.definition.repetitions, 7);
  // Declining the question keeps the dialog open; Cancel then leaves it.
  gAlerts.clear();
  gQuestionAnswer = 1;
  FieldDraft again;
  // The first draft was not stored, so this one reads the field as Text again and the choice of 4
  // raises a question of its own.
  OpenFieldDraft(&file_, k, &again);
  RunAlone("Options for Global", {[](HWND d) { SetPopupItemValue(3, 4); Press(d, 1); },
                                  [](HWND d) { Press(d, 2); }},
           [&] { accepted = GlobalFieldOptions(&again); });
  EXPECT_FALSE(accepted);
  EXPECT_EQ(gAlerts.size(), 1u);
  DisposeFieldDraft(&again);
  DisposeFieldDraft(&draft);
}

TEST_F(DefineFieldsTest, SummaryOptions) {
  // The rows clicked below depend on this order of creation: Label is row 0, Amount row 1 and
  // Weight row 2.
  MakeField("Label", kFieldKindStored, 1);
  std::string amount = MakeField("Amount", kFieldKindStored, 2);
  std::string weight = MakeField("Weight", kFieldKindStored, 2);
  std::string sum = MakeField("Sum", kFieldKindSummary, 2);
  unsigned char k[16];
  std::memcpy(k, sum.data(), sum.size());
  FieldDraft draft;
  OpenFieldDraft(&file_, k, &draft);
  GetSummaryOptions(&file_, k, false, &draft.summaryOptions);
  struct Look {
    bool variant, second;
    std::string caption;
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> looks;
  // Item 10 is the variant's check box and item 12 the second field list. The caption can be read
  // even while the item is hidden.
  auto look = [&](HWND d) { looks.push_back({Visible(d, 10), Visible(d, 12), ItemText(d, 10)}); };
  Boolean accepted = false;
  RunAlone("Options for Summary",
           {[&](HWND d) {
              look(d);
              Click(d, 6);  // Minimum: no variant
            },
            [&](HWND d) {
              look(d);
              Click(d, 4);  // Average
            },
            [&](HWND d) { Click(d, 10); },  // weighted
            [&](HWND d) {
              look(d);
              ClickRow(d, 11, 1);  // Amount
            },
            [&](HWND d) { ClickRow(d, 12, 2); },  // weighted by Weight
            [](HWND d) { Press(d, 1); }},
           [&] { accepted = SummaryOptionsDialog(&draft); });
  // The second look still has the running total's caption, because choosing Minimum hides the box
  // without changing its text. The third comes after both the switch to Average and the click on
  // the box, so the second list is shown too.
  EXPECT_EQ(looks, (std::vector<Look>{{true, false, "&Running total"},
                                      {false, false, "&Running total"},
                                      {true, true, "&Weighted average"}}));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(draft.summaryOptions.kind, 2);
  EXPECT_EQ(draft.summaryOptions.option, 1);
  EXPECT_EQ(Text(draft.summaryOptions.summarisedField), amount.substr(1));
  EXPECT_EQ(Text(draft.summaryOptions.secondField), weight.substr(1));
  // Stored, the same choices again are no change.
  ASSERT_TRUE(BeginStructureChange(&file_));
  // The next run compares its result with the stored options, so the draft has to be in the store
  // first.
  StoreFieldDraft(&draft);
  EndStructureChange(&file_);
  RunAlone("Options for Summary", {[](HWND d) { Press(d, 1); }},
           [&] { accepted = SummaryOptionsDialog(&draft); });
  EXPECT_FALSE(accepted);
  // Count of a Text field is accepted.
  RunAlone("Options for Summary", {[](HWND d) { Click(d, 5); },
                                   [](HWND d) { ClickRow(d, 11, 0); },
                                   [](HWND d) { Press(d, 1); }},
           [&] { accepted = SummaryOptionsDialog(&draft); });
  EXPECT_TRUE(accepted);
  // Label is a Text field, which a total or an average would not accept; a count does.
  EXPECT_EQ(draft.summaryOptions.kind, 3);
  EXPECT_TRUE(gAlerts.empty());
  DisposeFieldDraft(&draft);
}

}  // namespace
