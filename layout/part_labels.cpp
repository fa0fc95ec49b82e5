// The part label tabs: their rectangles and their drawing.
#include <algorithm>

#include "controls_3d.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "part_view.h"
#include "port_stack.h"
#include "tb_fonts.h"
#include "tb_ports.h"
#include "tb_winui.h"
#include "window_content.h"
#include "zoom.h"

namespace {

constexpr uint8_t kLayoutArea = 3;
constexpr int16_t kLabelNameMargin = 20, kLabelTextLeft = 9;
constexpr int16_t kSystemPatterns = 0, kGreyItem = 4;

bool Visible(const LayoutPart* p) { return (p->partFlags & kPartDeletedForUndo) == 0; }
bool VerticalLabels(const FileRecord* file) {
  return (LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn) != 0;
}
bool MarginsShown(const FileRecord* file) { return (file->viewOptions & kViewPageMargins) != 0; }

// The label font's size: zoomed below 100 % for horizontal labels.
int16_t LabelSize(const FileRecord* file) {
  const int16_t size = GetInterfaceFonts()->smallSize;
  // At least 1, so that a very small zoom never asks for a font of size 0.
  if (file->zoom < 100 && !VerticalLabels(file)) return int16_t(std::max<int32_t>(1, ZoomValue(size)));
  return size;
}

int16_t LabelDescent(const FileRecord* file) {
  const InterfaceFonts* fonts = GetInterfaceFonts();
  int16_t ascent = 0, descent = 0, leading = 0, widths[256];
  ML_GetFontMeasures(fonts->smallFont, LabelSize(file), 0, &ascent, &descent, &leading, widths);
  return descent;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: one ending at 50
// and one starting at 50 give false.
bool Meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// Places each part's tab from the part's top and height, in zoomed window coordinates. With
// recomputeTops the parts are first restacked from 0, which is needed after heights or the set of
// parts change; without it the stored tops are trusted. The drawing routines below use labelRect
// as left here.
void ComputePartLabelRects(FileRecord* file, Boolean recomputeTops) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) return;
  PushPort();
  const uint8_t mode = file->mode;
  // The page is measured as Layout mode shows it, whatever mode the file is in. The mode and the
  // port are put back at the end, so every path after this point has to reach those lines.
  file->mode = kLayoutMode;
  FocusFileWindow(file, kLayoutArea);
  const bool margins = MarginsShown(file);
  Rect p, m{0, 0, 0, 0};
  GetLayoutPageRect(margins, &p);
  if (margins) {
    GetPageMargins(file, &m, 0);
    // Margins are zoomed here because they are added to coordinates that are already zoomed. When
    // margins are hidden they stay 0 and drop out of the sums below.
    m = Rect{int16_t(ZoomValue(m.left)), int16_t(ZoomValue(m.top)), int16_t(ZoomValue(m.right)),
             int16_t(ZoomValue(m.bottom))};
  }
  const bool vertical = VerticalLabels(file);
  const int16_t t = file->zoom >= 100 ? int16_t(LabelColumnWidth - 2) : int16_t(ZoomValue(LabelColumnWidth - 1));
  const InterfaceFonts* fonts = GetInterfaceFonts();
  const int16_t size = LabelSize(file);
  int16_t y = 0;
  for (int16_t i = 0; i < list->count; ++i) {
    LayoutPart* part = PartAt(list, i);
    // A part deleted for undo gets a top but adds no height to y. Heights 50, 30 (deleted) and 40
    // give tops 0, 50 and 50, so the visible parts close up.
    if (recomputeTops) part->partTop = y;
    Rect r;
    // Both label forms hang from the part's bottom edge. At 100 % a part at top 50 with height 40,
    // on a page at 10 with a top margin of 36, gives 50 + 40 + 10 + 36 = 136.
    r.bottom = int16_t(ZoomValue(part->partTop + part->partHeight) + p.top + m.top);
    if (vertical) {
      // A vertical tab lies in the column left of the page and runs the full height of its band.
      r.left = int16_t(p.left - LabelColumnWidth + 1);
      r.right = int16_t(r.left + LabelColumnWidth - 3);
      r.top = int16_t(r.bottom - ZoomValue(part->partHeight) + 1);
    } else {
      Str255 name;
      GetPartName(file, i, name);
      r.bottom = int16_t(r.bottom - 1);
      r.top = int16_t(r.bottom - t);
      r.left = int16_t(p.left + m.left + 1);
      // The width follows the name, measured at the same font size the drawing uses, so a renamed
      // part or a new zoom calls for new rectangles.
      r.right = int16_t(r.left + ML_StringWidth(name, fonts->smallFont, size, 0) + kLabelNameMargin);
    }
    part->labelRect = r;
    if (Visible(part)) y = int16_t(y + part->partHeight);
  }
  list->labelsStale = 0;
  file->mode = mode;
  PopPort();
}

// Centres the rotated name along the tab and takes the matching strip from the bottom of the
// bitmap. For a tab from 100 to 160, a name 40 wide and a bitmap 12 by 200, source is left 2, top
// 160, right 12, bottom 200, and dest runs from 110 to 150 and is 10 wide, so nothing is scaled.
void GetRotatedLabelRects(Rect* dest, Rect* source, int16_t textWidth, Point bitmapSize) {
  *source = Rect{2, int16_t(bitmapSize.v - textWidth), bitmapSize.h, bitmapSize.v};
  const int16_t height = int16_t(dest->bottom - dest->top);
  dest->left = int16_t(dest->left + 2);
  dest->top = int16_t(dest->top + (height - textWidth) / 2);
  dest->bottom = int16_t(dest->top + textWidth);
  dest->right = int16_t(dest->left + (source->right - source->left));
}

// Draws one tab in the current port. It sets colours but no font, size or face: DrawPartLabels and
// RedrawPartLabel set those first, and a new caller must do the same.
void DrawPartLabel(const Rect* rect, int16_t index, FileRecord* file) {
  GrafPtr port = CurrentPort;
  const PartList* list = PartListOf(file);
  if (port == nullptr || index < 0 || index >= list->count) return;
  const bool vertical = VerticalLabels(file);
  DrawPanel3D(rect, vertical ? 1 : 0);
  const bool selected = list->selected == index;
  if (selected) {
    // A dither of the button face and its highlight.
    Rect inner{int16_t(rect->left + 2), int16_t(rect->top + 2), int16_t(rect->right - 2),
               int16_t(rect->bottom - 2)};
    RGBColor face, light;
    ML_GetSystemColor(kSysColorBtnFace, &face);
    ML_GetSystemColor(kSysColorBtnHighlight, &light);
    // The pattern is painted in the port's two colours, so they are swapped for the fill and put
    // back before the name is drawn in the port's own foreground.
    const RGBColor fore = port->foreColor, back = port->backColor;
    ML_RGBForeColor(port, &face);
    ML_RGBBackColor(port, &light);
    Pattern grey;
    ML_GetIndPattern(grey, kSystemPatterns, kGreyItem);
    ML_FillRect(port, &inner, grey);
    ML_RGBForeColor(port, &fore);
    ML_RGBBackColor(port, &back);
  }
  if (vertical) {
    // The rotated name needs the rulers' label bitmaps; without them the tab stays blank.
    return;
  }
  Str255 name;
  GetPartName(file, index, name);
  const RGBColor fore = port->foreColor;
  if (selected && ML_ScreenDepth() == 1) {
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    ML_RGBForeColor(port, &white);
  }
  int16_t descent = LabelDescent(file);
  if (file->zoom < 75) descent = int16_t(ZoomValue(descent));
  // The last lines place the baseline above the tab's bottom by the descent and 2 more: a bottom
  // of 100 and a descent of 3 put it at 95.
  HTBDrawStringPtr(port, name + 1, name[0], int16_t(rect->left + kLabelTextLeft),
                   int16_t(rect->bottom - (descent + 2)), int16_t(rect->right - rect->left), kJustLeft);
  ML_RGBForeColor(port, &fore);
}

// Draws from the stored rectangles without computing them, so ComputePartLabelRects must have run
// since the last change of parts or zoom. The port's font and colours are saved once around the
// loop.
void DrawPartLabels(FileRecord* file) {
  GrafPtr port = CurrentPort;
  PartList* list = PartListOf(file);
  if (port == nullptr || list->parts == nullptr) return;
  const RGBColor fore = port->foreColor, back = port->backColor;
  const int16_t font = port->txFont, size = port->txSize, face = port->txFace;
  ML_TextFont(port, GetInterfaceFonts()->smallFont);
  ML_TextSize(port, LabelSize(file));
  ML_TextFace(port, 0);
  for (int16_t i = 0; i < list->count; ++i) {
    const LayoutPart* part = PartAt(list, i);
    // Deleted parts keep their index in the list, so they are skipped here and not counted out; i
    // stays the index that DrawPartLabel compares with the selection.
    if (!Visible(part) || !Meets(part->labelRect, file->areaRect)) continue;
    const Rect r = part->labelRect;
    DrawPartLabel(&r, i, file);
  }
  ML_TextFont(port, font);
  ML_TextSize(port, size);
  ML_TextFace(port, face);
  ML_RGBForeColor(port, &fore);
  ML_RGBBackColor(port, &back);
}

// Redraws a single tab in the rectangle the caller gives, not in the part's stored labelRect, with
// the same port set-up and restoring as the full pass.
void RedrawPartLabel(FileRecord* file, int16_t index, const Rect* rect) {
  GrafPtr port = CurrentPort;
  PartList* list = PartListOf(file);
  if (port == nullptr || index < 0 || index >= list->count) return;
  if (!Visible(PartAt(list, index)) || !Meets(*rect, file->areaRect)) return;
  const RGBColor fore = port->foreColor, back = port->backColor;
  const int16_t font = port->txFont, size = port->txSize, face = port->txFace;
  ML_TextFont(port, GetInterfaceFonts()->smallFont);
  ML_TextSize(port, LabelSize(file));
  ML_TextFace(port, 0);
  DrawPartLabel(rect, index, file);
  ML_TextFont(port, font);
  ML_TextSize(port, size);
  ML_TextFace(port, face);
  ML_RGBForeColor(port, &fore);
  ML_RGBBackColor(port, &back);
}
