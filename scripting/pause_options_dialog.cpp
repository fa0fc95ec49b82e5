// DLG 5510 "Pause/Resume Options": pause indefinitely, for a field's time or for a fixed
// time.
#include <cstring>

#include "dialogs.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "tb_memory.h"

namespace {

// Edits the pause block in place through one modal dialog. The block keeps its three duration
// numbers byte-swapped, so they are swapped before they are read and again at the end, on OK and
// on Cancel alike. While the dialog runs, choices live only in the controls and in a local field
// key; the block's contents change only after OK. A block made here stays with the caller only on
// OK, and is disposed of on each other way out.
constexpr int16_t kPauseDialog = 5510;
constexpr int16_t kOk = 1, kCancel = 2, kIndefiniteRadio = 3, kFieldRadio = 4, kFixedRadio = 5,
                  kSpecifyItem = 6, kHoursItem = 7, kMinutesItem = 8, kSecondsItem = 9,
                  kFieldNameItem = 11, kHoursLabel = 14, kSecondsLabel = 16;
constexpr Size kKindAt = 0, kFieldAt = 2, kHoursAt = 18, kClockAt = 24;
constexpr uint8_t kIndefinite = 0, kFromField = 1, kFixed = 2;
constexpr uint8_t kFixedClock = 0, kFixedResult = 2, kNoClock = 4;
constexpr int32_t kMostUnits = 32767;

int16_t WordAt(const uint8_t* at) {
  int16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

void PutWord(uint8_t* at, int16_t value) { std::memcpy(at, &value, 2); }

void UpdateItems() {
  EnableDItem(kSpecifyItem, IsItemChecked(kFieldRadio));
  const bool fixed = IsItemChecked(kFixedRadio);
  for (int16_t i = kHoursItem; i <= kSecondsItem; ++i) EnableEditItem(i, fixed);
}

}  // namespace

// A damaged block is disposed of before the dialog opens, so after Cancel the caller finds nil in
// its place and must not keep the old handle.
Boolean PauseOptions(Handle* block, FileRecord* file) {
  // A block too short for its fields is damaged: it is edited as a new one.
  if (*block != nullptr && GetHandleSize(*block) < kPauseBlockSize) {
    DisposeHandle(*block);
    *block = nullptr;
  }
  const bool fresh = *block == nullptr;
  if (fresh) {
    *block = NewHandleClear(kPauseBlockSize);
    if (*block == nullptr) return false;
    uint8_t* b = reinterpret_cast<uint8_t*>(**block);
    b[kClockAt] = kFixedClock;
    b[kClockAt + 1] = kFixedResult;
  }
  DialogPtr dialog = GetNewDialog(kPauseDialog, 0);
  if (dialog == nullptr) {
    if (fresh) {
      DisposeHandle(*block);
      *block = nullptr;
    }
    return false;
  }
  // A new block skips this swap because its numbers are zero, which reads the same in either byte
  // order.
  if (!fresh) SwapPauseOptions(*block);
  ScriptStep scratch{};
  unsigned char key[16] = {0};
  {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(**block);
    CopyKey(key, b + kFieldAt, kFirstAreaMax);
    SetFieldNameItem(dialog, key, file, kFieldNameItem);
    // The upper limit is the largest value an int16_t holds, the width the numbers are narrowed to
    // when OK stores them.
    SetEditItemLongRange(kHoursItem, WordAt(b + kHoursAt), 0, kMostUnits);
    SetEditItemLongRange(kMinutesItem, WordAt(b + kHoursAt + 2), 0, kMostUnits);
    SetEditItemLongRange(kSecondsItem, WordAt(b + kHoursAt + 4), 0, kMostUnits);
    const uint8_t kind = b[kKindAt];
    // A kind other than 1 or 2 is shown as an indefinite pause.
    AddRadioGroup(kIndefiniteRadio, kFixedRadio,
                  kind == kFromField ? kFieldRadio
                  : kind == kFixed   ? kFixedRadio
                                     : kIndefiniteRadio,
                  false);
  }
  UpdateItems();
  SetDialogDefaultItems(kOk, kCancel);
  ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    if (item == kIndefiniteRadio) {
      CheckRadioInGroup(kIndefiniteRadio, kFixedRadio, kIndefiniteRadio, false);
      UpdateItems();
    } else if (item == kFieldRadio) {
      CheckRadioInGroup(kIndefiniteRadio, kFixedRadio, kFieldRadio, false);
      UpdateItems();
      // Choosing the field radio asks for a field at once only when none is known; a field already
      // chosen is kept and can be changed with the Specify button.
      if (key[0] == 0 && IsItemEnabled(kSpecifyItem))
        SpecifyFieldOfPart(key, &scratch, file, dialog, kFieldNameItem);
    } else if (item == kSpecifyItem) {
      SpecifyFieldOfPart(key, &scratch, file, dialog, kFieldNameItem);
    } else if (item == kFixedRadio || (item >= kHoursItem && item <= kSecondsItem) ||
               (item >= kHoursLabel && item <= kSecondsLabel)) {
      // Using a time box or its label also selects the fixed time, so the radios always agree with
      // the item last used.
      CheckRadioInGroup(kIndefiniteRadio, kFixedRadio, kFixedRadio, false);
      UpdateItems();
    }
  } while (item != kOk && item != kCancel);
  // The pointer is taken from the handle again, since the handle's memory may have moved while the
  // dialog ran.
  uint8_t* b = reinterpret_cast<uint8_t*>(**block);
  if (item == kOk) {
    // These 16 bytes, offsets 2 to 17, end just before the hours; clearing them first leaves no
    // old field key behind when another kind is stored.
    std::memset(b + kFieldAt, 0, 16);
    if (IsItemChecked(kFixedRadio)) {
      PutWord(b + kHoursAt, int16_t(GetItemLong(kHoursItem)));
      PutWord(b + kHoursAt + 2, int16_t(GetItemLong(kMinutesItem)));
      PutWord(b + kHoursAt + 4, int16_t(GetItemLong(kSecondsItem)));
      b[kClockAt] = kFixedClock;
      b[kClockAt + 1] = kFixedResult;
      b[kKindAt] = kFixed;
    } else {
      b[kKindAt] = IsItemChecked(kFieldRadio) ? kFromField : kIndefinite;
      if (b[kKindAt] == kFromField) CopyKey(b + kFieldAt, key, kFirstAreaMax);
      std::memset(b + kHoursAt, 0, 6);
      b[kClockAt] = kNoClock;
    }
  }
  // On Cancel this undoes the first swap of an existing block; on OK it puts the new numbers into
  // stored order, so that on a little-endian machine 5 goes from bytes 05 00 to 00 05.
  SwapPauseOptions(*block);
  DisposeDialog(&dialog);
  if (item != kOk && fresh) {
    DisposeHandle(*block);
    *block = nullptr;
  }
  return item == kOk;
}
