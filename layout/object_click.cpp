// A pointer-tool click on an object: the move of the selection, the double-click, and the
// object's format taken as the current one.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "default_format.h"
#include "document_tables.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_click_partners.h"
#include "layout_clicks.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "drag_constraints.h"
#include "selection_drag.h"
#include "selection_operations.h"
#include "cursor_stack.h"
#include "tb_mouse.h"
#include "tb_time.h"
#include "text_input.h"
#include "zoom.h"

namespace {

// Turns a press on a layout object into a move, a copy, a double-click action or a new default
// format. TrackObjectClick first loads the hit object's formatting into gDefaultFormat, which the
// drag in TrackObjectMove then uses; only when no move results does it look for a double-click or
// the Command key. DoubleClickObject chooses the action by object type and sends fields on to
// SpecifyFieldFromClick. Object records are copied out and the array released before dialogs or
// edits begin, since those can change the array.
constexpr FormatAttribute kDuplicateOffsetAttribute = 34;
constexpr int16_t kUndoFormatting = 5;
constexpr uint8_t kNoObjectType = 10;

// The right and bottom edges are outside: in a rectangle from 0 to 10, 9 is inside and 10 is not.
bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// The file's default format with the selection merged in becomes its stored default.
void SetDefaultFormatFromSelection(FileRecord* file) {
  LoadDefaultFormat(file);
  ComputeSelectionFormat(file, -1);
  FormatAttributeSet set;
  ClearAttributeSet(&set);
  // Only the attributes in this range are stored as the default.
  AddAttributeRange(&set, kFieldFormatAttribute, kPortalSetupAttribute);
  StoreDefaultFormat(&set, file);
}

}  // namespace

// Specify Field for a clicked field (double-click or context menu); recording Undo may give the layout a new object
// array, in which the field is found again by its record (marked changed by the recording).
void SpecifyFieldFromClick(FileRecord* file, int16_t index, const LayoutObject& clicked) {
  PushCursor(kWaitCursor);
  // The create-label box starts empty for a field that has one already.
  LayoutWindowState* window = LayoutStateOf(file);
  const Boolean createLabel = window->createLabel;
  window->createLabel = 0;
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  int16_t count = 0;
  // Kept only for comparison after the recording: the same handle means index still holds, a
  // different one means the field must be searched for. Without a layout slot both handles are
  // null and index is used as it came.
  const Handle before = slot >= 0 ? CachedLayoutObjects(slot, &count) : nullptr;
  RecordUndoAction(file, nullptr, kUndoFormatting);
  const Handle after = slot >= 0 ? CachedLayoutObjects(slot, &count) : nullptr;
  if (after != before && after) {
    LayoutObject wanted = clicked;
    // The search compares whole records byte for byte, so the copy needs the changed bit that the
    // recording has set; without it no record would match.
    wanted.stateFlags |= kObjectChanged;
    // Stays -1 when no record matches, and then Specify Field is not opened.
    index = -1;
    for (int16_t i = 0; i < count && index < 0; ++i)
      if (std::memcmp(LayoutObjectAt(i, after), &wanted, sizeof wanted) == 0) index = i;
  }
  if (index >= 0) SpecifyFieldForObject(file, index);
  // A box that was on before is turned on again; one that was off keeps whatever
  // SpecifyFieldForObject left in it.
  if (createLabel) window->createLabel = 1;
  PopCursor();
}

// Copies the formatting that the object's type carries into gDefaultFormat and leaves the other
// parts as they were. Returns the object's type, or kNoObjectType when there is no object to read.
uint8_t LoadFormatFromObject(FileRecord* file, int16_t index) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return kNoObjectType;
  // An index past the end becomes the last object, and group end markers are stepped over
  // downwards: with a field at 0 and a group end at 1, index 1 gives the field. An empty layout
  // starts at -1 and gives kNoObjectType.
  int16_t i = std::min<int16_t>(index, int16_t(count - 1));
  while (i >= 0 && LayoutObjectAt(i, objects)->objectType == kGroupEndObject) --i;
  if (i < 0) {
    ReleaseLayoutObjects(file, &objects);
    return kNoObjectType;
  }
  const LayoutObject o = *LayoutObjectAt(i, objects);
  ReleaseLayoutObjects(file, &objects);
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  DefaultFormat& f = gDefaultFormat;
  unsigned char style[kFieldStyleSize] = {};
  switch (o.objectType) {
    case kFieldObject:
      if (ReadObjectStyle(style, &o, slot)) {
        std::memcpy(&f.text, style, sizeof f.text);
        std::memcpy(&f.pen, style + kStylePen, sizeof f.pen);
        std::memcpy(&f.fill, style + kStyleFill, sizeof f.fill);
        std::memcpy(&f.baseline, style + kStyleBaseline, sizeof f.baseline);
        f.borderFlags = style[kStyleBorderFlags];
      }
      // Taken from the object itself, so it is set even when the style record can't be read.
      f.displayStyle = o.field.displayStyle;
      break;
    case kTextObject:
      if (ReadObjectStyle(style, &o, slot)) std::memcpy(&f.text, style, sizeof f.text);
      // A text object holds its pen and fill in its own record; only its text format comes from
      // the style record.
      f.pen = o.text.pen;
      f.fill = o.text.fill;
      break;
    case kPortalObject:
      if (ReadObjectStyle(style, &o, slot)) {
        std::memcpy(&f.pen, style + kPortalStylePen, sizeof f.pen);
        std::memcpy(&f.fill, style + kPortalStyleFill, sizeof f.fill);
      }
      break;
    case kRisingLineObject:
    case kFallingLineObject:
    case kRectangleObject:
    case kRoundRectObject:
    case kOvalObject:
      f.pen = o.shape.pen;
      f.fill = o.shape.fill;
      f.fill.reserved = 0;
      break;
    default:  // pictures and group begin markers give nothing
      break;
  }
  return o.objectType;
}

// hit is the object whose format is taken; top is the one whose bounds, type and lock govern the
// move. Returns 1 after a move and for any click on an unlocked top object, 0 for a locked one
// even if a double-click was handled, and 0 when nothing is selected or an index is out of range.
Boolean TrackObjectClick(FileRecord* file, const EventRecord* event, int16_t hit, int16_t top) {
  if (LayoutStateOf(file)->selectedCount <= 0 || hit < 0 || top < 0) return 0;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  if (top >= count) {
    ReleaseLayoutObjects(file, &objects);
    return 0;
  }
  const LayoutObject topObject = *LayoutObjectAt(top, objects);
  ReleaseLayoutObjects(file, &objects);
  // Must precede TrackObjectMove, which takes the pen and fill for the drag from gDefaultFormat.
  LoadFormatFromObject(file, hit);
  const bool locked = topObject.optionFlags & kObjectLocked;
  if (!locked && TrackObjectMove(file, event, &topObject.bounds, topObject.objectType,
                                 LayoutStateOf(file)->selectedCount != 1))
    return 1;
  // A time of -1 means there is no earlier click. The unsigned subtraction stays right when the
  // tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32 ticks.
  const bool quick = LastClick.time != -1 &&
                     uint32_t(event->when - uint32_t(LastClick.time)) < GetDblTime();
  // The second click must hit the same object. It is tested before the Command key, so a quick
  // second Command-click counts as a double-click.
  if (quick && LastClick.index == hit) {
    DoubleClickObject(file, top, hit, event);
  } else if (event->modifiers & kCommandModifier) {
    SetDefaultFormatFromSelection(file);
  }
  return !locked;
}

// Waits until the press becomes a drag, lets DragSelection follow it, then applies the offset to
// the selection. Returns 1 only when objects were moved or duplicated; a release before the drag
// starts, a drop outside the area and a zero offset give 0.
Boolean TrackObjectMove(FileRecord* file, const EventRecord* event, const Rect* topBounds,
                        uint8_t topType, Boolean several) {
  GrafPtr port = CurrentPort;
  Point start = event->where;
  UnzoomPoint(&start);
  bool dragging = false;
  while (ML_StillDown()) {
    Point m;
    ML_GetMouse(port, &m);
    UnzoomPoint(&m);
    SnapToGrid(&m, start, file);
    // Either holding the button longer than DragDelay or moving DragMinDist along one axis starts
    // the drag. Both points are unzoomed, and the current one is also snapped, so the distance is
    // in layout units whatever the zoom.
    if (int32_t(TickCount() - event->when) > int32_t(DragDelay) || std::abs(m.v - start.v) >= DragMinDist ||
        std::abs(m.h - start.h) >= DragMinDist) {
      dragging = true;
      break;
    }
  }
  if (!dragging) return 0;
  Rect moved = *topBounds;
  // With several objects the rectangle of the whole selection is dragged instead of the top
  // object's.
  if (several) SelectionBounds(file, &moved, 0, 0);
  const Rect before = moved;
  uint8_t penAndFill[12];
  std::memcpy(penAndFill, &gDefaultFormat.pen, 6);
  std::memcpy(penAndFill + 6, &gDefaultFormat.fill, 6);
  DragSelection(start, &moved, topType, penAndFill, topBounds, several, 1);
  // Dropped outside the objects' area (window pixels): nothing moves.
  Point mouse;
  ML_GetMouse(port, &mouse);
  Rect area;
  Point origin;
  LayoutContentRect(file, &area, &origin, 3);
  if (!Inside(area, LayoutWindowPoint(file, mouse))) return 0;
  // DragSelection leaves the final place in moved: a left edge going from 100 to 130 gives dh 30.
  const int16_t dh = int16_t(moved.left - before.left), dv = int16_t(moved.top - before.top);
  if (dh == 0 && dv == 0) return 0;
  // The key is read after the drop, so its state at the end of the drag decides between copying
  // and moving.
  if (KeyEntryDown(kConstrainKey)) {
    // DuplicateSelectedObjects gets no offset as an argument, so the offset has to be stored
    // before the call.
    DuplicateOffset.h = dh;
    DuplicateOffset.v = dv;
    DuplicateSelectedObjects(file, 1);
    FormatAttributeSet& applied = LayoutStateOf(file)->lastApplied;
    ClearAttributeSet(&applied);
    AddAttribute(&applied, kDuplicateOffsetAttribute);
  } else {
    MoveSelectedObjects(file, dh, dv, 0);
  }
  return 1;
}

void DoubleClickObject(FileRecord* file, int16_t top, int16_t clicked, const EventRecord* event) {
  ComputeSelectionFormat(file, clicked);
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  if (top < 0 || clicked < 0 || top >= count || clicked >= count) {
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  const LayoutObject topObject = *LayoutObjectAt(top, objects);
  const LayoutObject object = *LayoutObjectAt(clicked, objects);
  ReleaseLayoutObjects(file, &objects);
  const bool option = event->modifiers & kOptionModifier;
  // A group end marker with a step code is a button: the double-click defines the button and the
  // object inside it is not opened.
  if (topObject.objectType == kGroupEndObject && topObject.group.stepCode != 0) {
    DefineButton(file, top);
    return;
  }
  switch (object.objectType) {
    case kFieldObject:
      // With Option held, a field opens the format command for its result type instead; a type
      // outside 1 to 5 does nothing.
      if (!option)
        SpecifyFieldFromClick(file, clicked, object);
      else if (object.field.resultType >= 1 && object.field.resultType <= 5)
        FormatCommandForResult(file, object.field.resultType);
      break;
    case kTextObject:
      if (option) {
        FormatCommandForResult(file, 1);
      } else if (BeginTextObjectEdit(file, clicked, 0) == 0 && EditActivity == kEditText &&
                 EditKind == kEditKindLayout) {
        // The click is passed on only when the edit was begun and the active edit is a layout
        // text, so that it can't reach some other edit.
        ClickInActiveText(event->where, (event->modifiers & kShiftModifier) != 0);
      }
      break;
    case kPortalObject:
      DoPortalSetup(file);
      break;
    case kPictureObject:
      DoubleClickPictureObject(file, clicked);
      break;
    default:
      break;
  }
}
