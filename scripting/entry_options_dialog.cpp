// Entry Options (dialog 5000): the auto-enter and validation pages on a tab control, the
// repetitions and the storage options of a data field. Each page writes its settings into the
// working copy when it is left and on OK.
#include <cstring>

#include "dialogs.h"
#include "entry_option_panels.h"
#include "entry_options_state.h"
#include "field_option_dialogs.h"
#include "structure_catalog.h"

// Runs a modal dialog on a FieldDraft whose two pages are tab panel procedures that receive the
// draft's address as their context. The loop handles the tab, the repeating check box and the
// storage button itself and hands other hits to the page on show. Each page looks after its own
// settings, while the repetitions belong to the dialog and reach the draft only on OK. Globals
// carry the uniqueness and repetition settings to neighbouring dialogs.
int16_t EntryOptionsLastTab = 0;
Boolean EntryOptionsAsksUnique = 0;
int16_t EntryOptionsRepetitions = 1;

namespace {

constexpr int16_t kDialogId = 5000, kPanelSetId = 5000;
constexpr int16_t kOK = 1, kCancel = 2, kTabItem = 4, kStorageButton = 5, kRepeatingItem = 6,
                  kMaximumItem = 9;
constexpr uint16_t kUniqueOrExisting = 0x0010 | 0x0020;
constexpr uint8_t kContainerType = 5;
constexpr TabPanelProc kPanels[2] = {AutoEnterPanel, ValidationPanel};

// A field that is not repeating counts as 1, whatever number still stands in the disabled maximum
// item.
void PublishRepetitions() {
  EntryOptionsRepetitions =
      IsItemChecked(kRepeatingItem) ? int16_t(GetItemLong(kMaximumItem)) : int16_t(1);
}

}  // namespace

Boolean EntryOptionsDialog(FieldDraft* draft) {
  if (draft == nullptr) return false;
  EntryOptionsAsksUnique = (draft->definition.validation & kUniqueOrExisting) != 0;
  DialogPtr dialog = GetNewDialog(kDialogId, 0);
  if (dialog == nullptr) return false;
  Str255 name;
  name[0] = 0;
  // The + 1 takes the length byte along with the characters. A draft without a name falls back to
  // the stored one, and with neither name nor key the string stays empty.
  if (draft->fieldName != nullptr && draft->fieldName[0] > 0)
    std::memcpy(name, draft->fieldName, size_t(draft->fieldName[0]) + 1);
  else if (draft->fieldKey != nullptr)
    GetFieldName(draft->file, draft->fieldKey, name);
  ParamText(name, nullptr, nullptr, nullptr);
  TabPanelSet* panels = nullptr;
  int16_t current = EntryOptionsLastTab == 1 ? int16_t(1) : int16_t(0);
  if (!InstallTabPanels(kTabItem, &panels, kPanelSetId, current)) {
    DisposeDialog(&dialog);
    return false;
  }
  const int32_t context = int32_t(reinterpret_cast<intptr_t>(draft));
  // The current page last: setting its procedure shows it.
  SetTabPanelProc(panels, int16_t(1 - current), context, kPanels[1 - current]);
  SetTabPanelProc(panels, current, context, kPanels[current]);
  const bool repeating = (draft->definition.entryOptions & kEntryRepeating) != 0;
  // The item's range starts at 2, so a field stored with 1 repetition shows 2, ready for when the
  // box is checked; a stored 8 shows as 8.
  const int16_t shown = draft->definition.repetitions > 2 ? draft->definition.repetitions : int16_t(2);
  SetEditItemLongRange(kMaximumItem, shown, 2, 1000);
  SetItemChecked(kRepeatingItem, repeating);
  EnableDItem(kMaximumItem, repeating);
  EnableDItem(kStorageButton, draft->definition.type != kContainerType);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kTabItem) {
      const int16_t tab = GetCurrentTab(kTabItem);
      if (tab != current && tab >= 0 && tab <= 1) {
        if (current == 0) PublishRepetitions();
        if (SelectTabPanel(panels, tab, context)) current = tab;
        // A hit noted while the old page's controls went away names an item of the old page.
        ItemHit = 0;
      }
      continue;
    }
    if (item == kRepeatingItem) {
      const bool on = IsItemChecked(kRepeatingItem);
      EnableDItem(kMaximumItem, on);
      if (on) SelIText(dialog, kMaximumItem, 0, 32767);
      continue;
    }
    if (item == kStorageButton) {
      FieldStorageOptions(draft);
      // The item calls name no dialog, so this one has to be made current again after the nested
      // dialog.
      SetCurrentDialog(dialog);
      continue;
    }
    // Published before the page sees the hit, because that hit may open the lookup dialog, which
    // reads the number.
    if (current == 0) PublishRepetitions();
    // OK and Cancel go through here as well: the page must write back or release its menus before
    // the loop ends and the panels are disposed of.
    kPanels[current](dialog, item, kPanelItemHit, context);
    if (item == kOK || item == kCancel) break;
  }
  if (item == kOK) {
    if (IsItemChecked(kRepeatingItem)) {
      draft->definition.entryOptions |= kEntryRepeating;
      draft->definition.repetitions = int16_t(GetItemLong(kMaximumItem));
    } else {
      draft->definition.entryOptions &= uint16_t(~kEntryRepeating);
      draft->definition.repetitions = 1;
    }
  }
  DisposeTabPanels(&panels);
  DisposeDialog(&dialog);
  return item == kOK;
}
