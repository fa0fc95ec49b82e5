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
#include "dialog_records.h"
#include "dialogs.h"
#include "list_control.h"
#include "list_sample.h"
#include "list_window.h"
#include "tb_desktop.h"
#include "tb_resources.h"

namespace {

// The WM_COMMAND messages waiting for the dialog, as "id/notification".
std::vector<std::string> TakeCommands(HWND dialog) {
  std::vector<std::string> out;
  MSG m;
  // This finds posted messages; one delivered by SendMessage does not pass through the queue.
  // Reading also empties the queue, so a test sees the commands since its last call.
  while (PeekMessageA(&m, dialog, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    out.push_back(std::to_string(LOWORD(m.wParam)) + "/" + std::to_string(HIWORD(m.wParam)));
  return out;
}

class ListWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // GoogleTest goes on after a return from the base SetUp, so this one must check Stopped itself
    // before it creates windows.
    if (Stopped()) return;
    dialog_ = GetNewDialog(kSampleDialog, 0);
    ASSERT_NE(dialog_, nullptr);
    list_ = MakeSampleList(dialog_);
    ASSERT_NE(list_, nullptr);
    ShowDialog(dialog_);
    window_ = GetDlgItem(dialog_, kSampleListItem);
    Pump();
    // Creating and showing the dialog may post commands of its own. They are thrown away so that a
    // test starts with an empty queue.
    TakeCommands(dialog_);
  }
  void TearDown() override {
    // The list goes before the dialog, because it sits on one of the dialog's item windows.
    ListDispose(&list_);
    if (dialog_) DisposeDialog(&dialog_);
    // Disposes dialogs still open after a test. The loop ends because DisposeDialog is expected to
    // move CurrentDialog on to the next dialog or to null.
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
  }
  void Pump() {
    MSG m;
    // A message is first looked at without removing it, so that a command for the dialog can stay
    // in the queue. The limit of 200 ends the loop even if messages keep coming.
    for (int i = 0; i < 200 && PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++i) {
      if (m.message == WM_COMMAND && m.hwnd == dialog_) break;  // left for the checks
      PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
      // There is no TranslateMessage, so a key-down is not turned into a character message. The
      // tests send WM_CHAR themselves where they need it.
      DispatchMessageA(&m);
    }
  }
  LPARAM RowPoint(int32_t row, int h = 60) const {
    ListRecord* r = ListPtr(list_);
    // The middle of a row, counted from the top row in view, with x in the low word and y in the
    // high word. With a row height of 16 and a top of 2, row 3 gives y = 2 + 48 + 8 = 58.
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
  // The 4 pixels are the frame, 2 above the rows and 2 below. What is left must divide evenly by
  // the row height.
  EXPECT_EQ((client.bottom - 4) % r->rowHeight, 0) << "the item window was cut to whole rows";
  EXPECT_EQ(r->visibleRows, (client.bottom - 4) / r->rowHeight);
  // The scroll bar is a child window of the item window, and the first one.
  HWND bar = GetWindow(window_, GW_CHILD);
  char cls[32] = {};
  GetClassNameA(bar, cls, sizeof cls);
  EXPECT_STREQ(cls, "ScrollBar");
}

// A message with the state expected after it. A row of -1 sends an lParam of 0, as for the keys,
// and an empty command list means that the dialog must hear nothing.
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
  // The cases share one list and build on each other: the click selects 2, Down goes to 3, Up back
  // to 2, End to 8 and Home to 0. The three letters must follow each other quickly to count as one
  // text: "S" finds row 5 and "St" row 6, while "Sta" leaves the selection on 6. Reordering the
  // cases changes the expected rows.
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
    // SendMessage returns after the window has handled the message, so the selection can be
    // checked at once and the commands are already waiting in the queue.
    SendMessageA(window_, c.message, c.wParam, lp);
    EXPECT_EQ(ListPtr(list_)->selectedRow, c.selected);
    EXPECT_EQ(TakeCommands(dialog_), c.commands);
  }
}

TEST_F(ListWindow, ClicksOnTheCheckAndHandleColumns) {
  // x = 6 lies in the check column and x = 20 in the handle column. Row 1 starts out checked in
  // the sample list, so this click clears it.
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
  // The three single clicks post one command each, whichever column they hit. A fourth entry would
  // have come from the double click.
  EXPECT_EQ(TakeCommands(dialog_), (std::vector<std::string>{"7/2", "7/2", "7/2"}))
      << "a double click on the check box presses nothing";
}

// The item's record keeps the columns it was installed with until they are read again.
TEST_F(ListWindow, TheItemsColumnRectanglesAreReadAgainOrEmptied) {
  DialogItemRecord* r = FindItemRecord(dialog_, kSampleListItem);
  ASSERT_NE(r, nullptr);
  Rect check{}, handle{};
  // Column 2 is the check column and column 1 the handle column. Both rectangles are kept as the
  // values that reading again must bring back.
  ASSERT_TRUE(ListGetColumnRect(list_, 2, &check));
  ASSERT_TRUE(ListGetColumnRect(list_, 1, &handle));
  auto same = [](const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
  };
  const Rect empty{0, 0, 0, 0};
  // The third argument picks the column, true for check and false for handle. The fourth empties
  // its rectangle when true and reads it from the list again when false.
  SetListItemColumnRect(kSampleListItem, list_, true, true);
  EXPECT_TRUE(same(r->list.checkColumn, empty));
  EXPECT_TRUE(same(r->list.handleColumn, handle)) << "the other column is left alone";
  SetListItemColumnRect(kSampleListItem, list_, false, true);
  EXPECT_TRUE(same(r->list.handleColumn, empty));
  SetListItemColumnRect(kSampleListItem, list_, true, false);
  SetListItemColumnRect(kSampleListItem, list_, false, false);
  EXPECT_TRUE(same(r->list.checkColumn, check));
  EXPECT_TRUE(same(r->list.handleColumn, handle));
  SetListItemColumnRect(kSampleListItem + 1, list_, true, true);  // not a list item: nothing
  EXPECT_TRUE(same(r->list.checkColumn, check));
}

TEST_F(ListWindow, ScrollBarMessagesMoveTheTopRow) {
  // The extra rows make the list long enough to scroll by whole pages and to reach row 20.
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

TEST_F(ListWindow, ThePointerShowsWhatTheColumnUnderItDoes) {
  struct Case {
    int h;
    int16_t cursor;  // 0: the arrow
  } cases[] = {{20, 1800}, {6, 2000}, {60, 0}, {22, 1800}, {3, 2000}};
  CursorHandle arrow = ML_LoadSystemCursor(uint16_t(reinterpret_cast<uintptr_t>(IDC_ARROW)));
  for (const auto& c : cases) {
    SendMessageA(window_, WM_MOUSEMOVE, 0, RowPoint(2, c.h));
    CursorHandle expected = c.cursor ? ML_LoadLibraryCursor(c.cursor) : arrow;
    ASSERT_NE(expected, nullptr) << c.cursor;
    EXPECT_EQ(GetCursor(), expected) << c.h;
  }
}

// A stand-in for the value-list pop-up window: it takes Escape (as the real one ends the
// pop-up) and counts the double clicks that reach it.
int PopupKeys = 0, PopupDoubleClicks = 0;
LRESULT CALLBACK FakePopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    ++PopupKeys;
    // The result tells the list whether the key was taken: 1 for Escape stops it there, 0 lets the
    // list handle the key itself.
    return wParam == VK_ESCAPE ? 1 : 0;
  }
  if (message == WM_LBUTTONDBLCLK) ++PopupDoubleClicks;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(ListWindow, AValueListPopupsListAnswersItsWindowsMessages) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FakePopupProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ZTDB3POPUPLIST";
  RegisterClassA(&wc);
  HWND popup = CreateWindowExA(0, "ZTDB3POPUPLIST", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 10, 160, 120,
                               nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(popup, nullptr);
  HWND inner = CreateWindowExA(0, "ZT3List", "", WS_CHILD | WS_VISIBLE, 0, 0, 158, 118, popup, nullptr,
                               wc.hInstance, nullptr);
  ASSERT_NE(inner, nullptr);
  Rect bounds{0, 0, 158, 118};
  ListHandle l = ListNew(popup, &bounds, 0, 0, 12, 0, 0, true);
  ASSERT_NE(l, nullptr);
  ListSetAdd(ListPtr(l)->options, kListKeepsRows);
  ASSERT_TRUE(ListAddRows(l, -1, 4));
  // The first byte is the length 3. The escape ends there because 'o' is not a hex digit; a text
  // beginning with a to f would be read as part of the number.
  for (int32_t i = 0; i < 4; ++i) ListSetRowText(l, i, reinterpret_cast<const unsigned char*>("\x03one"));
  // The list was made with the pop-up as its window, yet it is found through the child window
  // inside it. The list in the dialog must not be taken for one in a pop-up.
  EXPECT_EQ(ListOfItemWindow(inner), l);
  EXPECT_TRUE(ListInValueListPopup(inner));
  EXPECT_FALSE(ListInValueListPopup(window_));
  // The counters are globals, so they are cleared in case the test runs more than once in the same
  // process.
  PopupKeys = PopupDoubleClicks = 0;

  // Nothing is selected yet, so the first Down selects row 0 and the second row 1. The pop-up is
  // asked both times.
  SendMessageA(inner, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(PopupKeys, 1) << "the pop-up is asked first";
  EXPECT_EQ(ListPtr(l)->selectedRow, 0) << "and the list moves when it declines";
  SendMessageA(inner, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(ListPtr(l)->selectedRow, 1);
  SendMessageA(inner, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(PopupKeys, 3);
  EXPECT_EQ(ListPtr(l)->selectedRow, 1) << "a key the pop-up took goes no further";
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, popup, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) << "keys post no command";

  ListRecord* r = ListPtr(l);
  // The middle of row 1, which the keys above left selected. The double click is meant to land on
  // the selection.
  LPARAM second = MAKELPARAM(40, r->bounds.top + r->rowHeight + r->rowHeight / 2);
  SendMessageA(inner, WM_LBUTTONDBLCLK, MK_LBUTTON, second);
  EXPECT_EQ(PopupDoubleClicks, 1) << "a double click on the selection goes to the pop-up";

  // The list is disposed while its window still exists, so the check that follows shows the link
  // between them is gone. The class can be unregistered after DestroyWindow, when no window uses
  // it any more.
  ListDispose(&l);
  EXPECT_EQ(ListOfItemWindow(inner), nullptr) << "the disposed list is no longer found";
  DestroyWindow(popup);
  UnregisterClassA("ZTDB3POPUPLIST", wc.hInstance);
}

}  // namespace

namespace {

class FirstFocusItem : public DialogWindowTest {};

// A user item takes the first focus only when it has a record: the list does, a bare one not.
TEST_F(FirstFocusItem, AUserItemTakesTheFocusOnlyWithARecord) {
  if (Stopped()) return;
  DialogPtr dialog = GetNewDialog(kSampleDialog, 0);
  ASSERT_NE(dialog, nullptr);
  HWND item = GetDlgItem(dialog, kSampleListItem);
  ASSERT_NE(item, nullptr);
  // The list's item first in tab order and a tab stop.
  SetWindowLongA(item, GWL_STYLE, GetWindowLongA(item, GWL_STYLE) | WS_TABSTOP);
  // Tab order follows the order of the child windows, so moving the item to the top makes it
  // first. The flags keep its place and size and do not activate it.
  SetWindowPos(item, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The item is now the first tab stop but has no record yet, so it must still be passed over.
  // Making the list below gives it one.
  EXPECT_NE(FindFirstFocusItem(true), kSampleListItem);
  ListHandle list = MakeSampleList(dialog);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FindFirstFocusItem(true), kSampleListItem);
  EXPECT_NE(FindFirstFocusItem(false), kSampleListItem);  // only edit text without "any"
  // Disabled, it is passed over.
  EnableWindow(item, FALSE);
  EXPECT_NE(FindFirstFocusItem(true), kSampleListItem);
  ListDispose(&list);
  DisposeDialog(&dialog);
}

}  // namespace

namespace {

class FirstFocusOnShow : public DialogWindowTest {};

// ShowDialog gives the first focus by the same rule: an enabled edit item wins wherever it
// stands; without one, the list with its record, first in tab order, takes it.
TEST_F(FirstFocusOnShow, TheListFirstInTabOrderTakesItUnlessThereIsEditText) {
  if (Stopped()) return;
  // The first round has no edit item enabled and expects the list; the second enables one and
  // expects that. Both use a new dialog, because showing it is what gives the focus.
  for (bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "an edit item enabled" : "no edit item enabled");
    DialogPtr dialog = GetNewDialog(kSampleDialog, 0);
    ASSERT_NE(dialog, nullptr);
    HWND item = GetDlgItem(dialog, kSampleListItem);
    ASSERT_NE(item, nullptr);
    SetWindowLongA(item, GWL_STYLE, GetWindowLongA(item, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(item, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ListHandle list = MakeSampleList(dialog);
    ASSERT_NE(list, nullptr);
    // Every edit item disabled but, with edit, the last in tab order.
    HWND lastEdit = nullptr;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if ((ItemKind(c) & 0x7F) == kEditTextItem) {
        EnableWindow(c, FALSE);
        // Ends up as the last edit item in the order of the child windows. Since the list was
        // moved to the front, this item stands behind it and can win just by being edit text.
        lastEdit = c;
      }
    ASSERT_NE(lastEdit, nullptr);
    if (edit) EnableWindow(lastEdit, TRUE);
    ShowDialog(dialog);
    const int16_t expected = edit ? int16_t(GetDlgCtrlID(lastEdit)) : kSampleListItem;
    EXPECT_EQ(GetFocusedItem(), expected);
    // The search must agree with what ShowDialog did. With an edit item enabled it looks for edit
    // text alone; without one it accepts other items, and so finds the list.
    EXPECT_EQ(FindFirstFocusItem(!edit), expected);
    ListDispose(&list);
    DisposeDialog(&dialog);
  }
}

}  // namespace
