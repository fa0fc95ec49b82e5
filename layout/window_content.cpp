/*
 * Paints a document window's content according to the file's mode and keeps the page, view and
 * ruler geometry that painting rests on. InvalidateWindowContent sets a pending mark and
 * DrawWindowContent clears it, so one invalidation is enough between two paints. In Layout mode
 * and Preview the background goes down first, and parts, objects or the preview page are drawn
 * over it. Drawing goes to the current port, so a port pointer is fetched again after the window
 * has been focused. The page and view rectangles are worked out for CurrentFile, and the band
 * sizes they use must have been set by InitLayoutModeState.
 */
#include "window_content.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colors.h"
#include "content_areas.h"
#include "content_drawing.h"
#include "content_view.h"
#include "document_tables.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_renderer.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "port_stack.h"
#include "preview_pages.h"
#include "tb_desktop.h"
#include "tb_fonts.h"
#include "tb_ports.h"
#include "tb_regions.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "zoom.h"

int16_t RulerThickness = 18;
int16_t LabelColumnWidth = 0;
Rect SizePaletteRect = {0, 0, 0, 0};
Point TabOrderDialogPosition = {0, 0};
Boolean TabOrderDialogShown = 0;
Boolean DrawingWindowContent = 0;
FileRecord* TabOrderFile = nullptr;

namespace {

constexpr int16_t kInterfaceStrings = 4, kAccessDeniedItem = 12;
constexpr int16_t kSysColorWindowFrame = 6;
constexpr int16_t kSystemPatterns = 0, kBlackItem = 1, kGreyItem = 4;
constexpr uint16_t kBold = 1;
// Page-numbering words of the print engine, cleared at start-up.
int16_t gPageNumberingWords[2] = {0, 0};

// Starts from null, so a missing current port shows up as null; the larger drawing routines test
// for it.
GrafPtr Port() {
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  return port;
}

uint16_t LayoutFlags(const FileRecord* file) { return LayoutStateOf(file)->header.layoutFlags; }

Boolean InBrowseOrFind(const FileRecord* file) {
  return file->mode == kBrowseMode || file->mode == kFindMode;
}

Boolean ListView(const FileRecord* file) { return (LayoutFlags(file) & kLayoutListView) != 0; }

// Preview shows the margins whatever the options say, Layout mode by its view option, Browse and
// Find not at all.
Boolean MarginsShown(const FileRecord* file) {
  return file->mode == kPreviewMode ||
         (file->mode == kLayoutMode && (file->viewOptions & kViewPageMargins));
}

// Scales in place: a second call on the same rectangle would zoom it twice.
void ZoomMargins(Rect* m) {
  m->left = int16_t(ZoomValue(m->left));
  m->top = int16_t(ZoomValue(m->top));
  m->right = int16_t(ZoomValue(m->right));
  m->bottom = int16_t(ZoomValue(m->bottom));
}

// Rectangles that do not meet give crossed edges, not zeros: a left of 700 against a right of 600
// stays {700, ..., 600, ...}. The caller has to test with RectIsEmpty before filling.
Rect Intersection(const Rect& a, const Rect& b) {
  Rect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  return r;
}

void Line(GrafPtr port, int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
  ML_MoveTo(port, h1, v1);
  ML_LineTo(port, h2, v2);
}

void SystemPattern(int16_t item, Pattern pat) { ML_GetIndPattern(pat, kSystemPatterns, item); }

// The band sizes the ruler bitmaps are made for: the ruler by the screen's resolution, the
// part-label column by the small interface font.
void MeasureLayoutBands() {
  RulerThickness = ML_ScreenDpi() > 96 ? 20 : 18;
  InitHandleSize(ML_ScreenDpi());
  const InterfaceFonts* fonts = GetInterfaceFonts();
  int16_t ascent = 0, descent = 0, leading = 0, widths[256];
  ML_GetFontMeasures(fonts->smallFont, fonts->smallSize, 0, &ascent, &descent, &leading, widths);
  // With an ascent of 11 and a descent of 3 the column is 19 pixels wide.
  LabelColumnWidth = int16_t(ascent + descent + 5);
}

void DrawLayoutModeContent(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // A negative slot means the layout is not loaded yet; it is switched to by its key before its
  // header and parts are used.
  if (state->layoutSlot < 0) SwitchToLayout(file, state->currentLayoutKey);
  uint8_t flags = 0;
  if (file->viewOptions & kViewGraphicRulers) flags |= kHorizontalRulerFlag | kVerticalRulerFlag;
  // The text ruler brings the horizontal ruler with it: alone it gives 3, together with the
  // graphic rulers 7.
  if (file->viewOptions & kViewTextRuler) flags |= kTextRulerFlag | kHorizontalRulerFlag;
  if (flags != 0) DrawRulers(file, flags);
  // The order is from back to front. The background erases the page, so anything drawn before it
  // would be lost; the T-squares come after the parts and before the last object pass.
  DrawLayoutBackground(file);
  DrawPartsPass(file, 1);
  if (file->viewOptions & kViewRulerLines) DrawRulerLines(file);
  DrawLayoutObjectsPass(file, 1);
  DrawPartsPass(file, 0);
  if (file->viewOptions & kViewTSquares) DrawTSquares(file);
  DrawLayoutObjectsPass(file, 0);
  // Drawn last so that nothing covers the marks, and just in the window whose tab order is being
  // edited.
  if (TabOrderDialogShown && TabOrderFile == file) DrawTabOrderMarks(file, 0);
}

void DrawPreviewContent(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->layoutSlot < 0) SwitchToLayout(file, state->currentLayoutKey);
  DrawLayoutBackground(file);
  // The background left the window focused on another area, so the focus is set again before the
  // page is drawn.
  FocusFileWindow(file, 4);
  DrawPreviewPage(file, ContentStateOf(file)->previewPage, 1);
}

}  // namespace

void GetLayoutPageRect(Boolean paperSize, Rect* rect) {
  FileRecord* file = CurrentFile;
  *rect = Rect{0, 0, 0, 0};
  if (file == nullptr) return;
  const WindowContentState* content = ContentStateOf(file);
  const LayoutHeader& header = LayoutStateOf(file)->header;
  // In Layout mode the part-label column takes the left edge, and the page starts to its right.
  if (file->mode == kLayoutMode && (header.layoutFlags & kLayoutLabelColumn))
    rect->left = LabelColumnWidth;
  int32_t extraWidth = 0, extraHeight = 0;
  // With fixed margins the page loses what the layout's margins exceed the border by. Margins of
  // 36 left and right against a border of 18 each give 36 extra, so a page 576 wide becomes 540
  // before zooming. The paper size does not use this.
  if (header.layoutFlags & kLayoutFixedMargins) {
    Rect border;
    GetPageMargins(file, &border, 1);
    extraWidth = (header.margins.left - border.left) + (header.margins.right - border.right);
    extraHeight = (header.margins.top - border.top) + (header.margins.bottom - border.bottom);
  }
  int32_t width, height;
  if (paperSize) {
    width = ZoomValue(content->paperRect.right - content->paperRect.left);
    height = ZoomValue(content->paperRect.bottom - content->paperRect.top);
  } else {
    width = ZoomValue(content->pageRect.right - extraWidth);
    height = ZoomValue(content->pageRect.bottom - extraHeight);
    // When margins are on show, the page's printable part moves in by them; otherwise it starts at
    // the origin or beside the label column.
    if (file->mode == kPreviewMode || (file->viewOptions & kViewPageMargins)) {
      Rect m;
      GetPageMargins(file, &m, 0);
      rect->left = int16_t(rect->left + ZoomValue(m.left));
      rect->top = int16_t(rect->top + ZoomValue(m.top));
    }
  }
  // Taken from the shifted corner, so moving the page in by the margins does not change its size.
  rect->right = int16_t(rect->left + width);
  rect->bottom = int16_t(rect->top + height);
}

void GetLayoutViewRect(Rect* rect, Boolean clip) {
  FileRecord* file = CurrentFile;
  *rect = Rect{0, 0, 0, 0};
  if (file == nullptr) return;
  Rect page;
  GetLayoutPageRect(0, &page);
  const Rect& area = ContentStateOf(file)->layoutAreaRect;
  // The page's own offset is taken off the scroll position: scrolled to 100 with the page starting
  // at 30 gives 70.
  rect->left = int16_t(file->scrollPosition.h - page.left);
  rect->top = int16_t(file->scrollPosition.v - page.top);
  rect->right = area.right;
  rect->bottom = area.bottom;
  // The clip stays in force after the return; a caller that needs the former one has to save it.
  if (clip && Port() != nullptr) ML_ClipRect(Port(), rect);
}

void GetRulerAreaRect(FileRecord* file, uint8_t rulerFlags, Rect* rect) {
  Point origin = {0, 0};
  GetWindowAreaRect(file, rect, &origin, 2);
  if (file->window != nullptr)
    RectOffset(rect, file->window->port.origin.h, file->window->port.origin.v);
  // The text ruler lies above the graphic ones, so they start 25 pixels lower when it is shown.
  if (rulerFlags & kTextRulerFlag) rect->top = int16_t(rect->top + kTextRulerBandHeight);
}

void DrawWindowContent(FileRecord* file) {
  if (file == nullptr || file->window == nullptr) return;
  FocusFileWindow(file, 1);
  ContentView* view = ContentViewOf(file);
  GrafPtr port = Port();
  // With list view the margin bar left of the content is drawn, erased and invalidated too.
  Rect area = view->contentRect;
  if (InBrowseOrFind(file) && ListView(file)) area.left = int16_t(area.left - 3);
  // The mark is cleared before the drawing, so an invalidation made while the content is being
  // drawn still gets through and leads to another paint.
  if (view->contentPending) {
    if (InBrowseOrFind(file) && port != nullptr) ML_EraseRect(port, &area);
    view->contentPending = 0;
  }
  if (file->stateFlags & kLayoutHidden) {
    DrawAccessDenied();
    return;
  }
  DrawingWindowContent = 1;
  if (port != nullptr && RectMeetsVisibleRegion(&area)) {
    // The pen is copied out because the mode's drawing changes it; the port pointer itself may be
    // a different one afterwards.
    const Point penLoc = port->penLoc, penSize = port->penSize;
    const int16_t penMode = port->penMode;
    Pattern penPat;
    std::memcpy(penPat, port->penPat, sizeof penPat);
    ML_PenNormal(port);
    switch (file->mode) {
      case kBrowseMode:
      case kFindMode:
        DrawBrowseContent(file);
        break;
      case kLayoutMode:
        DrawLayoutModeContent(file);
        break;
      case kPreviewMode:
        DrawPreviewContent(file);
        break;
      default:
        break;
    }
    FocusFileWindow(file, 1);
    // The drawing may have changed the focus, so the saved pen goes back into the port that is
    // focused now.
    port = Port();
    if (port == nullptr) port = &file->window->port;  // a window's record is its port
    port->penLoc = penLoc;
    ML_PenSize(port, penSize.h, penSize.v);
    ML_PenMode(port, penMode);
    ML_PenPat(port, penPat);
  }
  DrawingWindowContent = 0;
}

void InvalidateWindowContent(FileRecord* file) {
  if (file == nullptr) return;
  ContentView* view = ContentViewOf(file);
  if (!view->contentPending) {
    // The caller's port is put back afterwards, so this can be called in the middle of other
    // drawing.
    PushPort();
    FocusFileWindow(file, 1);
    Rect r = view->contentRect;
    if (InBrowseOrFind(file) && ListView(file)) r.left = int16_t(r.left - 4);
    if (file->window != nullptr) ML_InvalRect(file->window->window, &r);
    view->contentPending = 1;
    PopPort();
  }
  // Cleared on each call, also when the content was already pending and no new invalidation is
  // made.
  view->redrawFlags &= uint8_t(~kRedrawMarksCarried);
}

void InvalidateRulers(FileRecord* file) {
  if (file == nullptr) return;
  // Ruler lines run across the content itself, so redrawing the bands would not be enough.
  if (file->mode == kLayoutMode && (file->viewOptions & kViewRulerLines)) {
    InvalidateWindowContent(file);
    return;
  }
  uint8_t flags = 0;
  if (file->mode == kLayoutMode) {
    if (file->viewOptions & kViewGraphicRulers) flags |= kHorizontalRulerFlag | kVerticalRulerFlag;
    if (file->viewOptions & kViewTextRuler) flags |= kTextRulerFlag | kHorizontalRulerFlag;
  } else if (file->mode == kBrowseMode && (LayoutFlags(file) & kLayoutTextRuler)) {
    // In Browse the layout's own option decides, not the window's view options, and there is no
    // vertical ruler.
    flags = kTextRulerFlag | kHorizontalRulerFlag;
  }
  if (flags == 0) return;
  PushPort();
  FocusFileWindow(file, 2);
  Rect r;
  GetRulerAreaRect(file, flags, &r);
  GrafPtr port = Port();
  void* window = file->window != nullptr ? file->window->window : nullptr;
  if (flags & kHorizontalRulerFlag) {
    Rect band = {r.left, r.top, r.right, int16_t(r.top + RulerThickness)};
    if (port != nullptr) ML_EraseRect(port, &band);
    ML_InvalRect(window, &band);
  }
  if (flags & kVerticalRulerFlag) {
    // Runs the full height, so with both rulers the corner square belongs to both bands.
    Rect band = {r.left, r.top, int16_t(r.left + RulerThickness), r.bottom};
    if (port != nullptr) ML_EraseRect(port, &band);
    ML_InvalRect(window, &band);
  }
  PopPort();
}

void FillOutsideArea(const Rect* rect) {
  GrafPtr port = Port();
  if (port == nullptr) return;
  // Without colours the grey comes from a pattern, and the port's colours are left alone.
  if (!ColorDisplayFlag) {
    Pattern grey;
    SystemPattern(kGreyItem, grey);
    ML_FillRect(port, rect, grey);
    return;
  }
  const RGBColor saved = port->foreColor;
  // On a screen of more than 256 colours the nearest colour to mid grey is mid grey itself.
  RGBColor frame;
  GetSysRGBColor(kSysColorWindowFrame, &frame);
  // Just the high bytes are compared: 0x8888 gives 0x88. A mid grey window frame would disappear
  // against a mid grey fill, hence the lighter one.
  const Boolean frameIsMidGrey =
      (frame.red >> 8) == 0x88 && (frame.green >> 8) == 0x88 && (frame.blue >> 8) == 0x88;
  const RGBColor fill = frameIsMidGrey ? RGBColor{0xC0C0, 0xC0C0, 0xC0C0}
                                       : RGBColor{0x8888, 0x8888, 0x8888};
  ML_RGBForeColor(port, &fill);
  ML_PaintRect(port, rect);
  ML_RGBForeColor(port, &saved);
}

void DrawLayoutBackground(FileRecord* file) {
  FocusFileWindow(file, 3);
  GrafPtr port = Port();
  if (port == nullptr) return;
  // The layout area as focused: in the coordinates the page is drawn in.
  const Rect area = file->areaRect;
  const Boolean margins = MarginsShown(file);
  Rect p, m = {0, 0, 0, 0};
  // With margins p is the whole paper and m the zoomed margins; without them p is the page and m
  // stays zero, so the sums below work for both.
  if (margins) {
    GetLayoutPageRect(1, &p);
    GetPageMargins(file, &m, 0);
    ZoomMargins(&m);
  } else {
    GetLayoutPageRect(0, &p);
  }
  // In Layout mode the page is as tall as the layout's parts, not as the paper. At full size,
  // parts of 500 with margins of 36 above and below and a top of 0 end at 571.
  if (file->mode == kLayoutMode)
    p.bottom = int16_t(ZoomValue(LayoutContentHeight(file)) - 1 + p.top + m.top + m.bottom);
  if (margins) {
    // The frame lies one pixel outside the margins: with a left margin of 36 on a page at 0 it is
    // drawn at 35, so it does not cover the layout.
    Rect f = {int16_t(p.left + m.left - 1), int16_t(p.top + m.top - 1),
              int16_t(p.right - m.right + 1), int16_t(p.bottom - m.bottom + 1)};
    ML_EraseRect(port, &p);
    if (ColorDisplayFlag) {
      RgnHandle page = ML_NewRgn(), frame = ML_NewRgn();
      // Without both regions the margins simply stay as erased above.
      if (page != nullptr && frame != nullptr) {
        ML_RectRgn(page, &p);
        ML_RectRgn(frame, &f);
        // Paper less frame leaves the ring of the margins, so the tint does not touch the layout
        // inside.
        ML_DiffRgn(page, frame, page);
        // Erased in light grey: painted in it with the pen normal, the colours put back.
        const RGBColor light = {0xEEEE, 0xEEEE, 0xEEEE}, white = {0xFFFF, 0xFFFF, 0xFFFF};
        const RGBColor fore = port->foreColor;
        ML_RGBForeColor(port, &light);
        ML_PaintRgn(port, page);
        ML_RGBForeColor(port, &fore);
        ML_RGBBackColor(port, &white);
      }
      // Tested one by one, since one region may have been made and the other not.
      if (page != nullptr) ML_DisposeRgn(page);
      if (frame != nullptr) ML_DisposeRgn(frame);
    }
    Pattern pat;
    SystemPattern(kGreyItem, pat);
    ML_PenPat(port, pat);
    if (file->mode == kPreviewMode) {
      ML_FrameRect(port, &f);
    } else {
      // The layout goes on below: the frame stays open at the bottom.
      ML_MoveTo(port, f.left, int16_t(f.bottom - 1));
      ML_LineTo(port, f.left, f.top);
      ML_LineTo(port, int16_t(f.right - 1), f.top);
      ML_LineTo(port, int16_t(f.right - 1), int16_t(f.bottom - 1));
    }
    // Black again before the edges and the grey fill, because lines and painted rectangles take
    // the pen's pattern.
    SystemPattern(kBlackItem, pat);
    ML_PenPat(port, pat);
    // 32767 is the largest coordinate and stands for no limit; the intersection cuts it down to
    // the layout area.
    Rect right = Intersection(Rect{p.right, p.top, 32767, 32767}, area);
    if (!RectIsEmpty(&right)) FillOutsideArea(&right);
    Line(port, p.right, p.top, p.right, p.bottom);
    Line(port, p.left, p.bottom, p.right, p.bottom);
  } else {
    // Without margins the page runs to the right edge of the area, so no grey is needed beside it.
    p.right = area.right;
    ML_EraseRect(port, &p);
  }
  // Moves past the bottom edge by one pixel at most: 1 at full size, still 1 when enlarged, and 0
  // where the zoom reduces a pixel to nothing.
  p.bottom = int16_t(p.bottom + std::min<int32_t>(1, ZoomValue(1)));
  if (file->mode == kLayoutMode && (LayoutFlags(file) & kLayoutLabelColumn)) {
    // A page starting at 19 with a column 19 wide gives a column from 0 to 18, and its separating
    // line at 18. The bottom is cut at the area, however long the layout.
    Rect column = {int16_t(p.left - LabelColumnWidth), p.top, int16_t(p.left - 1),
                   std::min(p.bottom, area.bottom)};
    FillOutsideArea(&column);
    Line(port, column.right, column.top, column.right, int16_t(column.bottom - 1));
    // Widens the grey below the page so that it also reaches under the label column.
    p.left = column.left;
  }
  Rect below = Intersection(Rect{p.left, p.bottom, 32767, 32767}, area);
  if (!RectIsEmpty(&below)) FillOutsideArea(&below);
}

void DrawAccessDenied() {
  FileRecord* file = CurrentFile;
  GrafPtr port = Port();
  if (file == nullptr || port == nullptr) return;
  Pattern grey;
  SystemPattern(kGreyItem, grey);
  ML_FillRect(port, &ContentViewOf(file)->contentRect, grey);
  FocusFileWindow(file, 4);
  port = Port();
  const InterfaceFonts* fonts = GetInterfaceFonts();
  ML_TextFont(port, fonts->smallFont);
  ML_TextSize(port, 12);
  ML_TextFace(port, kBold);
  Str255 s;
  GetIndString(s, kInterfaceStrings, kAccessDeniedItem);
  const int16_t width = HTBStringWidth(port, s + 1, s[0]);
  // The box follows the width of the text: 100 pixels give 100 to 200, and the negative inset
  // widens that to 80 to 220 across and 94 to 122 down.
  Rect box = {100, 100, int16_t(100 + width), 116};
  RectInset(&box, -20, -6);
  Line(port, box.left, box.top, int16_t(box.right - 1), box.top);
  Line(port, box.left, int16_t(box.bottom - 1), int16_t(box.right - 1), int16_t(box.bottom - 1));
  HTBDrawStringPtr(port, s + 1, s[0], 100, 111, width, 0);
  ML_TextFace(port, 0);
}

// While the tab order dialog is up it uses each click, whether or not a mark was hit, so none gets
// through to the objects. Otherwise the T-square decides.
Boolean LayoutOverlayClick(Point point) {
  if (TabOrderDialogShown) {
    TabOrderClick(CurrentFile, point);
    return 1;
  }
  return TrackTSquare(point);
}

void InitLayoutModeState() {
  // Comes first: the ruler bitmaps made next depend on the band sizes.
  MeasureLayoutBands();
  InitRulerBitmaps();
  InitRulers();
  gPageNumberingWords[0] = gPageNumberingWords[1] = 0;
  TabOrderDialogShown = 0;
  TabOrderFile = nullptr;
  Rect frame = {0, 0, 0, 0};
  GetFrameScreenRect(&frame);
  const int16_t caption = CaptionHeight();
  // Placed from the lower right corner of the frame. On a frame ending at 1024 by 768 with a
  // caption of 20 it runs from 910, 619 to 1009, 753; a taller caption moves just the top.
  SizePaletteRect = {int16_t(frame.right - 114), int16_t(frame.bottom - 129 - caption),
                     int16_t(frame.right - 15), int16_t(frame.bottom - 15)};
  TabOrderDialogPosition = {int16_t(frame.right - 230), int16_t(frame.bottom - 170)};
}
