// The modeless Set Tab Order dialog: opening it over the current layout, its buttons, the
// count of numbered items, and closing it with or without storing the order.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app_globals.h"
#include "document_tables.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_commands.h"
#include "layout_mode_passes.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "tab_order_editing.h"
#include "tab_order_marks.h"
#include "window_content.h"

namespace {

constexpr int kSetTabOrderDialog = 25999;
constexpr int kOK = 1, kCancel = 2, kRevert = 3, kEditItem = 4, kCreateItem = 5, kCountItem = 8;

// Also serves as the open flag: the command refuses a second dialog while it is set, and ShowCount
// does nothing while it is null.
HWND gDialog = nullptr;
char gCountTemplate[256] = "";

void ShowCount(int16_t n);

// Takes the dialog down before ending the tab order. The position is read while the window still
// exists, and the file is kept in a local because TabOrderFile is cleared before EndTabOrder needs
// it. gDialog is cleared before DestroyWindow, so a count shown during the teardown finds no
// dialog.
void CloseTabOrderDialog(bool commit) {
  RECT r{};
  if (GetWindowRect(gDialog, &r)) TabOrderDialogPosition = {int16_t(r.left), int16_t(r.top)};
  FileRecord* file = TabOrderFile;
  HWND dialog = gDialog;
  gDialog = nullptr;
  if (ModelessDialog == dialog) ModelessDialog = nullptr;
  DestroyWindow(dialog);
  ShowTabOrderCount = nullptr;
  TabOrderDialogShown = 0;
  TabOrderFile = nullptr;
  if (file == nullptr) return;
  FocusFileWindow(file, 4);
  EndTabOrder(file, commit);
  AdjustMenus(file, 0);
}

// Switches the numbering mode and redraws the marks. An open number box is dropped with its typed
// text first, so a half-typed number is not carried into the new numbering. Mode 2 starts without
// an entry box, since there items are numbered by clicking.
void ChangeMode(int16_t mode, int16_t shown) {
  if (TabOrderFile == nullptr) return;
  if (TabEditing.boxActive) {
    TabEditing.boxActive = false;
    TabEditing.typed.clear();
  }
  SetTabOrderMode(mode);
  if (mode != 2) BeginTabNumberEntry(TabOrderFile);
  DrawTabOrderMarks(TabOrderFile, 1);
  ShowCount(shown);
}

// The template's texts begin with their control's kind digit, which no control shows.
BOOL CALLBACK DropKindDigit(HWND control, LPARAM) {
  char text[256] = "";
  const int length = GetWindowTextA(control, text, sizeof text);
  // Only one leading digit is dropped: "1Cancel" becomes "Cancel".
  if (length > 0 && text[0] >= '0' && text[0] <= '9') SetWindowTextA(control, text + 1);
  return TRUE;
}

INT_PTR CALLBACK TabOrderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      EnumChildWindows(dialog, DropKindDigit, 0);
      return TRUE;
    case WM_ACTIVATEAPP:
      // The frame is raised without being activated, so the dialog does not lose the activation;
      // FALSE leaves the message to the default handling.
      if (wParam && FrameWindow != nullptr)
        SetWindowPos(static_cast<HWND>(FrameWindow), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return FALSE;
    case WM_CLOSE:
      CloseTabOrderDialog(false);
      return TRUE;
    case WM_COMMAND: {
      const int item = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      if (item == kOK) CloseTabOrderDialog(true);
      else if (item == kCancel) CloseTabOrderDialog(false);
      else if (item == kRevert) {
        // Mode 0 renumbers everything and ends in the editing state, so the Edit button is the one
        // to check.
        CheckRadioButton(dialog, kEditItem, kCreateItem, kEditItem);
        ChangeMode(0, TabEditing.total);
      } else if (item == kEditItem) {
        // A click on Edit while already editing must not run the mode change again, as that would
        // drop the number being typed.
        if (TabEditing.state != 1) ChangeMode(1, TabEditing.total);
        CheckRadioButton(dialog, kEditItem, kCreateItem, kEditItem);
      } else if (item == kCreateItem) {
        CheckRadioButton(dialog, kEditItem, kCreateItem, kCreateItem);
        ChangeMode(2, 0);
      } else {
        return FALSE;
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

namespace {

void ShowCount(int16_t n) {
  if (gDialog == nullptr) return;
  // Eight bytes hold the longest 16-bit number, "-32768", and its terminator.
  char a[8], b[8];
  std::snprintf(a, sizeof a, "%d", n);
  std::snprintf(b, sizeof b, "%d", TabEditing.total);
  // ^0 and ^1 replaced once each, as parameter texts are.
  std::string shown = gCountTemplate;
  // With 3 and 8, a text "^0 of ^1" would read "3 of 8". A mark the text lacks is passed over.
  for (const auto& [mark, text] : {std::pair<const char*, const char*>{"^0", a}, {"^1", b}})
    if (const size_t at = shown.find(mark); at != std::string::npos) shown.replace(at, 2, text);
  SetDlgItemTextA(gDialog, kCountItem, shown.c_str());
}

}  // namespace

Boolean TabOrderDialogOpen() { return gDialog != nullptr; }

void SetTabOrderCommand(FileRecord* file) {
  if (file == nullptr || gDialog != nullptr || !CanModifyLayout(file)) return;
  FocusFileWindow(file, 4);
  RecordUndoAction(file, ActiveTextEdit, 0);
  HWND dialog = CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance),
                                   MAKEINTRESOURCEA(kSetTabOrderDialog),
                                   static_cast<HWND>(FrameWindow), TabOrderDialogProc, 0);
  // Nothing has been set up to this point, so a failed creation leaves no dialog state behind.
  if (dialog == nullptr) return;
  TabOrderDialogShown = 1;
  TabOrderFile = file;
  gDialog = dialog;
  ModelessDialog = dialog;
  CheckRadioButton(dialog, kEditItem, kCreateItem, kEditItem);
  // Read before the first ShowCount overwrites the control, or the marks would be lost.
  // WM_INITDIALOG has already run inside the creation call, so the kind digit is gone from the
  // text.
  GetDlgItemTextA(dialog, kCountItem, gCountTemplate, sizeof gCountTemplate);
  SetWindowPos(dialog, nullptr, TabOrderDialogPosition.h, TabOrderDialogPosition.v, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowTabOrderCount = ShowCount;
  // Milliseconds to sixtieths of a second: 530 becomes 31.
  TabOrderCaretTicks = uint32_t(GetCaretBlinkTime()) * 60 / 1000;
  TabOrderBegin(file);
  DrawTabOrderMarks(file, 0);
  ShowCount(TabEditing.setCount);
  AdjustMenus(file, 0);
  // Shown last, with its position, buttons and count already in place.
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, kOK));
}
