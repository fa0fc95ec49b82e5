// The smaller item routines: one-character texts, real values as text, window texts in
// the program's set, selecting, enabling and repainting edit and other items.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "dialog_records.h"
#include "number_utils.h"
#include "tb_text.h"

namespace {

// Small helpers that read and write the text, selection and state of single dialog items. Those
// without a dialog parameter find their control through CurrentDialog and do nothing, or answer
// empty, when there is none. Texts cross between the program's length-prefixed strings and Windows
// strings here, and selections in multi-line items are converted between one-character and
// two-character line ends.
constexpr int16_t kDefaultDecimals = 2, kMostDecimals = 18;

HWND Item(int16_t item) { return CurrentDialog ? GetDlgItem(CurrentDialog, item) : nullptr; }

bool IsEditText(HWND control) { return control && (ItemKind(control) & 0x7F) == kEditTextItem; }

// The 256 bytes hold the longest text, 255 characters, and its zero.
void ToWindowsText(ConstStr255Param text, char out[256]) {
  std::memcpy(out, text + 1, text[0]);
  out[text[0]] = 0;
  MapText(out, text[0], kMapMacToWindows);
}

// CR LF pairs that begin before the offset in the control's whole text.
int32_t LineEndsBefore(const std::string& text, int32_t offset) {
  // In "a", CR, LF, "b" the offset 3 gives 1, so the caller turns 3 into 2.
  int32_t n = 0;
  for (int32_t i = 0; i + 1 < int32_t(text.size()) && i < offset; ++i)
    if (text[size_t(i)] == '\r' && text[size_t(i) + 1] == '\n') ++n;
  return n;
}

}  // namespace

void GetDItem(DialogPtr dialog, int16_t item, int16_t* kind, void** control, Rect* rect) {
  RECT r{};
  // For a missing item the rectangle stays all zero, the kind is kNoSuchItem and the control null.
  HWND c = dialog ? GetDItemRect(dialog, item, &r) : nullptr;
  if (kind) *kind = c ? ItemKind(c) : kNoSuchItem;
  if (control) *control = c;
  if (rect)
    *rect = Rect{int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}

void SetDItem(DialogPtr dialog, int16_t item, int16_t kind, void* control, const Rect* rect) {
  // A control handle that is passed in wins over the item number.
  HWND c = control ? static_cast<HWND>(control) : dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!c) return;
  SetPropA(c, MAKEINTATOM(ItemTypeAtom), reinterpret_cast<HANDLE>(intptr_t(kind)));
  if (rect) MoveWindow(c, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
}

int32_t GetITextSelection(int16_t item, int32_t* start, int32_t* end) {
  DWORD from = 0, to = 0;
  HWND c = Item(item);
  if (c) SendMessageA(c, EM_GETSEL, WPARAM(&from), LPARAM(&to));
  int32_t s = int32_t(from), e = int32_t(to);
  // EM_GETSEL counts CR LF as two characters, while the program counts a line end as one.
  if (c && (GetWindowLongA(c, GWL_STYLE) & ES_MULTILINE)) {
    std::string text(size_t(GetWindowTextLengthA(c)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(c, text.data(), int(text.size()))));
    s -= LineEndsBefore(text, int32_t(from));
    e -= LineEndsBefore(text, int32_t(to));
  }
  if (start) *start = s;
  if (end) *end = e;
  return e - s;
}

void SetITextSelection(DialogPtr dialog, int16_t item, int32_t start, int32_t end) {
  if (HWND c = dialog ? GetDlgItem(dialog, item) : nullptr)
    SendMessageA(c, EM_SETSEL, WPARAM(start), LPARAM(end));
}

void SetItemReal(int16_t item, double value, bool useItemDecimals) {
  int16_t decimals = kMostDecimals;
  if (useItemDecimals) {
    // With useItemDecimals, an item that has no edit record is left untouched; the lookup does not
    // create one.
    DialogItemRecord* r = CurrentDialog ? GetEditRecord(CurrentDialog, item, false) : nullptr;
    if (!r) return;
    // Decimals outside 0 to 18, such as the -1 of a fresh edit record, become 2.
    decimals = r->edit.decimals >= 0 && r->edit.decimals <= kMostDecimals ? r->edit.decimals
                                                                         : kDefaultDecimals;
  }
  Str255 text;
  NumberToFixedText(value, decimals, text);
  SetIText(item, text);
}

uint8_t GetITextFirstChar(int16_t item) {
  Str255 text;
  GetIText(item, text);
  return text[0] ? text[1] : 0;
}

void SetITextChar(int16_t item, uint8_t ch) {
  // A zero character gives length 0 and so clears the item.
  const unsigned char text[2] = {uint8_t(ch ? 1 : 0), ch};
  SetIText(item, text);
}

void GetControlPText(void* control, Str255 text) {
  text[0] = 0;
  auto c = static_cast<HWND>(control);
  if (!c) return;
  // At most 255 characters are read, so the count fits the length byte.
  char buf[256];
  int n = GetWindowTextA(c, buf, sizeof buf);
  if (n < 0) n = 0;
  MapText(buf, n, 1);
  text[0] = uint8_t(n);
  std::memcpy(text + 1, buf, size_t(n));
}

void SetWindowPText(void* window, ConstStr255Param text) {
  if (!window) return;
  char out[256];
  ToWindowsText(text, out);
  SetWindowTextA(static_cast<HWND>(window), out);
}

void SetControlPText(void* control, ConstStr255Param text) {
  auto c = static_cast<HWND>(control);
  if (!c) return;
  SetWindowPText(c, text);
  if ((ItemKind(c) & 0x7F) == kStaticTextItem) UpdateWindow(c);
}

void EnableEditItem(int16_t item, bool enable) {
  HWND c = Item(item);
  if (!IsEditText(c)) return;
  EnableDItem(item, enable);
  // The text is selected from its start, so typing replaces it; disabling leaves the selection
  // alone.
  if (enable) SendMessageA(c, EM_SETSEL, 0, 49000);
}

void SelIText(DialogPtr dialog, int16_t item, int32_t start, int32_t end) {
  HWND c = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!c) return;
  // EM_SETSEL takes -1 as the end of the text, and 32767 is translated to that.
  SendMessageA(c, EM_SETSEL, WPARAM(start), LPARAM(end == 32767 ? -1 : end));
  FocusDItem(item);
}

void RedrawDItem(DialogPtr dialog, int16_t item, bool now) {
  HWND c = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!c) return;
  if (now)
    // A bare WM_PAINT would find an empty update region: the whole control is painted.
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  else
    InvalidateRect(c, nullptr, TRUE);
}
