// Date Format (dialog 5005): as entered, one of the styles, or a custom date of four
// components between five separators; with a sample and the text format button.
#include <algorithm>
#include <cstring>

#include "display_formats.h"
#include "format_dialog_title.h"
#include "text_format_dialogs.h"
#include "selection_format.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kDateFormatDialog = 5005;
constexpr int16_t kOK = 1, kCancel = 2, kTextButton = 3;
constexpr int16_t kAsEntered = 4, kStyle = 5, kCustom = 6, kStylePopup = 7, kSeparatorLabel = 8;
constexpr int16_t kSeparator = 9, kFirstSeparator = 15, kLastSeparator = 19;
constexpr int16_t kFirstComponent = 20, kLastComponent = 23, kFirstLeadLabel = 24;
constexpr int16_t kDayLead = 26, kMonthLead = 27, kSample = 29;
constexpr int16_t kStylesMenu = 12000, kComponentsMenu = 12002, kSeparatorsMenu = 12003,
                  kLeadsMenu = 12004;
constexpr int16_t kStyleCount = 5;
constexpr int16_t kSeparatorChoices = 402, kLeadChoices = 404, kComponentOrder = 405;
constexpr uint8_t kSeparatorLine = 127;
const unsigned char kPlaceholder[] = "\x01x";
const unsigned char kLine[] = "\x01-";

// The component codes in their menu's order (127 a separator line).
void ComponentOrder(Str255 order) { GetIndString(order, kComponentOrder, 1); }

// Positions count from 1 and match the component menu's item numbers; a code that is not in the
// list gives 0.
int16_t PositionOfCode(uint8_t code) {
  Str255 order;
  ComponentOrder(order);
  for (int16_t i = 1; i <= order[0]; ++i)
    if (order[i] == code) return i;
  return 0;
}

// text is used twice: it first receives the sample value and is then formatted in place.
void DateSample(FileRecord* file, const DateFormat& format, Str255 text) {
  Str255 name;
  GetParamTextString(3, name);
  SampleValueForFormat(kDateValue, name, text, file, 0);
  FormatDateText(file, file, text, &format, 0);
}

void AppendItem(MenuHandle menu, ConstStr255Param text) {
  // The Menu Manager reads characters such as / and ; in appended text as instructions, while
  // SetItem takes its text literally. A sample date with slashes therefore goes in over a
  // placeholder.
  M_AppendMenu(menu, kPlaceholder);
  SetItem(menu, CountMItems(menu), text);
}

// A list entry of a single dash becomes a separator line but still takes up an item, so item
// numbers equal list indices. The result is null when the menu cannot be made.
MenuHandle MenuOfList(int16_t menuId, int16_t listId, int16_t count) {
  MenuHandle menu = ML_NewMenu(menuId, kPlaceholder);
  if (!menu) return nullptr;
  for (int16_t i = 1; i <= count; ++i) {
    Str255 text;
    GetIndString(text, listId, i);
    if (text[0] == 1 && text[1] == '-')
      M_AppendMenu(menu, kLine);
    else
      AppendItem(menu, text);
  }
  return menu;
}

// Item n: the sample in style kind n + 1 with the separator and lead characters given.
void NameStyles(FileRecord* file, MenuHandle menu, const DateFormat& current) {
  for (int16_t n = 1; n <= kStyleCount; ++n) {
    DateFormat f = current;
    // Items 1 to 5 stand for kinds 2 to 6, the mapping FillItems and ReadItems also use.
    f.kind = uint8_t(n + 1);
    Str255 text;
    DateSample(file, f, text);
    // The first call finds too few items and appends them; later calls rename the existing ones,
    // so the installed popup keeps its menu.
    if (CountMItems(menu) < n)
      AppendItem(menu, text);
    else
      SetItem(menu, n, text);
  }
}

MenuHandle ComponentsMenu(FileRecord* file) {
  MenuHandle menu = ML_NewMenu(kComponentsMenu, kPlaceholder);
  if (!menu) return nullptr;
  Str255 order;
  ComponentOrder(order);
  for (int16_t i = 1; i <= order[0]; ++i) {
    Str255 text;
    if (order[i] == kSeparatorLine) {
      // The line keeps its place in the count, so an item's number is also its code's position in
      // the order string.
      M_AppendMenu(menu, kLine);
      continue;
    }
    if (i == 1) {
      GetIndString(text, kLeadChoices, 1);  // "<None>"
    } else {
      // A custom format with a single component, so the item shows just that part of the sample
      // date.
      DateFormat only{};
      only.kind = kDateCustom;
      only.components[0] = order[i];
      DateSample(file, only, text);
    }
    AppendItem(menu, text);
  }
  return menu;
}

int16_t LeadItem(uint8_t lead) { return lead == kPadZero ? 3 : lead == kPadBlank ? 4 : 1; }

void EnableItems(DialogPtr dialog, bool focus) {
  const int16_t radio = GetCheckedRadio(kAsEntered, kCustom, false);
  EnableDItem(kStylePopup, radio == kStyle);
  // The separator can be edited only for the first style in the popup.
  const bool separator = radio == kStyle && GetPopupItemValue(kStylePopup) == 1;
  EnableDItem(kSeparatorLabel, separator);
  EnableDItem(kSeparator, separator);
  for (int16_t item = kFirstSeparator; item <= kLastComponent; ++item) EnableDItem(item, radio == kCustom);
  // The range takes in the two lead popups along with their labels, as their item numbers are
  // consecutive.
  for (int16_t item = kFirstLeadLabel; item <= kMonthLead; ++item)
    EnableDItem(item, radio == kStyle || radio == kCustom);
  if (focus && radio == kStyle) FocusDItem(kStylePopup);
  (void)dialog;
}

void FillItems(const DateFormat& f) {
  const int16_t radio = f.kind == kDateAsEntered ? kAsEntered : f.kind == kDateCustom ? kCustom : kStyle;
  AddRadioGroup(kAsEntered, kCustom, radio, false);
  // Kind 4 selects item 3. A kind that is not a numbered style falls back to item 1, so the popup
  // has a valid choice if the user turns to styles.
  SetPopupItemValue(kStylePopup, f.kind >= 2 && f.kind <= 6 ? int16_t(f.kind - 1) : 1);
  // The limit first: limiting an edit makes it again, without its text.
  LimitDialogItemText(CurrentDialog, kSeparator, 1);
  SetITextChar(kSeparator, uint8_t(f.separator & 0xFF));
  for (int16_t i = 0; i < 4; ++i) SetPopupItemValue(int16_t(kFirstComponent + i), PositionOfCode(f.components[i]));
  for (int16_t i = 0; i < 5; ++i) {
    Str255 t;
    // Separators are length-prefixed and hold at most 7 characters; the length is capped before
    // the copy, here and in ReadItems.
    t[0] = std::min<uint8_t>(f.separators[i][0], 7);
    std::memcpy(t + 1, f.separators[i] + 1, t[0]);
    SetEditItemMaxLength(int16_t(kFirstSeparator + i), 7);
    SetIText(int16_t(kFirstSeparator + i), t);
  }
  SetPopupItemValue(kDayLead, LeadItem(f.dayLead));
  SetPopupItemValue(kMonthLead, LeadItem(f.monthLead));
}

// Writes only what the chosen radio button covers, plus the separator and leads. The custom parts
// already in f survive while another button is chosen, so f must hold a valid format beforehand.
void ReadItems(DateFormat* f) {
  const int16_t radio = GetCheckedRadio(kAsEntered, kCustom, false);
  if (radio == kAsEntered) {
    f->kind = kDateAsEntered;
  } else if (radio == kStyle) {
    f->kind = uint8_t(std::clamp<int16_t>(GetPopupItemValue(kStylePopup), 1, kStyleCount) + 1);
  } else {
    f->kind = kDateCustom;
    for (int16_t i = 0; i < 5; ++i) {
      Str255 t;
      GetIText(int16_t(kFirstSeparator + i), t);
      f->separators[i][0] = std::min<uint8_t>(t[0], 7);
      std::memcpy(f->separators[i] + 1, t + 1, f->separators[i][0]);
    }
    Str255 order;
    ComponentOrder(order);
    for (int16_t i = 0; i < 4; ++i) {
      const int16_t position = GetPopupItemValue(int16_t(kFirstComponent + i));
      // No choice, or a separator line, leaves the component as it was.
      if (position >= 1 && position <= order[0] && order[position] != kSeparatorLine)
        f->components[i] = order[position];
    }
  }
  f->separator = GetITextFirstChar(kSeparator);
  // Item 1 gives 0 through the lower bound, item 3 gives 1 and item 4 gives 2.
  f->dayLead = uint8_t(std::max<int16_t>(0, int16_t(GetPopupItemValue(kDayLead) - 2)));
  f->monthLead = uint8_t(std::max<int16_t>(0, int16_t(GetPopupItemValue(kMonthLead) - 2)));
}

// A choice from a separator's list becomes the edit's text: "<None>" empty, "- " a dash.
void TakeSeparatorChoice(DialogPtr dialog, MenuHandle separators, int16_t item) {
  const int16_t chosen = GetPopupItemValue(item);
  if (chosen < 1 || !separators) return;
  Str255 text;
  GetItem(separators, chosen, text);
  if (chosen == 1) text[0] = 0;
  if (text[0] == 2 && text[1] == '-' && text[2] == ' ') text[0] = 1;
  // The popup only feeds the edit beside it, so its own value is cleared once the text has been
  // taken.
  SetPopupItemValue(item, 0);
  SetIText(item, text);
  SelIText(dialog, item, 0, 32767);
}

}  // namespace

// *date is written only on OK, and only OK returns true. *textChanged is set when the text format
// dialog is accepted, even if this dialog is then cancelled, and is never cleared, so the caller
// has to initialise it.
Boolean DateFormatDialog(FileRecord* file, DateFormat* date, TextFormat* text,
                         Boolean* textChanged) {
  if (!date || !text) return 0;
  SetFormatDialogTitle(file);
  DialogPtr dialog = GetNewDialog(kDateFormatDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  MenuHandle styles = ML_NewMenu(kStylesMenu, kPlaceholder);
  if (styles) {
    NameStyles(file, styles, *date);
    InstallPopupMenuItem(kStylePopup, 0, 1, styles, 0, false, true);
  }
  MenuHandle components = ComponentsMenu(file);
  MenuHandle separators = MenuOfList(kSeparatorsMenu, kSeparatorChoices, 12);
  MenuHandle leads = MenuOfList(kLeadsMenu, kLeadChoices, 4);
  for (int16_t item = kFirstComponent; item <= kLastComponent; ++item)
    if (components) InstallPopupMenuItem(item, 0, 0, components, 0, false, true);
  for (int16_t item = kFirstSeparator; item <= kLastSeparator; ++item)
    if (separators) InstallPopupMenuItem(item, 32767, 0, separators, 0, false, true);
  if (leads) {
    InstallPopupMenuItem(kDayLead, 0, 1, leads, 0, false, true);
    InstallPopupMenuItem(kMonthLead, 0, 1, leads, 0, false, true);
  }
  // The popups have to be installed before their values are set, and the radio group made here has
  // to exist before EnableItems reads it.
  FillItems(*date);
  EnableItems(dialog, false);
  InstallFormatSampleItem(dialog, kSample, file, kDateSample, nullptr);
  ShowDialog(dialog);

  // A working copy, so that the sample can follow the items without touching the caller's format.
  DateFormat work = *date;
  int16_t item = kCancel;
  for (;;) {
    // The sample's format is rebuilt on each round: the text format first, then the date at its
    // own offset, so the date being edited wins where both cover the same bytes.
    std::memcpy(gWorkFormat, text, sizeof *text);
    ReadItems(&work);
    std::memcpy(gWorkFormat + kStyleDateFormat, &work, sizeof work);
    DrawFormatSample(file, dialog, kSample, kDateSample, nullptr);
    ModalDialog(dialog, &item);
    if (item == kOK) {
      ReadItems(date);
      break;
    }
    if (item == kCancel) break;
    if (item == kTextButton) {
      if (TextFormatDialog(file, kDateSample, nullptr, nullptr, text, nullptr) && textChanged)
        *textChanged = 1;
      // The item calls used here take no dialog and act on the current one, so this dialog must be
      // made current again after the nested one.
      SetCurrentDialog(dialog);
    } else if (item >= kAsEntered && item <= kStylePopup) {
      EnableItems(dialog, true);
    } else if (item == kSeparator || item == kDayLead || item == kMonthLead) {
      // The style names contain the separator and lead characters, so a change to one of these
      // means naming the items afresh.
      DateFormat named = work;
      ReadItems(&named);
      if (styles) NameStyles(file, styles, named);
      if (GetFocusedItem() != kStylePopup) {
        EnableDItem(kStylePopup, false);
        EnableItems(dialog, false);
      }
    } else if (item >= kFirstSeparator && item <= kLastSeparator) {
      TakeSeparatorChoice(dialog, separators, item);
    }
  }
  // The sample item is given up while the dialog still exists. The menus go last, after the popups
  // that use them, and once each, since several popups share the same menu.
  ForgetFormatSampleItem(dialog);
  DisposeDialog(&dialog);
  for (MenuHandle m : {styles, components, separators, leads})
    if (m) M_DisposeMenu(m);
  return item == kOK;
}
