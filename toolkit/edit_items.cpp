// The program's control classes over the system ones, and the edit field that filters
// keys and pastes and validates its value when the focus leaves it.
#include <windows.h>

#include <cstring>

#include "control_3d_look.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "number_utils.h"
#include "tb_text.h"
#include "text_utils.h"

namespace {

// Puts the program's own window procedures in front of the system's edit, button, static and combo
// box classes, and rebuilds dialog controls as these classes. RegisterDialogClasses has to run
// before a control is recreated, because it registers the class names and saves the system
// procedures that receive whatever the new ones do not handle. Typed and pasted text is measured
// against the item's record before the system edit sees it, while the value range is tested when
// the focus leaves. A shared flag suspends that test while an alert is up.
constexpr int16_t kRangeAlert = 18096;
constexpr int16_t kLengthAlert = 18097;

WNDPROC gSystemEdit, gSystemButton, gSystemStatic;
bool gFocusChangeValidation = true;

// A real maximum admits values a hair above it (the slack of the extended format),
// also when it is negative or zero.
bool WithinRealMaximum(double value, double maximum) {
  // The slack is about 2e-16 of the magnitude, so a maximum of 100 admits roughly 100 + 2e-14.
  // Taking the magnitude keeps the limit of a negative maximum from moving down.
  const double slack = maximum < 0 ? -maximum : maximum;
  return value <= maximum + slack * 1828.0 * 0x1p-63;
}

DialogItemRecord* RecordOf(HWND control) {
  HWND dialog = GetParent(control);
  return FindItemRecord(dialog, int16_t(GetDlgCtrlID(control)));
}

HWND DialogOf(HWND control) { return GetParent(control); }

void Selection(HWND control, DWORD* start, DWORD* end) {
  SendMessageA(control, EM_GETSEL, WPARAM(start), LPARAM(end));
}

// Shows an edit alert with the stop icon while the field is disabled and its caret
// hidden; focus changes are not validated meanwhile.
void ShowEditAlert(HWND control, int16_t alertId) {
  // Cleared before the field is disabled and the alert takes the focus; otherwise the resulting
  // WM_KILLFOCUS would validate again and open a second alert inside this one.
  gFocusChangeValidation = false;
  HideCaret(control);
  EnableWindow(control, FALSE);
  DialogPtr previous = CurrentDialog;
  DoAlert(alertId, kStopAlert);
  SetCurrentDialog(previous);
  EnableWindow(control, TRUE);
  ShowCaret(control);
  gFocusChangeValidation = true;
}

void SetParamNumber(int32_t a, int32_t b) {
  Str255 s0, s1;
  NumToString(a, s0);
  NumToString(b, s1);
  const unsigned char empty[1] = {0};
  ParamText(s0, s1, empty, empty);
}

// Counts the CR LF pairs that begin in the range. Text "a", CR, LF, "b" has length 4 and one pair,
// so callers reckon 3 characters.
int CountLineEnds(const char* text, int start, int count) {
  int n = 0;
  for (int i = start; i < start + count && text[i]; ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++n;
  return n;
}

// True lets the message through. The test uses the length after the edit: with a maximum of 10, 8
// characters present and 3 selected, a paste of 5 gives 8 - 3 + 5 = 10 and passes, while 6 is
// refused with an alert.
bool TextLengthFilter(HWND control, UINT message, int32_t count, WPARAM ch) {
  // Control characters pass uncounted, so Backspace still works in a full field.
  if (message == WM_CHAR && ch < 32) return true;
  DialogItemRecord* r = RecordOf(control);
  if (!r || r->kind != kEditOptionsRecord) return true;
  char text[32768];
  int length = GetWindowTextA(control, text, sizeof text);
  DWORD start = 0, end = 0;
  Selection(control, &start, &end);
  int32_t selected = int32_t(end - start);
  // In a multi-line field a line end counts as one character, which matches the clipboard count,
  // where line feeds are left out.
  if (r->flags & kItemMultiLine) {
    length -= CountLineEnds(text, 0, length);
    selected -= CountLineEnds(text, int(start), selected);
  }
  if (length - selected + count <= r->edit.maxLength) return true;
  // After a refused key the whole text is selected; a refused paste leaves the selection as it
  // was.
  if (message == WM_CHAR) SendMessageA(control, EM_SETSEL, 0, -1);
  SetParamNumber(r->edit.maxLength, 0);
  ShowEditAlert(control, kLengthAlert);
  SetFocus(control);
  return false;
}

bool NumericCharFilter(bool allowSeparator, bool allowMinus, WPARAM ch, HWND control) {
  if (ch < 33 || (ch >= '0' && ch <= '9')) return true;
  unsigned char separator = LocaleDecimalSeparator();
  MapText(&separator, 1, 0);
  if ((allowSeparator && ch == separator) || (allowMinus && ch == '-')) {
    char text[32768];
    int length = GetWindowTextA(control, text, sizeof text);
    DWORD start = 0, end = 0;
    Selection(control, &start, &end);
    bool outside = false;
    // The separator and the minus may each occur once. One inside the selection does not count,
    // since the key replaces it: in "1.5" a point is accepted while the old point is selected, and
    // otherwise beeps.
    for (int i = 0; i < length; ++i)
      if (text[i] == char(ch) && (DWORD(i) < start || DWORD(i) >= end)) outside = true;
    if (!outside) return true;
  }
  MessageBeep(0);
  return false;
}

// Tests room for one more character in place of the selection: at a maximum of 8, a full field
// with one character selected gives 8 - 1 + 1 = 8 and accepts the key.
bool PasswordLengthFilter(HWND control, DialogItemRecord* r) {
  DWORD start = 0, end = 0;
  Selection(control, &start, &end);
  if (GetWindowTextLengthA(control) - int(end - start) + 1 <= r->password.maxLength) return true;
  MessageBeep(0);
  return false;
}

// Writes the length only when it returns true. The clipboard keeps ownership of the data handle,
// so it is unlocked here but not freed.
bool GetClipboardTextLength(int32_t* length, HWND window) {
  if (!OpenClipboard(window)) return false;
  bool found = false;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    SIZE_T size = GlobalSize(data);
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      int32_t n = 0, lf = 0;
      // The block may be larger than its text, so counting ends at the terminator or at the
      // block's size, whichever comes first.
      while (SIZE_T(n) < size && p[n]) {
        if (p[n] == '\n') ++lf;
        ++n;
      }
      *length = n - lf;
      found = true;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return found;
}

// True when the focus may leave the field.
bool ValidateEditItem(int16_t* alertId, int newFocusId, HWND control) {
  *alertId = 0;
  // Only prepares the alert number and its parameter texts; the caller shows the alert once the
  // system edit has handled the focus loss.
  HWND dialog = DialogOf(control);
  DialogRecord* d = FindDialogRecord(dialog);
  DialogItemRecord* r = RecordOf(control);
  if (!r || r->kind != kEditOptionsRecord) return true;
  bool multiReturn = EnterPending && (r->flags & kItemMultiLine);
  // A dialog with a cancel item lets the focus go unchecked to that item or when the application
  // is inactive, unless Enter is pending in a multi-line field.
  if (d && d->cancelItem && (!ApplicationActive() || newFocusId == d->cancelItem) && !multiReturn)
    return true;
  // The item calls below take only an item number and so depend on the current dialog, which is
  // put back before returning.
  DialogPtr previous = SetCurrentDialog(dialog);
  int16_t item = r->item;
  bool ok = true;
  if (r->flags & kItemRealRange) {
    double v = GetItemReal(item);
    if (v < r->edit.realMin || !WithinRealMaximum(v, r->edit.realMax)) {
      Str255 s0, s1;
      int16_t decimals = r->edit.decimals >= 0 && r->edit.decimals <= 18 ? r->edit.decimals : 2;
      NumberToFixedText(r->edit.realMin, decimals, s0);
      NumberToFixedText(r->edit.realMax, decimals, s1);
      const unsigned char empty[1] = {0};
      ParamText(s0, s1, empty, empty);
      *alertId = kRangeAlert;
      ok = false;
    }
  } else if (r->flags & kItemIntegerRange) {
    Str255 text;
    GetIText(item, text);
    int32_t v = StringToLongDigits(text);
    if (v < r->edit.longMin || v > r->edit.longMax) {
      SetParamNumber(r->edit.longMin, r->edit.longMax);
      *alertId = kRangeAlert;
      ok = false;
    }
  }
  // Tested last, so when range and length both fail, the length alert and its number replace those
  // of the range.
  if (GetWindowTextLengthA(control) > r->edit.maxLength) {
    SetParamNumber(r->edit.maxLength, 0);
    *alertId = kLengthAlert;
    ok = false;
  }
  if (!ok) SendMessageA(control, EM_SETSEL, 0, -1);
  SetCurrentDialog(previous);
  return ok;
}

LRESULT CALLBACK EditItemProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  DialogItemRecord* r = RecordOf(w);
  switch (m) {
    case WM_SETFOCUS:
      // The WM_SETFOCUS posted after a failed validation is only a message; this call moves the
      // real focus back.
      if (GetFocus() != w) SetFocus(w);
      ItemHitsEnabled = 1;
      break;
    case WM_KILLFOCUS: {
      int16_t alertId = 0;
      HWND to = reinterpret_cast<HWND>(wp);
      if (gFocusChangeValidation && !ValidateEditItem(&alertId, to ? GetDlgCtrlID(to) : 0, w)) {
        EnterPending = 0;
        if (!alertId) {
          // Nothing to say: the focus stays here and the other window is told so.
          if (to) PostMessageA(to, WM_KILLFOCUS, 0, 0);
          PostMessageA(w, WM_SETFOCUS, 0, 0);
          return 0;
        }
        // The system edit must finish losing the focus before the alert disables the field. The
        // return of the focus is posted because the focus change is still under way here.
        LRESULT result = CallWindowProcA(gSystemEdit, w, m, wp, lp);
        ShowEditAlert(w, alertId);
        ItemHitsEnabled = 0;
        PostMessageA(w, WM_SETFOCUS, 0, 0);
        return result;
      }
      break;
    }
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) {
        PostMessageA(DialogOf(w), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if (GetKeyState(VK_CONTROL) < 0 && wp >= 'A' && wp <= 'Z' && wp != 'C' && wp != 'V' &&
          wp != 'X') {
        // The message loop has already translated the key, so its WM_CHAR is waiting and must be
        // removed, or the control code would still reach the edit.
        MSG pending;
        PeekMessageA(&pending, w, WM_CHAR, WM_CHAR, PM_REMOVE);
        if (wp == 'A') SendMessageA(w, EM_SETSEL, 0, 49000);
        return 0;
      }
      break;
    case WM_CHAR:
      if (r && r->kind == kEditOptionsRecord) {
        // A minus is accepted only when the lower limit is negative, and a separator only for a
        // real range: a minimum of 0 refuses "-", one of -5 takes it.
        if ((r->flags & (kItemIntegerRange | kItemRealRange)) &&
            !NumericCharFilter(
                r->flags & kItemRealRange,
                (r->flags & kItemRealRange) ? r->edit.realMin < 0 : r->edit.longMin < 0, wp, w))
          return 0;
        if (!TextLengthFilter(w, WM_CHAR, 1, wp)) return 0;
        r->flags |= kItemChanged;
      } else if (r && r->kind == kPasswordRecord) {
        if (wp >= 32 && !PasswordLengthFilter(w, r)) return 0;
      }
      break;
    case WM_PASTE: {
      int32_t length = 0;
      if (GetClipboardTextLength(&length, w) && !TextLengthFilter(w, WM_PASTE, length, 0)) return 0;
      break;
    }
  }
  return CallWindowProcA(gSystemEdit, w, m, wp, lp);
}

LRESULT CALLBACK ButtonItemProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // A disabled button takes every key, so the dialog keys do not act on it.
  if (m == WM_GETDLGCODE && !IsWindowEnabled(w)) return -1;
  return CallWindowProcA(gSystemButton, w, m, wp, lp);
}

// An item whose rectangle cannot be read counts as hidden, as does one moved to kParkingOffset or
// beyond.
bool ParkedOrHidden(HWND control) {
  RECT r;
  HWND dialog = GetParent(control);
  if (!GetDItemRect(dialog, int16_t(GetDlgCtrlID(control)), &r)) return true;
  return r.left >= kParkingOffset;
}

// The record's flag takes precedence; the window's own state serves only items without a record.
bool StaticEnabled(HWND control) {
  if (DialogItemRecord* r = RecordOf(control)) return r->flags & kItemEnabled;
  return IsWindowEnabled(control);
}

// The system's static never paints itself: the dialog manager draws it in the dialog
// style with its parameter texts.
LRESULT CALLBACK StaticItemProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      if (!IsWindowVisible(w)) break;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      DrawStaticItem(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ENABLE:
      // The system's static would paint its plain look at once.
      InvalidateRect(w, nullptr, FALSE);
      return 0;
    case WM_SETTEXT: {
      // Noted before the visibility test, so text set on a hidden static is recorded too.
      if (lp) NoteStaticTextSet(w, reinterpret_cast<const char*>(lp));
      if (!IsWindowVisible(w)) break;
      // Changed out of sight, so the system's static does not paint it first.
      RECT r;
      GetWindowRect(w, &r);
      // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's,
      // so the rectangle is converted for the move back.
      MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
      const UINT quiet = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
      SetWindowPos(w, nullptr, 10000, 10000, 0, 0, quiet);
      LRESULT result = CallWindowProcA(gSystemStatic, w, m, wp, lp);
      SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, quiet);
      InvalidateRect(w, nullptr, FALSE);  // the dialog manager's drawing shows it
      return result;
    }
    case WM_GETDLGCODE:
      if (ParkedOrHidden(w) || !StaticEnabled(w)) return -1;
      break;
    case WM_NCDESTROY:
      ForgetStaticSource(w);
      break;
  }
  return CallWindowProcA(gSystemStatic, w, m, wp, lp);
}

// Starting from the system's class data keeps its style and extra window bytes, on which the saved
// procedure relies. That procedure is stored before registering, so it is ready for the first
// window's first message.
void RegisterSuperclass(const char* system, const char* name, WNDPROC proc, WNDPROC* keep) {
  WNDCLASSA c;
  if (!GetClassInfoA(nullptr, system, &c)) return;  // a class that cannot be read is skipped
  *keep = c.lpfnWndProc;
  c.lpfnWndProc = proc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = name;
  RegisterClassA(&c);
}

}  // namespace

void RegisterDialogClasses() {
  RegisterSuperclass("Edit", "ZT3DlogEdit", EditItemProc, &gSystemEdit);
  RegisterSuperclass("Button", "ZT3DlogButton", ButtonItemProc, &gSystemButton);
  RegisterSuperclass("Static", "ZT3DlogStat", StaticItemProc, &gSystemStatic);
  RegisterSuperclass("Combobox", "ZT3DlogCombo", PopupComboProc, &SystemComboProc);
  RegisterUserItemPortClass();
}

// Builds a new window with the old one's place, parent and id, then destroys the old one. When
// creation fails the old control stays and is returned, so callers can compare handles. Text is
// copied up to 255 characters; an edit field starts empty.
HWND RecreateControl(HWND old, int16_t kind, const char* className, DWORD style, DWORD exStyle,
                     uint16_t look3D) {
  HWND dialog = GetParent(old);
  RECT r;
  GetDItemRect(dialog, int16_t(GetDlgCtrlID(old)), &r);
  char text[256] = "";
  if (kind != kEditTextItem) GetWindowTextA(old, text, sizeof text);
  int id = GetDlgCtrlID(old);
  HWND created = CreateWindowExA(exStyle, className, text, style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, dialog, reinterpret_cast<HMENU>(intptr_t(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (!created) return old;
  if (kind != kStaticTextItem) GiveControl3DLook(created, look3D);
  SetPropA(created, MAKEINTATOM(ItemTypeAtom), reinterpret_cast<HANDLE>(intptr_t(kind)));
  // Inserting it right behind the old control keeps its place in the tab order, so this has to
  // precede DestroyWindow.
  SetWindowPos(created, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(old, WM_GETFONT, 0, 0));
  // Moved before the old window is destroyed, because a static of this class forgets its source on
  // WM_NCDESTROY.
  MoveStaticSource(old, created);
  RemovePropA(old, MAKEINTATOM(ItemTypeAtom));
  if (GetFocus() == old) SetFocus(created);
  DestroyWindow(old);
  if (font) SendMessageA(created, WM_SETFONT, WPARAM(font), FALSE);
  return created;
}

// Of the old style only SS_NOPREFIX survives, so ampersands are treated as before and the text is
// left-aligned.
HWND RecreateAsStaticText(HWND control) {
  DWORD style = WS_CHILD | WS_VISIBLE | (DWORD(GetWindowLongA(control, GWL_STYLE)) & SS_NOPREFIX);
  return RecreateControl(control, kStaticTextItem, "ZT3DlogStat", style, 0, kLook3DStatic);
}

HWND RecreateAsButton(HWND control) {
  DWORD style = DWORD(GetWindowLongA(control, GWL_STYLE));
  HWND created = RecreateControl(control, kButtonItem, "ZT3DlogButton", style, 0, kLook3DButton);
  if (created != control && DialogFont) SendMessageA(created, WM_SETFONT, WPARAM(DialogFont), FALSE);
  return created;
}

bool RecreateEditItem(HWND dialog, DialogItemRecord* record) {
  HWND old = GetDlgItem(dialog, record->item);
  if (!old) {
    MarkDialogSetUpFailed(dialog);
    return false;
  }
  // The style is settled before creation because an existing edit control cannot be switched to
  // multi-line.
  DWORD style = DWORD(GetWindowLongA(old, GWL_STYLE)) | WS_CHILD | WS_VISIBLE | WS_BORDER;
  if (record->kind == kPasswordRecord) style |= ES_PASSWORD;
  if (record->kind == kEditOptionsRecord) {
    if (record->flags & kItemMultiLine) style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (record->edit.vScroll) style |= WS_VSCROLL;
    if (record->flags & kItemNoAutoHScroll)
      style &= ~DWORD(ES_AUTOHSCROLL);
    else
      style |= ES_AUTOHSCROLL;
    if (record->flags & kItemReadOnly) style |= ES_READONLY;
  }
  RecreateControl(old, kEditTextItem, "ZT3DlogEdit", style, WS_EX_CLIENTEDGE, kLook3DEdit);
  return true;
}
