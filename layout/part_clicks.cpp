// Presses on part labels and boundaries in Layout mode: selecting a part by its label,
// dragging a boundary to resize (or, at the part's top, delete) a part, shift-dragging a
// body or sub-summary label to another place, the column guide, and the selected part's
// keys.
#include <algorithm>
#include <cstdlib>

#include "content_areas.h"
#include "cursor_stack.h"
#include "drag_constraints.h"
#include "error_alerts.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_click_partners.h"
#include "layout_clicks.h"
#include "layout_commands.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "line_drag.h"
#include "part_changes.h"
#include "part_definition_dialog.h"
#include "part_view.h"
#include "size_palette.h"
#include "pending_services.h"
#include "port_stack.h"
#include "selection_operations.h"
#include "tb_fonts.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "tb_regions.h"
#include "tb_system.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "window_content.h"
#include "zoom.h"

// Tick count at the end of the last press handled here; PartMouseDown compares it with the
// double-click time.
uint32_t PartClickTime = 0;

namespace {

constexpr uint8_t kLayoutArea = 3, kObjectArea = 4;
constexpr uint8_t kResizeCursor = 8;
// These must equal the values in part_changes.cpp, where UndoPartChange picks the way back by
// them.
constexpr uint8_t kUndoNew = 2, kUndoDelete = 4, kUndoMove = 10, kUndoReorder = 11;
constexpr uint32_t kShortClickTicks = 20, kLabelHoldTicks = 30;
constexpr int16_t kLabelZoneExtra = 6;
constexpr int16_t kGreyItem = 4;

// What a press on a label or boundary leads to; kNone also keeps the hit search in PartMouseDown
// going.
enum class PartAction { kNone, kDrag, kDefine, kShowLabel };

bool Visible(const LayoutPart* p) { return (p->partFlags & kPartDeletedForUndo) == 0; }
// A range test, so it relies on the numeric order of the part type constants, with both kinds of
// sub-summary as its ends.
bool Movable(uint8_t type) { return type >= kPartLeadingSubSummary && type <= kPartTrailingSubSummary; }
bool MarginsShown(const FileRecord* file) { return (file->viewOptions & kViewPageMargins) != 0; }
bool VerticalLabels(const FileRecord* file) {
  return (LayoutStateOf(file)->header.layoutFlags & kLayoutLabelColumn) != 0;
}
// Zoomed values can exceed 16 bits, so they are held at the limits instead of wrapping to the
// opposite sign.
int16_t Z(int32_t v) { return int16_t(std::clamp<int32_t>(ZoomValue(v), -32768, 32767)); }
int16_t Bottom(const LayoutPart* p) { return int16_t(p->partTop + p->partHeight); }
// Right and bottom edges lie outside, so a point on an edge shared by two rectangles falls in just
// one.
bool In(const Rect& r, Point p) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }

// A point of the objects' focus (area 4) in the layout area's (area 3).
Point ToLayoutArea(FileRecord* file, Point p) {
  Rect r;
  Point objects{0, 0}, layout{0, 0};
  GetWindowAreaRect(file, &r, &objects, kObjectArea);
  GetWindowAreaRect(file, &r, &layout, kLayoutArea);
  // Adding one area's origin and taking off the other's changes the focus: with origins 10 and 4,
  // a point at 20 becomes 26.
  return Point{int16_t(p.h + objects.h - layout.h), int16_t(p.v + objects.v - layout.v)};
}

// The page rectangle clicks and drags are measured against.
Rect ClickPageRect(FileRecord* file) {
  Rect p;
  GetLayoutPageRect(0, &p);
  // A page scrolled partly out on the left is cut at the area's edge; without margins shown it
  // reaches the area's right edge.
  p.left = std::max(p.left, file->areaRect.left);
  if (!MarginsShown(file)) p.right = file->areaRect.right;
  return p;
}

void SelectPart(FileRecord* file, int16_t index) {
  PartList* list = PartListOf(file);
  // The earlier part is deselected first so that its label is redrawn too; the new index is set
  // before its own redraw.
  if (list->selected != index) DeselectPart(file);
  list->selected = index;
  const Rect r = PartAt(list, index)->labelRect;
  RedrawPartLabel(file, index, &r);
}

void ShowSelectionFormat(FileRecord* file) {
  ComputeSelectionFormat(file, -1);
  DrawStatusFormatPanel(file);
}

// The range of a boundary drag: the boundary stays below the part's top and keeps the
// layout within 8000 units; minimum keeps it below the objects that start in the part,
// alternative is the range with the alternative key (down to the next part's bottom).
void PartDragLimits(FileRecord* file, int16_t index, Rect* limits, int16_t* minimum, int16_t* alternative) {
  const PartList* list = PartListOf(file);
  const LayoutPart* part = PartAt(list, index);
  // The limits arrive as the whole drag area and are narrowed to this part. At 100 percent zoom
  // with the page top at 0, a part at 100 with 300 units of parts below it gets a top of 99 and a
  // bottom 300 short of the full limit.
  limits->top = int16_t(Z(part->partTop) + limits->top - 1);
  int32_t below = 0;
  for (int16_t i = int16_t(index + 1); i < list->count; ++i)
    if (Visible(PartAt(list, i))) below += PartAt(list, i)->partHeight;
  limits->bottom = int16_t(limits->bottom - Z(below));
  // The minimum is measured from the part's top: for a part from 100 to 200 with objects down to
  // 160 it is 60 before zooming. Objects reaching past the bottom give the full height.
  const int16_t b = LowestObjectBottomAbove(file, Bottom(part));
  if (b == 0 || b < part->partTop) *minimum = 0;
  else if (b >= Bottom(part)) *minimum = Z(part->partHeight);
  else *minimum = Z(b - part->partTop);
  // The last visible part has no part below to share a boundary with, so its alternative range is
  // 0, and its minimum is handed over negated.
  if (index == LastVisiblePart(file)) {
    *minimum = int16_t(-*minimum);
    *alternative = 0;
  } else {
    // Measured from this part's top: heights of 100 and 40 let the boundary travel over 140.
    const int16_t next = NextVisiblePart(file, index);
    *alternative = Z(PartAt(list, next)->partHeight + part->partHeight);
  }
  if (VerticalLabels(file)) limits->left = file->areaRect.left;
}

// Where a shift-dragged body or sub-summary goes: the change in list places, false when it
// stays (after error 3752 when the place is not allowed).
bool ReorderTarget(FileRecord* file, int16_t index, int16_t y, int16_t* delta) {
  const PartList* list = PartListOf(file);
  int16_t t = PartIndexAtY(file, y);
  if (!Movable(PartAt(list, index)->partType)) return false;
  const int16_t next = NextVisiblePart(file, index);
  // A drop puts the part above the one it lands on, so landing on the part itself, on the next
  // visible one, or below everything when it is already last changes nothing.
  if (t == index || (t >= 0 && t == next) || (t == -1 && index == LastVisiblePart(file))) return false;
  bool allowed = true;
  // Going up, the part lands above t, so t must be movable. Going down, it passes the parts
  // between, and each visible one must be movable; t itself isn't passed and isn't tested.
  if (t >= 0 && t < index) {
    allowed = Movable(PartAt(list, t)->partType);
  } else {
    const int16_t end = t == -1 ? list->count : t;
    for (int16_t i = int16_t(index + 1); i < end; ++i)
      if (Visible(PartAt(list, i)) && !Movable(PartAt(list, i)->partType)) allowed = false;
  }
  if (!allowed) {
    ShowErrorAlert(kPartPositionError);
    return false;
  }
  // Places are counted as they will be once a pending deletion has left the list.
  int16_t i0 = index;
  IndexAfterCommit(file, &i0);
  if (t == -1) {
    // The last place once hidden parts are gone: four records with one hidden give 2.
    int16_t last = int16_t(list->count - 1);
    for (int16_t i = 0; i < list->count; ++i)
      if (!Visible(PartAt(list, i))) --last;
    *delta = int16_t(last - i0);
  } else {
    IndexAfterCommit(file, &t);
    // Taking the part out moves the later ones up by one. From place 1, a drop on part 4 ends at
    // place 3, a delta of 2.
    if (t > i0) --t;
    *delta = int16_t(t - i0);
  }
  // On success the delta comes back negated, the form ApplyPartReorder expects in partDelta.
  return ConfirmPartMove(file, index, delta);
}

void TrackPartDrag(FileRecord* file, Point point, int16_t index, Boolean boundary, Boolean copyKey) {
  PartList* list = PartListOf(file);
  LayoutWindowState* state = LayoutStateOf(file);
  if (boundary) DeselectPart(file);
  else SelectPart(file, index);
  Rect band;
  PartBandRect(file, index, &band, 1);
  // If the button is already up there is nothing to drag, and the press counts as a click further
  // down.
  const bool up = !ML_StillDown();
  int16_t dv = 0;
  uint32_t elapsed = 0;
  if (!up) {
    // A copy, so the drop position below is worked out from the part as it was when the drag
    // began.
    const LayoutPart part = *PartAt(list, index);
    const bool reorder = KeyEntryDown(kAxisKey) && Movable(part.partType);
    Rect limits = PartDragArea(file);
    Rect p;
    GetLayoutPageRect(0, &p);
    const int16_t b = int16_t(Z(Bottom(&part)) + p.top);
    RgnHandle region = ML_NewRgn();
    if (region == nullptr) return;
    // The outline is a line one pixel high just above the boundary. Horizontal labels add their
    // tab to it; vertical ones stay out.
    const Rect line{limits.left, int16_t(b - 1), limits.right, b};
    ML_RectRgn(region, &line);
    if (!VerticalLabels(file)) {
      Rect tab = part.labelRect;
      tab.left = std::max(tab.left, file->areaRect.left);
      RgnHandle label = ML_NewRgn();
      if (label != nullptr) {
        ML_RectRgn(label, &tab);
        ML_UnionRgn(region, label, region);
        ML_DisposeRgn(label);
      }
    }
    int16_t minimum = 0, alternative = 0;
    // A part being moved to another place may go anywhere in the drag area, so only a resize gets
    // the narrower limits.
    if (!reorder) PartDragLimits(file, index, &limits, &minimum, &alternative);
    const uint32_t start = TickCount();
    Boolean dropped = 0, collapsed = 0, alternativeKey = 0;
    Point moved{0, 0};
    TrackLineDrag(region, point, Point{-1, -1}, limits, band, minimum, alternative, kVerticalDrag,
                  !reorder, &dropped, &collapsed, &alternativeKey, kPartBoundaryDrag, &moved);
    ML_DisposeRgn(region);
    elapsed = TickCount() - start;
    dv = moved.v;
    if (dropped && dv != 0) {
      // The drop point in layout units, reckoned from the part's old bottom.
      const int16_t y = int16_t(Bottom(&part) + UnzoomValue(dv));
      uint8_t kind = kNoPartChange;
      int16_t delta = 0;
      if (reorder) {
        if (ReorderTarget(file, index, y, &delta)) kind = kPartReorderChange;
      } else if (collapsed) {
        // Dragging the boundary up to the part's top deletes the part. With the alternative key
        // the part below takes over its band and the objects stay.
        if (!IsLastRemainingPart(file)) kind = alternativeKey ? kPartMergedChange : kPartDeletedChange;
      } else {
        kind = alternativeKey ? kBoundaryBetweenPartsChange : kBoundaryMoveChange;
      }
      if (kind != kNoPartChange) {
        // Must run while an earlier deletion is still pending: CommitPartChange clears the flag
        // and kind that this reads.
        IndexAfterCommit(file, &index);
        const uint8_t undoKind = kind == kPartReorderChange ? kUndoReorder
                                 : (kind == kBoundaryMoveChange || kind == kBoundaryBetweenPartsChange) ? kUndoMove
                                                                                                       : kUndoDelete;
        RecordUndoAction(file, nullptr, undoKind);
        // Nonzero while the change is first applied, which makes ApplyPartVisibility hide the
        // part; it goes back to 0 below so that the next replay reverses.
        state->undoDirection = 1;
        list->changeKind = kind;
        if (kind == kPartReorderChange) {
          list->partDelta = delta;
          ApplyPartReorder(file, index, 1);
          // The kind is cleared but the part keeps its pending flag, and Undo still finds the move
          // through undoKind.
          list->changeKind = kNoPartChange;
        } else if (kind == kBoundaryMoveChange || kind == kBoundaryBetweenPartsChange) {
          // Stored negated, because ApplyBoundaryChange negates before applying.
          list->partDelta = int16_t(-UnzoomValue(dv));
          const int16_t height = PartAt(list, index)->partHeight;
          // Keeps at least one unit of height. A 50 high part dragged up by 50 would store 50 and
          // vanish; storing 49 leaves it 1 high.
          if (list->partDelta == height) list->partDelta = int16_t(height - 1);
          ApplyBoundaryChange(file, index);
        } else {
          ApplyPartVisibility(file, index);
        }
        state->undoKind = undoKind;
        // The change may have hidden or moved the part, so the old index is dropped without a
        // redraw at that place.
        list->selected = -1;
        state->undoDirection = 0;
        // From here PartChangePending reports the change.
        AddAttribute(&state->lastApplied, kPartChangeAttribute);
        ComputePartLabelRects(file, 0);
      }
    }
    ShowPartInSizePalette(file, 1);
  }
  // With the key down, a press that moved nothing and was released at once or within 20 ticks
  // flips the labels between horizontal and vertical.
  if (copyKey && (up || (dv == 0 && elapsed <= kShortClickTicks))) TogglePartLabelOrientation(file);
  ShowSelectionFormat(file);
}

// Whether a new part may go above part t (-1: below the last part), by the order the part
// types keep.
bool NewPartAllowedAbove(FileRecord* file, int16_t t) {
  int16_t found = -1;
  const auto has = [&](uint8_t type) { return FindPartByType(file, type, &found) != 0; };
  // Nothing goes below a title footer. The cases below follow the same idea: when the type that
  // belongs directly above part t already exists, no other type fits between the two.
  if (t < 0) return !has(kPartTitleFooter);
  switch (PartAt(PartListOf(file), t)->partType) {
    case kPartTitleHeader:
      return false;
    case kPartHeader:
      return !has(kPartTitleHeader);
    case kPartLeadingGrandSummary:
      return !has(kPartHeader);
    case kPartFooter:
      return !has(kPartTrailingGrandSummary);
    case kPartTitleFooter:
      return !has(kPartFooter);
    // Sub-summaries, the body and a trailing grand summary leave the place open here;
    // PartDefinitionDialog is given the same position.
    default:
      return true;
  }
}

// A press on a vertical label: a short click selects the part; held, the full name shows in
// a horizontal tab for as long as the button is down.
void TrackVerticalLabel(FileRecord* file, Point point, int16_t index, Boolean copyKey) {
  PartList* list = PartListOf(file);
  if (list->selected != index) DeselectPart(file);
  FocusFileWindow(file, kLayoutArea);
  Rect band;
  PartBandRect(file, index, &band, 1);
  const uint32_t start = TickCount();
  bool held = true;
  // Waits up to 30 ticks for a release. Letting go in that time makes it a click; otherwise the
  // full name is shown.
  while (TickCount() - start < kLabelHoldTicks) {
    if (!ML_StillDown()) {
      held = false;
      break;
    }
  }
  if (!held) {
    if (copyKey) {
      TogglePartLabelOrientation(file);
    } else {
      list->selected = index;
      const Rect r = PartAt(list, index)->labelRect;
      RedrawPartLabel(file, index, &r);
    }
  } else {
    GrafPtr port = CurrentPort;
    LayoutHeader& header = LayoutStateOf(file)->header;
    const Rect label = PartAt(list, index)->labelRect;
    // Zoom and the label flag are changed on the live layout so that the name is drawn as a
    // horizontal tab at full size. Both must be restored before leaving, so this stretch must not
    // gain an early return.
    const int16_t zoom = file->zoom;
    Pattern grey;
    ML_GetIndPattern(grey, 0, kGreyItem);
    Rect column{label.left, file->areaRect.top, label.right, file->areaRect.bottom};
    if (port != nullptr) ML_FillRect(port, &column, grey);
    file->zoom = 100;
    header.layoutFlags = uint16_t(header.layoutFlags & ~kLayoutLabelColumn);
    Str255 name;
    GetPartName(file, index, name);
    Rect tab{label.left, int16_t(label.bottom - 1 - (LabelColumnWidth - 3)), 0, int16_t(label.bottom - 1)};
    tab.right = int16_t(tab.left + ML_StringWidth(name, GetInterfaceFonts()->smallFont,
                                                  GetInterfaceFonts()->smallSize, 0) + 20);
    // Keeps the tab inside the area with 3 pixels to spare: a tab ending at 305 in an area ending
    // at 300 goes up by 8, to 297.
    if (tab.bottom >= file->areaRect.bottom) {
      const int16_t by = int16_t(tab.bottom - file->areaRect.bottom + 3);
      tab.top = int16_t(tab.top - by), tab.bottom = int16_t(tab.bottom - by);
    } else if (tab.top < file->areaRect.top) {
      const int16_t by = int16_t(file->areaRect.top - tab.top + 3);
      tab.top = int16_t(tab.top + by), tab.bottom = int16_t(tab.bottom + by);
    }
    list->selected = index;
    RedrawPartLabel(file, index, &tab);
    while (ML_StillDown()) {
      Point m;
      ML_GetMouse(port, &m);
      // Selection follows the mouse while the button is down, so a release outside the tab leaves
      // no part selected. The label is redrawn only when this changes.
      const int16_t want = In(tab, m) ? index : int16_t(-1);
      if (want != list->selected) {
        list->selected = want;
        RedrawPartLabel(file, index, &tab);
      }
    }
    file->zoom = zoom;
    header.layoutFlags = uint16_t(header.layoutFlags | kLayoutLabelColumn);
    if (file->window != nullptr && port != nullptr) {
      // The tab and the label under it are repainted, each one pixel larger all round; taking off
      // the port's origin turns them into window coordinates.
      for (Rect r : {tab, label}) {
        RectInset(&r, -1, -1);
        RectOffset(&r, int16_t(-port->origin.h), int16_t(-port->origin.v));
        ML_InvalRect(file->window->window, &r);
      }
    }
  }
  (void)point;
  ShowPartInSizePalette(file, 1);
  ShowSelectionFormat(file);
}

// The column guide of a layout printed in columns, dragged to change the column width.
Boolean TrackColumnWidth(FileRecord* file, Point point) {
  const LayoutHeader& header = LayoutStateOf(file)->header;
  // Returning 0 here and in the tests below leaves the press to the caller, as no guide was hit.
  if (!(header.layoutFlags & kLayoutInColumns)) return 0;
  Rect r;
  GetLayoutPageRect(0, &r);
  const Rect page = r;
  int16_t first = -1, last = -1, w = 0;
  if (!RecordsAreaRect(file, &r, &first, &last, 0, &w)) return 0;
  // The guide lies one pixel inside the column's right edge and can be caught over 4 pixels: with
  // the page at 10 and w = 200, that is 209 to 212.
  const int16_t x = int16_t(page.left + w - 1);
  const Rect zone{x, std::max(r.top, file->areaRect.top), int16_t(x + 4),
                  std::min<int16_t>(int16_t(r.bottom - 2), file->areaRect.bottom)};
  if (!In(zone, point) || !ML_StillDown()) return 0;
  RgnHandle region = ML_NewRgn();
  if (region == nullptr) return 0;
  const Rect line{int16_t(x + 1), r.top, int16_t(x + 2), r.bottom};
  ML_RectRgn(region, &line);
  Rect limits{page.left, r.top, MarginsShown(file) ? page.right : Z(kLayoutSideMax), r.bottom};
  const Rect column{0, 0, header.layoutWord4, int16_t(UnzoomValue(r.bottom - r.top))};
  Boolean dropped = 0, collapsed = 0, alternativeKey = 0;
  Point moved{0, 0};
  TrackLineDrag(region, point, Point{-1, -1}, limits, column, 0, 0, kHorizontalDrag, 0, &dropped,
                &collapsed, &alternativeKey, kRightEdgeDrag, &moved);
  ML_DisposeRgn(region);
  if (dropped && moved.h != 0) {
    PartList* list = PartListOf(file);
    LayoutWindowState* state = LayoutStateOf(file);
    // The part serves only to carry the pending flag, without which Undo couldn't find the change;
    // its own size isn't touched.
    IndexAfterCommit(file, &first);
    RecordUndoAction(file, nullptr, kUndoMove);
    state->undoDirection = 1;
    list->changeKind = kColumnWidthChange;
    // Stored negated, like the part delta: a drag 15 units to the right is kept as -15 and becomes
    // 15 when applied.
    list->columnWidthDelta = int16_t(-UnzoomValue(moved.h));
    ApplyBoundaryChange(file, first);
    state->undoKind = kUndoMove;
    state->undoDirection = 0;
    AddAttribute(&state->lastApplied, kPartChangeAttribute);
  }
  ShowPartInSizePalette(file, 0);
  // The press hit the guide, so it counts as handled even if nothing was changed.
  return 1;
}

}  // namespace

Rect PartDragArea(FileRecord* file) {
  Rect p;
  GetLayoutPageRect(0, &p);
  // The lower limit is the largest layout side at the current zoom; when margins are shown, the
  // top margin is added to it.
  Rect limits{std::max(p.left, file->areaRect.left), p.top, file->areaRect.right, Z(kLayoutSideMax)};
  if (MarginsShown(file)) {
    limits.right = std::min(file->areaRect.right, p.right);
    Rect m;
    GetPageMargins(file, &m, 0);
    limits.bottom = int16_t(limits.bottom + Z(m.top));
  }
  return limits;
}

void DeselectPart(FileRecord* file) {
  PartList* list = PartListOf(file);
  const int16_t was = list->selected;
  // Cleared before the redraw so the label is no longer the selected one. The range test below
  // covers an index left over from a longer list.
  list->selected = -1;
  if (list->parts == nullptr || was < 0 || was >= list->count) return;
  // The focus changes for the redraw, so the caller's port is saved and put back.
  PushPort();
  FocusFileWindow(file, kLayoutArea);
  const Rect r = PartAt(list, was)->labelRect;
  RedrawPartLabel(file, was, &r);
  PopPort();
}

void ShowPartInSizePalette(FileRecord* file, Boolean clearWhenNoPart) {
  const PartList* list = PartListOf(file);
  // A selected part comes first. Without one, the palette is cleared if asked for, or else shows
  // the bounds of the selected objects.
  if (list->selected >= 0 && list->selected < list->count) {
    Rect band;
    PartBandRect(file, list->selected, &band, 1);
    return;
  }
  if (clearWhenNoPart) {
    ClearSizePalette();
    return;
  }
  Rect bounds{0, 0, 0, 0};
  SelectionBounds(file, &bounds, 1, 0);
  // Cleared only when both sides are empty, so a straight line with no height still shows its
  // width.
  if (bounds.right <= bounds.left && bounds.bottom <= bounds.top) ClearSizePalette();
  else SizePaletteShowRect(&bounds, 0);
}

Boolean PartMouseDown(FileRecord* file, Point point, Boolean boundaries) {
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) return 0;
  // Hit testing uses the stored label rectangles, so stale ones are renewed first.
  if (list->labelsStale) ComputePartLabelRects(file, 1);
  const bool twice = TickCount() - PartClickTime < GetDblTime();
  const Point at = ToLayoutArea(file, point);
  FocusFileWindow(file, kLayoutArea);
  const Rect p = ClickPageRect(file);
  const bool pointer = LayoutTool(file, nullptr) == kPointerTool;
  const bool vertical = VerticalLabels(file);
  PartAction action = PartAction::kNone;
  int16_t index = -1;
  // Goes from the last part up and stops at the first hit, so where zones overlap the part later
  // in the list wins.
  for (int16_t i = int16_t(list->count - 1); i >= 0 && action == PartAction::kNone; --i) {
    const LayoutPart* part = PartAt(list, i);
    if (!Visible(part)) continue;
    const int16_t b = int16_t(Z(Bottom(part)) + p.top);
    Rect zone;
    if (boundaries) {
      // The boundary can be caught over 4 pixels: for b = 100, from 97 to 100.
      zone = Rect{p.left, int16_t(b - 3), p.right, int16_t(b + 1)};
    } else {
      zone = part->labelRect;
      // The added strip beside a vertical label starts a drag; the label itself goes to the name
      // display.
      if (vertical) zone.right = int16_t(zone.right + kLabelZoneExtra);
    }
    if (!In(zone, at)) continue;
    // With another tool active, the press is left for that tool.
    if (!pointer) return 0;
    index = i;
    if (boundaries) action = PartAction::kDrag;
    else if (twice) action = list->selected == i ? PartAction::kDefine : PartAction::kDrag;
    else if (vertical && In(part->labelRect, at)) action = PartAction::kShowLabel;
    else action = PartAction::kDrag;
  }
  // The column guide is tried only in the label pass, after every visible label has been missed.
  if (action == PartAction::kNone) return !boundaries && pointer && TrackColumnWidth(file, at);
  if (!boundaries) ClearLayoutSelection(file, 1, 0);
  if (boundaries) PushCursor(kResizeCursor);
  // Read before tracking starts, so letting go of the key during the drag makes no difference.
  const Boolean copyKey = KeyEntryDown(kConstrainKey);
  switch (action) {
    case PartAction::kDrag:
      TrackPartDrag(file, at, index, boundaries, copyKey);
      break;
    case PartAction::kDefine:
      EditPartDefinition(file, index);
      break;
    case PartAction::kShowLabel:
      TrackVerticalLabel(file, at, index, copyKey);
      break;
    case PartAction::kNone:
      break;
  }
  // Taken after the action, so the double-click interval runs from the end of the press and a long
  // drag doesn't use it up.
  PartClickTime = TickCount();
  if (boundaries) PopCursor();
  return 1;
}

Boolean PartKeyDown(FileRecord* file, int16_t ch) {
  PartList* list = PartListOf(file);
  LayoutWindowState* state = LayoutStateOf(file);
  if (list->parts == nullptr || list->selected < 0 || list->selected >= list->count) return 0;
  constexpr int16_t kTab = 9, kBackspace = 8, kEscape = 27, kDelete = 127;
  // Escape with this key held is handled as a backspace.
  if (ch == kEscape && KeyEntryDown(kConstrainKey)) ch = kBackspace;
  if (ch == kTab) {
    SizePaletteKey(kTab, 0);
    return 1;
  }
  // Other keys return 0 and stay with the caller. From here on the key counts as handled, even
  // when the deletion is refused.
  if (ch != kBackspace && ch != kDelete) return 0;
  if (IsLastRemainingPart(file)) return 1;
  int16_t index = list->selected;
  // Keeping the objects means the part below takes over the band, which the last visible part
  // can't offer, so there the objects go too.
  const Boolean keepObjects = KeyEntryDown(kConstrainKey) && index != LastVisiblePart(file);
  if (!ConfirmRemovePart(file, index, keepObjects)) return 1;
  IndexAfterCommit(file, &index);
  RecordUndoAction(file, nullptr, kUndoDelete);
  // Set before the call, because ApplyPartVisibility hides the part only while this is nonzero.
  state->undoDirection = 1;
  list->changeKind = keepObjects ? kPartMergedChange : kPartDeletedChange;
  ApplyPartVisibility(file, index);
  AddAttribute(&state->lastApplied, kPartChangeAttribute);
  state->undoDirection = 0;
  list->selected = -1;
  ComputePartLabelRects(file, 0);
  ShowPartInSizePalette(file, 0);
  return 1;
}

void PlaceNewPart(FileRecord* file, Point point, int16_t offset) {
  if (!CanModifyLayout(file)) return;
  PartList* list = PartListOf(file);
  LayoutWindowState* state = LayoutStateOf(file);
  if (list->parts == nullptr || state == nullptr) return;
  PushPort();
  FocusFileWindow(file, kLayoutArea);
  GrafPtr port = CurrentPort;
  // Adds the port's origin to bring the point into the layout area's coordinates.
  const Point at = port != nullptr ? Point{int16_t(point.h + port->origin.h), int16_t(point.v + port->origin.v)} : point;
  // The part tool's outline: a line where a new part's bottom would lie, with a label box
  // hanging from the tool's top down to it.
  const int16_t y0 = int16_t(at.v - std::abs(offset));
  const int16_t lineY = int16_t(y0 + LabelColumnWidth - 2);
  Rect page;
  GetLayoutPageRect(0, &page);
  const Rect limits = PartDragArea(file);
  int16_t left = 0;
  if (!MarginsShown(file))
    left = int16_t(file->areaRect.left - (VerticalLabels(file) ? LabelColumnWidth : 0));
  RgnHandle region = ML_NewRgn(), box = ML_NewRgn();
  // Both regions are needed for the outline, and each way out from here on has to restore the
  // port.
  if (region == nullptr || box == nullptr) {
    ML_DisposeRgn(region);
    ML_DisposeRgn(box);
    PopPort();
    return;
  }
  const Rect line{left, lineY, limits.right, int16_t(lineY + 1)};
  const Rect label{int16_t(page.left + 1), y0, int16_t(page.left + 51), lineY};
  ML_RectRgn(region, &line);
  ML_RectRgn(box, &label);
  ML_UnionRgn(region, box, region);
  ML_DisposeRgn(box);
  Boolean dropped = 0, collapsed = 0, alternativeKey = 0;
  Point moved{0, 0};
  TrackLineDrag(region, at, Point{-1, -1}, limits, limits, 0, 0, kVerticalDrag, 1, &dropped, &collapsed,
                &alternativeKey, kPartBoundaryDrag, &moved);
  Rect dragged;
  // Read before the region is disposed of; the rectangle is used at the end to repaint where the
  // outline was.
  ML_GetRegionBounds(region, &dragged);
  ML_DisposeRgn(region);
  if (!dropped) {
    PopPort();
    return;
  }
  const int16_t y = int16_t(UnzoomValue(lineY + moved.v - page.top));
  const int16_t t = PartIndexAtY(file, y);
  // A drop exactly on a part's bottom adds nothing and opens that part's definition instead.
  if (t >= 0 && y == Bottom(PartAt(list, t))) {
    PopPort();
    EditPartDefinition(file, t);
    return;
  }
  if (!NewPartAllowedAbove(file, t)) {
    PopPort();
    ShowErrorAlert(kPartPositionError);
    return;
  }
  // The new part starts at the top of the part it was dropped on, or, below all parts, at the
  // lowest visible bottom.
  int16_t top = 0;
  if (t >= 0) {
    top = PartAt(list, t)->partTop;
  } else {
    for (int16_t i = 0; i < list->count; ++i)
      if (Visible(PartAt(list, i))) top = std::max<int16_t>(top, Bottom(PartAt(list, i)));
  }
  LayoutPart part{};
  InitPartRecord(&part);
  // Asked before anything is recorded, so cancelling leaves the list and the pending change as
  // they were.
  if (!PartDefinitionDialog(file, kPlacePartMode, &part, t)) {
    PopPort();
    return;
  }
  int16_t index = t;
  if (index >= 0) IndexAfterCommit(file, &index);
  RecordUndoAction(file, nullptr, kUndoNew);
  part.partTop = top;
  // Dropping at 130 in a part from 100 to 180 gives a new part from 100 to 130, and the old one
  // keeps 130 to 180.
  part.partHeight = int16_t(y - top);
  if (index < 0) index = -2;
  // The index goes in by address, and the value it holds afterwards is the one used for the new
  // part.
  if (!AddLayoutPart(file, &part, &index)) {
    PopPort();
    return;
  }
  // The part below gives the new one its height from its top; nothing else moves.
  state->undoKind = kUndoNew;
  // Kind, change kind and delta must all be set before ApplyPartVisibility, which chooses its
  // branch by them. The negated height turns positive there, which shows the part and shortens the
  // one below.
  state->undoDirection = 1;
  list->changeKind = kPartMergedChange;
  list->partDelta = int16_t(-part.partHeight);
  ApplyPartVisibility(file, index);
  state->undoDirection = 0;
  AddAttribute(&state->lastApplied, kPartChangeAttribute);
  ComputePartLabelRects(file, 1);
  if (file->window != nullptr && port != nullptr) {
    RectOffset(&dragged, int16_t(-port->origin.h), int16_t(-port->origin.v));
    ML_InvalRect(file->window->window, &dragged);
  }
  PopPort();
  ShowPartInSizePalette(file, 1);
}

void TogglePartLabelOrientation(FileRecord* file) {
  if (!CanModifyLayout(file)) return;
  LayoutHeader& header = LayoutStateOf(file)->header;
  // Flips the flag without recording an undo action. Label rectangles depend on the orientation,
  // so they are recomputed before the window is repainted.
  header.layoutFlags ^= kLayoutLabelColumn;
  ComputePartLabelRects(file, 0);
  InvalidateWindowContent(file);
}
