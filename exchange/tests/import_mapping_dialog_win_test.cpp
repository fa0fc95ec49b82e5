// Under Wine, in-process: dialog 5039 over a tab file of three records and a file whose
// import order names three fields, driven by messages posted while its modal loop runs.
// ">>" and "<<" go dim at the ends (the default button moving off a dim one), item 12 follows
// the record shown, Matching Names is dim without source names, and a row moved in the field
// list switches View By to Import Order; Import gives the rows in their new order (the
// dialog's picture is saved beside the test as import_field_mapping.bmp). Cancel keeps the
// rows; a merge file shows its names first and Matching Names pairs them with the fields.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "file_paths.h"
#include "exchange_fakes.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "file_errors.h"
#include "import_mapping_dialog.h"
#include "import_order.h"
#include "import_records_command.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "window_pictures.h"

namespace {

constexpr int kFieldList = 4, kPrevious = 10, kNext = 11, kPosition = 12, kCharset = 14,
              kViewBy = 16;

// What the driver saw at each step: item 12's text and whether "<<" and ">>" were enabled.
struct Seen {
  std::string position;
  bool previous, next;
  int defaultItem;
};
std::vector<Seen> gSeen;
int gStep = 0;
int16_t gViewBy = 0, gViewByBefore = 0;
int gFirstFocus = 0;
std::string gPicture;

HWND Dialog() { return reinterpret_cast<HWND>(CurrentDialog); }

std::string ItemText(HWND d, int item) {
  char text[256] = "";
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}

void Click(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

void Note(HWND d) {
  gSeen.push_back({ItemText(d, kPosition), IsWindowEnabled(GetDlgItem(d, kPrevious)) != 0,
                   IsWindowEnabled(GetDlgItem(d, kNext)) != 0,
                   int(LOWORD(SendMessageA(d, DM_GETDEFID, 0, 0)))});
}

// Control held while Down is pressed on the field list: the selected row moves a row down,
// as a drag of its handle moves it; letting go of Control drops it.
void MoveFirstRowDown(HWND d) {
  HWND list = GetDlgItem(d, kFieldList);
  SetFocus(list);
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 4));
  PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(60, 4));
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
}

void ReleaseControl(HWND d) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  PostMessageA(GetDlgItem(d, kFieldList), WM_KEYUP, VK_CONTROL, 0);
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d)) return;
  char title[64] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::string(title) != "Import Field Mapping") return;
  switch (gStep++) {
    case 0: {  // record 1; Up on View By finds Matching Names dim (no names in the source)
      gFirstFocus = GetDlgCtrlID(GetFocus());
      Note(d);
      HWND viewBy = GetDlgItem(d, kViewBy);
      SetFocus(viewBy);
      PostMessageA(viewBy, WM_KEYDOWN, VK_UP, 0);
      Click(d, kNext);
      break;
    }
    case 1: gViewByBefore = GetPopupItemValue(kViewBy); Note(d); Click(d, kNext); break;  // 2
    case 2: Note(d); Click(d, kPrevious); break;  // record 3, the last
    case 3: Note(d); MoveFirstRowDown(d); break;  // record 2 again
    case 4: ReleaseControl(d); break;
    case 5: {
      gViewBy = GetPopupItemValue(kViewBy);
      UpdateWindow(d);
      SaveClientPicture(d, gPicture);
      Click(d, 1);
      break;
    }
    default: break;
  }
}

// Record 2, then another character set (Down on its pop-up: DOS), which reads the source
// again from record 1; then Cancel.
void CALLBACK CancelDrive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d) || gStep > 2) return;
  switch (gStep++) {
    case 0: Note(d); Click(d, kNext); break;
    case 1: {
      Note(d);
      HWND charset = GetDlgItem(d, kCharset);
      SetFocus(charset);
      PostMessageA(charset, WM_KEYDOWN, VK_DOWN, 0);
      break;
    }
    default: Note(d); Click(d, 2); break;
  }
}

// A merge file: its names shown first; Matching Names chosen in View By with the Up key.
void CALLBACK MatchDrive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d) || gStep > 1) return;
  if (gStep++ == 0) {
    Note(d);
    // Up on View By, as the user chooses the entry above Last Order (skipped when dim).
    HWND viewBy = GetDlgItem(d, kViewBy);
    SetFocus(viewBy);
    PostMessageA(viewBy, WM_KEYDOWN, VK_UP, 0);
  } else {
    Click(d, 1);
  }
}

// Items 5 and 6 as shown, with the width their text takes in the item's font and the
// item's own width; then Cancel.
struct Title {
  std::string text;
  int width, room;
};
std::vector<Title> gTitles;
void CALLBACK TitleDrive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d) || !gTitles.empty()) return;
  for (int item : {5, 6}) {
    HWND c = GetDlgItem(d, item);
    Title t{ItemText(d, item), 0, 0};
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(c, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, t.text.c_str(), int(t.text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    RECT r{};
    GetClientRect(c, &r);
    t.width = size.cx;
    t.room = r.right - r.left;
    gTitles.push_back(t);
  }
  Click(d, 2);
}

// Whether item 19 is enabled; under Import Order it is pressed, then Import.
bool gDefineEnabled = false;
void CALLBACK DefineDrive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = Dialog();
  if (d == nullptr || !IsWindowVisible(d) || gStep > 1) return;
  if (gStep++ == 0) {
    gDefineEnabled = IsWindowEnabled(GetDlgItem(d, 19)) != 0;
    if (!gDefineEnabled) {
      Click(d, 2);
      return;
    }
    SetPopupItemValue(kViewBy, kViewImportOrder);
    Click(d, 19);
  } else {
    Click(d, 1);
  }
}

std::string TempPath(const std::string& name) {
  char folder[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Key(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }

class MappingDialog : public recordtest::Records {
 protected:
  static void SetUpTestSuite() { library_ = StartDialogsOverLibrary(); }
  static void TearDownTestSuite() { StopDialogsOverLibrary(&library_); }
  void SetUp() override {
    Records::SetUp();
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    ModalActivity = kActivityAppActive;
    SetCurrentPrivilegeWord(&file, 0xFFFF);
    file.privilegeFlags = kMayCreateRecords | kMayEditRecords;
  }
  void TearDown() override {
    CloseExchangeReader();
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = {};
    CurrentImport = ImportState{};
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
    return Key(key);
  }
  void OpenSource(const std::string& path, OSType type = kImportTabs) {
    PathToFileSpec(path.c_str(), ExchangeFileSpec);
    CurrentImport = ImportState{};
    CurrentImport.type = type;
    CurrentImport.target = &file;
    CurrentImportRecord = ImportRecord{};
    CurrentImportRecord.value = NewHandle(kImportValueLimit);
    ImportCharacterSet = 0;
    ResetSeparators();
    ASSERT_TRUE(OpenImportSource());
    ASSERT_TRUE(DescribeImportSource(CurrentImport, type));
  }
  static inline HMODULE library_ = nullptr;
};

TEST_F(MappingDialog, ScanningEnablesTheArrowsAndARowMovedChoosesImportOrder) {
  const std::vector<std::string> keys = {AddNamed("Name"), AddNamed("City"), AddNamed("Born")};
  std::string path = TempPath("mapping.tab");
  WriteBytes(path, "Ada\tLeeds\t1815\r\nKurt\tBrno\t1906\r\nZoe\tTurku\t1990\r\n");
  OpenSource(path);
  std::vector<ImportOrderEntry> rows;
  for (const std::string& k : keys) {
    ImportOrderEntry e{};
    e.import = true;
    std::memcpy(e.fieldKey, k.data(), k.size());
    rows.push_back(e);
  }
  gSeen.clear();
  gStep = 0;
  gFirstFocus = 0;
  gPicture = "import_field_mapping.bmp";  // beside the test
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, Drive);
  const MappingAnswer answer = ImportMappingWindow(&file, &rows);
  KillTimer(nullptr, timer);
  EXPECT_EQ(MappingAnswer::kImport, answer);
  ASSERT_EQ(4u, gSeen.size());
  EXPECT_EQ("Record 1 of 3", gSeen[0].position);
  EXPECT_FALSE(gSeen[0].previous);
  EXPECT_TRUE(gSeen[0].next);
  EXPECT_EQ(1, gSeen[0].defaultItem) << "Import is the default at first";
  EXPECT_EQ("Record 2 of 3", gSeen[1].position);
  EXPECT_TRUE(gSeen[1].previous);
  EXPECT_TRUE(gSeen[1].next);
  EXPECT_EQ("Record 3 of 3", gSeen[2].position);
  EXPECT_TRUE(gSeen[2].previous);
  EXPECT_FALSE(gSeen[2].next);
  EXPECT_EQ(kPrevious, gSeen[2].defaultItem) << "\"<<\" is the default once \">>\" is dim";
  EXPECT_EQ("Record 2 of 3", gSeen[3].position);
  EXPECT_TRUE(gSeen[3].previous);
  EXPECT_TRUE(gSeen[3].next);
  // View By is the first tab stop; Up there, with only a dim entry above, changes nothing.
  EXPECT_EQ(kViewBy, gFirstFocus);
  EXPECT_EQ(kViewLastOrder, gViewByBefore) << "Matching Names without names in the source";
  EXPECT_EQ(kViewImportOrder, gViewBy) << "View By";
  // The first row went below the second; every arrow stays.
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(keys[1], Key(rows[0].fieldKey));
  EXPECT_EQ(keys[0], Key(rows[1].fieldKey));
  EXPECT_EQ(keys[2], Key(rows[2].fieldKey));
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(rows[i].import) << i;
}

// Another character set reads the source again from record 1; Cancel gives the rows back
// as they were.
TEST_F(MappingDialog, ACharacterSetReadsAgainAndCancelKeepsTheRows) {
  const std::string name = AddNamed("Name");
  std::string path = TempPath("mapping_cancel.tab");
  WriteBytes(path, "Ada\r\nKurt\r\n");
  OpenSource(path);
  ImportOrderEntry e{};
  e.import = true;
  std::memcpy(e.fieldKey, name.data(), name.size());
  std::vector<ImportOrderEntry> rows = {e};
  gSeen.clear();
  gStep = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CancelDrive);
  const MappingAnswer answer = ImportMappingWindow(&file, &rows);
  KillTimer(nullptr, timer);
  EXPECT_EQ(MappingAnswer::kCancelled, answer);
  ASSERT_EQ(3u, gSeen.size());
  EXPECT_EQ("Record 1 of 2", gSeen[0].position);
  EXPECT_EQ("Record 2 of 2", gSeen[1].position);
  EXPECT_EQ("Record 1 of 2", gSeen[2].position) << "read again after the character set";
  EXPECT_EQ(1, ImportCharacterSet) << "DOS";
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(name, Key(rows[0].fieldKey));
}

// A merge file headed "Name,City" into fields City and Name (in that order): the names show
// first, "<<" dim; Matching Names pairs each name with its field, arrows on.
TEST_F(MappingDialog, MatchingNamesFollowsTheMergeHeader) {
  const std::string city = AddNamed("City"), name = AddNamed("Name");
  std::string path = TempPath("mapping.mer");
  WriteBytes(path, "Name,City\r\nAda,Leeds\r\nKurt,Brno\r\n");
  OpenSource(path, kImportMerge);
  std::vector<std::string> names;
  ASSERT_TRUE(ListSourceFieldNames(&names));
  std::vector<ImportOrderEntry> rows;
  for (const std::string& k : {city, name}) {
    ImportOrderEntry e{};
    e.import = true;
    std::memcpy(e.fieldKey, k.data(), k.size());
    rows.push_back(e);
  }
  gSeen.clear();
  gStep = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, MatchDrive);
  const MappingAnswer answer = ImportMappingWindow(&file, &rows);
  KillTimer(nullptr, timer);
  EXPECT_EQ(MappingAnswer::kImport, answer);
  ASSERT_EQ(1u, gSeen.size());
  EXPECT_EQ("Field Names", gSeen[0].position);
  EXPECT_FALSE(gSeen[0].previous);
  EXPECT_TRUE(gSeen[0].next);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(name, Key(rows[0].fieldKey));
  EXPECT_EQ(city, Key(rows[1].fieldKey));
  EXPECT_TRUE(rows[0].import);
  EXPECT_TRUE(rows[1].import);
}

// A title too wide for its item is cut with "..." so that the whole text fits; a short one
// shows as it is.
TEST_F(MappingDialog, TitlesAreCutToTheirItems) {
  AddNamed("Name");
  const std::string longName = "a file name far too long to be shown whole in the title item.tab";
  for (const std::string& name : {std::string("short.tab"), longName}) {
    std::string path = TempPath(name);
    WriteBytes(path, "Ada\r\n");
    OpenSource(path);
    std::vector<ImportOrderEntry> rows;
    gTitles.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, TitleDrive);
    EXPECT_EQ(MappingAnswer::kCancelled, ImportMappingWindow(&file, &rows));
    KillTimer(nullptr, timer);
    CloseExchangeReader();
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = {};
    ASSERT_EQ(2u, gTitles.size()) << name;
    for (const Title& t : gTitles) EXPECT_LE(t.width, t.room) << t.text;
    if (name == longName) {
      const std::string& shown = gTitles[0].text;
      ASSERT_GE(shown.size(), 14u);
      EXPECT_EQ("Data in: \"a f", shown.substr(0, 13));
      EXPECT_EQ("...\"", shown.substr(shown.size() - 4)) << shown;
    } else {
      EXPECT_EQ("Data in: \"short.tab\"", gTitles[0].text);
    }
  }
}

// Define Fields from the dialog under Import Order: the rows stay and the field made
// meanwhile takes the empty row, with its arrow. Without full access item 19 is dim.
TEST_F(MappingDialog, DefineFieldsPutsANewFieldIntoAnEmptyRow) {
  const std::string name = AddNamed("Name"), city = AddNamed("City");
  std::string path = TempPath("mapping_define.tab");
  WriteBytes(path, "Ada\tx\tLeeds\r\n");
  std::string born;
  fakes::SetDefineFieldsHook([&](FileRecord*) { born = AddNamed("Born"); });
  for (bool full : {false, true}) {
    SetCurrentPrivilegeWord(&file, full ? 0xFFFF : 0xFFFF & ~kPrivilegeEntireFile);
    OpenSource(path);
    std::vector<ImportOrderEntry> rows(3);
    for (size_t i : {size_t(0), size_t(2)}) {
      const std::string& k = i == 0 ? name : city;
      rows[i].import = true;
      std::memcpy(rows[i].fieldKey, k.data(), k.size());
    }
    gStep = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, DefineDrive);
    const MappingAnswer answer = ImportMappingWindow(&file, &rows);
    KillTimer(nullptr, timer);
    CloseExchangeReader();
    DisposeHandle(CurrentImportRecord.value);
    CurrentImportRecord = {};
    EXPECT_EQ(full, gDefineEnabled);
    if (!full) {
      EXPECT_EQ(MappingAnswer::kCancelled, answer);
      continue;
    }
    EXPECT_EQ(MappingAnswer::kImport, answer);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ(name, Key(rows[0].fieldKey));
    EXPECT_EQ(born, Key(rows[1].fieldKey));
    EXPECT_EQ(city, Key(rows[2].fieldKey));
    for (const ImportOrderEntry& e : rows) EXPECT_TRUE(e.import);
  }
  fakes::SetDefineFieldsHook(nullptr);
}

// A stored order longer than the field list can hold (its row text passes 32767 bytes):
// the entries that did not fit are gone from the stored order; the others stay as stored.
TEST_F(MappingDialog, EntriesThatDoNotFitLeaveTheStoredOrder) {
  std::vector<ImportOrderEntry> stored;
  for (int i = 0; i < 300; ++i) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "F%03d ", i);
    const std::string k = AddNamed(prefix + std::string(115, 'x'));
    ImportOrderEntry e{};
    e.import = true;
    std::memcpy(e.fieldKey, k.data(), k.size());
    stored.push_back(e);
  }
  ASSERT_TRUE(StoreImportOrder(&file, stored));
  std::string path = TempPath("mapping_long.tab");
  WriteBytes(path, "Ada\r\n");
  OpenSource(path);
  std::vector<ImportOrderEntry> rows = ReadImportOrder(&file);
  ASSERT_EQ(300u, rows.size());
  gStep = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CancelDrive);
  EXPECT_EQ(MappingAnswer::kCancelled, ImportMappingWindow(&file, &rows));
  KillTimer(nullptr, timer);
  const std::vector<ImportOrderEntry> kept = ReadImportOrder(&file);
  EXPECT_GT(kept.size(), 100u);
  EXPECT_LT(kept.size(), 300u);
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(Key(stored[i].fieldKey), Key(kept[i].fieldKey)) << i;
}

}  // namespace
