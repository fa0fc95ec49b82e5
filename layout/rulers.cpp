/*
 * Paints the graphic rulers, the unit box in their corner and the dotted ruler lines across the
 * layout, and tells which ruler a point hits for help. The two ruler functions focus area 2, fill
 * their band, take ticks and numbers from the ruler scale and, in Layout mode, put the pointer
 * mark back last. They leave that focus in place, whereas DrawRulerLines and RulerHelpHit push the
 * port and pop it again.
 */
#include "rulers.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "colors.h"
#include "content_areas.h"
#include "document_tables.h"
#include "file_record.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_units.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "ruler_marks.h"
#include "ruler_scale.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_winui.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr int16_t kUnitNameList = 19;
constexpr int16_t kRulerHelpTopic = 174;
constexpr int16_t kTextRulerExtra = 3;

void Line(GrafPtr port, int32_t h0, int32_t v0, int32_t h1, int32_t v1) {
  ML_MoveTo(port, int16_t(h0), int16_t(v0));
  ML_LineTo(port, int16_t(h1), int16_t(v1));
}

// A tick in the dark colour with, on colour screens, the highlight beside it (left of a
// horizontal band's tick, above a vertical band's).
void DrawTick(GrafPtr port, Boolean vertical, int32_t at, int32_t base, int16_t length) {
  const RGBColor dark = SystemColour(kSysColorBtnShadow), light = SystemColour(kSysColorBtnHighlight);
  // Both ends count towards the length: base 18 and length 12 run from 18 to 7.
  const int32_t end = base - (length - 1);
  if (ColorDisplayFlag) {
    ML_RGBForeColor(port, &light);
    if (vertical) Line(port, base, at - 1, end, at - 1);
    else Line(port, at - 1, base, at - 1, end);
  }
  ML_RGBForeColor(port, &dark);
  if (vertical) Line(port, base, at, end, at);
  else Line(port, at, base, at, end);
}

void UnitName(uint8_t unit, Str255 name) {
  // The list holds the unit names from string 3 onwards, in the order of the unit values.
  GetIndString(name, kUnitNameList, int16_t(unit + 3));
}

RulerVariant HorizontalVariant(uint8_t flags) {
  return (flags & kTextRulerFlag) ? RulerVariant::kUnderTextRuler : RulerVariant::kGraphic;
}

Boolean InRect(Point p, const Rect& r) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

}  // namespace

RGBColor SystemColour(int16_t index) {
  RGBColor c;
  ML_GetSystemColor(index, &c);
  return c;
}

void UseSmallFont(GrafPtr port) {
  const InterfaceFonts* fonts = GetInterfaceFonts();
  ML_TextFont(port, fonts->smallFont);
  ML_TextSize(port, fonts->smallSize);
  ML_TextFace(port, 0);
}

void DrawRulers(FileRecord* file, uint8_t flags) {
  // The horizontal band fills the corner too, so it must come before the vertical ruler, whose
  // unit box then covers that corner. In the other order the box would be painted over.
  if (flags & kHorizontalRulerFlag) DrawHorizontalRuler(file, flags);
  if (flags & kVerticalRulerFlag) DrawVerticalRuler(file, flags);
  // The text ruler's own band is drawn by its owner once it is built.
}

// Draws in CurrentPort, so the caller has focused it and chosen the font. position lies along the
// ruler's axis; right matters only for a vertical ruler and bottom only for a horizontal one.
void DrawRulerNumber(Boolean horizontal, int16_t position, int16_t right, int16_t bottom,
                     int32_t value) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  // The longest 32-bit number takes 11 characters and a terminator, so nothing is cut off and
  // length matches what was written.
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%ld", long(value));
  const auto* text = reinterpret_cast<const unsigned char*>(digits);
  const RGBColor black = {0, 0, 0};
  ML_RGBForeColor(port, &black);
  if (horizontal) {
    HTBDrawStringPtr(port, text, int16_t(length), int16_t(position + 2), int16_t(bottom - 5), 0,
                     kJustLeft);
    return;
  }
  // Without the rotated digits the number stands upright, right-aligned left of the edge.
  const int16_t width = HTBStringWidth(port, text, int16_t(length));
  // An edge at 18 and a number 12 wide start the text at 18 - 2 - 12 = 4, leaving two pixels
  // before the edge.
  HTBDrawStringPtr(port, text, int16_t(length), int16_t(right - 2 - width), int16_t(position - 2),
                   0, kJustLeft);
}

void DrawHorizontalRuler(FileRecord* file, uint8_t flags) {
  FocusFileWindow(file, 2);
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  UseSmallFont(port);
  const int16_t t = RulerThickness;
  const Boolean text = (flags & kTextRulerFlag) != 0;
  const RGBColor face = SystemColour(kSysColorBtnFace), dark = SystemColour(kSysColorBtnShadow);
  // With the text ruler shown the band is three pixels deeper.
  Rect band = {info.area.left, info.area.top, info.area.right,
               int16_t(info.area.top + t + (text ? kTextRulerExtra : 0))};
  WinUiFillRectColor(port, &band, &face);
  ML_RGBForeColor(port, &dark);
  Line(port, band.left, band.bottom - 1, band.right, band.bottom - 1);

  int32_t first, last;
  RulerUnitRange(info, 0, &first, &last);
  // Keeps the ticks clear of the dark edge line. With a thickness of 20 the line lies at 19 and
  // the ticks stand on 18; with the text ruler these become 22 and 17.
  const int32_t base = info.area.top + t - (text ? 3 : 2);
  std::vector<RulerTick> ticks;
  LayOutRulerTicks(info, 0, first, last, HorizontalVariant(flags), &ticks);
  for (const RulerTick& tick : ticks) {
    DrawTick(port, 0, tick.position, base, tick.length);
    // Subdivisions carry their unit too, so without this test the same number would be written
    // beside each of them.
    if (tick.k == 0)
      DrawRulerNumber(1, int16_t(tick.position), int16_t(tick.position), int16_t(base),
                      RulerNumberValue(info, tick.unit));
  }
  const RGBColor black = {0, 0, 0};
  // The ticks leave the shadow colour in the port; black is set again before the pointer mark is
  // drawn.
  ML_RGBForeColor(port, &black);
  // Filling the band wiped the pointer mark while its position stayed recorded. Without this the
  // next mouse move would draw a line where it means to erase one.
  if (file->mode == kLayoutMode) RedrawRulerPointerMark(file, 1);
}

void DrawVerticalRuler(FileRecord* file, uint8_t flags) {
  FocusFileWindow(file, 2);
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  UseSmallFont(port);
  const int16_t t = RulerThickness;
  const RGBColor face = SystemColour(kSysColorBtnFace), dark = SystemColour(kSysColorBtnShadow);
  // Starts below the corner square, which DrawUnitBox fills.
  Rect band = {info.area.left, int16_t(info.area.top + t), int16_t(info.area.left + t), info.area.bottom};
  WinUiFillRectColor(port, &band, &face);
  ML_RGBForeColor(port, &dark);
  Line(port, band.right - 1, band.top, band.right - 1, band.bottom);
  // The first unit's subdivisions lie before it and the last units run past the end; the clip
  // keeps both, and their numbers, inside the band.
  ML_ClipRect(port, &band);

  int32_t first, last;
  RulerUnitRange(info, 1, &first, &last);
  const int32_t base = info.area.left + t - 2;
  std::vector<RulerTick> ticks;
  LayOutRulerTicks(info, 1, first, last, RulerVariant::kGraphic, &ticks);
  for (const RulerTick& tick : ticks) {
    DrawTick(port, 1, tick.position, base, tick.length);
    if (tick.k == 0)
      DrawRulerNumber(0, int16_t(tick.position), int16_t(base), info.area.top,
                      RulerNumberValue(info, tick.unit));
  }
  // The unit box lies outside the band, so the clip has to be widened before it is drawn.
  ML_ClipRect(port, &file->areaRect);
  DrawUnitBox(file, flags);
  const RGBColor black = {0, 0, 0};
  ML_RGBForeColor(port, &black);
  if (file->mode == kLayoutMode) RedrawRulerPointerMark(file, 0);
}

void DrawUnitBox(FileRecord* file, uint8_t flags) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  const int16_t t = RulerThickness;
  // Reaches one pixel beyond the area at the left and top, making it one pixel larger each way
  // than the ruler's thickness.
  Rect box = {int16_t(info.area.left - 1), int16_t(info.area.top - 1), int16_t(info.area.left + t),
              int16_t(info.area.top + t)};
  const RGBColor face = SystemColour(kSysColorBtnFace);
  WinUiFillRectColor(port, &box, &face);
  WinUiDrawEdge(port, &box, kWinUiEdgeRaised, kWinUiSidesAll);
  Str255 name;
  UnitName(info.unit, name);
  UseSmallFont(port);
  int16_t ascent = 0, descent = 0;
  ML_GetFontMetrics(port, &ascent, &descent);
  // The name is a Pascal string: byte 0 holds the length and the characters start at byte 1.
  const int16_t width = HTBStringWidth(port, name + 1, name[0]);
  const RGBColor black = {0, 0, 0};
  ML_RGBForeColor(port, &black);
  // Centres the name. A box from -1 to 20 and a name 11 wide give -1 + 1 + (21 - 11) / 2 = 5.
  HTBDrawStringPtr(port, name + 1, name[0], int16_t(box.left + 1 + (box.right - box.left - width) / 2),
                   int16_t(box.bottom - (descent + 3)), 0, kJustLeft);
}

void DrawRulerLines(FileRecord* file) {
  uint8_t flags = 0;
  RulersShown(file, &flags);
  PushPort();
  FocusFileWindow(file, 2);
  // The scale is measured while area 2 has the focus; the lines are drawn later under area 4.
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  Rect m;
  GetPageMargins(file, &m, 0);
  const int32_t marginLeft = ZoomValue(m.left);
  // A unit's place on the ruler taken into the layout's coordinates: the lines fall on the
  // same paper positions as the ruler's units, margins shown or not.
  const Point zero = RulerLayoutZero(file);
  FocusFileWindow(file, 4);
  GrafPtr port = CurrentPort;
  if (port == nullptr) {
    // Balances the PushPort above on this early way out.
    PopPort();
    return;
  }
  // The pen belongs to the port focused for area 4, and PopPort is not relied on to restore it, so
  // its state is saved here and put back at the end.
  const Point penLoc = port->penLoc, penSize = port->penSize;
  const int16_t penMode = port->penMode;
  Pattern penPat;
  std::memcpy(penPat, port->penPat, sizeof penPat);
  ML_PenSize(port, 1, 1);
  // OR adds the dots and leaves what the layout already shows around them.
  ML_PenMode(port, kPatOr);

  int32_t right = info.area.right;
  if (file->viewOptions & kViewPageMargins) {
    const WindowContentState* content = ContentStateOf(file);
    int32_t printable = content->pageRect.right;
    const LayoutHeader& header = LayoutStateOf(file)->header;
    if (header.layoutFlags & kLayoutFixedMargins) {
      Rect border;
      GetPageMargins(file, &border, 1);
      // Only what the fixed margins take beyond the border is removed. A page 540 wide with
      // margins of 36 and borders of 18 leaves 540 - 18 - 18 = 504.
      printable -= (header.margins.left - border.left) + (header.margins.right - border.right);
    }
    right = ZoomValue(printable);
  }
  const int32_t height = ZoomValue(LayoutContentHeight(file));

  // One full row in eight, so a one-pixel vertical line shows a dot every eight pixels. The other
  // pattern sets one column in eight and does the same for horizontal lines.
  static constexpr Pattern kVerticalDots = {0, 0, 0, 0, 0, 0, 0, 0xFF};
  static constexpr Pattern kHorizontalDots = {1, 1, 1, 1, 1, 1, 1, 1};
  ML_PenPat(port, kVerticalDots);
  // The left margin is added because the scale's origin may lie that far before the visible start;
  // the break at the right edge ends the loop in time.
  const int32_t lastH = RulerUnitAt(info, info.area.right + marginLeft, 0) + 2;
  for (int32_t n = RulerUnitAt(info, info.area.left, 0); n <= lastH; ++n) {
    // Taking off the layout's zero changes ruler-area coordinates into the layout's: a unit at 154
    // with zero.h at 10 is drawn at 144.
    const int32_t x = RulerUnitPosition(info, n, 0) - zero.h;
    if (x >= right) break;
    // Units at or before the layout's edge are passed over without ending the loop, as later ones
    // still fall inside.
    if (x > 0) Line(port, x, 0, x, height - 3);
  }
  ML_PenPat(port, kHorizontalDots);
  const int32_t lastV = RulerUnitAt(info, info.area.bottom, 1) + 2;
  for (int32_t n = RulerUnitAt(info, info.area.top, 1); n <= lastV; ++n) {
    const int32_t y = RulerUnitPosition(info, n, 1) - zero.v;
    if (y >= height - 1) break;
    if (y > 0) Line(port, 0, y, right - 2, y);
  }
  port->penLoc = penLoc;
  ML_PenSize(port, penSize.h, penSize.v);
  ML_PenMode(port, penMode);
  ML_PenPat(port, penPat);
  PopPort();
}

// Returns 1 on a hit. helpTopic, areaKind and localPoint are set on every path, but rect only on a
// hit, so a caller must not read it after 0.
Boolean RulerHelpHit(FileRecord* file, Point point, int16_t* helpTopic, int16_t* areaKind,
                     Rect* rect, Point* localPoint) {
  *areaKind = 0;
  *helpTopic = kRulerHelpTopic;
  *localPoint = point;
  uint8_t flags = 0;
  RulersShown(file, &flags);
  // A null file gets flags of 0 from RulersShown, and the first test then returns before file is
  // read.
  if (flags == 0 || (file->stateFlags & kLayoutHidden)) return 0;
  PushPort();
  FocusFileWindow(file, 2);
  if (file->window != nullptr) {
    // Adding the port's origin takes the point into area 2's coordinates, where the ruler
    // rectangles lie: 100 with an origin of -20 becomes 80.
    localPoint->h = int16_t(point.h + CurrentPort->origin.h);
    localPoint->v = int16_t(point.v + CurrentPort->origin.v);
  }
  RulerInfo info;
  GetRulerInfo(file, flags, &info);
  PopPort();
  const Point p = *localPoint;
  const int16_t t = RulerThickness;
  const Rect box = {info.area.left, info.area.top, int16_t(info.area.left + t), int16_t(info.area.top + t)};
  const Boolean text = (flags & kTextRulerFlag) != 0;
  const Rect horizontal = {info.area.left, int16_t(info.area.top - (text ? 2 : 0)), info.area.right,
                           int16_t(info.area.top + t + (text ? kTextRulerExtra : 0))};
  const Rect vertical = {info.area.left, info.area.top, int16_t(info.area.left + t), info.area.bottom};
  // Tested first because the corner lies inside both ruler rectangles; after them it would be
  // reported with a whole ruler's rectangle.
  if ((flags & kVerticalRulerFlag) && InRect(p, box)) {
    *areaKind = 2;
    *rect = box;
    return 1;
  }
  if ((flags & kHorizontalRulerFlag) && InRect(p, horizontal)) {
    *areaKind = 2;
    *rect = horizontal;
    return 1;
  }
  if ((flags & kVerticalRulerFlag) && InRect(p, vertical)) {
    *areaKind = 2;
    *rect = vertical;
    return 1;
  }
  if (text && InRect(p, info.textBand)) {
    *areaKind = 4;
    *rect = Rect{0, 0, 0, 0};
    return 1;
  }
  return 0;
}

