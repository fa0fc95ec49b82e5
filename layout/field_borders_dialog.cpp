// Field Borders (5011): which borders a field draws and the formats of its border lines,
// fill and text baselines.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "apply_to_selection.h"
#include "controls_3d.h"
#include "default_format.h"
#include "dialogs.h"
#include "format_dialog_title.h"
#include "format_dialogs.h"
#include "format_swatches.h"
#include "pending_services.h"
#include "preferences.h"
#include "tb_menus.h"
#include "tb_winui.h"
#include "zoom.h"
#include "text_menus.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int16_t kSampleWidth = 70, kSampleHeight = 25;

// Pairs a checkbox with its flag bit. Setting the boxes and reading them back both walk this
// table, so a border without a row here is neither shown nor changed.
struct BorderBox {
  int16_t item;
  uint8_t bit;
};
constexpr BorderBox kBoxes[] = {{kBorderTop, kBordersTop},           {kBorderLeft, kBordersLeft},
                                {kBorderBottom, kBordersBottom},     {kBorderRight, kBordersRight},
                                {kBorderBetween, kBordersBetween},   {kBorderBaselines, kBordersBaselines}};

// What the swatches edit while the dialog runs, and what its preview draws.
struct BordersWork {
  ObjectFillFormat fill;
  ObjectLineFormat pen, baseline;
  uint8_t borderFlags;
  int16_t repetitions;
};
// Global because DrawPreview is a callback that receives only the dialog and the item.
// FieldBordersDialog fills it before the dialog appears, which allows one such dialog at a time.
// Colours are kept here in packed form and converted on the way in and out.
BordersWork gWork{};

// Bits without a checkbox pass through from the argument. The boxes are read live, so the dialog
// must still exist.
uint8_t FlagsOfBoxes(uint8_t flags) {
  for (const BorderBox& box : kBoxes) {
    if (IsItemChecked(box.item))
      flags |= box.bit;
    else
      flags &= uint8_t(~box.bit);
  }
  return flags;
}

RGBColor RgbOf(uint32_t c) {
  // Red is the low byte. Multiplying by 257 repeats the byte in both halves, so 0x80 becomes
  // 0x8080 and 255 reaches the full 65535.
  return RGBColor{uint16_t((c & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257), uint16_t(((c >> 16) & 0xFF) * 257)};
}

// One repetition's sample: its fill, its borders and the baseline of its text.
void DrawSampleField(Rect r, bool first, bool last, bool across) {
  // The fill comes first because the border lines lie inside the same rectangle and would be
  // painted over.
  if (gWork.fill.pattern != kTransparentPattern) {
    const RGBColor fill = RgbOf(gWork.fill.color);
    FillRectColor(&r, &fill);
  }
  const RGBColor pen = RgbOf(gWork.pen.color);
  const int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  const uint8_t f = gWork.borderFlags;
  if (gWork.pen.pattern != kTransparentPattern) {
    // With between on, the samples act as one block and an outer line appears only on the block's
    // outside. Three stacked samples with top, bottom and between get a top line on the first, a
    // bottom line on the last and dividers under the first two. Without it each sample draws its
    // own sides.
    const bool between = (f & kBordersBetween) != 0;
    if ((f & kBordersTop) && (first || !between || across)) DrawHLineColor(r.left, r.top, w, &pen);
    if ((f & kBordersBottom) && (last || !between || across)) DrawHLineColor(r.left, int16_t(r.bottom - 1), w, &pen);
    if ((f & kBordersLeft) && (first || !between || !across)) DrawVLineColor(r.left, r.top, h, &pen);
    if ((f & kBordersRight) && (last || !between || !across)) DrawVLineColor(int16_t(r.right - 1), r.top, h, &pen);
    // The sample before the gap draws the divider, so the last one draws none and a single sample
    // shows no divider.
    if (between && !last) {
      if (across)
        DrawVLineColor(int16_t(r.right - 1), r.top, h, &pen);
      else
        DrawHLineColor(r.left, int16_t(r.bottom - 1), w, &pen);
    }
  }
  if ((f & kBordersBaselines) && gWork.baseline.pattern != kTransparentPattern) {
    const RGBColor line = RgbOf(gWork.baseline.color);
    // In an unexpanded sample of 70 by 25 the line is 66 wide and runs 20 below the top.
    DrawHLineColor(int16_t(r.left + 2), int16_t(r.bottom - 5), int16_t(w - 4), &line);
  }
}

// A result of 0 tells FieldBordersSampleRects not to expand.
int16_t ExpandDotsPerInch() { return (PreferenceFlags & kPrefExpand) ? ScreenDotsPerInch : 0; }

void DrawPreview(DialogPtr dialog, int16_t item) {
  Rect r{};
  // This call with true is paired with the one with false at the end; when it yields no port there
  // is nothing to undo.
  if (FocusUserItemPort(dialog, item, &r, true) == nullptr) return;
  RGBColor face{};
  ML_GetSystemColor(kSysColorBtnFace, &face);
  // The whole item is repainted, otherwise the lines of a border just switched off would remain.
  FillRectColor(&r, &face);
  DrawBevelFrame(&r, true);
  // Reading the checkboxes at each drawing is what makes a click on one visible; the dialog loop
  // has no case for them.
  gWork.borderFlags = FlagsOfBoxes(gWork.borderFlags);
  Rect sample[3];
  const int16_t count = FieldBordersSampleRects(r, gWork.repetitions, ExpandDotsPerInch(), sample);
  const bool across = gWork.repetitions < 0;
  for (int16_t i = 0; i < count; ++i) DrawSampleField(sample[i], i == 0, i == count - 1, across);
  FocusUserItemPort(dialog, item, &r, false);
}

// The order of these items is what KindOfPopup decodes by number, so the two must change together.
MenuHandle KindMenu() {
  return TextMenu(kBordersKindMenu, {"Field Fill", "Field Borders", "Text Baselines"});
}

// The kind the pop-up names: item 1 the fill, 2 the border line, 3 the baseline.
uint8_t KindOfPopup() {
  const int16_t chosen = GetPopupItemValue(kBorderKind);
  return chosen == 1 ? kSwatchFill : chosen == 3 ? kSwatchSecondLine : kSwatchFirstLine;
}

// The set's first format is the fill or the border line, whichever is shown.
void ShowKind(DialogPtr dialog, FormatSwatchSet* set, uint8_t kind) {
  // The swatches edit gWork through this pointer, so it has to be set before they are shown. For
  // the baseline kind it stays on the pen, since the baseline was handed over separately as the
  // second line when the set was made.
  set->firstFormat = kind == kSwatchFill ? static_cast<void*>(&gWork.fill) : static_cast<void*>(&gWork.pen);
  ShowFormatInSwatches(dialog, set, kind);
}

}  // namespace

// Lays out the preview's samples centred in the item and returns how many were filled in. A
// negative repetitions means side by side, otherwise stacked; out needs room for three.
int16_t FieldBordersSampleRects(Rect item, int16_t repetitions, int16_t expandDotsPerInch, Rect* out) {
  const bool expand = expandDotsPerInch > 0;
  item = Rect{int16_t(item.left + 8), int16_t(item.top + 6), int16_t(item.right - 8), int16_t(item.bottom - 6)};
  const bool across = repetitions < 0;
  // A repetitions of 0 still shows one sample, and -5 shows three side by side, or two when
  // expanded.
  int16_t count = int16_t(std::clamp<int>(repetitions < 0 ? -repetitions : repetitions, 1, expand ? 2 : 3));
  int16_t width = kSampleWidth, height = kSampleHeight;
  // At 96 dots per inch the 70 by 25 sample becomes 93 by 33; adding 36, half of 72, before the
  // division does the rounding.
  if (expand) {
    // The resolution step of the zoom, which rounds.
    width = int16_t((width * expandDotsPerInch + 36) / 72);
    height = int16_t((height * expandDotsPerInch + 36) / 72);
  }
  const int16_t total = int16_t(across ? width * count : width);
  const int16_t tall = int16_t(across ? height : height * count);
  // In an item from 0 to 200 the room is 8 to 192, and two samples across take 140 of its 184, so
  // the first starts at 8 + 22 = 30 and the second at 100.
  const int16_t left = int16_t(item.left + (item.right - item.left - total) / 2);
  const int16_t top = int16_t(item.top + (item.bottom - item.top - tall) / 2);
  for (int16_t i = 0; i < count; ++i) {
    const int16_t h = int16_t(left + (across ? i * width : 0)), v = int16_t(top + (across ? 0 : i * height));
    out[i] = Rect{h, v, int16_t(h + width), int16_t(v + height)};
  }
  return count;
}

// Returns true only for OK. In all other cases, a failed set-up included, format is left as it
// was.
Boolean FieldBordersDialog(DefaultFormat* format) {
  DialogPtr dialog = GetNewDialog(kFieldBordersDialog, 0);
  if (dialog == nullptr) return false;
  gWork.fill = ObjectFillFormat{format->fill.pattern, ColorRefOf(format->fill.colour)};
  gWork.pen = ObjectLineFormat{format->pen.pattern, int8_t(format->pen.width), ColorRefOf(format->pen.colour)};
  gWork.baseline = ObjectLineFormat{format->baseline.pattern, int8_t(format->baseline.width),
                                    ColorRefOf(format->baseline.colour)};
  gWork.borderFlags = format->borderFlags;
  // Only the preview uses this, so it is not written back on OK.
  gWork.repetitions = format->repetitions;
  for (const BorderBox& box : kBoxes) SetItemChecked(box.item, (format->borderFlags & box.bit) != 0);
  MenuHandle kinds = KindMenu();
  if (kinds != nullptr) InstallPopupMenuItem(kBorderKind, 32767, 2, kinds, 0, false, true);
  FormatSwatchSet* swatches = NewFormatSwatches(dialog, kBorderColour, kBorderPattern, kBorderWidth,
                                                kBorderSample, &gWork.pen, &gWork.baseline);
  InstallUserItemPort(kBorderPreview);
  SetUserItemProc(dialog, kBorderPreview, DrawPreview);
  // Starting from Cancel lets a failed set-up skip the loop and still pass through the common
  // clean-up below.
  int16_t item = kCancel;
  if (kinds != nullptr && swatches != nullptr && !DialogSetUpFailed(dialog)) {
    ShowKind(dialog, swatches, kSwatchFirstLine);
    FocusDItem(kBorderTop);
    ShowDialog(dialog);
    for (;;) {
      // Redrawing at the top of each round shows the effect of the previous click, whichever item
      // it hit.
      RedrawDItem(dialog, kBorderPreview, true);
      ModalDialog(dialog, &item);
      if (item == kOK || item == kCancel) break;
      if (item == kBorderKind) ShowKind(dialog, swatches, KindOfPopup());
      if (item == kBorderColour || item == kBorderPattern || item == kBorderWidth)
        TrackFormatSwatch(dialog, swatches, KindOfPopup(), item);
    }
  }
  if (item == kOK) {
    // This has to come before DisposeDialog, because the flags are read from the checkboxes.
    format->borderFlags = FlagsOfBoxes(format->borderFlags);
    // The fill is set member by member, so the byte between its pattern and colour keeps its
    // value; pen and baseline are replaced whole.
    format->fill.pattern = gWork.fill.pattern;
    format->fill.colour = ColorValueOf(gWork.fill.color);
    format->pen = LineFormat{gWork.pen.pattern, uint8_t(gWork.pen.width), ColorValueOf(gWork.pen.color)};
    format->baseline =
        LineFormat{gWork.baseline.pattern, uint8_t(gWork.baseline.width), ColorValueOf(gWork.baseline.color)};
  }
  // The menu goes last because the dialog's pop-up item was installed with it.
  DisposeFormatSwatches(swatches);
  DisposeDialog(&dialog);
  if (kinds != nullptr) M_DisposeMenu(kinds);
  return item == kOK;
}

void DoFieldBorders(FileRecord* file) {
  SetFormatDialogTitle(file);
  // The dialog works on a copy, so gDefaultFormat changes only after OK.
  DefaultFormat copy = gDefaultFormat;
  if (!FieldBordersDialog(&copy)) return;
  gDefaultFormat = copy;
  // The call receives no format, just the attribute group, so the global must already hold the new
  // values.
  ApplyToSelection(file, kLinesAndFillsAttribute, 1);
}
