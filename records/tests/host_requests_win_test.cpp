// Under Wine, in-process: the "Close File" dialog of the requests hosts sent, on the built
// resource library: its text and its list of files to close; the countdown pressing Close
// Now by itself; Cancel leaving every file open; a message alone in its own dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "file_record.h"
#include "host_requests.h"
#include "host_requests_dialog.h"
#include "list_control.h"

namespace {

// What the driver saw of the dialog once it was up.
struct Seen {
  std::string title, text;
  std::vector<std::string> files;
};
// Filled by Drive while the dialog is up and checked after Run returns, when the dialog and
// HostRequests are already gone.
Seen gSeen;
// Empty means that nobody presses anything, which leaves the dialog to its countdown.
std::function<void(HWND)> gAct;

// Returning FALSE ends the enumeration at the first match; without a match *out keeps the caller's
// null, which Drive takes as not up yet.
BOOL CALLBACK FindRequestDialog(HWND w, LPARAM out) {
  char title[64] = "";
  GetWindowTextA(w, title, sizeof title);
  if (IsWindowVisible(w) && (std::strcmp(title, "Close File") == 0 ||
                             std::strcmp(title, "Tessory Dex") == 0)) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

// HostRequestsDialog blocks its caller, so the test looks at the dialog from this timer callback,
// which runs on the same thread when messages are dispatched.
void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindRequestDialog, LPARAM(&d));
  if (d == nullptr) return;  // not up yet
  // Stopped before anything else, so the dialog is read and acted on once and not every 50 ms.
  KillTimer(nullptr, timer);
  char text[1024] = "";
  GetWindowTextA(d, text, sizeof text);
  gSeen.title = text;
  GetDlgItemTextA(d, 3, text, sizeof text);
  gSeen.text = text;
  // The list's rows as it draws them.
  if (HostRequests != nullptr && HostRequests->fileList != nullptr) {
    ListHandle list = static_cast<ListHandle>(HostRequests->fileList);
    for (int32_t row = 0; row < HostRequests->listedCount; ++row) {
      Str255 name;
      name[0] = 0;
      ListGetRowText(list, row, name);
      gSeen.files.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    }
  }
  if (gAct) gAct(d);
}

// Posted rather than sent: the click waits in the queue until the timer callback has returned.
void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// Two strings in a row, each after its length byte: "Hild" and "" give 4, H, i, l, d, 0.
std::string Texts(const std::string& sender, const std::string& message) {
  return char(sender.size()) + sender + char(message.size()) + message;
}
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class HostRequestsWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    gSeen = Seen{};
    gAct = nullptr;
    DisposeHostRequests();
    HostClosePending = false;
    HostRequestCloseDelay = 2;
    // Twelve bytes: the length 10, the ten characters and the literal's closing zero.
    std::memcpy(file_.spec.name, "\x0aOrders.KPL", 12);
  }
  void TearDown() override { DisposeHostRequests(); }
  // Requests must be queued before this call. The timer is set first because HostRequestsDialog
  // returns only once the dialog has ended.
  void Run(std::function<void(HWND)> act) {
    gAct = std::move(act);
    SetTimer(nullptr, 0, 50, Drive);
    HostRequestsDialog();
  }
  FileRecord file_{};
};

TEST_F(HostRequestsWindow, TheCountdownPressesCloseNowByItself) {
  if (Stopped()) return;
  QueueHostRequest(&file_, kHostAsksToClose, U(Texts("Hild", "")));
  const DWORD start = GetTickCount();
  Run(nullptr);
  // Half a second of slack below the two-second delay; the unsigned difference holds even if the
  // tick count wraps.
  EXPECT_GE(GetTickCount() - start, 1500u);
  EXPECT_EQ(gSeen.title, "Close File");
  EXPECT_EQ(gSeen.text, "\"Hild\" would like you to please close the listed files as soon as possible.\r\n");
  EXPECT_EQ(gSeen.files, std::vector<std::string>{"Orders.KPL"});
  EXPECT_TRUE(file_.pendingWork & kPendingCloseRequested);
  EXPECT_TRUE(HostClosePending);
  EXPECT_EQ(HostRequests, nullptr);
}

TEST_F(HostRequestsWindow, CancelLeavesEveryFileOpen) {
  if (Stopped()) return;
  QueueHostRequest(&file_, kHostAsksToClose, U(Texts("Hild", "")));
  // Cancel is item 2 in this dialog, but item 1 in the message dialog.
  Run([](HWND d) { Press(d, 2); });
  EXPECT_FALSE(file_.pendingWork & kPendingCloseRequested);
  EXPECT_FALSE(HostClosePending);
}

TEST_F(HostRequestsWindow, AMessageAloneShowsInTheMessageDialog) {
  if (Stopped()) return;
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Back at two.")));
  Run([](HWND d) { Press(d, 1); });
  EXPECT_EQ(gSeen.title, "Tessory Dex");
  EXPECT_EQ(gSeen.text, "Back at two.");
  EXPECT_FALSE(HostClosePending);
}

}  // namespace
