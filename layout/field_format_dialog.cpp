// Field Format (5009): a field's display style with its value list, its entry behaviour and
// the repetitions it shows.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "apply_to_selection.h"
#include "default_format.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "format_dialog_title.h"
#include "format_dialogs.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "relationships.h"
#include "selection_format.h"
#include "structure_catalog.h"
#include "tb_menus.h"
#include "text_menus.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "value_list_dialogs.h"
#include "value_lists.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kScopeTexts = 21, kDefaultScope = 1, kOneFieldScope = 2, kObjectsScope = 3;
constexpr int16_t kStyleRefused = 3800, kRepetitionsConstrained = 3801, kSummaryNotRepeating = 3802;
// Bits in the selection's masks, one per code: result type 5 is bit 5 and field kind 3 is bit 3.
constexpr uint8_t kContainerBit = 1 << 5, kSummaryBit = 1 << 3;

// What EnableItems needs to know while the dialog is up. listKey is the value list chosen so far:
// a length byte and at most 5 key bytes.
struct FieldFormatWork {
  FileRecord* file;
  int16_t largest;
  unsigned char listKey[8];
  MenuHandle listMenu;
};
// Set afresh whenever the dialog opens, so EnableItems must not be called before that.
FieldFormatWork gField{};

// False as well for no file, no list chosen or a definition that cannot be read, so those cases
// leave the Edit item available.
bool ListFromField(FileRecord* file, const unsigned char* key) {
  if (file == nullptr || key[0] == 0) return false;
  ValueListDefinition definition{};
  return ReadValueListDefinition(file, key, false, &definition) && (definition.flags & kValuesFromField) != 0;
}

// Derives the state of the dependent items from the current settings. It runs before the dialog is
// shown and again after each handled click, so no item has to track the others itself.
void EnableItems() {
  const bool objects = gField.file != nullptr && LayoutStateOf(gField.file)->selectedCount > 0;
  // Repetitions can be edited only with objects selected and a field among them that has at least
  // two.
  const bool repeat = objects && gField.largest >= 2;
  for (int16_t item : {kFieldRepeatLabel, kFieldRepeatUnit}) EnableDItem(item, repeat);
  EnableEditItem(kFieldRepetitions, repeat);
  // Orientation depends on the number now in the edit item, not on what the field could show:
  // typing 1 disables it.
  const bool orientation = GetItemLong(kFieldRepetitions) >= 2;
  for (int16_t item : {kFieldOrientation, kFieldOrientationLabel, kFieldOrientationUnit}) EnableDItem(item, orientation);
  EnableDItem(kFieldSelectAll, IsItemChecked(kFieldAllowEntry));
  const bool withList = GetCheckedRadio(kFieldStandard, kFieldWithList, false) == kFieldWithList;
  const int16_t style = GetPopupItemValue(kFieldStyle);
  EnableDItem(kFieldScrollBar, !withList);
  EnableDItem(kFieldList, withList);
  // Styles 2 to 4 can offer Other, and styles 1 and 2 can offer Edit, so only the pop-up menu can
  // have both.
  EnableDItem(kFieldOther, withList && style >= 2 && style <= 4);
  const bool fromField = ListFromField(gField.file, gField.listKey);
  // A list whose values come from a field cannot be edited here. The box is cleared as well as
  // disabled, because OK reads its mark.
  if (fromField) SetItemChecked(kFieldEdit, false);
  EnableDItem(kFieldEdit, withList && (style == 1 || style == 2) && !fromField);
}

void ItemText(int16_t list, int16_t item, Str255 text) { GetIndString(text, list, item); }

// The title's parameters: the scope, the repetitions (^2) and the one field's name (^3).
void SetTitle(FileRecord* file, int16_t largest) {
  Str255 scope, count, name;
  const unsigned char empty[1] = {0};
  name[0] = 0;
  const int16_t selected = file != nullptr ? LayoutStateOf(file)->selectedCount : 0;
  NumToString(largest, count);
  // Without a field in the selection the format being set is the default, so there is no count to
  // show and ^2 becomes a question mark.
  if (selected == 0 || gSelectionSummary.fieldCount == 0) {
    ItemText(kScopeTexts, kDefaultScope, scope);
    // A counted string: length 1, then the question mark.
    const unsigned char unknown[] = "\x01?";
    ParamText(scope, empty, unknown, empty);
    return;
  }
  if (gSelectionSummary.fieldCount == 1) {
    ItemText(kScopeTexts, kOneFieldScope, scope);
    FieldDisplayNameWithRepetition(file, gSelectionSummary.firstFieldRef, name);
  } else {
    ItemText(kScopeTexts, kObjectsScope, scope);
  }
  // The scope goes into ^1 here but into ^0 for the default format; the other one stays empty. The
  // name is empty too when several fields are selected.
  ParamText(empty, scope, count, name);
}

}  // namespace


// Fills the dialog from format, loops until OK or Cancel, and writes format only on OK. smallest
// and largest are the repetition counts found in the selection: largest limits the entry, and
// smallest decides whether a warning is due.
Boolean FieldFormatDialog(FileRecord* file, DefaultFormat* format, int16_t smallest, int16_t largest) {
  gField = FieldFormatWork{file, largest, {0}, nullptr};
  DialogPtr dialog = GetNewDialog(kFieldFormatDialog, 0);
  if (dialog == nullptr) return false;
  MenuHandle styles = TextMenu(kDisplayStyleMenu, {"Pop-up list", "Pop-up menu", "Check boxes", "Radio buttons"});
  MenuHandle orientations = TextMenu(kOrientationMenu, {"vertical", "horizontal"});
  const uint8_t style = format->displayStyle;
  // The scroll bar is a variant of the standard style, so it selects the first radio button, not
  // the value list one.
  AddRadioGroup(kFieldStandard, kFieldWithList, style == 0 || style == kScrollBarStyle ? kFieldStandard : kFieldWithList,
                false);
  if (styles != nullptr)
    InstallPopupMenuItem(kFieldStyle, 32767, style >= 1 && style <= 4 ? style : 1, styles, 0, false, true);
  // A key longer than 5 bytes is taken as none. With a stored length of 9, keyLength is 0, the
  // copy moves just the length byte, and the next line replaces that 9 by 0.
  const uint8_t keyLength = format->valueListKey[0] <= 5 ? format->valueListKey[0] : 0;
  std::memcpy(gField.listKey, format->valueListKey, size_t(keyLength) + 1);
  gField.listKey[0] = keyLength;
  // Done for a single field alone, since several fields need not share one list.
  if (gField.listKey[0] == 0 && gSelectionSummary.fieldCount == 1 && file != nullptr) {
    // The field's own value list to start from.
    Str255 relationship, fieldKey;
    int16_t repetition = 1;
    SplitFieldRefKey(gSelectionSummary.firstFieldRef, relationship, fieldKey, &repetition);
    // The definition lies in the file that owns the field. If the related file cannot be reached,
    // the list key stays empty.
    FileRecord* holder = file;
    if (relationship[0] == 0 || GetRelatedFile(file, relationship, false, &holder)) {
      FieldDefinition definition{};
      EntryOptions options{};
      if (ReadFieldDefinition(holder, fieldKey, &definition) && GetFieldEntryOptions(holder, fieldKey, &options) &&
          options.valueListId[0] > 0 && options.valueListId[0] <= 5)
        std::memcpy(gField.listKey, options.valueListId, size_t(options.valueListId[0]) + 1);
    }
  }
  BuildValueListPopup(file, kFieldList, kFieldListLabel, &gField.listMenu, gField.listKey, true, true);
  SetItemChecked(kFieldScrollBar, style == kScrollBarStyle);
  SetItemChecked(kFieldOther, (format->entryFlags & kEntryOtherItem) != 0);
  SetItemChecked(kFieldEdit, (format->entryFlags & kEntryEditItem) != 0);
  SetItemChecked(kFieldSelectAll, (format->entryFlags & kEntrySelectAll) != 0);
  // The flag is stored the other way round: set means no entry, so a format without flags shows
  // the box checked.
  SetItemChecked(kFieldAllowEntry, (format->entryFlags & kEntryNoEntry) == 0);
  if (orientations != nullptr)
    InstallPopupMenuItem(kFieldOrientation, 32767, format->repetitions < 1 ? 2 : 1, orientations, 0, false, true);
  // The sign is orientation, so the magnitude is shown, limited to what the fields have: -12 with
  // a largest of 8 appears as 8, and 0 appears as 1. Widening before abs keeps -32768 from
  // overflowing.
  const int32_t most = std::max<int16_t>(largest, 1);
  SetEditItemLongRange(kFieldRepetitions, std::clamp<int32_t>(std::abs(int32_t(format->repetitions)), 1, most), 1, most);
  SelectItemText(kFieldRepetitions, 0, 32767);
  // Starts as Cancel, so a dialog that could not be set up skips the loop and still passes through
  // the disposal below.
  int16_t item = kCancel;
  if (styles != nullptr && orientations != nullptr && !DialogSetUpFailed(dialog)) {
    EnableItems();
    ShowDialog(dialog);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kOK || item == kCancel) break;
      if (item == kFieldStandard || item == kFieldWithList) {
        CheckRadioInGroup(kFieldStandard, kFieldWithList, item, false);
        if (item == kFieldWithList) FocusDItem(kFieldStyle);
      }
      // Touching the style or the list implies that a value list is wanted, so the radio button
      // follows.
      if (item == kFieldStyle || item == kFieldListLabel) CheckRadioInGroup(kFieldStandard, kFieldWithList, kFieldWithList, false);
      if (item == kFieldList) HandleValueListPopup(file, kFieldList, &gField.listMenu, gField.listKey);
      EnableItems();
    }
  }
  if (item == kOK) {
    uint16_t entry = 0;
    if (GetCheckedRadio(kFieldStandard, kFieldWithList, false) == kFieldWithList) {
      const int16_t chosen = GetPopupItemValue(kFieldStyle);
      format->displayStyle = uint8_t(chosen);
      // Cleared first, so that no bytes of a longer old key remain behind a shorter new one.
      std::memset(format->valueListKey, 0, sizeof format->valueListKey);
      std::memcpy(format->valueListKey, gField.listKey, size_t(std::min<uint8_t>(gField.listKey[0], 5)) + 1);
      // A disabled box can still carry its mark, so the style is tested again: Other is not stored
      // for style 1, nor Edit for styles 3 and 4.
      if (chosen != 1 && IsItemChecked(kFieldOther)) entry |= kEntryOtherItem;
      if (chosen < 3 && IsItemChecked(kFieldEdit)) entry |= kEntryEditItem;
    } else {
      format->displayStyle = IsItemChecked(kFieldScrollBar) ? kScrollBarStyle : 0;
    }
    // Select-all has no meaning without entry, so its flag is stored only when entry is allowed.
    if (!IsItemChecked(kFieldAllowEntry))
      entry |= kEntryNoEntry;
    else if (IsItemChecked(kFieldSelectAll))
      entry |= kEntrySelectAll;
    format->entryFlags = entry;
    const int16_t count = int16_t(GetItemLong(kFieldRepetitions));
    // Packs count and orientation into one number: 3 vertical is stored as 3, 3 horizontal as -3.
    format->repetitions = GetPopupItemValue(kFieldOrientation) != 1 ? int16_t(-count) : count;
  }
  // The warning below needs the style's name, which has to be fetched while the menu still exists.
  Str255 styleText;
  styleText[0] = 0;
  if (styles != nullptr && format->displayStyle >= 1 && format->displayStyle <= 4)
    GetItem(styles, format->displayStyle, styleText);
  DisposeDialog(&dialog);
  DisposeValueListPopup(&gField.listMenu);
  for (MenuHandle menu : {styles, orientations})
    if (menu != nullptr) M_DisposeMenu(menu);
  if (item != kOK) return false;
  // Warnings that inform: the change is applied all the same.
  const int16_t count = int16_t(std::abs(int32_t(format->repetitions)));
  const bool summary = (gSelectionSummary.fieldKindMask & kSummaryBit) != 0;
  // Containers and summary fields do not take a display style, so a selection holding either
  // brings the alert.
  if (format->displayStyle != 0 && ((gSelectionSummary.resultTypeMask & kContainerBit) != 0 || summary)) {
    const unsigned char empty[1] = {0};
    ParamText(styleText, empty, empty, empty);
    ShowErrorAlert(kStyleRefused);
  }
  // Matters only when the selected fields differ. With fields of 3 and 10 repetitions, a choice of
  // 5 warns and a choice of 3 does not.
  if (smallest != largest && count > smallest) ShowErrorAlert(kRepetitionsConstrained);
  if (count > 1 && summary) ShowErrorAlert(kSummaryNotRepeating);
  return true;
}

void DoFieldFormat(FileRecord* file) {
  int16_t smallest = 1000, largest = 1000;
  SelectedFieldRepetitions(file, &smallest, &largest);
  // The title's parameters must be in place before the dialog is drawn.
  SetTitle(file, largest);
  // Edited as a copy, so a cancelled dialog leaves the default format alone.
  DefaultFormat copy = gDefaultFormat;
  if (!FieldFormatDialog(file, &copy, smallest, largest)) return;
  // The default is replaced first because ApplyToSelection is given the attribute to apply but no
  // format.
  gDefaultFormat = copy;
  ApplyToSelection(file, kFieldFormatAttribute, 1);
}
