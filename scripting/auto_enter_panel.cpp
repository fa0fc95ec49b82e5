// The auto-enter page (5001) of Entry Options: creation and modification values, serial
// numbers, the previous record's value, data, a calculated or a looked-up value.
#include <cstring>
#include <initializer_list>

#include "entry_option_panels.h"
#include "entry_options_state.h"
#include "field_option_dialogs.h"
#include "string_list_menus.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// Runs one page of a larger options dialog through a single message-driven procedure whose context
// is the address of the field draft. Showing the page copies the draft into the controls. Each
// later click first settles which boxes may stay checked together and then recomputes what is
// enabled from the check marks. OK copies the controls back, while Cancel only frees the pop-up's
// menu. Calculations and lookups are the exception, since their own dialogs are handed the draft
// when they open instead of waiting for OK.
constexpr int16_t kOK = 1, kCancel = 2;
// The numbering matters: 10 to 13 and 14 to 15 are two exclusive groups passed as ranges to
// KeepOneChecked, and Update scans 10 to 15 as one run.
constexpr int16_t kCreationItem = 10, kSerialItem = 11, kPreviousItem = 12, kDataItem = 13,
                  kCalculatedItem = 14, kLookedUpItem = 15, kKindPopup = 16,
                  kCalculationButton = 17, kLookupButton = 18, kProhibitItem = 19,
                  kNextLabel = 22, kIncrementLabel = 23, kNextItem = 25, kIncrementItem = 26,
                  kDataText = 27;
constexpr int16_t kKindMenu = 5001, kKindNames = 51, kKindCount = 6;
constexpr uint8_t kNumberType = 2, kDateType = 3, kTimeType = 4, kContainerType = 5;
constexpr int kLookupSource = 2, kLookupRelationship = 8;

// Each check box and the entry-option bit it stands for.
struct BitItem {
  int16_t item;
  uint16_t bit;
};
// This one table drives both loading and storing, so a box added here is handled in both
// directions.
constexpr BitItem kBits[] = {{kCreationItem, 0x0001}, {kSerialItem, 0x0002},
                             {kDataItem, 0x0004},     {kPreviousItem, 0x0010},
                             {kCalculatedItem, 0x0008}, {kLookedUpItem, 0x0400},
                             {kProhibitItem, 0x0100}};
// Store starts from these bits alone, so an option bit that is neither here nor in kBits is
// cleared by OK.
constexpr uint16_t kKeptBits = 0x0020 | 0x0200;  // evaluate-always and repeating stay

// Holds the pop-up's menu between calls of the panel procedure, from the page being shown until
// OK, Cancel or the next showing.
MenuHandle gKindMenu = nullptr;

// The draft's address travels as a 32-bit integer and is widened to pointer size before the cast.
FieldDraft* DraftOf(int32_t context) { return reinterpret_cast<FieldDraft*>(intptr_t(context)); }

bool CreationAllowed(const FieldDraft* f) { return f->definition.type != kContainerType; }
// Types up to 2 pass, so dates, times and containers get no serial numbers.
bool SerialAllowed(const FieldDraft* f) { return f->definition.type <= kNumberType; }

// Works only from the check marks and the field type and never writes the draft, so it can run
// after every click.
void Update(const FieldDraft* f) {
  const bool creation = CreationAllowed(f), serial = SerialAllowed(f);
  EnableDItem(kCreationItem, creation);
  EnableDItem(kKindPopup, creation);
  EnableDItem(kSerialItem, serial);
  EnableDItem(kDataItem, creation);
  EnableDItem(kDataText, creation && IsItemChecked(kDataItem));
  const bool counting = serial && IsItemChecked(kSerialItem);
  for (int16_t i : {kNextItem, kIncrementItem, kNextLabel, kIncrementLabel}) EnableDItem(i, counting);
  bool any = false;
  // With no automatic value checked there is nothing to protect, so the prohibit box below is both
  // disabled and cleared.
  for (int16_t i = kCreationItem; i <= kLookedUpItem; ++i) any = any || IsItemChecked(i);
  EnableDItem(kProhibitItem, any);
  if (!any) SetItemChecked(kProhibitItem, false);
}

// Clearing the handle makes a second call harmless; Initialise, Store and Cancel all come through
// here.
void DisposeKindMenu() {
  if (gKindMenu == nullptr) return;
  M_DisposeMenu(gKindMenu);
  gKindMenu = nullptr;
}

void Initialise(FieldDraft* f) {
  const uint8_t type = f->definition.type;
  // The page can be shown again without an OK or Cancel in between, so the menu of the previous
  // showing goes first.
  DisposeKindMenu();
  gKindMenu = NewTextMenu(kKindMenu, kKindNames, 1, kKindCount);
  if (gKindMenu != nullptr) {
    // Menu entries are the stored value plus one: a time field loses entries 1 and 3, which are
    // values 0 and 2, and a date field loses entries 2 and 4, which are values 1 and 3.
    if (type == kTimeType) {
      DisableItem(gKindMenu, 1);
      DisableItem(gKindMenu, 3);
    }
    if (type == kDateType) {
      DisableItem(gKindMenu, 2);
      DisableItem(gKindMenu, 4);
    }
    if (type == kDateType || type == kTimeType) {
      DisableItem(gKindMenu, 5);
      DisableItem(gKindMenu, 6);
    }
  }
  SetEditItemLongRange(kIncrementItem, f->entryOptions.serialIncrement, 1, 32767);
  LimitDialogItemText(CurrentDialog, kNextItem, 255);
  SetEditItemOptions(kDataText, kEditOptionMultiLine | kEditOptionNoAutoScroll);
  LimitDialogItemText(CurrentDialog, kDataText, 255);
  for (const BitItem& b : kBits) SetItemChecked(b.item, (f->definition.entryOptions & b.bit) != 0);
  // This is a reference into the draft, so a value that does not suit the field type is corrected
  // there at once. A date field holding 3 becomes 0, and a time field holding 2 becomes 1.
  uint8_t& kind = f->entryOptions.autoValue;
  if (type == kDateType && kind != 0 && kind != 2) kind = 0;
  if (type == kTimeType && kind != 1 && kind != 3) kind = 1;
  if (kind >= kKindCount) kind = 0;
  if (gKindMenu != nullptr) InstallPopupMenuItem(kKindPopup, 0, int16_t(kind + 1), gKindMenu, 0, false, true);
  SetDialogItemText(CurrentDialog, kNextItem, f->nextSerialValue);
  SetDialogItemText(CurrentDialog, kDataText, f->autoEnterData);
  // Comes last because it reads the check marks set above.
  Update(f);
}

// Rebuilds the option bits from nothing but the kept ones. With only serial and prohibit checked
// the result is 0x0102 plus whatever kept bits were set.
void Store(FieldDraft* f) {
  uint16_t bits = uint16_t(f->definition.entryOptions & kKeptBits);
  for (const BitItem& b : kBits)
    if (IsItemChecked(b.item)) bits |= b.bit;
  f->definition.entryOptions = bits;
  // The serial settings fall back to the length-prefixed text "1" and step 1, and are read from
  // the controls further down only if the serial box is checked.
  f->nextSerialValue[0] = 1;
  f->nextSerialValue[1] = '1';
  f->entryOptions.serialIncrement = 1;
  const int16_t chosen = GetPopupItemValue(kKindPopup);
  // A pop-up value outside 1 to 6 leaves the stored choice alone.
  if (chosen >= 1 && chosen <= kKindCount) f->entryOptions.autoValue = uint8_t(chosen - 1);
  GetDialogItemText(CurrentDialog, kDataText, f->autoEnterData);
  if (IsItemChecked(kSerialItem)) {
    GetDialogItemText(CurrentDialog, kNextItem, f->nextSerialValue);
    f->entryOptions.serialIncrement = uint16_t(GetItemLong(kIncrementItem));
  }
  DisposeKindMenu();
}

bool HasCalculation(Handle text) { return text != nullptr && GetHandleSize(text) > 0; }

void ReleasePair(Handle* text, Handle* code) {
  if (*text != nullptr) DisposeHandle(*text);
  if (*code != nullptr) DisposeHandle(*code);
  *text = *code = nullptr;
}

// Mode 4 makes SpecifyCalculation work on the draft's auto-enter pair. Whether a formula existed
// is noted beforehand, because compiling there replaces the text. A cancelled first formula
// unchecks the box and frees both handles, while a cancelled edit of an existing one leaves the
// box checked.
void EditCalculation(FieldDraft* f, DialogPtr dialog) {
  const bool hadOne = HasCalculation(f->autoEnterText);
  if (f->autoEnterText == nullptr) f->autoEnterText = NewHandle(0);
  if (f->autoEnterCode == nullptr) f->autoEnterCode = NewHandle(0);
  const Boolean accepted = SpecifyCalculation(f, 4);
  SetCurrentDialog(dialog);
  if (!accepted && !hadOne) {
    SetItemChecked(kCalculatedItem, false);
    ReleasePair(&f->autoEnterText, &f->autoEnterCode);
  }
}

void EditLookup(FieldDraft* f, DialogPtr dialog) {
  LookupOptions(f);
  SetCurrentDialog(dialog);
  // A lookup counts only when both its source and its relationship are set; otherwise the box
  // cannot stay checked.
  if (f->lookup[kLookupSource] == 0 || f->lookup[kLookupRelationship] == 0)
    SetItemChecked(kLookedUpItem, false);
}

}  // namespace

// Acts only if the clicked box ended up checked, so unchecking one leaves the whole group empty.
// Checking 11 in the range 10 to 13 clears 10, 12 and 13.
void KeepOneChecked(int16_t first, int16_t last, int16_t clicked) {
  if (!IsItemChecked(clicked)) return;
  for (int16_t i = first; i <= last; ++i)
    if (i != clicked) SetItemChecked(i, false);
}

int32_t AutoEnterPanel(DialogPtr dialog, int16_t item, int16_t message, int32_t context) {
  EntryOptionsLastTab = 0;
  FieldDraft* f = DraftOf(context);
  if (f == nullptr) return 0;
  if (message == kPanelShown) {
    Initialise(f);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  switch (item) {
    // OK and Cancel return directly, without the Update that ends the other cases.
    case kOK:
      Store(f);
      return 0;
    case kCancel:
      DisposeKindMenu();
      return 0;
    case kCreationItem:
    case kSerialItem:
    case kPreviousItem:
    case kDataItem:
      KeepOneChecked(kCreationItem, kDataItem, item);
      break;
    // Choosing a kind implies the creation box, so it is checked and its three rivals are cleared.
    case kKindPopup:
      SetItemChecked(kCreationItem, true);
      KeepOneChecked(kCreationItem, kDataItem, kCreationItem);
      break;
    case kCalculationButton:
    case kCalculatedItem:
      // The button forces the box on, while a click on the box itself may have turned it off, in
      // which case no dialog opens.
      if (item == kCalculationButton) SetItemChecked(kCalculatedItem, true);
      KeepOneChecked(kCalculatedItem, kLookedUpItem, kCalculatedItem);
      if (IsItemChecked(kCalculatedItem)) EditCalculation(f, dialog);
      break;
    case kLookupButton:
    case kLookedUpItem:
      if (item == kLookupButton) SetItemChecked(kLookedUpItem, true);
      KeepOneChecked(kCalculatedItem, kLookedUpItem, kLookedUpItem);
      if (IsItemChecked(kLookedUpItem)) EditLookup(f, dialog);
      break;
    default:
      return 0;
  }
  // Runs after the dialogs above, which may have unchecked their box, and before the focus moves,
  // which need their target enabled.
  Update(f);
  if (item == kDataItem && IsItemChecked(kDataItem)) FocusDItem(kDataText);
  if (item == kSerialItem && IsItemChecked(kSerialItem)) SelIText(dialog, kNextItem, 0, 32767);
  if (item == kCreationItem && IsItemChecked(kCreationItem)) FocusDItem(kKindPopup);
  return 0;
}
