// Under Wine, in-process: Define Passwords (24457), Define Groups (7629) and the access
// overview (26318) of the built resource library over a real store, driven by messages
// while their modal loops run; the stored passwords, groups and grants checked after, and a
// picture of each dialog kept beside the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "access_dialogs.h"
#include "dialog_test_file.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_window.h"
#include "password_items.h"
#include "password_records.h"
#include "serial_key.h"
#include "window_pictures.h"

// The file is this user's alone: nobody to wait for.
std::vector<std::string> gSharing;
Boolean WaitForGuestsToClose(FileRecord*) {
  gSharing.push_back("wait");
  return true;
}
void SetFileSharing(Boolean singleUser, FileRecord*) {
  gSharing.push_back(singleUser ? "single" : "shared");
}

// Which layouts show which fields: field key 1 is on layout key 1, nothing else is shown.
std::vector<std::string> gLookedUp;
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char* layoutKey, const unsigned char*,
                                const unsigned char* fieldKey, int16_t, Boolean, Boolean) {
  const std::string layout(reinterpret_cast<const char*>(layoutKey), layoutKey[0] + 1u);
  const std::string field(reinterpret_cast<const char*>(fieldKey), fieldKey[0] + 1u);
  gLookedUp.push_back(layout + field);
  unsigned char one[10];
  SerialKeyFromValue(1, one);
  const std::string first(reinterpret_cast<const char*>(one), one[0] + 1u);
  return layout == first && field == first ? int16_t(0) : int16_t(-1);
}

namespace {

using Step = std::function<void(HWND dialog)>;
std::vector<Step> gSteps;
size_t gNext = 0;
HWND gMain = nullptr;
const char* gMainTitle = "";
std::vector<std::string> gAlerts;  // the title and texts of each other dialog answered
std::string gConfirmWith;          // typed into the entire-file confirmation

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
std::string Key(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }
std::string Kind(int k) { return std::string("\x02\x01", 2) + char(k); }
std::string Serial(uint64_t n) {
  unsigned char key[10];
  SerialKeyFromValue(n, key);
  return Key(key);
}
// A key path: the components of the keys joined.
std::string Join(std::initializer_list<std::string> keys) {
  std::string body;
  for (const std::string& k : keys) body += k.substr(1);
  return std::string(1, char(body.size())) + body;
}
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}
// A check box clicked: the dialog manager turns it over as it hears of the click.
void Click(HWND dialog, int item) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}
bool Enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)) != 0; }
bool Checked(HWND dialog, int item) {
  return SendMessageA(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}
ListHandle ListOf(HWND dialog, int item) { return ListOfItemWindow(GetDlgItem(dialog, item)); }
// A click on a row of a list: on its text, or on its mark in the check column.
void ClickRow(HWND dialog, int item, int32_t row, bool onMark = false) {
  HWND window = GetDlgItem(dialog, item);
  ListRecord* r = ListPtr(ListOf(dialog, item));
  LPARAM at = MAKELPARAM(onMark ? r->bounds.left + 5 : r->bounds.left + 40,
                         r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}
int Mark(HWND dialog, int item, int32_t row) {
  return int(ListGetRowFlag(ListOf(dialog, item), row, kRowFlagCheck));
}

BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[80] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::strcmp(title, gMainTitle) == 0) gMain = d;
  if (d != gMain) {
    std::string shown;
    EnumChildWindows(d, AddChildText, LPARAM(&shown));
    gAlerts.push_back(std::string(title) + shown);
    const bool confirm = std::strcmp(title, "Confirm") == 0;
    if (confirm) Type(d, 3, gConfirmWith);
    Press(d, confirm && gConfirmWith.empty() ? 2 : 1);  // OK, Delete, Yes
    return;
  }
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

class AccessDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    InitKindKeys();
    DbStartEngine();
    path_ = "access_dialogs_test.db";
    OpenDialogTestFile(path_, &number_, &file_);
    if (HasFatalFailure()) return;
    const char title[] = "Clients.KPL";
    file_.spec.name[0] = uint8_t(sizeof title - 1);
    std::memcpy(file_.spec.name + 1, title, sizeof title - 1);
    file_.passwordKey = 0x5F3759DF;
    SetCurrentPrivilegeWord(&file_, kFullAccess);
    ASSERT_TRUE(StorePrivilegeRecordsCheckValue(number_));
    gSteps.clear();
    gAlerts.clear();
    gSharing.clear();
    gConfirmWith.clear();
  }
  void TearDown() override { CloseDialogTestFile(path_, number_); }
  void Run(const char* title, std::vector<Step> steps, const std::function<void()>& dialog) {
    gSteps = std::move(steps);
    gNext = 0;
    gMain = nullptr;
    gMainTitle = title;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    dialog();
    KillTimer(nullptr, timer);
    EXPECT_EQ(gNext, gSteps.size()) << "every step ran";
  }
  // The word of the item holding text (letter case ignored); 0 when none does.
  PrivilegeWord Found(const std::string& text) {
    PasswordRecord record{};
    std::memcpy(record + kPasswordTextOffset, P(text).data(), text.size() + 1);
    TemporaryNumber passwords;
    EngineKey key;
    if (!FindPathLevel(number_, PasswordItemsPath(), passwords.n) ||
        !FindPasswordRecord(&file_, passwords.n, key, record))
      return 0;
    return RecordPrivilegeWord(record);
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    TemporaryNumber groups;
    if (!FindPathLevel(number_, GroupItemsPath(), groups.n)) return names;
    EngineKey key;
    Str255 name;
    DbRewind(groups.n);
    while (DbNext(groups.n, key, name)) names.push_back(Text(name));
    return names;
  }
  bool Exists(const std::string& path) { return PathExists(number_, U(path)); }
  std::string Layout() { return Join({Kind(4), Kind(5), Serial(1)}); }
  std::string Password(const unsigned char* key) { return Join({Kind(23), Kind(5), Kind(5), Key(key)}); }
  std::string Picture(HWND d, const char* name) {
    UpdateWindow(d);
    EXPECT_TRUE(SaveClientPicture(d, name)) << name;
    return name;
  }
  std::string path_;
  FileNumber number_ = kNoFileNumber;
  FileRecord file_{};
};

TEST_F(AccessDialogs, DefinePasswordsCreatesChangesAndDeletesAndKeepsTheFileOpenable) {
  bool createDisabledForOtherCase = true, verifiedWhileOpen = false, deleteOffered = false;
  bool browseStays = false, createChecksEdit = false;
  Run("Define Passwords",
      {
          [](HWND d) { Type(d, 8, "Owner"); },
          [](HWND d) { Press(d, 1); },  // every box checked: the entire file
          [](HWND d) { Type(d, 8, "clerk"); },
          [](HWND d) { Click(d, 9); },   // no longer the entire file
          [](HWND d) { Click(d, 14); },  // nor delete records
          [](HWND d) { Click(d, 17); },  // nor design layouts
          [](HWND d) { Click(d, 10); },  // browsing cannot be cleared
          [&](HWND d) { browseStays = Checked(d, 10); },
          [](HWND d) { Click(d, 12); },  // editing off, then creating brings it back
          [](HWND d) { Click(d, 13); },
          [](HWND d) { Click(d, 13); },
          [&](HWND d) { createChecksEdit = Checked(d, 12) && Checked(d, 13); },
          [](HWND d) { Press(d, 1); },
          [&](HWND d) {
            // While the dialog runs the file still passes its check.
            verifiedWhileOpen = VerifyPrivilegeRecords(number_);
            Type(d, 8, "CLERK");
          },
          [&](HWND d) {
            createDisabledForOtherCase = Enabled(d, 1);
            Type(d, 8, "temp");
          },
          [](HWND d) { Press(d, 1); },
          [&](HWND d) {
            deleteOffered = Enabled(d, 4);
            Picture(d, "define_passwords.bmp");
            Press(d, 4);  // confirmed in the alert
          },
          [](HWND d) { ClickRow(d, 7, 1); },  // clerk
          [](HWND d) { Type(d, 8, "Clerk2"); },
          [](HWND d) { Press(d, 3); },
          [](HWND d) { Press(d, 2); },  // the entire file is confirmed with the owner's
      },
      [&] {
        gConfirmWith = "OWNER";
        EXPECT_EQ(DefinePasswordsDialog(&file_), 0);
      });
  EXPECT_TRUE(browseStays);
  EXPECT_TRUE(createChecksEdit);
  EXPECT_TRUE(verifiedWhileOpen);
  EXPECT_FALSE(createDisabledForOtherCase);
  EXPECT_TRUE(deleteOffered);
  EXPECT_EQ(Found("owner"), kFullAccess);
  EXPECT_EQ(Found("clerk2"), 0x07A7);  // browse, print, edit, create, export, override, scripts, lists
  EXPECT_EQ(Found("clerk"), 0);
  EXPECT_EQ(Found("temp"), 0);
  EXPECT_TRUE(VerifyPrivilegeRecords(number_));
  // The alerts: the deletion confirmed, then the entire file.
  ASSERT_EQ(gAlerts.size(), 2u);
  EXPECT_NE(gAlerts[0].find("Permanently delete this password?"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(gAlerts[1].rfind("Confirm", 0), 0u) << gAlerts[1];
  EXPECT_EQ(Text(file_.currentPassword + kPasswordTextOffset), "OWNER");
  // The lock is given back.
  for (const LockEntry& e : file_.localLockContext->entries)
    EXPECT_FALSE(e.name[0] == PasswordsClassKey[0] &&
                 std::memcmp(e.name + 1, PasswordsClassKey + 1, PasswordsClassKey[0]) == 0);
}

TEST_F(AccessDialogs, APasswordSetWithoutTheEntireFileIsRefusedAtDone) {
  Run("Define Passwords",
      {
          [](HWND d) { Type(d, 8, "clerk"); },
          [](HWND d) { Click(d, 9); },
          [](HWND d) { Press(d, 1); },
          [](HWND d) { Press(d, 2); },  // refused: 3450
          [](HWND d) { Type(d, 8, ""); },
          [](HWND d) { Click(d, 9); },
          [](HWND d) { Press(d, 1); },  // the blank password, with the entire file
          [](HWND d) { Press(d, 2); },
      },
      [&] { EXPECT_EQ(DefinePasswordsDialog(&file_), 0); });
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("no user can access the entire file"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(Found(""), kFullAccess);
}

TEST_F(AccessDialogs, DefineGroupsCreatesRenamesAndDeletes) {
  unsigned char owner[256], clerk[256];
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("Owner")), kFullAccess, owner));
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("clerk")), 0x0003, clerk));
  TemporaryNumber level;
  MakePathLevel(number_, U(Layout()), level.n);
  bool otherCaseRefused = false;
  std::string shownName;
  Run("Define Groups",
      {
          [](HWND d) { Type(d, 8, "Staff"); },
          [](HWND d) { Press(d, 1); },
          [](HWND d) { Type(d, 8, "Sales"); },
          [](HWND d) { Press(d, 1); },
          [](HWND d) { Type(d, 8, "sales"); },
          [&](HWND d) {
            otherCaseRefused = !Enabled(d, 1);
            ClickRow(d, 6, 0);
          },
          [&](HWND d) {
            shownName = ItemText(d, 8);
            Type(d, 8, "Staff Team");
          },
          [](HWND d) { Press(d, 3); },
          [&](HWND d) {
            Picture(d, "define_groups.bmp");
            ClickRow(d, 6, 1);
          },
          [](HWND d) { Press(d, 4); },  // Sales goes, confirmed
          [](HWND d) { Press(d, 2); },
      },
      [&] { EXPECT_EQ(DefineGroupsDialog(&file_), 0); });
  EXPECT_TRUE(otherCaseRefused);
  EXPECT_EQ(shownName, "Staff");
  EXPECT_EQ(GroupNames(), std::vector<std::string>{"Staff Team"});
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Permanently delete this group?"), std::string::npos) << gAlerts[0];
  // The first group took both passwords in and the layout grants it; Sales left nothing.
  for (const std::string& item : {Password(owner), Password(clerk), Layout()}) {
    EXPECT_TRUE(Exists(Join({item, Kind(14), Serial(1)})));
    EXPECT_FALSE(Exists(Join({item, Kind(14), Serial(2)})));
  }
  EXPECT_EQ(gSharing, (std::vector<std::string>{"wait", "single"}));
  EXPECT_TRUE(VerifyPrivilegeRecords(number_));
}

TEST_F(AccessDialogs, TheOverviewMarksWhatAGroupReachesAndSavesItsChanges) {
  unsigned char owner[256], clerk[256], staff[256];
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("Owner")), kFullAccess, owner));
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("clerk")), 0x0003, clerk));
  TemporaryNumber level;
  MakePathLevel(number_, U(Layout()), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("Entry"))));
  MakePathLevel(number_, U(Join({Kind(3), Kind(5), Serial(1)})), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("Name"))));
  ASSERT_TRUE(AddGroup(number_, U(P("Staff")), staff));
  int clerkMark = -1, layoutMark = -1, ownerMark = -1, afterClick = -1;
  bool saveEnabled = false;
  Run("Access Privileges",
      {
          [&](HWND d) {
            ownerMark = Mark(d, 6, 0);
            clerkMark = Mark(d, 6, 1);
            layoutMark = Mark(d, 8, 0);
            ClickRow(d, 8, 0, true);  // the layout: access, then read-only
          },
          [&](HWND d) {
            afterClick = Mark(d, 8, 0);
            saveEnabled = Enabled(d, 1);
            ClickRow(d, 6, 1, true);  // the clerk leaves the group
          },
          [&](HWND d) {
            Picture(d, "access_overview.bmp");
            Press(d, 1);
          },
          [](HWND d) { Press(d, 2); },
      },
      [&] { AccessPrivilegesDialog(&file_, kAnchorGroup, staff, false); });
  EXPECT_EQ(ownerMark, 1);
  EXPECT_EQ(clerkMark, 1);
  EXPECT_EQ(layoutMark, 1);
  EXPECT_EQ(afterClick, 2);
  EXPECT_TRUE(saveEnabled);
  // Stored: the layout read-only for the group, the clerk no longer a member, the owner
  // (with the entire file) untouched.
  TemporaryNumber grants;
  ASSERT_TRUE(FindPathLevel(number_, U(Join({Layout(), Kind(14)})), grants.n));
  Str255 value;
  ASSERT_TRUE(DbGet(grants.n, staff, value));
  EXPECT_EQ(Text(value), std::string(1, '\x02'));
  EXPECT_FALSE(Exists(Join({Password(clerk), Kind(14), Key(staff)})));
  EXPECT_TRUE(Exists(Join({Password(owner), Kind(14), Key(staff)})));
  EXPECT_EQ(gSharing, (std::vector<std::string>{"wait", "single"}));
}

// A layout as the anchor flags (bold) the fields it shows; a field, the layouts showing it.
TEST_F(AccessDialogs, TheOverviewFlagsTheFieldsALayoutShowsAndTheLayoutsShowingAField) {
  TemporaryNumber level;
  MakePathLevel(number_, U(Layout()), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("Entry"))));
  MakePathLevel(number_, U(Join({Kind(4), Kind(5), Serial(2)})), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("Report"))));
  MakePathLevel(number_, U(Join({Kind(3), Kind(5), Serial(1)})), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("Name"))));
  MakePathLevel(number_, U(Join({Kind(3), Kind(5), Serial(2)})), level.n);
  ASSERT_TRUE(DbPut(level.n, U(Kind(1)), U(P("City"))));
  auto flags = [](HWND d, int item) {
    std::vector<int> out;
    ListHandle list = ListOf(d, item);
    for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row)
      out.push_back(int(ListGetRowFlag(list, row, kRowFlagStyled)));
    return out;
  };
  std::vector<int> fieldsOfLayout, layoutsOfField, fieldsOfField, afterGroup;
  const std::string entry = Serial(1), name = Serial(1);
  Run("Access Privileges", {[&](HWND d) {
                              fieldsOfLayout = flags(d, 10);
                              Picture(d, "access_overview_layout.bmp");
                              ClickRow(d, 10, 0);  // the Name field becomes the anchor
                            },
                            [&](HWND d) {
                              layoutsOfField = flags(d, 8);
                              fieldsOfField = flags(d, 10);
                              ClickRow(d, 4, 0);  // a group: nothing flagged
                            },
                            [&](HWND d) {
                              afterGroup = flags(d, 8);
                              Press(d, 2);
                            }},
      [&] {
        unsigned char staff[256];
        ASSERT_TRUE(AddGroup(number_, U(P("Staff")), staff));
        AccessPrivilegesDialog(&file_, kAnchorLayout, U(entry), false);
      });
  EXPECT_EQ(fieldsOfLayout, (std::vector<int>{1, 0}));
  EXPECT_EQ(layoutsOfField, (std::vector<int>{1, 0}));
  EXPECT_EQ(fieldsOfField, (std::vector<int>{0, 0}));
  EXPECT_EQ(afterGroup, (std::vector<int>{0, 0}));
  EXPECT_FALSE(gLookedUp.empty());
}

// Changes pending when another row becomes the anchor: asked whether to save them first
// (Yes saves); then a password as the anchor leaves its group.
TEST_F(AccessDialogs, TheOverviewAsksBeforeTheAnchorMovesAndSavesAPasswordsGroups) {
  unsigned char owner[256], clerk[256], staff[256];
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("Owner")), kFullAccess, owner));
  ASSERT_TRUE(AddPasswordItem(&file_, U(P("clerk")), 0x0003, clerk));
  TemporaryNumber level;
  MakePathLevel(number_, U(Layout()), level.n);
  ASSERT_TRUE(AddGroup(number_, U(P("Staff")), staff));
  int groupMark = -1, groupAfter = -1, layoutForClerk = -1;
  Run("Access Privileges",
      {
          [](HWND d) { ClickRow(d, 8, 0, true); },  // the layout read-only for Staff: pending
          [](HWND d) { ClickRow(d, 6, 1); },  // the clerk becomes the anchor: saved first
          [&](HWND d) {
            groupMark = Mark(d, 4, 0);
            layoutForClerk = Mark(d, 8, 0);
            ClickRow(d, 4, 0, true);  // the clerk leaves Staff
          },
          [&](HWND d) {
            groupAfter = Mark(d, 4, 0);
            Press(d, 1);
          },
          [](HWND d) { Press(d, 2); },
      },
      [&] { AccessPrivilegesDialog(&file_, kAnchorGroup, staff, false); });
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Save changes to Access Privileges for File \"Clients.KPL\" first?"),
            std::string::npos)
      << gAlerts[0];
  EXPECT_EQ(groupMark, 1);
  EXPECT_EQ(layoutForClerk, 2);  // what Staff now grants: read-only
  EXPECT_EQ(groupAfter, 0);
  TemporaryNumber grants;
  ASSERT_TRUE(FindPathLevel(number_, U(Join({Layout(), Kind(14)})), grants.n));
  Str255 value;
  ASSERT_TRUE(DbGet(grants.n, staff, value));
  EXPECT_EQ(Text(value), std::string(1, '\x02'));
  EXPECT_FALSE(Exists(Join({Password(clerk), Kind(14), Key(staff)})));
  EXPECT_TRUE(Exists(Join({Password(clerk), Kind(14), std::string("\x01\x00", 2)})));
  EXPECT_TRUE(Exists(Join({Password(owner), Kind(14), Key(staff)})));
}

int gOpened = 0;
void CALLBACK CloseAnyDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  ++gOpened;
  Press(d, 2);
}

// Without the entire file, or on a file served by a host, none of the three opens.
TEST_F(AccessDialogs, OnlyTheEntireFileOfALocalFileOpensThem) {
  gOpened = 0;
  UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseAnyDialog);
  SetCurrentPrivilegeWord(&file_, PrivilegeWord(kFullAccess & ~kPrivilegeEntireFile));
  EXPECT_EQ(DefinePasswordsDialog(&file_), 0);
  EXPECT_EQ(DefineGroupsDialog(&file_), 0);
  AccessPrivilegesDialog(&file_, kAnchorNone, nullptr, false);
  SetCurrentPrivilegeWord(&file_, kFullAccess);
  const FileNumber settings = file_.settingsStore;
  file_.settingsStore = kNoFileNumber;  // as for a guest: the settings are not the host's store
  EXPECT_EQ(DefinePasswordsDialog(&file_), 0);
  file_.settingsStore = settings;
  KillTimer(nullptr, timer);
  EXPECT_EQ(gOpened, 0);
  EXPECT_TRUE(gSharing.empty());
}

}  // namespace
