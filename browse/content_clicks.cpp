// Clicks and keys of the content view.
#include "content_clicks.h"

#include <algorithm>

#include "browse_hit.h"
#include "field_geometry.h"
#include "layout_parts.h"
#include "object_geometry.h"
#include "tb_mouse.h"
#include "tb_regions.h"
#include "zoom.h"
#include "container_services.h"
#include "content_drawing.h"
#include "content_view.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_input.h"
#include "file_record.h"
#include "layout_objects.h"
#include "pending_services.h"
#include "port_stack.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "script_engine.h"
#include "step_dispatch.h"
#include "tb_desktop.h"
#include "tb_events.h"
#include "tb_time.h"

namespace {

// Turns clicks and keys in the content area into moves among records, portal rows and fields, or
// into button steps. A click goes first to the field being edited; if that declines, the hit test
// names what lies under the point, the file moves to that row or field, and a button there is
// tracked and its step performed. Keys are sorted into field moves, the Enter actions and ordinary
// typing, which goes on to the field. The hit record links the stages, so it must be filled before
// ClickButton is called.
constexpr uint32_t kMouseUpMessage = 0x0202;  // WM_LBUTTONUP
constexpr uint32_t kLongestHoldTicks = 60 * 60;
constexpr ErrorNumber kRecordMissing = 101;
constexpr ErrorNumber kNoRecords = 2005;
constexpr int16_t kTab = 9, kReturn = 13;

// Waits for the button's release; the point it was released at (window coordinates), or
// false when no release came within a minute.
bool WaitForRelease(Point* where) {
  const uint32_t start = TickCount();
  uint32_t message = 0, wParam = 0;
  int32_t lParam = 0;
  // Takes only button releases from the queue; other messages stay there.
  while (!ML_TakeQueuedMessage(kMouseUpMessage, kMouseUpMessage, &message, &wParam, &lParam)) {
    if (uint32_t(TickCount() - start) > kLongestHoldTicks) return false;
  }
  // The low word is the horizontal position and the high word the vertical. The int16_t casts keep
  // positions left of or above the window negative: 0xFFFB becomes -5.
  if (where != nullptr) *where = {int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF)};
  return true;
}

// Option held without Command, Shift or Control.
bool OptionAlone(uint16_t modifiers) {
  constexpr uint16_t kModifierKeys = kCommandModifier | kShiftModifier | kOptionModifier | kControlModifier;
  // Masked to the four keys first, so other modifier bits such as Caps Lock do not spoil the
  // comparison.
  return (modifiers & kModifierKeys) == kOptionModifier;
}

int32_t CurrentNumber(FileRecord* file) {
  return file->shownCursor ? GetCursorRecordNumber(file->shownCursor) : 0;
}

}  // namespace

void BrowseMouseDown(FileRecord* file, const EventRecord* event) {
  if (file->stateFlags & kLayoutHidden) return;
  Rect area{};
  Point origin{};
  GetWindowAreaRect(file, &area, &origin, 4);
  FocusFileWindow(file, 4);
  // The hit test expects coordinates relative to area 4: a click at 120 with the area's left edge
  // at 20 becomes 100.
  const Point point{int16_t(event->where.h - area.left), int16_t(event->where.v - area.top)};
  if (EditKind != kEditKindNone && FieldClick(event)) return;
  BrowseContentClick(file, event, point);
}

void BrowseContentClick(FileRecord* file, const EventRecord* event, Point point) {
  // Noted before the moves below, which can end or begin an edit; the last part of the function
  // needs the earlier state.
  const bool wasEditing = EditActivity != kEditNone;
  BrowseHit hit{};
  hit.file = file;
  // The hit test shifts the point it is given into the current record's frame, so it works on a
  // copy.
  Point p = point;
  const Boolean changes = HitTestBrowse(&hit, &p, 1);
  // A button on the current row is pressed without moving; one on another record or portal row is
  // first moved to.
  const bool buttonHere = hit.kind == kHitButton && !changes;
  ErrorNumber error = 0;
  if (!buttonHere) {
    if (hit.kind == kHitPortalRow || (hit.kind == kHitButton && hit.portalRow > 0)) {
      if (!GoToPortalRow(file, hit.recordNumber, hit.portalRow, hit.portalIndex, hit.kind == kHitPortalRow))
        error = kRecordMissing;
    } else if (hit.kind == kHitFieldRepetition) {
      error = GoToRecordAndField(file, hit.recordNumber, hit.portalRow, hit.objectIndex,
                                 hit.repetition, event);
      if (error == kRecordMissing && hit.portalRow > 0) {
        // A portal row that is not there: a click on nothing.
        error = GoToRecordAndField(file, hit.recordNumber, 0, -1, 1, event);
      }
      ShowErrorAlert(error);
    } else {
      error = GoToRecordAndField(file, hit.recordNumber, 0, -1, 1, event);
      ShowErrorAlert(error);
    }
  }
  // Pressed only if the move succeeded, so the step does not run on the wrong row.
  if (hit.kind == kHitButton && error == 0) ClickButton(&hit, point);
  if (wasEditing || EditActivity != kEditNone || hit.kind == kHitButton) return;
  if (ContentRecordCount(file) == 0) {
    ShowErrorAlert(kNoRecords);
    return;
  }
  // Reached only when nothing was being edited before or after the click and no button was hit.
  if (file->shownCursor == nullptr) return;
  DrawRecordInView(file->shownCursor, 1, 5);
  WaitForRelease(nullptr);
  DrawRecordInView(file->shownCursor, 1, 5);
}

namespace {

// How far a portal row's objects lie below the portal's first row (zoomed pixels), as the
// hit test found the row: the edited portal by its scroll, another by equal bands.
int32_t PortalRowShift(FileRecord* file, const BrowseHit* hit, const LayoutObject* portal) {
  // Row 1 needs no shift unless its portal is the session's own, which may be scrolled.
  if (hit->portalRow <= 1 && !(EditOwner == file && Edit.portal.objectIndex == hit->portalIndex)) return 0;
  const bool edited = EditOwner == file && EditKind == kEditKindField &&
                      Edit.portal.objectIndex == hit->portalIndex && Edit.portal.rowHeight > 0 &&
                      hit->recordNumber == CurrentNumber(file);
  // With row 5 hit, first visible row 3, row height 20 and offset -4, the shift is 2 * 20 - 4 =
  // 36. These values are already zoomed.
  if (edited)
    return (hit->portalRow - Edit.portal.firstVisibleRow) * Edit.portal.rowHeight + Edit.portal.rowOffset;
  Rect content{};
  RepetitionContentRect(&portal->bounds, 1, 0, &content);
  // A row count of zero is taken as one, which keeps the division below valid.
  const int16_t rows = portal->portal.rows > 0 ? portal->portal.rows : int16_t(1);
  // Zoomed last: a content height of 100 over 4 rows puts row 3 at 50 layout units, then scaled.
  return ZoomValue((hit->portalRow - 1) * ((content.bottom - content.top) / rows));
}

}  // namespace

Boolean TrackButton(FileRecord* file, RgnHandle region) {
  FocusFileWindow(file, 1);
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  Point where{};
  ML_GetMouse(port, &where);
  // The region is inverted exactly while inside is true; inverting it again restores it, so the
  // two must change together.
  bool inside = ML_PtInRgn(where, region) != 0;
  if (inside) ML_InvertRgn(port, region);
  while (ML_StillDown()) {
    ML_GetMouse(port, &where);
    const bool now = ML_PtInRgn(where, region) != 0;
    if (now != inside) {
      ML_InvertRgn(port, region);
      inside = now;
    }
  }
  // Where it was let go: the last position seen, or the release itself.
  ML_GetMouse(port, &where);
  const bool released = ML_PtInRgn(where, region) != 0;
  // Undoes the highlight by what was last drawn, not by released, which may differ if the mouse
  // moved after the loop.
  if (inside) ML_InvertRgn(port, region);
  return released ? 1 : 0;
}

void ClickButton(BrowseHit* hit, Point point) {
  FileRecord* file = hit->file;
  Handle objects = nullptr;
  int16_t count = 0;
  if (hit->objectIndex < 0 || !AcquireLayoutObjects(file, &objects, &count)) return;
  // Copied, because the object list is released long before the step code is read from it.
  const LayoutObject group = *LayoutObjectAt(hit->objectIndex, objects);
  const bool inPortal = hit->portalRow > 0 && hit->portalIndex >= 0 && hit->portalIndex < count;
  LayoutObject portal{};
  if (inPortal) portal = *LayoutObjectAt(hit->portalIndex, objects);
  // A button on a row of a portal past the rows it has is not pressed.
  const bool pastRows = inPortal && hit->portalRow > PortalRowCount(file, hit->portalIndex, &portal);
  ReleaseLayoutObjects(file, &objects);
  if (pastRows) return;
  RgnHandle region = ML_NewRgn();
  if (region == nullptr) return;
  // The button and every member of its group, where the part hit shows them.
  const int32_t last = std::min<int32_t>(count, int32_t(hit->objectIndex) + std::max<int16_t>(group.group.groupCount, 1));
  // With index 7 and a group count of 3 this covers objects 7 to 9. A count of 0 is raised to 1,
  // so a lone button covers itself, and the object count caps the range.
  for (int32_t i = hit->objectIndex; i < last; ++i) {
    // The list is held only to read the type and is released before AddObjectRegion is called with
    // the file.
    if (!AcquireLayoutObjects(file, &objects, &count)) break;
    const uint8_t type = i < count ? LayoutObjectAt(int16_t(i), objects)->objectType : uint8_t(kGroupEndObject);
    ReleaseLayoutObjects(file, &objects);
    if (type != kGroupEndObject) AddObjectRegion(region, int16_t(i), file);
  }
  Rect area{};
  Point origin{};
  const bool held = hit->partType == kPartHeader || hit->partType == kPartFooter;
  GetWindowAreaRect(file, &area, &origin, held && ListViewShown(file) ? 3 : 4);
  Rect record{};
  GetWindowAreaRect(file, &record, &origin, 4);
  Point layoutOrigin{0, 0};
  WindowPointToLayout(file, hit->partType, &layoutOrigin);
  const int32_t shift = inPortal ? PortalRowShift(file, hit, &portal) : 0;
  // Maps zoomed layout positions to the window. With the record area's top at 40, layout origin
  // 100 at full size and a shift of 36, an edge at 130 lands at 130 + 40 - 100 + 36 = 106.
  ML_OffsetRgn(region, int16_t(record.left - ZoomValue(layoutOrigin.h)),
               int16_t(record.top - ZoomValue(layoutOrigin.v) + shift));
  RgnHandle clip = ML_NewRgn();
  ML_RectRgn(clip, &area);
  // Leaves just the visible part, so a scrolled-off piece is neither inverted nor pressed.
  ML_SectRgn(region, clip, region);
  ML_DisposeRgn(clip);
  (void)point;
  // TrackButton focuses the window, so the caller's port is saved around it.
  PushPort();
  const Boolean pressed = TrackButton(file, region);
  PopPort();
  ML_DisposeRgn(region);
  if (!pressed) return;
  // Set after the press and before the step, so the step runs with the pressed row as current.
  if (hit->portalRow > 0) Edit.portal.currentRow = hit->portalRow;
  ButtonStep step{};
  step.code = uint8_t(group.group.stepCode);
  step.options = group.group.stepOptions;
  PerformButtonStep(file, &step);
}

void BrowseKeyDown(FileRecord* file, const EventRecord* event) {
  const int16_t character = int16_t(event->message & 0xFF);
  const uint16_t modifiers = event->modifiers;
  // Tab with Option is left to fall through to the field as a character.
  if (character == kTab && !(modifiers & kOptionModifier)) {
    GoToNextField(file, 1, !(modifiers & kShiftModifier));
    return;
  }
  // In Browse, Return is not Enter and goes on to FieldKeyDown.
  if (character == kEnterKey || (character == kReturn && file->mode == kFindMode)) {
    // Tested ahead of the paused-script and Find case, which would otherwise take Option-Enter
    // from a loaded OLE object.
    if (OptionAlone(modifiers) && EditOwner == file && EditActivity == kEditContainer &&
        (Edit.flags & kEditOleLoaded)) {
      OpenContainerOleForEditing(file, Edit.oleObject);
      return;
    }
    if (ScriptEngine.paused || file->mode == kFindMode) {
      PerformFindButton(file);
      return;
    }
    if (EditOwner == file && EditActivity != kEditNone) {
      DeactivateFieldEditor(file, 1);
      return;
    }
    if (ContentRecordCount(file) == 0) ShowErrorAlert(kNoRecords);
    return;
  }
  FieldKeyDown(character, event);
}
