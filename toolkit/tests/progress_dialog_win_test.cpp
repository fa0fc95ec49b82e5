// Under Wine, in-process: the progress dialog 281 of a long operation on a clock the test
// drives: when it appears, what its bar and value text show, and its Stop button.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "progress.h"
#include "ticks.h"

namespace {

uint32_t gNow = 0;
uint32_t TestTicks() { return gNow; }

std::string TextOf(HWND w) {
  char t[256] = "";
  GetWindowTextA(w, t, sizeof t);
  return t;
}

class ProgressDialog : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    ResetProgressState();
    gNow = 10000;
    SetToolkitTickSource(TestTicks);
  }
  void TearDown() override {
    SetToolkitTickSource(nullptr);
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
  }
};

TEST_F(ProgressDialog, AppearsAfterItsWaitShowsTheValueAndStops) {
  ProgressRecord* r = nullptr;
  BeginProgress(&r, true, 281, 0, 100000);
  ASSERT_NE(r, nullptr);
  gNow += 240;  // not yet: the dialog waits more than 240 ticks
  EXPECT_TRUE(ProgressIdle(r, 4000));
  EXPECT_EQ(r->dialog, nullptr);
  gNow += 7;  // past the wait, and past the idle calls that do nothing within 6 ticks
  EXPECT_TRUE(ProgressIdle(r, 4000));
  ASSERT_NE(r->dialog, nullptr);
  DialogPtr d = r->dialog;
  EXPECT_TRUE(IsWindowVisible(d));
  EXPECT_EQ(CurrentDialog, d);
  DialogItemRecord* bar = FindItemRecord(d, r->barItem);
  ASSERT_TRUE(bar && bar->kind == kProgressRecord && bar->progress.bar);
  PBRANGE range;
  SendMessageA(bar->progress.bar, PBM_GETRANGE, FALSE, LPARAM(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 25000);
  HWND valueText = GetDlgItem(d, r->valueTextItem);
  struct Step {
    uint32_t ticks;
    int32_t value;
    const char* text;
    int position;
  } steps[] = {{0, 4000, "4000", 1000}, {46, 40000, "40000", 10000}};
  for (const Step& s : steps) {
    gNow += s.ticks;
    if (s.ticks) {
      EXPECT_TRUE(ProgressIdle(r, s.value));
    }
    EXPECT_EQ(TextOf(valueText), s.text);
    EXPECT_EQ(SendMessageA(bar->progress.bar, PBM_GETPOS, 0, 0), s.position);
  }
  // Stop is the cancel item: the next idle answers that the work is to stop.
  EXPECT_EQ(FindDialogRecord(d)->cancelItem, r->cancelItem);
  HWND stop = GetDlgItem(d, r->cancelItem);
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(r->cancelItem, BN_CLICKED), LPARAM(stop));
  gNow += 7;
  EXPECT_FALSE(ProgressIdle(r, 40001));
  EXPECT_TRUE(r->cancelled);
  EndProgress(&r);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(CurrentDialog, nullptr);
}

// A window that never validates its paint keeps a paint message waiting for ever: the idle
// takes a bounded number of messages and lets the work go on, and a Stop posted meanwhile is
// still seen (posted messages come before paints).
LRESULT CALLBACK NeverPaints(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return m == WM_PAINT ? 0 : DefWindowProcA(w, m, wp, lp);
}

TEST_F(ProgressDialog, AWindowThatNeverPaintsDoesNotHoldTheWorkUp) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = NeverPaints;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "NeverPaints";
  RegisterClassA(&wc);
  HWND w = CreateWindowA("NeverPaints", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                         nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(w, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  ProgressRecord* r = nullptr;
  BeginProgress(&r, true, 281, 0, 100);
  ASSERT_NE(r, nullptr);
  gNow += 247;
  EXPECT_TRUE(ProgressIdle(r, 10));  // returns although the paint is still waiting
  ASSERT_NE(r->dialog, nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  gNow += 7;
  EXPECT_TRUE(ProgressIdle(r, 20));
  PostMessageA(r->dialog, WM_COMMAND, MAKEWPARAM(r->cancelItem, BN_CLICKED),
               LPARAM(GetDlgItem(r->dialog, r->cancelItem)));
  gNow += 7;
  EXPECT_FALSE(ProgressIdle(r, 30));
  EndProgress(&r);
  DestroyWindow(w);
}

}  // namespace
