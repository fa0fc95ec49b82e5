// The validation page (5002) of Entry Options: of type, not empty, unique or existing, member
// of a value list, in range, by calculation, strict, and the custom message.
#include <cstring>
#include <initializer_list>

#include "entry_option_panels.h"
#include "entry_options_state.h"
#include "error_alerts.h"
#include "field_option_dialogs.h"
#include "string_list_menus.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

namespace {

// Edits the validation settings of one FieldDraft through a dialog page. ValidationPanel routes
// the messages: when the page is shown, Initialise builds the popup menus and copies the draft
// into the controls; a hit changes a control and Update then enables what depends on it; OK runs
// Store, and Cancel just releases the menus. The value list key and the calculation go into the
// draft as they are chosen, not at OK. The menus and the last item hit are file-wide, so they
// serve one page at a time.
constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kTypeItem = 10, kNotEmptyItem = 11, kUniqueItem = 12, kExistingItem = 13,
                  kValueListItem = 14, kRangeItem = 15, kCalculationItem = 16, kStrictItem = 17,
                  kMessageItem = 18, kCalculationButton = 19, kTypePopup = 20,
                  kValueListPopup = 21, kToLabel = 29, kFromText = 30, kToText = 31,
                  kMessageText = 32;
constexpr int16_t kTypeMenu = 5000, kTypeNames = 52, kTypeCount = 3;
constexpr uint8_t kTextType = 1, kNumberType = 2, kDateType = 3, kTimeType = 4, kContainerType = 5;
constexpr uint8_t kIndexed = 0x01, kNoAutomaticIndex = 0x02;
constexpr int16_t kCannotIndex = 3208;
// A bound is a length byte and up to 63 characters, 64 bytes in all: the lower one fills 2 to 65
// of the range block, the upper one 66 to 129.
constexpr int kLowerBound = 2, kUpperBound = 66, kBoundMax = 63, kValueListKeyMax = 5;

struct BitItem {
  int16_t item;
  uint16_t bit;
};
// Initialise and Store both walk this table, so each box is read and written through the same bit.
// The message box stays out because its text travels with it.
constexpr BitItem kBits[] = {{kNotEmptyItem, 0x0008}, {kUniqueItem, 0x0010},
                             {kExistingItem, 0x0020}, {kTypeItem, 0x0040},
                             {kCalculationItem, 0x0001}, {kRangeItem, 0x0080},
                             {kValueListItem, 0x0002}, {kStrictItem, 0x0004}};
constexpr uint16_t kMessageBit = 0x0100, kValidateAlways = 0x0200;

MenuHandle gTypeMenu = nullptr, gValueListMenu = nullptr;
int16_t gClicked = 0;

FieldDraft* DraftOf(int32_t context) { return reinterpret_cast<FieldDraft*>(intptr_t(context)); }

bool Allowed(const FieldDraft* f) { return f->definition.type != kContainerType; }

void Update(const FieldDraft* f, DialogPtr dialog) {
  const bool allowed = Allowed(f);
  // For a container field these are disabled, which leaves not empty and calculation as its
  // possible checks.
  for (int16_t i : {kTypeItem, kUniqueItem, kExistingItem, kValueListItem, kRangeItem})
    EnableDItem(i, allowed);
  EnableDItem(kTypePopup, allowed && IsItemChecked(kTypeItem));
  EnableDItem(kValueListPopup, allowed && IsItemChecked(kValueListItem));
  const bool range = allowed && IsItemChecked(kRangeItem);
  for (int16_t i : {kFromText, kToText, kToLabel}) EnableDItem(i, range);
  bool any = false;
  // This relies on items 10 to 16 being numbered in one run. Strict and message only qualify
  // another check, so they stay out of the count and are cleared once no check is left.
  for (int16_t i = kTypeItem; i <= kCalculationItem; ++i) any = any || IsItemChecked(i);
  EnableDItem(kStrictItem, any);
  EnableDItem(kMessageItem, any);
  if (!any) {
    SetItemChecked(kStrictItem, false);
    SetItemChecked(kMessageItem, false);
  }
  const bool message = any && IsItemChecked(kMessageItem);
  EnableDItem(kMessageText, message);
  if (message && gClicked == kMessageItem) SelIText(dialog, kMessageText, 0, 32767);
}

void DisposeMenus() {
  if (gTypeMenu != nullptr) M_DisposeMenu(gTypeMenu);
  gTypeMenu = nullptr;
  DisposeValueListPopup(&gValueListMenu);
}

void SetBound(int16_t item, const unsigned char* bound) {
  Str255 text;
  const uint8_t n = bound[0] > kBoundMax ? uint8_t(kBoundMax) : bound[0];
  text[0] = n;
  std::memcpy(text + 1, bound + 1, n);
  SetDialogItemText(CurrentDialog, item, text);
}

void GetBound(int16_t item, unsigned char* bound) {
  Str255 text;
  GetDialogItemText(CurrentDialog, item, text);
  const uint8_t n = text[0] > kBoundMax ? uint8_t(kBoundMax) : text[0];
  // Clearing the whole 64 bytes first keeps the tail of a longer old bound from staying behind a
  // shorter new one.
  std::memset(bound, 0, kBoundMax + 1);
  bound[0] = n;
  std::memcpy(bound + 1, text + 1, n);
}

void Initialise(FieldDraft* f) {
  const uint8_t type = f->definition.type;
  DisposeMenus();
  gTypeMenu = NewTextMenu(kTypeMenu, kTypeNames, 1, kTypeCount);
  if (gTypeMenu != nullptr) {
    // Text and number fields can be held to any of the three types; a date field leaves item 2
    // alone enabled, a time field item 3.
    if (type != kTextType && type != kNumberType) DisableItem(gTypeMenu, 1);
    if (type != kTextType && type != kNumberType && type != kDateType) DisableItem(gTypeMenu, 2);
    if (type != kTextType && type != kNumberType && type != kTimeType) DisableItem(gTypeMenu, 3);
  }
  unsigned char key[kValueListKeyMax + 2];
  std::memcpy(key, f->entryOptions.valueListId, sizeof key - 1);
  if (key[0] > kValueListKeyMax) key[0] = kValueListKeyMax;
  BuildValueListPopup(f->file, kValueListPopup, kValueListItem, &gValueListMenu, key, true, true);
  LimitDialogItemText(CurrentDialog, kMessageText, 255);
  SetEditItemOptions(kMessageText, kEditOptionMultiLine | kEditOptionNoAutoScroll);
  LimitDialogItemText(CurrentDialog, kMessageText, 255);
  LimitDialogItemText(CurrentDialog, kFromText, kBoundMax);
  LimitDialogItemText(CurrentDialog, kToText, kBoundMax);
  uint8_t& validationType = f->entryOptions.validationType;
  // A date or time field dictates its type, and a value outside 2 to 4 becomes 2. The menu item is
  // the type less one, so type 3 shows item 2; Store adds the one back.
  if (type == kDateType) validationType = 3;
  if (type == kTimeType) validationType = 4;
  if (validationType < 2 || validationType > 4) validationType = 2;
  if (gTypeMenu != nullptr)
    InstallPopupMenuItem(kTypePopup, 0, int16_t(validationType - 1), gTypeMenu, 0, false, true);
  const uint16_t bits = f->definition.validation;
  for (const BitItem& b : kBits) SetItemChecked(b.item, (bits & b.bit) != 0);
  // Unique and existing exclude each other; if both bits are stored, unique wins.
  if ((bits & 0x0010) != 0) SetItemChecked(kExistingItem, false);
  SetItemChecked(kMessageItem, (bits & kMessageBit) != 0);
  SetDialogItemText(CurrentDialog, kMessageText, f->validationMessage);
  if ((bits & 0x0080) != 0) {
    SetBound(kFromText, f->validationRange + kLowerBound);
    SetBound(kToText, f->validationRange + kUpperBound);
  }
  // Zero keeps Update from selecting the message text when the page opens.
  gClicked = 0;
  Update(f, CurrentDialog);
}

void Store(FieldDraft* f) {
  // kValidateAlways has no box on this page, so it is carried over. With it set and not empty and
  // range checked, the result is 0x0200 + 0x0008 + 0x0080 = 0x0288.
  uint16_t bits = uint16_t(f->definition.validation & kValidateAlways);
  for (const BitItem& b : kBits)
    if (IsItemChecked(b.item)) bits |= b.bit;
  const int16_t chosen = GetPopupItemValue(kTypePopup);
  if (chosen >= 1 && chosen <= kTypeCount) f->entryOptions.validationType = uint8_t(chosen + 1);
  if (IsItemChecked(kMessageItem)) {
    bits |= kMessageBit;
    GetDialogItemText(CurrentDialog, kMessageText, f->validationMessage);
  }
  f->definition.validation = bits;
  f->validationRange[0] = kValidationRangeLength;
  GetBound(kFromText, f->validationRange + kLowerBound);
  GetBound(kToText, f->validationRange + kUpperBound);
  DisposeMenus();
}

// Unique and existing values are found through the field's index.
void CheckIndexable(FieldDraft* f, int16_t item, DialogPtr dialog) {
  // Set before the early return, so unchecking a box lowers the flag too.
  EntryOptionsAsksUnique = IsItemChecked(kUniqueItem) || IsItemChecked(kExistingItem);
  if (!IsItemChecked(item)) return;
  const uint8_t index = f->definition.indexState;
  // A field that is indexed, or may be indexed automatically, passes; just an index state with bit
  // 0x02 and without 0x01 raises the alert.
  if ((index & kIndexed) != 0 || (index & kNoAutomaticIndex) == 0) return;
  int16_t code = kCannotIndex;
  Str255 name;
  name[0] = 0;
  if (f->fieldName != nullptr && f->fieldName[0] > 0)
    std::memcpy(name, f->fieldName, size_t(f->fieldName[0]) + 1);
  else if (f->fieldKey != nullptr)
    GetFieldName(f->file, f->fieldKey, name);
  ShowDefinitionError(&code, f->fieldKey, name, f->file);
  SetCurrentDialog(dialog);
  // The alert gets the code by address, so it can come back as 0; the box then stays checked.
  if (code != 0) {
    SetItemChecked(item, false);
    EntryOptionsAsksUnique = IsItemChecked(kUniqueItem) || IsItemChecked(kExistingItem);
  }
}

void EditCalculation(FieldDraft* f, DialogPtr dialog) {
  // Taken before the empty handles are made below. Cancelling with no earlier calculation removes
  // those handles and the check again; with one, both stay.
  const bool hadOne = f->validationText != nullptr && GetHandleSize(f->validationText) > 0;
  if (f->validationText == nullptr) f->validationText = NewHandle(0);
  if (f->validationCode == nullptr) f->validationCode = NewHandle(0);
  const Boolean accepted = SpecifyCalculation(f, 3);
  SetCurrentDialog(dialog);
  if (!accepted && !hadOne) {
    SetItemChecked(kCalculationItem, false);
    if (f->validationText != nullptr) DisposeHandle(f->validationText);
    if (f->validationCode != nullptr) DisposeHandle(f->validationCode);
    f->validationText = f->validationCode = nullptr;
  }
}

}  // namespace

int32_t ValidationPanel(DialogPtr dialog, int16_t item, int16_t message, int32_t context) {
  EntryOptionsLastTab = 1;
  FieldDraft* f = DraftOf(context);
  if (f == nullptr) return 0;
  if (message == kPanelShown) {
    Initialise(f);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  gClicked = item;
  switch (item) {
    case kOK:
      Store(f);
      return 0;
    case kCancel:
      DisposeMenus();
      return 0;
    case kTypeItem:
    case kNotEmptyItem:
    case kValueListItem:
    case kRangeItem:
    case kStrictItem:
    case kMessageItem:
      break;
    case kUniqueItem:
    case kExistingItem:
      KeepOneChecked(kUniqueItem, kExistingItem, item);
      CheckIndexable(f, item, dialog);
      break;
    case kCalculationButton:
    case kCalculationItem:
      // Checking the box first lets a cancelled dialog clear it again in EditCalculation.
      if (item == kCalculationButton) SetItemChecked(kCalculationItem, true);
      if (IsItemChecked(kCalculationItem)) EditCalculation(f, dialog);
      break;
    case kValueListPopup: {
      Str255 key;
      std::memcpy(key, f->entryOptions.valueListId, kValueListKeyMax + 1);
      if (key[0] > kValueListKeyMax) key[0] = kValueListKeyMax;
      HandleValueListPopup(f->file, kValueListPopup, &gValueListMenu, key);
      SetCurrentDialog(dialog);
      std::memset(f->entryOptions.valueListId, 0, sizeof f->entryOptions.valueListId);
      const uint8_t n = key[0] > kValueListKeyMax ? uint8_t(kValueListKeyMax) : key[0];
      f->entryOptions.valueListId[0] = n;
      std::memcpy(f->entryOptions.valueListId + 1, key + 1, n);
      return 0;
    }
    default:
      return 0;
  }
  // Update comes before the focus moves, since it enables the text or popup that is to receive it.
  Update(f, dialog);
  if (IsItemChecked(item)) {
    if (item == kRangeItem) SelIText(dialog, kFromText, 0, 32767);
    if (item == kMessageItem) SelIText(dialog, kMessageText, 0, 32767);
    if (item == kTypeItem) FocusDItem(kTypePopup);
    if (item == kValueListItem) FocusDItem(kValueListPopup);
  }
  return 0;
}
