/*
 * Changes the selection of a Layout-mode window and carries out the commands on it: delete,
 * duplicate, move, resize and lock. Each command records its undo action first, walks the objects
 * through the scoped Objects holder, and then has the new bounds checked, which may enlarge the
 * layout or undo the command. The window state's selectedCount must agree with the objects'
 * selected flags, because most walks stop when that count runs out. undoKind and undoDirection
 * tell the shared helpers whether to apply a change or reverse it.
 */
#include "selection_operations.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "container_values.h"
#include "document_windows.h"
#include "drag_constraints.h"
#include "edit_session.h"
#include "field_editing.h"
#include "field_values.h"
#include "format_records.h"
#include "layout_click_partners.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_geometry.h"
#include "object_placement.h"
#include "object_records.h"
#include "part_view.h"
#include "pending_services.h"
#include "port_stack.h"
#include "repetition_frames.h"
#include "selection_format.h"
#include "tb_memory.h"
#include "tb_styles.h"
#include "window_scroll_bars.h"
#include "zoom.h"

// The distance from an object to its next copy. Selecting resets it to the grid and moving adds to
// it: with a grid of 6, a copy dragged 40 to the right makes a repeated duplicate land 46 further
// on.
DuplicateOffsetRecord DuplicateOffset = {0, 0, 0};

namespace {

// Undo kinds (the Edit menu's texts are STR_ 20 kind + 3).
constexpr uint8_t kUndoNew = 2, kUndoDuplicate = 3, kUndoDelete = 4, kUndoPaste = 7,
                  kUndoResize = 9, kUndoMove = 10, kUndoLock = 13, kUndoImport = 15, kUndoCopy = 16;

// The objects of the window's current layout, acquired and locked for one operation.
class Objects {
 public:
  // Locks the block so that pointers from at() stay good for the holder's life, and remembers the
  // handle's former state. Test the holder before use; it is false when the objects could not be
  // had.
  explicit Objects(FileRecord* file) : file_(file) {
    if (AcquireLayoutObjects(file, &handle_, &count_)) {
      state_ = HGetState(handle_);
      HLock(handle_);
    }
  }
  ~Objects() {
    if (handle_ == nullptr) return;
    // The former state is put back instead of simply unlocking, so a block that was already locked
    // by an outer holder stays locked.
    HSetState(handle_, state_);
    ReleaseLayoutObjects(file_, &handle_);
  }
  explicit operator bool() const { return handle_ != nullptr; }
  int16_t count() const { return count_; }
  LayoutObject* at(int32_t i) const { return LayoutObjectAt(i, handle_); }
  // The count may change when objects are added: read it again.
  void Refresh() {
    int16_t n = 0;
    Handle h = CachedLayoutObjects(LayoutStateOf(file_)->layoutSlot, &n);
    if (h != nullptr) handle_ = h, count_ = n;
  }

 private:
  FileRecord* file_;
  Handle handle_ = nullptr;
  int16_t count_ = 0;
  SignedByte state_ = 0;
};

bool Selected(const LayoutObject* o) { return (o->stateFlags & kObjectSelected) != 0; }
bool Locked(const LayoutObject* o) { return (o->optionFlags & kObjectLocked) != 0; }

int16_t GridSpacing(FileRecord* file) {
  const DocumentWindowState* w = WindowStateOf(file);
  return w ? w->gridSpacing : 0;
}

void Offset(LayoutObject* o, int16_t dh, int16_t dv) {
  o->bounds.left = int16_t(o->bounds.left + dh);
  o->bounds.right = int16_t(o->bounds.right + dh);
  o->bounds.top = int16_t(o->bounds.top + dv);
  o->bounds.bottom = int16_t(o->bounds.bottom + dv);
}

// Maps x in proportion from one span to another: 30 in 10 to 50 becomes 100 + 20 * 100 / 40 = 150
// in 100 to 200. A source span of zero cannot be divided by, so x is only shifted.
int16_t MapCoordinate(int32_t x, int32_t from0, int32_t from1, int32_t to0, int32_t to1) {
  if (from1 == from0) return int16_t(to0 + (x - from0));
  return int16_t(to0 + (x - from0) * (to1 - to0) / (from1 - from0));
}

// A target dragged past its opposite edge gives an inside-out result; the callers follow with
// Normalise.
void MapRect(Rect* r, const Rect& from, const Rect& to) {
  r->left = MapCoordinate(r->left, from.left, from.right, to.left, to.right);
  r->right = MapCoordinate(r->right, from.left, from.right, to.left, to.right);
  r->top = MapCoordinate(r->top, from.top, from.bottom, to.top, to.bottom);
  r->bottom = MapCoordinate(r->bottom, from.top, from.bottom, to.top, to.bottom);
}

// Inside out made right way round; a zero extent becomes 1.
void Normalise(Rect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
  if (r->right == r->left) r->right = int16_t(r->left + 1);
  if (r->bottom == r->top) r->bottom = int16_t(r->top + 1);
}

void Inset(Rect* r, int16_t by) {
  r->left = int16_t(r->left + by);
  r->top = int16_t(r->top + by);
  r->right = int16_t(r->right - by);
  r->bottom = int16_t(r->bottom - by);
}

}  // namespace

// Starts from the first rectangle instead of from zero, which would pull the corner 0,0 into the
// result. Inside-out rectangles are put in order first, so 50 to 20 counts as 20 to 50.
void UnionBounds(Rect* into, const Rect& r, bool* any) {
  Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
         std::max(r.top, r.bottom)};
  if (!*any) {
    *into = n;
    *any = true;
    return;
  }
  into->left = std::min(into->left, n.left);
  into->top = std::min(into->top, n.top);
  into->right = std::max(into->right, n.right);
  into->bottom = std::max(into->bottom, n.bottom);
}

void SelectObjectsByType(FileRecord* file, int16_t skipIndex, Boolean select, Boolean draw,
                         uint16_t typeMask) {
  // Bits 8 and 9 are dropped, so those types cannot be asked for by mask. A mask of 0 matches
  // objects of every type.
  typeMask &= uint16_t(~0x0300);
  LayoutWindowState* state = LayoutStateOf(file);
  Rect all{};
  bool any = false;
  {
    Objects objects(file);
    if (!objects) return;
    // Counts the open groups. Going backwards, an end marker raises it after being handled and a
    // begin marker lowers it before, so both markers are seen at depth 0 and the members between
    // them at 1 or more.
    int32_t depth = 0;
    for (int32_t i = objects.count() - 1; i >= 0; --i) {
      LayoutObject* o = objects.at(i);
      if (o->stateFlags & kObjectDeleted) continue;
      if (i == skipIndex) {
        // Jumps over the whole group, leaving its selection as it is: from an end marker at 9 with
        // a groupCount of 4, i becomes 6 and the loop continues at 5.
        if (o->objectType == kGroupEndObject) i = std::max<int32_t>(0, i - o->group.groupCount + 1);
        continue;
      }
      if (o->objectType == kGroupBeginObject) --depth;
      const bool top = depth == 0;
      // With a mask only top-level objects can match; without one the members of groups match too,
      // so they are selected along with their group.
      const bool matches = typeMask == 0 || (top && (typeMask & (1u << o->objectType)));
      if (matches && select) {
        // Flag and count change together, and only when the flag really changes, so selecting an
        // object twice does not count it twice.
        if (!Selected(o)) {
          o->stateFlags |= kObjectSelected;
          if (draw && top) DrawObjectHandles(o, file);
          ++state->selectedCount;
        }
        UnionBounds(&all, o->bounds, &any);
      } else if (Selected(o)) {
        o->stateFlags &= uint8_t(~kObjectSelected);
        if (draw && top) DrawObjectHandles(o, file);
        --state->selectedCount;
      }
      if (o->objectType == kGroupEndObject) ++depth;
    }
  }
  if (draw && state->selectedCount > 0)
    SizePaletteShowRect(&all, false);
  const int16_t grid = GridSpacing(file);
  DuplicateOffset = {grid, grid, true};
}

// Counts the flags themselves instead of trusting selectedCount. Gives 0 when the objects cannot
// be acquired.
int16_t CountSelectedObjects(FileRecord* file) {
  Objects objects(file);
  int16_t n = 0;
  for (int32_t i = 0; objects && i < objects.count(); ++i) n += Selected(objects.at(i));
  return n;
}

Boolean GetSingleSelectedObject(FileRecord* file, LayoutObject* object, int16_t* index) {
  // The window's count decides the answer; the walk then only finds which object it is and copies
  // it out.
  if (LayoutStateOf(file)->selectedCount != 1) return false;
  Objects objects(file);
  for (int32_t i = objects.count() - 1; objects && i >= 0; --i)
    if (Selected(objects.at(i))) {
      *object = *objects.at(i);
      *index = int16_t(i);
      break;
    }
  return true;
}

Boolean SelectionContextPoint(FileRecord* file, Point* point) {
  *point = Point{0, 0};
  if (LayoutStateOf(file)->selectedCount <= 0) return false;
  Rect r{};
  bool found = false;
  {
    Objects objects(file);
    // The selected object with the highest index is used, not the bounds of the whole selection.
    for (int32_t i = objects.count() - 1; objects && i >= 0 && !found; --i)
      if (Selected(objects.at(i))) r = objects.at(i)->bounds, found = true;
  }
  if (!found) return false;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  const Point centre{int16_t(r.left + (r.right - r.left) / 2), int16_t(r.top + (r.bottom - r.top) / 2)};
  PushPort();
  SetCurrentFile(file);
  // The zoomed layout point in the whole window's coordinates, past the scrolled-off part.
  auto inWindow = [&](Rect* area) {
    Point zoomed = centre, origin{0, 0};
    ZoomPoint(&zoomed);
    LayoutContentRect(file, area, &origin, 4);
    return Point{int16_t(zoomed.h - file->scrollPosition.h + origin.h),
                 int16_t(zoomed.v - file->scrollPosition.v + origin.v)};
  };
  Rect area{};
  Point at = inWindow(&area);
  // Right and bottom edges lie outside the area. If the centre is not in view the object is
  // scrolled in, and the point has to be worked out again because the scroll position has changed.
  if (at.h < area.left || at.h >= area.right || at.v < area.top || at.v >= area.bottom) {
    Rect shown = r;
    ZoomRect(&shown);
    ScrollRectIntoView(&shown, false);
    at = inWindow(&area);
  }
  PopPort();
  *point = at;
  return true;
}

void SelectionBounds(FileRecord* file, Rect* bounds, Boolean all, Boolean locked) {
  *bounds = Rect{0, 0, 0, 0};
  bool any = false;
  Objects objects(file);
  int32_t left = LayoutStateOf(file)->selectedCount;
  // The count of selected objects still to come ends the walk early; it falls for each selected
  // object, whether or not its bounds are wanted.
  for (int32_t i = objects.count() - 1; objects && i >= 0 && left > 0; --i) {
    const LayoutObject* o = objects.at(i);
    if (!Selected(o)) continue;
    --left;
    // Without all, only objects whose lock state equals the locked argument contribute. If none
    // do, bounds stays all zero.
    if (all || Locked(o) == bool(locked)) UnionBounds(bounds, o->bounds, &any);
  }
}

void ClearLayoutSelection(FileRecord* file, Boolean, Boolean deselectPart) {
  // Has to precede SelectionChanged, whose format merge takes a selected part's fill when no
  // object is selected.
  if (deselectPart) PartListOf(file)->selected = -1;
  if (LayoutStateOf(file)->selectedCount > 0) {
    SelectObjectsByType(file, -1, false, true, 0);
    SelectionChanged(file, true, false);
  }
}

void SelectionChanged(FileRecord* file, Boolean reloadFormat, Boolean checkPlacement) {
  // A value typed into the Size palette belongs to the selection that was.
  if (EditKind == kEditKindSizePalette) DeactivateFieldEditor(file, true);
  if (LayoutStateOf(file)->selectedCount > 0) {
    Rect bounds;
    SelectionBounds(file, &bounds, true, false);
    // A refused placement may already have undone the command, so the bounds worked out above no
    // longer hold and are neither shown nor scrolled to.
    if (!checkPlacement || KeepSelectionOnLayout(file, &bounds, true, true)) {
      SizePaletteShowRect(&bounds, false);
      if (checkPlacement) {
        PushPort();
        SetCurrentFile(file);
        // The palette takes layout units and the scrolling takes zoomed ones, so the rectangle is
        // zoomed only after the palette has it.
        ZoomRect(&bounds);
        ScrollRectIntoView(&bounds, true);
        PopPort();
      }
    }
  } else {
    ShowPartInSizePalette(file, 1);
  }
  if (reloadFormat) {
    ComputeSelectionFormat(file, -1);
    MarkRulersDirty(file);
    DrawStatusFormatPanel(file);
  }
}

// Serves doing, undoing and redoing alike. Undoing a creation deletes, and so does doing a
// deletion: kind 3 in direction 0 and kind 4 in direction 1 both take the first branch, their
// opposites the second.
void MarkObjectDeleted(FileRecord* file, LayoutObject* o, Boolean draw) {
  LayoutWindowState* state = LayoutStateOf(file);
  const uint8_t kind = state->undoKind;
  const bool creation = kind == kUndoNew || kind == kUndoDuplicate || kind == kUndoPaste ||
                        kind == kUndoImport || kind == kUndoCopy;
  const bool deleting = creation ? state->undoDirection == 0 : state->undoDirection == 1;
  if (deleting) {
    // The area is invalidated and the handles are taken off while the object still counts as
    // present and selected.
    InvalidateObject(o, file);
    if (Selected(o)) {
      if (draw) DrawObjectHandles(o, file);
      --state->selectedCount;
    }
    // The object stays in the list, only flagged. The changed flag is what lets UndoObjectChanges
    // find it again, and dropping the selected flag matches the count lowered above.
    o->stateFlags = uint8_t((o->stateFlags | kObjectDeleted | kObjectChanged) & ~kObjectSelected);
  } else if (o->stateFlags & kObjectDeleted) {
    o->stateFlags = uint8_t((o->stateFlags & ~kObjectDeleted) | kObjectSelected);
    ++state->selectedCount;
    InvalidateObject(o, file);
  } else {
    // An object that was not deleted has nothing to restore; it loses its changed mark and so
    // takes no part in a later undo.
    o->stateFlags &= uint8_t(~kObjectChanged);
  }
}

void DeleteSelectedObjects(FileRecord* file) {
  RecordUndoAction(file, nullptr, kUndoDelete);
  LayoutWindowState* state = LayoutStateOf(file);
  // Direction 1 makes MarkObjectDeleted delete instead of restore. It goes back to 0 before
  // SelectionChanged, since a refused placement is undone only in direction 0.
  state->undoDirection = 1;
  {
    Objects objects(file);
    int32_t left = state->selectedCount;
    for (int32_t i = objects.count() - 1; objects && i >= 0 && left > 0; --i) {
      LayoutObject* o = objects.at(i);
      if (!Selected(o)) continue;
      --left;
      // Locked objects are left in place and stay selected.
      if (!Locked(o)) MarkObjectDeleted(file, o, true);
    }
  }
  state->undoDirection = 0;
  SelectionChanged(file, true, true);
}

void DuplicateSelectedObjects(FileRecord* file, Boolean repeatOffset) {
  RecordUndoAction(file, nullptr, kUndoDuplicate);
  LayoutWindowState* state = LayoutStateOf(file);
  // The grid spacing; the reset flag is the selection's, not this copy's.
  if (!repeatOffset) DuplicateOffset.h = DuplicateOffset.v = GridSpacing(file);
  const int16_t slot = state->layoutSlot;
  int16_t existing = 0;
  // The number of objects before any copy is added limits the walk. Copies join at the end, so
  // they are not duplicated in turn, and going upwards keeps them in the order of their originals.
  CachedLayoutObjects(slot, &existing);
  int32_t left = state->selectedCount;
  // One field duplicated alone becomes the last field used and is specified afterwards.
  const bool alone = left == 1;
  bool fieldCopied = false;
  for (int16_t i = 0; i < existing && left > 0; ++i) {
    int16_t count = 0;
    // Fetched anew on each pass, because adding the previous copy may have moved or enlarged the
    // block.
    Handle h = CachedLayoutObjects(slot, &count);
    if (h == nullptr) return;
    LayoutObject* source = LayoutObjectAt(i, h);
    if (!Selected(source)) continue;
    --left;
    if (source->objectType == kFieldObject) {
      fieldCopied = true;
      if (alone) {
        std::memcpy(state->lastFieldKey, source->field.fieldKey, sizeof state->lastFieldKey);
        std::memcpy(state->lastRelationshipId, source->field.relationshipId,
                    sizeof state->lastRelationshipId);
      }
    }
    // The selection passes from the original to the copy, which carries the selected flag. The
    // copy is also unlocked, so that it can be moved even when its original cannot.
    source->stateFlags &= uint8_t(~kObjectSelected);
    --state->selectedCount;
    LayoutObject copy = *source;
    copy.stateFlags |= kObjectSelected | kObjectChanged;
    copy.optionFlags &= uint16_t(~kObjectLocked);
    Offset(&copy, DuplicateOffset.h, DuplicateOffset.v);
    ObjectStyle style{};
    ReadObjectStyle(style.bytes, source, slot);
    FieldValue text{};
    const bool isText = source->objectType == kTextObject;
    if (isText) {
      // An empty handle is supplied for the text to be read into; it is disposed of below whether
      // or not the copy could be added.
      text.holder = file;
      text.data = NewHandle(0);
      ReadObjectText(&text, source, slot, file);
    }
    // A picture's copy shares its stored value: one more use instead of a copy.
    if (source->objectType == kPictureObject && source->dataKey[0] != 0)
      RetainMultiPart(file, kLayoutPictureClass, source->dataKey);
    // A field with a paragraph style of its own takes a copy of it, not the default's.
    TextFormat format;
    std::memcpy(&format, style.bytes, sizeof format);
    const bool ownPara = source->objectType == kFieldObject && (format.flags & kOwnParagraphStyle);
    ParaStyle para;
    // Read before the copy is added, while source still points at the original.
    if (ownPara) LoadObjectParaStyle(slot, source, &format, &para);
    if (AddObjectToLayout(file, &copy, &style) >= 0) {
      if (ownPara) {
        StoreObjectParaStyle(slot, &copy, &format, &para);
        std::memcpy(style.bytes, &format, sizeof format);  // the bit as the copy's style says
        WriteObjectStyle(style.bytes, &copy, slot);
        int16_t n = 0;
        Handle now = CachedLayoutObjects(slot, &n);
        // The store and write calls work on the local copy and may change its keys, so it is
        // written back over the last entry, which is the object just added.
        if (now != nullptr && n > 0) *LayoutObjectAt(n - 1, now) = copy;
      }
      if (isText) {
        WriteObjectText(&text, &copy, slot, file);
        int16_t n = 0;
        Handle now = CachedLayoutObjects(slot, &n);
        if (now != nullptr && n > 0) *LayoutObjectAt(n - 1, now) = copy;
      }
      InvalidateObject(&copy, file);
    }
    DisposeFieldValue(&text);
    if (text.data != nullptr) DisposeHandle(text.data);
  }
  // No format reload is asked for, as the copies have the formats of their originals.
  SelectionChanged(file, false, true);
  // A duplicate refused for lack of room has been undone by now and recorded as kind 0, so the
  // kind is tested again before a field is specified.
  if (state->undoKind == kUndoDuplicate && state->selectedCount == 1 && fieldCopied) {
    LayoutObject copy;
    int16_t index = -1;
    if (GetSingleSelectedObject(file, &copy, &index)) SpecifyFieldForObject(file, index);
  }
}

// Changes coordinates only: it neither records an undo, looks at the direction nor invalidates
// anything. The locked objects stay where they are.
void OffsetSelectedObjects(FileRecord* file, int16_t dh, int16_t dv) {
  Objects objects(file);
  int32_t left = LayoutStateOf(file)->selectedCount;
  for (int32_t i = objects.count() - 1; objects && i >= 0 && left > 0; --i) {
    LayoutObject* o = objects.at(i);
    if (!Selected(o)) continue;
    --left;
    if (!Locked(o)) Offset(o, dh, dv);
  }
}

void MoveSelectedObjects(FileRecord* file, int16_t dh, int16_t dv, Boolean continuePrevious) {
  // A continued move records nothing new, so it belongs to the undo action already recorded.
  if (!continuePrevious) RecordUndoAction(file, nullptr, kUndoMove);
  LayoutWindowState* state = LayoutStateOf(file);
  state->undoDirection = 1;
  Rect all{};
  bool any = false;
  {
    Objects objects(file);
    int32_t left = state->selectedCount;
    for (int32_t i = objects.count() - 1; objects && i >= 0 && left > 0; --i) {
      LayoutObject* o = objects.at(i);
      if (!Selected(o)) continue;
      --left;
      if (!Locked(o)) {
        OffsetObjectByDirection(file, o, dh, dv);
        o->stateFlags |= kObjectChanged;
      }
      // Locked objects are included at their unchanged place, so the bounds cover the whole
      // selection and not just what moved.
      UnionBounds(&all, o->bounds, &any);
    }
  }
  // Reset before the placement check, which undoes a refused move only in direction 0.
  state->undoDirection = 0;
  if (KeepSelectionOnLayout(file, &all, true, true)) {
    SizePaletteShowRect(&all, false);
    // Only a move that was accepted counts towards the distance of the next copy.
    DuplicateOffset.h = int16_t(DuplicateOffset.h + dh);
    DuplicateOffset.v = int16_t(DuplicateOffset.v + dv);
  }
}

void OffsetObjectByDirection(FileRecord* file, LayoutObject* o, int16_t dh, int16_t dv) {
  // Invalidated before and after the shift, so that both the place left and the place reached are
  // redrawn. Any direction other than 1 moves by the opposite amount.
  InvalidateObject(o, file);
  if (LayoutStateOf(file)->undoDirection == 1)
    Offset(o, dh, dv);
  else
    Offset(o, int16_t(-dh), int16_t(-dv));
  InvalidateObject(o, file);
}

Boolean KeepSelectionOnLayout(FileRecord* file, Rect* bounds, Boolean mayPlace, Boolean undoWhenRefused) {
  const int16_t height = LayoutContentHeight(file);
  // The bounds fit when clamping changes none of the four edges. On a layout 800 high, a bottom of
  // 900 is clamped to 800 and so fails.
  auto clampH = [](int16_t v) { return std::clamp<int16_t>(v, 0, kLayoutSideMax); };
  auto clampV = [&](int16_t v) { return std::clamp<int16_t>(v, 0, height); };
  if (clampH(bounds->left) == bounds->left && clampH(bounds->right) == bounds->right &&
      clampV(bounds->top) == bounds->top && clampV(bounds->bottom) == bounds->bottom)
    return true;
  // Only a layout too short can be helped (by enlarging it); the width is fixed at 8000
  // and nothing lies above or left of the corner.
  const bool onlyBelow = bounds->left >= 0 && bounds->right <= kLayoutSideMax && bounds->top >= 0;
  if (mayPlace && onlyBelow) {
    Rect placed = *bounds;
    // Placement may also shift the rectangle; the unlocked objects then follow by the same
    // difference, and the caller gets the placed bounds.
    if (PlaceNewObjectRect(file, &placed, Point{bounds->left, bounds->top}, false, true)) {
      OffsetSelectedObjects(file, int16_t(placed.left - bounds->left), int16_t(placed.top - bounds->top));
      *bounds = placed;
      return true;
    }
  }
  // Direction 0 means that no change is being applied or redone at the moment. After the undo,
  // kind 0 is recorded in place of the refused action.
  if (undoWhenRefused && LayoutStateOf(file)->undoDirection == 0) {
    PerformUndo(file);
    RecordUndoAction(file, nullptr, 0);
  }
  return false;
}

void ResizeSelectedObjects(FileRecord* file, const Rect* oldRect, const Rect* newRect, int16_t,
                           Boolean minimumSizes) {
  RecordUndoAction(file, nullptr, kUndoResize);
  LayoutWindowState* state = LayoutStateOf(file);
  // True when the new rectangle is turned over relative to the old one on that axis; two
  // rectangles inside out in the same way do not count as mirrored.
  const bool mirrorH = (newRect->right < newRect->left) != (oldRect->right < oldRect->left);
  const bool mirrorV = (newRect->bottom < newRect->top) != (oldRect->bottom < oldRect->top);
  const int16_t slot = state->layoutSlot;
  {
    Objects objects(file);
    // Only a group end met at depth 0 is mapped below. Starting at 1 means that none is, and the
    // groups take their bounds from the recomputation after the loop.
    int32_t depth = minimumSizes ? 0 : 1;
    int32_t left = state->selectedCount;
    for (int32_t i = objects.count() - 1; objects && i >= 0 && left > 0; --i) {
      LayoutObject* o = objects.at(i);
      if (!Selected(o)) continue;
      --left;
      if (Locked(o)) continue;
      InvalidateObject(o, file);
      switch (o->objectType) {
        case kRisingLineObject:
        case kFallingLineObject: {
          const int16_t pen = ObjectPenWidth(int16_t(i), file);
          // The pen's thickness is taken off before mapping and put back afterwards, so that the
          // line is scaled but its pen is not.
          Inset(&o->bounds, pen);
          MapRect(&o->bounds, *oldRect, *newRect);
          Normalise(&o->bounds);
          Inset(&o->bounds, int16_t(-pen));
          // Turning over one axis makes a rising line fall and the reverse; turning over both
          // brings the slope back to what it was.
          if (mirrorH != mirrorV)
            o->objectType = o->objectType == kRisingLineObject ? kFallingLineObject : kRisingLineObject;
          break;
        }
        case kTextObject:
          MapRect(&o->bounds, *oldRect, *newRect);
          Normalise(&o->bounds);
          ReflowTextObject(file, o, nullptr, slot, kNoFormatAttribute, false, false, false);
          break;
        case kFieldObject: {
          // Zero counts as one repetition. The sign gives the direction: positive repetitions run
          // downwards, negative ones to the right.
          const int16_t n = o->field.repetitions == 0 ? 1 : o->field.repetitions;
          const int16_t shown = int16_t(std::abs(n));
          Rect frame{};
          Point step{};
          // Only the first repetition is mapped and the others are rebuilt from it, so all keep
          // the same size. A mapped frame from 100 to 120 with 3 repetitions ends at 120 + 2 * 20
          // = 160.
          RepetitionFrameInLayout(&o->bounds, n, shown, 1, &frame, &step);
          MapRect(&frame, *oldRect, *newRect);
          Normalise(&frame);
          if (minimumSizes) {
            unsigned char style[kFieldStyleSize] = {};
            if (ReadObjectStyle(style, o, slot)) {
              TextFormat text;
              std::memcpy(&text, style, sizeof text);
              Point least{};
              MinimumFieldSize(&text, style[kStyleBorderFlags], style[kStylePen + 1], &least);
              frame.right = std::max<int16_t>(frame.right, int16_t(frame.left + least.h));
              // The minimum applies to a single repetition and must be in place before the total
              // is multiplied out below.
              frame.bottom = std::max<int16_t>(frame.bottom, int16_t(frame.top + least.v));
            }
          }
          o->bounds = frame;
          if (n > 1) o->bounds.bottom = int16_t(frame.bottom + (n - 1) * (frame.bottom - frame.top));
          if (n < -1) o->bounds.right = int16_t(frame.right + (shown - 1) * (frame.right - frame.left));
          break;
        }
        case kPortalObject: {
          const int16_t rows = std::max<int16_t>(1, o->portal.rows);
          Rect row{};
          Point step{};
          // As with repeated fields, the first row is mapped and the height rebuilt from it, so
          // the rows come out equal.
          RepetitionFrameInLayout(&o->bounds, rows, rows, 1, &row, &step);
          MapRect(&row, *oldRect, *newRect);
          Normalise(&row);
          if (minimumSizes) {
            Point least{};
            MinimumShapeSize(1, &least);
            row.right = std::max<int16_t>(row.right, int16_t(row.left + least.h));
            row.bottom = std::max<int16_t>(row.bottom, int16_t(row.top + least.v));
          }
          o->bounds = row;
          o->bounds.bottom = int16_t(row.bottom + (rows - 1) * (row.bottom - row.top));
          break;
        }
        case kGroupEndObject:
          if (depth == 0) {
            MapRect(&o->bounds, *oldRect, *newRect);
            Normalise(&o->bounds);
          }
          ++depth;
          break;
        case kGroupBeginObject:
          --depth;
          break;
        default:
          MapRect(&o->bounds, *oldRect, *newRect);
          Normalise(&o->bounds);
          break;
      }
      InvalidateObject(o, file);
      o->stateFlags |= kObjectChanged;
    }
  }
  // Group bounds depend on their members, so they are worked out only after every member has its
  // new size.
  RecomputeGroupBoundsFrom(file, 0);
  SelectionChanged(file, false, true);
}

void LockObjectByDirection(FileRecord* file, LayoutObject* o, Boolean draw) {
  const bool selected = Selected(o);
  // The handles are drawn once before and once after the lock changes, so the old ones go and the
  // new ones show the new state.
  if (draw && selected) DrawObjectHandles(o, file);
  if (LayoutStateOf(file)->undoDirection == 1)
    o->optionFlags |= kObjectLocked, o->stateFlags |= kObjectChanged;
  else
    o->optionFlags &= uint16_t(~kObjectLocked);
  if (draw && selected) DrawObjectHandles(o, file);
}

void UndoObjectChanges(FileRecord* file) {
  const uint8_t kind = LayoutStateOf(file)->undoKind;
  Objects objects(file);
  for (int32_t i = objects.count() - 1; objects && i >= 0; --i) {
    LayoutObject* o = objects.at(i);
    // The changed flag picks out the objects that the recorded action touched; the current
    // selection plays no part.
    if (!(o->stateFlags & kObjectChanged)) continue;
    switch (kind) {
      // Kinds 6 and 8 are not among the creations in MarkObjectDeleted, so they follow the
      // direction of a deletion. Kinds not listed here, move and resize among them, change nothing
      // in this walk.
      case 2: case 3: case 4: case 6: case 7: case 8: case 15: case 16:
        MarkObjectDeleted(file, o, true);
        break;
      case kUndoLock:
        LockObjectByDirection(file, o, true);
        break;
      default:
        break;
    }
  }
}
