// DLG 5502 "Dial Phone": the number the step dials, checked (or changed) by the user.
#include <cstring>

#include "dial_phone_step.h"
#include "dialogs.h"
#include "script_engine.h"
#include "step_dispatch.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kDialDialog = 5502;
constexpr int16_t kOk = 1, kCancel = 2, kFieldRadio = 3, kNumberRadio = 4, kSpecifyItem = 5,
                  kFieldNameItem = 6, kNumberItem = 7, kPreferencesItem = 8;
// The block opens with the field's key in bytes 0 to 15, the number follows as a length byte and
// up to 255 characters in 16 to 271, then come two flag bytes.
constexpr Size kNumberOffset = 16, kFromFieldOffset = 272, kUsePreferencesOffset = 273;
constexpr uint8_t kShownNameMax = 15;
constexpr int16_t kNumberMax = 255;

// The field's name in quotes, cut to 15 characters with an ellipsis.
void ShowFieldName(DialogPtr dialog, FileRecord* file, const uint8_t* key) {
  // An empty key leaves the name empty, so only the two quotes appear. A name of 20 characters
  // gives 15, the ellipsis and both quotes, so the shown length is 18.
  Str255 name{}, shown{};
  if (key[0] != 0) FieldDisplayNameWithRepetition(file, key, name);
  uint8_t n = 0;
  shown[++n] = '"';
  const bool cut = name[0] > kShownNameMax;
  for (uint8_t i = 1; i <= name[0] && i <= kShownNameMax; ++i) shown[++n] = name[i];
  if (cut) shown[++n] = 0xC9;  // the ellipsis of the program's character set
  shown[++n] = '"';
  shown[0] = n;
  SetDialogItemText(dialog, kFieldNameItem, shown);
}

// Exactly one side can be used at a time: the field's two items or the number.
void EnableChoice(bool field) {
  EnableDItem(kSpecifyItem, field);
  EnableDItem(kFieldNameItem, field);
  EnableDItem(kNumberItem, !field);
}

}  // namespace

Boolean SpecifyDialPhone(ErrorNumber* error, Handle data, FileRecord* file) {
  uint8_t* block = reinterpret_cast<uint8_t*>(*data);
  DialogPtr dialog = GetNewDialog(kDialDialog, 0);
  // Nothing is dialled that the user could not check.
  if (dialog == nullptr) {
    *error = kStepFailedSilently;
    return 0;
  }
  bool field = block[kFromFieldOffset] != 0;
  AddRadioGroup(kFieldRadio, kNumberRadio, field ? kFieldRadio : kNumberRadio, false);
  SetDialogItemText(dialog, kNumberItem, block + kNumberOffset);
  LimitDialogItemText(dialog, kNumberItem, kNumberMax);
  SetItemChecked(kPreferencesItem, block[kUsePreferencesOffset] != 0);
  ShowFieldName(dialog, file, block);
  EnableChoice(field);
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    if (item == kFieldRadio || item == kNumberRadio) {
      CheckRadioInGroup(kFieldRadio, kNumberRadio, item, false);
      field = item == kFieldRadio;
      EnableChoice(field);
    }
  } while (item != kOk && item != kCancel);
  if (item == kOk) {
    // The handle is followed again because its block may have moved while the dialog ran.
    block = reinterpret_cast<uint8_t*>(*data);
    // The choice not taken is wiped, so the block never holds both a fresh field choice and an old
    // number. Choosing the field clears all 256 bytes of the number and leaves the key as it was.
    // Choosing the number clears the 16 key bytes, then copies the length byte with the text.
    if (field) {
      std::memset(block + kNumberOffset, 0, 256);
      block[kFromFieldOffset] = 1;
    } else {
      std::memset(block, 0, kNumberOffset);
      Str255 number{};
      GetDialogItemText(dialog, kNumberItem, number);
      std::memcpy(block + kNumberOffset, number, size_t(number[0]) + 1);
      block[kFromFieldOffset] = 0;
    }
    block[kUsePreferencesOffset] = IsItemChecked(kPreferencesItem) ? 1 : 0;
  } else if (ScriptEngine.running) {
    *error = kCancelled;
  }
  DisposeDialog(&dialog);
  return item == kOk;
}
