/*
 * Works out where ruler units, ticks and numbers fall, without drawing. RulersShown gives the
 * flags for a window's mode; GetRulerInfo turns them into a RulerInfo with unit, steps, origin and
 * area, which the remaining calculations read. RulerUnitRange supplies the first and last unit for
 * LayOutRulerTicks. Unit positions come from the 16.16 step, so rounding does not add up along the
 * ruler, while subdivisions use the whole-pixel step.
 */
#include "ruler_scale.h"

#include <algorithm>

#include "content_areas.h"
#include "document_windows.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_mode_areas.h"
#include "layout_units.h"
#include "layout_window_state.h"
#include "tb_fixed.h"
#include "tb_numbers.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr Fixed kCentimetresPerInch = 166461;  // 2.54 in 16.16
constexpr int16_t kDefaultResolution = 72;
constexpr int16_t kTextRulerRise = 28;

// A resolution of zero or less falls back to 72, which keeps the steps derived from it from
// becoming zero or negative.
int16_t Resolution(const FileRecord* file, Boolean vertical) {
  const WindowContentState* content = ContentStateOf(file);
  const int16_t r = vertical ? content->verticalResolution : content->horizontalResolution;
  return r > 0 ? r : kDefaultResolution;
}

// The step of one axis: above 50 % the zoom scales it, at 50 % and below the numbers do.
void AxisStep(const FileRecord* file, uint8_t unit, Boolean vertical, Boolean zoomed,
              int16_t* step, Fixed* fixedStep) {
  int32_t resolution = Resolution(file, vertical);
  switch (unit) {
    case kUnitCentimetres: {
      // Centimetres keep their fraction: 72 pixels an inch give 72 / 2.54 = 28.35 in 16.16 and a
      // whole step of 28.
      if (zoomed) resolution = ZoomValue(resolution);
      *fixedStep = FixDiv(Long2Fix(resolution), kCentimetresPerInch);
      *step = int16_t(Fix2Long(*fixedStep));
      // Returns here because the shared last line would overwrite the fractional step with the
      // whole one.
      return;
    }
    case kUnitPixels:
      *step = int16_t(zoomed ? ZoomValue(100) : 100);
      break;
    default:
      *step = int16_t(zoomed ? ZoomValue(resolution) : resolution);
      break;
  }
  *fixedStep = Long2Fix(*step);
}

int16_t Subdivisions(uint8_t unit) {
  return unit == kUnitCentimetres ? 4 : unit == kUnitPixels ? 10 : 8;
}

// The order is that of the columns of kLess in RulerTickLength; the two must change together.
enum TickKind { kMajor, kHalf, kMiddle, kMinor };

TickKind KindOf(uint8_t unit, int16_t k) {
  if (k == 0) return kMajor;
  switch (unit) {
    case kUnitCentimetres:
      return k == 2 ? kMiddle : kMinor;
    case kUnitPixels:
      return k == 5 ? kMiddle : kMinor;
    // Of an inch's eighths, 4 is the half, 2 and 6 are the quarters and the odd ones are minor.
    default:
      if (k == 4) return kHalf;
      return k == 2 || k == 6 ? kMiddle : kMinor;
  }
}

}  // namespace

void RulersShown(FileRecord* file, uint8_t* flags) {
  *flags = 0;
  if (file == nullptr) return;
  switch (file->mode) {
    case kLayoutMode:
      if (file->viewOptions & kViewGraphicRulers) *flags |= kHorizontalRulerFlag | kVerticalRulerFlag;
      // The text ruler brings the horizontal ruler with it, even when the graphic rulers are off.
      if (file->viewOptions & kViewTextRuler) *flags |= kTextRulerFlag | kHorizontalRulerFlag;
      break;
    case kBrowseMode:
    // Outside Layout mode the layout's own flag decides, not the window's view options, and there
    // is no vertical ruler.
    case kFindMode:
      if (LayoutStateOf(file)->header.layoutFlags & kLayoutTextRuler)
        *flags = kTextRulerFlag | kHorizontalRulerFlag;
      break;
    default:
      break;
  }
}

void GetRulerInfo(FileRecord* file, uint8_t flags, RulerInfo* info) {
  *info = RulerInfo{};
  info->file = file;
  info->flags = flags;
  info->unit = MeasurementUnitOf(file);
  info->subdivisions = Subdivisions(info->unit);
  const Boolean zoomed = file->zoom > 50;
  AxisStep(file, info->unit, 0, zoomed, &info->stepH, &info->stepHFixed);
  AxisStep(file, info->unit, 1, zoomed, &info->stepV, &info->stepVFixed);
  GetRulerAreaRect(file, flags, &info->area);

  const LayoutHeader& header = LayoutStateOf(file)->header;
  int32_t originH = 0, originV = RulerThickness;
  if (file->mode == kLayoutMode) {
    // The graphic rulers push the layout in by their thickness on both axes; the label column adds
    // to the horizontal one alone.
    originV = (file->viewOptions & kViewGraphicRulers) ? RulerThickness : 0;
    originH = originV + ((header.layoutFlags & kLayoutLabelColumn) ? LabelColumnWidth : 0);
  }
  if (flags & kTextRulerFlag) originV += kTextRulerRise;
  // The scale's zero is the paper's edge.
  const Boolean browsing = file->mode == kBrowseMode || file->mode == kFindMode;
  int32_t marginLeft = 0;
  if (browsing || !(file->viewOptions & kViewPageMargins)) {
    Rect m;
    GetPageMargins(file, &m, 0);
    marginLeft = ZoomValue(m.left);
    // With the margins out of view the paper's edge lies before the visible start. A 72-pixel left
    // margin moves an origin of 0 to -72, so at 72 pixels a unit, unit 1 falls at 0.
    originH -= marginLeft;
    originV -= ZoomValue(m.top);
  }
  info->originH = Long2Fix(originH);
  info->originV = Long2Fix(originV);
  // The text ruler's own edges are its own; the band spans the area until it sets them.
  info->textBand = Rect{info->area.left, info->area.top, info->area.right,
                        int16_t(info->area.top + RulerThickness + 3)};
  // Adding marginLeft cancels its subtraction from originH, so the text band moves by the rulers
  // and label column but not by the margin.
  const int32_t shift = marginLeft + originH;
  info->textBand.left = int16_t(std::clamp<int32_t>(info->textBand.left + shift, -32768, 32767));
  info->textBand.right = int16_t(std::clamp<int32_t>(info->textBand.right + shift, -32768, 32767));
}

Point RulerLayoutZero(FileRecord* file) {
  Rect whole, inner;
  Point wholeOrigin{0, 0}, innerOrigin{0, 0};
  LayoutContentRect(file, &whole, &wholeOrigin, 2);
  LayoutContentRect(file, &inner, &innerOrigin, 4);
  return Point{int16_t(innerOrigin.h - wholeOrigin.h), int16_t(innerOrigin.v - wholeOrigin.v)};
}

// Counts steps from pixel zero and leaves the origin out: pixel 200 at a step of 72 is unit 2.
// Centimetres divide by the 16.16 step, as the whole step would drift; for the other units a step
// of zero gives 0.
int32_t RulerUnitAt(const RulerInfo& info, int32_t pixel, Boolean vertical) {
  const int16_t step = vertical ? info.stepV : info.stepH;
  if (info.unit == kUnitCentimetres)
    return Fix2Long(FixDiv(Long2Fix(pixel), vertical ? info.stepVFixed : info.stepHFixed));
  return step > 0 ? pixel / step : 0;
}

int32_t RulerUnitPosition(const RulerInfo& info, int32_t n, Boolean vertical) {
  // Needs 64 bits: at 72 pixels a unit, unit 456 lies at 32832, beyond what a signed 16.16 value
  // holds.
  const int64_t fixed = int64_t(n) * (vertical ? info.stepVFixed : info.stepHFixed) +
                        (vertical ? info.originV : info.originH);
  // Adding half rounds to the nearest pixel. Ten steps of 28.35 land at 283, where ten whole steps
  // of 28 would give 280.
  return int32_t((fixed + 0x8000) >> 16);
}

int16_t RulerTickLength(const RulerInfo& info, int16_t k, RulerVariant variant) {
  const int16_t t = RulerThickness;
  // Pixels taken off the ruler's thickness, a row for each RulerVariant and a column for each
  // TickKind. Under kGraphic an inch's half tick is 8 shorter than the thickness.
  static constexpr int16_t kLess[3][4] = {{1, 8, 10, 12}, {3, 8, 10, 12}, {9, 11, 12, 14}};
  return int16_t(t - kLess[int(variant)][KindOf(info.unit, k)]);
}

int32_t RulerNumberValue(const RulerInfo& info, int32_t n) {
  int32_t value = n;
  if (info.unit == kUnitPixels) value *= 100;
  // In pixels, when UnzoomValue(1) gives 2, unit 3 reads 3 * 100 * 2 = 600.
  if (info.file != nullptr && info.file->zoom < 100) value *= UnzoomValue(1);
  return value;
}

void LayOutRulerTicks(const RulerInfo& info, Boolean vertical, int32_t first, int32_t last,
                      RulerVariant variant, std::vector<RulerTick>* ticks) {
  ticks->clear();
  const int32_t step = vertical ? info.stepV : info.stepH;
  for (int32_t n = first; n <= last; ++n) {
    const int32_t x = RulerUnitPosition(info, n, vertical);
    ticks->push_back(RulerTick{x, 0, RulerTickLength(info, 0, variant), n});
    // Multiplying before dividing keeps the remainder from being lost early. For an inch at 144
    // with a step of 72, k = 1 lies at 135, k = 4 at 108 and k = 7 at 81.
    for (int16_t k = 1; k < info.subdivisions; ++k)
      ticks->push_back(RulerTick{x - k * step / info.subdivisions, k,
                                 RulerTickLength(info, k, variant), n});
  }
}

void RulerUnitRange(const RulerInfo& info, Boolean vertical, int32_t* first, int32_t* last) {
  const LayoutHeader& header = LayoutStateOf(info.file)->header;
  const Boolean fixed = (header.layoutFlags & kLayoutFixedMargins) != 0;
  int32_t end = vertical ? info.area.bottom : info.area.right;
  // A layout with fixed margins gets its own margin, zoomed, added to the end, so the units reach
  // that much further.
  if (fixed) end += ZoomValue(vertical ? header.margins.top : header.margins.left);
  *first = RulerUnitAt(info, vertical ? info.area.top : info.area.left, vertical);
  *last = RulerUnitAt(info, end, vertical) + 2;
}
