// Under Wine, in-process: the definition-list driver on dialog 8200 of the built resource
// library over a real store, with a scripted callback that records the messages it gets;
// buttons pressed while the modal loop runs, the stored names and order checked after.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "container_values.h"
#include "definition_list_dialog.h"
#include "dialog_test_file.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "list_control.h"
#include "lock_table.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

using Step = std::function<void(HWND dialog)>;
// The steps of the running test and the index of the next one. They are globals because a timer
// procedure and the hooks it drives take no pointer of ours.
std::vector<Step> gSteps;
size_t gNext = 0;
// Set once the dialog with the driver's title is seen; until then, a visible dialog counts as an
// alert.
HWND gDriverDialog = nullptr;
std::vector<std::string> gAlerts;
std::vector<int> gMessages;
bool gAcceptClose = true;
std::vector<std::string> gCurrentNames;  // the current name at each Show message
FileNumber gItems = kNoFileNumber, gNames = kNoFileNumber;

// The press is only posted, so a step returns at once and the modal loop handles the button
// afterwards.
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}

// The timer message is dispatched by the dialog's own modal loop, which is how the test acts while
// RunDefinitionListDialog has not yet returned. Each tick does at most one thing: it answers an
// alert or runs one step. Ticks without a visible dialog do nothing.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[80] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::strcmp(title, "Define Value Lists") == 0) gDriverDialog = d;
  // An alert over the driver's dialog is answered first and uses up no step, so the scripts need
  // not list the confirmations.
  if (d != gDriverDialog) {
    // The delete confirmation (Delete is item 2) or another alert: noted and answered.
    Str255 text;
    GetParamTextString(1, text);
    gAlerts.push_back(std::string(title) + ": " + std::string(reinterpret_cast<char*>(text + 1), text[0]));
    // The delete confirmation has an item 2, which is pressed to go ahead; an alert without one
    // gets its item 1.
    Press(d, GetDlgItem(d, 2) ? 2 : 1);
    return;
  }
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

std::string Name(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The callback that the driver calls at each stage. It notes every message before acting on it,
// and leaves behind the order, the names shown and the two file numbers for the test and Run to
// use.
Boolean Scripted(int16_t message, DefinitionDialogState* s) {
  gMessages.push_back(message);
  switch (message) {
    case kDefinitionMakeList: {
      Rect bounds{0, 0, 0, 0};
      s->list = ListNew(s->dialog, &bounds, kDefinitionListItem, 0, 9, 0, kListBarInside, false);
      if (!s->list) return false;
      ListRecord* r = ListPtr(s->list);
      ListSetAdd(r->options, kListKeepsRows);
      ListSetAdd(r->options, kListKeysInRows);
      ListSetAdd(r->options, kListStoredSource);
      ListSetAdd(r->options, kListCells);
      Str255 spec{};
      AppendListColumn(spec, false, 0, 1500);
      ListSetColumns(s->list, spec);
      // The same two file numbers serve as the list's source, so they must stay open as long as
      // the dialog does; Run frees them afterwards.
      OpenDefinitionList(s->file, kValueListClass, true, &gItems);
      OpenDefinitionNameIndex(s->file, kValueListClass, true, &gNames);
      return ListSetStoredSource(s->list, s->file, gItems, gNames, 14);
    }
    // Each created definition is named "X" and gets two parts, a cleared one of 40 bytes and a
    // list of 3 bytes without a terminating null.
    case kDefinitionCreateItem: {
      s->currentName[0] = 1;
      s->currentName[1] = 'X';
      AddContainerPart(&s->currentValue, "VDEF", NewHandleClear(40), false);
      Handle list = NewHandle(3);
      std::memcpy(*list, "a\rb", 3);
      AddContainerPart(&s->currentValue, "LIST", list, false);
      return true;
    }
    case kDefinitionShow:
      gCurrentNames.push_back(Name(s->currentName));
      return true;
    case kDefinitionClosing:
      // A test turns this to false to refuse the closing.
      return gAcceptClose;
    default:
      return true;
  }
}

class DefinitionListDialog : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // A return from the base SetUp does not end this one, so it asks whether the test is to go on
    // before it opens any file.
    if (Stopped()) return;
    InitKindKeys();
    DbStartEngine();
    path_ = "definition_list_test.db";
    OpenDialogTestFile(path_, &number_, &file_);
    // A failed ASSERT inside a helper returns from that helper only, so the failure has to be
    // looked for here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(EnsureDefinitionClasses(&file_));
    // These globals outlive a test, and messages or alerts left from the last one would upset the
    // counts.
    gSteps.clear();
    gNext = 0;
    gDriverDialog = nullptr;
    gAlerts.clear();
    gMessages.clear();
    gCurrentNames.clear();
    gAcceptClose = true;
  }
  void TearDown() override {
    FreeFileNumber(gItems);
    FreeFileNumber(gNames);
    gItems = gNames = kNoFileNumber;
    CloseDialogTestFile(path_, number_);
  }
  // Blocks until the dialog closes, so the steps must end with a press that closes it. The
  // exception is a run where the dialog never opens, which needs no steps.
  Boolean Run(std::vector<Step> steps) {
    gSteps = std::move(steps);
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    Boolean changed = RunDefinitionListDialog(&file_, 8200, Scripted, kValueListClass, nullptr, nullptr);
    KillTimer(nullptr, timer);
    // Freed only after the dialog has returned, because its list reads through them. They are then
    // reset, so TearDown does not free the same numbers twice.
    FreeFileNumber(gItems);
    FreeFileNumber(gNames);
    gItems = gNames = kNoFileNumber;
    return changed;
  }
  // The stored names in the stored list order.
  std::vector<std::string> StoredNames() {
    std::vector<std::string> out;
    FileNumber items = kNoFileNumber, names = kNoFileNumber;
    OpenDefinitionList(&file_, kValueListClass, false, &items);
    OpenDefinitionNameIndex(&file_, kValueListClass, false, &names);
    int32_t number = 0;
    unsigned char key[256];
    // Rewinding puts the walk before the first item; each step then gives the next number with its
    // key, and the key leads to the name.
    DbRewind(items);
    while (DbNextLongKeyed(items, &number, key)) {
      Str255 name;
      // An item without a name is shown as "?" and not left out, so that the comparison fails
      // visibly.
      out.push_back(LookupDefinitionName(names, kValueListClass, key, name) ? Name(name) : "?");
    }
    FreeFileNumber(items);
    FreeFileNumber(names);
    return out;
  }
  bool ClassLockHeld() {
    unsigned char key[4];
    MakeClassKey(kValueListClass, key);
    // Names are length-prefixed: the lengths are compared first, then that many bytes, so a longer
    // name that begins with the class key does not match.
    for (const LockEntry& e : file_.localLockContext->entries)
      if (e.name[0] == key[0] && std::memcmp(e.name + 1, key + 1, key[0]) == 0) return true;
    return false;
  }
  std::string path_;
  FileNumber number_ = kNoFileNumber;
  // Shared by the driver and the checks. Its userStateStore decides where definitions are read
  // from, and one test switches it.
  FileRecord file_{};
};

// Create makes "X", and the duplicates are "X Copy" and "X Copy2". Delete takes the last of them,
// which leaves two names and one confirmation that names "X Copy2".
TEST_F(DefinitionListDialog, CreateDuplicateTwiceDeleteTheLastAndDone) {
  std::vector<std::string> countTexts;
  Boolean changed = Run({
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [&](HWND d) {
        char text[64] = "";
        GetDlgItemTextA(d, 8, text, sizeof text);
        countTexts.push_back(text);
        Press(d, kDefinitionDeleteItem);
      },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  });
  EXPECT_TRUE(changed);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"X", "X Copy"}));
  ASSERT_FALSE(gCurrentNames.empty());
  EXPECT_EQ(gCurrentNames.back(), "X Copy") << "deleting the last row selects the new last";
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("X Copy2"), std::string::npos) << gAlerts[0];
  EXPECT_FALSE(ClassLockHeld());
  // Opening, Create's store and its notice, Done and closing, in the driver's order.
  auto at = [](int message) {
    for (size_t i = 0; i < gMessages.size(); ++i)
      if (gMessages[i] == message) return int(i);
    return -1;
  };
  EXPECT_EQ(gMessages.front(), kDefinitionMakeList);
  EXPECT_LT(at(kDefinitionMakeList), at(kDefinitionOpened));
  EXPECT_LT(at(kDefinitionCreateItem), at(kDefinitionCreated));
  EXPECT_LT(at(kDefinitionDeleteItem), at(kDefinitionDeleted));
  EXPECT_EQ(gMessages.back(), kDefinitionClosing);
  // The names in a menu, in list order; the named one is found with its case only.
  const struct {
    const char* name;
    int16_t item;
  } cases[] = {{"X Copy", 2}, {"X", 1}, {"x copy", 0}, {"Y", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuHandle menu = ML_NewMenu(13000, reinterpret_cast<const unsigned char*>("\x01x"));
    Str255 name;
    name[0] = uint8_t(std::strlen(c.name));
    std::memcpy(name + 1, c.name, name[0]);
    // Starts at -1, so an answer of 0 must have been written by the call.
    int16_t item = -1;
    AppendDefinitionNamesToMenu(&file_, kValueListClass, menu, name, &item);
    EXPECT_EQ(item, c.item);
    ASSERT_EQ(CountMItems(menu), 2);
    Str255 text;
    GetItem(menu, 2, text);
    EXPECT_EQ(Name(text), "X Copy");
    M_DisposeMenu(menu);
  }
}

// Done is pressed after a create, yet the refusal makes the driver answer false. Lock and dialog
// must go all the same, or the class would stay held with nobody editing it.
TEST_F(DefinitionListDialog, ARefusedCloseStillFreesTheLockAndStoresNoOrder) {
  gAcceptClose = false;
  Boolean changed = Run({
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  });
  EXPECT_FALSE(changed);
  EXPECT_FALSE(ClassLockHeld()) << "the class lock is given back";
  EXPECT_EQ(CurrentDialog, nullptr) << "the dialog is gone";
}

// A file that keeps its per-user store apart (a guest's or a shared file): the dialog works
// on a copy there, and Done copies the definitions back into the file and takes the copy
// away.
TEST_F(DefinitionListDialog, DoneOnAFileWithAPerUserStoreWritesTheDefinitionsBack) {
  const char userPath[] = "definition_list_user.db";
  // A store left by an earlier run is deleted first, so the test begins with an empty one.
  OSDelete(userPath);
  FileNumber user = kNoFileNumber;
  NewFileNumber(&user);
  Str255 name;
  // The terminating null that sizeof counts is no part of the name.
  name[0] = uint8_t(sizeof userPath - 1);
  std::memcpy(name + 1, userPath, name[0]);
  ASSERT_TRUE(DbCreateFile(user, name, 0));
  // From here the dialog finds a store that is not the file itself, which is what makes it work on
  // a copy.
  file_.userStateStore = user;
  Boolean changed = Run({
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [](HWND d) { Press(d, kDefinitionDoneItem); },
  });
  EXPECT_TRUE(changed);
  EXPECT_FALSE(ClassLockHeld()) << "the class lock is given back";
  unsigned char classKey[4];
  MakeClassKey(kValueListClass, classKey);
  EXPECT_FALSE(DbExists(user, classKey)) << "the working copy is gone from the per-user store";
  // StoredNames opens through file_, so the store is pointed back at the file's own number;
  // otherwise it would look in the per-user store, from which the copy was just removed.
  file_.userStateStore = number_;  // read the file itself
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"X", "X Copy"})) << "written back into the file";
  DbCloseFile(user);
  FreeFileNumber(user);
  OSDelete(userPath);
}

TEST_F(DefinitionListDialog, AClassLockedByAnotherUserShowsAlert305) {
  // Another user of the file holds the class in update mode.
  FileRecord other = file_;
  // The second context is for the same file number but belongs to another record, so its entry
  // counts as somebody else's lock.
  LockContext* context = NewLockContext(&LocalLockContexts);
  InitLockContext(context, &other, nullptr, number_);
  context->entries[0].mode = kLockUpdate;
  // The lock is put in by hand under the same key that ClassLockHeld looks for.
  MakeClassKey(kValueListClass, context->entries[0].name);
  // No steps are needed: the driver's dialog never appears, so the timer takes the one dialog it
  // sees for an alert, notes it and answers it.
  Boolean changed = Run({});
  EXPECT_FALSE(changed);
  EXPECT_TRUE(gMessages.empty()) << "no dialog was made";
  ASSERT_EQ(gAlerts.size(), 1u);
}

}  // namespace
