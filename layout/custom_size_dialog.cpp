// The Size menu's custom size dialog (5027).
#include "dialogs.h"
#include "size_menu_sizes.h"
#include "text_utils.h"

namespace {

constexpr int16_t kCustomSizeDialog = 5027;
constexpr int16_t kOK = 1, kCancel = 2, kSizeEdit = 3;
constexpr int32_t kSmallest = 1, kLargest = 500;

}  // namespace

// sizeText supplies the starting value and receives the new text only after OK; on Cancel or a
// failed set-up it is unchanged and the result is false.
Boolean CustomSizeDialog(Str255 sizeText) {
  DialogPtr dialog = GetNewDialog(kCustomSizeDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return false;
  }
  SetDialogDefaultItems(kOK, kCancel);
  SetEditItemLongRange(kSizeEdit, StringToLongDigits(sizeText), kSmallest, kLargest);
  SelIText(dialog, kSizeEdit, 0, 32767);
  ShowDialog(dialog);
  int16_t item = kCancel;
  int32_t size = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancel) break;
    if (item != kOK) continue;
    // What was typed, not the clamped value: a size outside the range is refused.
    Str255 text;
    GetIText(kSizeEdit, text);
    // An empty edit counts as 0, which is below the smallest size and so is refused like any other
    // bad entry.
    size = text[0] ? StringToLongDigits(text) : 0;
    if (size >= kSmallest && size <= kLargest) break;
    AlertBeep(kStopAlert);
    // The refused text is selected again, so typing replaces it.
    SelIText(dialog, kSizeEdit, 0, 32767);
  }
  DisposeDialog(&dialog);
  if (item != kOK) return false;
  SizeMenuCustomText(size, sizeText);
  return true;
}
