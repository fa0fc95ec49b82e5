// Under Wine, in-process: DLG 502 "Specify Field" of the built resource library over a file
// with three fields in a real catalog, on a step's first area.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "app_globals.h"
#include "catalog_indexes.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "file_record.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window.h"
#include "lock_table.h"
#include "open_file_dialog.h"
#include "step_option_dialogs.h"
#include "structure_catalog.h"

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file
// to relate to: none is chosen here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

// Consumed from the front, one step for each timer tick that finds the dialog up. A test fills it
// before it calls SpecifyStepField, because that call does not return until the dialog has closed.
std::deque<std::function<void(HWND)>> gSteps;

// Called by the message loop of the open dialog, so it runs while SpecifyStepField is still on the
// stack. A tick that finds no visible dialog of the right title leaves the queue as it is and the
// next tick tries again.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d) || gSteps.empty()) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::strcmp(title, "Specify Field") != 0) return;
  // The step leaves the queue before it runs: if it leads to a nested message loop, a tick there
  // takes the next step and not this one again.
  auto step = std::move(gSteps.front());
  gSteps.pop_front();
  step(d);
}

// Posted and not sent, so that the timer callback has returned before the dialog acts on the click
// and perhaps closes.
void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// Compares the end of each row's text, so anything shown before the name does not matter. Gives -1
// if there is no list or no such row, which ClickRow then reports as a failure.
int32_t RowShowing(HWND dialog, const std::string& text) {
  ListHandle list = ListOfItemWindow(GetDlgItem(dialog, 3));
  for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row) {
    Str255 shown;
    list_detail::DisplayText(list, row, shown);
    const std::string s(reinterpret_cast<char*>(shown + 1), shown[0]);
    if (s.size() >= text.size() && s.compare(s.size() - text.size(), text.size(), text) == 0)
      return row;
  }
  return -1;
}

void ClickRow(HWND dialog, int32_t row) {
  HWND window = GetDlgItem(dialog, 3);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(row, 0);
  ListRecord* r = ListPtr(list);
  // Aims at the middle of the row: with a row height of 16, row 2 is clicked 40 below the top of
  // the list.
  LPARAM at = MAKELPARAM(30, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// A length byte of 2, then 1 and the field number: field 3 has the bytes 2, 1, 3.
std::string FieldKey(int n) { return std::string{2, 1, char(n)}; }

// The first area with its length byte.
std::string Area(const ScriptStep& step) {
  return std::string(reinterpret_cast<const char*>(step.firstArea), step.firstArea[0] + 1u);
}

// The expected area comes from MakeFieldRefKey itself, with an empty relationship, and keeps its
// length byte so that it compares directly with Area.
std::string RefKey(int field, int repetition) {
  unsigned char key[256] = {0};
  const std::string k = FieldKey(field);
  const unsigned char noRelationship[1] = {0};
  MakeFieldRefKey(noRelationship, reinterpret_cast<const unsigned char*>(k.data()),
                  int16_t(repetition), key);
  return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
}

class StepFieldDialog : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    InitKindKeys();
    DbStartEngine();
    fakes::ResetCatalog();
    file_ = FileRecord{};
    int n = 1;
    // The order fixes the keys the tests rely on: Colour is 1, Size 2 and Stock 3. Each field must
    // go into the catalog, the field indexes and the field count alike.
    for (const char* name : {"Colour", "Size", "Stock"}) {
      fakes::AddField(&file_, name, FieldKey(n), 1, 1);
      UpdateFieldIndexes(true, reinterpret_cast<const unsigned char*>(FieldKey(n).data()), &file_);
      AdjustFieldCount(file_.settingsStore, 1);
      ++n;
    }
    file_.fileLockLevel = kFileLockNotHeld;
    // The context hangs on the LocalLockContexts list as well as on file_, and TearDown frees it
    // through the list.
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file_, nullptr, file_.mainFile);
    file_.localLockContext = local;
    gSteps.clear();
    timer_ = SetTimer(nullptr, 0, 40, Drive);
  }
  void TearDown() override {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    while (CurrentDialog) {
      // DisposeDialog gets a local copy of the pointer, so the loop ends only because the call
      // itself moves CurrentDialog on.
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    DisposeLockContexts(&LocalLockContexts);
    fakes::ResetCatalog();
    EXPECT_TRUE(gSteps.empty()) << "the dialog did not run all its steps";
  }
  // The key brings its own length byte. An empty key leaves the area at length 0 but with the
  // target option still set, which the cancel test needs.
  ScriptStep StepOn(const std::string& key) {
    ScriptStep step{};
    step.code = 76;
    step.options = kStepTargetField;
    if (key.empty()) return step;
    std::memcpy(step.firstArea, key.data(), key.size());
    return step;
  }
  FileRecord file_{};
  UINT_PTR timer_ = 0;
};

TEST_F(StepFieldDialog, TheStoredFieldIsChosenAndTheRepetitionStored) {
  if (Stopped()) return;
  bool okEnabled = false;
  std::string repetition;
  gSteps.push_back([&](HWND d) {
    okEnabled = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
    char text[20] = "";
    GetDlgItemTextA(d, 5, text, sizeof text);
    repetition = text;
    SetDlgItemTextA(d, 5, "3");
    Press(d, 1);
  });
  // The area holds the bare key of field 2 without a repetition; the dialog shows that as 1, and
  // OK rewrites the area as a full reference with the typed 3.
  ScriptStep step = StepOn(FieldKey(2));
  SpecifyStepField(&step, &file_);
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(repetition, "1");
  EXPECT_EQ(Area(step), RefKey(2, 3));
  EXPECT_NE(step.options & kStepTargetField, 0u);
}

TEST_F(StepFieldDialog, OkWaitsForAFieldAndRepetitionsStopAtAThousand) {
  if (Stopped()) return;
  bool okBefore = true, okAfter = false;
  gSteps.push_back([&](HWND d) {
    okBefore = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
    ClickRow(d, RowShowing(d, "Stock"));
  });
  // The button is read on a later tick, after the dialog's loop has had a turn since the row was
  // clicked.
  gSteps.push_back([&](HWND d) {
    okAfter = IsWindowEnabled(GetDlgItem(d, 1)) != 0;
    SetDlgItemTextA(d, 5, "1001");
    Press(d, 1);
  });
  ScriptStep step = StepOn("");
  SpecifyStepField(&step, &file_);
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  // The typed 1001 is one over the limit; it is stored as 1000 and the dialog still closes.
  EXPECT_EQ(Area(step), RefKey(3, 1000));
}

TEST_F(StepFieldDialog, CancelKeepsTheAreaAndAStepWithoutAFieldLosesItsOption) {
  if (Stopped()) return;
  gSteps.push_back([](HWND d) {
    ClickRow(d, RowShowing(d, "Stock"));
    Press(d, 2);
  });
  ScriptStep kept = StepOn(FieldKey(1));
  SpecifyStepField(&kept, &file_);
  EXPECT_EQ(Area(kept), FieldKey(1));
  EXPECT_NE(kept.options & kStepTargetField, 0u);
  gSteps.push_back([](HWND d) { Press(d, 2); });
  // The option is set on entry, so finding it clear afterwards shows that the call removed it.
  ScriptStep none = StepOn("");
  SpecifyStepField(&none, &file_);
  EXPECT_EQ(Area(none), std::string(1, '\0'));
  EXPECT_EQ(none.options & kStepTargetField, 0u);
}

}  // namespace
