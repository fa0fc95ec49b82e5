// Under Wine, in-process: the Sort Records dialog (5022) of the built resource library over
// a test file with fields of several kinds, driven by clicks and commands posted while its
// modal loop runs; each case checks the stored sort order afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "field_list_builders.h"
#include "kind_keys.h"
#include "file_record.h"
#include "list_control.h"
#include "list_window.h"
#include "password_records.h"
#include "script_engine.h"
#include "sort_dialog.h"
#include "sort_orders.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "window_pictures.h"

// The script engine's restore of a step's stored order, as a recording stand-in here.
int gRestored = 0;
void RestoreScriptSortOrder(FileRecord*) { ++gRestored; }
// The value-list chooser brings in Define Value Lists, whose Specify File this never reaches.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string Key(int n) { return std::string{2, 1, char(n)}; }

// One step of a script run while the dialog's loop waits, and what it saw.
using Step = std::function<void(HWND dialog)>;
std::vector<Step> gSteps;
size_t gNext = 0;
std::vector<std::string> gSeen;
HWND gSortDialog = nullptr;

std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[64] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::strcmp(title, "Sort Records") == 0) gSortDialog = d;
  if (d != gSortDialog) {
    // An alert over the dialog: note its text and answer it.
    // Its message is the longest of the parameter texts it shows.
    std::string message;
    for (int16_t i = 0; i < 4; ++i) {
      Str255 text;
      GetParamTextString(i, text);
      if (text[0] > message.size()) message.assign(reinterpret_cast<char*>(text + 1), text[0]);
    }
    gSeen.push_back("alert: " + message);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(GetDlgItem(d, 1)));
    return;
  }
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

// A click on a row of a list item (its body, right of any handle column).
void ClickRow(HWND dialog, int item, int32_t row) {
  HWND window = GetDlgItem(dialog, item);
  ListHandle list = ListOfItemWindow(window);
  ListRecord* r = ListPtr(list);
  LPARAM at = MAKELPARAM(60, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}
// The selected row of an order list moved by the keyboard move, as a drag ends.
void MoveSelectedRow(HWND dialog, int32_t step) {
  HWND window = GetDlgItem(dialog, 7);
  ListHandle list = ListOfItemWindow(window);
  ListMoveStep(list, step);
  ListEndMove(list);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(7, 0), LPARAM(window));
}

struct StoredEntry {
  int key;
  int field;
  uint8_t flags;
  bool operator==(const StoredEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredEntry& e) {
  return out << "{" << e.key << ", field " << e.field << ", flags " << int(e.flags) << "}";
}

class SortDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    InitKindKeys();
    fakes::ResetCatalog();
    file_ = FileRecord{};
    const struct {
      const char* name;
      uint8_t kind, type;
    } fields[] = {{"Name", kFieldKindStored, 1},        {"Amount", kFieldKindStored, 2},
                  {"Due", kFieldKindStored, 3},         {"Logo", kFieldKindStored, 5},
                  {"Total", kFieldKindSummary, 2},      {"Rate", kFieldKindGlobal, 2},
                  {"Count", kFieldKindSummary, 2}};
    int n = 1;
    for (const auto& f : fields) {
      fakes::AddField(&file_, f.name, Key(n), f.kind, f.type);
      UpdateFieldIndexes(true, U(Key(n)), &file_);
      AdjustFieldCount(file_.settingsStore, 1);
      ++n;
    }
    const char title[] = "Invoices";
    file_.spec.name[0] = uint8_t(sizeof title - 1);
    std::memcpy(file_.spec.name + 1, title, sizeof title - 1);
    SetCurrentPrivilegeWord(&file_, kFullAccess);
    MakeKindKey(orderKey_, 10);
    gSteps.clear();
    gNext = 0;
    gSeen.clear();
    gSortDialog = nullptr;
    gRestored = 0;
  }
  void TearDown() override {
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    fakes::ResetCatalog();
  }
  uint8_t Run(std::vector<Step> steps) {
    gSteps = std::move(steps);
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    uint8_t result = DoSortDialog(&file_, orderKey_);
    KillTimer(nullptr, timer);
    return result;
  }
  std::vector<StoredEntry> Stored() {
    std::vector<StoredEntry> out;
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    if (DbFindPtr(file_.settingsWriteStore, orderKey_, order)) {
      unsigned char key[256];
      uint8_t data[kMaxRecordData];
      int16_t length = 0;
      DbRewind(order);
      while (DbNextData(order, key, data, &length))
        out.push_back({WordOfKey(key), data[2] == 2 ? data[4] : -1, data[1]});
    }
    FreeFileNumber(order);
    return out;
  }
  void Store(std::vector<StoredEntry> entries) {
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    DbGetOrPutPtr(file_.settingsWriteStore, orderKey_, order);
    for (const auto& e : entries) {
      uint8_t data[15] = {0, e.flags};
      std::memcpy(data + 2, Key(e.field).data(), 3);
      unsigned char key[8];
      MakeWordKeyOf(int16_t(e.key), key);
      DbPutData(order, key, data, 15);
    }
    FreeFileNumber(order);
  }
  FileRecord file_{};
  unsigned char orderKey_[4];
};

TEST_F(SortDialogTest, MoveDescendingMoveDragAndSort) {
  std::string moveText, clearText;
  uint8_t result = Run({
      [](HWND d) { ClickRow(d, 6, 0); },  // Name
      [](HWND d) { Press(d, 3); },        // Move
      [](HWND d) { ClickRow(d, 6, 1); },  // Amount
      [&](HWND d) {
        moveText = ItemText(d, 3);
        Press(d, 9);  // Descending
      },
      [](HWND d) { Press(d, 3); },
      [](HWND d) { ClickRow(d, 7, 1); },  // the Amount entry
      [&](HWND d) {
        clearText = ItemText(d, 3);
        MoveSelectedRow(d, -1);  // dragged above Name
      },
      [](HWND d) { Press(d, 1); },  // Sort
  });
  EXPECT_EQ(result, kSortChosen);
  EXPECT_EQ(moveText, "\xBB &Move \xBB");
  EXPECT_EQ(clearText, "&Clear");
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{1, 2, kSortDescending}, {2, 1, kSortAscending}}))
      << "renumbered in the list's order";
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(SortDialogTest, RefusedAdditionsShowTheirAlerts) {
  Store({{1, 1, kSortAscending}});
  uint8_t result = Run({
      [](HWND d) { ClickRow(d, 6, 0); },  // Name again
      [](HWND d) { Press(d, 3); },
      [](HWND d) { Press(d, 14); },       // Include summary fields
      [](HWND d) { ClickRow(d, 6, 4); },  // Total
      [](HWND d) { Press(d, 3); },
      [](HWND d) { ClickRow(d, 6, 6); },  // Count: a second summary field
      [](HWND d) { Press(d, 3); },
      [](HWND d) { Press(d, 2); },        // Done
  });
  EXPECT_EQ(result, kSortNothing);
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{1, 1, kSortAscending},
                                                {2, 5, kSortAscending | kSortSummaryEntry}}));
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], "alert: This field is already in the sort order.");
  EXPECT_EQ(gSeen[1], "alert: Only one summary field is allowed in summary sort.");
}

TEST_F(SortDialogTest, UncheckingSummaryFieldsRemovesTheSummaryEntry) {
  Store({{1, 2, kSortAscending}, {2, 5, kSortAscending | kSortSummaryEntry}});
  uint8_t result = Run({
      [](HWND d) { Press(d, 14); },
      [](HWND d) { Press(d, 2); },
  });
  EXPECT_EQ(result, kSortNothing);
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{1, 2, kSortAscending}}));
}

TEST_F(SortDialogTest, OnlyASummaryEntryKeepsTheDialogOpen) {
  Store({{1, 5, kSortAscending | kSortSummaryEntry}});
  uint8_t result = Run({
      [](HWND d) { Press(d, 1); },  // Sort: refused by its alert
      [](HWND d) { Press(d, 5); },  // Clear All
      [](HWND d) { Press(d, 4); },  // Unsort
  });
  EXPECT_EQ(result, kUnsortChosen);
  EXPECT_TRUE(Stored().empty());
  ASSERT_GE(gSeen.size(), 1u);
  EXPECT_EQ(gSeen.back(), "alert: You must include at least one non-summary field when sorting.");
}

TEST_F(SortDialogTest, AnEntryForADeletedFieldKeepsSortDisabledUntilRemoved) {
  Store({{1, 99, kSortAscending}, {2, 1, kSortAscending}});
  bool sortBefore = true, sortAfter = false;
  uint8_t result = Run({
      [&](HWND d) {
        sortBefore = IsWindowEnabled(GetDlgItem(d, 1));
        ClickRow(d, 7, 0);  // the entry of the missing field
      },
      [](HWND d) { Press(d, 3); },  // Clear
      [&](HWND d) {
        sortAfter = IsWindowEnabled(GetDlgItem(d, 1));
        Press(d, 1);
      },
  });
  EXPECT_FALSE(sortBefore);
  EXPECT_TRUE(sortAfter);
  EXPECT_EQ(result, kSortChosen);
  ASSERT_EQ(gSeen.size(), 1u) << "the invalid order is reported as the dialog opens";
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{2, 1, kSortAscending}}));
}

TEST_F(SortDialogTest, AWindowWithoutAnOrderOfItsOwnStartsFromTheFilesSavedOne) {
  // The file's saved order in its definitions store; the window's store apart and empty.
  Store({{1, 3, kSortDescending}});
  const char windowStore[] = "sort_window_store.db";
  OSDelete(windowStore);
  FileNumber window = kNoFileNumber;
  NewFileNumber(&window);
  Str255 name;
  name[0] = uint8_t(sizeof windowStore - 1);
  std::memcpy(name + 1, windowStore, name[0]);
  ASSERT_TRUE(DbCreateFile(window, name, 0));
  FileNumber saved = file_.settingsWriteStore;
  file_.settingsWriteStore = window;
  std::string shown;
  uint8_t result = Run({
      [&](HWND d) {
        ListHandle order = ListOfItemWindow(GetDlgItem(d, 7));
        shown = std::to_string(ListPtr(order)->rowCount);
        Press(d, 2);
      },
  });
  EXPECT_EQ(result, kSortNothing);
  EXPECT_EQ(shown, "1");
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{1, 3, kSortDescending}})) << "copied to the window";
  file_.settingsWriteStore = saved;
  DbCloseFile(window);
  FreeFileNumber(window);
  OSDelete(windowStore);
}

// The custom order's pop-up is the value-list chooser: its lists, or none, and "Define
// Value Lists..." for a user who may define them.
TEST_F(SortDialogTest, TheCustomOrderPopupIsTheValueListChooser) {
  Store({{1, 2, kSortAscending}});
  std::vector<std::string> items;
  bool enabled = false;
  Run({
      [](HWND d) { ClickRow(d, 7, 0); },
      [](HWND d) { Press(d, 10); },
      [&](HWND d) {
        HWND combo = GetDlgItem(d, 15);
        enabled = IsWindowEnabled(combo) != 0;
        // The entries are drawn from the chooser's menu: the combo holds their numbers.
        int n = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) items.push_back(std::to_string(SendMessageA(combo, CB_GETITEMDATA, WPARAM(i), 0)));
        Press(d, 2);
      },
  });
  EXPECT_TRUE(enabled) << "Custom is checked";
  EXPECT_EQ(items.size(), 3u) << "no lists, the separator and Define Value Lists...";
  EXPECT_EQ(Stored(), (std::vector<StoredEntry>{{1, 2, kSortCustomOrder}}));
}

// The dialog with real rows, pictured as sort_records.bmp for dialog_pictures_test.py,
// which compares it with the approved picture.
TEST_F(SortDialogTest, TheFilledDialogIsPictured) {
  Store({{1, 2, kSortDescending}, {2, 1, kSortAscending}, {3, 3, kSortCustomOrder},
         {4, 5, kSortAscending | kSortSummaryEntry}});
  const std::string shot = "sort_records.bmp";
  OSDelete(shot.c_str());
  bool saved = false;
  Run({
      [](HWND d) { ClickRow(d, 6, 1); },
      [&](HWND d) {
        UpdateWindow(d);
        saved = SaveClientPicture(d, shot);
        Press(d, 2);
      },
  });
  ASSERT_TRUE(saved);
}

TEST_F(SortDialogTest, AStepWithoutDialogAnswersByItsCode) {
  const struct {
    uint8_t code;
    uint32_t options;
    uint8_t result;
    int restored;
  } cases[] = {{39, 0x20, kSortChosen, 0}, {21, 0x20, kUnsortChosen, 0}, {39, 0x60, kSortChosen, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    gRestored = 0;
    ScriptEngine.running = true;
    ScriptEngine.currentStep.code = c.code;
    ScriptEngine.currentStep.options = c.options;
    EXPECT_EQ(DoSortDialog(&file_, orderKey_), c.result);
    ScriptEngine.running = false;
    EXPECT_EQ(gRestored, c.restored);
    EXPECT_EQ(CurrentDialog, nullptr) << "no dialog was shown";
  }
}

}  // namespace
