// The number of Go to Record/Request/Page (DLG 499 "Specify Number") and Omit Multiple
// (DLG 515), kept in the step's own area as a length byte of 5, a byte and a 32-bit
// big-endian number.
#include <cstring>

#include "dialogs.h"
#include "step_option_dialogs.h"

namespace {

// Asks for a number of 1 or more and stores it in the step's parameter area. Only OK writes to the
// area; Cancel or a dialog that cannot be made leaves it as it was.
constexpr int16_t kNumberDialog = 499, kOmitDialog = 515;
constexpr int16_t kOk = 1, kCancel = 2, kNumberItem = 3, kAfterNumberItem = 4;
constexpr int16_t kOmitMultiple = 26;
constexpr uint8_t kNumberAreaLength = 5;
constexpr int32_t kMostNumber = 2147483647;

}  // namespace

void SpecifyStepNumber(ScriptStep* step) {
  unsigned char* area = StepParams(step);
  int32_t number = 1;
  if (area[0] >= kNumberAreaLength)
    number = int32_t(uint32_t(area[2]) << 24 | uint32_t(area[3]) << 16 | uint32_t(area[4]) << 8 |
                     area[5]);
  // A stored value with its top bit set turns negative, so FF FF FF FF reads as -1 and the dialog
  // opens with 1.
  if (number < 1) number = 1;
  const bool omit = step->code == kOmitMultiple;
  const unsigned char empty[1] = {0};
  ParamText(empty, empty, empty, empty);
  DialogPtr dialog = GetNewDialog(omit ? kOmitDialog : kNumberDialog, 0);
  int16_t item = kCancel;
  if (dialog != nullptr) {
    SetEditItemLongRange(kNumberItem, number, 1, kMostNumber);
    if (!omit) SetStaticTextStyle(kAfterNumberItem, 0, 0, 0, nullptr, -1);
    SetDialogDefaultItems(kOk, kCancel);
    SelectItemText(kNumberItem, 0, -1);
    ShowDialog(dialog);
    do ModalDialog(dialog, &item);
    while (item != kOk && item != kCancel);
    if (item == kOk) {
      number = GetItemLong(kNumberItem);
      if (number < 1) number = 1;
      // area[1] is left alone: for Go to Record/Request/Page it holds the chosen item of the
      // pop-up, set before this dialog opens.
      area[0] = kNumberAreaLength;
      const uint32_t u = uint32_t(number);
      area[2] = uint8_t(u >> 24);
      area[3] = uint8_t(u >> 16);
      area[4] = uint8_t(u >> 8);
      area[5] = uint8_t(u);
    }
    DisposeDialog(&dialog);
  }
  // Omit Multiple left without any number gives up its selector bit, which unchecks its box in the
  // panel.
  if (omit && area[0] == 0) step->options &= ~kStepSelector;
}
