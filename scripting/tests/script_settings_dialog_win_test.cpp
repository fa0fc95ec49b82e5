// Under Wine, in-process: DLG 513 of the built resource library, answered by clicks posted
// while its modal loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "script_setups.h"
#include "tb_resources.h"

namespace {

// Opens the real modal dialog and answers it from a timer. Run stores the item numbers and starts
// a 50 ms timer, the dialog's message loop delivers the ticks to Click, and Click saves the
// control states in these globals and posts the clicks. The tests read the globals once the dialog
// has returned.
std::vector<int> gClicks;  // items clicked, in order, once the dialog is up
bool gSortPairEnabled = false, gPrintPairEnabled = true, gKeepChecked = false;

void CALLBACK Click(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  // Ticks that come before the dialog shows leave the timer running, so a later one tries again.
  if (d == nullptr || !IsWindowVisible(d)) return;
  KillTimer(nullptr, timer);
  gSortPairEnabled = IsWindowEnabled(GetDlgItem(d, 11)) && IsWindowEnabled(GetDlgItem(d, 12));
  gPrintPairEnabled = IsWindowEnabled(GetDlgItem(d, 5)) || IsWindowEnabled(GetDlgItem(d, 6));
  gKeepChecked = IsDlgButtonChecked(d, 11) == BST_CHECKED;
  for (int item : gClicks) {
    HWND control = GetDlgItem(d, item);
    // Posted, not sent: the clicks wait in the queue and arrive in order, so {12, 1} chooses 12
    // before 1 closes the dialog.
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(control));
  }
}

class ScriptSettingsDialog : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
  }
  // Only the sort order is asked about.
  Boolean Run(std::vector<int> clicks, Boolean replace[kScriptSetupCount]) {
    gClicks = std::move(clicks);
    SetTimer(nullptr, 0, 50, Click);
    const Boolean ask[kScriptSetupCount] = {0, 1, 0, 0, 0};
    return RunScriptSettingsDialog(ask, replace);
  }
};

TEST_F(ScriptSettingsDialog, OnlyTheAskedPairIsEnabledWithKeepChosen) {
  // Starts as all ones, so the zeros checked below prove that the call wrote the answers.
  Boolean replace[kScriptSetupCount] = {1, 1, 1, 1, 1};
  EXPECT_TRUE(Run({1}, replace));
  EXPECT_TRUE(gSortPairEnabled);
  EXPECT_FALSE(gPrintPairEnabled);
  EXPECT_TRUE(gKeepChecked);
  for (int s = 0; s < kScriptSetupCount; ++s) EXPECT_FALSE(replace[s]) << s;
}

TEST_F(ScriptSettingsDialog, ReplaceThenOkAnswersReplace) {
  Boolean replace[kScriptSetupCount] = {};
  EXPECT_TRUE(Run({12, 1}, replace));
  EXPECT_TRUE(replace[kSetupSort]);
  EXPECT_FALSE(replace[kSetupPrint]);
}

TEST_F(ScriptSettingsDialog, CancelStopsTheSave) {
  Boolean replace[kScriptSetupCount] = {};
  EXPECT_FALSE(Run({12, 2}, replace));
}

}  // namespace
