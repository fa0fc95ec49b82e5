/*
 * Runs three modal dialogs of Layout mode. Each fills its items from the window or the selection,
 * loops on ModalDialog until OK or Cancel, and on OK reads the items back before the dialog is
 * disposed of. The alignment and object options then reach the objects through ApplyToSelection,
 * while the ruler settings stay in the window state and cause a redraw only if the ruler unit
 * changed. Cancel leaves the window's settings and the selection summary as they were.
 */
#include "object_option_dialogs.h"

#include <algorithm>
#include <cmath>

#include "alignment_preview.h"
#include "apply_to_selection.h"
#include "controls_3d.h"
#include "dialogs.h"
#include "document_windows.h"
#include "field_editing.h"
#include "layout_commands.h"
#include "layout_units.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "tb_menus.h"
#include "tb_numbers.h"
#include "tb_ports.h"
#include "tb_winui.h"
#include "window_content.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kAlignmentChoices = 5;
constexpr int16_t kDialogFaceColour = 15;  // the system's colour of dialog faces
const Pattern kGrayPattern = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
const Pattern kWhitePattern = {0, 0, 0, 0, 0, 0, 0, 0};

// Bits of the option word read from SummariseSelection and written to
// gSelectionSummary.optionFlags. kLockedBit has no item in the dialog and is carried over
// unchanged.
constexpr uint16_t kSlideUpBit = 0x0010, kSlideLeftBit = 0x0020, kShrinkPartBit = 0x0040,
                   kNotPrintedBit = 0x0200, kDirectlyAboveBit = 0x8000, kLockedBit = 0x0002;
constexpr int16_t kFirstPictureItem = 10;
constexpr int16_t kPictures[3] = {2735, 2733, 2734};

constexpr int16_t kGridSpacingMax = 216;
constexpr int16_t kGridDecimals = 3;

// The checked radio of a group as a mode; none checked reads as none.
uint8_t Choice(int16_t first) {
  // The radios of a group have consecutive item numbers, so the distance from the first is the
  // mode: with first 8, item 11 is mode 3.
  const int16_t checked = GetCheckedRadio(first, int16_t(first + kAlignmentChoices - 1), false);
  return checked >= first && checked < first + kAlignmentChoices ? uint8_t(checked - first) : 0;
}

// The preview: a sunken area, the guide lines of the choices, the three samples moved.
void DrawAlignmentPreview(DialogPtr dialog, int16_t item) {
  Rect bounds{};
  // The call with true is matched by the one with false at the end of the function; a null port
  // returns without it.
  GrafPort* port = FocusUserItemPort(dialog, item, &bounds, true);
  if (port == nullptr) return;
  RGBColor face{};
  ML_GetSystemColor(kDialogFaceColour, &face);
  WinUiFillRectColor(port, &bounds, &face);
  DrawBevelFrame(&bounds, true);
  Rect area{int16_t(bounds.left + 8 + 1), int16_t(bounds.top + 6 + 1), int16_t(bounds.right - 8 - 1),
            int16_t(bounds.bottom - 6 - 1)};
  // The modes come from the radios rather than from the window, so the preview follows clicks that
  // have not been confirmed yet.
  const uint8_t horizontal = Choice(kFirstHorizontalAlignment), vertical = Choice(kFirstVerticalAlignment);
  ML_PenNormal(port);
  ML_PenPat(port, kGrayPattern);
  auto vline = [&](int16_t h) {
    ML_MoveTo(port, h, area.top);
    ML_LineTo(port, h, area.bottom);
  };
  auto hline = [&](int16_t v) {
    ML_MoveTo(port, area.left, v);
    ML_LineTo(port, area.right, v);
  };
  const int16_t midH = int16_t(area.left + (area.right - area.left) / 2);
  const int16_t midV = int16_t(area.top + (area.bottom - area.top) / 2);
  // Mode 1 draws the guide at the left or top edge, 2 at the middle, 3 at the right or bottom, and
  // 4 at both edges; mode 0 draws none.
  if (horizontal == 1 || horizontal == 4) vline(area.left);
  if (horizontal == 2) vline(midH);
  if (horizontal == 3 || horizontal == 4) vline(area.right);
  if (vertical == 1 || vertical == 4) hline(area.top);
  if (vertical == 2) hline(midV);
  if (vertical == 3 || vertical == 4) hline(area.bottom);
  // The gray pattern of the guides must be reset here, or the sample frames would be drawn with
  // it.
  ML_PenNormal(port);
  Rect samples[3];
  AlignmentPreviewRects(&area, horizontal, vertical, samples);
  for (const Rect& r : samples) {
    // Filling before framing hides the guides behind a sample, so the samples appear to lie on
    // top.
    ML_FillRect(port, &r, kWhitePattern);
    ML_FrameRect(port, &r);
  }
  FocusUserItemPort(dialog, item, &bounds, false);
}

// Shrinking the part and the two radios depend on slide up alone. Turning it off also resets them,
// so that OK can't store their bits without the slide up bit.
void EnableSlidingOptions() {
  const bool slides = IsItemChecked(kSlideUpItem);
  EnableDItem(kShrinkPartItem, slides);
  EnableDItem(kAllAboveItem, slides);
  EnableDItem(kDirectlyAboveItem, slides);
  if (!slides) {
    SetItemChecked(kShrinkPartItem, false);
    CheckRadioInGroup(kAllAboveItem, kDirectlyAboveItem, kAllAboveItem, false);
  }
}

// The three limits are one length at 72 pixels to the inch: 3 inches are 7.62 centimetres or 216
// pixels.
double GridMaximum(uint8_t unit) {
  switch (unit) {
    case kUnitInches: return 3.0;
    case kUnitCentimetres: return 7.62;
    default: return kGridSpacingMax;
  }
}

// 16.16 fixed point: 1.5 becomes 98304, and the nearest 1/65536 is taken.
Fixed ToFixed(double value) { return Fixed(std::lround(value * 65536.0)); }
double FromFixed(Fixed value) { return double(value) / 65536.0; }

uint8_t PopupUnit(int16_t item) {
  // Pop-up items count from 1 and units from 0. The clamp turns a value of 0 into the first unit
  // rather than letting -1 wrap to 255.
  return uint8_t(std::clamp<int16_t>(int16_t(GetPopupItemValue(item) - 1), 0, kUnitPixels));
}

}  // namespace

void DoSetAlignment(FileRecord* file) {
  // The right to modify is checked first, so a refusal leaves the field editor active.
  if (!CanModifyLayout(file) || !DeactivateFieldEditor(file, 1)) return;
  DocumentWindowState* window = WindowStateOf(file);
  if (window == nullptr) return;
  // The stored modes are capped at 4 so that the initial radio stays inside its group of five.
  const uint8_t horizontal = std::min<uint8_t>(window->alignFirst, 4);
  const uint8_t vertical = std::min<uint8_t>(window->alignSecond, 4);
  DialogPtr dialog = GetNewDialog(kSetAlignmentDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return;
  }
  const int16_t lastVertical = kFirstVerticalAlignment + kAlignmentChoices - 1;
  const int16_t lastHorizontal = kFirstHorizontalAlignment + kAlignmentChoices - 1;
  AddRadioGroup(kFirstVerticalAlignment, lastVertical, int16_t(kFirstVerticalAlignment + vertical), false);
  AddRadioGroup(kFirstHorizontalAlignment, lastHorizontal, int16_t(kFirstHorizontalAlignment + horizontal),
                false);
  // The preview's port and drawing procedure are set up before the dialog is shown, so they are in
  // place for its first drawing.
  InstallUserItemPort(kAlignmentPreview);
  SetUserItemProc(dialog, kAlignmentPreview, DrawAlignmentPreview);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK || item == kCancel) break;
    if (item >= kFirstVerticalAlignment && item <= lastVertical)
      CheckRadioInGroup(kFirstVerticalAlignment, lastVertical, item, false);
    else if (item >= kFirstHorizontalAlignment && item <= lastHorizontal)
      CheckRadioInGroup(kFirstHorizontalAlignment, lastHorizontal, item, false);
    else
      continue;
    RedrawDItem(dialog, kAlignmentPreview, true);
  }
  // The choices must be read while the dialog still exists. ApplyToSelection is given only the
  // file and the attribute, so they are stored in the window before it is called.
  if (item == kOK) {
    window->alignFirst = Choice(kFirstHorizontalAlignment);
    window->alignSecond = Choice(kFirstVerticalAlignment);
  }
  DisposeDialog(&dialog);
  if (item == kOK) ApplyToSelection(file, kAlignAttribute, 1);
}

void DoObjectOptions(FileRecord* file) {
  uint16_t options = 0, types = 0;
  SummariseSelection(file, &options, &types);
  DialogPtr dialog = GetNewDialog(kObjectOptionsDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return;
  }
  SetItemChecked(kSlideUpItem, (options & kSlideUpBit) != 0);
  SetItemChecked(kSlideLeftItem, (options & kSlideLeftBit) != 0);
  SetItemChecked(kNotPrintedItem, (options & kNotPrintedBit) != 0);
  SetItemChecked(kShrinkPartItem, (options & kShrinkPartBit) != 0);
  AddRadioGroup(kAllAboveItem, kDirectlyAboveItem,
                (options & kDirectlyAboveBit) ? kDirectlyAboveItem : kAllAboveItem, false);
  for (int16_t i = 0; i < 3; ++i) SetBitmapItem(int16_t(kFirstPictureItem + i), kPictures[i]);
  // This has to follow the filling of the items: it reads slide up and may clear what was just set
  // below it.
  EnableSlidingOptions();
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK || item == kCancel) break;
    // A check box's click has already turned it over in the dialog manager.
    if (item == kAllAboveItem || item == kDirectlyAboveItem)
      CheckRadioInGroup(kAllAboveItem, kDirectlyAboveItem, item, false);
    if (item == kSlideUpItem || item == kSlideLeftItem || item == kNotPrintedItem) EnableSlidingOptions();
  }
  // Starting from zero lets an unchecked item clear its bit.
  uint16_t chosen = 0;
  if (item == kOK) {
    if (IsItemChecked(kSlideUpItem)) chosen |= kSlideUpBit;
    if (IsItemChecked(kSlideLeftItem)) chosen |= kSlideLeftBit;
    if (IsItemChecked(kNotPrintedItem)) chosen |= kNotPrintedBit;
    if (IsItemChecked(kShrinkPartItem)) chosen |= kShrinkPartBit;
    if (GetCheckedRadio(kAllAboveItem, kDirectlyAboveItem, false) == kDirectlyAboveItem)
      chosen |= kDirectlyAboveBit;
  }
  DisposeDialog(&dialog);
  if (item != kOK) return;
  // Only the locked bit survives from the old word. With options 0x0012, unchecking slide up and
  // checking slide left gives chosen 0x0020 and a stored word of 0x0022.
  gSelectionSummary.optionFlags = uint16_t((options & kLockedBit) | chosen);
  ApplyToSelection(file, kObjectOptionsAttribute, 1);
}

void RulerSettingsDialog(FileRecord* file) {
  DocumentWindowState* window = WindowStateOf(file);
  if (window == nullptr) return;
  // One menu serves both pop-ups, so it is released once, after the dialog that uses it.
  MenuHandle units = ML_GetMenu(kUnitsMenu);
  DialogPtr dialog = GetNewDialog(kRulerSettingsDialog, 0);
  // Either of the two may exist when the other failed, so each is tested before it is released.
  if (units == nullptr || dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    if (units != nullptr) M_DisposeMenu(units);
    return;
  }
  uint8_t gridUnit = std::min<uint8_t>(window->gridUnit, kUnitPixels);
  const uint8_t rulerUnit = std::min<uint8_t>(window->sizeUnit, kUnitPixels);
  // The added 1 turns a unit into a pop-up item number; PopupUnit takes it off again.
  InstallPopupMenuItem(kRulerUnitItem, 0, int16_t(rulerUnit + 1), units, 0, false, true);
  InstallPopupMenuItem(kGridUnitItem, 0, int16_t(gridUnit + 1), units, 0, false, true);
  // The window keeps the spacing in whole pixels, whatever unit it is shown in.
  const double spacing = FromFixed(PixelsToUnit(file, Long2Fix(window->gridSpacing), gridUnit, false));
  SetEditItemRealRange(kGridSpacingItem, spacing, 0, GridMaximum(gridUnit), kGridDecimals);
  SelIText(dialog, kGridSpacingItem, 0, 32767);
  ShowDialog(dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK || item == kCancel) break;
    // A new ruler unit needs no work here; it is read once, after OK.
    if (item != kGridUnitItem) continue;
    const uint8_t unit = PopupUnit(kGridUnitItem);
    if (unit == gridUnit) continue;
    // The spacing shown in the new unit, through pixels.
    const Fixed pixels = UnitToPixels(file, ToFixed(GetItemReal(kGridSpacingItem)), gridUnit, false);
    // A negative pixel value is shown as 0, the lower limit of the item.
    const double shown = FromFixed(PixelsToUnit(file, std::max<Fixed>(pixels, 0), unit, false));
    SetEditItemRealRange(kGridSpacingItem, shown, 0, GridMaximum(unit), kGridDecimals);
    // gridUnit names the unit the spacing item is currently in, so it may change only after the
    // old number has been converted.
    gridUnit = unit;
  }
  bool rulerChanged = false;
  if (item == kOK) {
    const uint8_t newRuler = PopupUnit(kRulerUnitItem);
    rulerChanged = newRuler != window->sizeUnit;
    window->sizeUnit = newRuler;
    window->gridUnit = PopupUnit(kGridUnitItem);
    // The loop converts the number whenever the unit changes, so the item is already in the unit
    // just stored.
    const Fixed pixels = UnitToPixels(file, ToFixed(GetItemReal(kGridSpacingItem)), window->gridUnit, false);
    // A negative result is stored as the maximum of 216. Otherwise the value is rounded and held
    // from 1 to 216, so 0.4 pixels rounds to 0 and is stored as 1.
    const int32_t whole = pixels < 0 ? kGridSpacingMax : std::lround(FromFixed(pixels));
    window->gridSpacing = int16_t(std::clamp<int32_t>(whole, 1, kGridSpacingMax));
  }
  DisposeDialog(&dialog);
  M_DisposeMenu(units);
  if (rulerChanged) {
    // The rulers and the Size palette in the new unit.
    InvalidateRulers(file);
    SelectionChanged(file, 0, 0);
  }
}
