// Under Wine, in-process: the damaged-file alert of the record layer on the real dialog 8,
// by engine code and file name, answered with Continue as soon as it shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "damaged_file.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// What the hook read from the alert while it was up. It has to be noted then, because the dialog
// is gone by the time DamagedFileAlert returns.
struct Seen {
  int shown = 0;
  std::string title, message;
  // Stays -1 when item 0 has no alert icon record.
  int16_t iconKind = -1;
  int16_t alertDepth = 0;
};
Seen gSeen;
HHOOK gHook = nullptr;

std::string TextOf(HWND w) {
  char t[512] = "";
  GetWindowTextA(w, t, sizeof t);
  return t;
}

// Windows calls this before the window itself gets the message. A nonzero wParam in WM_SHOWWINDOW
// means that the window is being shown, not hidden.
LRESULT CALLBACK WatchAlert(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam &&
      call->hwnd == CurrentDialog) {
    HWND d = call->hwnd;
    ++gSeen.shown;
    gSeen.title = TextOf(d);
    gSeen.message = TextOf(GetDlgItem(d, 3));
    DialogItemRecord* icon = FindItemRecord(d, 0);
    gSeen.iconKind = icon && icon->kind == kAlertIconRecord ? icon->icon.alertKind : -1;
    gSeen.alertDepth = AlertDepth;
    // Posted and not sent, so the press waits in the queue until the alert's own loop fetches it,
    // after the showing is done.
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(GetDlgItem(d, 1)));
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

std::string ListString(int16_t list, int16_t item) {
  Str255 s;
  GetIndString(s, list, item);
  // The text is mapped to the Windows character set so that it can be compared with what
  // GetWindowTextA returns.
  MapText(s + 1, s[0], kMapMacToWindows);
  return std::string(reinterpret_cast<char*>(s + 1), s[0]);
}

class DamagedFileAlertTest : public DialogWindowTest {};

TEST_F(DamagedFileAlertTest, ShowsTheFileAndTheEnginesMessageWithTheCautionIcon) {
  const std::string damaged =
      "This file is damaged.  Click Continue to continue using this file, or click Exit to "
      "exit Tessory.  Consult the Tessory manual for information on Recovery.";
  // An alert without a file name puts this string between the quotes of its title.
  const std::string unnamed = ListString(13, 46);
  ASSERT_FALSE(unnamed.empty());
  struct Case {
    int32_t code;
    const char* file;
    std::string message;
  } cases[] = {
      {0, "Orders.KPL", damaged},          {0, nullptr, damaged},
      {10198, "Orders.KPL", ListString(49, 20)}, {10198, nullptr, ListString(49, 20)},
      {10199, "Orders.KPL", ListString(49, 19)}, {10199, nullptr, ListString(49, 19)},
      {10200, "Orders.KPL", ListString(49, 18)}, {10200, nullptr, ListString(49, 18)},
  };
  gHook = SetWindowsHookExA(WH_CALLWNDPROC, WatchAlert, nullptr, GetCurrentThreadId());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.file ? " named" : " unnamed"));
    ASSERT_FALSE(c.message.empty());
    // Cleared for each case, so that shown counts one alert and no text is left over from the case
    // before.
    gSeen = Seen{};
    EXPECT_TRUE(DamagedFileAlert(c.code, c.file));  // Continue
    EXPECT_EQ(gSeen.shown, 1);
    EXPECT_EQ(gSeen.title, "Error in file \"" + std::string(c.file ? c.file : unnamed.c_str()) + "\"");
    EXPECT_EQ(gSeen.message, c.message);
    EXPECT_EQ(gSeen.iconKind, kCautionAlert);
    // The depth is 1 while the alert is up and must be back at 0 after it.
    EXPECT_EQ(gSeen.alertDepth, 1);
    EXPECT_EQ(AlertDepth, 0);
    EXPECT_EQ(CurrentDialog, nullptr);
  }
  UnhookWindowsHookEx(gHook);
}

}  // namespace
