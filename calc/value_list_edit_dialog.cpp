// Edit Value List (dialog 5019): the custom values of one value list edited from a Browse
// pop-up under the value-list class lock; and taking an edit field's values with the
// stored limit kept.
#include <cstring>

#include "container_values.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_record.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

namespace {

constexpr int16_t kValuesItem = 3;
constexpr int16_t kMessageAlert = 9999;
constexpr int16_t kPopupStrings = 950, kTextCutMessage = 10;
constexpr int16_t kClassInUse = 305;

}  // namespace

// The returned handle may be nil and belongs to the caller, who disposes it or hands it on to a
// container value. When the text was cut, the item is rewritten from the handle itself, so screen
// and stored bytes agree.
Handle TakeValueListText(int16_t item) {
  bool cut = false;
  Handle text = GetItemTextHandle(item, kValueListTextLimit, &cut);
  if (text && cut) {
    // What is stored is what the field shows from now on.
    SetItemTextBytes(item, *text, GetHandleSize(text));
    MarkEditItemChanged(item, true);
    // The parameter texts are shared by whatever dialog is open, so the alert borrows only the
    // first and all four are put back afterwards; Edit Value List shows the list's name through
    // the second.
    Str255 p0, p1, p2, p3, message;
    GetParamTexts(p0, p1, p2, p3);
    GetIndString(message, kPopupStrings, kTextCutMessage);
    ParamText(message, p1, p2, p3);
    RunAlertDialog(kMessageAlert, kCautionAlert);
    ParamText(p0, p1, p2, p3);
  }
  return text;
}

// Edits run as lock, read, dialog, store. The class lock is taken before the definition is read
// and held while the dialog is up, so each way out below has to give it back.
void EditValueListDialog(FileRecord* file, const unsigned char* itemKey) {
  if (file == nullptr || itemKey == nullptr || itemKey[0] == 0) return;
  unsigned char classKey[4];
  MakeClassKey(kValueListClass, classKey);
  if (!TryLockName(file->mainFile, classKey, kLockUpdate)) {
    ShowErrorAlert(kClassInUse);
    return;
  }
  ValueListDefinition definition{};
  Handle values = nullptr;
  // Only a list with custom values can be edited here. A definition that cannot be read, one
  // taking its values from a field, or unreadable values end the call without a message.
  if (!ReadValueListDefinition(file, itemKey, false, &definition) ||
      (definition.flags & kValuesFromField) ||
      !ReadValueListValues(file, itemKey, false, &values)) {
    UnlockNameNotify(file->mainFile, classKey);
    return;
  }
  Str255 name{}, p0, p1, p2, p3;
  LookupDefinitionNameLocked(file, kValueListClass, itemKey, name, false);
  GetParamTexts(p0, p1, p2, p3);
  ParamText(p0, name, p2, p3);
  DialogPtr dialog = GetNewDialog(kEditValueListDialogId, 0);
  if (dialog == nullptr) {
    DisposeHandle(values);
    UnlockNameNotify(file->mainFile, classKey);
    return;
  }
  SetMultiLineEditItem(kValuesItem, true);
  SetItemTextBytes(kValuesItem, *values, GetHandleSize(values));
  SetDialogDefaultItems(1, 2);
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != 1 && item != 2);
  if (item == 1) {
    Handle text = TakeValueListText(kValuesItem);
    Handle stored = NewHandle(sizeof definition);
    ContainerValue value{};
    ClearContainerValue(&value);
    // Both handles are needed before either goes into the value. Once added they are disposed with
    // the value's parts; otherwise the else branch frees whichever one exists.
    if (text && stored) {
      // The flags go back in stored order, as they were read.
      SwapValueListFlags(&definition);
      std::memcpy(*stored, &definition, sizeof definition);
      AddContainerPart(&value, "VDEF", stored, false);
      AddContainerPart(&value, "LIST", text, false);
      FinishContainerHeader(&value);
      UnlockNameNotify(file->mainFile, classKey);
      unsigned char key[8];
      // The copy includes the length byte, so a key of length 3 moves 4 bytes. The cap of 5 keeps
      // it to 6 bytes, within the 8 of key.
      std::memcpy(key, itemKey, size_t(itemKey[0] <= 5 ? itemKey[0] : 5) + 1);
      StoreMultiPart(file, kValueListClass, key, &value, false, true, true);
      DisposeContainerParts(&value);
    } else {
      if (text) DisposeHandle(text);
      if (stored) DisposeHandle(stored);
      UnlockNameNotify(file->mainFile, classKey);
    }
  } else {
    UnlockNameNotify(file->mainFile, classKey);
  }
  DisposeDialog(&dialog);
  DisposeHandle(values);
}
