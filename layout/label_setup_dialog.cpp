/*
 * Runs the dialog that fills a label record either from a chosen sheet or from typed measurements,
 * and works out how many text lines a label holds. The radio pair decides which set of items is
 * enabled and which path OK takes: the sheet path looks up a table entry, the custom path goes
 * through CustomLabelSpec and may keep the dialog open. Lengths are in points at 72 to the inch,
 * for the paper shown to the user as well as for the results.
 */
#include "label_setup_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "content_areas.h"
#include "dialogs.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "intl_formats.h"
#include "number_utils.h"
#include "tb_fonts.h"
#include "tb_menus.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kFirstCustomItem = 3, kLastCustomItem = 9;
constexpr int16_t kLabelNamesMenu = 69;
constexpr int16_t kNoSeparators = 32767;
constexpr int16_t kUnevenRows = 3413;
constexpr int16_t kStoredResolution = 72;  // dots per inch of the stored page setup
constexpr int16_t kApplicationFont = 1, kLineCountSize = 9;
const unsigned char kPlaceholder[] = "\x01x";

// A length in points shown in the unit: 3 decimals in inches, 2 in centimetres, with the
// international separator.
void ShownLength(int32_t points, Boolean metric, char decimal, Str255 text) {
  // Example: 612 points are 8.5 inches, shown as 8.500, or 21.59 in centimetres.
  double value = double(points) / kStoredResolution;
  if (metric) value *= 2.54;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, metric ? "%.2f" : "%.3f", value);
  for (char* c = buffer; *c; ++c)
    if (*c == '.') *c = decimal;
  text[0] = uint8_t(std::strlen(buffer));
  std::memcpy(text + 1, buffer, text[0]);
}

// The two choices exclude each other: the custom items are enabled exactly when the sheet pop-up
// is not.
void EnableCustom(bool custom) {
  for (int16_t item = kFirstCustomItem; item <= kLastCustomItem; ++item) EnableDItem(item, custom);
  EnableDItem(kLabelSheets, !custom);
}

MenuHandle LabelNamesMenu() {
  const unsigned char none[1] = {0};
  MenuHandle menu = ML_NewMenu(kLabelNamesMenu, none);
  if (menu == nullptr) return nullptr;
  Str255 name;
  // Names are added in table order from 1 without gaps, so a pop-up value can be passed to
  // LabelSheetForName as it is. The first missing name ends the menu.
  for (int16_t item = 1; item <= kLabelNameCount && LabelSheetName(item, name); ++item) {
    // Appending text to a menu treats some characters as item markup, while SetItem takes them
    // literally. So a placeholder is added first and then renamed.
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, CountMItems(menu), name);
  }
  return menu;
}

}  // namespace

// The results count only when this returns true: a refused custom entry has already written to
// them, and the user may still cancel.
Boolean LabelSetupDialog(LabelLayoutSpec* spec, int16_t* across, int16_t* width) {
  FileRecord* file = CurrentFile;
  // Without a current file the paper is 612 by 792 points, which is 8.5 by 11 inches.
  const Rect paper = file != nullptr ? ContentStateOf(file)->paperRect : Rect{0, 0, 612, 792};
  const Boolean metric = MetricMeasures();
  const char decimal = char(LocaleDecimalSeparator());
  Str255 paperWidth, paperHeight;
  ShownLength(paper.right - paper.left, metric, decimal, paperWidth);
  ShownLength(paper.bottom - paper.top, metric, decimal, paperHeight);
  ParamText(paperWidth, paperHeight, nullptr, nullptr);
  DialogPtr dialog = GetNewDialog(kLabelSetupDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return false;
  }
  MenuHandle names = LabelNamesMenu();
  if (names != nullptr) InstallPopupMenuItem(kLabelSheets, kNoSeparators, 1, names, 0, false, true);
  AddRadioGroup(kLabelFromSheet, kLabelCustom, kLabelFromSheet, false);
  EnableCustom(false);
  SetItemLong(kLabelAcross, 1);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancel) break;
    if (item == kLabelFromSheet || item == kLabelCustom) {
      CheckRadioInGroup(kLabelFromSheet, kLabelCustom, item, false);
      EnableCustom(item == kLabelCustom);
      if (item == kLabelCustom) {
        // The sheet's labels across to start from.
        LabelSheetEntry entry{};
        if (LabelSheetForName(GetPopupItemValue(kLabelSheets), &entry))
          SetItemLong(kLabelAcross, std::clamp<int32_t>(entry.across, 1, 99));
        FocusDItem(kLabelAcross);
      }
      continue;
    }
    // Other items need no action here; their values are read when OK is pressed.
    if (item != kOK) continue;
    if (GetCheckedRadio(kLabelFromSheet, kLabelCustom, false) == kLabelCustom) {
      *across = int16_t(std::clamp<int32_t>(GetItemLong(kLabelAcross), 1, 99));
      Str255 w, h;
      GetIText(kLabelWidthItem, w);
      GetIText(kLabelHeightItem, h);
      const int16_t error = CustomLabelSpec(*across, w, h, metric, decimal, paper, kStoredResolution,
                                            kStoredResolution, spec, width);
      // Uneven rows are a question, not a refusal. A yes keeps the spec already filled in, a no
      // returns to the dialog, and any other error is shown and keeps it open.
      if (error == kUnevenRows) {
        if (!ConfirmAction(kUnevenRows)) continue;
      } else if (error != 0) {
        ShowErrorAlert(error);
        continue;
      }
      break;
    }
    LabelSheetEntry entry{};
    // A name without a table entry leaves the dialog open.
    if (!LabelSheetForName(GetPopupItemValue(kLabelSheets), &entry)) continue;
    LabelSpecFromSheet(entry, paper, kStoredResolution, kStoredResolution, spec, across, width);
    break;
  }
  // The dialog goes first because its pop-up item uses the menu; the menu then leaves the menu
  // list before it is disposed.
  DisposeDialog(&dialog);
  if (names != nullptr) {
    ML_DeleteMenu(kLabelNamesMenu);
    M_DisposeMenu(names);
  }
  return item == kOK;
}

int16_t LabelLineCount(const LabelLayoutSpec& spec) {
  int16_t ascent = 0, descent = 0, leading = 0;
  int16_t widths[256];
  // Only the three heights matter; the widths array is there because the call fills it.
  ML_GetFontMeasures(kApplicationFont, kLineCountSize, 0, &ascent, &descent, &leading, widths);
  return LabelLinesOnLabel(spec, int16_t(ascent + descent + leading));
}
