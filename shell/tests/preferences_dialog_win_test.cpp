// Under Wine on a display: the Preferences dialog with the shipped panel set shows the tabs
// General, Memory, Modem and Dialing; switching to Memory shows the Memory page, and Done
// ends it. Screenshots of the General and Memory pages are kept.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "pending_services.h"
#include "file_settings.h"
#include "preferences.h"
#include "status_line.h"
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
void SavePreferencesCopy() {}
void SavePreferences() { gSaved.push_back("preferences"); }
void SetFlushInterval() {}
void DefaultModemSettings(ModemSettings*) {}
void LoadModemSettings(ModemSettings* s) { *s = ModemSettings{"ATZ", "DT", "+++ATH", 2400, "COM1"}; }
void SaveModemSettings(const ModemSettings*) { gSaved.push_back("modem"); }
int16_t LoadDialingLocation(DialingLocation* l) {
  *l = DialingLocation{};
  return 2;
}
void WriteDialingLocation(int16_t, const DialingLocation*) { gSaved.push_back("dialing"); }
// The Document page is not offered by the shipped panel set.
void ReadDocumentPrefs(FileRecord*, uint8_t*) {}
uint16_t DocumentPrefsOptions(const uint8_t*) { return 0; }
void UpdateDocumentPrefs(uint8_t*, Boolean, Boolean, ConstStr255Param) {}
Boolean StoreDocumentPrefs(FileRecord*, const uint8_t*) { return 1; }
void ForgetPrefsPassword(uint8_t*) {}

namespace {

std::string Shot(const char* name) {
  const char* dir = std::getenv("TESSORY_SCREENSHOT_DIR");
  return std::string(dir ? dir : ".") + "\\" + name;
}

struct Seen {
  std::vector<std::string> tabs;
  int currentAfterSwitch = -1;
  std::string memoryText, generalText;
  bool shotGeneral = false, shotMemory = false;
} gSeen;

HWND gDialog = nullptr;
int gStep = 0;
NMHDR gNotice{};

std::string ItemText(int item) {
  char text[256] = {0};
  GetDlgItemTextA(gDialog, item, text, sizeof text);
  return text;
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
      UpdateWindow(gDialog);
      gSeen.shotGeneral = SaveScreenPicture(Shot("preferences_general.png"));
      // The Memory tab, as a click on it reports it.
      SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
      gNotice = NMHDR{tabs, 3, UINT(TCN_SELCHANGE)};
      PostMessageA(gDialog, WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&gNotice));
      break;
    }
    case 1:
      gSeen.currentAfterSwitch = int(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
      gSeen.memoryText = ItemText(17);
      UpdateWindow(gDialog);
      gSeen.shotMemory = SaveScreenPicture(Shot("preferences_memory.png"));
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

TEST_F(PreferencesDialogTest, TheShippedPanelSetShowsFourTabsAndSwitchesToMemory) {
  if (Stopped()) return;
  PreferencesDialogShown = Shown;
  gSeen = Seen{};
  gSaved.clear();
  PreferencesDialog();
  PreferencesDialogShown = nullptr;
  EXPECT_EQ(gSeen.tabs, (std::vector<std::string>{"General", "Memory", "Modem", "Dialing"}));
  EXPECT_EQ(gSeen.generalText, "&Show all keyboard shortcuts in menus");
  EXPECT_EQ(gSeen.currentAfterSwitch, 1);
  EXPECT_EQ(gSeen.memoryText, "&during idle time");
  EXPECT_TRUE(gSeen.shotGeneral);
  EXPECT_TRUE(gSeen.shotMemory);
  EXPECT_GE(gStep, 2);
  // General saved when left for Memory, Memory when Done was pressed on it; nothing else.
  EXPECT_EQ(gSaved, (std::vector<std::string>{"preferences", "preferences"}));
}

}  // namespace
