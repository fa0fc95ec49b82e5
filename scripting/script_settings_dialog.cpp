// DLG 513: keep or replace the setups a script already stores.
#include "dialogs.h"
#include "script_setups.h"

namespace {

constexpr int16_t kSettingsDialog = 513;
constexpr int16_t kOk = 1, kCancel = 2;
// The Keep item of each setup's Keep/Replace pair, by ScriptSetup.
constexpr int16_t kKeepItem[kScriptSetupCount] = {5, 11, 9, 7, 13};

}  // namespace

Boolean RunScriptSettingsDialog(const Boolean ask[kScriptSetupCount],
                                Boolean replace[kScriptSetupCount]) {
  DialogPtr dialog = GetNewDialog(kSettingsDialog, 0);
  if (dialog == nullptr) return 0;
  for (int16_t s = 0; s < kScriptSetupCount; ++s) {
    const int16_t keep = kKeepItem[s];
    // Replace is the item right after Keep, as in 5 and 6. Both are disabled for a setup not asked
    // about, with Keep still chosen.
    AddRadioGroup(keep, int16_t(keep + 1), keep, false);
    EnableDItem(keep, ask[s]);
    EnableDItem(int16_t(keep + 1), ask[s]);
  }
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    // A click on either item of a pair moves the mark within that pair only; OK and Cancel match
    // no pair.
    for (int16_t s = 0; s < kScriptSetupCount; ++s)
      if (item == kKeepItem[s] || item == kKeepItem[s] + 1)
        CheckRadioInGroup(kKeepItem[s], int16_t(kKeepItem[s] + 1), item, false);
  } while (item != kOk && item != kCancel);
  // Read before the dialog is disposed of, and on Cancel too, so callers must check the result
  // before using replace.
  for (int16_t s = 0; s < kScriptSetupCount; ++s)
    replace[s] = ask[s] && GetCheckedRadio(kKeepItem[s], int16_t(kKeepItem[s] + 1), false) ==
                               kKeepItem[s] + 1;
  DisposeDialog(&dialog);
  return item == kOk;
}
