// The Replace dialog (1500): the Browse command's question and a Replace step's options.
#include <cstring>

#include "dialog_fonts.h"
#include "dialogs.h"
#include "field_option_dialogs.h"
#include "file_record.h"
#include "record_cursors.h"
#include "replace_options.h"
#include "script_engine.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kReplaceDialogId = 1500;
constexpr int16_t kFirstButton = 1, kCancelButton = 2;
// The three radios must stay consecutive: the group calls name only the first and the last of
// them.
constexpr int16_t kContentsRadio = 4, kSerialRadio = 5, kCalcRadio = 6;
constexpr int16_t kInitialValueItem = 7, kIncrementItem = 8, kInitialValueLabel = 9;
constexpr int16_t kUpdateSerialBox = 10, kSpecifyButton = 11, kIncrementLabel = 12;
constexpr int16_t kSerialSourcePopup = 13;
constexpr int16_t kSerialSourceMenu = 1500;
constexpr int16_t kEntryOptionsEntry = 1, kCustomValuesEntry = 2;
constexpr int16_t kButtonTexts = 16, kOkText = 46, kReplaceText = 47;
constexpr int16_t kReplaceTexts = 11, kCurrentContentsText = 22, kEllipsisText = 23;
constexpr int kShownContents = 20;
constexpr int16_t kFieldCalcMode = 1;
constexpr int32_t kIncrementMax = 32767;

// Everything the dialog changes is kept here, and the caller's options are written only on
// acceptance, so a cancel needs no undoing.
struct Working {
  FileRecord* file;
  FieldRef field;
  bool scriptMode;
  uint8_t choice, reserved, updateSerial, useEntryOptions;
  int32_t increment;
  Str255 initialValue;
  Handle calc;  // the stored calculation, or nil
  // hasSerial tells whether the field has a serial entry option; serialChosen, once set, stays set
  // even if another radio is picked later.
  bool hasSerial, serialChosen;
  SerialDefaults defaults;
  // The user's own serial values, kept while the items show those of the entry options.
  Str255 customValue;
  int32_t customIncrement;
};

// Appends as much as fits in 255 characters: to a text of 250, a text of 10 adds only its first 5.
void Append(StringPtr text, ConstStr255Param more) {
  const int room = 255 - text[0];
  const int n = more[0] < room ? more[0] : room;
  std::memcpy(text + 1 + text[0], more + 1, size_t(n));
  text[0] = uint8_t(text[0] + n);
}

// Fills the dialog's text parameters: the field's name, its contents and the record count. This is
// done before the dialog is made.
void SetParams(const Working& w, const unsigned char* contents) {
  Str255 name, shown, count;
  name[0] = shown[0] = count[0] = 0;
  const bool named = w.field.fieldKey[0] != 0 && GetFieldRefName(&w.field, name) && name[0] != 0;
  // A stored step runs later on some other record, so it gets the general wording in place of a
  // particular value; so does a field whose name cannot be found.
  if (w.scriptMode || !named) {
    GetIndString(shown, kReplaceTexts, kCurrentContentsText);
  } else if (contents[0] > kShownContents) {
    // Contents of 25 characters show as the first 20 and the ellipsis text; exactly 20 are shown
    // whole.
    std::memcpy(shown + 1, contents + 1, kShownContents);
    shown[0] = kShownContents;
    Str255 dots;
    GetIndString(dots, kReplaceTexts, kEllipsisText);
    Append(shown, dots);
  } else {
    std::memcpy(shown, contents, size_t(contents[0]) + 1);
  }
  // Script options are not tied to a record count, so the parameter stays empty for them.
  if (!w.scriptMode && w.file != nullptr && w.file->shownCursor != nullptr) {
    NumToString(GetCursorRecordCount(w.file->shownCursor), count);
    const unsigned char blank[] = {1, ' '};
    Append(count, blank);
  }
  ParamText(name, shown, count, nullptr);
}

void ShowValues(ConstStr255Param value, int32_t increment) {
  SetIText(kInitialValueItem, value);
  SetItemLong(kIncrementItem, increment);
}

// Derives the enabling from the checked radio, the popup and the field, so it must run after the
// controls are set and again after each change to them.
void UpdateItems(const Working& w) {
  const uint8_t kind = w.field.fieldKey[0] == 0 ? 0 : w.field.definition.kind;
  // With no field named the kind is 0 and nothing is ruled out yet; a named field must be a stored
  // one for the contents and calculation choices.
  const bool dataField = kind == 0 || kind == kFieldKindStored;
  EnableDItem(kContentsRadio, dataField);
  EnableDItem(kCalcRadio, dataField);
  EnableDItem(kSpecifyButton, dataField);
  EnableDItem(kSerialRadio, w.defaults.serialAllowed != 0);
  const bool serialOn = GetCheckedRadio(kContentsRadio, kCalcRadio, false) == kSerialRadio &&
                        w.defaults.serialAllowed;
  // With a named field the box also needs a serial entry option to update and the serial choice to
  // have been made; without one the radio decides alone.
  EnableDItem(kUpdateSerialBox, kind == 0 ? serialOn : (w.serialChosen && w.hasSerial && serialOn));
  bool values = serialOn;
  if (w.scriptMode) {
    EnableDItem(kSerialSourcePopup, serialOn);
    // In a script's options the numbers can be typed only under custom values, as the entry
    // options supply them otherwise.
    values = serialOn && GetPopupItemValue(kSerialSourcePopup) == kCustomValuesEntry;
  }
  EnableEditItem(kInitialValueItem, values);
  EnableDItem(kIncrementItem, values);
  EnableDItem(kInitialValueLabel, values);
  EnableDItem(kIncrementLabel, values);
}

// Copies the controls into the working state. It must run before code that relies on w.choice or
// w.useEntryOptions after a click.
void ReadBack(Working& w) {
  switch (GetCheckedRadio(kContentsRadio, kCalcRadio, false)) {
    case kSerialRadio:
      w.choice = kReplaceWithSerialChoice;
      w.serialChosen = true;
      break;
    case kCalcRadio:
      w.choice = kReplaceWithCalculationChoice;
      break;
    default:
      w.choice = kReplaceWithContentsChoice;
      break;
  }
  // The box counts only once serial has been chosen, but it is kept when the user moves on to
  // another radio, so readers of the options must check the choice as well.
  w.updateSerial = w.serialChosen && IsItemChecked(kUpdateSerialBox);
  w.increment = GetItemLong(kIncrementItem);
  GetIText(kInitialValueItem, w.initialValue);
  // The popup is hidden outside script mode, so the flag then keeps the value TakeOptions gave it.
  if (w.scriptMode) w.useEntryOptions = GetPopupItemValue(kSerialSourcePopup) == kEntryOptionsEntry;
}

int32_t Long(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Starts from the field's own serial defaults and lays the stored options over them; a missing or
// short block leaves just the defaults, with the contents choice.
void TakeOptions(Working& w, Handle options) {
  w.choice = kReplaceWithContentsChoice;
  w.reserved = 0;
  w.updateSerial = w.hasSerial;
  w.useEntryOptions = 1;
  w.increment = w.defaults.increment;
  std::memcpy(w.initialValue, w.defaults.initialValue, size_t(w.defaults.initialValue[0]) + 1);
  w.calc = nullptr;
  if (options == nullptr || GetHandleSize(options) < kReplaceOptionsSize) return;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*options);
  w.reserved = b[kReplaceReservedAt];
  // A byte beyond the last known choice falls back to 0, so the rest of the dialog sees no unknown
  // choice.
  w.choice = b[kReplaceChoiceAt] > kReplaceWithCalculationChoice ? 0 : b[kReplaceChoiceAt];
  w.updateSerial = b[kReplaceUpdateSerialAt];
  w.useEntryOptions = b[kReplaceUseEntryOptionsAt];
  // Stored numbers count only as custom values; under entry options the field's current defaults,
  // set above, stay in place.
  if (!w.useEntryOptions) {
    w.increment = Long(b + kReplaceIncrementAt);
    std::memcpy(w.initialValue, b + kReplaceInitialValueAt, size_t(b[kReplaceInitialValueAt]) + 1);
  }
  const int32_t n = Long(b + kReplaceCalcLengthAt);
  // The calculation is copied only if its stated length lies within the handle, and the copy
  // belongs to the working state.
  if (n > 0 && kReplaceCalcAt + n <= GetHandleSize(options))
    PtrToHand(b + kReplaceCalcAt, &w.calc, n);
  w.serialChosen = w.choice == kReplaceWithSerialChoice;
}

// False (options unchanged) when the handle cannot be made or grown.
bool WriteOptions(const Working& w, Handle* options) {
  const int32_t n = w.calc != nullptr ? int32_t(GetHandleSize(w.calc)) : 0;
  const Size size = kReplaceOptionsSize + n;
  // A nil handle is replaced by a new one that the caller then owns; an existing one is resized in
  // place.
  if (*options == nullptr) {
    *options = NewHandle(size);
    if (*options == nullptr) return false;
  } else if (SetHandleSize(*options, size) != 0) {
    return false;
  }
  // Dereferenced only after the sizing, which may have moved the block.
  uint8_t* b = reinterpret_cast<uint8_t*>(**options);
  // Clears what an earlier, longer initial value or calculation left in a reused handle.
  std::memset(b, 0, size_t(size));
  b[kReplaceReservedAt] = w.reserved;
  b[kReplaceChoiceAt] = w.choice;
  b[kReplaceUpdateSerialAt] = w.updateSerial;
  b[kReplaceUseEntryOptionsAt] = w.useEntryOptions;
  std::memcpy(b + kReplaceIncrementAt, &w.increment, sizeof w.increment);
  // The length is written even when it is 0, which is how readers recognise options without a
  // calculation.
  std::memcpy(b + kReplaceCalcLengthAt, &n, sizeof n);
  std::memcpy(b + kReplaceInitialValueAt, w.initialValue, size_t(w.initialValue[0]) + 1);
  if (n > 0) std::memcpy(b + kReplaceCalcAt, *w.calc, size_t(n));
  return true;
}

}  // namespace

// Returns true only when the first button was used and the options could be written. scriptMode
// edits a step's options; otherwise it asks about the replacement at hand, starting from any
// options passed in.
Boolean ReplaceDialog(FileRecord* file, Handle* options, const unsigned char* fieldRef,
                      const unsigned char* contents, Boolean scriptMode) {
  if (options == nullptr) return 0;
  Working w{};
  w.file = file;
  w.scriptMode = scriptMode != 0;
  if (fieldRef != nullptr && fieldRef[0] != 0 && file != nullptr)
    FieldRefFromKey(file, fieldRef, &w.field);
  const unsigned char none[1] = {0};
  SetParams(w, contents != nullptr ? contents : none);
  DialogPtr dialog = GetNewDialog(kReplaceDialogId, 0);
  if (dialog == nullptr) return 0;
  // TakeOptions builds on these defaults, so they have to be fetched first.
  w.hasSerial = GetSerialDefaults(&w.field, &w.defaults);
  TakeOptions(w, *options);

  int16_t radio = kContentsRadio;
  // Stored options may ask for a serial that this field does not allow; the contents radio is then
  // checked instead.
  if (w.choice == kReplaceWithSerialChoice && w.defaults.serialAllowed) radio = kSerialRadio;
  if (w.choice == kReplaceWithCalculationChoice) radio = kCalcRadio;
  Str255 title;
  MenuHandle sourceMenu = nullptr;
  if (w.scriptMode) {
    sourceMenu = ML_GetMenu(kSerialSourceMenu);
    if (sourceMenu != nullptr)
      InstallPopupMenuItem(kSerialSourcePopup, 0,
                           w.useEntryOptions ? kEntryOptionsEntry : kCustomValuesEntry, sourceMenu,
                           0, false, true);
    SetDialogDefaultItems(kFirstButton, kCancelButton);
    GetIndString(title, kButtonTexts, kOkText);
  } else {
    HideDItem(dialog, kSerialSourcePopup);
    // Enter means Cancel: a permanent change needs the button itself.
    SetDialogDefaultItems(kCancelButton, kCancelButton);
    GetIndString(title, kButtonTexts, kReplaceText);
  }
  SetIText(kFirstButton, title);
  SetStaticTextStyle(kInitialValueLabel, DialogTextStyle.font, DialogTextStyle.size, 0, nullptr, -1);
  SetStaticTextStyle(kIncrementLabel, DialogTextStyle.font, DialogTextStyle.size, 0, nullptr, -1);
  AddRadioGroup(kContentsRadio, kCalcRadio, radio, false);
  SetEditItemLongRange(kIncrementItem, w.increment, 1, kIncrementMax);
  SetEditItemMaxLength(kInitialValueItem, 255);
  SetIText(kInitialValueItem, w.initialValue);
  const bool named = w.field.fieldKey[0] != 0;
  // For a direct command on a named field the box simply follows the field's serial option. In the
  // other cases the stored setting counts too, and a field without that option is left unchecked.
  if (!w.scriptMode && named && !ScriptEngine.running)
    SetItemChecked(kUpdateSerialBox, w.hasSerial);
  else
    SetItemChecked(kUpdateSerialBox, w.hasSerial && w.updateSerial);
  UpdateItems(w);
  // The custom values start as whatever is shown first, so switching the popup to them before
  // typing anything gives sensible contents.
  std::memcpy(w.customValue, w.initialValue, size_t(w.initialValue[0]) + 1);
  w.customIncrement = w.increment;
  ShowDialog(dialog);

  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    bool serialEvent = false;
    switch (item) {
      case kContentsRadio:
      case kSerialRadio:
        ReadBack(w);
        serialEvent = item == kSerialRadio;
        break;
      case kSpecifyButton:
      case kCalcRadio:
        // A click on the button implies the calculation choice, so its radio is checked before
        // ReadBack looks at the group.
        if (item == kSpecifyButton) CheckRadioInGroup(kContentsRadio, kCalcRadio, kCalcRadio, false);
        EditCalcSpec(file, &w.calc, kFieldCalcMode, w.field.definition.type);
        // The calculation editor may have made another dialog current, and ReadBack works on the
        // current one.
        SetCurrentDialog(dialog);
        ReadBack(w);
        break;
      case kSerialSourcePopup:
        ReadBack(w);
        if (w.useEntryOptions) {
          // What was typed is saved before the defaults overwrite the items, so switching back
          // restores it: a typed 500 returns after a look at the entry options.
          GetIText(kInitialValueItem, w.customValue);
          w.customIncrement = GetItemLong(kIncrementItem);
          ShowValues(w.defaults.initialValue, w.defaults.increment);
        } else {
          ShowValues(w.customValue, w.customIncrement);
        }
        serialEvent = true;
        break;
      default:
        break;
    }
    if (item != kFirstButton && item != kCancelButton) UpdateItems(w);
    // Picking serial or changing its source puts the user in the initial value, but only if serial
    // is the checked choice.
    if (serialEvent && GetCheckedRadio(kContentsRadio, kCalcRadio, false) == kSerialRadio)
      FocusDItem(kInitialValueItem);
  } while (item != kFirstButton && item != kCancelButton);

  bool accepted = item == kFirstButton;
  if (accepted) {
    // Text typed since the last handled click is in the items only, so they are read once more
    // before writing.
    ReadBack(w);
    accepted = WriteOptions(w, options);
  }
  DisposeDialog(&dialog);
  if (sourceMenu != nullptr) M_DisposeMenu(sourceMenu);
  // WriteOptions copied the calculation's bytes, so this handle is released whether or not the
  // dialog was accepted.
  if (w.calc != nullptr) DisposeHandle(w.calc);
  return accepted;
}
