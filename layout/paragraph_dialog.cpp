// Paragraph (dialog 5023): alignment, indents and line spacing of a paragraph style; with
// Apply while a text is being edited, which Cancel undoes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "apply_to_selection.h"
#include "default_format.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "text_format_dialogs.h"
#include "pending_services.h"
#include "ruler_unit_values.h"
#include "tb_menus.h"
#include "tb_qte.h"
#include "tb_resources.h"
#include "text_format_apply.h"
#include "text_format_rules.h"
#include "undo.h"
#include "zoom.h"

namespace {

constexpr int16_t kParagraphDialog = 5023;
// Pop-ups 3 to 5 pair with the spacing edits 15 to 17 by offset, and the same offset 0 to 2 is the
// spacing index given to QTE, so these items must stay consecutive.
constexpr int16_t kOK = 1, kCancel = 2, kFirstUnitPopup = 3, kLastUnitPopup = 5;
// The radios run left 6, centre 7, right 8, justified 9; the code reaches the middle two by adding
// to kLeftRadio.
constexpr int16_t kLeftRadio = 6, kJustifiedRadio = 9, kFirstSpacing = 15, kApply = 19, kTabs = 20;
constexpr int16_t kFirstUnitLabel = 21, kLeftIndent = 27, kRightIndent = 28, kFirstIndent = 29;
constexpr int16_t kAlignmentBitmaps[] = {31, 34, 35, 36};
constexpr int16_t kAlignmentBitmap = 401, kUnitMenu = 52, kUnitLabels = 19;
constexpr int16_t kUndoParagraph = 5;
constexpr int32_t kAllParagraphAttributes = 0x80FF;
constexpr int16_t kLeftError = 3600, kRightError = 3601, kFirstLineError = 3602;
constexpr int16_t kLayoutMessages = 234, kFirstIndentMessage = 11;
constexpr double kPixelsPerLine = 16.0;

bool Editing() { return EditActivity == kEditText && ActiveTextEdit != nullptr; }

// The unit pop-up: item 1 lines, then (after the separator) pixels, inches, centimetres.
int16_t UnitItem(int16_t unit) {
  if (unit == kUnitLines) return 1;
  if (unit == kUnitInches) return 4;
  if (unit == kUnitCentimetres) return 5;
  return 3;  // pixels (and points, which are pixels at 72 an inch)
}
// The reverse of UnitItem, except that points come back as pixels.
int16_t UnitOfItem(int16_t item) {
  return item == 1 ? kUnitLines : item == 4 ? kUnitInches : item == 5 ? kUnitCentimetres : kUnitPixels;
}
// About 500 pixels in each unit: 500 / 16 is 31.25 lines, 500 / 72 is 6.94 inches and 500 * 2.54 /
// 72 is 17.64 centimetres, the last two cut to one decimal.
double SpacingMaximum(int16_t unit) {
  return unit == kUnitLines ? 31.25 : unit == kUnitInches ? 6.9 : unit == kUnitCentimetres ? 17.6 : 500.0;
}
// A spacing value between its unit and pixels (a line counted as 16 pixels).
double SpacingInPixels(double value, int16_t unit) {
  return unit == kUnitLines ? value * kPixelsPerLine
         : unit == kUnitInches ? value * 72.0
         : unit == kUnitCentimetres ? value * 72.0 / 2.54
                                    : value;
}
// The reverse of SpacingInPixels; 0.0625 is 1 / 16, so 32 pixels are 2 lines.
double SpacingFromPixels(double pixels, int16_t unit) {
  return unit == kUnitLines ? pixels * 0.0625
         : unit == kUnitInches ? pixels / 72.0
         : unit == kUnitCentimetres ? pixels * 2.54 / 72.0
                                    : pixels;
}

struct ParagraphState {
  FileRecord* file;
  uint8_t rulerUnit;
  // Kept beside the pop-ups because a pop-up already shows the new unit when its change is
  // handled, while the edit's number is still in the old one.
  int16_t units[3];  // the spacing units the pop-ups show
};

void FillItems(ParagraphState& s, const ParaStyle& para, Boolean startAtIndents, DialogPtr dialog) {
  const double maximum = RulerUnitMaximum(s.rulerUnit);
  SetEditItemRealRange(kLeftIndent, ZoomedPixelsToRulerUnit(s.file, para.leftIndent, s.rulerUnit), 0,
                       maximum, 2);
  SetEditItemRealRange(kRightIndent, ZoomedPixelsToRulerUnit(s.file, para.rightIndent, s.rulerUnit), 0,
                       maximum, 2);
  // A hanging first line has a negative indent: its size is converted without the sign, which is
  // put back for display.
  const Fixed first = para.firstIndent;
  const double shown = ZoomedPixelsToRulerUnit(s.file, first < 0 ? -first : first, s.rulerUnit);
  SetEditItemRealRange(kFirstIndent, first < 0 ? -shown : shown, -maximum, maximum, 2);
  for (int16_t which = 0; which < 3; ++which) {
    Fixed value = 0;
    int16_t unit = 0;
    QTEGetSpacingInfo(&para, which, &value, &unit);
    // The round trip turns points into pixels, so the state holds just the units the pop-up can
    // show.
    s.units[which] = UnitOfItem(UnitItem(unit));
    // Fixed has 16 fraction bits: 0x18000 is shown as 1.5.
    double v = double(value) / 65536.0;
    // Pixel spacings are held at the window's zoom; the dialog shows actual pixels.
    if (s.units[which] == kUnitPixels) v = double(UnzoomFixed(value, s.file)) / 65536.0;
    SetPopupItemValue(int16_t(kFirstUnitPopup + which), UnitItem(s.units[which]));
    SetEditItemRealRange(int16_t(kFirstSpacing + which), v, 0, SpacingMaximum(s.units[which]), 2);
  }
  const int16_t radio = para.alignment == 0 ? kLeftRadio : para.alignment == 1 ? kLeftRadio + 1
                        : para.alignment == -1 ? kLeftRadio + 2 : kJustifiedRadio;
  AddRadioGroup(kLeftRadio, kJustifiedRadio, radio, false);
  Str255 label;
  GetIndString(label, kUnitLabels, int16_t(s.rulerUnit + 3));
  for (int16_t i = 0; i < 3; ++i) SetIText(int16_t(kFirstUnitLabel + i), label);
  for (int16_t i = 0; i < 4; ++i) SetIndexedBitmapItem(kAlignmentBitmaps[i], kAlignmentBitmap, i);
  SelIText(dialog, startAtIndents ? kLeftIndent : kFirstSpacing, 0, 32767);
}

// The unit of a spacing pop-up changed: its value converted, its range set anew.
void ChangeSpacingUnit(ParagraphState& s, DialogPtr dialog, int16_t popup) {
  const int16_t which = int16_t(popup - kFirstUnitPopup), edit = int16_t(kFirstSpacing + which);
  const int16_t unit = UnitOfItem(GetPopupItemValue(popup));
  if (unit == s.units[which]) return;
  // Reads the number in the old unit, so it must come before units[which] is replaced. 2 lines
  // become 32 pixels, then 0.44 inches.
  const double pixels = SpacingInPixels(GetItemReal(edit), s.units[which]);
  s.units[which] = unit;
  // Converting can pass the rounded maximum: 31.25 lines are 500 pixels or 6.94 inches, which is
  // held at 6.9.
  const double value = std::min(SpacingFromPixels(pixels, unit), SpacingMaximum(unit));
  SetEditItemRealRange(edit, value, 0, SpacingMaximum(unit), 2);
  SelIText(dialog, edit, 0, 32767);
}

void Refuse(DialogPtr dialog, int16_t error, int16_t item) {
  // The alert of these errors shows ^0 and sets no text of its own: the message is put
  // there first (items 11 to 13 of the layout messages).
  Str255 message;
  GetIndString(message, kLayoutMessages, int16_t(kFirstIndentMessage + error - kLeftError));
  const unsigned char none[1] = {0};
  ParamText(message, none, none, none);
  ShowErrorAlert(error);
  SelIText(dialog, item, 0, 32767);
}

// Validates the indents and stores everything into para and format; false (nothing stored)
// with the failing edit selected.
bool Store(ParagraphState& s, DialogPtr dialog, ParaStyle* para, TextFormat* format) {
  // All three indents are converted and checked before para or format is touched, so a refusal
  // leaves both as they were.
  const Fixed left = RulerUnitToZoomedPixels(s.file, GetItemReal(kLeftIndent), s.rulerUnit);
  const Fixed right = RulerUnitToZoomedPixels(s.file, GetItemReal(kRightIndent), s.rulerUnit);
  const Fixed first = RulerUnitToZoomedPixels(s.file, GetItemReal(kFirstIndent), s.rulerUnit);
  // Without a text being edited there is no view to measure, and the largest 16-bit width is the
  // limit.
  int32_t width = 32767;
  if (Editing()) {
    Rect view;
    QTEGetViewRect(static_cast<QTEHandle>(ActiveTextEdit), &view);
    width = view.right - view.left;
  }
  // 64 bits, because the difference of two 16-bit edges can reach 65535, which would overflow 32
  // bits when shifted.
  const int64_t limit = int64_t(width) << 16;
  if (left > limit) return Refuse(dialog, kLeftError, kLeftIndent), false;
  // Both indents together must fit the width: at 300 wide with left 200, a right indent of 100
  // passes and 120 is refused. Subtracting from the limit avoids overflow in the sum.
  if (right > limit || right > limit - left) return Refuse(dialog, kRightError, kRightIndent), false;
  // A hanging first line may reach the text's edge but not pass it: with left 36, -36 is accepted
  // and -40 refused.
  if (first < 0 && -int64_t(first) > left) return Refuse(dialog, kFirstLineError, kFirstIndent), false;
  para->leftIndent = left;
  para->rightIndent = right;
  para->firstIndent = first;
  // Cleared first, then set again below just for a line spacing of exactly 1 or 2 lines; other
  // values, or the same height given in pixels, leave both off.
  format->flags = uint16_t(format->flags & ~(kSingleSpacing | kDoubleSpacing));
  for (int16_t which = 0; which < 3; ++which) {
    const int16_t unit = s.units[which];
    const double v = GetItemReal(int16_t(kFirstSpacing + which));
    Fixed value = Fixed(std::lround(v * 65536.0));
    // Matches the UnzoomFixed in FillItems: pixel spacings are stored at the window's zoom, other
    // units as typed.
    if (unit == kUnitPixels) value = ZoomFixed(value, s.file);
    QTESetSpacingInfo(para, which, value, unit);
    if (which == 0 && unit == kUnitLines && v == 1.0) format->flags |= kSingleSpacing;
    if (which == 0 && unit == kUnitLines && v == 2.0) format->flags |= kDoubleSpacing;
  }
  // Justified has no flag of its own: all three stay clear, which ParagraphDialog reads back as
  // alignment 2.
  format->flags = uint16_t(format->flags & ~(kAlignLeft | kAlignCentre | kAlignRight));
  switch (GetCheckedRadio(kLeftRadio, kJustifiedRadio, false)) {
    case kLeftRadio: para->alignment = 0, format->flags |= kAlignLeft; break;
    case kLeftRadio + 1: para->alignment = 1, format->flags |= kAlignCentre; break;
    case kLeftRadio + 2: para->alignment = -1, format->flags |= kAlignRight; break;
    default: para->alignment = 2; break;
  }
  // Needs the final alignment, spacings and spacing flags, so it stays after them. The flag
  // records that the style differs from the default for its alignment and line spacing.
  if (QTEIsDefaultParaStyle(para, para->alignment, LineSpacingOfFormat(format)))
    format->flags = uint16_t(format->flags & ~kOwnParagraphStyle);
  else
    format->flags |= kOwnParagraphStyle;
  return true;
}

}  // namespace

// Carries a paragraph change into the edited text, or in Layout mode into the selection.
void ApplyParagraphChange(FileRecord* file, const ParaStyle& para, const TextFormat& format,
                          int16_t attribute) {
  // The apply calls below are handed the attribute but not the new style, so the defaults are set
  // before them.
  gDefaultFormat.text = format;
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  if (Editing())
    ApplyFormatAttributeToText(file, static_cast<QTEHandle>(ActiveTextEdit), attribute);
  else if (file && file->mode == kLayoutMode)
    ApplyToSelection(file, attribute, 1);
  UpdateTextRuler(file, 1);
}

Boolean ParagraphDialog(FileRecord* file, Boolean startAtIndents, Boolean live,
                        Boolean* tabsRequest, ParaStyle* para, TextFormat* format) {
  if (tabsRequest) *tabsRequest = 0;
  if (!para || !format) return 0;
  // For layout objects the format's flags decide alignment and line spacing, so they are carried
  // into para before the dialog shows it; 0x10000 is 1 line and 0x20000 is 2.
  if (!Editing() && file && file->mode == kLayoutMode) {
    para->alignment = int8_t((format->flags & kAlignLeft)     ? 0
                             : (format->flags & kAlignCentre) ? 1
                             : (format->flags & kAlignRight)  ? -1
                                                              : 2);
    if (format->flags & kSingleSpacing) QTESetSpacingInfo(para, kSpacingLine, 0x10000, kUnitLines);
    if (format->flags & kDoubleSpacing) QTESetSpacingInfo(para, kSpacingLine, 0x20000, kUnitLines);
  }
  if (live && Editing()) {
    int32_t mask = kAllParagraphAttributes;
    QTEContinuousParaStyle(static_cast<QTEHandle>(ActiveTextEdit), para, &mask);
    // Recorded before the dialog opens, ahead of any Apply, so that Cancel's PerformUndo has the
    // earlier text to go back to.
    RecordUndoAction(file, ActiveTextEdit, kUndoParagraph);
  }
  DialogPtr dialog = GetNewDialog(kParagraphDialog, 0);
  if (dialog == nullptr || DialogSetUpFailed(dialog)) {
    if (dialog != nullptr) DisposeDialog(&dialog);
    return 0;
  }
  SetDialogDefaultItems(kOK, kCancel);
  if (!live) HideDItem(dialog, kApply);
  MenuHandle units = ML_GetMenu(kUnitMenu);
  if (units)
    for (int16_t popup = kFirstUnitPopup; popup <= kLastUnitPopup; ++popup)
      InstallPopupMenuItem(popup, 0, 1, units, 0, false, true);
  ParagraphState s{file, MeasurementUnitOf(file), {0, 0, 0}};
  FillItems(s, *para, startAtIndents, dialog);
  ShowDialog(dialog);
  bool applied = false, changed = false;
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOK || item == kTabs) {
      // Tabs stores just as OK does. A refused indent keeps the dialog open with the failing edit
      // selected.
      if (!Store(s, dialog, para, format)) continue;
      changed = true;
      if (tabsRequest) *tabsRequest = item == kTabs;
      break;
    }
    if (item == kCancel) {
      // Without an Apply there is nothing to take back, and PerformUndo would undo an earlier
      // action of the user.
      if (applied) {
        PerformUndo(file);
        changed = false;
      }
      break;
    }
    if (item >= kFirstUnitPopup && item <= kLastUnitPopup) {
      ChangeSpacingUnit(s, dialog, item);
    } else if (item == kApply && Store(s, dialog, para, format)) {
      // Store has already filled para and format; the dialog stays open for more changes.
      ApplyParagraphChange(file, *para, *format, kParagraphAttribute);
      applied = changed = true;
    }
  }
  // The dialog goes first, since its pop-up items were given this menu.
  DisposeDialog(&dialog);
  if (units) M_DisposeMenu(units);
  return changed;
}

void DoParagraphFormat(FileRecord* file, Boolean startAtIndents, Boolean live) {
  // The dialog works on copies, so a false result returns before these are written to the
  // defaults.
  TextFormat format = gDefaultFormat.text;
  ParaStyle para;
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  Boolean tabs = 0;
  if (!ParagraphDialog(file, startAtIndents, live, &tabs, &para, &format)) return;
  gDefaultFormat.text = format;
  std::memcpy(gDefaultFormat.paraStyle, &para, sizeof para);
  ApplyFormatCommand(file, kParagraphAttribute, 0);
  MarkRulersDirty(file);
  // The tabs dialog opens once the paragraph change has been applied, so it starts from the new
  // defaults.
  if (tabs) DoTabsFormat(file, -1, live);
}
