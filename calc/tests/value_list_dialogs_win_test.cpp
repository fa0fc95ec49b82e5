// Under Wine, in-process: Define Value Lists (dialog 8200 of the built resource library) over
// a real store, driven by messages while its modal loop runs; the stored names, order and
// parts checked after. And the value-list chooser menu's items.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "container_values.h"
#include "definition_list_dialog.h"
#include "dialog_test_file.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "file_record.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window.h"
#include "lock_table.h"
#include "open_file_dialog.h"
#include "password_records.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "value_list_dialogs.h"
#include "window_pictures.h"

// Specify Fields' file button is not pressed here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

using Step = std::function<void(HWND dialog)>;
// The script for the main dialog. RunNextStep takes one entry per timer tick, and gNext is the
// index of the next one, so a test can compare gNext with the size to see that the whole script
// ran.
std::vector<Step> gSteps;
size_t gNext = 0;
// Steps for Specify Fields when it opens; without any it is cancelled like an alert.
std::vector<Step> gSpecifySteps;
// Counted apart from gNext, so the main script stays where it is while the nested dialog runs its
// own steps.
size_t gSpecifyNext = 0;
// Tells the scripted dialog from the ones that open over it: RunNextStep sets it when it
// recognises the title, and each run starts by clearing it.
HWND gDefineDialog = nullptr;
std::vector<std::string> gAlerts;  // title or ^0, and ^1, of each alert answered
// With 3 as the default, a save question that a test did not plan for is answered without storing
// anything.
int gSaveFirstAnswer = 3;          // the button pressed in "Save changes first?"

// Takes a string whose first byte is its length; no terminating zero is needed, and bytes of value
// zero inside it are kept.
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Posted and not sent: the step returns to the message loop before the dialog acts on the button.
// A button that opens another modal dialog would otherwise keep the step, and the timer callback
// around it, from returning until that dialog closed.
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}

// Text put into an edit item as typing would: the item hears of the change.
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  // Sent by hand because Windows gives no EN_CHANGE when WM_SETTEXT fills a multiline edit
  // control. Being sent, it has been handled before the step ends, so the next step already finds
  // the buttons in their new state.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}

// Adds "|" and the child's text to the string passed in, which puts an alert's own wording into
// gAlerts along with its parameter texts. A text is cut at 399 characters.
BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  // TRUE keeps the enumeration going to the next child.
  return TRUE;
}

// Runs from the message loop of whichever modal dialog is open, on the same thread, so no locking
// is needed for the globals. Each tick looks at the front dialog and does one thing: a step of
// Specify Fields, an answer to an alert, or a step of the main script.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  // A tick that comes before the dialog is shown, or between two dialogs, uses up no step.
  if (!d || !IsWindowVisible(d)) return;
  char title[80] = "";
  GetWindowTextA(d, title, sizeof title);
  // Looked at on each tick, since the window is new for each run. Only these two titles make a
  // dialog the scripted one.
  if (std::strcmp(title, "Define Value Lists") == 0 ||
      std::strncmp(title, "Edit Value List", 15) == 0)
    gDefineDialog = d;
  // Once its steps are used up, or when there were none, Specify Fields falls through to the alert
  // branch below, where it is recorded in gAlerts and its item 2 is pressed.
  if (d != gDefineDialog && std::strcmp(title, "Specify Fields for Value List") == 0 &&
      gSpecifyNext < gSpecifySteps.size()) {
    gSpecifySteps[gSpecifyNext++](d);
    return;
  }
  // Anything else in front is taken for an alert. It is recorded before it is answered, in the
  // form title|^0|^1|child texts, which the tests search by substring or prefix.
  if (d != gDefineDialog) {
    Str255 p0, p1;
    GetParamTextString(0, p0);
    GetParamTextString(1, p1);
    std::string shown;
    EnumChildWindows(d, AddChildText, LPARAM(&shown));
    gAlerts.push_back(std::string(title) + "|" + Text(p0) + "|" + Text(p1) + shown);
    // "Save changes first?" has Save, Cancel and Don't Save; the delete confirmation's
    // Delete is item 2; other alerts have OK.
    char message[120] = "";
    // The save question is known by the wording of its item 4; in a dialog without that item the
    // buffer stays empty and the comparison fails.
    GetDlgItemTextA(d, 4, message, sizeof message);
    bool saveFirst = std::strncmp(message, "Save changes to", 15) == 0;
    // The save question gets the answer the test chose. Any other alert gets item 2 if it has one,
    // else item 1: a delete confirmation is accepted this way, and a plain alert is closed by OK.
    Press(d, saveFirst ? gSaveFirstAnswer : GetDlgItem(d, 2) ? 2 : 1);
    return;
  }
  // After the last step nothing more is pressed, so a script has to end by closing its dialog;
  // otherwise the modal loop would not return.
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

// One stored list as plain bytes, so that two snapshots can be compared with ==. The change count
// takes part: equal bytes with a different count are not equal.
struct Stored {
  std::string name;
  std::string definition;  // the "VDEF" bytes
  std::string values;      // the "LIST" bytes
  uint16_t changeCount;
  bool operator==(const Stored&) const = default;
};

// Opens a real store for each test with full access, and drives the dialogs over it. Tests type
// and press through Run, then read the store back with StoredLists, so they judge what was written
// and not what the dialog shows.
class ValueListDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // A return in the base SetUp only leaves that function, so the derived one has to ask before
    // it goes on.
    if (Stopped()) return;
    InitKindKeys();
    DbStartEngine();
    path_ = "value_list_dialogs_test.db";
    OpenDialogTestFile(path_, &number_, &file_);
    // A fatal assertion inside OpenDialogTestFile likewise returns only from there; without this
    // check the steps below would use a file that did not open.
    if (HasFatalFailure()) return;
    SetCurrentPrivilegeWord(&file_, kFullAccess);
    ASSERT_TRUE(EnsureDefinitionClasses(&file_));
    // The script state is global and outlives the fixture, so leftovers of an earlier test are
    // cleared here.
    gSteps.clear();
    gNext = 0;
    gDefineDialog = nullptr;
    gAlerts.clear();
    gSaveFirstAnswer = 3;
    gSpecifySteps.clear();
    gSpecifyNext = 0;
  }
  void TearDown() override {
    CloseDialogTestFile(path_, number_);
  }
  // The dialog with the list named select (may be nil) selected first.
  void Run(std::vector<Step> steps, const char* select = nullptr) {
    // Blocks until the dialog closes. Steps may therefore capture the test's locals by reference,
    // and results are ready when Run returns.
    gSteps = std::move(steps);
    gNext = 0;
    gDefineDialog = nullptr;
    // A key starts with its length byte, so this zero means that no list is selected.
    unsigned char selected[8] = {0};
    if (select) {
      Str255 name;
      name[0] = uint8_t(std::strlen(select));
      std::memcpy(name + 1, select, name[0]);
      EXPECT_TRUE(FindDefinitionByName(&file_, kValueListClass, name, selected));
    }
    // A timer without a window ignores the id passed in and returns its own, which KillTimer
    // needs. It has to be set before the dialog opens, because the call below does not return
    // while the dialog is up.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    DefineValueListsDialog(&file_, selected);
    KillTimer(nullptr, timer);
  }
  // Each stored value list in list order: name, parts, change count.
  std::vector<Stored> StoredLists() {
    // Positions count from 1, and the first one without a definition ends the walk. A part that
    // cannot be read stays empty, or zero for the count, and the list is still reported, so a
    // missing part shows up as a difference in the comparison.
    std::vector<Stored> out;
    for (int32_t position = 1;; ++position) {
      unsigned char key[8];
      if (!DefinitionAt(&file_, kValueListClass, position, key)) break;
      Stored s{};
      Str255 name;
      if (LookupDefinitionNameLocked(&file_, kValueListClass, key, name, false)) s.name = Text(name);
      ValueListDefinition def{};
      if (ReadValueListDefinition(&file_, key, false, &def))
        s.definition.assign(reinterpret_cast<const char*>(&def), sizeof def);
      Handle values = nullptr;
      // The handle belongs to the caller after a successful read, so its bytes are copied out
      // before it is disposed of.
      if (ReadValueListValues(&file_, key, false, &values)) {
        s.values.assign(*values, size_t(GetHandleSize(values)));
        DisposeHandle(values);
      }
      ContainerValue header{};
      ClearContainerValue(&header);
      if (ReadMultiPartHeader(&file_, kValueListClass, key, &header, false, false))
        s.changeCount = header.changeCount;
      out.push_back(s);
    }
    return out;
  }
  // Names alone, in list order, for tests where the other parts do not matter.
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const Stored& s : StoredLists()) names.push_back(s.name);
    return names;
  }
  // The starting point of most tests: Colours at position 1, Sizes at position 2. Each list is
  // created by name first, then its values are typed and saved as a second change. Item 10 is the
  // name and item 12 the values.
  void CreateTwoLists() {
    Run({
        [](HWND d) { Type(d, 10, "Colours"); },
        [](HWND d) { Press(d, kDefinitionCreateItem); },
        [](HWND d) { Type(d, 12, "Red\r\nGreen"); },
        [](HWND d) { Press(d, kDefinitionSaveItem); },
        [](HWND d) { Type(d, 10, "Sizes"); },
        [](HWND d) { Press(d, kDefinitionCreateItem); },
        [](HWND d) { Type(d, 12, "S\r\nM\r\nL"); },
        [](HWND d) { Press(d, kDefinitionSaveItem); },
        [](HWND d) { Press(d, kDefinitionDoneItem); },
    });
  }
  std::string path_;
  FileNumber number_ = kNoFileNumber;
  FileRecord file_{};
};

TEST_F(ValueListDialogs, CreateRenameDuplicateAndDelete) {
  CreateTwoLists();
  std::vector<Stored> lists = StoredLists();
  ASSERT_EQ(StoredNames(), (std::vector<std::string>{"Colours", "Sizes"}));
  // Typed with "\r\n" between the lines, stored with "\r" alone: "Red\r\nGreen" becomes the nine
  // bytes "Red\rGreen".
  EXPECT_EQ(lists[0].values, "Red\rGreen");
  EXPECT_EQ(lists[1].values, "S\rM\rL");
  // Compares the whole definition, so it also pins its size at 40 bytes.
  EXPECT_EQ(lists[0].definition, std::string(40, '\0')) << "a new list has custom values";
  // Sizes selected first: renamed with trailing spaces, duplicated twice, the second copy
  // deleted.
  Run({
      [](HWND d) { Type(d, 10, "Sizes and more  "); },
      [](HWND d) { Press(d, kDefinitionSaveItem); },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [](HWND d) { Press(d, kDefinitionDeleteItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  }, "Sizes");
  // The trailing spaces are gone from the stored name. Delete took the copy made last, which shows
  // that each Duplicate selects its new list; the first copy is left.
  EXPECT_EQ(StoredNames(),
            (std::vector<std::string>{"Colours", "Sizes and more", "Sizes and more Copy"}));
  lists = StoredLists();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[2].values, "S\rM\rL") << "the copy has the values";
}

// "colours" differs from the stored name only in case, so names are compared without regard to it.
// The refusal must come as an alert and leave both names as they were.
TEST_F(ValueListDialogs, ADuplicateNameIsRefusedWithItsError) {
  CreateTwoLists();
  Run({
      [](HWND d) { Type(d, 10, "colours"); },
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  });
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Colours", "Sizes"}));
  bool told = false;
  for (const std::string& a : gAlerts) told |= a.find("Value list names must be") != std::string::npos;
  std::string all;
  // Joins the recorded alerts so that a failure shows what was really said.
  for (const std::string& a : gAlerts) all += a + "\n";
  EXPECT_TRUE(told) << all;
}

TEST_F(ValueListDialogs, DontSaveAndCancelLeaveTheStoredListsByteIdentical) {
  CreateTwoLists();
  std::vector<Stored> before = StoredLists();
  ASSERT_EQ(before.size(), 2u);
  // Cancel in "Save changes first?" keeps the dialog open; Don't Save then closes it.
  Run({
      [](HWND d) { Type(d, 12, "XS\r\nXL"); },
      [](HWND d) {
        // Set before the button is pressed: the question opens after this step has returned, and a
        // later tick answers it with the value found then.
        gSaveFirstAnswer = 2;
        Press(d, kDefinitionDoneItem);
      },
      [](HWND d) {
        // This step runs only if the dialog is still open, so the script going on is itself the
        // sign that Cancel did not close it. The unsaved values are still there, and a changed
        // name is added to them.
        gSaveFirstAnswer = 3;
        Type(d, 10, "Renamed");
      },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  }, "Sizes");
  int asked = 0;
  // Counts alerts with a part that starts with Sizes. The second question comes after the name was
  // changed to "Renamed", so it has to give the stored name to be counted.
  for (const std::string& a : gAlerts) asked += a.find("|Sizes") != std::string::npos;
  EXPECT_EQ(asked, 2) << "asked once per Done, about the current list";
  EXPECT_EQ(StoredLists(), before);
}

TEST_F(ValueListDialogs, ValuesOverTheLimitAreCutAndTheUserIsTold) {
  // 500 characters more than the limit, all in one line, so no line ending changes the length
  // between typing and storing.
  std::string longText(kValueListTextLimit + 500, 'v');
  Run({
      [](HWND d) { Type(d, 10, "Long"); },
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [&](HWND d) { Type(d, 12, longText); },
      [](HWND d) { Press(d, kDefinitionSaveItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  });
  std::vector<Stored> lists = StoredLists();
  ASSERT_EQ(lists.size(), 1u);
  // Exactly the limit: the text is shortened and stored, not refused. The alert has to name the
  // limit in figures.
  EXPECT_EQ(lists[0].values.size(), size_t(kValueListTextLimit));
  bool told = false;
  for (const std::string& a : gAlerts) told |= a.find("32760") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(ValueListDialogs, EditValueListStoresTheValuesAndKeepsTheFlags) {
  CreateTwoLists();
  unsigned char key[8];
  // The name is given with its length in front: 5, then the five letters.
  ASSERT_TRUE(FindDefinitionByName(&file_, kValueListClass,
                                   reinterpret_cast<const unsigned char*>("\x05Sizes"), key));
  std::string title;
  // Run opens Define Value Lists only, so this test fills the script state and sets the timer
  // itself. Item 3 holds the values here and item 1 is OK.
  gSteps = {
      [&](HWND d) {
        char text[80] = "";
        GetWindowTextA(d, text, sizeof text);
        title = text;
        Type(d, 3, "S\r\nM\r\nL\r\nXL");
      },
      [](HWND d) { Press(d, 1); },
  };
  gNext = 0;
  gDefineDialog = nullptr;
  // Taken before the dialog opens, to show afterwards that only the values of Sizes changed.
  std::vector<Stored> before = StoredLists();
  UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
  EditValueListDialog(&file_, key);
  KillTimer(nullptr, timer);
  EXPECT_EQ(title, "Edit Value List \"Sizes\"");
  std::vector<Stored> after = StoredLists();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].values, "S\rM\rL\rXL");
  EXPECT_EQ(after[1].definition, before[1].definition);
  EXPECT_EQ(after[0], before[0]);
  unsigned char classKey[4];
  MakeClassKey(kValueListClass, classKey);
  // Lock names and class keys both carry their length in the first byte, so lengths are compared
  // first and then that many bytes. An entry for the class still present after the dialog closed
  // would keep the definitions locked.
  for (const LockEntry& e : file_.localLockContext->entries)
    EXPECT_FALSE(e.name[0] == classKey[0] && std::memcmp(e.name + 1, classKey + 1, classKey[0]) == 0)
        << "the class lock is given back";
}

// The dialog with real rows, Sizes selected, pictured as define_value_lists.bmp for
// dialog_pictures_test.py, which compares it with the approved picture.
TEST_F(ValueListDialogs, TheFilledDialogIsPictured) {
  CreateTwoLists();
  const std::string shot = "define_value_lists.bmp";
  // Removes the picture of an earlier run, so that an old file cannot be taken for this one.
  OSDelete(shot.c_str());
  bool saved = false;
  Run({[&](HWND d) {
    // Painting is normally put off until the queue is empty; this has pending painting done now,
    // so the picture does not miss it.
    UpdateWindow(d);
    saved = SaveClientPicture(d, shot);
    Press(d, kDefinitionDoneItem);
  }}, "Sizes");
  ASSERT_TRUE(saved);
}

TEST_F(ValueListDialogs, TheChooserMenuListsTheValueListsAndDefineForThoseWhoMay) {
  // Builds the menu for the given right and returns its items, each with " (off)" if disabled,
  // followed by the popup's current item number. The menu is disposed of before the dialog it was
  // built for.
  auto items = [&](bool withLists, bool mayDefine) {
    SetCurrentPrivilegeWord(&file_, mayDefine ? kFullAccess : kPrivilegeBrowse);
    DialogPtr dialog = GetNewDialog(5022, 0);
    std::vector<std::string> out;
    MenuHandle menu = nullptr;
    // The current choice passed in is a key that belongs to no list, so no item can be found for
    // it.
    BuildValueListPopup(&file_, 11, 0, &menu, reinterpret_cast<const unsigned char*>("\x02zz"),
                        true, false);
    for (int16_t i = 1; menu && i <= CountMItems(menu); ++i) {
      Str255 text;
      GetItem(menu, i, text);
      out.push_back(Text(text) + (ItemEnabled(menu, i) ? "" : " (off)"));
    }
    out.push_back("current " + std::to_string(GetPopupItemValue(11)));
    DisposeValueListPopup(&menu);
    // Disposing also clears the caller's handle.
    EXPECT_EQ(menu, nullptr);
    DisposeDialog(&dialog);
    (void)withLists;
    return out;
  };
  // Without lists a disabled line takes their place. The separator and the define item come and go
  // together, with the right to define.
  EXPECT_EQ(items(false, true), (std::vector<std::string>{"<No Lists Defined> (off)", "- (off)",
                                                          "Define Value Lists...", "current 1"}));
  EXPECT_EQ(items(false, false), (std::vector<std::string>{"<No Lists Defined> (off)", "current 1"}));
  SetCurrentPrivilegeWord(&file_, kFullAccess);
  CreateTwoLists();
  // With lists and the right to define, the unknown choice leaves the popup at 0, no item. The
  // other three cases end at item 1.
  EXPECT_EQ(items(true, true), (std::vector<std::string>{"Colours", "Sizes", "- (off)",
                                                         "Define Value Lists...", "current 0"}));
  EXPECT_EQ(items(true, false), (std::vector<std::string>{"Colours", "Sizes", "current 1"}));
  // Without the right the dialog does not open.
  SetCurrentPrivilegeWord(&file_, kPrivilegeBrowse);
  // If the dialog did open, the step would note it and press Done, so the test would fail instead
  // of waiting for ever.
  bool opened = false;
  Run({[&](HWND d) {
    opened = true;
    Press(d, kDefinitionDoneItem);
  }});
  EXPECT_FALSE(opened);
}

// Radio 14 (values from a field) on a list without a first field opens Specify Fields at
// once; cancelling it returns to custom values and leaves the list as it was stored.
TEST_F(ValueListDialogs, ValuesFromAFieldOpenSpecifyFieldsAndItsCancelKeepsCustomValues) {
  CreateTwoLists();
  std::vector<Stored> before = StoredLists();
  // Both start as the opposite of what is expected, so the test cannot pass if the step that reads
  // them never ran.
  bool customChecked = false, saveEnabled = true;
  // Drops alerts from creating the lists; those recorded below belong to this run.
  gAlerts.clear();
  Run({
      [](HWND d) { Press(d, 14); },
      [&](HWND d) {
        // Both radios are looked at, because checking 13 without clearing 14 would leave two
        // choices shown.
        customChecked = IsDlgButtonChecked(d, 13) == BST_CHECKED && IsDlgButtonChecked(d, 14) != BST_CHECKED;
        saveEnabled = IsWindowEnabled(GetDlgItem(d, kDefinitionSaveItem)) != 0;
        Press(d, kDefinitionDoneItem);
      },
  }, "Sizes");
  bool specified = false;
  std::string all;
  for (const std::string& a : gAlerts) {
    // With no steps given, Specify Fields was answered like an alert, so it is found here by the
    // title at the start of its record.
    specified |= a.rfind("Specify Fields for Value List", 0) == 0;
    all += a + "\n";
  }
  EXPECT_TRUE(specified) << "Specify Fields opened (and was cancelled): " << all;
  EXPECT_TRUE(customChecked) << "back to custom values";
  EXPECT_FALSE(saveEnabled) << "nothing was changed";
  EXPECT_EQ(StoredLists(), before);
}

// The row of a field list item whose cell shows the field's name (after its "::").
int32_t RowShowing(HWND dialog, int item, const std::string& text) {
  // The cell text is a string within a string: the outer length byte is followed by another length
  // byte and its text. "::Size" has an inner length of 6 and so needs an outer length of at least
  // 7, which is what the comparison of the two lengths makes sure of before the inner one is read.
  ListHandle list = ListOfItemWindow(GetDlgItem(dialog, item));
  for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row) {
    Str255 shown;
    list_detail::DisplayText(list, row, shown);
    if (shown[0] >= 1 && shown[1] < shown[0] && Text(shown + 1) == "::" + text) return row;
  }
  // No such row, or no list behind the item; ClickRow turns this into a test failure.
  return -1;
}

// A click on a row of a list item (its body, right of any handle column).
void ClickRow(HWND dialog, int item, int32_t row) {
  HWND window = GetDlgItem(dialog, item);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(row, 0);
  ListRecord* r = ListPtr(list);
  // Aims at the middle of the row. With rows 16 high and the top at 0, row 2 is clicked at 32 + 8
  // = 40. Rows are counted from the top of the list, so this fits a list that has not been
  // scrolled.
  LPARAM at = MAKELPARAM(60, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// A length byte of 2, then the bytes 1 and n: FieldKey(2) is 2, 1, 2.
std::string FieldKey(int n) { return std::string{2, 1, char(n)}; }

// The same file with fields in its catalog, for Specify Fields to list.
class ValueListFieldDialogs : public ValueListDialogs {
 protected:
  // Starts from the opened file of the base class, then replaces its record with one over the test
  // catalog. The path and file number stay, because the base TearDown closes the file by them.
  void SetUp() override {
    ValueListDialogs::SetUp();
    if (Stopped() || HasFatalFailure()) return;
    fakes::ResetCatalog();
    // Lock contexts were made for the old record, so they go before it is cleared; a new one is
    // made once the fields are in.
    DisposeLockContexts(&LocalLockContexts);
    file_ = FileRecord{};
    int n = 1;
    for (const char* name : {"Colour", "Size", "Stock"}) {
      fakes::AddField(&file_, name, FieldKey(n), kFieldKindStored, 1);
      // Adding a field to the catalog is not enough: its index entries and the field count are
      // brought up to date for each one.
      UpdateFieldIndexes(true, reinterpret_cast<const unsigned char*>(FieldKey(n).data()), &file_);
      AdjustFieldCount(file_.settingsStore, 1);
      ++n;
    }
    file_.fileLockLevel = kFileLockNotHeld;
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file_, nullptr, file_.mainFile);
    file_.localLockContext = local;
    SetCurrentPrivilegeWord(&file_, kFullAccess);
    // Run again because the base class did this for the record that has just been replaced.
    ASSERT_TRUE(EnsureDefinitionClasses(&file_));
  }
  // The file is closed first, then the catalog is emptied so that the next test does not find
  // these fields.
  void TearDown() override {
    ValueListDialogs::TearDown();
    fakes::ResetCatalog();
  }
};

// Radio 14 opens Specify Fields; a field chosen in its first list and OK make the list take
// its values from that field, shown in the dialog and stored by Save. Specify again, with
// "Also display values from" and a second field, stores both; Cancel there changes nothing.
TEST_F(ValueListFieldDialogs, SpecifyFieldsOkStoresTheChosenFieldsAndCancelKeepsThem) {
  CreateTwoLists();
  bool okBeforeChoice = true, okAfterChoice = false, fieldChecked = false;
  std::string fieldsText;
  // Set after the two lists exist. Press 14 opens Specify Fields over the main dialog; its two
  // steps run while the main script waits, and the main script goes on once OK has closed it.
  gSpecifySteps = {
      [&](HWND d) {
        // Read before any row is clicked, and again in the next step, to show that the choice is
        // what enables OK.
        okBeforeChoice = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
        ClickRow(d, 7, RowShowing(d, 7, "Size"));
      },
      [&](HWND d) {
        okAfterChoice = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
        Press(d, 1);
      },
  };
  Run({
      [](HWND d) { Press(d, 14); },
      [&](HWND d) {
        fieldChecked = IsDlgButtonChecked(d, 14) == BST_CHECKED;
        char text[200] = "";
        GetDlgItemTextA(d, 19, text, sizeof text);
        fieldsText = text;
        Press(d, kDefinitionSaveItem);
      },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  }, "Sizes");
  EXPECT_EQ(gSpecifyNext, gSpecifySteps.size()) << "Specify Fields ran its steps";
  EXPECT_FALSE(okBeforeChoice) << "OK waits for a field";
  EXPECT_TRUE(okAfterChoice);
  EXPECT_TRUE(fieldChecked) << "values from a field";
  EXPECT_NE(fieldsText.find("Size"), std::string::npos) << fieldsText;
  unsigned char key[8];
  ASSERT_TRUE(FindDefinitionByName(&file_, kValueListClass, reinterpret_cast<const unsigned char*>("\x05Sizes"), key));
  ValueListDefinition def{};
  ASSERT_TRUE(ReadValueListDefinition(&file_, key, false, &def));
  // Masked to the two flags in question, so the others may have any value.
  EXPECT_EQ(def.flags & (kValuesFromField | kShowSecondField), kValuesFromField);
  // The key takes 3 of the 16 bytes and the other 13 must be zero, so leftovers behind the key
  // would be found too.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(def.firstField), 16),
            FieldKey(2) + std::string(13, '\0'));
  EXPECT_EQ(def.secondField[0], 0);

  // Specify (item 18) again: the second field as well.
  gSpecifyNext = 0;
  gSpecifySteps = {
      [](HWND d) { Press(d, 5); },
      [](HWND d) { ClickRow(d, 8, RowShowing(d, 8, "Stock")); },
      [](HWND d) { Press(d, 1); },
  };
  Run({
      [](HWND d) { Press(d, 18); },
      [](HWND d) { Press(d, kDefinitionSaveItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  }, "Sizes");
  EXPECT_EQ(gSpecifyNext, gSpecifySteps.size());
  ASSERT_TRUE(ReadValueListDefinition(&file_, key, false, &def));
  EXPECT_EQ(def.flags & (kValuesFromField | kShowSecondField), kValuesFromField | kShowSecondField);
  // Only the second field was clicked this time, so the first must have come from the stored
  // definition.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(def.firstField), 16),
            FieldKey(2) + std::string(13, '\0')) << "the first field kept";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(def.secondField), 16),
            FieldKey(3) + std::string(13, '\0'));

  // Cancel after changing everything leaves the stored definition as it was.
  std::vector<Stored> before = StoredLists();
  // Item 5 is pressed again, which takes the second field away, and another first field is
  // clicked. Item 2 then has to drop both changes.
  gSpecifyNext = 0;
  gSpecifySteps = {
      [](HWND d) { Press(d, 5); },
      [](HWND d) { ClickRow(d, 7, RowShowing(d, 7, "Colour")); },
      [](HWND d) { Press(d, 2); },
  };
  Run({
      [](HWND d) { Press(d, 18); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  }, "Sizes");
  EXPECT_EQ(gSpecifyNext, gSpecifySteps.size());
  EXPECT_EQ(StoredLists(), before);
}

// The chooser's last item runs Define Value Lists; a list made there is in the menu
// afterwards and becomes the choice.
TEST_F(ValueListDialogs, TheChoosersDefineItemRunsTheDialogAndRebuildsTheMenu) {
  CreateTwoLists();
  DialogPtr dialog = GetNewDialog(5022, 0);
  ASSERT_NE(dialog, nullptr);
  MenuHandle menu = nullptr;
  BuildValueListPopup(&file_, 15, 10, &menu, nullptr, true, true);
  ASSERT_NE(menu, nullptr);
  // The define item is the last one, whatever the number of lists; the check of its text makes
  // sure of that before it is chosen.
  int16_t defineItem = CountMItems(menu);
  Str255 text;
  GetItem(menu, defineItem, text);
  ASSERT_EQ(Text(text), "Define Value Lists...");
  // Stands for the user's choice: the popup already shows the define item when the handler is
  // called.
  SetPopupItemValue(15, defineItem);
  unsigned char chosen[8] = {0};
  gSteps = {
      [](HWND d) { Type(d, 10, "Shapes"); },
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [](HWND d) { Type(d, 12, "Round\r\nSquare"); },
      [](HWND d) { Press(d, kDefinitionSaveItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  };
  gNext = 0;
  gDefineDialog = nullptr;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
  HandleValueListPopup(&file_, 15, &menu, chosen);
  KillTimer(nullptr, timer);
  // The handler returns only after the dialog has closed, so the script must be finished here.
  EXPECT_EQ(gNext, gSteps.size()) << "Define Value Lists ran";
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Colours", "Sizes", "Shapes"}));
  unsigned char shapes[8];
  ASSERT_TRUE(FindDefinitionByName(&file_, kValueListClass, reinterpret_cast<const unsigned char*>("\x06Shapes"),
                                   shapes));
  // Compares the length byte and the key bytes it counts; what lies behind them in the 8-byte
  // buffers does not matter.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(chosen), chosen[0] + 1u),
            std::string(reinterpret_cast<char*>(shapes), shapes[0] + 1u)) << "the new list is chosen";
  std::vector<std::string> items;
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    GetItem(menu, i, text);
    items.push_back(Text(text));
  }
  EXPECT_EQ(items, (std::vector<std::string>{"Colours", "Sizes", "Shapes", "-", "Define Value Lists..."}));
  // Shapes is third in the rebuilt menu. Before, item 3 was the separator, so the number is right
  // only for the new menu.
  EXPECT_EQ(GetPopupItemValue(15), 3) << "and shown";
  DisposeValueListPopup(&menu);
  DisposeDialog(&dialog);
}

}  // namespace
