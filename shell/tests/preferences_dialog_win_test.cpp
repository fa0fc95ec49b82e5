// Under Wine on a display: the Preferences dialog with the shipped panel set shows the tabs
// General, Memory, Modem and Dialing; switching to Memory shows the Memory page, and Done
// ends it. Screenshots of the General and Memory pages are kept.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "pending_services.h"
#include "document_tables.h"
#include "engine.h"
#include "error_alerts.h"
#include "file_record.h"
#include "file_settings.h"
#include "menu_rules.h"
#include "preferences.h"
#include "status_line.h"
#include "tb_qte.h"
#include "tb_qte_record.h"
#include "window_pictures.h"

extern void (*PreferencesDialogShown)(DialogPtr dialog);

// The preferences as the pages reach them, recorded (their keys are tested natively).
namespace {
std::vector<std::string> gSaved;
}
void ShowStatusLine(Boolean) {}
Str31 UserName = {3, 'A', 'n', 'n'};
int16_t SaveIntervalCode = 2;
int16_t CacheSizeK = 512;
Str31 NetworkProtocol = {0};
void SavePreferencesCopy() {}
void SavePreferences() { gSaved.push_back("preferences"); }
void SetFlushInterval() {}
void DefaultModemSettings(ModemSettings*) {}
void LoadModemSettings(ModemSettings* s) { *s = ModemSettings{"ATZ", "DT", "+++ATH", 2400, "COM1"}; }
void SaveModemSettings(const ModemSettings* s) {
  gSaved.push_back(std::string("modem ") + s->port + " " + std::to_string(s->speed));
}
int16_t LoadDialingLocation(DialingLocation* l) {
  *l = DialingLocation{};
  return 2;
}
void WriteDialingLocation(int16_t n, const DialingLocation*) { gSaved.push_back("dialing " + std::to_string(n)); }
void ReadDialingLocation(int16_t n, DialingLocation* l) {
  *l = DialingLocation{};
  l->append[0] = 1;
  l->append[1] = uint8_t('0' + n);
  gSaved.push_back("read " + std::to_string(n));
}
void SetCurrentDialingLocation(int16_t n) { gSaved.push_back("current " + std::to_string(n)); }
std::vector<int> gAlerts;
// Whether the program's OLE support started (the General page asks before drag and drop).
Boolean OleStarted = 1;
void ShowErrorAlert(ErrorNumber code) { gAlerts.push_back(code); }
// The document preferences the Document page reads and stores.
uint8_t gStoredOptions = kPrefsTryDefaultPassword;
void ReadDocumentPrefs(FileRecord*, uint8_t* prefs) {
  std::memset(prefs, 0, kDocumentPrefsBytes);
  prefs[2] = gStoredOptions;
  std::memcpy(prefs + kPrefsDefaultPassword, "\x06secret", 7);
  // Opening performs the second script; no layout is switched to, nothing runs on closing.
  std::memcpy(prefs + kPrefsOpenScriptRef, "\x02\x01\x02", 3);
}
// The record as the page stored it last.
std::string gStoredPrefs;
uint16_t DocumentPrefsOptions(const uint8_t* prefs) { return uint16_t(prefs[2] | prefs[3] << 8); }
void UpdateDocumentPrefs(uint8_t*, Boolean, Boolean, ConstStr255Param) {}
Boolean StoreDocumentPrefs(FileRecord*, const uint8_t* prefs) {
  gStoredPrefs.assign(reinterpret_cast<const char*>(prefs), kDocumentPrefsBytes);
  gSaved.push_back("document prefs");
  return 1;
}
void ForgetPrefsPassword(uint8_t*) {}
// The program's shared editing record, whose smart quotes the Document page switches.
QTEHandle EditingTextRecord = nullptr;
// The file's layouts "Form", "List" and "Report" (keys 02 01 n) and its scripts "Open" and
// "Tidy" (keys 02 01 n), as the pop-ups ask for them.
const char* const kLayoutNames[] = {"Form", "List", "Report"};
MenuHandle gLayoutsMenu = nullptr;
MenuHandle PrepareLayoutsMenu(FileRecord*) {
  if (!gLayoutsMenu) {
    gLayoutsMenu = ML_NewMenu(100, reinterpret_cast<const unsigned char*>("\x01x"));
    for (const char* name : kLayoutNames)
      M_AppendMenu(gLayoutsMenu, reinterpret_cast<const unsigned char*>((std::string(1, char(std::strlen(name))) + name).c_str()));
  }
  return gLayoutsMenu;
}
void LayoutMenuText(FileRecord*, const unsigned char*, int32_t position, Str255 text) {
  text[0] = 0;
  if (position < 1 || position > 3) return;
  text[0] = uint8_t(std::strlen(kLayoutNames[position - 1]));
  std::memcpy(text + 1, kLayoutNames[position - 1], text[0]);
}
int32_t FindLayoutByName(unsigned char* key, FileRecord*) {
  return key[0] == 2 && key[1] == 1 && key[2] >= 1 && key[2] <= 3 ? key[2] : 4;
}
void LayoutNameByNumber(unsigned char* key, int32_t* position, FileRecord*) {
  if (*position < 1 || *position > 3) return;
  key[0] = 2, key[1] = 1, key[2] = uint8_t(*position);
}
MenuHandle BuildScriptPopup(int16_t* count, int16_t* marked, const unsigned char* keyToMark, Boolean,
                            Boolean, FileRecord*) {
  MenuHandle menu = ML_NewMenu(45, reinterpret_cast<const unsigned char*>("\x01x"));
  M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x04Open"));
  M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x04Tidy"));
  *count = 2;
  *marked = keyToMark && keyToMark[0] == 2 && keyToMark[2] >= 1 && keyToMark[2] <= 2 ? keyToMark[2] : 0;
  return menu;
}
int16_t ScriptsMenuFixedItems = 0;
Boolean ScriptForMenuItem(FileRecord*, FileRecord*, int16_t item, unsigned char* key, Boolean) {
  key[0] = 0;
  if (item < 1 || item > 2) return 0;
  key[0] = 2, key[1] = 1, key[2] = uint8_t(item);
  return 1;
}

namespace {

std::string Shot(const char* name) {
  const char* dir = std::getenv("TESSORY_SCREENSHOT_DIR");
  return std::string(dir ? dir : ".") + "\\" + name;
}

struct Seen {
  std::vector<std::string> tabs;
  int currentAfterSwitch = -1;
  std::string memoryText, generalText, cacheText;
  bool shotGeneral = false, shotMemory = false, shotModem = false, shotDialing = false;
  // Per pop-up: entries, the entry shown, enabled.
  int protocols = 0, protocolShown = -1, intervals = 0, intervalShown = -1;
  bool intervalEnabled = false;
  int ports = 0, portShown = -1, speeds = 0, speedShown = -1, locations = 0, locationShown = -1;
  std::string appendAfterSwitch;
} gSeen;

HWND gDialog = nullptr;
int gStep = 0;
NMHDR gNotice{};

std::string ItemText(int item) {
  char text[256] = {0};
  GetDlgItemTextA(gDialog, item, text, sizeof text);
  return text;
}
int Entries(int item) { return int(SendDlgItemMessageA(gDialog, item, CB_GETCOUNT, 0, 0)); }
int ShownEntry(int item) { return int(SendDlgItemMessageA(gDialog, item, CB_GETCURSEL, 0, 0)); }
// The user's arrow key on a closed pop-up: the next (or previous) entry that can be chosen.
void Arrow(int item, WPARAM key) {
  SetFocus(GetDlgItem(gDialog, item));
  SendDlgItemMessageA(gDialog, item, WM_KEYDOWN, key, 0);
}
void SwitchTo(int tab) {
  HWND tabs = GetDlgItem(gDialog, 3);
  SendMessageA(tabs, TCM_SETCURSEL, WPARAM(tab), 0);
  gNotice = NMHDR{tabs, 3, UINT(TCN_SELCHANGE)};
  PostMessageA(gDialog, WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&gNotice));
}

void CALLBACK Step(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND tabs = GetDlgItem(gDialog, 3);
  switch (gStep++) {
    case 0: {
      const int n = int(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char text[64] = {0};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, WPARAM(i), LPARAM(&item));
        gSeen.tabs.push_back(text);
      }
      gSeen.generalText = ItemText(16);
      gSeen.protocols = Entries(19);
      gSeen.protocolShown = ShownEntry(19);
      // From "<none>" up past the separator: the second protocol.
      Arrow(19, VK_UP);
      // One click on "Show all keyboard shortcuts" turns it on.
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(16, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 16)));
      break;
    }
    case 1:
      UpdateWindow(gDialog);
      gSeen.shotGeneral = SaveScreenPicture(Shot("preferences_general.png"));
      SwitchTo(1);
      break;
    case 2:
      gSeen.currentAfterSwitch = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
      gSeen.memoryText = ItemText(10);
      gSeen.cacheText = ItemText(15);
      gSeen.intervals = Entries(14);
      gSeen.intervalShown = ShownEntry(14);
      gSeen.intervalEnabled = IsWindowEnabled(GetDlgItem(gDialog, 14));
      Arrow(14, VK_DOWN);  // every 30 minutes
      break;
    case 3:
      UpdateWindow(gDialog);
      gSeen.shotMemory = SaveScreenPicture(Shot("preferences_memory.png"));
      SwitchTo(2);
      break;
    case 4:
      gSeen.ports = Entries(11);
      gSeen.portShown = ShownEntry(11);
      gSeen.speeds = Entries(12);
      gSeen.speedShown = ShownEntry(12);
      Arrow(11, VK_DOWN);  // COM2
      Arrow(12, VK_DOWN);  // 4800 baud
      break;
    case 5:
      UpdateWindow(gDialog);
      gSeen.shotModem = SaveScreenPicture(Shot("preferences_modem.png"));
      SwitchTo(3);
      break;
    case 6:
      gSeen.locations = Entries(8);
      gSeen.locationShown = ShownEntry(8);
      Arrow(8, VK_DOWN);  // from Office to Road
      break;
    case 7:
      gSeen.appendAfterSwitch = ItemText(17);
      UpdateWindow(gDialog);
      gSeen.shotDialing = SaveScreenPicture(Shot("preferences_dialing.png"));
      KillTimer(nullptr, timer);
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 1)));
      break;
    default:
      KillTimer(nullptr, timer);
      break;
  }
}

void Shown(DialogPtr dialog) {
  gDialog = static_cast<HWND>(dialog);
  gStep = 0;
  SetTimer(nullptr, 0, 300, Step);
}

class PreferencesDialogTest : public DialogWindowTest {};

TEST_F(PreferencesDialogTest, TheShippedPanelSetShowsFourTabsAndTheirPopups) {
  if (Stopped()) return;
  // Two protocols in the network section; none chosen yet. OLE is there.
  OleStarted = 1;
  WritePrivateProfileStringA("3.0 Network", nullptr, nullptr, "HALVARD.INI");
  WritePrivateProfileStringA("3.0 Network", "TCP/IP", "ZTTCP", "HALVARD.INI");
  WritePrivateProfileStringA("3.0 Network", "IPX/SPX", "ZTIPX", "HALVARD.INI");
  NetworkProtocol[0] = 0;
  SaveIntervalCode = 2;
  PreferenceFlags = kDefaultPreferenceFlags;
  PreferencesDialogShown = Shown;
  gSeen = Seen{};
  gSaved.clear();
  gAlerts.clear();
  PreferencesDialog();
  PreferencesDialogShown = nullptr;
  WritePrivateProfileStringA("3.0 Network", nullptr, nullptr, "HALVARD.INI");
  EXPECT_EQ(gSeen.tabs, (std::vector<std::string>{"General", "Memory", "Modem", "Dialing"}));
  EXPECT_EQ(gSeen.generalText, "&Show all keyboard shortcuts in menus");
  // Two protocols, the separator and "<none>", which is shown.
  EXPECT_EQ(gSeen.protocols, 4);
  EXPECT_EQ(gSeen.protocolShown, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(NetworkProtocol + 1), NetworkProtocol[0]), "IPX/SPX");
  EXPECT_EQ(gAlerts, (std::vector<int>{3550}));
  EXPECT_EQ(PreferenceFlags, kDefaultPreferenceFlags | kPrefShowMacAccelerators);
  EXPECT_EQ(gSeen.currentAfterSwitch, 1);
  EXPECT_EQ(gSeen.memoryText, "&during idle time");
  // The cache in use now, beside the size asked for at the next start.
  LocalSetCacheLimit(1000);
  EXPECT_EQ(HBGetCurCacheSize(), 4000);
  LocalSetCacheLimit(kEngDefaultCachePages);
  EXPECT_EQ(gSeen.cacheText, "Current cache size: " + std::to_string(HBGetCurCacheSize()) + " K");
  EXPECT_EQ(gSeen.intervals, 4);
  EXPECT_EQ(gSeen.intervalShown, 1);
  EXPECT_TRUE(gSeen.intervalEnabled);
  EXPECT_EQ(SaveIntervalCode, 3);
  EXPECT_EQ(gSeen.ports, 4);
  EXPECT_EQ(gSeen.portShown, 0);
  EXPECT_EQ(gSeen.speeds, 11);
  EXPECT_EQ(gSeen.speedShown, 5);
  EXPECT_EQ(gSeen.locations, 4);
  EXPECT_EQ(gSeen.locationShown, 1);
  EXPECT_EQ(gSeen.appendAfterSwitch, "3");
  EXPECT_TRUE(gSeen.shotGeneral);
  EXPECT_TRUE(gSeen.shotMemory);
  EXPECT_TRUE(gSeen.shotModem);
  EXPECT_TRUE(gSeen.shotDialing);
  EXPECT_GE(gStep, 8);
  // Each page saved when left, Dialing at Done; the new location's fields first go to the
  // location that was current.
  EXPECT_EQ(gSaved, (std::vector<std::string>{"preferences", "preferences", "modem COM2 4800",
                                              "dialing 2", "current 3", "read 3", "dialing 3"}));
  NetworkProtocol[0] = 0;
  SaveIntervalCode = 2;
  PreferenceFlags = kDefaultPreferenceFlags;
}

// --- drag and drop without OLE -----------------------------------------------------------

void CALLBACK DoneStep(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 1)));
}
void ShownThenDone(DialogPtr dialog) {
  gDialog = static_cast<HWND>(dialog);
  SetTimer(nullptr, 0, 300, DoneStep);
}

TEST_F(PreferencesDialogTest, DragAndDropTextWithoutOleIsReportedAtDone) {
  if (Stopped()) return;
  NetworkProtocol[0] = 0;
  PreferencesDialogShown = ShownThenDone;
  for (const bool ole : {false, true}) {
    OleStarted = ole;
    PreferenceFlags = kDefaultPreferenceFlags | kPrefDragAndDropText;
    gAlerts.clear();
    PreferencesDialog();
    EXPECT_EQ(gAlerts, ole ? std::vector<int>{} : std::vector<int>{3552}) << ole;
  }
  PreferencesDialogShown = nullptr;
  OleStarted = 1;
  PreferenceFlags = kDefaultPreferenceFlags;
}

// --- a panel set offering the Document and Layout pages --------------------------------

struct PageSeen {
  std::vector<std::string> tabs;
  // Entries and shown entry (0-based) of the layout, opening and closing pop-ups, whether
  // each is enabled, and whether its box is checked.
  int entries[3] = {}, shown[3] = {};
  bool enabled[3] = {}, checked[3] = {};
  bool passwordHidden = false;
  std::string password;
  bool lockChecked = false, roundedChecked = false;
} gPage;

// The dialog's visible control of that id whose class name holds the text (a page's item,
// not a hidden one of another page).
struct ControlSearch {
  int id;
  const char* kind;
  HWND found;
};
BOOL CALLBACK MatchControl(HWND c, LPARAM data) {
  auto* s = reinterpret_cast<ControlSearch*>(data);
  char name[64] = {0};
  GetClassNameA(c, name, sizeof name);
  for (char* p = name; *p; ++p) *p = char(tolower(static_cast<unsigned char>(*p)));
  if (GetDlgCtrlID(c) == s->id && std::strstr(name, s->kind) && IsWindowVisible(c)) {
    s->found = c;
    return FALSE;
  }
  return TRUE;
}
HWND Control(int id, const char* kind) {
  ControlSearch s{id, kind, nullptr};
  EnumChildWindows(gDialog, MatchControl, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void CALLBACK PageStep(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND tabs = GetDlgItem(gDialog, 3);
  switch (gStep++) {
    case 0: {
      for (int i = 0; i < int(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0)); ++i) {
        char text[64] = {0};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, WPARAM(i), LPARAM(&item));
        gPage.tabs.push_back(text);
      }
      HWND edit = Control(9, "edit");
      gPage.passwordHidden = edit && SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0) == '*';
      gPage.password = ItemText(9);
      for (int i = 0; i < 3; ++i) {
        const int popup = (int[]){19, 11, 13}[i], box = (int[]){18, 10, 12}[i];
        gPage.entries[i] = Entries(popup);
        gPage.shown[i] = ShownEntry(popup);
        gPage.enabled[i] = IsWindowEnabled(GetDlgItem(gDialog, popup));
        gPage.checked[i] = SendMessageA(Control(box, "button"), BM_GETCHECK, 0, 0) == BST_CHECKED;
      }
      // Switch to "Report" on opening; perform nothing on opening any more.
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(18, BN_CLICKED), reinterpret_cast<LPARAM>(Control(18, "button")));
      SetPopupItemValue(19, 3);
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(Control(10, "button")));
      UpdateWindow(gDialog);
      SaveScreenPicture(Shot("preferences_document.png"));
      SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
      gNotice = NMHDR{tabs, 3, UINT(TCN_SELCHANGE)};
      PostMessageA(gDialog, WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&gNotice));
      break;
    }
    case 1:
      gPage.lockChecked = SendMessageA(Control(8, "button"), BM_GETCHECK, 0, 0) == BST_CHECKED;
      gPage.roundedChecked = SendMessageA(Control(11, "button"), BM_GETCHECK, 0, 0) == BST_CHECKED;
      // Clear "Add newly defined fields", choose rectangular buttons, then Done.
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 9)));
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 12)));
      break;
    case 2:
      UpdateWindow(gDialog);
      SaveScreenPicture(Shot("preferences_layout.png"));
      KillTimer(nullptr, timer);
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 1)));
      break;
    default:
      KillTimer(nullptr, timer);
      break;
  }
}

void PageShown(DialogPtr dialog) {
  gDialog = static_cast<HWND>(dialog);
  gStep = 0;
  SetTimer(nullptr, 0, 300, PageStep);
}

TEST_F(PreferencesDialogTest, ATestPanelSetOffersTheDocumentAndLayoutPages) {
  if (Stopped()) return;
  HMODULE shipped = static_cast<HMODULE>(ResourceInstance);
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  HMODULE panels = LoadLibraryA((std::string(path) + "\\TESTPANL.DLL").c_str());
  ASSERT_NE(panels, nullptr);
  ResourceInstance = panels;
  SetZTToolsResourceInstance(panels);
  FileRecord file{};
  file.privilegeFlags = kPrivFullAccess;
  CurrentFile = &file;
  gAlerts.clear();
  PreferenceFlags = uint16_t(kPrefLockTools | kPrefAddFieldsToLayout | kPrefRoundedButtons);
  gSaved.clear();
  gPage = PageSeen{};
  // Stored with smart quotes on; the record types plain quotes until the page is done.
  gStoredOptions = kPrefsTryDefaultPassword | kPrefsSmartQuotes;
  const Rect offScreen{-10000, -10000, -9000, -9000};
  EditingTextRecord = QTENew(&offScreen);
  ASSERT_NE(EditingTextRecord, nullptr);
  PreferencesDialogShown = PageShown;
  PreferencesDialog();
  PreferencesDialogShown = nullptr;
  gStoredOptions = kPrefsTryDefaultPassword;
  EXPECT_TRUE(EditingTextRecord->smartQuotes);
  EXPECT_EQ(file.documentOptions, kPrefsTryDefaultPassword | kPrefsSmartQuotes);
  QTEDispose(EditingTextRecord);
  EditingTextRecord = nullptr;
  CurrentFile = nullptr;
  ResourceInstance = shipped;
  SetZTToolsResourceInstance(shipped);
  FreeLibrary(panels);
  EXPECT_EQ(gPage.tabs, (std::vector<std::string>{"Document", "Layout"}));
  EXPECT_TRUE(gPage.passwordHidden);
  EXPECT_EQ(gPage.password, "secret");
  // Layouts and scripts listed; the opening script shown and on, the others off.
  EXPECT_EQ(std::vector<int>(gPage.entries, gPage.entries + 3), (std::vector<int>{3, 2, 2}));
  EXPECT_EQ(gPage.shown[1], 1);
  EXPECT_EQ(std::vector<bool>(gPage.checked, gPage.checked + 3), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(std::vector<bool>(gPage.enabled, gPage.enabled + 3), (std::vector<bool>{false, true, false}));
  // Stored: the layout chosen, no opening script, still no closing script.
  ASSERT_EQ(gStoredPrefs.size(), size_t(kDocumentPrefsBytes));
  EXPECT_EQ(gStoredPrefs.substr(kPrefsSecondRef, 3), std::string("\x02\x01\x03", 3));
  EXPECT_EQ(gStoredPrefs[kPrefsOpenScriptRef], 0);
  EXPECT_EQ(gStoredPrefs[kPrefsCloseScriptRef], 0);
  EXPECT_TRUE(gPage.lockChecked);
  EXPECT_TRUE(gPage.roundedChecked);
  // The Document page stored its record when left; the Layout page saved its bits at Done.
  EXPECT_EQ(gSaved, (std::vector<std::string>{"document prefs", "preferences"}));
  EXPECT_EQ(PreferenceFlags, kPrefLockTools);
  EXPECT_TRUE(gAlerts.empty());
  PreferenceFlags = 4;
}

// --- without the right to change them -------------------------------------------------

bool gSmartQuotesEnabled = true, gPasswordEnabled = true, gGraphicsChecked = false;
void CALLBACK RefusedStep(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  gSmartQuotesEnabled = IsWindowEnabled(Control(14, "button"));
  gPasswordEnabled = IsWindowEnabled(Control(9, "edit"));
  gGraphicsChecked = SendMessageA(Control(17, "button"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 1)));
}
void RefusedShown(DialogPtr dialog) {
  gDialog = static_cast<HWND>(dialog);
  SetTimer(nullptr, 0, 300, RefusedStep);
}

TEST_F(PreferencesDialogTest, WithoutFullAccessTheDocumentPageIsShownDisabledWithItsAlert) {
  if (Stopped()) return;
  HMODULE shipped = static_cast<HMODULE>(ResourceInstance);
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  HMODULE panels = LoadLibraryA((std::string(path) + "\\TESTPANL.DLL").c_str());
  ASSERT_NE(panels, nullptr);
  ResourceInstance = panels;
  SetZTToolsResourceInstance(panels);
  FileRecord file{};
  file.privilegeFlags = kMayEditRecords;
  CurrentFile = &file;
  gSaved.clear();
  gAlerts.clear();
  PreferencesDialogShown = RefusedShown;
  PreferencesDialog();
  PreferencesDialogShown = nullptr;
  CurrentFile = nullptr;
  ResourceInstance = shipped;
  SetZTToolsResourceInstance(shipped);
  FreeLibrary(panels);
  EXPECT_EQ(gAlerts, (std::vector<int>{3551}));
  EXPECT_FALSE(gSmartQuotesEnabled);
  EXPECT_FALSE(gPasswordEnabled);
  // The test file's options word has bit 4 clear: Macintosh-compatible graphics.
  EXPECT_TRUE(gGraphicsChecked);
  EXPECT_EQ(gSaved, std::vector<std::string>{});
}

// --- an item number that two pages use --------------------------------------------------

int gPasswordBox = -1, gLockBox = -1, gAddBox = -1;
std::string gNineClass;
void CALLBACK ReusedStep(HWND, UINT, UINT_PTR timer, DWORD) {
  switch (gStep++) {
    case 0:
      // Document's item 8 ("Try default password") is checked; Layout's item 8 ("Always lock
      // layout tools") must show its own, clear, state.
      gPasswordBox = int(SendMessageA(Control(8, "button"), BM_GETCHECK, 0, 0));
      SwitchTo(1);
      break;
    case 1:
      gLockBox = int(SendMessageA(Control(8, "button"), BM_GETCHECK, 0, 0));
      gAddBox = int(SendMessageA(Control(9, "button"), BM_GETCHECK, 0, 0));
      {
        char cls[64] = {0};
        GetClassNameA(GetDlgItem(gDialog, 9), cls, sizeof cls);
        gNineClass = cls;
      }
      KillTimer(nullptr, timer);
      PostMessageA(gDialog, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(gDialog, 1)));
      break;
    default:
      KillTimer(nullptr, timer);
      break;
  }
}
void ReusedShown(DialogPtr dialog) {
  gDialog = static_cast<HWND>(dialog);
  gStep = 0;
  SetTimer(nullptr, 0, 300, ReusedStep);
}

TEST_F(PreferencesDialogTest, AnItemNumberTwoPagesUseShowsEachPagesOwnState) {
  if (Stopped()) return;
  HMODULE shipped = static_cast<HMODULE>(ResourceInstance);
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  *std::strrchr(path, '\\') = 0;
  HMODULE panels = LoadLibraryA((std::string(path) + "\\TESTPANL.DLL").c_str());
  ASSERT_NE(panels, nullptr);
  ResourceInstance = panels;
  SetZTToolsResourceInstance(panels);
  FileRecord file{};
  file.privilegeFlags = kPrivFullAccess;
  CurrentFile = &file;
  PreferenceFlags = kPrefAddFieldsToLayout;
  gSaved.clear();
  PreferencesDialogShown = ReusedShown;
  PreferencesDialog();
  PreferencesDialogShown = nullptr;
  CurrentFile = nullptr;
  ResourceInstance = shipped;
  SetZTToolsResourceInstance(shipped);
  FreeLibrary(panels);
  EXPECT_EQ(gPasswordBox, BST_CHECKED);
  EXPECT_EQ(gLockBox, BST_UNCHECKED);
  EXPECT_EQ(gAddBox, BST_CHECKED) << gNineClass;
  EXPECT_EQ(PreferenceFlags, kPrefAddFieldsToLayout);
  PreferenceFlags = 4;
}

}  // namespace
