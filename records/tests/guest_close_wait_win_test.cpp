// Under Wine, in-process: the host's wait for the guests of a shared file (dialog 530) on
// the built resource library: its caption, its text with the count and the file's title,
// the guests' names in its list, both refreshed when a guest leaves; the dialog ends by
// itself when the last guest has gone; Cancel keeps the file shared.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "file_sharing.h"
#include "guest_sessions.h"
#include "list_control.h"
#include "list_window.h"
#include "lock_table.h"

// The host's close request to the file's guests, counted.
int gAsked = 0;
void AskGuestsToClose(FileNumber) { ++gAsked; }

namespace {

constexpr int kTextItem = 3, kListItem = 4;

// What the driver saw each time the dialog had a new count.
struct Seen {
  std::string title, text;
  std::vector<std::string> guests;
};
std::vector<Seen> gSeen;
std::function<void(HWND, size_t)> gAct;

BOOL CALLBACK FindWaitDialog(HWND w, LPARAM out) {
  char title[64] = "";
  GetWindowTextA(w, title, sizeof title);
  if (IsWindowVisible(w) && std::strcmp(title, "Tessory Dex") == 0) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

Seen Look(HWND d) {
  Seen seen;
  char text[1024] = "";
  GetWindowTextA(d, text, sizeof text);
  seen.title = text;
  GetDlgItemTextA(d, kTextItem, text, sizeof text);
  seen.text = text;
  if (ListHandle list = ListOfItemWindow(GetDlgItem(d, kListItem))) {
    for (int32_t row = 0; row < ListPtr(list)->rowCount; ++row) {
      Str255 name;
      name[0] = 0;
      ListGetRowText(list, row, name);
      seen.guests.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
    }
  }
  return seen;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindWaitDialog, LPARAM(&d));
  if (d == nullptr) return;  // not up yet
  Seen seen = Look(d);
  if (!gSeen.empty() && gSeen.back().text == seen.text) return;  // not refreshed yet
  gSeen.push_back(seen);
  if (gAct) gAct(d, gSeen.size());
}

void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

class GuestWaitWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    gSeen.clear();
    gAct = nullptr;
    gAsked = 0;
    std::memcpy(file_.spec.name, "\x06Orders", 7);
    file_.spec.kind = kLocalFileSpec;
    file_.shared = 1;
    for (int i = 0; i < 2; ++i) {
      const char* name = i == 0 ? "Ann" : "Bob";
      sessions_[i].userName[0] = uint8_t(std::strlen(name));
      std::memcpy(sessions_[i].userName + 1, name, std::strlen(name));
      contexts_[i].owner = &sessions_[i];
      contexts_[i].file = &file_;
    }
    file_.guestSlots[0] = &contexts_[0];
    file_.guestSlots[5] = &contexts_[1];
  }
  Boolean Run(std::function<void(HWND, size_t)> act) {
    gAct = std::move(act);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Drive);
    const Boolean result = WaitForGuestsToClose(&file_);
    KillTimer(nullptr, timer);
    return result;
  }
  FileRecord file_{};
  GuestSession sessions_[2]{};
  LockContext contexts_[2]{};
};

TEST_F(GuestWaitWindow, TheGuestsAreListedAndTheWaitEndsWhenTheLastHasGone) {
  if (Stopped()) return;
  const Boolean done = Run([this](HWND d, size_t seen) {
    // Ask, then the guests close one after the other, as their closes reach the host.
    if (seen == 1) Press(d, 1);
    if (seen == 2) EXPECT_EQ(gAsked, 1);
    file_.guestSlots[seen == 1 ? 5 : 0] = nullptr;
  });
  EXPECT_TRUE(done);
  EXPECT_EQ(gAsked, 1);
  EXPECT_FALSE(file_.shared);
  ASSERT_GE(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].title, "Tessory Dex");
  EXPECT_EQ(gSeen[0].text,
            "Waiting for 2 guest(s) to close \"Orders\".  Click Ask to ask all the guest(s) to "
            "close this file.");
  EXPECT_EQ(gSeen[0].guests, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(gSeen[1].text,
            "Waiting for 1 guest(s) to close \"Orders\".  Click Ask to ask all the guest(s) to "
            "close this file.");
  EXPECT_EQ(gSeen[1].guests, std::vector<std::string>{"Ann"});
}

TEST_F(GuestWaitWindow, CancelKeepsTheFileShared) {
  if (Stopped()) return;
  const Boolean done = Run([](HWND d, size_t) { Press(d, 2); });
  EXPECT_FALSE(done);
  EXPECT_TRUE(file_.shared);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].guests, (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(GuestWaitWindow, AFileWithoutGuestsNeedsNoWaiting) {
  if (Stopped()) return;
  file_.guestSlots[0] = file_.guestSlots[5] = nullptr;
  EXPECT_TRUE(Run(nullptr));
  EXPECT_FALSE(file_.shared);
  EXPECT_TRUE(gSeen.empty());
}

}  // namespace
