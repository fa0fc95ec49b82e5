// Under Wine, in-process: the smaller item routines on dialog 1500 (real values as text,
// one-character texts, window texts in the program's set, selecting, enabling, repainting,
// advancing a progress bar) and parameter texts substituted in a handle.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "number_utils.h"
#include "tb_memory.h"

namespace {

const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

std::string S(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string WindowText(HWND w) {
  char t[512] = "";
  GetWindowTextA(w, t, sizeof t);
  return t;
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

class ItemTexts : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    FailDialogAllocationAfter(-1);
    ParamText(P(""), P(""), P(""), P(""));
    dialog_ = GetNewDialog(1500, 0);
    ASSERT_NE(dialog_, nullptr);
    for (HWND c = GetWindow(dialog_, GW_CHILD); c && !edit_; c = GetWindow(c, GW_HWNDNEXT))
      if (ItemKind(c) == kEditTextItem) edit_ = int16_t(GetDlgCtrlID(c));
    ASSERT_NE(edit_, 0);
  }
  void TearDown() override {
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
  }
  std::string Text(int16_t item) { return WindowText(GetDlgItem(dialog_, item)); }
  DialogPtr dialog_ = nullptr;
  int16_t edit_ = 0;
};

// With the item's decimals (3 here, 2 when out of range), or 18; an item without
// edit options is left alone when its decimals are asked for.
TEST_F(ItemTexts, ARealValueIsWrittenWithTheItemsDecimals) {
  const std::string dot(1, char(LocaleDecimalSeparator()));
  SetEditItemRealRange(edit_, 0, 0, 100, 3);
  SetItemReal(edit_, 2.5, true);
  EXPECT_EQ(Text(edit_), "2" + dot + "500");
  SetItemReal(edit_, 2.5, false);
  EXPECT_EQ(Text(edit_), "2" + dot + "5" + std::string(17, '0'));
  FindItemRecord(dialog_, edit_)->edit.decimals = 19;
  SetItemReal(edit_, 7.25, true);
  EXPECT_EQ(Text(edit_), "7" + dot + "25");
  SetIText(3, P("kept"));
  SetItemReal(3, 1.0, true);  // a static text has no decimals of its own
  Str255 now;
  GetIText(3, now);
  EXPECT_EQ(S(now), "kept");
}

TEST_F(ItemTexts, OneCharacterTexts) {
  struct Case {
    uint8_t ch;
    const char* text;
  } cases[] = {{'A', "A"}, {'7', "7"}, {0, ""}};
  for (const Case& c : cases) {
    SetITextChar(edit_, c.ch);
    EXPECT_EQ(Text(edit_), c.text) << int(c.ch);
    EXPECT_EQ(GetITextFirstChar(edit_), c.ch);
  }
  EXPECT_EQ(GetITextFirstChar(999), 0);  // no such item
}

// The program's set outside, the Windows set in the window: Macintosh 0x8E is Windows 0xE9.
TEST_F(ItemTexts, WindowTextsCrossTheCharacterSets) {
  HWND control = GetDlgItem(dialog_, edit_);
  SetControlPText(control, P("caf\x8E"));
  EXPECT_EQ(WindowText(control), "caf\xE9");
  Str255 back;
  GetControlPText(control, back);
  EXPECT_EQ(S(back), "caf\x8E");
  SetWindowPText(dialog_, P("Titl\x8E"));
  EXPECT_EQ(WindowText(dialog_), "Titl\xE9");
  GetControlPText(nullptr, back);
  EXPECT_EQ(back[0], 0);
}

// Enabling an edit item selects all of its text; SelIText's 32767 reaches the end and
// focuses the item.
TEST_F(ItemTexts, EditItemsAreEnabledAndSelected) {
  ShowDialog(dialog_);
  Pump();
  HWND control = GetDlgItem(dialog_, edit_);
  SetIText(edit_, P("abcdef"));
  EnableEditItem(edit_, false);
  EXPECT_FALSE(IsWindowEnabled(control));
  EnableEditItem(edit_, true);
  EXPECT_TRUE(IsWindowEnabled(control));
  DWORD start = 0, end = 0;
  SendMessageA(control, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 6u);
  SetFocus(GetDlgItem(dialog_, 1));
  SelIText(dialog_, edit_, 2, 32767);
  SendMessageA(control, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 6u);
  EXPECT_EQ(GetFocus(), control);
  SelIText(dialog_, edit_, 1, 3);
  SendMessageA(control, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  // Only edit text is enabled this way.
  HWND button = GetDlgItem(dialog_, 1);
  EnableEditItem(1, false);
  EXPECT_TRUE(IsWindowEnabled(button));
}

TEST_F(ItemTexts, AnItemIsRepaintedNowOrLater) {
  ShowDialog(dialog_);
  UpdateWindow(dialog_);
  Pump();
  HWND control = GetDlgItem(dialog_, 3);
  RECT update;
  RedrawDItem(dialog_, 3, false);
  EXPECT_TRUE(GetUpdateRect(control, &update, FALSE));
  RedrawDItem(dialog_, 3, true);
  EXPECT_FALSE(GetUpdateRect(control, &update, FALSE));
}

// Advancing moves the value and clamps it at either end of the range, a falling one too.
TEST_F(ItemTexts, AdvancingAProgressBarIsClamped) {
  InstallProgressItem(dialog_, 8, 0, 100000);
  DialogItemRecord* r = FindItemRecord(dialog_, 8);
  ASSERT_TRUE(r && r->progress.bar);
  struct Step {
    int32_t delta, value;
  } rising[] = {{8000, 8000}, {8000, 16000}, {200000, 100000}, {-300000, 0}, {INT32_MIN, 0}};
  for (const Step& s : rising) {
    AdvanceProgressItem(dialog_, 8, s.delta);
    EXPECT_EQ(r->progress.value, s.value) << s.delta;
    EXPECT_EQ(SendMessageA(r->progress.bar, PBM_GETPOS, 0, 0), s.value / 4) << s.delta;
  }
  SetProgressItem(dialog_, 8, 20, 20, 10);
  AdvanceProgressItem(dialog_, 8, -4);
  EXPECT_EQ(r->progress.value, 16);
  EXPECT_EQ(SendMessageA(r->progress.bar, PBM_GETPOS, 0, 0), 14);
  AdvanceProgressItem(dialog_, 8, -40);
  EXPECT_EQ(r->progress.value, 10);
}

// A dialog's own strings, empty ones for a window without record, the global ones without
// a dialog.
TEST_F(ItemTexts, AHandlesPlaceholdersTakeTheDialogsOwnStrings) {
  ParamText(P("mine"), P(""), P(""), P(""));
  ShowDialog(dialog_);  // keeps "mine" as the dialog's own
  ParamText(P("global"), P(""), P(""), P(""));
  HWND plain = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  struct Case {
    DialogPtr dialog;
    const char* expected;
  } cases[] = {{dialog_, "[mine]"}, {plain, "[]"}, {nullptr, "[global]"}};
  for (const Case& c : cases) {
    Handle h = NewHandle(4);
    std::memcpy(*h, "[^0]", 4);
    Handle out = ParamTextInHandle(c.dialog, h);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, h);
    EXPECT_EQ(std::string(*out, size_t(GetHandleSize(out))), c.expected);
    DisposeHandle(out);
    DisposeHandle(h);
  }
  DestroyWindow(plain);
}

TEST_F(ItemTexts, AnItemsKindControlAndRectangle) {
  int16_t kind = 0;
  void* control = nullptr;
  Rect rect{};
  GetDItem(dialog_, edit_, &kind, &control, &rect);
  EXPECT_EQ(kind, kEditTextItem);
  EXPECT_EQ(control, GetDlgItem(dialog_, edit_));
  RECT r;
  GetDItemRect(dialog_, edit_, &r);
  EXPECT_EQ(rect.left, r.left);
  EXPECT_EQ(rect.top, r.top);
  EXPECT_EQ(rect.right, r.right);
  EXPECT_EQ(rect.bottom, r.bottom);
  GetDItem(dialog_, 999, &kind, &control, &rect);
  EXPECT_EQ(kind, kNoSuchItem);
  EXPECT_EQ(control, nullptr);

  const Rect moved{10, 12, 90, 30};
  SetDItem(dialog_, 3, kUserItem, nullptr, &moved);
  GetDItem(dialog_, 3, &kind, &control, &rect);
  EXPECT_EQ(kind, kUserItem);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 12);
  EXPECT_EQ(rect.right, 90);
  EXPECT_EQ(rect.bottom, 30);
}

// In a multi-line item each CR LF counts as one character, before and inside the selection.
TEST_F(ItemTexts, ASelectionCountsALineEndOnce) {
  SetMultiLineEditItem(edit_, false);
  SetIText(edit_, P("a\rb\rc"));
  ASSERT_EQ(Text(edit_), "a\r\nb\r\nc");
  struct Case {
    int32_t from, to, start, end;
  } cases[] = {{0, 7, 0, 5}, {3, 7, 2, 5}, {0, 1, 0, 1}, {3, 4, 2, 3}, {6, 6, 4, 4}};
  for (const Case& c : cases) {
    SetITextSelection(dialog_, edit_, c.from, c.to);
    int32_t start = -1, end = -1;
    EXPECT_EQ(GetITextSelection(edit_, &start, &end), c.end - c.start) << c.from << ".." << c.to;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  // A single-line item counts as the control does.
  SetIText(3, P(""));
  HWND other = nullptr;
  for (HWND c = GetWindow(dialog_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (ItemKind(c) == kEditTextItem && c != GetDlgItem(dialog_, edit_)) other = c;
  if (other) {
    const int16_t id = int16_t(GetDlgCtrlID(other));
    SetIText(id, P("abcdef"));
    SetITextSelection(dialog_, id, 1, 4);
    int32_t start = 0, end = 0;
    EXPECT_EQ(GetITextSelection(id, &start, &end), 3);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
  }
}

}  // namespace
