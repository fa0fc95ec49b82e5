// Dialog 518, Import Options: repeating values kept or split, auto-enter while importing.
#include <initializer_list>

#include "dialogs.h"
#include "file_record.h"
#include "import_run.h"
#include "import_settings.h"
#include "import_state.h"

namespace {
// Runs the import options as a modal dialog. The settings are read from the file's user store into
// a local copy, the controls are set from that copy, and it is written back only when item 1 ends
// the loop. A quiet import returns true at once, with nothing read or shown.
constexpr int16_t kKeepItem = 3, kSplitItem = 4, kRepeatLabelItem = 5, kAutoEnterItem = 6;
}  // namespace

Boolean ImportOptionsDialog(FileRecord* file, Boolean choiceAllowed) {
  if (CurrentImport.quiet) return true;
  ImportSettings settings;
  ReadImportSettings(file->userStateStore, &settings);
  DialogPtr dialog = GetNewDialog(kImportOptionsDialog, 0);
  if (dialog == nullptr) return false;
  const bool split = choiceAllowed && (settings.options & kImportSplitRepetitions);
  AddRadioGroup(kKeepItem, kSplitItem, split ? kSplitItem : kKeepItem, false);
  // Without a choice the pair is shown at keep and disabled, whatever the stored split bit says.
  if (!choiceAllowed)
    for (int16_t item : {kKeepItem, kSplitItem, kRepeatLabelItem}) EnableDItem(item, false);
  SetItemChecked(kAutoEnterItem, (settings.options & kImportAutoEnter) != 0);
  ShowDialog(dialog);
  int16_t item = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == 1 || item == 2) break;
    // A check box's click has already turned it over in the dialog manager.
    if (item == kKeepItem || item == kSplitItem)
      CheckRadioInGroup(kKeepItem, kSplitItem, item, false);
  }
  if (item == 1) {
    // With the pair disabled, its shown value says nothing about the stored setting, so the split
    // bit keeps its stored state.
    if (choiceAllowed) {
      settings.options &= uint8_t(~kImportSplitRepetitions);
      if (GetCheckedRadio(kKeepItem, kSplitItem, false) == kSplitItem)
        settings.options |= kImportSplitRepetitions;
    }
    settings.options &= uint8_t(~kImportAutoEnter);
    if (IsItemChecked(kAutoEnterItem)) settings.options |= kImportAutoEnter;
    StoreImportSettings(settings, file->userStateStore);
  }
  DisposeDialog(&dialog);
  return item == 1;
}
