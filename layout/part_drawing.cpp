// The part bands of Layout mode: fills, boundary lines, page-break marks, the layout's
// right edge and the column guides; the band and records-area rectangles.
#include <algorithm>
#include <cstring>

#include "content_areas.h"
#include "exchange_drawing.h"
#include "geometry.h"
#include "tb_memory.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "part_view.h"
#include "port_stack.h"
#include "tb_ports.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "tb_text.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr uint8_t kLayoutArea = 3;
constexpr int16_t kSystemPatterns = 0, kBlackItem = 1, kGreyItem = 4, kColumnShadeItem = 23;
constexpr int16_t kPatternOr = 9;

bool Visible(const LayoutPart* p) { return (p->partFlags & kPartDeletedForUndo) == 0; }
// Relies on the type numbers running in order from leading to trailing grand summary, with the
// sub-summaries and the body between them.
bool RecordPart(uint8_t type) { return type >= kPartLeadingGrandSummary && type <= kPartTrailingGrandSummary; }
bool MarginsShown(const FileRecord* file) { return (file->viewOptions & kViewPageMargins) != 0; }
uint16_t Flags(const FileRecord* file) { return LayoutStateOf(file)->header.layoutFlags; }
// Zoomed values are clamped to the 16-bit coordinate range; a very tall layout stops at 32767 and
// does not wrap to a negative position.
int16_t Z(int32_t v) { return int16_t(std::clamp<int32_t>(ZoomValue(v), -32768, 32767)); }

void SystemPattern(int16_t item, Pattern pat) { ML_GetIndPattern(pat, kSystemPatterns, item); }

// Builds the length-prefixed string that StuffHex expects. Two digits make one byte, so hex must
// hold exactly 16 digits to fill the eight bytes of a Pattern.
void HexPattern(const char* hex, Pattern pat) {
  Str255 text;
  int n = 0;
  while (hex[n] != 0 && n < 255) {
    text[n + 1] = uint8_t(hex[n]);
    ++n;
  }
  text[0] = uint8_t(n);
  StuffHex(pat, text);
}

// LineTo draws its end point too, hence length - 1: from h 10 a length of 5 covers 10 to 14.
void HLine(GrafPtr port, int16_t h, int16_t v, int16_t length) {
  ML_MoveTo(port, h, v);
  ML_LineTo(port, int16_t(h + length - 1), v);
}

void VLine(GrafPtr port, int16_t h, int16_t v, int16_t length) {
  ML_MoveTo(port, h, v);
  ML_LineTo(port, h, int16_t(v + length - 1));
}

// Takes r by value, so shifting it by the port's origin into window coordinates does not disturb
// the caller's rectangle.
void InvalidateLocal(FileRecord* file, Rect r) {
  GrafPtr port = CurrentPort;
  if (file->window == nullptr || port == nullptr) return;
  RectOffset(&r, int16_t(-port->origin.h), int16_t(-port->origin.v));
  ML_InvalRect(file->window->window, &r);
}

}  // namespace

// Gives unzoomed layout coordinates. partTop counts from 1, so a part with top 51 and height 30
// spans 50 to 80. A bad index leaves the band empty and the palette untouched.
void PartBandRect(FileRecord* file, int16_t index, Rect* band, Boolean palette) {
  *band = Rect{0, 0, 0, 0};
  const PartList* list = PartListOf(file);
  if (list->parts == nullptr || index < 0 || index >= list->count) return;
  const LayoutPart* part = PartAt(list, index);
  const int16_t top = int16_t(std::max(0, part->partTop - 1));
  *band = Rect{0, top, ContentStateOf(file)->pageRect.right, int16_t(part->partTop - 1 + part->partHeight)};
  if (palette) SizePaletteShowRect(band, 0);
}

// Both ends are inclusive and the first match wins: with tops 1 and 51 and a first height of 50, y
// 51 still belongs to the first part.
int16_t PartIndexAtY(FileRecord* file, int16_t y) {
  const PartList* list = PartListOf(file);
  for (int16_t i = 0; list->parts != nullptr && i < list->count; ++i) {
    const LayoutPart* p = PartAt(list, i);
    if (Visible(p) && p->partTop <= y && y <= p->partTop + p->partHeight) return i;
  }
  return -1;
}

// A page 700 high with a header of 50 and a footer of 30 leaves 620. Fixed margins also take off
// what they exceed the page's border by: 18 more at top and bottom leaves 584. A result of 0 means
// no room, and DrawPartBoundaries then draws no page marks.
int16_t PageSpaceForRecords(FileRecord* file) {
  const int32_t hf = PartHeightOfType(file, kPartHeader) + PartHeightOfType(file, kPartFooter);
  const int32_t page = ContentStateOf(file)->pageRect.bottom;
  if (hf >= page) return 0;
  int32_t s = page - hf;
  const LayoutHeader& header = LayoutStateOf(file)->header;
  if (header.layoutFlags & kLayoutFixedMargins) {
    Rect border;
    GetPageMargins(file, &border, 1);
    s -= (header.margins.top - border.top) + (header.margins.bottom - border.bottom);
  }
  return int16_t(std::clamp<int32_t>(s, 0, 32767));
}

// The first pass lays down fills and boundaries, the second column guides and labels. The pen is
// saved here and put back at the end because the helpers change it freely.
void DrawPartsPass(FileRecord* file, Boolean first) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) return;
  FocusFileWindow(file, kLayoutArea);
  // Stale label rectangles are brought up to date before the part list is locked.
  if (list->labelsStale) ComputePartLabelRects(file, 1);
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  const int16_t h = Z(LayoutContentHeight(file));
  // The helpers hold pointers into the list while drawing, so its block must not move. Restoring
  // the saved state, not simply unlocking, keeps a lock that was already there.
  const SignedByte was = HGetState(list->parts);
  HLock(list->parts);
  const Point penSize = port->penSize;
  const int16_t penMode = port->penMode;
  Pattern penPat;
  std::memcpy(penPat, port->penPat, sizeof penPat);
  if (first) {
    DrawPartBoundaries(file, h);
  } else {
    DrawColumnGuides(file);
    DrawPartLabels(file);
  }
  ML_PenSize(port, penSize.h, penSize.v);
  ML_PenMode(port, penMode);
  ML_PenPat(port, penPat);
  HSetState(list->parts, was);
}

// y adds up unzoomed heights and only the running total is zoomed, so rounding does not build up
// from part to part and a fill's bottom meets the next one's top.
void DrawPartBoundaries(FileRecord* file, int16_t h) {
  GrafPtr port = CurrentPort;
  const PartList* list = PartListOf(file);
  if (port == nullptr || list->parts == nullptr) return;
  Rect p;
  GetLayoutPageRect(0, &p);
  const bool margins = MarginsShown(file);
  const int16_t w = margins ? int16_t(p.right - p.left) : file->areaRect.right;
  const int16_t s = PageSpaceForRecords(file);
  Pattern grey, black, markA, markB;
  SystemPattern(kGreyItem, grey);
  SystemPattern(kBlackItem, black);
  HexPattern("CCCCCCCCCCCCCCCC", markA);
  HexPattern("6666666666666666", markB);
  ML_PenSize(port, 1, 1);
  ML_PenPat(port, grey);
  int32_t y = 0;
  int16_t lastLine = -1;
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* part = PartAt(list, i);
    if (!Visible(part)) continue;
    const uint8_t pattern = part->partFill[0];
    const bool white = part->partFill[2] == 0xFF && part->partFill[3] == 0xFF && part->partFill[4] == 0xFF;
    // Patterns 0 and 1 and pure white are not painted. Bytes 2 to 4 of partFill hold the colour,
    // packed with the first in the lowest byte.
    if (pattern > 1 && !white) {
      const Rect fill{p.left, int16_t(Z(y) + p.top), int16_t(p.left + w + 1), int16_t(Z(y + part->partHeight) + p.top)};
      const ColorRef colour = ColorRef(part->partFill[2]) | (ColorRef(part->partFill[3]) << 8) |
                              (ColorRef(part->partFill[4]) << 16);
      Pattern pat;
      GetPatternByIndex(pattern, colour, pat);
      ML_FillRect(port, &fill, pat);
      const RGBColor blackColour{0, 0, 0}, whiteColour{0xFFFF, 0xFFFF, 0xFFFF};
      // Black on white is set again so that the fill's colour does not carry over into the lines.
      ML_RGBForeColor(port, &blackColour);
      ML_RGBBackColor(port, &whiteColour);
    }
    y += part->partHeight;
    lastLine = int16_t(Z(y) + p.top - 1);
    // The line lies on the last row of the fill, so it has to be drawn after it.
    HLine(port, p.left, lastLine, w);
    // Testing s against 0 also guards the division below. A part 1500 high with 620 per page gets
    // two marks, 620 and 1240 below its top.
    if (RecordPart(part->partType) && s != 0 && part->partHeight >= s) {
      const int16_t n = int16_t(part->partHeight / s);
      int32_t mark = y - part->partHeight + s;
      for (int16_t k = 0; k < n; ++k, mark += s) {
        ML_PenPat(port, markA);
        HLine(port, p.left, int16_t(Z(mark) + p.top - 1), w);
        if (file->zoom >= 100) {
          ML_PenPat(port, markB);
          HLine(port, p.left, int16_t(Z(mark) + p.top), w);
        }
      }
      ML_PenPat(port, grey);
    }
  }
  if (!margins) {
    Pattern edgeA, edgeB;
    HexPattern("00FFFF0000FFFF00", edgeA);
    HexPattern("FFFF0000FFFF0000", edgeB);
    ML_PenPat(port, edgeA);
    VLine(port, int16_t(p.right - 1), p.top, int16_t(h - 2));
    if (file->zoom >= 100) {
      ML_PenPat(port, edgeB);
      VLine(port, p.right, p.top, int16_t(h - 2));
    }
    // Redraws the lowest boundary in black over the grey one, to close off the layout.
    if (lastLine >= 0) {
      ML_PenPat(port, black);
      HLine(port, p.left, lastLine, w);
    }
  }
  ML_PenPat(port, grey);
}

// On entry rect is the page rectangle, on return the records area within it. Since it is adjusted
// step by step, a 0 result may leave it partly changed, and callers must not use it then.
Boolean RecordsAreaRect(FileRecord* file, Rect* rect, int16_t* first, int16_t* last,
                        Boolean ignoreWidth, int16_t* columnWidth) {
  *first = *last = -1;
  const int16_t w = Z(LayoutStateOf(file)->header.layoutWord4);
  if (columnWidth != nullptr) *columnWidth = w;
  if (!MarginsShown(file)) rect->right = file->areaRect.right;
  // Not even one column fits, so there is no area unless the caller ignores the width.
  if (!ignoreWidth && rect->left + w > rect->right) return 0;
  const PartList* list = PartListOf(file);
  if (list->parts == nullptr) return 0;
  // This branch spans all visible record parts, from first to last; otherwise the body alone is
  // the area.
  if ((Flags(file) & kLayoutColumnsDown) || ignoreWidth) {
    int32_t sum = 0;
    for (int16_t i = 0; i < list->count; ++i) {
      const LayoutPart* part = PartAt(list, i);
      if (!Visible(part) || !RecordPart(part->partType)) continue;
      if (*first < 0) {
        *first = i;
        // The top is moved once, at the first record part; later parts only add to the height.
        rect->top = int16_t(rect->top + Z(part->partTop));
      }
      *last = i;
      sum += part->partHeight;
    }
    rect->bottom = int16_t(rect->top + Z(sum));
    return sum != 0;
  }
  int16_t body = -1;
  if (!FindPartByType(file, kPartBody, &body)) return 0;
  const LayoutPart* part = PartAt(list, body);
  rect->top = int16_t(rect->top + Z(part->partTop));
  rect->bottom = int16_t(rect->top + Z(part->partHeight));
  *first = *last = body;
  return 1;
}

// Shades everything to the right of the first column, then draws a guide at each column edge. The
// pen is left normal, and DrawPartsPass restores the earlier one.
void DrawColumnGuides(FileRecord* file) {
  GrafPtr port = CurrentPort;
  const LayoutHeader& header = LayoutStateOf(file)->header;
  if (port == nullptr || !(header.layoutFlags & kLayoutInColumns)) return;
  Rect r;
  GetLayoutPageRect(0, &r);
  int16_t first = -1, last = -1, w = 0;
  if (!RecordsAreaRect(file, &r, &first, &last, 0, &w)) return;
  r.left = int16_t(r.left + w);
  Pattern shade, guide;
  SystemPattern(kColumnShadeItem, shade);
  HexPattern("FFFFFFFFFFFF0000", guide);
  // The Or mode only adds the pattern's dark pixels, so what is already drawn shows through the
  // shade.
  ML_PenMode(port, kPatternOr);
  ML_PenPat(port, shade);
  ML_PaintRect(port, &r);
  ML_PenPat(port, guide);
  int16_t x = r.left;
  // Stops at the column count or the right edge, whichever comes first: width 200 from left 0 to
  // right 600 gives guides at 200, 400 and 600. The test on w keeps a zero width from drawing over
  // the same x.
  for (int16_t column = 1; column <= header.layoutWord6 && x <= r.right && w > 0; ++column) {
    VLine(port, x, int16_t(r.top - 1), int16_t(r.bottom - r.top));
    x = int16_t(x + w);
  }
  ML_PenNormal(port);
}

// Index -1 stands for the records area; another index means that part. The port is pushed and
// popped because focusing the window changes the current one.
void InvalidatePartArea(FileRecord* file, int16_t index, Boolean ignoreWidth) {
  PushPort();
  FocusFileWindow(file, kLayoutArea);
  Rect r;
  GetLayoutPageRect(0, &r);
  if (index == -1) {
    int16_t first = -1, last = -1;
    if (RecordsAreaRect(file, &r, &first, &last, ignoreWidth, nullptr)) InvalidateLocal(file, r);
  } else {
    const PartList* list = PartListOf(file);
    if (list->parts != nullptr && index >= 0 && index < list->count) {
      r.top = int16_t(r.top + Z(PartAt(list, index)->partTop));
      // The height is added to the page's bottom, not to the part's top, so everything below the
      // part is repainted as well.
      r.bottom = int16_t(r.bottom + Z(PartAt(list, index)->partHeight));
      InvalidateLocal(file, r);
    }
  }
  PopPort();
}
