// DLG 5512: the message of a Show Message step and its buttons.
#include <cstring>
#include <string>

#include "dialogs.h"
#include "message_steps.h"

namespace {

// The block: three captions (a length byte and at most 32 characters in 34 bytes each),
// then the text with CR line ends.
constexpr int16_t kMessageDialog = 5512, kMessageTextItem = 4, kButtonCount = 3;
constexpr Size kCaptionSize = 34, kMessageTextOffset = 102;
constexpr uint8_t kCaptionMax = 32;

}  // namespace

int16_t RunMessageDialog(const uint8_t* bytes, Size size) {
  DialogPtr dialog = GetNewDialog(kMessageDialog, 0);
  if (dialog == nullptr) return 0;
  bool shown[kButtonCount + 1] = {false, false, false, false};
  for (int16_t i = 0; i < kButtonCount; ++i) {
    const int16_t item = int16_t(i + 1);
    Str255 caption{};
    if (size >= (i + 1) * kCaptionSize) {
      const uint8_t length = bytes[i * kCaptionSize] > kCaptionMax ? kCaptionMax : bytes[i * kCaptionSize];
      caption[0] = length;
      std::memcpy(caption + 1, bytes + i * kCaptionSize + 1, length);
    }
    shown[item] = caption[0] != 0;
    if (shown[item]) {
      SetDialogItemText(dialog, item, caption);
    } else {
      HideDItem(dialog, item);
      EnableDItem(item, false);
    }
  }
  // The message item is a static text: its lines end in CR LF.
  if (size > kMessageTextOffset) {
    std::string text;
    for (Size i = kMessageTextOffset; i < size; ++i) {
      text += char(bytes[i]);
      if (bytes[i] == '\r') text += '\n';
    }
    SetItemTextBytes(kMessageTextItem, text.data(), int32_t(text.size()));
  }
  ShowDialog(dialog);
  int16_t item = 0;
  // Only a button the user can see answers (Escape would name a hidden one).
  do ModalDialog(dialog, &item);
  while (item < 1 || item > kButtonCount || !shown[item]);
  DisposeDialog(&dialog);
  return item;
}
