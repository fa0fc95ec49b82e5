// Under Wine, in-process: a list on item 7 of dialog 8200, driven with window messages
// as the dialog manager's list class receives them; each case checks the list's state
// and the commands that came out for the dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "list_control.h"
#include "list_sample.h"
#include "list_window.h"
#include "tb_resources.h"

namespace {

// The WM_COMMAND messages waiting for the dialog, as "id/notification".
std::vector<std::string> TakeCommands(HWND dialog) {
  std::vector<std::string> out;
  MSG m;
  while (PeekMessageA(&m, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    out.push_back(std::to_string(LOWORD(m.wParam)) + "/" + std::to_string(HIWORD(m.wParam)));
  return out;
}

class ListWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    dialog_ = GetNewDialog(kSampleDialog, 0);
    ASSERT_NE(dialog_, nullptr);
    list_ = MakeSampleList(dialog_);
    ASSERT_NE(list_, nullptr);
    ShowDialog(dialog_);
    window_ = GetDlgItem(dialog_, kSampleListItem);
    Pump();
    TakeCommands(dialog_);
  }
  void TearDown() override {
    ListDispose(&list_);
    if (dialog_) DisposeDialog(&dialog_);
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
  }
  void Pump() {
    MSG m;
    for (int i = 0; i < 200 && PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++i) {
      if (m.message == WM_COMMAND && m.hwnd == dialog_) break;  // left for the checks
      PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
      DispatchMessageA(&m);
    }
  }
  LPARAM RowPoint(int32_t row, int h = 60) const {
    ListRecord* r = ListPtr(list_);
    return MAKELPARAM(h, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  }
  DialogPtr dialog_ = nullptr;
  ListHandle list_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(ListWindow, TheListSitsOnItsItemInWholeRows) {
  ListRecord* r = ListPtr(list_);
  EXPECT_EQ(ListOfItemWindow(window_), list_);
  EXPECT_GT(r->rowHeight, 8);
  EXPECT_EQ(r->rowHeight % 2, 0);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ((client.bottom - 4) % r->rowHeight, 0) << "the item window was cut to whole rows";
  EXPECT_EQ(r->visibleRows, (client.bottom - 4) / r->rowHeight);
  HWND bar = GetWindow(window_, GW_CHILD);
  char cls[32] = {};
  GetClassNameA(bar, cls, sizeof cls);
  EXPECT_STREQ(cls, "ScrollBar");
}

struct MessageCase {
  const char* what;
  UINT message;
  WPARAM wParam;
  int row;  // for mouse messages: the row clicked (-1: none)
  int h;
  int32_t selected;
  std::vector<std::string> commands;
};

TEST_F(ListWindow, MessagesBecomeSelectionsAndCommands) {
  const MessageCase cases[] = {
      {"click a row", WM_LBUTTONDOWN, MK_LBUTTON, 2, 60, 2, {"7/2"}},
      {"Down", WM_KEYDOWN, VK_DOWN, -1, 0, 3, {"7/7"}},
      {"Up", WM_KEYDOWN, VK_UP, -1, 0, 2, {"7/7"}},
      {"End", WM_KEYDOWN, VK_END, -1, 0, 8, {"7/7"}},
      {"Home", WM_KEYDOWN, VK_HOME, -1, 0, 0, {"7/7"}},
      {"type S", WM_CHAR, 'S', -1, 0, 5, {}},
      {"type t soon after", WM_CHAR, 't', -1, 0, 6, {}},
      {"type a", WM_CHAR, 'a', -1, 0, 6, {}},
      {"an ignored key", WM_KEYDOWN, VK_F5, -1, 0, 6, {}},
      {"double click on the selection", WM_LBUTTONDBLCLK, MK_LBUTTON, 6, 60, 6, {"1/7"}},
      {"Insert is a double click", WM_KEYDOWN, VK_INSERT, -1, 0, 6, {"1/7"}},
      {"Delete presses Delete", WM_KEYDOWN, VK_DELETE, -1, 0, 6, {"6/0", "7/7"}},
      {"so does Backspace", WM_CHAR, 8, -1, 0, 6, {"6/0"}},
      {"click below the rows", WM_LBUTTONDOWN, MK_LBUTTON, 30, 60, -1, {"7/2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LPARAM lp = c.row >= 0 ? RowPoint(c.row, c.h) : 0;
    SendMessageA(window_, c.message, c.wParam, lp);
    EXPECT_EQ(ListPtr(list_)->selectedRow, c.selected);
    EXPECT_EQ(TakeCommands(dialog_), c.commands);
  }
}

TEST_F(ListWindow, ClicksOnTheCheckAndHandleColumns) {
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(1, 6));
  EXPECT_EQ(ListClickPart, kListHitCheck);
  EXPECT_EQ(ListGetRowFlag(list_, 1, kRowFlagCheck), 0) << "checked row cleared";
  EXPECT_EQ(ListPtr(list_)->changed, 1);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(3, 20));
  EXPECT_EQ(ListClickPart, kListHitHandle);
  EXPECT_EQ(ListPtr(list_)->selectedRow, 3);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(4, 20));
  EXPECT_EQ(ListClickPart, kListHitRow) << "a fixed row has no handle to take";
  EXPECT_FALSE(SendMessageA(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(4, 6)) != 0);
  EXPECT_EQ(TakeCommands(dialog_), (std::vector<std::string>{"7/2", "7/2", "7/2"}))
      << "a double click on the check box presses nothing";
}

TEST_F(ListWindow, ScrollBarMessagesMoveTheTopRow) {
  ASSERT_TRUE(ListAddRows(list_, -1, 40));
  struct Case {
    WPARAM code;
    int32_t top;
  } cases[] = {{SB_LINEDOWN, 1}, {SB_LINEDOWN, 2}, {SB_LINEUP, 1}, {SB_PAGEDOWN, 1 + ListPtr(list_)->visibleRows},
               {MAKEWPARAM(SB_THUMBPOSITION, 20), 20}, {SB_PAGEUP, 20 - ListPtr(list_)->visibleRows}};
  for (const auto& c : cases) {
    SendMessageA(window_, WM_VSCROLL, c.code, 0);
    EXPECT_EQ(ListTopRow(list_), c.top) << c.code;
  }
  EXPECT_EQ(ListClickPart, kListHitScrollBar);
}

}  // namespace
