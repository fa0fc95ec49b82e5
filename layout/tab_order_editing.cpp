/*
 * Keeps the tab numbers being edited in TabEditing, one item per repetition of each field that can
 * take part, and writes them back to the layout. A number of 1 or more is a position, 0 is left
 * out and -1 is not yet numbered. CollectTabItems must run first: it loads the items and leaves
 * them in layout position order, on which the automatic numbering relies. The modes, typed numbers
 * and clicks then change the numbers in place. StoreTabNumbers writes both each object's own array
 * and the TabOrder level.
 */
#include "tab_order_editing.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "repetition_frames.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tab_order.h"
#include "tb_memory.h"

TabOrderEditing TabEditing;

namespace {

int16_t Shown(const LayoutObject* o) {
  const int16_t r = o->field.repetitions;
  return r < 0 ? int16_t(r == INT16_MIN ? 32767 : -r) : r;
}

// The same test that the walk in tab_order.cpp applies to stored entries, so that items collected
// here yield entries it accepts.
bool TakesPart(const LayoutObject* o) {
  return o->objectType == kFieldObject && !(o->stateFlags & kObjectDeleted) &&
         o->field.fieldKind != kFieldKindSummary;
}

// Object and repetition break ties between equal corners, which makes the order definite for
// overlapping fields.
bool PositionBefore(const TabItem& a, const TabItem& b) {
  if (a.frame.top != b.frame.top) return a.frame.top < b.frame.top;
  if (a.frame.left != b.frame.left) return a.frame.left < b.frame.left;
  if (a.object != b.object) return a.object < b.object;
  return a.repetition < b.repetition;
}

// Sets an item's number and keeps repetitionList in step. While a repetition run is open
// (repetitionObject is 0 or more), the list holds, in click order, the objects whose first
// repetition was numbered in it; with no run open it is emptied. Callers must therefore set
// repetitionObject before calling this.
void Number(TabItem& item, int16_t n) {
  TabOrderEditing& e = TabEditing;
  const int16_t old = item.number;
  item.number = n;
  if (e.repetitionObject < 0) {
    e.repetitionList.clear();
  } else if (n == -1 && item.repetition == 1) {
    e.repetitionList.erase(std::remove(e.repetitionList.begin(), e.repetitionList.end(), item.object),
                           e.repetitionList.end());
  } else if (n != -1 && item.repetition == 1 && old == -1 &&
             std::find(e.repetitionList.begin(), e.repetitionList.end(), item.object) ==
                 e.repetitionList.end()) {
    e.repetitionList.push_back(item.object);
  }
}

bool AllUnnumbered(int16_t object) {
  for (const TabItem& i : TabEditing.items)
    if (i.object == object && i.number != -1) return false;
  return true;
}

}  // namespace

// The result is an index into items, so it holds only until they are sorted or collected again.
int32_t FindTabItem(int16_t object, int16_t repetition) {
  for (size_t i = 0; i < TabEditing.items.size(); ++i)
    if (TabEditing.items[i].object == object && TabEditing.items[i].repetition == repetition)
      return int32_t(i);
  return -1;
}

void ForgetTabItems() {
  FileRecord* file = TabEditing.file;
  TabEditing = TabOrderEditing{};
  TabEditing.file = file;
}

void CollectTabItems(FileRecord* file) {
  ForgetTabItems();
  TabEditing.file = file;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  // Explicit numbers by number (a later item with the same number replaces an earlier one),
  // then automatic and left-out ones by position.
  std::map<int16_t, size_t> byNumber;
  std::vector<size_t> automatic, leftOut;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (!TakesPart(o)) continue;
    const int16_t shown = Shown(o);
    Handle numbers = ReadObjectTabNumbers(o, file);
    Rect frame;
    Point step;
    RepetitionFrameInLayout(&o->bounds, o->field.repetitions, shown, 1, &frame, &step);
    for (int16_t r = 1; r <= shown; ++r) {
      TabItem item;
      item.object = i;
      item.repetition = r;
      item.repetitions = shown;
      item.frame = frame;
      // Without the array every repetition counts as automatic.
      const int16_t n = numbers ? reinterpret_cast<const int16_t*>(*numbers)[r - 1] : int16_t(-1);
      item.number = n;
      const size_t at = TabEditing.items.size();
      TabEditing.items.push_back(item);
      if (n >= 1) byNumber[n] = at;
      else if (n == -1) automatic.push_back(at);
      else leftOut.push_back(at);
      frame.left = int16_t(frame.left + step.h);
      frame.right = int16_t(frame.right + step.h);
      frame.top = int16_t(frame.top + step.v);
      frame.bottom = int16_t(frame.bottom + step.v);
    }
    if (numbers) DisposeHandle(numbers);
  }
  ReleaseLayoutObjects(file, &objects);
  std::vector<TabItem>& items = TabEditing.items;
  auto byPosition = [&](size_t a, size_t b) { return PositionBefore(items[a], items[b]); };
  std::stable_sort(automatic.begin(), automatic.end(), byPosition);
  std::stable_sort(leftOut.begin(), leftOut.end(), byPosition);
  std::vector<size_t> order;
  for (const auto& [n, at] : byNumber) order.push_back(at);
  order.insert(order.end(), automatic.begin(), automatic.end());
  // An explicit number replaced by a later item with the same number counts as left out.
  std::vector<bool> placed(items.size(), false);
  for (size_t at : order) placed[at] = true;
  std::vector<int16_t> numbers(items.size(), 0);
  // Renumbers without gaps: stored numbers 2 and 5 and one automatic item become 1, 2 and 3, and
  // setCount ends at 3. The first item in this order becomes the current one.
  for (size_t at : order) {
    numbers[at] = ++TabEditing.setCount;
    if (TabEditing.current < 0) TabEditing.current = int32_t(at);
  }
  TabEditing.total = int16_t(items.size());
  for (size_t i = 0; i < items.size(); ++i) items[i].number = placed[i] ? numbers[i] : int16_t(0);
  // Keep the items in position order; the current item follows its item.
  const TabItem current = TabEditing.current >= 0 ? items[size_t(TabEditing.current)] : TabItem{};
  const bool hasCurrent = TabEditing.current >= 0;
  std::stable_sort(items.begin(), items.end(), PositionBefore);
  TabEditing.current = hasCurrent ? FindTabItem(current.object, current.repetition) : -1;
}

// Mode 2 clears every number so that clicks can assign them. Mode 0 numbers all items afresh by
// position. Any other mode keeps the numbers there are and adds the items still at -1 after the
// highest. With no items nothing changes, not even the state.
void SetTabOrderMode(int16_t mode) {
  TabOrderEditing& e = TabEditing;
  if (e.items.empty()) return;
  e.boxActive = false;
  e.typed.clear();
  e.repetitionList.clear();
  e.repetitionObject = -1;
  if (mode == 2) {
    for (TabItem& i : e.items) i.number = -1;
    e.highest = 0;
    e.setCount = 0;
    e.current = -1;
    e.state = 2;
    return;
  }
  if (mode == 0) {
    e.highest = 0;
    e.current = 0;
  } else {
    e.highest = 0;
    for (const TabItem& i : e.items) e.highest = std::max(e.highest, i.number);
  }
  // Outside mode 0, numbers 1, -1, 3 become 1, 4, 3, while an item at 0 stays left out.
  for (TabItem& i : e.items)
    if (mode == 0 || i.number == -1) i.number = ++e.highest;
  e.setCount = 0;
  for (const TabItem& i : e.items) e.setCount = int16_t(e.setCount + (i.number >= 1));
  if (e.current < 0) e.current = 0;
  e.state = 1;
}

// Applies a typed number to the current item; -1 leaves it out. False for 0, other negatives and
// numbers above total, with nothing changed.
bool ApplyTabNumber(int32_t v) {
  TabOrderEditing& e = TabEditing;
  if (e.current < 0) return true;
  TabItem& item = e.items[size_t(e.current)];
  if (v >= 1 && v <= e.total) {
    for (TabItem& other : e.items) {
      if (&other != &item && other.number == v) {
        // A number already in use is swapped: typing 5 on item 2 gives the old 5 the number 2. If
        // this item was left out, the other one becomes left out in its place, so setCount stays
        // right either way.
        other.number = item.number;
        item.number = int16_t(v);
        return true;
      }
    }
    if (item.number < 1) ++e.setCount;
    item.number = int16_t(v);
    return true;
  }
  if (v == -1) {
    if (item.number >= 1) --e.setCount;
    item.number = 0;
    return true;
  }
  return false;
}

// Decides what a click means without changing anything. Outside a repetition run, an unnumbered
// item is numbered, the latest one is taken back and others are refused; the first repetition of a
// wholly unnumbered repeating field opens a run instead.
TabClick ClassifyTabClick(int32_t at) {
  const TabOrderEditing& e = TabEditing;
  const TabItem& item = e.items[size_t(at)];
  const int16_t n = item.number, last = e.highest;
  auto plain = [&] { return n == -1 ? TabClick::kNumber : n == last ? TabClick::kTakeBack : TabClick::kRefuse; };
  // Fields with a single repetition follow the plain rule even during a run.
  if (item.repetitions <= 1) return plain();
  if (e.repetitionObject < 0) {
    if (item.repetition == 1 && AllUnnumbered(item.object)) return TabClick::kStartRepetitions;
    return plain();
  }
  if (item.repetition == 1) {
    // Another field not yet numbered at all joins the open run without ending it.
    if (n == -1 && AllUnnumbered(item.object)) return TabClick::kNumber;
    if (n == -1) return TabClick::kEndRepetitions;
    // A second click on the field that opened the run numbers the remaining repetitions.
    if (item.object == e.repetitionObject) return TabClick::kRemaining;
    return TabClick::kRefuse;
  }
  return n == -1 ? TabClick::kEndRepetitions : TabClick::kRefuse;
}

// Carries out the click and returns whether the highest number changed; code receives its meaning.
bool CreateModeTabClick(int32_t at, TabClick* code) {
  TabOrderEditing& e = TabEditing;
  const int16_t before = e.highest;
  *code = ClassifyTabClick(at);
  TabItem& item = e.items[size_t(at)];
  switch (*code) {
    case TabClick::kStartRepetitions:
      // Set before Number, which adds the object to the list only while a run is open; ending a
      // run clears it first for the opposite reason.
      e.repetitionObject = item.object;
      Number(item, ++e.highest);
      break;
    case TabClick::kEndRepetitions:
      e.repetitionObject = -1;
      Number(item, ++e.highest);
      break;
    case TabClick::kNumber:
      Number(item, ++e.highest);
      break;
    case TabClick::kTakeBack:
      Number(item, -1);
      --e.highest;
      break;
    case TabClick::kRefuse:
      break;
    case TabClick::kRemaining:
      NumberRemainingRepetitions();
      e.repetitionObject = -1;
      break;
  }
  if (*code != TabClick::kRefuse && *code != TabClick::kRemaining) e.current = at;
  // Numbers are given one by one and taken back only from the top, so the highest is also the
  // count.
  e.setCount = e.highest;
  return e.highest != before;
}

// Goes round the listed fields one repetition at a time. With A (3 repetitions) and B (2) numbered
// 1 and 2, A's second gets 3, B's second 4 and A's third 5. It stops at the first repetition that
// no listed field has.
void NumberRemainingRepetitions() {
  TabOrderEditing& e = TabEditing;
  for (int16_t r = 2;; ++r) {
    bool any = false;
    for (int16_t object : e.repetitionList) {
      const int32_t at = FindTabItem(object, r);
      if (at < 0) continue;
      any = true;
      e.items[size_t(at)].number = ++e.highest;
    }
    if (!any) break;
  }
  e.setCount = e.highest;
  e.repetitionList.clear();
}

// Closes the gaps, so 1, 4, 7 become 1, 2, 3, then deals with the items that have no position.
// askAdd is called at most once, and only if there is such an item; its answer either numbers all
// of them in position order or leaves all of them out.
void CompactTabNumbers(bool (*askAdd)()) {
  TabOrderEditing& e = TabEditing;
  std::vector<TabItem*> numbered;
  for (TabItem& i : e.items)
    if (i.number >= 1) numbered.push_back(&i);
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const TabItem* a, const TabItem* b) { return a->number < b->number; });
  int16_t k = 0;
  for (TabItem* i : numbered) i->number = ++k;
  bool asked = false, add = false;
  for (TabItem& i : e.items) {
    if (i.number >= 1) continue;
    if (!asked) {
      asked = true;
      add = askAdd();
    }
    i.number = add ? ++k : int16_t(0);
  }
}

void StoreTabNumbers(FileRecord* file) {
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  ScopedFileNumber layout, tabOrder;
  if (layout.n == kNoFileNumber || tabOrder.n == kNoFileNumber) return;
  if (!OpenCachedLayoutLevel(layout.n, slot)) return;
  KindKey key;
  MakeKindKey(key, kTabOrderKind);
  DbPutPtr(layout.n, key, tabOrder.n);
  int16_t count = 0;
  int16_t lastObject = -1;
  for (const TabItem& i : TabEditing.items) lastObject = std::max(lastObject, i.object);
  for (int16_t object = 0; object <= lastObject; ++object) {
    // Repetitions are collected from 1 up, so an object without a first one has no items.
    if (FindTabItem(object, 1) < 0) continue;
    Handle objects = CachedLayoutObjects(slot, &count);
    if (objects == nullptr || object >= count) break;
    // Worked on as a copy and put back after the write, so no pointer into the cached objects is
    // held across the calls between.
    LayoutObject o = *LayoutObjectAt(object, objects);
    Handle numbers = ReadObjectTabNumbers(&o, file);
    if (numbers == nullptr) continue;
    const Size size = GetHandleSize(numbers) / 2;
    for (const TabItem& i : TabEditing.items) {
      if (i.object != object || i.repetition > size) continue;
      reinterpret_cast<int16_t*>(*numbers)[i.repetition - 1] = i.number;
      // The object's array keeps 0 and -1 as well, but only real positions get a record in the
      // level.
      if (i.number >= 1) {
        unsigned char entry[6] = {5, 0};
        std::memcpy(entry + 2, &i.object, 2);
        std::memcpy(entry + 4, &i.repetition, 2);
        DbPutTabOrderAt(tabOrder.n, i.number, entry);
      }
    }
    WriteObjectTabNumbers(&numbers, &o, file);
    *LayoutObjectAt(object, CachedLayoutObjects(slot, &count)) = o;
  }
  // Saved once, after every object has been put back into the cache.
  SaveCachedLayoutObjects(slot);
}
