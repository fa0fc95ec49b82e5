// The smaller item routines: one-character texts, real values as text, window texts in
// the program's set, selecting, enabling and repainting edit and other items.
#include <windows.h>

#include <cstring>

#include "dialog_records.h"
#include "number_utils.h"
#include "tb_text.h"

namespace {

constexpr int16_t kDefaultDecimals = 2, kMostDecimals = 18;

HWND Item(int16_t item) { return CurrentDialog ? GetDlgItem(CurrentDialog, item) : nullptr; }

bool IsEditText(HWND control) { return control && (ItemKind(control) & 0x7F) == kEditTextItem; }

void ToWindowsText(ConstStr255Param text, char out[256]) {
  std::memcpy(out, text + 1, text[0]);
  out[text[0]] = 0;
  MapText(out, text[0], kMapMacToWindows);
}

}  // namespace

void SetItemReal(int16_t item, double value, bool useItemDecimals) {
  int16_t decimals = kMostDecimals;
  if (useItemDecimals) {
    DialogItemRecord* r = CurrentDialog ? GetEditRecord(CurrentDialog, item, false) : nullptr;
    if (!r) return;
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
  const unsigned char text[2] = {uint8_t(ch ? 1 : 0), ch};
  SetIText(item, text);
}

void GetControlPText(void* control, Str255 text) {
  text[0] = 0;
  auto c = static_cast<HWND>(control);
  if (!c) return;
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
  if (enable) SendMessageA(c, EM_SETSEL, 0, 49000);
}

void SelIText(DialogPtr dialog, int16_t item, int32_t start, int32_t end) {
  HWND c = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!c) return;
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
