/*
 * Edits the selected entries of the current layout's object array, in which a higher index lies
 * further in front. A group is one contiguous run of begin marker, members and end marker, and
 * both markers hold the run's length, so either end can be found from the other. Markers are
 * selected and counted in selectedCount like other entries, which lets the walks stop once the
 * count is used up. The array is worked on between acquiring and releasing the objects. Grouping
 * first runs the reordering, to bring scattered selected blocks into one run before the markers go
 * round it.
 */
#include "arrange_objects.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document_windows.h"
#include "error_alerts.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_geometry.h"
#include "selection_operations.h"
#include "tb_memory.h"
#include "undo.h"

namespace {

constexpr uint8_t kUndoLock = 13;
constexpr int16_t kUngroupButtonQuestion = 3416;

bool Selected(const LayoutObject* o) { return (o->stateFlags & kObjectSelected) != 0; }
bool Locked(const LayoutObject* o) { return (o->optionFlags & kObjectLocked) != 0; }

// The corners may be stored either way round: left 30 and right 10 come back as 10 and 30, so
// callers can rely on left <= right and top <= bottom.
Rect Normalised(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 10
// against 10 to 20 ends in 10 < 10. For the same reason a rectangle without width or height
// overlaps nothing.
bool Overlap(const Rect& a, const Rect& b) {
  const Rect x = Normalised(a), y = Normalised(b);
  return std::max(x.left, y.left) < std::min(x.right, y.right) &&
         std::max(x.top, y.top) < std::min(x.bottom, y.bottom);
}

void Offset(LayoutObject* o, int16_t dh, int16_t dv) {
  o->bounds.left = int16_t(o->bounds.left + dh);
  o->bounds.right = int16_t(o->bounds.right + dh);
  o->bounds.top = int16_t(o->bounds.top + dv);
  o->bounds.bottom = int16_t(o->bounds.bottom + dv);
}

// The array of the current layout, re-read after every change of its size.
struct Array {
  int16_t slot;
  Handle handle = nullptr;
  int16_t count = 0;
  explicit Array(FileRecord* file) : slot(LayoutStateOf(file)->layoutSlot) { Refresh(); }
  void Refresh() {
    handle = CachedLayoutObjects(slot, &count);
    // Without a handle the count must be 0, so that loops over the array end before they reach
    // at().
    if (handle == nullptr) count = 0;
  }
  LayoutObject* at(int32_t i) const { return LayoutObjectAt(i, handle); }
};

// The index of a group's begin marker from its end marker, and the other way round.
int32_t BeginOf(const Array& a, int32_t end) {
  // An end marker at 7 with groupCount 4 gives 7 - 4 + 1 = 4. The clamp keeps an oversized count
  // from leading below index 0, as the one in EndOf keeps it inside the array.
  return std::max<int32_t>(0, end - a.at(end)->group.groupCount + 1);
}
int32_t EndOf(const Array& a, int32_t begin) {
  return std::min<int32_t>(a.count - 1, begin + a.at(begin)->group.groupCount - 1);
}

// Moves the run [first, last] so that it ends at (towards the front) or starts at (towards
// the back) target. False when the block's copy cannot be had.
bool MoveBlock(Array& a, int32_t first, int32_t last, int32_t target, bool toFront) {
  // The block changes places with the entries between it and target, so nothing outside that span
  // moves. To the front, run 2 to 3 with target 6: entries 4 to 6 slide down to 2 to 4 and the
  // block lands on 5 to 6. To the back, run 5 to 6 with target 2: entries 2 to 4 slide up to 4 to
  // 6 and the block lands on 2 to 3.
  const int32_t length = last - first + 1;
  Handle copy = NewHandle(length * int32_t(sizeof(LayoutObject)));
  // Nothing has been moved yet, so a failure leaves the array as it was.
  if (copy == nullptr) return false;
  std::memcpy(*copy, a.at(first), size_t(length) * sizeof(LayoutObject));
  if (toFront) {
    std::memmove(a.at(first), a.at(last + 1), size_t(target - last) * sizeof(LayoutObject));
    std::memcpy(a.at(target - length + 1), *copy, size_t(length) * sizeof(LayoutObject));
  } else {
    std::memmove(a.at(target + length), a.at(target), size_t(first - target) * sizeof(LayoutObject));
    std::memcpy(a.at(target), *copy, size_t(length) * sizeof(LayoutObject));
  }
  DisposeHandle(copy);
  return true;
}

void InvalidateRun(FileRecord* file, const Array& a, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) InvalidateObject(a.at(k), file);
}

// Walks from the front down, one block of adjacent selected entries at a time. limit is the
// highest index a block may still take; it drops below the block just placed, so blocks keep their
// order among themselves and never pass one another.
void ReorderToFront(FileRecord* file, Array& a, bool oneStep, bool noUndo) {
  const int32_t last = a.count - 1;
  int32_t limit = last;
  for (int32_t i = last; i >= 0;) {
    if (!Selected(a.at(i))) {
      --i;
      continue;
    }
    int32_t b = i;
    for (;;) {
      // A group is crossed in one jump to its begin marker, so a block cannot start in the middle
      // of it.
      if (a.at(b)->objectType == kGroupEndObject) b = BeginOf(a, b);
      if (b > 0 && Selected(a.at(b - 1))) --b;
      else break;
    }
    int32_t target = i;
    if (!oneStep) {
      // With entries 0 to 5 and 1 and 3 selected, 3 goes to 5 and then 1 to 4. Under noUndo the
      // frontmost block stays where it is and the others close up beneath it: 3 stays and 1 goes
      // to 2, which gives the single run that grouping needs.
      target = noUndo && limit == last ? i : limit;
    } else if (i < limit) {
      // The block is judged by its front entry alone; for a group that is the end marker, whose
      // bounds stand for the whole group.
      const Rect front = a.at(i)->bounds;
      target = -1;
      for (int32_t j = i + 1; j <= limit && target < 0; ++j) {
        // A group in the way is tested and passed as a whole; stopping at one of its members would
        // put the block inside it.
        const int32_t whole = a.at(j)->objectType == kGroupBeginObject ? EndOf(a, j) : j;
        if (Overlap(front, a.at(whole)->bounds)) target = whole;
        j = whole;
      }
      // When nothing overlaps, the block still advances past its next neighbour, so the command
      // changes the order whenever there is room.
      if (target < 0) target = a.at(i + 1)->objectType == kGroupBeginObject ? EndOf(a, i + 1) : i + 1;
      target = std::min(target, limit);
    }
    int32_t first = b;
    if (target > i) {
      InvalidateRun(file, a, b, i);
      if (MoveBlock(a, b, i, target, true)) {
        // The block now ends at target: run 2 to 3 moved to 6 starts at 6 - (3 - 2) = 5. If the
        // move failed, first is still b and later blocks stay below the unmoved one.
        first = target - (i - b);
        InvalidateRun(file, a, first, target);
      }
    }
    limit = first - 1;
    // The move touched only indices from b up, so the entries still to be visited are where they
    // were.
    i = b - 1;
  }
}

// The mirror image of ReorderToFront: it walks from the back up, and limit is the lowest index
// still free, rising above the block just placed.
void ReorderToBack(FileRecord* file, Array& a, bool oneStep, bool noUndo) {
  const int32_t last = a.count - 1;
  int32_t limit = 0;
  for (int32_t i = 0; i <= last;) {
    if (!Selected(a.at(i))) {
      ++i;
      continue;
    }
    int32_t e = i;
    for (;;) {
      if (a.at(e)->objectType == kGroupBeginObject) e = EndOf(a, e);
      if (e < last && Selected(a.at(e + 1))) ++e;
      else break;
    }
    int32_t target = i;
    if (!oneStep) {
      target = noUndo && limit == 0 ? i : limit;
    } else if (i > limit) {
      // Here the block's back entry is the measure. For a group that is the begin marker, which
      // grouping creates with the same bounds as the end marker.
      const Rect back = a.at(i)->bounds;
      target = -1;
      for (int32_t j = i - 1; j >= limit && target < 0; --j) {
        const int32_t whole = a.at(j)->objectType == kGroupEndObject ? BeginOf(a, j) : j;
        if (Overlap(back, a.at(whole)->bounds)) target = whole;
        j = whole;
      }
      if (target < 0) target = a.at(i - 1)->objectType == kGroupEndObject ? BeginOf(a, i - 1) : i - 1;
      target = std::max(target, limit);
    }
    int32_t end = e;
    if (target < i) {
      InvalidateRun(file, a, i, e);
      if (MoveBlock(a, i, e, target, false)) {
        end = target + (e - i);
        InvalidateRun(file, a, target, end);
      }
    }
    limit = end + 1;
    i = e + 1;
  }
}

// Moves an object, or with its end marker its whole group, invalidating before and after.
void MoveWhole(FileRecord* file, const Array& a, int32_t index, int16_t dh, int16_t dv) {
  // index must be a plain object or an end marker, as SelectedUnits returns them. The markers and
  // members of a group shift by the same amount, so its bounds still fit its contents.
  const int32_t first = a.at(index)->objectType == kGroupEndObject ? BeginOf(a, index) : index;
  for (int32_t k = first; k <= index; ++k) {
    LayoutObject* o = a.at(k);
    InvalidateObject(o, file);
    Offset(o, dh, dv);
    InvalidateObject(o, file);
  }
}

// For centres, a reference of 10 to 50 has its centre at 30 and an object of 0 to 21 at 10, as
// halves are cut off, so the offset is 20. Modes 0 and 4 give 0 and leave the axis alone.
int16_t AlignOffset(uint8_t mode, int16_t refLow, int16_t refHigh, int16_t low, int16_t high) {
  switch (mode) {
    case 1: return int16_t(refLow - low);
    case 2: return int16_t((refLow + (refHigh - refLow) / 2) - (low + (high - low) / 2));
    case 3: return int16_t(refHigh - high);
    default: return 0;
  }
}

// Only the object's rectangle is put in order here; ref must already have left <= right and top <=
// bottom.
int16_t AlignH(uint8_t mode, const Rect& ref, const Rect& r) {
  const Rect n = Normalised(r);
  return AlignOffset(mode, ref.left, ref.right, n.left, n.right);
}
int16_t AlignV(uint8_t mode, const Rect& ref, const Rect& r) {
  const Rect n = Normalised(r);
  return AlignOffset(mode, ref.top, ref.bottom, n.top, n.bottom);
}

// The selected objects, a group as one (its end marker), from the front down.
std::vector<int32_t> SelectedUnits(const Array& a, int16_t selectedCount) {
  std::vector<int32_t> units;
  int32_t left = selectedCount;
  for (int32_t i = a.count - 1; i >= 0 && left > 0; --i) {
    if (!Selected(a.at(i))) continue;
    units.push_back(i);
    if (a.at(i)->objectType == kGroupEndObject) {
      const int32_t begin = BeginOf(a, i);
      // The jump to the begin marker skips the members, so those selected are taken off the count
      // here; otherwise the walk would go on after the last selected entry.
      for (int32_t k = begin; k <= i; ++k) left -= Selected(a.at(k));
      i = begin;
    } else {
      --left;
    }
  }
  return units;
}

// The window's alignment modes (the alignment settings): 0 none, 1 left (top) edges,
// 2 centres, 3 right (bottom) edges, 4 distribute.
struct AlignModes {
  uint8_t horizontal, vertical;
};
AlignModes ModesOf(FileRecord* file) {
  const DocumentWindowState* w = WindowStateOf(file);
  // Without a window state both modes are 0, so aligning moves nothing.
  return w != nullptr ? AlignModes{w->alignFirst, w->alignSecond} : AlignModes{0, 0};
}

void Distribute(FileRecord* file, Array& a) {
  LayoutWindowState* state = LayoutStateOf(file);
  const AlignModes modes = ModesOf(file);
  Rect ref{};
  SelectionBounds(file, &ref, true, false);
  const std::vector<int32_t> units = SelectedUnits(a, state->selectedCount);
  // At least 2, so that a single object does not lead to a division by zero below.
  const int32_t n = std::max<int32_t>(int32_t(units.size()), 2);
  for (int axis = 0; axis < 2; ++axis) {
    const bool horizontal = axis == 0;
    if ((horizontal ? modes.horizontal : modes.vertical) != 4) continue;
    // In order of position, ties in index order.
    std::vector<std::pair<int32_t, int32_t>> order;
    int32_t sum = 0;
    for (int32_t i : units) {
      const Rect r = Normalised(a.at(i)->bounds);
      order.push_back({horizontal ? r.left : r.top, i});
      sum += horizontal ? r.right - r.left : r.bottom - r.top;
    }
    std::sort(order.begin(), order.end());
    const int32_t extent = horizontal ? ref.right - ref.left : ref.bottom - ref.top;
    // With a reference of 0 to 100 and widths 10, 20 and 30 the gap is (100 - 60) / 2 = 20, and
    // the objects start at 0, 30 and 70. Objects wider in total than the reference get a negative
    // gap and overlap evenly. A remainder of the division is left over at the far end.
    const int32_t gap = (extent - sum) / (n - 1);
    // One gap early, because the loop adds the gap before placing the first object too.
    int32_t position = (horizontal ? ref.left : ref.top) - gap;
    for (const auto& [at, i] : order) {
      const Rect r = Normalised(a.at(i)->bounds);
      position += gap;
      int16_t dh = 0, dv = 0;
      if (horizontal) {
        dh = int16_t(position - r.left);
        position += r.right - r.left;
        // When only this axis distributes, the other one is aligned in the same pass. When both
        // distribute, the other axis has its own pass and must not be touched here.
        if (modes.vertical != 4) dv = AlignV(modes.vertical, ref, r);
      } else {
        dv = int16_t(position - r.top);
        position += r.bottom - r.top;
        if (modes.horizontal != 4) dh = AlignH(modes.horizontal, ref, r);
      }
      // A locked object stays put, but position has already counted its size, so the others keep
      // their places round it.
      if (!Locked(a.at(i))) MoveWhole(file, a, i, dh, dv);
    }
  }
}

}  // namespace

void GroupSelectedObjects(FileRecord* file, Boolean group) {
  RecordUndoAction(file, nullptr, kUndoGroupKind);
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->selectedCount <= 0) return;
  Handle objects = nullptr;
  int16_t acquired = 0;
  if (!AcquireLayoutObjects(file, &objects, &acquired)) return;
  if (!group) {
    // The undo state is that of a delete while the markers are being marked deleted. It must be
    // set back to the group kind and direction 0 after the loop, which the break below also
    // reaches.
    state->undoDirection = 1;
    state->undoKind = kUndoDeleteKind;
    Array a(file);
    int32_t left = state->selectedCount;
    for (int32_t i = a.count - 1; i >= 0 && left > 0; --i) {
      LayoutObject* o = a.at(i);
      if (!Selected(o)) continue;
      if (o->objectType != kGroupEndObject) {
        --left;
        continue;
      }
      const int32_t begin = BeginOf(a, i);
      // The whole group comes off the count, locked or not, since the walk goes on below its begin
      // marker.
      for (int32_t k = begin; k <= i; ++k) left -= Selected(a.at(k));
      if (!Locked(o)) {
        if (o->group.stepCode != 0 && !ConfirmAction(kUngroupButtonQuestion)) {
          // A refusal ends the command, not just this group: groups further in front have already
          // lost their markers, those further back keep theirs.
          o->stateFlags &= uint8_t(~kObjectChanged);
          break;
        }
        MarkObjectDeleted(file, o, true);
        MarkObjectDeleted(file, a.at(begin), false);
      }
      // One level only: the members' own groups stay.
      i = begin;
    }
    state->undoKind = kUndoGroupKind;
    state->undoDirection = 0;
    ReleaseLayoutObjects(file, &objects);
    SelectionChanged(file, true, false);
    return;
  }
  // ReorderSelectedObjects acquires and releases the objects itself, so they are given back first
  // and acquired again afterwards. Its noUndo is set because the group's undo step is already
  // recorded.
  ReleaseLayoutObjects(file, &objects);
  ReorderSelectedObjects(file, true, false, true);
  if (!AcquireLayoutObjects(file, &objects, &acquired)) return;
  Array a(file);
  const int32_t before = a.count;
  const LayoutObject blank{};
  // Room for both markers is made at the end of the array before any object is altered, so a
  // failure here only has to take the blank entries away again.
  if (!AddCachedLayoutObject(a.slot, &blank)) {
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  if (!AddCachedLayoutObject(a.slot, &blank)) {
    a.Refresh();
    DeleteCachedLayoutObject(a.slot, int16_t(a.count - 1), &blank);
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  a.Refresh();
  auto dropRoom = [&] {
    // The higher index goes first; deleting the lower one first would shift the other down.
    DeleteCachedLayoutObject(a.slot, int16_t(before + 1), &blank);
    DeleteCachedLayoutObject(a.slot, int16_t(before), &blank);
  };
  // Starts below the two blank entries, which lie at before and before + 1.
  int32_t i = before - 1;
  while (i >= 0 && !Selected(a.at(i))) --i;
  if (i < 0) {
    dropRoom();
    ReleaseLayoutObjects(file, &objects);
    return;
  }
  int32_t b = i;
  while (b > 0 && Selected(a.at(b - 1))) --b;
  Rect bounds{};
  bool any = false;
  uint16_t options = 0;
  {
    int32_t left = state->selectedCount;
    for (int32_t k = before - 1; k >= 0 && left > 0; --k)
      if (Selected(a.at(k))) options |= a.at(k)->optionFlags, --left;
  }
  const bool locked = (options & kObjectLocked) != 0;
  for (int32_t k = b; k <= i; ++k) UnionBounds(&bounds, a.at(k)->bounds, &any);
  const LayoutObject* front = a.at(i);
  // The run is already one group if the front entry's begin marker is the start of the run: end 7
  // with groupCount 5 gives 3, equal to b. Another pair of markers would only nest it.
  if (front->objectType == kGroupEndObject && i - front->group.groupCount + 1 == b) {
    dropRoom();
    ReleaseLayoutObjects(file, &objects);
    SetUndoKind(file, kUndoGroupKind);
    return;
  }
  // The lock goes to the members as well as to the new markers, so the group and its contents
  // agree.
  if (locked)
    for (int32_t k = b; k <= i; ++k) a.at(k)->optionFlags |= kObjectLocked;
  LayoutObject end{};
  ObjectStyle style{};
  InitObjectFromDefaults(file, kGroupEndObject, &bounds, &end, &style, nullptr);
  // Type and bounds are set again after the defaults have been filled in, so that those cannot
  // override them.
  end.objectType = kGroupEndObject;
  end.bounds = bounds;
  end.portalIndex = -1;
  end.stateFlags |= kObjectSelected | kObjectChanged;
  if (locked) end.optionFlags |= kObjectLocked;
  // The count includes both markers: a run of 3 to 5 gives 3 + 2 = 5. The begin marker is copied
  // from this one and so holds the same count, which EndOf needs.
  end.group.groupCount = int16_t((i - b + 1) + 2);
  LayoutObject begin = end;
  begin.objectType = kGroupBeginObject;
  // In front of the run up by two, the run up by one.
  std::memmove(a.at(i + 3), a.at(i + 1), size_t(before - 1 - i) * sizeof(LayoutObject));
  *a.at(i + 2) = end;
  // With 8 entries and the run 3 to 5, entries 6 and 7 have gone to 8 and 9 and the end marker to
  // 7; now the run goes to 4 to 6 and frees 3 for the begin marker. The part in front has to move
  // first, or the end marker and the run would overwrite it.
  std::memmove(a.at(b + 1), a.at(b), size_t(i - b + 1) * sizeof(LayoutObject));
  *a.at(b) = begin;
  state->selectedCount = int16_t(state->selectedCount + 2);
  InvalidateObject(&end, file);
  ReleaseLayoutObjects(file, &objects);
  SetUndoKind(file, kUndoGroupKind);
  state->undoDirection = 0;
  SelectionChanged(file, true, false);
}

void LockSelectedObjects(FileRecord* file, Boolean lock) {
  RecordUndoAction(file, nullptr, kUndoLock);
  LayoutWindowState* state = LayoutStateOf(file);
  // LockObjectByDirection is steered by this value, so it is set before the loop and turned round
  // only after it.
  state->undoDirection = lock ? 1 : 0;
  Handle objects = nullptr;
  int16_t acquired = 0;
  if (AcquireLayoutObjects(file, &objects, &acquired)) {
    Array a(file);
    int32_t left = state->selectedCount;
    int32_t depth = 0;
    for (int32_t i = a.count - 1; i >= 0 && left > 0; --i) {
      LayoutObject* o = a.at(i);
      // Going down the array, a group's end marker comes first. depth rises after the end marker
      // is handled and falls before the begin marker is, so both markers count as outside their
      // own group and only members see a depth above 0. Unselected markers are counted too, to
      // keep the depth right.
      if (o->objectType == kGroupBeginObject) --depth;
      if (Selected(o)) {
        --left;
        LockObjectByDirection(file, o, depth == 0);
      }
      if (o->objectType == kGroupEndObject) ++depth;
    }
    ReleaseLayoutObjects(file, &objects);
  }
  // Undo and Redo flip the locks back and forth.
  state->undoDirection ^= 1;
}

void ReorderSelectedObjects(FileRecord* file, Boolean toFront, Boolean oneStep, Boolean noUndo) {
  if (!noUndo) RecordUndoAction(file, nullptr, kUndoReorderKind);
  Handle objects = nullptr;
  int16_t acquired = 0;
  if (!AcquireLayoutObjects(file, &objects, &acquired)) return;
  {
    Array a(file);
    if (a.handle != nullptr && a.count > 0) {
      // The block is held in place while pointers into it are in use, since MoveBlock allocates
      // memory. The former state is restored, not simply unlocked, so a lock set earlier survives.
      const SignedByte was = HGetState(a.handle);
      HLock(a.handle);
      if (toFront)
        ReorderToFront(file, a, oneStep, noUndo);
      else
        ReorderToBack(file, a, oneStep, noUndo);
      HSetState(a.handle, was);
    }
  }
  ReleaseLayoutObjects(file, &objects);
}

void AlignSelectedObjects(FileRecord* file) {
  RecordUndoAction(file, nullptr, kUndoAlignKind);
  LayoutWindowState* state = LayoutStateOf(file);
  const AlignModes modes = ModesOf(file);
  Handle objects = nullptr;
  int16_t acquired = 0;
  if (!AcquireLayoutObjects(file, &objects, &acquired)) return;
  {
    Array a(file);
    // One distributing axis is enough to take this path; Distribute also aligns the other axis.
    if (modes.horizontal == 4 || modes.vertical == 4) {
      Distribute(file, a);
    } else {
      uint16_t options = 0;
      const std::vector<int32_t> units = SelectedUnits(a, state->selectedCount);
      int32_t left = state->selectedCount;
      for (int32_t i = a.count - 1; i >= 0 && left > 0; --i)
        if (Selected(a.at(i))) options |= a.at(i)->optionFlags, --left;
      // With locked objects in the selection they are the reference the others align to.
      Rect ref{};
      SelectionBounds(file, &ref, false, (options & kObjectLocked) != 0);
      // The indices stay valid through the loop because moving changes bounds and not the array
      // order.
      for (int32_t i : units) {
        if (Locked(a.at(i))) continue;
        const Rect r = a.at(i)->bounds;
        MoveWhole(file, a, i, AlignH(modes.horizontal, ref, r), AlignV(modes.vertical, ref, r));
      }
    }
  }
  ReleaseLayoutObjects(file, &objects);
  SelectionChanged(file, false, true);
}
