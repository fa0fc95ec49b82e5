// Hit testing of the content view: rows of the list, then the layout's objects front to
// back, portals row by row, repetitions of a field.
#include "browse_hit.h"

#include <cstdlib>

#include "content_view.h"
#include "edit_session.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "file_record.h"
#include "layout_mode_services.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "object_hit_test.h"
#include "record_cursors.h"
#include "zoom.h"

namespace {

// Turns a window point into a BrowseHit that names the part, record, object, portal row and field
// repetition under it. BrowseHitAtPoint answers from the running edit if the point lies in its
// box, and otherwise calls HitTestBrowse, which finds the row, converts the point to layout units
// and scans the objects. HitObjects and HitPortalRow call each other: a portal maps the point into
// its first row, and the scan then runs again over that portal's objects alone. All steps fill the
// same BrowseHit, and the later ones rely on the part type and record number set by RowAtPoint.
constexpr uint16_t kEntryNotAllowed = 0x0004;
constexpr uint16_t kPortalHasScrollBar = 0x0001;
constexpr uint8_t kFieldMissing = 0x01;

// Gives 0 when no cursor is shown.
int32_t CurrentRecordNumber(FileRecord* file) {
  return file->shownCursor ? GetCursorRecordNumber(file->shownCursor) : 0;
}

// The group begin of a button that holds objectIndex, or -1.
int16_t ButtonGroupOf(Handle objects, int16_t count, int16_t objectIndex) {
  // Searches backwards for the nearest group that reaches objectIndex. groupCount includes the
  // group begin itself: a begin at 4 with count 3 covers 4 to 6. A group without a step is passed
  // over, so a button group around it can still be found.
  for (int16_t b = objectIndex; b >= 0; --b) {
    const LayoutObject* o = LayoutObjectAt(b, objects);
    if (o->objectType != kGroupBeginObject) continue;
    const int32_t end = int32_t(b) + o->group.groupCount - 1;
    if (end >= objectIndex && end < count && o->group.stepCode != 0) return b;
  }
  return -1;
}

// In list view an object is looked at only where it lies in the part hit.
bool InPartHit(FileRecord* file, const LayoutObject* o, uint8_t partType) {
  if (!ListViewShown(file)) return true;
  LayoutPart part{};
  // The object's top edge alone decides its part, so an object reaching into the next part still
  // belongs to the one it starts in.
  if (GetPartAtY(file, o->bounds.top, &part) < 0) return false;
  return part.partType == partType;
}

bool AboveBody(FileRecord* file, const LayoutObject* o) {
  return ListViewShown(file) && o->bounds.top < ContentViewOf(file)->bodyTop;
}

void HitFieldRepetition(BrowseHit* hit, const LayoutObject* o, int16_t index, Point point,
                        bool* found) {
  // Returning with found unset lets HitObjects carry on with the objects behind this field.
  if ((o->stateFlags & kFieldMissing) || (o->field.entryFlags & kEntryNotAllowed)) return;
  if (AboveBody(hit->file, o)) return;
  *found = true;
  hit->kind = kHitFieldRepetition;
  hit->objectIndex = index;
  hit->repetition = 1;
  if (o->portalIndex >= 0) {
    hit->portalIndex = o->portalIndex;
    // A row of 0 means no portal row was worked out before, as when the scan reaches a portal's
    // field directly; the first row is then assumed.
    if (hit->portalRow == 0) hit->portalRow = 1;
  }
  // The stored count can be negative, so its size is taken here, while the signed value goes on to
  // RepetitionFrameRect.
  const int16_t shown = int16_t(std::abs(o->field.repetitions));
  if (shown <= 1) return;
  Rect frame{};
  Point step{};
  RepetitionFrameRect(&o->bounds, o->field.repetitions, shown, 1, &frame, &step);
  for (int16_t r = 1; r <= shown; ++r) {
    // Only the right and bottom edges are tested, so a point in the gap before a frame goes to
    // that frame. With frames stacked to bottoms 20, 40 and 60, a point at 45 gives repetition 3.
    if (frame.right >= point.h && frame.bottom >= point.v) {
      hit->repetition = r;
      return;
    }
    RepetitionFrameRect(&o->bounds, o->field.repetitions, shown, int16_t(r + 1), &frame, &step);
  }
  // A point beyond the last frame counts as the last repetition.
  hit->repetition = shown;
}

void HitObjects(BrowseHit* hit, Point point, bool inBrowseMode, bool acceptButtons,
                Handle objects, int16_t count, int16_t onlyPortal);

void HitPortalRow(BrowseHit* hit, const LayoutObject* portal, int16_t index, Point point,
                  Handle objects, int16_t count, bool* found) {
  FileRecord* file = hit->file;
  if (ListViewShown(file) && (hit->partType != kPartBody || portal->bounds.top < ContentViewOf(file)->bodyTop))
    return;
  Rect content{};
  RepetitionContentRect(&portal->bounds, 1, (portal->portal.portalFlags & kPortalHasScrollBar) != 0,
                        &content);
  const int16_t rows = portal->portal.rows > 0 ? portal->portal.rows : int16_t(1);
  int32_t row = 0;
  Point inRow = point;
  // While a field of this portal is being edited in the record hit, the portal may be scrolled, so
  // the rows are taken from the edit's own geometry and not from the layout.
  const bool session = EditOwner == file && EditKind == kEditKindField &&
                       Edit.portal.objectIndex == index && Edit.portal.rowHeight > 0 &&
                       hit->recordNumber == CurrentRecordNumber(file);
  if (session) {
    const int32_t zoomed = ZoomValue(point.v) - ZoomValue(portal->bounds.top) - Edit.portal.rowOffset;
    // Above the first visible row the result is set to -1, since integer division would round a
    // small negative value to 0. Unzoomed, with the top at 100, row height 20, no offset and first
    // visible row 3, a point at 130 is one row down, row 4.
    const int32_t rowsDown = zoomed >= 0 ? zoomed / Edit.portal.rowHeight : -1;
    row = Edit.portal.firstVisibleRow + rowsDown;
    inRow.v = int16_t(point.v - UnzoomValue(rowsDown * Edit.portal.rowHeight + Edit.portal.rowOffset));
  } else {
    // Without an edit the content height is split evenly. From 100 to 160 with three rows each is
    // 20 high, so a point at 130 is in row 2 and moves up to 110, into the first row where the
    // layout's objects stand.
    const int32_t height = (content.bottom - content.top) / rows;
    if (point.v < content.top || height <= 0) return;
    row = (point.v - content.top) / height + 1;
    inRow.v = int16_t(point.v - (row - 1) * height);
  }
  *found = true;
  hit->portalIndex = index;
  // The scroll bar counts as found, so nothing behind the portal is tried, but the row is 0 and
  // the kind stays as it was.
  if ((portal->portal.portalFlags & kPortalHasScrollBar) && point.h >= content.right) {
    hit->portalRow = 0;
    return;
  }
  hit->portalRow = row < 1 ? 1 : row;
  hit->point = inRow;
  const uint8_t kind = hit->kind;
  // Passing false for browse mode keeps this inner scan from entering a portal again. If it sets
  // neither kind nor object, the hit is the row itself.
  HitObjects(hit, inRow, false, false, objects, count, index);
  if (hit->kind == kind && hit->objectIndex < 0) hit->kind = kHitPortalRow;
}

void HitObjects(BrowseHit* hit, Point point, bool inBrowseMode, bool acceptButtons,
                Handle objects, int16_t count, int16_t onlyPortal) {
  // Later objects lie in front, so the scan runs from the end and stops at the first one that
  // counts.
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (onlyPortal >= 0 && o->portalIndex != onlyPortal) continue;
    // Objects inside a portal are skipped here because they are laid out for its first row only;
    // HitPortalRow tests them with the point moved into that row.
    if (inBrowseMode && onlyPortal < 0 && o->portalIndex >= 0) continue;
    int16_t at = i, depth = 0, scanGroup = -1;  // one object's test: the scan's own bookkeeping
    if (!HitTestObject(hit->file, point, objects, 0, &at, &depth, &scanGroup)) continue;
    const int16_t group = acceptButtons ? ButtonGroupOf(objects, count, i) : int16_t(-1);
    bool found = false;
    if (group >= 0) {
      if (!InPartHit(hit->file, o, hit->partType)) continue;
      found = true;
      hit->kind = kHitButton;
      hit->objectIndex = group;
      if (o->portalIndex >= 0) {
        hit->portalIndex = o->portalIndex;
        if (hit->portalRow == 0) hit->portalRow = 1;
      }
    } else if (hit->partType == kPartBody) {
      // Other object types leave found unset, so a text or graphic in front of a field does not
      // block it.
      if (o->objectType == kFieldObject)
        HitFieldRepetition(hit, o, i, point, &found);
      else if (inBrowseMode && o->objectType == kPortalObject)
        HitPortalRow(hit, o, i, point, objects, count, &found);
    }
    if (found) return;
  }
}

}  // namespace

// Sets the part and record number, and for a list row also moves the point into the current
// record's frame. Returns whether the row differs from the current record; in form view it never
// does.
Boolean RowAtPoint(BrowseHit* hit, Point* point) {
  FileRecord* file = hit->file;
  const int32_t current = CurrentRecordNumber(file);
  if (!ListViewShown(file)) {
    hit->partType = kPartBody;
    hit->recordNumber = current;
    return 0;
  }
  const ContentView* v = ContentViewOf(file);
  int16_t body = -1;
  if (!FindPartByType(file, kPartBody, &body)) {
    hit->partType = kHitNoPart;
    hit->recordNumber = current;
    return 0;
  }
  const int16_t width = int16_t(v->recordArea.right - v->recordArea.left);
  const int16_t height = int16_t(v->recordArea.bottom - v->recordArea.top);
  if (point->v < 0 || point->v >= height || point->h < 0 || point->h >= width) {
    // The sides take precedence over top and bottom, so a point in a corner outside the area
    // belongs to no part.
    hit->partType = point->h < 0 || point->h >= width ? kHitNoPart
                    : point->v < 0                    ? kPartHeader
                                                      : kPartFooter;
    hit->recordNumber = current;
    return 0;
  }
  // The top row is drawn scrolled up by the vertical offset, and so is the leading summary.
  const int32_t y = point->v + v->verticalOffset -
                    (v->topRecord <= 1 ? ZoomValue(v->leadingSummaryHeight) : 0);
  // At least 1, so the division below cannot be by zero.
  const int32_t rowHeight = v->rowHeight > 1 ? v->rowHeight : 1;
  // Unzoomed, with row height 50, top record 1 and no offset or summary, a point at 120 gives 120
  // / 50 + 1 = row 3. A negative y gets a negated row, which the test below takes as the leading
  // summary.
  int32_t row = UnzoomValue(std::abs(y)) / rowHeight + v->topRecord;
  if (y < 0) row = -row;
  const int32_t records = ContentRecordCount(file);
  hit->partType = kPartBody;
  if (row < 1) {
    hit->partType = kPartLeadingGrandSummary;
    // An empty list gives record 0 here and in the branch below.
    row = records < 1 ? records : 1;
  } else if (row > records) {
    hit->partType = kPartTrailingGrandSummary;
    row = records;
  }
  hit->recordNumber = row;
  // With row 3 hit, record 1 current and rows 50 high, a point at 120 becomes 20.
  // WindowPointToLayout measures from the current row and depends on this.
  point->v = int16_t(point->v - ZoomValue((row - current) * rowHeight));
  return row != current;
}

// The caller sets hit->file; the result fields are reset here. Returns 1 when the point lies in
// another record or in a portal row that is not the one being edited, not whether an object was
// hit, which is what hit->kind tells.
Boolean HitTestBrowse(BrowseHit* hit, Point* point, Boolean acceptButtons) {
  FileRecord* file = hit->file;
  hit->portalRow = 0;
  hit->portalIndex = -1;
  hit->objectIndex = -1;
  hit->repetition = 1;
  hit->kind = kHitNothing;
  // RowAtPoint must come first: the conversion to layout units needs the part type and the point
  // it adjusts.
  const Boolean rowChanges = RowAtPoint(hit, point);
  WindowPointToLayout(file, hit->partType, point);
  hit->point = *point;
  HitTestRecordObjects(hit, *point, file->mode == kBrowseMode, acceptButtons);
  if (rowChanges) return 1;
  if (hit->portalRow == 0) return 0;
  return !(EditOwner == file && Edit.portal.objectIndex == hit->portalIndex &&
           Edit.portal.currentRow == hit->portalRow);
}

void HitTestRecordObjects(BrowseHit* hit, Point point, Boolean inBrowseMode,
                          Boolean acceptButtons) {
  Handle objects = nullptr;
  int16_t count = 0;
  // If the objects cannot be acquired, the hit keeps what the caller put in it.
  if (!AcquireLayoutObjects(hit->file, &objects, &count)) return;
  HitObjects(hit, point, inBrowseMode != 0, acceptButtons != 0, objects, count, -1);
  ReleaseLayoutObjects(hit->file, &objects);
  // Portal rows count only in the body, so a row noted for a button in another part is cleared
  // again.
  if (hit->partType != kPartBody) {
    hit->portalRow = 0;
    hit->portalIndex = -1;
  }
}

Boolean BrowseHitAtPoint(FileRecord* file, Point point, BrowseHit* hit) {
  *hit = BrowseHit{};
  hit->file = file;
  // With the layout hidden, the hit holds nothing but the file.
  if (file->stateFlags & kLayoutHidden) return 0;
  Rect view{}, frame{};
  // A point in the active edit's box belongs to the field being edited, so its object, row and
  // repetition are copied from Edit without scanning the layout.
  if (EditOwner == file && EditKind == kEditKindField && ActiveEditBounds(&view, &frame) &&
      point.h >= view.left && point.h < view.right && point.v >= view.top &&
      point.v < view.bottom) {
    hit->partType = kPartBody;
    hit->recordNumber = CurrentRecordNumber(file);
    hit->portalRow = Edit.portal.currentRow;
    hit->portalIndex = Edit.portal.objectIndex;
    hit->kind = kHitFieldRepetition;
    hit->objectIndex = Edit.objectIndex;
    hit->repetition = Edit.field.repetition;
    hit->point = {point.h, 0};
    return 1;
  }
  // The result says only whether the row changes, so it is ignored; buttons are not accepted and
  // success means a field was hit. The point is this function's own copy, so the caller's is not
  // moved.
  HitTestBrowse(hit, &point, 0);
  return hit->kind == kHitFieldRepetition;
}
