// Under Wine, in-process: dialogs of the built resource library through the dialog
// manager, driven with posted messages, checked against tables of expected outcomes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "progress.h"
#include "port_stack.h"
#include "tb_resources.h"

namespace {

std::string Title(HWND w) {
  char t[256];
  GetWindowTextA(w, t, sizeof t);
  return t;
}

// Pascal strings from eight buffers used in turn; a pointer is good until eight more calls have
// been made.
const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

// Leaves no dialog, parameter text or queued message behind for the next test, and offers a
// bounded modal loop.
class DialogManager : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    // -1 switches simulated failures off, in case an earlier test ended between switching them on
    // and off.
    FailDialogAllocationAfter(-1);
    ParamText(P(""), P(""), P(""), P(""));
  }
  void TearDown() override {
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      // Disposing makes the previous dialog current again, so the loop works outward through
      // nested dialogs until none is left.
      DisposeDialog(&d);
    }
    // Messages posted by one test would otherwise be taken by the modal loop of the next.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  // Runs the modal loop until it answers an item other than 0 (a paint answers 0).
  static int16_t RunUntilItem(DialogPtr d) {
    int16_t item = 0;
    // At most fifty calls; if none of them answers an item the result is 0, which no caller
    // expects.
    for (int i = 0; i < 50 && item == 0; ++i) ModalDialog(d, &item);
    return item;
  }
};

// Escape, Return and the close box on templates with "Done", "Cancel" or neither.
TEST_F(DialogManager, ReturnEscapeAndCloseBoxChooseTheItemsOfTheTemplate) {
  // Dialog 8 has no cancel item, yet Escape and the close box answer 1 there. Where a cancel item
  // exists they answer it: 2 for dialogs 11 and 1500, and 1 for dialog 700.
  struct Case {
    int16_t dialog;
    enum { kEscape, kReturn, kClose } key;
    int16_t expected;
  } cases[] = {
      {8, Case::kEscape, 1},   {8, Case::kClose, 1},     {8, Case::kReturn, 1},
      {11, Case::kEscape, 2},  {11, Case::kClose, 2},    {11, Case::kReturn, 1},
      {700, Case::kEscape, 1}, {700, Case::kClose, 1},   {1500, Case::kEscape, 2},
      {1500, Case::kClose, 2}, {1500, Case::kReturn, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dialog " + std::to_string(c.dialog) + " key " + std::to_string(int(c.key)));
    DialogPtr d = GetNewDialog(c.dialog, 0);
    ASSERT_NE(d, nullptr);
    ShowDialog(d);
    HWND focus = GetFocus();
    // Keys go to the focused control, as from a keyboard, so some child of the dialog must have
    // the focus.
    ASSERT_TRUE(focus && IsChild(d, focus));
    if (c.key == Case::kClose) {
      PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
      WPARAM vk = c.key == Case::kEscape ? VK_ESCAPE : VK_RETURN;
      PostMessageA(focus, WM_KEYDOWN, vk, 1);
      // The low word is the repeat count 1; the two top bits say that the key was down and is now
      // released, as in a real key-up.
      PostMessageA(focus, WM_KEYUP, vk, 0xC0000001);
    }
    EXPECT_EQ(RunUntilItem(d), c.expected);
    DisposeDialog(&d);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(CurrentDialog, nullptr);
  }
}

TEST_F(DialogManager, TheCancelItemComesFromDoneOrCancelTitles) {
  // A cancel item of 0 means that no title of the template matched.
  struct Case {
    int16_t dialog, cancel;
  } cases[] = {{8, 0}, {11, 2}, {700, 1}, {1500, 2}};
  for (const Case& c : cases) {
    DialogPtr d = GetNewDialog(c.dialog, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(FindDialogRecord(d)->cancelItem, c.cancel) << c.dialog;
    DisposeDialog(&d);
  }
}

TEST_F(DialogManager, ClosingANestedDialogReenablesTheFirstAndRestoresItsFocus) {
  DialogPtr first = GetNewDialog(1500, 0);
  ASSERT_NE(first, nullptr);
  ShowDialog(first);
  HWND cancel = GetDlgItem(first, 2);
  // The focus is moved to Cancel so that getting it back later shows the saved control was
  // restored, whichever control the dialog focuses by itself.
  SetFocus(cancel);
  // The alert flag raises AlertDepth in addition to what an ordinary nested dialog does; disposing
  // has to lower it again.
  DialogPtr second = GetNewDialog(8, kDialogIsAlert);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CurrentDialog, second);
  EXPECT_FALSE(IsWindowEnabled(first));
  EXPECT_EQ(AlertDepth, 1);
  EXPECT_TRUE(IsAppBusy());
  ShowDialog(second);
  DisposeDialog(&second);
  EXPECT_EQ(CurrentDialog, first);
  EXPECT_TRUE(IsWindowEnabled(first));
  EXPECT_EQ(GetFocus(), cancel);
  EXPECT_EQ(AlertDepth, 0);
  DisposeDialog(&first);
  // Set again only now that the outer dialog is gone too.
  EXPECT_TRUE(NoDialogShown);
}

// Each way GetNewDialog can fail leaves everything as it was.
TEST_F(DialogManager, AFailedCreationUndoesEveryStep) {
  DialogPtr first = GetNewDialog(11, 0);
  ASSERT_NE(first, nullptr);  // hidden: a second dialog parks it off the screen
  RECT before;
  GetWindowRect(first, &before);
  // Creation works on the port stack as well; an undo that missed a step there would show as a
  // different depth.
  int32_t depth = PortStackDepth();
  // The two failures come from different causes: 5005 has no template, while dialog 8 has one but
  // the first allocation, its record, is refused.
  struct Case {
    const char* what;
    int16_t dialog;
    int32_t allocations;
  } cases[] = {{"no such template", 5005, -1}, {"no record", 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailDialogAllocationAfter(c.allocations);
    EXPECT_EQ(GetNewDialog(c.dialog, kDialogIsAlert), nullptr);
    // Switched back before the checks, so the next case starts with its own setting.
    FailDialogAllocationAfter(-1);
    EXPECT_EQ(CurrentDialog, first);
    EXPECT_EQ(AlertDepth, 0);
    EXPECT_EQ(PortStackDepth(), depth);
    EXPECT_TRUE(IsWindowEnabled(first));
    EXPECT_FALSE(IsWindowVisible(first));
    RECT after;
    GetWindowRect(first, &after);
    // The hidden first dialog is moved off the screen for a second one; the failed creation must
    // have brought it back to its old place.
    EXPECT_EQ(after.left, before.left);
  }
  DisposeDialog(&first);
}

TEST_F(DialogManager, NilWhenInactiveChangesNothing) {
  // With no activity bit set the application counts as inactive, and the flag makes GetNewDialog
  // answer null before AlertDepth is raised.
  ModalActivity = 0;
  EXPECT_EQ(GetNewDialog(8, kDialogNilWhenInactive | kDialogIsAlert), nullptr);
  EXPECT_EQ(AlertDepth, 0);
  EXPECT_EQ(CurrentDialog, nullptr);
  // ModalActivity is global, so the active state is put back for the tests that follow.
  ModalActivity = kActivityAppActive;
}

// An item set-up that cannot allocate marks the dialog; the caller's later calls still
// reach its own dialog, and the modal loop answers the cancel item at once.
TEST_F(DialogManager, AFailedItemRecordMarksTheDialogInsteadOfDisposingIt) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  FailDialogAllocationAfter(0);
  // Giving item 7 a range needs an item record; its allocation is the one that fails here.
  SetEditItemLongRange(7, 5, 1, 100);
  FailDialogAllocationAfter(-1);
  EXPECT_TRUE(DialogSetUpFailed(d));
  EXPECT_EQ(CurrentDialog, d);
  int16_t item = 0;
  // Returns without any message having been posted; 2 is the cancel item of dialog 1500.
  ModalDialog(d, &item);
  EXPECT_EQ(item, 2);
  DisposeDialog(&d);
}

TEST_F(DialogManager, TitlesAndTextsCarryTheParameterTexts) {
  ParamText(P("Orders"), P("zero"), P("^1"), P(""));
  DialogPtr d = GetNewDialog(8, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  EXPECT_EQ(Title(d), "Error in file \"Orders\"");
  DisposeDialog(&d);

  d = GetNewDialog(11, 0);  // an empty title shows the product name
  ShowDialog(d);
  Str255 product;
  // The expected title is read from the same resource strings, entry 2 of list 25002, rather than
  // spelled out.
  GetIndString(product, 25002, 2);
  EXPECT_EQ(Title(d), std::string(reinterpret_cast<char*>(product + 1), product[0]));
  EXPECT_EQ(Title(d).rfind("Tessory", 0), 0u);
  DisposeDialog(&d);

  d = GetNewDialog(1500, 0);
  // The ampersand of the access key remains part of the window text; only the placeholder was
  // replaced, and that before the dialog is shown.
  EXPECT_EQ(Title(GetDlgItem(d, 4)), "&Replace with: \"zero\"");
  EXPECT_EQ(GetDialogItemKind(d, 4), kRadioButtonItem);
  EXPECT_EQ(GetDialogItemKind(d, 7), kEditTextItem);
  EXPECT_EQ(GetDialogItemKind(d, 1), kButtonItem);
  EXPECT_EQ(GetDialogItemKind(d, 99), kNoSuchItem);
  ShowDialog(d);
  // The static text keeps its placeholders: new texts reach it; ^2 is not re-substituted.
  ParamTextRedraw(P("Name"), P("x"), P("^1 "), nullptr);
  // The third text "^1 " lands in "^2records" and stays as "^1 records". A second pass would have
  // turned it into "x records".
  EXPECT_EQ(Title(GetDlgItem(d, 3)),
            "Permanently replace the contents of the field\n\"Name\" in the ^1 records of the "
            "current found set?");
  DisposeDialog(&d);
}

TEST_F(DialogManager, NumbersReadFromEditItemsAreClampedAndCut) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  SetEditItemLongRange(7, 5, 1, 100);
  Str255 text;
  GetIText(7, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "5");
  // Sets the text directly, past the key filter of the field, so that values outside the range can
  // be read back.
  SetWindowTextA(GetDlgItem(d, 7), "99999");
  EXPECT_EQ(GetItemLong(7), 100);
  SetWindowTextA(GetDlgItem(d, 7), "-3");
  EXPECT_EQ(GetItemLong(7), 1);
  SetEditItemRealRange(8, 0.0, 0.0, 10.0, 2);
  SetWindowTextA(GetDlgItem(d, 8), "2.999");
  // Surplus decimals are cut, not rounded: 2.999 with two decimals gives 2.99, where rounding
  // would give 3.
  EXPECT_DOUBLE_EQ(GetItemReal(8), 2.99);
  DisposeDialog(&d);
}

TEST_F(DialogManager, ProgressBarsAreHalvedIntoTheirControl) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  // The range is halved until it suits the control: 100000, 50000, 25000. Values are divided by
  // the same 4, so 40000 is shown as 10000.
  InstallProgressItem(d, 8, 0, 100000);
  DialogItemRecord* r = FindItemRecord(d, 8);
  ASSERT_TRUE(r && r->progress.bar);
  PBRANGE range;
  SendMessageA(r->progress.bar, PBM_GETRANGE, FALSE, LPARAM(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 25000);
  SetProgressItemValue(d, 8, 40000);
  EXPECT_EQ(SendMessageA(r->progress.bar, PBM_GETPOS, 0, 0), 10000);
  // A falling range shows last + (first - value).
  SetProgressItemRange(d, 8, 20, 10);
  struct {
    // For the range 20 down to 10 the value 18 shows 10 + (20 - 18) = 12. Values outside are
    // clamped first: 25 counts as 20 and shows 10, while 5 counts as 10 and shows 20.
    int32_t value, shown;
  } falling[] = {{20, 10}, {18, 12}, {10, 20}, {25, 10}, {5, 20}};
  for (auto f : falling) {
    SetProgressItemValue(d, 8, f.value);
    EXPECT_EQ(SendMessageA(r->progress.bar, PBM_GETPOS, 0, 0), f.shown) << f.value;
  }
  DisposeDialog(&d);
}

// What the frame, document and floating windows let through while a dialog is up.
TEST_F(DialogManager, TheFrameFilterKeepsOtherWindowsQuiet) {
  HWND other = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  // In these rows bit 8 of the activity follows WM_ACTIVATEAPP, and bit 0x10 makes the filter
  // swallow WM_NCACTIVATE and WM_NCPAINT, which otherwise leave it unchanged.
  struct Case {
    int16_t kind;
    uint32_t message;
    WPARAM wParam;
    uint8_t activityBefore;
    bool swallowed;
    uint8_t activityAfter;
    // For WM_COMMAND a zero lParam means a menu command and a window handle means a control's
    // notice; the 1 in the BN_CLICKED row is enough to mark it as a notice.
    LPARAM lParam = 0;
  } cases[] = {
      {0, WM_CLOSE, 0, 8, true, 8},
      // A menu command would run nested in the dialog; a control's notice is the frame's own.
      {0, WM_COMMAND, 20 * 256 + 4, 8, true, 8},
      {0, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 8, false, 8, 1},
      {0, WM_ACTIVATEAPP, 1, 0, false, 9},
      {0, WM_ACTIVATEAPP, 0, 9, false, 1},
      {0, WM_MOUSEACTIVATE, 0, 8, false, 9},
      {0, WM_NCLBUTTONDOWN, HTCAPTION, 9, true, 8},
      {0, WM_NCRBUTTONUP, HTCAPTION, 9, true, 8},
      {0, WM_NCACTIVATE, 0, 0x18, true, 0x18},
      {0, WM_NCACTIVATE, 0, 8, false, 8},
      {0, WM_NCPAINT, 0, 0x18, true, 0x18},
      {1, WM_SYSCOMMAND, SC_CLOSE, 8, true, 8},
      {2, WM_NCHITTEST, 0, 8, true, 8},
      {1, WM_CHILDACTIVATE, 0, 8, true, 8},
      {1, WM_KEYDOWN, 'A', 8, false, 8},
  };
  DialogPtr d = GetNewDialog(8, 0);
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " message " + std::to_string(c.message));
    ModalActivity = c.activityBefore;
    // The filter swallows a message by setting it to 0 through the pointer, so it is given a copy
    // and the table keeps the original.
    uint32_t message = c.message;
    ModalFrameMessageFilter(other, nullptr, &message, c.wParam, c.lParam, c.kind);
    EXPECT_EQ(message == 0, c.swallowed);
    EXPECT_EQ(ModalActivity, c.activityAfter);
  }
  ModalActivity = kActivityAppActive;
  DisposeDialog(&d);
  uint32_t message = WM_CLOSE;  // without a dialog nothing is held back
  ModalFrameMessageFilter(other, nullptr, &message, 0, 0, 0);
  EXPECT_EQ(message, uint32_t(WM_CLOSE));
  // ... but a menu command is, while a long operation runs before its progress shows.
  ++ProgressDepth;
  message = WM_COMMAND;
  // No dialog is open here; ProgressDepth alone makes the filter hold the menu command back.
  ModalFrameMessageFilter(other, nullptr, &message, 20 * 256 + 4, 0, 0);
  EXPECT_EQ(message, 0u);
  --ProgressDepth;
  DestroyWindow(other);
}

// Activation messages Wine may send that Windows would not: the dialog keeps its state.
TEST_F(DialogManager, TheDialogProcedureFollowsActivation) {
  DialogPtr first = GetNewDialog(11, 0);
  ShowDialog(first);
  DialogPtr second = GetNewDialog(8, 0);
  ShowDialog(second);
  // A click on the disabled first dialog sets bit 2 while the application is active, and bit 4
  // while it is not. Deactivating the second dialog's caption clears bits 1 and 2. WM_ACTIVATEAPP
  // changes the activity only through the second, current dialog.
  struct Case {
    HWND window;
    UINT message;
    WPARAM wParam;
    uint8_t before, after;
  } cases[] = {
      {first, WM_MOUSEACTIVATE, 0, 8, 8 | 2},   {first, WM_MOUSEACTIVATE, 0, 0, 4},
      {second, WM_MOUSEACTIVATE, 0, 8, 8},      {second, WM_NCACTIVATE, FALSE, 8 | 1, 8},
      {second, WM_NCACTIVATE, FALSE, 8 | 2, 8}, {second, WM_ACTIVATEAPP, FALSE, 8, 0},
      {second, WM_ACTIVATEAPP, TRUE, 0, 8},     {first, WM_ACTIVATEAPP, FALSE, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("message " + std::to_string(c.message));
    ModalActivity = c.before;
    // Sent straight to the dialog's window, so the procedure has run by the time the activity is
    // compared.
    SendMessageA(c.window, c.message, c.wParam, 0);
    EXPECT_EQ(ModalActivity, c.after);
  }
  ModalActivity = kActivityAppActive;
  // Innermost first, so that the first dialog is current again when it is disposed.
  DisposeDialog(&second);
  DisposeDialog(&first);
}

TEST_F(DialogManager, AStepNeverWaitsAndANilDialogAnswersOne) {
  DialogPtr d = GetNewDialog(8, 0);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  int16_t item = 0;
  // The queue was just emptied, so the step has nothing to take: it answers false at once and
  // writes 17229 as the item.
  EXPECT_FALSE(ModalDialogStep(d, nullptr, &item));
  EXPECT_EQ(item, 17229);
  // A null dialog has no messages to wait for; the call answers item 1 immediately.
  ModalDialog(nullptr, &item);
  EXPECT_EQ(item, 1);
  DisposeDialog(&d);
}

// The program's own import of PeekMessageA swapped for one that counts what it answers.
using PeekProc = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT);
PeekProc gRealPeek = nullptr;
LONG gEmptyPeeks = 0, gMessagesTaken = 0;
// Forwards to the real function and counts by its result: a message taken, or an empty queue. Only
// calls made through the swapped import slot are counted.
BOOL WINAPI CountingPeek(LPMSG m, HWND w, UINT first, UINT last, UINT remove) {
  BOOL got = gRealPeek(m, w, first, last, remove);
  ++(got ? gMessagesTaken : gEmptyPeeks);
  return got;
}

// Finds the address cell through which this program calls an imported function, by walking the
// import tables of its own loaded image. Returns null when the DLL or the name is not imported.
void** ImportSlot(const char* dll, const char* name) {
  auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleA(nullptr));
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // The descriptor list ends with an entry whose Name is 0.
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name;
       ++imp) {
    // DLL names are compared without regard to case, since the image may spell them in capitals.
    if (_stricmp(reinterpret_cast<char*>(base + imp->Name), dll) != 0) continue;
    // The loader overwrites the FirstThunk table with addresses, so names are read from
    // OriginalFirstThunk where it exists. Both tables run in parallel: entry n of one names entry
    // n of the other.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
        base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      // An import by ordinal carries no name to compare.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(byName->Name), name) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

// Stores a new address in an import slot and returns the old one, so a second call with that value
// undoes the first. The page may be read-only and is made writable just for the store.
void* Swap(void** slot, void* to) {
  DWORD was;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was);
  void* before = *slot;
  *slot = to;
  VirtualProtect(slot, sizeof *slot, was, &was);
  return before;
}

HWND gPostTo = nullptr, gExitButton = nullptr;
// Twenty messages ten milliseconds apart, then a click notice from button 2, which ends the modal
// loop: 21 messages over at least 210 ms. The button's handle in lParam marks it as a control's
// notice.
DWORD WINAPI PostSlowly(void*) {
  for (int i = 0; i < 20; ++i) {
    Sleep(10);
    PostMessageA(gPostTo, WM_USER + 1, 0, 0);
  }
  Sleep(10);
  PostMessageA(gPostTo, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), LPARAM(gExitButton));
  return 0;
}

// An idle dialog blocks: while messages come slowly, the modal loop asks an empty queue at
// most once per message taken or call made, instead of spinning.
TEST_F(DialogManager, AnIdleDialogWaitsForItsMessages) {
  DialogPtr d = GetNewDialog(8, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  void** slot = ImportSlot("user32.dll", "PeekMessageA");
  ASSERT_NE(slot, nullptr);
  // The counters start after the queue was emptied, so leftovers from showing the dialog are not
  // counted.
  gEmptyPeeks = gMessagesTaken = 0;
  // gRealPeek is filled only after the slot has changed; that works because this thread does not
  // peek in between and the posting thread never does.
  gRealPeek = reinterpret_cast<PeekProc>(Swap(slot, reinterpret_cast<void*>(CountingPeek)));
  gPostTo = d;
  gExitButton = GetDlgItem(d, 2);
  // Started last, because the thread reads gPostTo and gExitButton, which must be set by then.
  HANDLE poster = CreateThread(nullptr, 0, PostSlowly, nullptr, 0, nullptr);
  int16_t item = 0;
  LONG calls = 0;
  // Messages that hit no item make ModalDialog return too, hence the loop. The limit on calls ends
  // it if item 2 does not come.
  do {
    ModalDialog(d, &item);
    ++calls;
  } while (item != 2 && calls < 10000);
  // The real function is put back before the checks, so a failing one cannot leave the counter
  // installed.
  Swap(slot, reinterpret_cast<void*>(gRealPeek));
  WaitForSingleObject(poster, INFINITE);
  CloseHandle(poster);
  EXPECT_EQ(item, 2);
  EXPECT_GE(gMessagesTaken, 21);
  // With 21 messages and 21 calls the bound is 42 empty peeks; a loop that polled through the
  // ten-millisecond gaps would go far beyond it.
  EXPECT_LE(gEmptyPeeks, gMessagesTaken + calls);
  DisposeDialog(&d);
}

// --- the edit fields' filters and validation ------------------------------------------

// Alerts that come up while a test types are closed at once and remembered.
struct AlertWatch {
  // The state is static because the system calls the hook procedure without an object. The
  // constructor resets it, so only one watch may live at a time.
  static inline int shown = 0;
  static inline std::string param0;
  static inline HHOOK hook = nullptr;
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The hook sees messages sent to windows of this thread before their procedures do; a non-zero
    // wParam means the window is being shown, not hidden.
    if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam) {
      char cls[16] = "";
      GetClassNameA(call->hwnd, cls, sizeof cls);
      // The dialog under test has the same system class; being current while AlertDepth is above 0
      // is what tells an alert from it.
      if (std::strcmp(cls, "#32770") == 0 && call->hwnd == CurrentDialog && AlertDepth > 0) {
        ++shown;
        Str255 p;
        // The first parameter text is read now, while the alert's strings are still in force.
        GetParamTextString(0, p);
        param0.assign(reinterpret_cast<char*>(p + 1), p[0]);
        // Posted, so it waits in the queue until the alert's own modal loop runs; without it that
        // loop would wait for a user.
        PostMessageA(call->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
  }
  AlertWatch() {
    shown = 0;
    param0.clear();
    // Limited to the current thread, which is where the tests and their dialogs run.
    hook = SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, GetCurrentThreadId());
  }
  ~AlertWatch() { UnhookWindowsHookEx(hook); }
};

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Posts characters directly, without key-down messages, and pumps until they are handled. The cast
// keeps characters above 0x7F from being sign-extended in wParam.
void Type(HWND edit, const char* text) {
  for (const char* c = text; *c; ++c) PostMessageA(edit, WM_CHAR, WPARAM(uint8_t(*c)), 1);
  Pump();
}

std::string Text(HWND w) { return Title(w); }

TEST_F(DialogManager, RangeFieldsTakeOnlyWhatTheirRangeAllows) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  SetEditItemLongRange(7, 5, 1, 100);
  SetEditItemRealRange(8, 0.0, -5.0, 10.0, 2);
  ShowDialog(d);
  HWND longField = GetDlgItem(d, 7), realField = GetDlgItem(d, 8);
  char cls[32];
  GetClassNameA(longField, cls, sizeof cls);
  EXPECT_STREQ(cls, "ZT3DlogEdit");
  // The filter judges single keys against the range. In "-1x." only the 1 passes for a range from
  // 1 to 100, while "99999" passes whole because each digit is acceptable.
  struct Case {
    HWND field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {longField, "99999", "99999"},  // the range is checked on leaving, not per key
      {longField, "-1x.", "1"},       // minimum 1: no minus, no separator, no letters
      {realField, "1.5.", "1.5"},     // a second separator is refused
      {realField, "-2-", "-2"},       // minimum below 0: one minus
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied without typing, so a case does not inherit text or an earlier separator from the one
    // before.
    SetWindowTextA(c.field, "");
    Type(c.field, c.typed);
    EXPECT_EQ(Text(c.field), c.shown);
  }
  SetWindowTextA(longField, "");
  Type(longField, "99999");
  // The field still shows 99999; the clamping happens in reading the value.
  EXPECT_EQ(GetItemLong(7), 100);
  DisposeDialog(&d);
}

TEST_F(DialogManager, AnOverLongPasteShowsTheLengthAlertAndChangesNothing) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  LimitDialogItemText(d, 7, 3);
  ShowDialog(d);
  HWND field = GetDlgItem(d, 7);
  SetWindowTextA(field, "ab");
  ASSERT_TRUE(OpenClipboard(d));
  EmptyClipboard();
  // Five digits and the terminating zero, which CF_TEXT requires.
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(data), "12345", 6);
  GlobalUnlock(data);
  // From here on the clipboard owns the memory, so the test does not free it.
  SetClipboardData(CF_TEXT, data);
  CloseClipboard();
  AlertWatch watch;
  // The caret stands after "ab", so the paste would make seven characters where three are allowed.
  SendMessageA(field, EM_SETSEL, 2, 2);
  SendMessageA(field, WM_PASTE, 0, 0);
  Pump();
  EXPECT_EQ(AlertWatch::shown, 1);
  // The alert names the limit as its first parameter text.
  EXPECT_EQ(AlertWatch::param0, "3");
  // The paste is refused as a whole; filling up to the limit would have left "ab1".
  EXPECT_EQ(Text(field), "ab");
  EXPECT_EQ(CurrentDialog, d);
  DisposeDialog(&d);
}

TEST_F(DialogManager, LeavingAnOutOfRangeFieldShowsTheRangeAlertExceptTowardCancel) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  // The starting value 500 is outside 1 to 100 on purpose: it makes the field invalid without any
  // typing.
  SetEditItemLongRange(7, 500, 1, 100);
  ShowDialog(d);
  HWND field = GetDlgItem(d, 7);
  AlertWatch watch;
  SetFocus(field);
  SetFocus(GetDlgItem(d, 2));  // toward Cancel: not validated
  Pump();
  EXPECT_EQ(AlertWatch::shown, 0);
  SetFocus(field);
  // Item 8 is an ordinary target, so leaving field 7 for it is validated and 500 raises the alert,
  // whose first text is the minimum, 1.
  SetFocus(GetDlgItem(d, 8));
  Pump();
  EXPECT_EQ(AlertWatch::shown, 1);
  EXPECT_EQ(AlertWatch::param0, "1");
  EXPECT_EQ(GetFocus(), field);  // the focus is handed back
  DisposeDialog(&d);
}

TEST_F(DialogManager, TruncatingInTheMiddleStopsAtAnEmptyText) {
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  SIZE one;
  GetTextExtentPoint32A(dc, "M", 1, &one);  // a fixed font: every character this wide
  // The three dots take three character widths and the rest is shared between both ends: width 7
  // keeps 2 + 2 characters, width 5 keeps 1 + 1. Below three nothing of the text is left, but the
  // dots remain even though they do not fit.
  struct Case {
    const char* text;
    int widthInChars;
    const char* expected;
  } cases[] = {
      {"abcdefgh", 8, "abcdefgh"}, {"abcdefgh", 7, "ab...gh"}, {"abcdefgh", 5, "a...h"},
      {"abcdefgh", 2, "..."},      {"abcdefgh", 0, "..."},
  };
  for (const Case& c : cases) {
    RECT r = {0, 0, c.widthInChars * one.cx, 10};
    Str255 s;
    s[0] = uint8_t(std::strlen(c.text));
    std::memcpy(s + 1, c.text, s[0]);
    // Shortens the Pascal string in place, updating its length byte, so every case builds its own
    // copy.
    TruncateMiddleToWidth(&r, s, dc);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s + 1), s[0]), c.expected) << c.widthInChars;
  }
  DeleteDC(dc);
}

// The maximum of a real range is admitted also when it is negative.
TEST_F(DialogManager, ANegativeRealMaximumIsItselfInRange) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  SetEditItemRealRange(8, -5.0, -10.0, -1.0, 2);
  ShowDialog(d);
  HWND field = GetDlgItem(d, 8);
  // Both ends, -10 and -1, belong to the range, with or without written decimals; one hundredth
  // beyond either end, -0.99 or -10.01, raises one alert.
  struct Case {
    const char* text;
    int alerts;
  } cases[] = {{"-1.00", 0}, {"-1", 0}, {"-10", 0}, {"-0.99", 1}, {"-10.01", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new watch for each case sets the count back to 0.
    AlertWatch watch;
    // Item 8 gets the focus before its text changes, so that moving on to item 7 is a real
    // departure and triggers the check.
    SetFocus(field);
    SetWindowTextA(field, c.text);
    SetFocus(GetDlgItem(d, 7));
    Pump();
    EXPECT_EQ(AlertWatch::shown, c.alerts);
  }
  DisposeDialog(&d);
}

// --- tab panels -------------------------------------------------------------------------

struct PanelCall {
  int16_t item, message;
  int32_t context;
};
std::vector<PanelCall> gPanelCalls;
int32_t gKeepPanel = 0;
// Logs what the tab code asks of a panel. Only kPanelItemHit is answered with gKeepPanel, where
// non-zero means the panel refuses to be left; other messages get 0.
int32_t RecordingPanel(DialogPtr, int16_t item, int16_t message, int32_t context) {
  gPanelCalls.push_back({item, message, context});
  return message == kPanelItemHit ? gKeepPanel : 0;
}

TEST_F(DialogManager, TabPanelsMergeTheirItemsAndAPanelMayRefuseToBeLeft) {
  DialogPtr d = GetNewDialog(700, 0);
  ASSERT_NE(d, nullptr);
  TabPanelSet* set = nullptr;
  ASSERT_TRUE(InstallTabPanels(3, &set, 700, 0));
  HWND tabs = GetDlgItem(d, 3);
  char cls[32];
  GetClassNameA(tabs, cls, sizeof cls);
  EXPECT_STREQ(cls, "SysTabControl32");
  EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(GetDlgItem(d, 16), nullptr);  // no panel before its procedure is set
  gPanelCalls.clear();
  // Panel 0 is the current one, so setting its procedure merges its items at once and calls it
  // with kPanelShown and the context 7 given here.
  SetTabPanelProc(set, 0, 7, RecordingPanel);
  ASSERT_NE(GetDlgItem(d, 16), nullptr);
  EXPECT_EQ(GetDialogItemKind(d, 16), kCheckBoxItem);
  ASSERT_EQ(gPanelCalls.size(), 1u);
  EXPECT_EQ(gPanelCalls[0].message, kPanelShown);
  EXPECT_EQ(gPanelCalls[0].context, 7);
  ShowDialog(d);

  // There are four tabs, 0 to 3, so 4 is the first index past the end.
  for (int16_t bad : {int16_t(-1), int16_t(4), int16_t(99)})
    EXPECT_FALSE(SelectTabPanel(set, bad, 7));
  gKeepPanel = 1;  // the panel answers message 4 non-zero: it stays
  EXPECT_FALSE(SelectTabPanel(set, 1, 7));
  // A refusal must leave both the selected tab and the merged items of panel 0 as they were.
  EXPECT_EQ(GetCurrentTab(3), 0);
  EXPECT_EQ(GetDialogItemKind(d, 16), kCheckBoxItem);
  gKeepPanel = 0;
  gPanelCalls.clear();
  EXPECT_TRUE(SelectTabPanel(set, 1, 7));  // panel 1 has no procedure: nothing is called
  ASSERT_EQ(gPanelCalls.size(), 1u);
  // The single call goes to panel 0, asking whether it may be left; the item passed is 1, the
  // panel being selected.
  EXPECT_EQ(gPanelCalls[0].item, 1);
  EXPECT_EQ(gPanelCalls[0].message, kPanelItemHit);
  EXPECT_EQ(GetCurrentTab(3), 1);
  EXPECT_NE(GetDlgItem(d, 16), nullptr);
  // The panel set is disposed while its dialog still exists, and the caller's pointer is cleared.
  DisposeTabPanels(&set);
  EXPECT_EQ(set, nullptr);
  DisposeDialog(&d);
}

}  // namespace
