// Number Format (dialog 5025): how a number is shown, with a sample and the text format
// button.
#include <algorithm>
#include <cstring>

#include "display_formats.h"
#include "format_dialog_texts.h"
#include "format_dialog_title.h"
#include "text_format_dialogs.h"
#include "format_swatches.h"
#include "selection_format.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// Runs a modal dialog that edits a NumberFormat and, through a nested dialog, a TextFormat.
// FillItems puts the format into the dialog items; each pass of the event loop then reads them
// back with ReadItems into a working copy, places that in gWorkFormat beside the text format and
// redraws the sample. EnableItems and MoveFocus run after a click on an item that governs others,
// in that order. The caller's number format is written only when the loop ends with OK.
constexpr int16_t kNumberFormatDialog = 5025;
constexpr int16_t kOK = 1, kCancel = 2, kTextButton = 3;
constexpr int16_t kAsEntered = 4, kBoolean = 5, kDecimal = 6;
constexpr int16_t kTrueText = 9, kFalseText = 10, kFixedDigits = 11, kDigits = 12;
constexpr int16_t kNotation = 13, kNotationPopup = 14, kCurrency = 15, kZeroEmpty = 16;
constexpr int16_t kDecimalSeparator = 18, kThousands = 19, kThousandsSeparator = 20;
constexpr int16_t kNegativePopup = 22, kNegativeColour = 23, kColourSwatch = 24;
constexpr int16_t kSample = 27, kCurrencyLabel = 39, kSwatchSample = 40;
constexpr int16_t kNotationMenu = 32, kNegativeMenu = 13000;
constexpr int16_t kPercentItem = 1, kCurrencyBeforeItem = 2;
constexpr int16_t kNumberSamples = 401;
constexpr int16_t kNegativeStyles = 5;




// Pop-up values 2 and 3 are the two currency notations and 1 is percent, so the currency text
// matters only for 2 and 3.
bool Currency() {
  const int16_t notation = GetPopupItemValue(kNotationPopup);
  return notation == 2 || notation == 3;
}

// Switches items 7 to 24 and the currency label off first, then turns on what the current radio
// and checkboxes allow. The result depends only on the items' present state, so it can be called
// after any change. As Entered leaves the whole range off.
void EnableItems() {
  const int16_t radio = GetCheckedRadio(kAsEntered, kDecimal, false);
  for (int16_t item = 7; item <= kColourSwatch; ++item) EnableDItem(item, false);
  EnableDItem(kCurrencyLabel, false);
  if (radio == kBoolean)
    for (int16_t item = 7; item <= kFalseText; ++item) EnableDItem(item, true);
  if (radio != kDecimal) return;
  // Enables the whole decimal block except the notation pop-up; the lines below then switch off
  // again the items whose checkbox is clear.
  for (int16_t item = kFixedDigits; item <= kColourSwatch; ++item)
    if (item != kNotationPopup) EnableDItem(item, true);
  const bool notation = IsItemChecked(kNotation);
  EnableDItem(kNotationPopup, notation);
  EnableDItem(kCurrencyLabel, notation && Currency());
  EnableDItem(kCurrency, notation && Currency());
  EnableDItem(kThousandsSeparator, IsItemChecked(kThousands));
  EnableDItem(kDigits, IsItemChecked(kFixedDigits));
  EnableDItem(kColourSwatch, IsItemChecked(kNegativeColour));
}

// The option just clicked has first claim on the focus. Otherwise the first active one wins, in
// the order digits, currency, thousands separator, with the decimal separator as the fallback:
// clearing Thousands while Fixed Digits is checked lands in the digits item. Must follow
// EnableItems, so that the edit chosen here is already enabled.
void MoveFocus(DialogPtr dialog, int16_t clicked) {
  if (GetCheckedRadio(kAsEntered, kDecimal, false) != kDecimal) return;
  const bool currency = IsItemChecked(kNotation) && Currency();
  int16_t focus;
  if (clicked == kFixedDigits && IsItemChecked(kFixedDigits))
    focus = kDigits;
  else if ((clicked == kNotation || clicked == kNotationPopup) && currency)
    focus = kCurrency;
  else if (clicked == kThousands && IsItemChecked(kThousands))
    focus = kThousandsSeparator;
  else if (IsItemChecked(kFixedDigits))
    focus = kDigits;
  else if (currency)
    focus = kCurrency;
  else if (IsItemChecked(kThousands))
    focus = kThousandsSeparator;
  else
    focus = kDecimalSeparator;
  SelIText(dialog, focus, 0, 32767);
  // Comes after SelIText so that the pop-up, not the edit selected above, ends up with the focus.
  if (clicked == kNotation && IsItemChecked(kNotation)) FocusDItem(kNotationPopup);
}

void FillItems(const NumberFormat& f) {
  // If both flags are set, As Entered wins over Boolean.
  const int16_t radio = (f.flags & kNumberAsEntered) ? kAsEntered
                        : (f.flags & kNumberBoolean) ? kBoolean
                                                     : kDecimal;
  AddRadioGroup(kAsEntered, kDecimal, radio, false);
  // With neither flag set the pop-up shows 3, and ReadItems sets no flag for 3, so that notation
  // survives a round trip.
  SetPopupItemValue(kNotationPopup, (f.flags & kNumberPercent)         ? kPercentItem
                                    : (f.flags & kNumberCurrencyFirst) ? kCurrencyBeforeItem
                                                                       : 3);
  // Limits first: limiting an edit makes it again, without its text.
  LimitDialogItemText(CurrentDialog, kDecimalSeparator, 1);
  LimitDialogItemText(CurrentDialog, kThousandsSeparator, 1);
  SetLimitedItemText(kTrueText, f.trueText, 7);
  SetLimitedItemText(kFalseText, f.falseText, 7);
  SetItemChecked(kFixedDigits, f.flags & kNumberFixedDecimals);
  SetEditItemLongRange(kDigits, std::clamp<int32_t>(f.digits, -99, 99), -99, 99);
  SetItemChecked(kNotation, f.flags & kNumberNotation);
  SetLimitedItemText(kCurrency, f.currency, 5);
  SetItemChecked(kZeroEmpty, f.flags & kNumberBlankWhenZero);
  SetITextChar(kDecimalSeparator, uint8_t(f.decimal & 0xFF));
  SetItemChecked(kThousands, f.flags & kNumberThousands);
  SetITextChar(kThousandsSeparator, uint8_t(f.thousands & 0xFF));
  // Styles count from 0 and pop-up items from 1: style 4 is item 5. ReadItems subtracts the 1
  // again.
  SetPopupItemValue(kNegativePopup, int16_t(f.negativeStyle + 1));
  SetItemChecked(kNegativeColour, f.flags & kNumberNegativeColour);
}

// Every option is read, whichever radio is on; only the radio decides what is used.
void ReadItems(const ObjectFillFormat& colour, NumberFormat* f) {
  const int16_t radio = GetCheckedRadio(kAsEntered, kDecimal, false);
  // The flags are built from zero, not merged into the old ones, so a bit without an item in this
  // dialog is not carried over.
  uint16_t flags = radio == kAsEntered ? kNumberAsEntered : radio == kBoolean ? kNumberBoolean : 0;
  if (IsItemChecked(kThousands)) flags |= kNumberThousands;
  if (IsItemChecked(kFixedDigits)) flags |= kNumberFixedDecimals;
  if (IsItemChecked(kNotation)) flags |= kNumberNotation;
  if (IsItemChecked(kNegativeColour)) flags |= kNumberNegativeColour;
  if (IsItemChecked(kZeroEmpty)) flags |= kNumberBlankWhenZero;
  const int16_t notation = GetPopupItemValue(kNotationPopup);
  if (notation == kPercentItem) flags |= kNumberPercent;
  if (notation == kCurrencyBeforeItem) flags |= kNumberCurrencyFirst;
  f->flags = flags;
  f->digits = int16_t(std::clamp<int32_t>(GetItemLong(kDigits), -99, 99));
  GetLimitedItemText(kTrueText, f->trueText, 7);
  GetLimitedItemText(kFalseText, f->falseText, 7);
  GetLimitedItemText(kCurrency, f->currency, 5);
  f->decimal = GetITextFirstChar(kDecimalSeparator);
  f->thousands = GetITextFirstChar(kThousandsSeparator);
  const int16_t negative = GetPopupItemValue(kNegativePopup);
  // A pop-up value outside 1 to 5 leaves the previous style in place.
  if (negative >= 1 && negative <= kNegativeStyles) f->negativeStyle = uint8_t(negative - 1);
  f->negativeColour = ColourValueOf(colour.color);
}

}  // namespace

// Builds a menu of five items, each the same sample number formatted in one negative style, so
// that item n shows style n - 1. The caller disposes of the menu; nullptr when it can't be made.
MenuHandle NewNegativeStylesMenu(FileRecord* file) {
  const unsigned char title[] = "\x01x";
  MenuHandle menu = ML_NewMenu(kNegativeMenu, title);
  if (!menu) return nullptr;
  for (int16_t style = 0; style < kNegativeStyles; ++style) {
    Str255 text;
    // Fetched again for each style, because FormatNumberText gets this same buffer and the menu
    // text is then taken from it.
    GetIndString(text, kNumberSamples, 1);
    NumberFormat format{};
    format.negativeStyle = uint8_t(style);
    FormatNumberText(file, file, text, &format, 0);
    // The Menu Manager takes an item text that starts with a hyphen for a dividing line, so a
    // space goes in front: "-5" of length 2 becomes " -5" of length 3. A text of length 255 is
    // left alone, as the shift would run past the Str255.
    if (text[0] > 0 && text[1] == '-' && text[0] < 255) {
      std::memmove(text + 2, text + 1, text[0]);
      text[1] = ' ';
      ++text[0];
    }
    // M_AppendMenu adds a placeholder and SetItem then sets the real text, because appending
    // treats characters such as "(" and ";" as formatting codes while SetItem takes them
    // literally.
    M_AppendMenu(menu, title);
    SetItem(menu, CountMItems(menu), text);
  }
  return menu;
}

// Returns 1 for OK, and 0 for Cancel, a null format or a dialog that can't be set up. textChanged
// is only ever set to 1 here, so the caller has to clear it first.
Boolean NumberFormatDialog(FileRecord* file, NumberFormat* number, TextFormat* text,
                           Boolean* textChanged) {
  if (!number || !text) return 0;
  SetFormatDialogTitle(file);
  DialogPtr dialog = GetNewDialog(kNumberFormatDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  MenuHandle notations = ML_GetMenu(kNotationMenu);
  if (notations) InstallPopupMenuItem(kNotationPopup, 0, 3, notations, 0, false, true);
  MenuHandle negatives = NewNegativeStylesMenu(file);
  if (negatives) InstallPopupMenuItem(kNegativePopup, 0, 1, negatives, 0, false, true);
  // Comes after both pop-ups are installed, since it sets their values.
  FillItems(*number);
  // The negative colour is a solid fill of the swatch.
  ObjectFillFormat colour{kSolidPattern, ColourRefOf(number->negativeColour)};
  FormatSwatchSet* swatches =
      NewFormatSwatches(dialog, kColourSwatch, 0, 0, kSwatchSample, &colour, nullptr);
  if (swatches) ShowFormatInSwatches(dialog, swatches, kSwatchFill);
  EnableItems();
  InstallFormatSampleItem(dialog, kSample, file, kNumberSample, nullptr);
  ShowDialog(dialog);

  NumberFormat work = *number;
  int16_t item = kCancel;
  for (;;) {
    // Rebuilt on each pass so that the sample follows the last event, including a change made in
    // the nested text dialog. The text format lies at the front and the number format at
    // kStyleNumberFormat.
    std::memcpy(gWorkFormat, text, sizeof *text);
    ReadItems(colour, &work);
    std::memcpy(gWorkFormat + kStyleNumberFormat, &work, sizeof work);
    DrawFormatSample(file, dialog, kSample, kNumberSample, nullptr);
    ModalDialog(dialog, &item);
    if (item == kOK) {
      // Reads the items once more, because work was filled before this ModalDialog call.
      ReadItems(colour, number);
      break;
    }
    if (item == kCancel) break;
    switch (item) {
      case kTextButton:
        // The Text Format dialog shows this dialog's sample in the text format it edits.
        if (TextFormatDialog(file, kNumberSample, nullptr, nullptr, text, nullptr) && textChanged)
          *textChanged = 1;
        // The item helpers take no dialog argument, so this dialog has to be current again before
        // the next pass calls ReadItems.
        SetCurrentDialog(dialog);
        break;
      case kColourSwatch:
        TrackFormatSwatch(dialog, swatches, kSwatchFill, kColourSwatch);
        break;
      case kAsEntered:
      case kBoolean:
      case kDecimal:
      case kFixedDigits:
      case kNotation:
      case kNotationPopup:
      case kThousands:
      case kNegativeColour:
        EnableItems();
        MoveFocus(dialog, item);
        break;
      default:
        break;
    }
  }
  DisposeFormatSwatches(swatches);
  ForgetFormatSampleItem(dialog);
  DisposeDialog(&dialog);
  // The menus go after the dialog whose pop-up items use them.
  if (notations) M_DisposeMenu(notations);
  if (negatives) M_DisposeMenu(negatives);
  return item == kOK;
}
