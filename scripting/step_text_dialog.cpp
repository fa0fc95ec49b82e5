// DLG 5042, titled "Specify...": the free text of a Comment or Paste Literal step.
#include "ampersands.h"
#include "step_field_dialog.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kTextDialog = 5042;
constexpr int16_t kOk = 1, kCancel = 2, kTextItem = 3;
constexpr int16_t kDialogTexts = 16, kSpecifyText = 31;
constexpr int32_t kMostTextBytes = 0x7FFF;  // what one step text may hold

}  // namespace

// Edits a copy of the step's text. Only OK touches *text: the old handle is disposed and replaced
// by a new one, so callers must not keep the old handle. Cancel, or a dialog that can't be
// created, returns false and leaves *text as it was.
Boolean SpecifyStepText(Handle* text) {
  DialogPtr dialog = GetNewDialog(kTextDialog, 0);
  if (dialog == nullptr) return false;
  Str255 title{};
  GetIndString(title, kDialogTexts, kSpecifyText);
  StripAmpersands(title, true);
  SetWindowPText(dialog, title);
  SetMultiLineEditItem(kTextItem, true);
  // Locked because a raw pointer into the relocatable block is passed on.
  if (*text != nullptr) {
    HLock(*text);
    SetItemTextBytes(kTextItem, **text, int32_t(GetHandleSize(*text)));
    HUnlock(*text);
  }
  SetDialogDefaultItems(kOk, kCancel);
  // Selects the whole text, so that typing replaces it.
  SelIText(dialog, kTextItem, 0, 32767);
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != kOk && item != kCancel);
  if (item == kOk) {
    Handle typed = GetItemTextHandle(kTextItem, kMostTextBytes, nullptr);
    if (typed != nullptr) {
      if (*text != nullptr) DisposeHandle(*text);
      *text = typed;
    }
  }
  DisposeDialog(&dialog);
  return item == kOk;
}
