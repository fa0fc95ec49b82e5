// Which region of a Layout-mode window's content gets a press, and the pointer tool's
// click, handle and marquee.
#include "layout_clicks.h"

#include "default_format.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_click_partners.h"
#include "layout_commands.h"
#include "layout_mode_areas.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_hit_test.h"
#include "object_tracking.h"
#include "part_view.h"
#include "pending_services.h"
#include "port_stack.h"
#include "draw_primitives.h"
#include "geometry.h"
#include "selection_operations.h"
#include "tb_mouse.h"
#include "text_input.h"
#include "window_content.h"
#include "window_frame_state.h"
#include "zoom.h"
#include "drag_constraints.h"

namespace {

// Takes a copy, so the caller keeps the zoomed point for calls that need pixels.
Point Unzoomed(Point p) {
  UnzoomPoint(&p);
  return p;
}

int16_t ObjectCount(FileRecord* file) {
  int16_t count = 0;
  CachedLayoutObjects(LayoutStateOf(file)->layoutSlot, &count);
  return count;
}

bool Inside(const Rect& r, Point p) {
  // The right and bottom edges lie outside, so adjoining rectangles never both contain a point.
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

}  // namespace

// Without a window state, or with a tool number below the pointer's, the answer is the pointer
// tool. The caller may pass null for keep.
int16_t LayoutTool(const FileRecord* file, Boolean* keep) {
  const WindowFrameState* state = FrameStateOf(file);
  if (keep) *keep = state ? state->toolLocked : 0;
  return state && state->tool >= kPointerTool ? state->tool : kPointerTool;
}

// Offers the press to one handler after another; the first that returns true ends it. The order is
// the priority: handles come before overlays, parts and objects, and a marquee starts only when
// nobody took the press.
void LayoutMouseDown(FileRecord* file, const EventRecord* event) {
  if (!file || !event || !CanModifyLayout(file)) return;
  const bool textObject = EditKind == kEditKindLayout;
  const bool editing = EditActivity != kEditNone || EditKind != kEditKindNone;
  // Field editing has to end first, and if it refuses, the press is dropped. Text objects and
  // objects active in place pass, because later steps deal with them.
  if (editing && !textObject && EditActivity != kEditLayoutOle && !DeactivateFieldEditor(file, 1)) return;
  FocusFileWindow(file, 4);
  // The caller's event stays untouched; the copy carries the point in layout focus pixels, which
  // the handlers below expect.
  EventRecord click = *event;
  click.where = LayoutFocusPoint(file, event->where);
  if (ClickOnHandle(file, click.where, click.modifiers)) return;
  if (LayoutOverlayClick(click.where)) return;
  if (PartMouseDown(file, click.where, 0)) return;
  if (EndOleInPlaceOnClick(file)) return;
  if (LayoutContentClick(file, &click)) return;
  // Parts are asked a second time, with 1 instead of 0, only after the objects have declined.
  if (PartMouseDown(file, click.where, 1)) return;
  MarqueeFromPoint(file, 0, Unzoomed(click.where));
}

Boolean ClickOnHandle(FileRecord* file, Point point, uint16_t) {
  if (LayoutTool(file, nullptr) != kPointerTool || TabOrderDialogShown) return 0;
  const Point p = Unzoomed(point);
  int16_t index = -1, handle = kNoHandle;
  if (!HandleUnderPoint(file, p, &index, &handle)) return 0;
  DeselectPart(file);
  ResizeByHandle(file, p, handle, index);
  // A time of -1 keeps a press on a handle from counting as the first half of a double-click.
  LastClick.time = -1;
  LastClick.point = p;
  LastClickKept = 1;
  return 1;
}

// Tracks a handle of one object and passes the old and new rectangles on for the whole selection.
// Point is in unzoomed layout units.
void ResizeByHandle(FileRecord* file, Point point, int16_t handle, int16_t index) {
  if (LayoutStateOf(file)->selectedCount <= 0) return;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  if (index < 0 || index >= count) {
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  // A copy is taken so that the objects can be released before the mouse is tracked.
  const LayoutObject object = *LayoutObjectAt(index, objects);
  ReleaseLayoutObjects(file, &objects);
  LoadFormatFromObject(file, index);
  Rect old;
  ObjectHandleRect(&object, &old);
  Rect now = old;
  // A locked object skips tracking, so its rectangle stays equal and only the selection is
  // refreshed.
  if (!(object.optionFlags & kObjectLocked)) {
    // Until the mouse moves off the handle nothing changes.
    bool moved = false;
    while (ML_StillDown()) {
      Point m;
      ML_GetMouse(CurrentPort, &m);
      UnzoomPoint(&m);
      // The mouse is unzoomed before comparing, so the minimum distance is in layout units.
      // Releasing the button earlier leaves moved false.
      if (std::abs(m.h - point.h) >= DragMinDist || std::abs(m.v - point.v) >= DragMinDist) {
        moved = true;
        break;
      }
    }
    if (moved) {
      // The corner opposite the handle stays; a line's ends lie inside its pen.
      const bool line = object.objectType == kRisingLineObject || object.objectType == kFallingLineObject;
      Rect path = old;
      if (line) InsetRectByPen(&path, std::max<int16_t>(1, AbsolutePenWidth(object.shape.pen.width)));
      // Handles 1 and 3 are on the left, 1 and 2 at the top. Example: handle 2, top right, makes
      // the bottom left corner the anchor.
      const bool left = handle == 1 || handle == 3, top = handle == 1 || handle == 2;
      const Point anchor{left ? path.right : path.left, top ? path.bottom : path.top};
      uint8_t kind = object.objectType;
      Rect tracked{};
      TrackNewObjectRect(anchor, &kind, &tracked);
      // An empty tracked rectangle is ignored, which keeps the old size.
      if (!RectIsEmpty(&tracked)) now = tracked;
    }
  }
  if (RectEqual(&now, &old)) {
    SelectionChanged(file, 0, 0);
    return;
  }
  ResizeSelectedObjects(file, &old, &now, handle, 1);
}

// Handles a press according to the tool. It returns false only when the pointer tool finds no
// object and the selected count is unchanged; LayoutMouseDown then goes on to the parts and the
// marquee.
Boolean LayoutContentClick(FileRecord* file, const EventRecord* event) {
  DeselectPart(file);
  int16_t index = -1;
  Boolean result = 1;
  const bool shift = event->modifiers & kShiftModifier;
  const bool command = event->modifiers & kCommandModifier;
  const bool control = event->modifiers & kControlModifier;
  const Point pixel = event->where;
  const Point point = Unzoomed(pixel);
  Boolean keep = 0;
  bool madeText = false;
  const int16_t tool = LayoutTool(file, &keep);
  // Asked anew each time, because the calls in between can begin or end the editing.
  const auto textEditing = [] { return EditActivity == kEditText && EditKind == kEditKindLayout; };
  if (tool == kTextTool || textEditing()) {
    // Compared with the count afterwards to tell whether the text tool made a new object.
    const int16_t before = ObjectCount(file);
    bool contextMenu = false;
    if (!textEditing()) {
      TextToolClick(file, point, 1);
    } else {
      Rect view{};
      int16_t edited = -1;
      const bool have = ActiveTextObjectRect(&view, &edited);
      // The negative inset widens the rectangle by 5 pixels on each side, so a press just outside
      // the text still belongs to it.
      RectInset(&view, -5, -5);
      if (have && Inside(view, pixel)) {
        if (control) {
          LayoutContextClick(file, edited, pixel);
          contextMenu = true;
        }
      } else {
        // The object ends up selected unless the tool is locked.
        EndTextObjectEdit(file, !keep);
        if (tool == kTextTool) TextToolClick(file, point, 1);
      }
    }
    // The caret lands where the user clicked, also in a text just opened or made.
    if (!contextMenu && textEditing()) ClickInActiveText(pixel, shift);
    // A text just made keeps what the text tool gave LastClick (no double-click with it).
    if (textEditing() && ObjectCount(file) > before) {
      Rect view{};
      ActiveTextObjectRect(&view, &index);
      madeText = index >= 0;
    }
  } else if (tool == kPointerTool) {
    LayoutWindowState* state = LayoutStateOf(file);
    const int16_t before = state->selectedCount;
    const Rect at{point.h, point.v, point.h, point.v};
    int16_t hit = -1, top = -1;
    // The rectangle has no size, so this tests a single point. The call may itself change the
    // selection, which is why the count was saved before it.
    if (!ObjectUnderPoint(file, &at, 1, shift, command, &hit, &top)) {
      result = state->selectedCount != before;
    } else {
      if (state->selectedCount != before && !shift) SelectObjectsByType(file, top, 0, 1, 0);
      // A context click ends here, without a drag or a marquee.
      if (control && hit >= 0) {
        LayoutContextClick(file, hit, pixel);
      } else if (!TrackObjectClick(file, event, hit, top)) {
        TrackSelectionMarquee(file, &at, !shift);
      }
    }
    index = hit;
  } else {
    index = CreationToolClick(file, event, point);
  }
  // All tools meet here, even when nothing was hit, so LastClick describes this press when the
  // next one is compared with it.
  SelectionChanged(file, 1, 0);
  LastClick.index = index;
  LastClick.time = madeText ? -1 : int32_t(event->when);
  LastClick.point = point;
  LastClickKept = 1;
  return result;
}

void TrackSelectionMarquee(FileRecord* file, const Rect* start, Boolean select) {
  // The axis key at the start of the drag decides whether the earlier selection is kept.
  if (!KeyEntryDown(kAxisKey)) ClearLayoutSelection(file, 1, 1);
  uint8_t kind = kSelectionRectKind;
  Rect marquee{};
  TrackNewObjectRect(Point{start->left, start->top}, &kind, &marquee);
  int16_t hit = -1, top = -1;
  // The keys are read again after tracking, so their state at the end of the drag governs how the
  // objects are picked.
  ObjectUnderPoint(file, &marquee, select, KeyEntryDown(kAxisKey), KeyEntryDown(kConstrainKey), &hit, &top);
}

void MarqueeFromPoint(FileRecord* file, Boolean select, Point point) {
  const Rect at{point.h, point.v, point.h, point.v};
  TrackSelectionMarquee(file, &at, select);
  SelectionChanged(file, 1, 0);
}
