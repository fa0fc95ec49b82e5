// Time Format (dialog 5006): as entered or formatted with its components, separator, clock
// and texts; with a sample and the text format button.
#include <algorithm>
#include <cstring>

#include "display_formats.h"
#include "format_dialog_texts.h"
#include "format_dialog_title.h"
#include "text_format_dialogs.h"
#include "selection_format.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kTimeFormatDialog = 5006;
constexpr int16_t kOK = 1, kCancel = 2, kTextButton = 3;
constexpr int16_t kAsEntered = 4, kFormatted = 5, kComponents = 6, kSeparator = 8;
constexpr int16_t kTwentyFour = 9, kTwelve = 10, kTwentyFourText = 11, kTwentyFourPlace = 12;
constexpr int16_t kMorningText = 15, kEveningText = 16, kMorningPlace = 17;
constexpr int16_t kHourLead = 20, kMinuteLead = 21, kSample = 22;
constexpr int16_t kComponentsMenu = 43, kPlacesMenu = 30, kLeadsMenu = 12000;
constexpr int16_t kLeadChoices = 404;
constexpr uint16_t kComponentBits = kTimeHours | kTimeMinutes | kTimeSeconds;
// Pop-up 6's items and the component bits they stand for.
constexpr uint16_t kItemComponents[] = {7, 3, 6, 1, 2, 4};
const unsigned char kPlaceholder[] = "\x01x";
const unsigned char kLine[] = "\x01-";


// LeadItem and ReadItems count on the order of these four strings. Null when the menu can't be
// made, and the caller then leaves its two pop-ups out.
MenuHandle LeadsMenu() {
  MenuHandle menu = ML_NewMenu(kLeadsMenu, kPlaceholder);
  if (!menu) return nullptr;
  for (int16_t i = 1; i <= 4; ++i) {
    Str255 text;
    GetIndString(text, kLeadChoices, i);
    if (text[0] == 1 && text[1] == '-') {
      M_AppendMenu(menu, kLine);
      continue;
    }
    // The item is appended with a dummy text and then renamed, since AppendMenu reads characters
    // such as ; ( and / as commands while SetItem takes the text as it is.
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, CountMItems(menu), text);
  }
  return menu;
}

// Searches the first five table entries only; everything else is item 6. So a masked value of 5 or
// 0, which the table lacks, shows as item 6 and is read back by ReadItems as 4.
int16_t ComponentItem(uint16_t flags) {
  for (int16_t i = 0; i < 5; ++i)
    if ((flags & kComponentBits) == kItemComponents[i]) return int16_t(i + 1);
  return 6;
}
// The inverse is in ReadItems, which takes 2 from the item and stops at 0: item 3 gives 1, item 4
// gives 2, items 1 and 2 give 0. A change in the menu's order has to be made in both.
int16_t LeadItem(uint8_t lead) { return lead == kPadZero ? 3 : lead == kPadBlank ? 4 : 1; }

// Disables items 6 to 21 first and then turns on what the two radio groups allow, so with the
// as-entered choice the whole range stays off. clicked is the radio just hit, 0 for none: only a
// hit on a clock moves the selection to that clock's text.
void EnableItems(int16_t clicked) {
  const bool formatted = GetCheckedRadio(kAsEntered, kFormatted, false) == kFormatted;
  const bool twentyFour = GetCheckedRadio(kTwentyFour, kTwelve, false) == kTwentyFour;
  for (int16_t item = kComponents; item <= kMinuteLead; ++item) EnableDItem(item, false);
  if (formatted) {
    for (int16_t item = kComponents; item <= kTwelve; ++item) EnableDItem(item, true);
    for (int16_t item = 18; item <= kMinuteLead; ++item) EnableDItem(item, true);
    for (int16_t item = 13; item <= kMorningPlace; ++item) EnableDItem(item, !twentyFour);
    EnableDItem(kTwentyFourText, twentyFour);
    EnableDItem(kTwentyFourPlace, twentyFour);
  }
  if (clicked == kTwentyFour && twentyFour) SelIText(CurrentDialog, kTwentyFourText, 0, 32767);
  if (clicked == kTwelve && !twentyFour) SelIText(CurrentDialog, kMorningText, 0, 32767);
}

// Adds the radio groups as well as setting them, so it has to run once, before EnableItems or
// ReadItems asks which radio is checked.
void FillItems(const TimeFormat& f) {
  AddRadioGroup(kAsEntered, kFormatted, (f.flags & kTimeAsEntered) ? kAsEntered : kFormatted, false);
  AddRadioGroup(kTwentyFour, kTwelve, (f.flags & kTimeTwentyFourHour) ? kTwentyFour : kTwelve, false);
  SetPopupItemValue(kComponents, ComponentItem(f.flags));
  SetPopupItemValue(kTwentyFourPlace, (f.flags & kTimeSuffixFirst) ? 1 : 2);
  SetPopupItemValue(kMorningPlace, (f.flags & kTimeAmPmFirst) ? 1 : 2);
  SetPopupItemValue(kHourLead, LeadItem(f.hourLead));
  SetPopupItemValue(kMinuteLead, LeadItem(f.minuteLead));
  LimitDialogItemText(CurrentDialog, kSeparator, 1);
  SetITextChar(kSeparator, uint8_t(f.separator & 0xFF));
  SetLimitedItemText(kMorningText, f.morningText, 7);
  SetLimitedItemText(kEveningText, f.eveningText, 7);
  SetLimitedItemText(kTwentyFourText, f.twentyFourText, 9);
}

void ReadItems(TimeFormat* f) {
  const int16_t components = GetPopupItemValue(kComponents);
  // A value outside 1 to 6 becomes 4 rather than an index beyond the table.
  uint16_t flags = components >= 1 && components <= 6 ? kItemComponents[components - 1] : 4;
  if (GetCheckedRadio(kAsEntered, kFormatted, false) == kAsEntered) flags |= kTimeAsEntered;
  if (GetCheckedRadio(kTwentyFour, kTwelve, false) == kTwentyFour) flags |= kTimeTwentyFourHour;
  if (GetPopupItemValue(kTwentyFourPlace) == 1) flags |= kTimeSuffixFirst;
  if (GetPopupItemValue(kMorningPlace) == 1) flags |= kTimeAmPmFirst;
  f->flags = flags;
  f->hourLead = uint8_t(std::max<int16_t>(0, int16_t(GetPopupItemValue(kHourLead) - 2)));
  f->minuteLead = uint8_t(std::max<int16_t>(0, int16_t(GetPopupItemValue(kMinuteLead) - 2)));
  f->separator = GetITextFirstChar(kSeparator);
  GetLimitedItemText(kMorningText, f->morningText, 7);
  GetLimitedItemText(kEveningText, f->eveningText, 7);
  GetLimitedItemText(kTwentyFourText, f->twentyFourText, 9);
}

}  // namespace

// Returns 1 only for OK, and only then is *time written. *textChanged is set but never cleared, so
// the caller has to start it at 0.
Boolean TimeFormatDialog(FileRecord* file, TimeFormat* time, TextFormat* text,
                         Boolean* textChanged) {
  if (!time || !text) return 0;
  SetFormatDialogTitle(file);
  DialogPtr dialog = GetNewDialog(kTimeFormatDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  MenuHandle components = ML_GetMenu(kComponentsMenu);
  MenuHandle places = ML_GetMenu(kPlacesMenu);
  MenuHandle leads = LeadsMenu();
  if (components) InstallPopupMenuItem(kComponents, 0, 1, components, 0, false, true);
  if (places) {
    InstallPopupMenuItem(kTwentyFourPlace, 0, 1, places, 0, false, true);
    InstallPopupMenuItem(kMorningPlace, 0, 1, places, 0, false, true);
  }
  if (leads) {
    InstallPopupMenuItem(kHourLead, 0, 1, leads, 0, false, true);
    InstallPopupMenuItem(kMinuteLead, 0, 1, leads, 0, false, true);
  }
  FillItems(*time);
  EnableItems(0);
  InstallFormatSampleItem(dialog, kSample, file, kTimeSample, nullptr);
  ShowDialog(dialog);

  // A copy, so that the sample can follow the items while *time waits for OK, and fields ReadItems
  // doesn't set keep their values.
  TimeFormat work = *time;
  int16_t item = kCancel;
  for (;;) {
    // The shared style buffer is rebuilt on every pass, the text format first and the pending time
    // format over its own place, so the sample shows both after a change.
    std::memcpy(gWorkFormat, text, sizeof *text);
    ReadItems(&work);
    std::memcpy(gWorkFormat + kStyleTimeFormat, &work, sizeof work);
    DrawFormatSample(file, dialog, kSample, kTimeSample, nullptr);
    ModalDialog(dialog, &item);
    if (item == kOK) {
      ReadItems(time);
      break;
    }
    if (item == kCancel) break;
    if (item == kTextButton) {
      if (TextFormatDialog(file, kTimeSample, nullptr, nullptr, text, nullptr) && textChanged)
        *textChanged = 1;
      // The item calls take no dialog and work on the current one, which the nested dialog may
      // have replaced.
      SetCurrentDialog(dialog);
    } else if (item == kAsEntered || item == kFormatted || item == kTwentyFour || item == kTwelve) {
      EnableItems(item);
    }
  }
  ForgetFormatSampleItem(dialog);
  DisposeDialog(&dialog);
  // places and leads each serve two pop-ups but are disposed once, after the dialog that used
  // them.
  for (MenuHandle m : {components, places, leads})
    if (m) M_DisposeMenu(m);
  return item == kOK;
}
