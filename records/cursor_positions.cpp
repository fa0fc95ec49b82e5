// Positions of cursors: record numbers, going to a record, walks in key or sorted order,
// counting, and keeping cached positions right when lists change.
#include <cstring>

#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"

namespace {

// A backward step costs as much as this many forward steps.
constexpr int32_t kBackwardStepWeight = 60;

// Steps through a cursor's list in key order or along the order tree.
struct Stepper {
  // Which of list and slot is used depends on sorted, fixed in Open. The key holds the record last
  // reached, and changedLevel is set by tree steps only.
  bool sorted = false;
  FileNumber list = kNoFileNumber;
  uint8_t slot = kNoOrderTreeSlot;
  unsigned char key[256] = {0};
  int16_t changedLevel = 0;

  // Frees whichever resource Open obtained, so callers can return early at any point.
  ~Stepper() {
    if (list != kNoFileNumber) FreeFileNumber(list);
    if (slot != kNoOrderTreeSlot) OrderTreeCloseCursor(slot);
  }
  bool Open(RecordCursor* c) {
    sorted = CursorWalksSorted(c);
    if (sorted) {
      OrderTreeOpenCursor(&slot);
      return slot != kNoOrderTreeSlot;
    }
    return OpenCursorListPtr(c, &list);
  }
  bool First(RecordCursor* c) {
    if (sorted) return OrderTreeFirst(c->file->settingsWriteStore, slot, key);
    // After the rewind the pointer stands before the first key, so the next key is the first one.
    DbRewind(list);
    return DbNextKey(list, key);
  }
  bool Last(RecordCursor* c) {
    if (sorted) return OrderTreeLast(c->file->settingsWriteStore, slot, key);
    // Called for its effect on the position, not its result: it puts the pointer past the last
    // key, and one step back gives the last record.
    DbExists(list, PastLastKey);
    return DbPrevKey(list, key);
  }
  // Places the stepper on the cursor's current record.
  bool AtCurrent(RecordCursor* c) {
    std::memcpy(key, c->recordId, size_t(c->recordId[0]) + 1);
    if (!sorted) return DbExists(list, key);
    // The saved position spares a search. Without one, or when it cannot be restored, the tree is
    // searched from its first entry.
    if (c->savedTreePosition != nullptr &&
        OrderTreeRestorePosition(c->file->settingsWriteStore, slot, c->savedTreePosition, key))
      return true;
    unsigned char wanted[256];
    // OrderTreeFirst overwrites key, so the id being looked for needs its own copy.
    std::memcpy(wanted, key, sizeof wanted);
    return OrderTreeFirst(c->file->settingsWriteStore, slot, key) && OrderTreeSeek(slot, key, wanted);
  }
  bool Step(bool forward) {
    if (sorted)
      return forward ? OrderTreeNext(slot, 0, &changedLevel, key)
                     : OrderTreePrev(slot, 0, &changedLevel, key);
    return forward ? DbNextKey(list, key) : DbPrevKey(list, key);
  }
  // The sign gives the direction and 0 succeeds without moving. The first failed step ends the
  // run.
  bool Steps(int32_t count) {
    bool forward = count > 0;
    for (int32_t i = 0; i < (forward ? count : -count); i++)
      if (!Step(forward)) return false;
    return true;
  }
};

void ClearCurrent(RecordCursor* c) {
  SetCursorRecordId(c, nullptr);
  c->recordNumber = 0;
}

// Makes key the cursor's current record. Break level and saved position belong to the order tree,
// so a move in key order leaves them alone.
void Arrive(RecordCursor* c, const unsigned char* key, int32_t number, uint8_t slot,
            int16_t changedLevel, bool sorted) {
  SetCursorRecordId(c, key);
  c->recordNumber = number;
  if (sorted) {
    c->breakLevel = changedLevel;
    OrderTreeSavePosition(slot, &c->savedTreePosition);
  }
}

}  // namespace

int32_t GetCursorRecordNumber(RecordCursor* cursor) {
  // A number of 0 beside a current record means not yet counted; any other value is taken as it
  // is.
  if (cursor->recordNumber != 0 || !CursorHasRecord(cursor)) return cursor->recordNumber;
  Stepper s;
  if (!s.Open(cursor)) return 0;
  if (s.sorted) {
    // In sorted order the record is found by stepping from the first entry: reached after two
    // steps, it is number 3. The tree position is saved, so later moves need not search again.
    int32_t n = 1;
    bool found = s.First(cursor);
    while (found && !SameKey(s.key, cursor->recordId)) {
      found = s.Step(true);
      n++;
    }
    if (!found) return 0;
    cursor->recordNumber = n;
    OrderTreeSavePosition(s.slot, &cursor->savedTreePosition);
    return n;
  }
  // DbExists also places the pointer on the record, and the steps back count the keys below it.
  // Two keys below make it number 3.
  if (!DbExists(s.list, cursor->recordId)) return 0;
  int32_t below = 0;
  while (DbPrevKey(s.list, s.key)) below++;
  cursor->recordNumber = below + 1;
  return cursor->recordNumber;
}

int32_t GetCursorRecordCount(RecordCursor* cursor) {
  if (int32_t* count = StandardListCount(cursor)) return *count;
  // 0 stands for not counted, so an empty list is walked again at each call.
  if (cursor->recordCount != 0) return cursor->recordCount;
  FileNumber list = kNoFileNumber;
  if (!OpenCursorListPtr(cursor, &list)) return 0;
  unsigned char key[256];
  int32_t n = 0;
  while (DbNextKey(list, key)) n++;
  FreeFileNumber(list);
  cursor->recordCount = n;
  return n;
}

// A number out of range clears the cursor, while a walk that fails later leaves its record and
// number as they were. The upper limit is checked only for lists that have a standard count.
Boolean GoToCursorRecord(RecordCursor* cursor, int32_t n) {
  int32_t* standard = StandardListCount(cursor);
  if (n <= 0 || (standard != nullptr && n > *standard)) {
    ClearCurrent(cursor);
    return false;
  }
  int32_t c = CursorHasRecord(cursor) ? cursor->recordNumber : 0;
  int32_t t = standard != nullptr ? *standard : 0;
  PushCursor(kWaitCursor);
  Stepper s;
  bool ok = s.Open(cursor);
  if (ok) {
    // Picks the cheapest start. From record 1000, going to 990 weighs 10 steps back as 600, less
    // than 990, so it steps back from the current record. Going to 980 weighs 1200, more than 980,
    // so it starts at the first record.
    if (c == 0 || n < kBackwardStepWeight * (c - n)) {
      ok = s.First(cursor) && s.Steps(n - 1);
    } else if (t != 0 && (n - c) > kBackwardStepWeight * (t - n)) {
      ok = s.Last(cursor) && s.Steps(-(t - n));
    } else if (s.AtCurrent(cursor)) {
      ok = s.Steps(n - c);
    } else {
      ok = s.First(cursor) && s.Steps(n - 1);
    }
  }
  if (ok) Arrive(cursor, s.key, n, s.slot, s.changedLevel, s.sorted);
  PopCursor();
  return ok;
}

// Opens a tree cursor or list pointer and links walk at the head of the cursor's walks. The caller
// owns the walk and must call EndRecordWalk while it still exists; after a false result nothing is
// linked.
Boolean BeginRecordWalk(RecordCursor* cursor, Boolean forceKeyOrder, RecordWalk* walk) {
  *walk = RecordWalk{};
  walk->listPointer = kNoFileNumber;
  walk->sorted = !forceKeyOrder && CursorWalksSorted(cursor) ? 1 : 0;
  if (walk->sorted) {
    OrderTreeOpenCursor(&walk->treeCursor);
    if (walk->treeCursor == kNoOrderTreeSlot) return false;
    unsigned char key[256];
    FileNumber parent = cursor->file->settingsWriteStore;
    if (CursorHasRecord(cursor)) {
      std::memcpy(key, cursor->recordId, size_t(cursor->recordId[0]) + 1);
      bool placed = cursor->savedTreePosition != nullptr &&
                    OrderTreeRestorePosition(parent, walk->treeCursor, cursor->savedTreePosition, key);
      if (!placed) {
        unsigned char wanted[256];
        std::memcpy(wanted, key, sizeof wanted);
        placed = OrderTreeFirst(parent, walk->treeCursor, key) &&
                 OrderTreeSeek(walk->treeCursor, key, wanted);
      }
      // When the record is not in the tree, positioned stays 0 and WalkRecords treats the entry
      // the search ended on as its first step.
      walk->positioned = placed ? 1 : 0;
    } else if (OrderTreeFirst(parent, walk->treeCursor, key)) {
      // The first entry becomes current; the walk counts it as its first step.
      SetCursorRecordId(cursor, key);
      cursor->recordNumber = 1;
      OrderTreeSavePosition(walk->treeCursor, &cursor->savedTreePosition);
    }
  } else {
    if (!OpenCursorListPtr(cursor, &walk->listPointer)) return false;
    // DbExists both tests the record and places the list pointer on it. Without a current record
    // the pointer stays before the first key.
    walk->positioned = CursorHasRecord(cursor) && DbExists(walk->listPointer, cursor->recordId);
  }
  walk->enclosing = cursor->walks;
  cursor->walks = walk;
  return true;
}

// Takes a signed number of steps in count and returns in it the steps really made. The result is
// false when the list ended early, even if clamp put the cursor on the last record.
Boolean WalkRecords(RecordCursor* cursor, int32_t* count, Boolean clamp) {
  RecordWalk* walk = cursor->walks;
  if (walk == nullptr) return false;
  // Cached pointers are bound to the record about to be left.
  DropCursorPtrs(cursor);
  bool sorted = walk->sorted != 0;
  // In key order without a current record the walk starts before the first key, so the steps taken
  // are the record number: three steps give record 3.
  bool fromStart = !sorted && !CursorHasRecord(cursor);
  int32_t wanted = *count;
  // Asked for 3 on a fresh sorted cursor, this makes 2 steps from entry 1, and the number below
  // becomes 1 + 2 = 3.
  if (sorted && !walk->positioned) {
    // The tree cursor already stands on an entry (the first, or where the search ended).
    wanted = wanted > 0 ? wanted - 1 : 0;
    walk->positioned = 1;
  }
  bool forward = wanted >= 0;
  int32_t steps = forward ? wanted : -wanted;
  unsigned char key[256];
  int16_t changed = 0;
  int32_t taken = 0;
  bool ok = true;
  for (; taken < steps; taken++) {
    bool moved = sorted ? (forward ? OrderTreeNext(walk->treeCursor, 0, &changed, key)
                                   : OrderTreePrev(walk->treeCursor, 0, &changed, key))
                        : (forward ? DbNextKey(walk->listPointer, key) : DbPrevKey(walk->listPointer, key));
    if (!moved) {
      ok = false;
      break;
    }
  }
  // Zero steps succeed but count as no arrival, so the cursor's record and number stay untouched.
  bool arrived = ok && steps > 0;
  if (!ok && clamp) {
    // Ran off the end: back on the last record reached. A failed tree step stays there; a
    // list pointer stands past the end and takes one step back.
    arrived = sorted || (forward ? DbPrevKey(walk->listPointer, key)
                                 : DbNextKey(walk->listPointer, key));
  }
  *count = forward ? taken : -taken;
  if (!ok) walk->positioned = 0;
  if (arrived) {
    // positioned was just cleared if the walk failed, so a clamped walk gives number 0 and
    // GetCursorRecordNumber counts it when asked. The exception is a walk from the start: 5 steps
    // asked in a list of 2 end on record 2.
    bool known = cursor->recordNumber != 0 && (walk->positioned || ok);
    int32_t number = known ? cursor->recordNumber + *count : 0;
    if (fromStart && forward) number = *count;
    SetCursorRecordId(cursor, key);
    cursor->recordNumber = number;
    if (sorted) {
      cursor->breakLevel = changed;
      OrderTreeSavePosition(walk->treeCursor, &cursor->savedTreePosition);
    }
    walk->positioned = 1;
  }
  return ok;
}

// Ends the innermost walk only, so nested walks must end in reverse order. The engine resources
// are freed here, the RecordWalk itself is not.
void EndRecordWalk(RecordCursor* cursor) {
  RecordWalk* walk = cursor->walks;
  if (walk == nullptr) return;
  if (walk->listPointer != kNoFileNumber) FreeFileNumber(walk->listPointer);
  if (walk->treeCursor != kNoOrderTreeSlot) OrderTreeCloseCursor(walk->treeCursor);
  walk->listPointer = kNoFileNumber;
  walk->treeCursor = kNoOrderTreeSlot;
  cursor->walks = walk->enclosing;
}

// Runs without clamp: a cursor that has a record keeps it when the move would pass either end, and
// the result is false.
Boolean MoveCursorBy(RecordCursor* cursor, int32_t delta) {
  DropCursorPtrs(cursor);
  PushCursor(kWaitCursor);
  RecordWalk walk;
  bool ok = BeginRecordWalk(cursor, false, &walk);
  if (ok) {
    int32_t count = delta;
    ok = WalkRecords(cursor, &count, false);
    EndRecordWalk(cursor);
  }
  PopCursor();
  return ok;
}

// Moves the cursor away from its record, either by taking the entry out of the order tree or by a
// plain step forward.
void StepOffCurrentRecord(RecordCursor* cursor, Boolean removeFromTree) {
  RecordWalk walk;
  if (!BeginRecordWalk(cursor, false, &walk)) {
    ClearCurrent(cursor);
    return;
  }
  if (walk.sorted && walk.positioned && removeFromTree) {
    unsigned char key[256];
    std::memcpy(key, cursor->recordId, size_t(cursor->recordId[0]) + 1);
    int32_t count = cursor->file->foundCount;
    OrderTreeStepOff(cursor->file->settingsWriteStore, walk.treeCursor, &count, key);
    // NoRecordId means that the tree gave no record to stand on, so the file counts as unsorted
    // from here on.
    if (SameKey(key, NoRecordId)) {
      ClearCurrent(cursor);
      cursor->file->sortState = kUnsorted;
    } else {
      SetCursorRecordId(cursor, key);
      OrderTreeSavePosition(walk.treeCursor, &cursor->savedTreePosition);
    }
  } else {
    int32_t count = 1;
    WalkRecords(cursor, &count, true);
    if (!walk.positioned) ClearCurrent(cursor);
  }
  EndRecordWalk(cursor);
}

// Corrects the cached numbers of the file's cursors after a list change. Requests and records
// never mix, and a null listKey takes in every list. A delta of 0 means the size of the change is
// unknown, so counts and the numbers past fromNumber are forgotten.
void AdjustCursorPositions(FileRecord* file, const unsigned char* listKey, int32_t fromNumber,
                           int32_t delta, Boolean isRequests, Boolean resetTreePositions) {
  for (RecordCursor* c = file->cursorList; c != nullptr; c = c->nextInFile) {
    if ((c->isRequests != 0) != (isRequests != 0)) continue;
    if (listKey != nullptr && !SameKey(c->listKey, listKey)) continue;
    // Numbers up to fromNumber are not affected. With fromNumber 5 and delta 1, record 7 becomes 8
    // and record 5 stays; with fromNumber 2 and delta -5, record 4 falls to -1 and is then set to
    // 0.
    if (c->recordNumber > fromNumber || c->recordNumber == 0) {
      if (delta == 0 || fromNumber == 0)
        c->recordNumber = 0;
      else if (c->recordNumber != 0)
        c->recordNumber += delta;
      // A removal reaching past the position leaves it unknown, never below 1.
      if (c->recordNumber < 0) c->recordNumber = 0;
    }
    if (resetTreePositions) {
      DropSavedTreePosition(c);
      c->breakLevel = 0;
    }
    if (delta == 0)
      c->recordCount = 0;
    else if (c->recordCount != 0)
      c->recordCount += delta;
    // Applies only when the count is known, as a count of 0 says nothing about the last record.
    if (c->recordCount != 0 && c->recordNumber > c->recordCount) c->recordNumber = c->recordCount;
  }
}
