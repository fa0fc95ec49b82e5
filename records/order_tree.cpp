/*
 * Walks and edits a tree of ordered entries kept in the record store under a parent's
 * OrderTreeKey. The root holds pages; a page holds groups, whose value is the key of a child page
 * or empty when the group holds entries directly, and a lower page also has a way-back record
 * naming its parent page and group. A cursor slot keeps three file numbers (root, page, entry)
 * with the depth and the current keys. Stepping tries the group's entries, then neighbouring
 * groups, then climbs and descends again. A slot must be opened before use and closed afterwards.
 */
#include "order_tree.h"

#include <cstring>

#include "cursor_stack.h"
#include "damaged_file.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "pstring.h"
#include "tb_memory.h"

namespace {

// The cursor's file numbers are allocated only while used is set; OrderTreeOpenCursor and
// OrderTreeCloseCursor keep the two in step.
struct Slot {
  bool used;
  OrderTreeCursor cursor;
};
Slot g_slots[kOrderTreeSlotCount];

// Keys are Pascal strings and are compared byte for byte, so upper and lower case differ.
bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool IsEndRecord(const unsigned char* key) { return SameKey(key, OrderTreePageEndKey); }

// A longer key is cut without notice: 70 bytes with a maximum of 63 become the first 63, with the
// length byte adjusted to match.
void CopyKeyMax(const unsigned char* source, unsigned char* destination, int maximum) {
  int length = source[0] > maximum ? maximum : source[0];
  destination[0] = uint8_t(length);
  std::memcpy(destination + 1, source + 1, size_t(length));
}

// The next (previous) group record of the level page walks, skipping the way-back record.
bool StepGroup(FileNumber page, bool forward, unsigned char* key, unsigned char* value) {
  for (;;) {
    bool found = forward ? DbNext(page, key, value) : DbPrev(page, key, value);
    if (!found) return false;
    if (!IsEndRecord(key)) return true;
  }
}

bool StepEntry(FileNumber entry, bool forward, unsigned char* key) {
  return forward ? DbNextKey(entry, key) : DbPrevKey(entry, key);
}

// The entry number placed below the page's current group, at its first or last id.
bool EnterGroup(OrderTreeCursor* c, bool forward, unsigned char* key) {
  DbSetPtr(c->page, c->entry);
  // DbExists is called for where it leaves the cursor, and its result is ignored: past the last
  // key, so that the backward step lands on the last entry.
  if (!forward) DbExists(c->entry, PastLastKey);
  return StepEntry(c->entry, forward, key);
}

// From the group the page stands on (its value childKey) down to the first or last entry.
bool Descend(OrderTreeCursor* c, unsigned char* childKey, bool forward, unsigned char* key) {
  unsigned char groupKey[256];
  while (childKey[0] != 0) {
    c->depth++;
    CopyKeyMax(childKey, c->pageKey, kOrderTreePageKeyMax);
    if (!DbFindPtr(c->root, c->pageKey, c->page)) {
      AlertIfFileDamaged(false, c->root);
      return false;
    }
    if (!forward) DbExists(c->page, PastLastKey);
    if (!StepGroup(c->page, forward, groupKey, childKey)) return false;
    CopyKeyMax(groupKey, c->groupKey, kOrderTreeGroupKeyMax);
  }
  return EnterGroup(c, forward, key);
}

// Reads the way-back record of the page's level: the parent level's key and the group the
// level hangs under. False for the top level (no record) or a damaged record.
bool ReadWayBack(OrderTreeCursor* c, unsigned char* parentKey, unsigned char* parentGroup) {
  // The value is the parent's page key followed by the group key, and the page key's own first
  // byte tells how many bytes follow it. For the 5 bytes 2 a b x y, first is 2, the parent key is
  // the 3 bytes 2 a b, and the remaining 5 - 3 = 2 bytes, x y, are the group.
  unsigned char value[256];
  if (!DbGet(c->page, OrderTreePageEndKey, value) || value[0] == 0) return false;
  int first = value[1];
  // Both limits matter: the parent key must lie within the value that was read and must fit the
  // cursor's pageKey.
  if (first + 1 > value[0] || first + 1 > kOrderTreePageKeyMax) return false;
  parentKey[0] = uint8_t(first + 1);
  std::memcpy(parentKey + 1, value + 1, size_t(first + 1));
  int rest = value[0] - (first + 1);
  if (rest <= 0 || rest > kOrderTreeGroupKeyMax) return false;
  parentGroup[0] = uint8_t(rest);
  std::memcpy(parentGroup + 1, value + 2 + first, size_t(rest));
  return true;
}

// Re-enters the parent level at the group the page's level hangs under.
bool Climb(OrderTreeCursor* c) {
  unsigned char parentKey[256];
  unsigned char parentGroup[256];
  if (!ReadWayBack(c, parentKey, parentGroup)) {
    AlertIfFileDamaged(false, c->page);
    return false;
  }
  if (!DbFindPtr(c->root, parentKey, c->page)) {
    AlertIfFileDamaged(false, c->root);
    return false;
  }
  // Puts the page number on the group just left, so that the next StepGroup goes on from there.
  DbExists(c->page, parentGroup);
  CopyKeyMax(parentKey, c->pageKey, kOrderTreePageKeyMax);
  CopyKeyMax(parentGroup, c->groupKey, kOrderTreeGroupKeyMax);
  c->depth--;
  return true;
}

// Back to the entry the cursor stood on before a failed step: the group's last id after a
// forward step, its first after a backward one; key gets it again.
void Reenter(OrderTreeCursor* c, int16_t depth, const unsigned char* pageKey,
             const unsigned char* groupKey, bool forward, unsigned char* key) {
  c->depth = depth;
  std::memcpy(c->pageKey, pageKey, size_t(pageKey[0]) + 1);
  std::memcpy(c->groupKey, groupKey, size_t(groupKey[0]) + 1);
  if (!DbFindPtr(c->root, c->pageKey, c->page)) return;
  DbExists(c->page, c->groupKey);
  // The direction is reversed on purpose: a forward step fails from the last entry of a group, and
  // entering that group from its end finds this entry again.
  EnterGroup(c, !forward, key);
}

// Groups at levels up to levelLimit stay fixed; 0 opens the whole tree. At depth 3 with a limit of
// 1, the step may change groups on levels 3 and 2 but not on level 1. changedLevel tells the
// highest level that moved: from depth 3 it is 4 for another entry of the same group, 3 for a
// neighbouring group and 2 after one climb.
Boolean Step(uint8_t slot, bool forward, int16_t levelLimit, int16_t* changedLevel,
             unsigned char* key) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return false;
  if (StepEntry(c->entry, forward, key)) {
    *changedLevel = int16_t(c->depth + 1);
    return true;
  }
  // The position is saved before anything moves, since the attempts below overwrite the cursor and
  // Reenter needs the old values if all of them fail.
  int16_t depth = c->depth;
  unsigned char pageKey[kOrderTreePageKeyMax + 1];
  unsigned char groupKey[kOrderTreeGroupKeyMax + 1];
  std::memcpy(pageKey, c->pageKey, sizeof pageKey);
  std::memcpy(groupKey, c->groupKey, sizeof groupKey);
  unsigned char found[256];
  unsigned char childKey[256];
  if (levelLimit < c->depth) {
    // Further groups of the last level.
    while (StepGroup(c->page, forward, found, childKey)) {
      CopyKeyMax(found, c->groupKey, kOrderTreeGroupKeyMax);
      if (EnterGroup(c, forward, key)) {
        *changedLevel = c->depth;
        return true;
      }
      // The group had no entries. The page is set on it again so that the search continues with
      // the group after it.
      DbExists(c->page, c->groupKey);
    }
    DbExists(c->page, c->groupKey);
  }
  while (c->depth - 1 > levelLimit && c->depth > 1) {
    if (!Climb(c)) break;
    if (StepGroup(c->page, forward, found, childKey)) {
      // Taken before Descend, which raises c->depth again on its way down.
      int16_t level = c->depth;
      CopyKeyMax(found, c->groupKey, kOrderTreeGroupKeyMax);
      if (Descend(c, childKey, forward, key)) {
        *changedLevel = level;
        return true;
      }
      break;
    }
  }
  Reenter(c, depth, pageKey, groupKey, forward, key);
  return false;
}

Boolean Start(FileNumber parent, uint8_t slot, bool forward, unsigned char* key) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return false;
  c->depth = 0;
  if (!DbFindPtr(parent, OrderTreeKey, c->root)) return false;
  unsigned char levelKey[256];
  // The first key that is not the serial counter is taken as the top page, so the top page's key
  // has to sort before those of all other pages.
  do {
    if (!DbNextKey(c->root, levelKey)) return false;
  } while (SameKey(levelKey, SerialCounterKey));  // the level's serial counter
  if (levelKey[0] > kOrderTreePageKeyMax) {
    AlertIfFileDamaged(false, c->root);
    return false;
  }
  // Descend treats the top level as the first child.
  unsigned char childKey[256];
  std::memcpy(childKey, levelKey, size_t(levelKey[0]) + 1);
  return Descend(c, childKey, forward, key);
}

}  // namespace

// Only marks the slots unused and frees no file numbers, so slots still open must be closed first.
void OrderTreeInitCursors() {
  for (Slot& slot : g_slots) slot.used = false;
}

// Slot numbers start at 1: slot 3 is g_slots[2]. Nil for a number out of range or a slot not open,
// which is how the public routines turn such calls away.
OrderTreeCursor* GetOrderTreeCursor(uint8_t slot) {
  if (slot < 1 || slot > kOrderTreeSlotCount || !g_slots[slot - 1].used) return nullptr;
  return &g_slots[slot - 1].cursor;
}

// When every slot is taken, *slot is not written. Callers set it to kNoOrderTreeSlot beforehand
// and compare afterwards, as OrderTreeStepOff does.
void OrderTreeOpenCursor(uint8_t* slot) {
  for (uint8_t i = 0; i < kOrderTreeSlotCount; i++) {
    if (g_slots[i].used) continue;
    OrderTreeCursor* c = &g_slots[i].cursor;
    *c = OrderTreeCursor{};
    c->root = c->page = c->entry = kNoFileNumber;
    NewFileNumber(&c->root);
    NewFileNumber(&c->page);
    NewFileNumber(&c->entry);
    g_slots[i].used = true;
    *slot = uint8_t(i + 1);
    return;
  }
}

void OrderTreeCloseCursor(uint8_t slot) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  FreeFileNumber(c->root);
  FreeFileNumber(c->page);
  FreeFileNumber(c->entry);
  g_slots[slot - 1].used = false;
}

// The slot stays taken and keeps its numbers, so OrderTreeCloseCursor is still due. The same holds
// for OrderTreeCloseStores.
void OrderTreeUnbindCursor(uint8_t slot) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  DbUnbind(c->root);
  DbUnbind(c->page);
  DbUnbind(c->entry);
}

void OrderTreeCloseStores(uint8_t slot) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  DbCloseFile(c->root);
  DbCloseFile(c->page);
  DbCloseFile(c->entry);
}

Boolean OrderTreeFirst(FileNumber parent, uint8_t slot, unsigned char* key) {
  return Start(parent, slot, true, key);
}

Boolean OrderTreeLast(FileNumber parent, uint8_t slot, unsigned char* key) {
  return Start(parent, slot, false, key);
}

Boolean OrderTreeNext(uint8_t slot, int16_t levelLimit, int16_t* changedLevel, unsigned char* key) {
  return Step(slot, true, levelLimit, changedLevel, key);
}

Boolean OrderTreePrev(uint8_t slot, int16_t levelLimit, int16_t* changedLevel, unsigned char* key) {
  return Step(slot, false, levelLimit, changedLevel, key);
}

void OrderTreeCopyCursor(uint8_t sourceSlot, uint8_t destinationSlot) {
  OrderTreeCursor* s = GetOrderTreeCursor(sourceSlot);
  OrderTreeCursor* d = GetOrderTreeCursor(destinationSlot);
  if (s == nullptr || d == nullptr || s == d) return;
  DbCopyPtr(s->root, d->root);
  DbCopyPtr(s->page, d->page);
  DbCopyPtr(s->entry, d->entry);
  d->depth = s->depth;
  std::memcpy(d->pageKey, s->pageKey, sizeof d->pageKey);
  std::memcpy(d->groupKey, s->groupKey, sizeof d->groupKey);
}

// Copies the source cursor, climbs to level and goes down to the first entry below the group
// there. path receives that level's page key and the group keys from it downwards: from depth 3 to
// level 1, below grows from g3 to g2 g3, and path becomes the top page key followed by g1 g2 g3.
Boolean OrderTreeDescend(uint8_t sourceSlot, uint8_t slot, int16_t level, unsigned char* path,
                         unsigned char* key) {
  OrderTreeCopyCursor(sourceSlot, slot);
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr || level < 1 || level > c->depth) return false;
  // Group keys from the cursor's depth up to the level, collected while climbing.
  unsigned char below[256];
  below[0] = 0;
  while (c->depth > level) {
    PStrConcat2(below, c->groupKey, below);
    if (!Climb(c)) return false;
  }
  PStrConcat3(path, c->pageKey, c->groupKey, below);
  unsigned char childKey[256];
  if (!DbGet(c->page, c->groupKey, childKey)) return false;
  if (childKey[0] == 0) return EnterGroup(c, true, key);
  return Descend(c, childKey, true, key);
}

// Block layout: depth in bytes 2 and 3, the page key from 4 (length and up to 5 bytes), the group
// key from 10 (length and up to 63). The entry key is not stored; OrderTreeRestorePosition takes
// it as an argument. A block passed in must already have kOrderTreePositionSize bytes; nil gets a
// new one, and stays nil if memory runs out.
void OrderTreeSavePosition(uint8_t slot, Handle* block) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  if (*block == nullptr) *block = NewHandleClear(kOrderTreePositionSize);
  if (*block == nullptr) return;
  unsigned char* p = reinterpret_cast<unsigned char*>(**block);
  std::memset(p, 0, kOrderTreePositionSize);
  std::memcpy(p + 2, &c->depth, 2);
  CopyKeyMax(c->pageKey, p + 4, 5);
  CopyKeyMax(c->groupKey, p + 10, 63);
  // Byte 0 is the index of the last byte in use: a group key of 20 bytes gives 30.
  p[0] = uint8_t(p[10] + 10);
}

// Succeeds only if the saved page, its group and the given entry are all still in the tree. The
// slot's depth and keys are replaced before this is known, so after false the slot must be
// positioned anew.
Boolean OrderTreeRestorePosition(FileNumber parent, uint8_t slot, Handle block,
                                 const unsigned char* key) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr || block == nullptr || GetHandleSize(block) < kOrderTreePositionSize) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*block);
  std::memcpy(&c->depth, p + 2, 2);
  CopyKeyMax(p + 4, c->pageKey, 5);
  CopyKeyMax(p + 10, c->groupKey, 63);
  if (!DbFindPtr(parent, OrderTreeKey, c->root)) return false;
  if (!DbFindPtr(c->root, c->pageKey, c->page)) return false;
  if (!DbFindPtr(c->page, c->groupKey, c->entry)) return false;
  return DbExists(c->entry, key);
}

// key must hold the entry the cursor stands on. The search runs forward only, entry by entry, so a
// wanted key lying before the current one is not found.
Boolean OrderTreeSeek(uint8_t slot, unsigned char* key, const unsigned char* wanted) {
  int16_t changed = 0;
  while (!SameKey(key, wanted)) {
    if (!OrderTreeNext(slot, 0, &changed, key)) return false;
  }
  return true;
}

// The count covers the cursor's current group alone: with 4 entries there, it becomes 5. It is
// taken before the key is put, so the key must not be in the group yet.
void OrderTreeAppend(uint8_t slot, const unsigned char* key, int32_t* count) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  unsigned char found[256];
  int32_t n = 0;
  DbRewind(c->entry);
  while (DbNextKey(c->entry, found)) n++;
  DbPutKey(c->entry, key);
  *count = n + 1;
}

// The cursor must stand in the group that holds key. When the last entry goes, its group goes too,
// then a page left without groups, and so on upwards: a sole entry in the sole group of page p2
// takes along that group, p2 and p2's group in the parent page.
void OrderTreeRemoveEntry(uint8_t slot, const unsigned char* key) {
  OrderTreeCursor* c = GetOrderTreeCursor(slot);
  if (c == nullptr) return;
  unsigned char found[256];
  unsigned char value[256];
  DbDelete(c->entry, key);
  DbRewind(c->entry);
  if (DbNextKey(c->entry, found)) return;
  for (;;) {
    DbDelete(c->page, c->groupKey);
    DbRewind(c->page);
    if (StepGroup(c->page, true, found, value)) {
      // StepGroup moved the page to its first remaining group; this returns it to the place of the
      // removed one.
      DbExists(c->page, c->groupKey);
      return;
    }
    unsigned char parentKey[256];
    unsigned char parentGroup[256];
    // The parent must be read before the page is deleted, since the way-back record goes with it.
    bool top = !ReadWayBack(c, parentKey, parentGroup);
    DbDelete(c->root, c->pageKey);
    if (top || !DbFindPtr(c->root, parentKey, c->page)) return;
    CopyKeyMax(parentKey, c->pageKey, kOrderTreePageKeyMax);
    CopyKeyMax(parentGroup, c->groupKey, kOrderTreeGroupKeyMax);
    c->depth--;
  }
}

void OrderTreeStepOff(FileNumber parent, uint8_t slot, int32_t* count, unsigned char* key) {
  (void)parent;
  unsigned char old[256];
  // The step below overwrites key with the neighbour, but the removal still needs the old entry.
  std::memcpy(old, key, size_t(key[0]) + 1);
  uint8_t other = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&other);
  bool moved = false;
  if (other != kNoOrderTreeSlot) {
    OrderTreeCopyCursor(slot, other);
    int16_t changed = 0;
    // The following entry is preferred, then the preceding one. A failed forward step puts the
    // copy back on its entry, so the backward step starts from the right place.
    moved = OrderTreeNext(other, 0, &changed, key) || OrderTreePrev(other, 0, &changed, key);
  }
  // With no entry to move to, key gets the serial counter's key, which the walks never return as
  // an entry.
  if (!moved) std::memcpy(key, SerialCounterKey, size_t(SerialCounterKey[0]) + 1);
  *count = *count > 0 ? *count - 1 : 0;
  OrderTreeRemoveEntry(slot, old);
  // The removal may have left the slot's numbers in removed levels; the copy's are current.
  if (moved) OrderTreeCopyCursor(other, slot);
  OrderTreeCloseCursor(other);
}

// The tree has no index by entry key, so this walks from the first entry in a slot of its own
// until key turns up; the wait cursor covers the time that takes. False when no slot is free or
// the key is not found.
Boolean OrderTreeRemoveKey(FileNumber parent, const unsigned char* key, uint8_t slotHint) {
  (void)slotHint;
  uint8_t slot = kNoOrderTreeSlot;
  OrderTreeOpenCursor(&slot);
  if (slot == kNoOrderTreeSlot) return false;
  PushCursor(kWaitCursor);
  unsigned char found[256];
  int16_t changed = 0;
  bool ok = OrderTreeFirst(parent, slot, found);
  while (ok && !SameKey(found, key)) ok = OrderTreeNext(slot, 0, &changed, found);
  // The walk has left the cursor in the key's own group, as OrderTreeRemoveEntry requires.
  if (ok) OrderTreeRemoveEntry(slot, key);
  PopCursor();
  OrderTreeCloseCursor(slot);
  return ok;
}
