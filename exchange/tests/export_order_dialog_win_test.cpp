// Under Wine, in-process: dialog 5040 over a file of three fields, driven by messages posted
// while its modal loop runs. Move All fills the order in the fields' order, a field moved
// twice stays one column, Clear All empties it, and Cancel stores nothing; the character set
// and formatting follow the export's format.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "exchange_fakes.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "export_order.h"
#include "export_records_command.h"
#include "export_run.h"
#include "catalog_indexes.h"
#include "field_list_builders.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "structure_catalog.h"

namespace {

// Item numbers in the dialog; the scripts also use 1 for Export and 2 for Cancel.
constexpr int kFormatted = 4, kFieldList = 5, kMove = 7, kSummarize = 8, kMoveAll = 10,
              kClearAll = 12, kCharset = 13;

// What the dialog allowed just before a step's click, so gSeen[i] shows the effect of the clicks
// before gScript[i].
struct Seen {
  bool move, clearAll, summarize, formatted, charset;
  std::string moveTitle;
};
std::vector<Seen> gSeen;
int gStep = 0;
std::vector<int> gScript;
std::vector<std::string> gAlerts;  // the items clicked, one a step; 0 clicks the field list's first row

HWND Dialog() { return reinterpret_cast<HWND>(CurrentDialog); }

bool Enabled(HWND d, int item) { return IsWindowEnabled(GetDlgItem(d, item)) != 0; }

void Note(HWND d) {
  char title[64] = "";
  GetDlgItemTextA(d, kMove, title, sizeof title);
  gSeen.push_back({Enabled(d, kMove), Enabled(d, kClearAll), Enabled(d, kSummarize),
                   Enabled(d, kFormatted), Enabled(d, kCharset), title});
}

// Runs on a timer tick inside the dialog's own modal loop and does at most one step. Clicks are
// posted, not sent, so this callback returns before the dialog handles them, and a click that
// opens an alert cannot hold it up. A tick with no visible dialog, or with another title, uses no
// step.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d)) return;
  char title[64] = "";
  GetWindowTextA(d, title, sizeof title);
  // Closing an alert leaves gStep alone, so the script goes on at the same step once the order
  // dialog is current again.
  if (std::string(title) == "Tessory Dex") {  // an alert: noted and closed
    gAlerts.push_back(title);
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return;
  }
  if (std::string(title) != "Specify Field Order for Export") return;
  if (gStep >= int(gScript.size())) return;
  Note(d);
  const int item = gScript[size_t(gStep++)];
  if (item == 0) {
    // The point lies 60 across and 4 down in the list, inside its first row. Button down and
    // button up are both posted so that the click ends.
    HWND list = GetDlgItem(d, kFieldList);
    SetFocus(list);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 4));
    PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(60, 4));
    return;
  }
  // The notification goes straight to the dialog, which gets it even if the button is disabled;
  // the tests check enabling through gSeen.
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// Keeps the length byte in the string, so keys compare whole and can be passed back as
// length-prefixed keys.
std::string Key(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }

class OrderDialog : public recordtest::Records {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    Records::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    ModalActivity = kActivityAppActive;
    SetCurrentPrivilegeWord(&file, 0xFFFF);
    // Listed by name: Born, City, Name.
    file.fieldView = kFieldViewByName;
    // Made in the order Name, City, Born but kept in keys in the order of their names, so a test
    // can tell the listed order from the order of creation.
    const std::string name = AddNamed("Name"), city = AddNamed("City"), born = AddNamed("Born");
    keys = {born, city, name};
    InstallExportOrderWindow();
  }
  void TearDown() override {
    SetExportOrderWindow(nullptr);
    CurrentExportRun = ExportRun{};
    Records::TearDown();
  }
  std::string AddNamed(const std::string& name) {
    Str255 n;
    n[0] = uint8_t(name.size());
    std::memcpy(n + 1, name.data(), name.size());
    unsigned char key[256];
    EXPECT_EQ(0, CreateFieldRecords(&file, n, nullptr, key));
    FieldDefinition d{};
    d.kind = kFieldKindStored;
    d.type = 1;
    d.access = 1;
    d.repetitions = 1;
    EXPECT_TRUE(StoreFieldDefinition(&file, key, &d));
    UpdateFieldIndexes(true, key, &file);  // as Define Fields keeps them
    AdjustFieldCount(file.settingsStore, 1);
    return Key(key);
  }
  // The dialog for an export of type, clicking the items in turn; its answer.
  bool Show(OSType type, const std::vector<int>& script) {
    // Starts from a fresh run with the settings stored in the file. The timer must exist before
    // the dialog opens, because ExportFieldOrderDialog does not return until the dialog closes. A
    // script must therefore end with an item that closes it, or the modal loop goes on with no
    // steps left.
    CurrentExportRun = ExportRun{};
    CurrentExportRun.file = &file;
    CurrentExportRun.type = type;
    ReadExportSettings(&CurrentExportRun.settings, file.userStateStore);
    gSeen.clear();
    gAlerts.clear();
    gStep = 0;
    gScript = script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, Drive);
    const Boolean answer = ExportFieldOrderDialog(&file);
    KillTimer(nullptr, timer);
    return answer != 0;
  }
  // The stored order's field keys.
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    for (const std::string& e : ReadExportOrder(&file)) {
      Str255 rel, key, brk;
      EXPECT_TRUE(SplitExportEntry(reinterpret_cast<const unsigned char*>(e.data()), rel, key, brk));
      // No relationship: the fields belong to the file itself.
      EXPECT_EQ(0, rel[0]);
      out.push_back(Key(key));
    }
    return out;
  }
  std::vector<std::string> keys;
  static inline HMODULE library_ = nullptr;
};

TEST_F(OrderDialog, MoveAllThenExportStoresEveryFieldInOrder) {
  ASSERT_TRUE(Show(kExportTabs, {kMoveAll, 1}));
  ASSERT_EQ(2u, gSeen.size());
  EXPECT_FALSE(gSeen[0].move) << "nothing selected yet";
  EXPECT_FALSE(gSeen[0].clearAll) << "the order is empty";
  EXPECT_TRUE(gSeen[0].formatted);
  EXPECT_TRUE(gSeen[0].charset);
  EXPECT_TRUE(gSeen[1].clearAll);
  EXPECT_EQ(keys, Stored());
  ExportSettings s{};
  ASSERT_TRUE(ReadExportSettings(&s, file.userStateStore));
  EXPECT_EQ(kExportTabs, ExportSettingsType(s));
}

TEST_F(OrderDialog, AFieldMovedTwiceIsOneColumnAndTheOrderNextTimeIsTheStoredOne) {
  ASSERT_TRUE(Show(kExportCommas, {0, kMove, kMove, 1}));
  ASSERT_EQ(4u, gSeen.size());
  EXPECT_TRUE(gSeen[1].move) << "a field row selected";
  // Two moves of Born leave one entry.
  EXPECT_EQ(std::vector<std::string>{keys[0]}, Stored());
  // The stored order shows again; Move All adds only the others, after it.
  ASSERT_TRUE(StoreExportOrder(&file, {}));
  Str255 entry;
  const unsigned char none[1] = {0};
  // An entry for Name alone, without relationship or break key. Move All then keeps it in front
  // and appends the other two, giving Name, Born, City.
  ASSERT_TRUE(MakeExportEntry(none, reinterpret_cast<const unsigned char*>(keys[2].data()), none, entry));
  ASSERT_TRUE(StoreExportOrder(&file, {std::string(reinterpret_cast<char*>(entry), entry[0] + 1u)}));
  ASSERT_TRUE(Show(kExportCommas, {kMoveAll, 1}));
  EXPECT_TRUE(gSeen[0].clearAll) << "the stored order is shown";
  EXPECT_EQ((std::vector<std::string>{keys[2], keys[0], keys[1]}), Stored());
}

TEST_F(OrderDialog, ClearAllAndCancelStoreNothing) {
  ASSERT_TRUE(Show(kExportTabs, {kMoveAll, 1}));
  EXPECT_FALSE(Show(kExportTabs, {kClearAll, 2}));
  EXPECT_FALSE(gSeen.back().clearAll);
  EXPECT_EQ(keys, Stored()) << "Cancel keeps the stored order";
  // Export with nothing in the order: 410, and the dialog stays until Cancel.
  EXPECT_FALSE(Show(kExportTabs, {kClearAll, 1, 2}));
  // Click 1 raised the alert and did not end the dialog; the false answer comes from the 2 after
  // it.
  EXPECT_EQ(1u, gAlerts.size());
  EXPECT_EQ(keys, Stored());
}

TEST_F(OrderDialog, ADbaseExportIsDosTextWithoutFormatting) {
  ASSERT_TRUE(Show(kExportDbf, {kMoveAll, 1}));
  EXPECT_FALSE(gSeen[0].formatted);
  EXPECT_FALSE(gSeen[0].charset);
  // The dialog has put the format's own character set into the run: 1 for dBASE here, 3 for the
  // worksheet below.
  EXPECT_EQ(1, CurrentExportRun.settings.characterSet);
  ASSERT_TRUE(Show(kExportWks, {kMoveAll, 1}));
  EXPECT_TRUE(gSeen[0].charset) << "a worksheet's character set can be changed";
  EXPECT_EQ(3, CurrentExportRun.settings.characterSet) << "Lotus (LICS)";
}

}  // namespace
