// Levels: every record may own a level below it, stored in the same tree under its own id.
#include "eng_internal.h"

namespace eng {

// The 4-byte id leads every key of a level. The loops below stop at the first cell with another
// prefix, so they rely on a level's cells lying next to each other in the tree.
std::string LevelPrefix(uint32_t level) {
  std::string k(4, '\0');
  Put32(reinterpret_cast<uint8_t*>(k.data()), level);
  return k;
}

std::string FullKey(uint32_t level, const uint8_t* key, size_t n) {
  std::string k = LevelPrefix(level);
  k.append(reinterpret_cast<const char*>(key), n);
  return k;
}

// Ids only count upward, and the id of a deleted level is not handed out again here. The counter
// stops at 0xFFFFFFFF, since one more step would wrap to 0.
uint32_t NewLevel(Store* s) {
  if (s->readOnly) Fail(kEngWritePerm);
  if (s->nextLevel == 0xFFFFFFFFu) Fail(kEngDiskFull);
  s->changed = true;
  return s->nextLevel++;
}

static bool InLevel(const Cell& c, const std::string& prefix) {
  return c.key.size() >= 4 && c.key.compare(0, 4, prefix) == 0;
}

// Each round searches again from the bare prefix, because the cells found before are gone by then.
// A sub-level is emptied before the record holding its id, which is the only way to reach it. The
// depth limit ends the recursion when damaged data makes levels point at each other.
void DeleteLevel(Store* s, uint32_t level, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  std::string prefix = LevelPrefix(level);
  Cell c;
  while (TreeNext(s, prefix, true, &c) && InLevel(c, prefix)) {
    if (c.kind == kLevel) {
      DeleteLevel(s, Get32(reinterpret_cast<const uint8_t*>(c.value.data())), depth + 1);
      // A record found but not deletable means separators that disagree with their pages.
      if (!TreeDelete(s, c.key)) Fail(kEngDamaged);
    } else {
      // The level's plain records in this leaf go in one step.
      TreeDeleteRun(s, c.key, prefix);
    }
    TrimCache(s);
  }
}

// Sorts and shrinks the caller's vector in place, then writes it in runs.
void PutCells(Store* s, std::vector<Cell>* cells) {
  if (s->readOnly) Fail(kEngWritePerm);
  auto before = [](const Cell& a, const Cell& b) { return KeyCompare(a.key, b.key) < 0; };
  // Lists read from another level come sorted already.
  if (!std::is_sorted(cells->begin(), cells->end(), before)) std::stable_sort(cells->begin(), cells->end(), before);
  // Of cells with one key the last one stays.
  size_t kept = 0;
  // The stable sort keeps equal keys in their given order, so overwriting the kept cell leaves the
  // newest. For keys A, B, B, C the second B replaces the first, C moves to slot 2 and kept ends
  // at 3.
  for (size_t i = 0; i < cells->size(); i++) {
    if (kept > 0 && (*cells)[kept - 1].key == (*cells)[i].key)
      (*cells)[kept - 1] = std::move((*cells)[i]);
    else if (kept != i)
      (*cells)[kept++] = std::move((*cells)[i]);
    else
      kept++;
  }
  cells->resize(kept);
  for (size_t at = 0; at < cells->size();) {
    size_t put = TreePutRun(s, cells->data() + at, cells->size() - at, true);
    // Nothing was put, so the first remaining cell is handled alone; put becomes 1 so that the
    // loop advances.
    if (put == 0) {
      // A level below this key goes first.
      const Cell& c = (*cells)[at];
      size_t i = 0;
      const Node* old = TreeFindIn(s, c.key, &i);
      // The child id is read out before DeleteLevel changes the tree; the old node is not touched
      // afterwards, and TreePut takes the key afresh.
      if (old && old->Kind(i) == kLevel)
        DeleteLevel(s, Get32(reinterpret_cast<const uint8_t*>(old->Value(i).data())), 1);
      TreePut(s, c.key, c.kind, c.value);
      put = 1;
    }
    at += put;
    TrimCache(s);
  }
}

// Returns false when the key is absent. A level below the record is deleted first, or its cells
// would stay in the tree with nothing pointing to them.
bool DeleteRecord(Store* s, uint32_t level, const std::string& key) {
  std::string full = LevelPrefix(level) + key;
  size_t i = 0;
  const Node* n = TreeFindIn(s, full, &i);
  if (!n) return false;
  if (n->Kind(i) == kLevel)
    DeleteLevel(s, Get32(reinterpret_cast<const uint8_t*>(n->Value(i).data())), 1);
  TreeDelete(s, full);
  return true;
}

void CopyRecordInto(Store* from, const Cell& src, Store* to, uint32_t toLevel,
                    const std::string& key) {
  // Clearing the target first also removes any level under the old record, which a plain overwrite
  // would leave behind.
  DeleteRecord(to, toLevel, key);
  std::string full = LevelPrefix(toLevel) + key;
  if (src.kind == kLevel) {
    // The source's level id means nothing in the target store, so the copy gets a new one and the
    // record stores that.
    uint32_t fresh = NewLevel(to);
    std::string v = LevelPrefix(fresh);
    TreePut(to, full, kLevel, v);
    CopyLevel(from, Get32(reinterpret_cast<const uint8_t*>(src.value.data())), to, fresh, 1);
  } else {
    TreePut(to, full, kData, src.value);
  }
}

// Walks by key rather than by a held position: after the first cell each search starts just past
// the last key read. Writes and cache trimming between steps therefore cannot leave it with a
// stale place, even when both stores are the same.
void CopyLevel(Store* from, uint32_t fromLevel, Store* to, uint32_t toLevel, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  std::string prefix = LevelPrefix(fromLevel);
  std::string pos = prefix;
  bool inclusive = true;
  Cell c;
  while (TreeNext(from, pos, inclusive, &c) && InLevel(c, prefix)) {
    pos = c.key;
    inclusive = false;
    // Drops the source level's 4-byte prefix so that the target's can take its place.
    std::string key = c.key.substr(4);
    std::string full = LevelPrefix(toLevel) + key;
    if (c.kind == kLevel) {
      uint32_t fresh = NewLevel(to);
      TreePut(to, full, kLevel, LevelPrefix(fresh));
      CopyLevel(from, Get32(reinterpret_cast<const uint8_t*>(c.value.data())), to, fresh,
                depth + 1);
    } else {
      TreePut(to, full, kData, c.value);
    }
    TrimCache(from);
    if (to != from) TrimCache(to);
  }
}

}  // namespace eng
