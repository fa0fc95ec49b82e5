// DLG 5511 "Specify Message": the text of a Show Message step and its three button
// captions (34 bytes each: a length byte and at most 32 characters), then the text.
#include <cstring>

#include "dialogs.h"
#include "step_dialogs_by_code.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

// Edits the block of a Show Message step: three caption slots, then the message text from byte 102
// on. SpecifyShowMessage fills the dialog from the stored block or with default captions and, on
// OK, builds a new block that replaces the caller's handle. It returns true only in that case;
// after a cancel or a failed allocation the old block remains.
constexpr int16_t kMessageOptionsDialog = 5511;
constexpr int16_t kOk = 1, kCancel = 2, kTextItem = 3, kFirstCaptionItem = 4;
constexpr Size kCaptionSize = 34, kTextAt = 3 * kCaptionSize;
constexpr uint8_t kCaptionMax = 32;
constexpr int32_t kMostTextBytes = 0x7FFF;
constexpr int16_t kDialogTexts = 16, kOkWord = 41, kCancelWord = 42;

}  // namespace

Boolean SpecifyShowMessage(Handle* block) {
  DialogPtr dialog = GetNewDialog(kMessageOptionsDialog, 0);
  if (dialog == nullptr) return false;
  SetMultiLineEditItem(kTextItem, true);
  Str255 captions[3] = {};
  // A block of exactly 102 bytes is valid and has an empty text; a shorter one is treated as a new
  // step.
  const bool stored = *block != nullptr && GetHandleSize(*block) >= kTextAt;
  if (stored) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(**block);
    for (int i = 0; i < 3; ++i) {
      const uint8_t n = b[i * kCaptionSize] > kCaptionMax ? kCaptionMax : b[i * kCaptionSize];
      captions[i][0] = n;
      std::memcpy(captions[i] + 1, b + i * kCaptionSize + 1, n);
    }
    // The call gets a raw pointer into the block, so the handle is locked to keep the memory from
    // moving meanwhile.
    HLock(*block);
    SetItemTextBytes(kTextItem, **block + kTextAt, int32_t(GetHandleSize(*block) - kTextAt));
    HUnlock(*block);
  } else {
    // The third caption stays empty, which hides its button in the message.
    GetIndString(captions[0], kDialogTexts, kOkWord);
    GetIndString(captions[1], kDialogTexts, kCancelWord);
  }
  for (int16_t i = 0; i < 3; ++i) {
    LimitDialogItemText(dialog, int16_t(kFirstCaptionItem + i), kCaptionMax);
    SetDialogItemText(dialog, int16_t(kFirstCaptionItem + i), captions[i]);
  }
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != kOk && item != kCancel);
  bool stored_ok = false;
  if (item == kOk) {
    for (int16_t i = 0; i < 3; ++i) {
      GetDialogItemText(dialog, int16_t(kFirstCaptionItem + i), captions[i]);
      if (captions[i][0] > kCaptionMax) captions[i][0] = kCaptionMax;
    }
    // RunMessageDialog waits for a visible button, so a message without captions could never be
    // closed.
    if (captions[0][0] == 0 && captions[1][0] == 0 && captions[2][0] == 0)
      GetIndString(captions[0], kDialogTexts, kOkWord);
    Handle text = GetItemTextHandle(kTextItem, kMostTextBytes, nullptr);
    const Size textSize = text != nullptr ? GetHandleSize(text) : 0;
    Handle result = NewHandleClear(kTextAt + textSize);
    if (result != nullptr) {
      uint8_t* b = reinterpret_cast<uint8_t*>(*result);
      // Length byte and characters take at most 33 of the 34 bytes; the rest stay zero from
      // NewHandleClear.
      for (int i = 0; i < 3; ++i)
        std::memcpy(b + i * kCaptionSize, captions[i], size_t(captions[i][0]) + 1);
      if (textSize > 0) std::memcpy(b + kTextAt, *text, size_t(textSize));
      if (*block != nullptr) DisposeHandle(*block);
      *block = result;
      stored_ok = true;
    }
    if (text != nullptr) DisposeHandle(text);
  }
  DisposeDialog(&dialog);
  return stored_ok;
}
