/*
 * Applies, reverses and commits the user's changes to a layout's part list, moving layout objects
 * with the bands they lie in. For moves, resizes and insertions the caller stores the negated
 * delta and the Apply function negates it again, so a repeated call takes the change back;
 * deletions follow the window's undoDirection instead. UndoPartChange finds the flagged part and
 * repeats the matching call. The Confirm functions run beforehand, while the change can still be
 * refused. The order check keeps its copy of the list in file-wide state, so its begin and end
 * calls must be paired and not nested.
 */
#include "part_changes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "band_operations.h"
#include "cursor_stack.h"
#include "error_alerts.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "part_view.h"
#include "tb_system.h"
#include "tb_window_record.h"

namespace {

constexpr uint8_t kUndoNew = 2, kUndoDelete = 4, kUndoMove = 10, kUndoReorder = 11;
constexpr int16_t kEnlargeLayoutQuestion = 3415;
// The largest int16_t, used as the lower edge of a band that takes in the rest of the layout.
constexpr int16_t kBelowEverything = 32767;

bool Visible(const LayoutPart* p) { return (p->partFlags & kPartDeletedForUndo) == 0; }
bool SubSummary(uint8_t type) { return type == kPartLeadingSubSummary || type == kPartTrailingSubSummary; }
// The bottom is exclusive: a part at 100 with height 50 ends at 150, where the next one starts.
int16_t Bottom(const LayoutPart* p) { return int16_t(p->partTop + p->partHeight); }

// The part arrays the order check keeps for the time of one list change: the list before
// the change, and the list before a trial move.
struct OrderCheck {
  std::vector<LayoutPart> saved;
  // While this is -1, EndPartOrderChange neither retypes sub-summaries nor looks for duplicates.
  int16_t pivot = -1;
  bool hasBody = false;
};
OrderCheck gOrder;
// TryPartMove needs a copy of its own, because EndPartOrderChange empties gOrder.saved.
std::vector<LayoutPart> gTrial;

std::vector<LayoutPart> CopyParts(const PartList* list) {
  std::vector<LayoutPart> copy;
  for (int16_t i = 0; i < list->count; ++i) copy.push_back(*PartAt(list, i));
  return copy;
}

void PutParts(PartList* list, const std::vector<LayoutPart>& parts) {
  // Records are put back but the count is not; the smaller length keeps the loop inside both the
  // list and the copy.
  const int16_t n = std::min<int16_t>(list->count, int16_t(parts.size()));
  for (int16_t i = 0; i < n; ++i) *PartAt(list, i) = parts[size_t(i)];
}

// The part at from is taken out and put in at to; the parts between shift by one place.
void MovePart(PartList* list, int16_t from, int16_t to) {
  if (from < 0 || from >= list->count) return;
  // A target outside the list is pulled to its nearest end. With parts A B C D, moving 0 to 2
  // gives B C A D. The records must lie in one block, since they are shifted with memmove from the
  // first one.
  to = std::clamp<int16_t>(to, 0, int16_t(list->count - 1));
  LayoutPart* base = PartAt(list, 0);
  const LayoutPart moved = base[from];
  if (to > from)
    std::memmove(base + from, base + from + 1, size_t(to - from) * sizeof(LayoutPart));
  else if (to < from)
    std::memmove(base + to + 1, base + to, size_t(from - to) * sizeof(LayoutPart));
  base[to] = moved;
}

void InvalidateLayoutArea(FileRecord* file) {
  if (file->window == nullptr) return;
  const Rect area = LayoutStateOf(file)->content.layoutAreaRect;
  ML_InvalRect(file->window->window, &area);
}

// Moving objects with a part's band is not a change Undo takes back object by object: the
// bands are moved back by the part change itself, so the marks the objects carried stay.
void ShiftKeepingMarks(FileRecord* file, int16_t top, int16_t bottom, int16_t dv) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  std::vector<uint8_t> marks;
  // Marks are matched to objects by index, so this relies on the shift leaving the number and
  // order of the objects alone.
  for (int16_t i = 0; i < count; ++i) marks.push_back(LayoutObjectAt(i, objects)->stateFlags & kObjectChanged);
  ShiftObjectsInBand(file, top, bottom, dv);
  for (int16_t i = 0; i < count; ++i) {
    LayoutObject* o = LayoutObjectAt(i, objects);
    o->stateFlags = uint8_t((o->stateFlags & ~kObjectChanged) | marks[size_t(i)]);
  }
  ReleaseLayoutObjects(file, &objects);
}

int16_t PendingPart(const PartList* list) {
  // The list has one changeKind and one partDelta, so only one part at a time may carry the flag;
  // the first one found is taken.
  for (int16_t i = 0; i < list->count; ++i)
    if (PartAt(list, i)->partFlags & kPartPendingChange) return i;
  return -1;
}

int32_t VisibleHeight(const PartList* list, int16_t without) {
  // Summed in 32 bits so that many tall parts can't overflow int16_t. Passing -1 as the part to
  // leave out counts every visible part.
  int32_t total = 0;
  for (int16_t i = 0; i < list->count; ++i)
    if (i != without && Visible(PartAt(list, i))) total += PartAt(list, i)->partHeight;
  return total;
}

void RemoveAttribute(FormatAttributeSet* set, FormatAttribute attribute) {
  // Attribute 36, the part change, is bit 4 of byte 4.
  set->bits[attribute / 8] = uint8_t(set->bits[attribute / 8] & ~(1u << (attribute % 8)));
}

}  // namespace

Boolean PartChangePending(const FileRecord* file) {
  return AttributeInSet(&LayoutStateOf(file)->lastApplied, kPartChangeAttribute);
}

void ShiftPartBoundary(FileRecord* file, int16_t index, int16_t delta, Boolean moveObjects) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return;
  LayoutPart* part = PartAt(list, index);
  // The objects go first, while the part still has its old bottom. For a part from 0 to 100 and a
  // delta of 20, objects from 100 down move by 20, then the height becomes 120 and the next top
  // goes from 100 to 120.
  if (moveObjects) ShiftObjectsInBand(file, Bottom(part), kBelowEverything, delta);
  part->partHeight = int16_t(part->partHeight + delta);
  for (int16_t i = int16_t(index + 1); i < list->count; ++i)
    PartAt(list, i)->partTop = int16_t(PartAt(list, i)->partTop + delta);
}

void ApplyBoundaryChange(FileRecord* file, int16_t index) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return;
  // The stored delta is the reverse of the one to apply. Negating it here leaves it holding what
  // was just done, so the next call undoes it.
  list->partDelta = int16_t(-list->partDelta);
  const int16_t d = list->partDelta;
  switch (list->changeKind) {
    case kBoundaryMoveChange:
      ShiftPartBoundary(file, index, d, 1);
      InvalidateLayoutArea(file);
      break;
    case kBoundaryBetweenPartsChange: {
      // The two heights change by opposite amounts, so the layout keeps its length and no object
      // moves. Parts at 100 to 150 and 150 to 200 with d = 10 become 100 to 160 and 160 to 200.
      LayoutPart* part = PartAt(list, index);
      part->partHeight = int16_t(part->partHeight + d);
      if (index + 1 < list->count) {
        LayoutPart* next = PartAt(list, int16_t(index + 1));
        next->partTop = int16_t(next->partTop + d);
        next->partHeight = int16_t(next->partHeight - d);
      }
      InvalidateLayoutArea(file);
      break;
    }
    case kColumnWidthChange: {
      // The width has its own delta, negated in the same way; the part delta flipped above plays
      // no role in this case.
      list->columnWidthDelta = int16_t(-list->columnWidthDelta);
      LayoutHeader& header = LayoutStateOf(file)->header;
      header.layoutWord4 = int16_t(header.layoutWord4 + list->columnWidthDelta);
      InvalidatePartArea(file, -1, 0);
      break;
    }
    default:
      break;
  }
  // Even a column width change flags a part, because UndoPartChange finds a pending change by this
  // flag alone.
  PartAt(list, index)->partFlags |= kPartPendingChange;
}

void ApplyPartVisibility(FileRecord* file, int16_t index) {
  PartList* list = PartListOf(file);
  LayoutWindowState* state = LayoutStateOf(file);
  if (index < 0 || index >= list->count) return;
  LayoutPart* part = PartAt(list, index);
  int16_t d;
  bool hide;
  // An insertion takes its direction from the sign of the delta. A new part 30 high is stored as
  // -30, so the first call gives 30 and shows it, and the next gives -30 and hides it.
  if (state->undoKind == kUndoNew) {
    d = int16_t(-list->partDelta);
    list->partDelta = d;
    hide = d < 0;
  } else {
    // A deletion takes its direction from undoDirection: nonzero hides, zero shows. The hidden
    // record keeps its height, which is how the undo knows how much room to open again.
    d = state->undoDirection ? int16_t(-part->partHeight) : part->partHeight;
    hide = state->undoDirection != 0;
  }
  if (list->changeKind == kPartDeletedChange) {
    const int16_t top = part->partTop, bottom = Bottom(part);
    // When hiding, the band's own objects must go before the ones below move up into it. When
    // showing, everything from the part's top down moves back, since that is where the lower
    // objects lie by then.
    if (state->undoDirection) DeleteObjectsInBand(file, top, bottom);
    ShiftKeepingMarks(file, state->undoDirection ? bottom : top, kBelowEverything, d);
    for (int16_t i = int16_t(index + 1); i < list->count; ++i)
      PartAt(list, i)->partTop = int16_t(PartAt(list, i)->partTop + d);
  } else if (list->changeKind == kPartMergedChange && index + 1 < list->count) {
    // The neighbour below takes over the band or gives it back. Hiding a part at 100 to 130 above
    // one at 130 to 180 uses d = -30, so the lower one becomes 100 to 180. With no part below,
    // only the flags change.
    LayoutPart* next = PartAt(list, int16_t(index + 1));
    next->partTop = int16_t(next->partTop + d);
    next->partHeight = int16_t(next->partHeight - d);
  }
  part = PartAt(list, index);
  if (hide) {
    part->partFlags |= kPartPendingChange | kPartDeletedForUndo;
  } else {
    part->partFlags = uint16_t((part->partFlags | kPartPendingChange) & ~kPartDeletedForUndo);
  }
  // Labels still have their old places; PartMouseDown recomputes them on seeing this flag.
  list->labelsStale = 1;
  InvalidateLayoutArea(file);
}

void ApplyPartReorder(FileRecord* file, int16_t index, Boolean mark) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return;
  PushCursor(kWaitCursor);
  list->partDelta = int16_t(-list->partDelta);
  // Keeps index + k inside the list, so the lookups below can't run past either end.
  const int16_t k = std::clamp<int16_t>(list->partDelta, int16_t(-index), int16_t(list->count - 1 - index));
  LayoutPart* part = PartAt(list, index);
  const int16_t h = part->partHeight, oldBottom = Bottom(part);
  if (mark) part->partFlags |= kPartPendingChange;
  // The part's objects wait above the layout while the parts it passes move.
  ShiftObjectsInBand(file, part->partTop, oldBottom, int16_t(-oldBottom));
  // Take parts at 0 to 50, 50 to 80 and 80 to 120, with the middle one moving down one place. Its
  // objects wait at -30 to 0, those of the third part go up by 30 to 50 to 90, and the waiting
  // ones then come down by the new bottom, 120, to 90 to 120.
  int16_t bandTop = 0, bandBottom = 0, bandMove = 0;
  if (k > 0) {
    bandTop = PartAt(list, int16_t(index + 1))->partTop;
    bandBottom = Bottom(PartAt(list, int16_t(index + k)));
    bandMove = int16_t(-h);
  } else if (k < 0) {
    bandTop = PartAt(list, int16_t(index + k))->partTop;
    bandBottom = Bottom(PartAt(list, int16_t(index - 1)));
    bandMove = h;
  }
  BeginPartOrderChange(file);
  MovePart(list, index, int16_t(index + k));
  EndPartOrderChange(file);
  if (k != 0) ShiftObjectsInBand(file, bandTop, bandBottom, bandMove);
  // The tops must follow the new order before the moved part's new bottom is read.
  RecomputePartTops(file);
  const int16_t newBottom = Bottom(PartAt(list, int16_t(index + k)));
  ShiftObjectsInBand(file, int16_t(-oldBottom), 0, newBottom);
  list->labelsStale = 1;
  InvalidateLayoutArea(file);
  PopCursor();
}

void BeginPartOrderChange(FileRecord* file) {
  PartList* list = PartListOf(file);
  gOrder.saved = CopyParts(list);
  gOrder.pivot = -1;
  int16_t body = -1;
  // With a body in the list, the body divides leading from trailing sub-summaries, wherever the
  // move leaves it.
  if (FindPartByType(file, kPartBody, &body)) {
    gOrder.hasBody = true;
    gOrder.pivot = body;
    return;
  }
  gOrder.hasBody = false;
  int16_t firstLeading = -1, leadingAfter = 0;
  bool trailing = false;
  for (int16_t i = 0; i < list->count; ++i) {
    const uint8_t type = PartAt(list, i)->partType;
    if (type == kPartLeadingSubSummary) {
      if (firstLeading < 0) firstLeading = i;
      else ++leadingAfter;
    }
    if (type == kPartTrailingSubSummary) trailing = true;
  }
  // Without a body, the dividing place is that of the last leading sub-summary, provided the
  // leading ones adjoin: with these at 1 and 2, the pivot is 1 + 1 = 2. It is fixed before the
  // move and needs both types present.
  if (firstLeading >= 0 && trailing) gOrder.pivot = int16_t(firstLeading + leadingAfter);
}

Boolean EndPartOrderChange(FileRecord* file) {
  PartList* list = PartListOf(file);
  Boolean ok = true;
  if (gOrder.pivot != -1) {
    int16_t pivot = gOrder.pivot;
    // The body itself may have moved, so its place is looked up again.
    if (gOrder.hasBody) FindPartByType(file, kPartBody, &pivot);
    for (int16_t i = 0; i < list->count; ++i) {
      LayoutPart* p = PartAt(list, i);
      // A sub-summary that crossed the pivot changes type here, so the duplicate test below has to
      // come after this loop.
      if (SubSummary(p->partType)) p->partType = i <= pivot ? kPartLeadingSubSummary : kPartTrailingSubSummary;
    }
    for (int16_t i = 0; i < list->count && ok; ++i)
      for (int16_t j = int16_t(i + 1); j < list->count && ok; ++j) {
        const LayoutPart* a = PartAt(list, i);
        const LayoutPart* b = PartAt(list, j);
        // Break fields are length-prefixed strings: the length bytes must match before that many
        // characters are compared.
        if (SubSummary(a->partType) && a->partType == b->partType &&
            a->breakField[0] == b->breakField[0] &&
            std::memcmp(a->breakField + 1, b->breakField + 1, a->breakField[0]) == 0)
          ok = false;
      }
    if (!ok) {
      // The copy dates from before the move, so this restores the types as well as the order.
      PutParts(list, gOrder.saved);
      ShowErrorAlert(kDuplicateSubSummaryError);
    }
  }
  gOrder.saved.clear();
  return ok;
}

Boolean TryPartMove(FileRecord* file, int16_t index, int16_t delta) {
  PartList* list = PartListOf(file);
  gTrial = CopyParts(list);
  BeginPartOrderChange(file);
  MovePart(list, index, int16_t(index + delta));
  const Boolean refused = !EndPartOrderChange(file);
  // A refused move has already been put back by EndPartOrderChange. An accepted one is reversed
  // here, together with any types it changed.
  if (!refused) PutParts(list, gTrial);
  gTrial.clear();
  return refused;
}

Boolean ConfirmPartMove(FileRecord* file, int16_t index, int16_t* delta) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return false;
  const int16_t target = int16_t(index + *delta);
  if (target < 0 || target >= list->count) return false;
  if (TryPartMove(file, index, *delta)) return false;
  const LayoutPart* part = PartAt(list, index);
  int32_t from, to, distance;
  // Finds the objects that will move down and by how much. Moving down, they are the part's own,
  // travelling to the target's bottom; moving up, they belong to the parts passed, which drop by
  // this part's height.
  if (*delta > 0) {
    from = part->partTop, to = Bottom(part);
    distance = Bottom(PartAt(list, target)) - Bottom(part);
  } else {
    from = PartAt(list, target)->partTop, to = part->partTop;
    distance = part->partHeight;
  }
  int32_t m = 0;
  Handle objects = nullptr;
  int16_t count = 0;
  if (AcquireLayoutObjects(file, &objects, &count)) {
    int32_t lowest = -1;
    for (int16_t i = 0; i < count; ++i) {
      const LayoutObject* o = LayoutObjectAt(i, objects);
      if ((o->stateFlags & kObjectDeleted) || o->bounds.top < from || o->bounds.top >= to) continue;
      lowest = std::max<int32_t>(lowest, o->bounds.bottom);
    }
    ReleaseLayoutObjects(file, &objects);
    // The lowest point after the move. If the lowest such object ends at 170 and travels 50, m is
    // 220, and a layout 200 high has to grow by 20.
    if (lowest >= 0) m = lowest + distance;
  }
  const int32_t height = VisibleHeight(list, -1);
  if (m != 0 && m > height) {
    // The layout may grow to hold what the move carries past its end; otherwise no move.
    if (!ConfirmAction(kEnlargeLayoutQuestion)) return false;
    int16_t grow = int16_t(std::min<int32_t>(m - height, kLayoutSideMax));
    AdjustPartHeight(file, LastVisiblePart(file), &grow, 0);
  }
  *delta = int16_t(-*delta);
  return true;
}

Boolean ConfirmRemovePart(FileRecord* file, int16_t index, Boolean keepObjects) {
  PartList* list = PartListOf(file);
  if (index < 0 || index >= list->count) return false;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  const LayoutPart* part = PartAt(list, index);
  // Copied to locals because the tests below compare each object with the band as it is before the
  // deletion.
  const int16_t top = part->partTop, height = part->partHeight, bottom = Bottom(part);
  bool inPart = false;
  int32_t m = 0;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (o->stateFlags & kObjectDeleted) continue;
    if (!keepObjects) {
      if (o->bounds.top >= top && o->bounds.top < bottom) inPart = true;
      if (o->bounds.top >= top && o->bounds.top <= bottom) continue;  // deleted with the part
    }
    // Finds how far down the remaining objects will reach. With a 50 high part going, an object
    // below it that ends at 230 counts as 180; if the other parts add up to 170, the layout must
    // grow by 10.
    int32_t b = o->bounds.bottom;
    if (!keepObjects && o->bounds.top > bottom) b -= height;  // moves up with the parts below
    m = std::max(m, b);
  }
  ReleaseLayoutObjects(file, &objects);
  const int32_t total = VisibleHeight(list, keepObjects ? int16_t(-1) : index);
  if (!keepObjects && inPart && !ConfirmAction(kDeletePartQuestion)) return false;
  if (m > total) {
    if (!ConfirmAction(kEnlargeLayoutQuestion)) return false;
    // The part above the last grows; when that is the one going, the one above it, and
    // failing both the last part that stays.
    int16_t k = int16_t(list->count - 2);
    // In a list of two with the first part going, k starts at 0, drops to -1 and falls through to
    // the last visible part.
    if (k == index) --k;
    if (k < 0 || k == index || !Visible(PartAt(list, k))) {
      k = LastVisiblePart(file);
      if (k == index) k = int16_t(index - 1);
    }
    if (k < 0) return false;
    int16_t grow = int16_t(std::min<int32_t>(m - total, kLayoutSideMax));
    AdjustPartHeight(file, k, &grow, 0);
  }
  return true;
}

Boolean IsLastRemainingPart(FileRecord* file) {
  const PartList* list = PartListOf(file);
  // A list of two with one part hidden counts as one, because the hidden part only waits for its
  // deletion to be committed.
  const bool last = list->count <= 1 ||
                    (list->count == 2 && (!Visible(PartAt(list, 0)) || !Visible(PartAt(list, 1))));
  if (last) ShowErrorAlert(kLastPartError);
  return last;
}

void IndexAfterCommit(FileRecord* file, int16_t* index) {
  const PartList* list = PartListOf(file);
  const int16_t pending = PendingPart(list);
  // Only a part before this one shifts it: with part 1 waiting to be removed, index 3 becomes 2,
  // while index 0 or 1 stays.
  if (pending < 0 || *index < 0 || pending >= *index) return;
  const LayoutPart* p = PartAt(list, pending);
  if ((p->partFlags & kPartDeletedForUndo) &&
      (list->changeKind == kPartDeletedChange || list->changeKind == kPartMergedChange))
    --*index;
}

void CommitPartChange(FileRecord* file) {
  PartList* list = PartListOf(file);
  LayoutWindowState* state = LayoutStateOf(file);
  bool remove = false;
  const int16_t pending = list->parts != nullptr ? PendingPart(list) : int16_t(-1);
  if (pending >= 0) {
    LayoutPart* p = PartAt(list, pending);
    p->partFlags = uint16_t(p->partFlags & ~kPartPendingChange);
    // Decided before changeKind is cleared on the next line. A part shown again by Undo has lost
    // its hidden flag and stays in the list.
    remove = (p->partFlags & kPartDeletedForUndo) &&
             (list->changeKind == kPartDeletedChange || list->changeKind == kPartMergedChange);
    list->changeKind = kNoPartChange;
  }
  RemoveAttribute(&state->lastApplied, kPartChangeAttribute);
  if (remove) RemoveLayoutPart(file, pending, 1);
}

void UndoPartChange(FileRecord* file) {
  // Done first, while the selected index and its label rectangle still describe the list on
  // screen.
  DeselectPart(file);
  PartList* list = PartListOf(file);
  if (list->parts == nullptr) return;
  // The flag travels with the record, so after a reorder this finds the part in its new place,
  // where the reversed delta starts from.
  const int16_t index = PendingPart(list);
  if (index < 0) return;
  // The choice goes by undoKind, since a reorder leaves changeKind at none.
  switch (LayoutStateOf(file)->undoKind) {
    case kUndoReorder:
      ApplyPartReorder(file, index, 1);
      break;
    case kUndoMove:
      ApplyBoundaryChange(file, index);
      break;
    case kUndoNew:
    case kUndoDelete:
      ApplyPartVisibility(file, index);
      break;
    default:
      break;
  }
  ComputePartLabelRects(file, 0);
}
