// The B-tree over full keys (level id + record key), copy-on-write through the pager.
#include <algorithm>

#include "eng_internal.h"

namespace eng {

namespace {

constexpr uint32_t kMergeBelow = kPageSize / 4;

// Index of the child to follow for `key` in a branch: -1 = left.
int ChildIndex(const Node* n, std::string_view key) { return int(n->Upper(key)) - 1; }
uint32_t ChildAt(const Node* n, int i) { return i < 0 ? n->left : n->Child(size_t(i)); }
void SetChildAt(Node* n, int i, uint32_t pg) {
  if (i < 0)
    n->left = pg;
  else
    n->SetChild(size_t(i), pg);
}

struct Step {
  Node* node;
  int index;  // child index taken in this branch
};

// The nodes from the root down to a leaf, held in place: a put or a delete allocates
// nothing for its path (the heap is slow under Wine). A descent is bounded by kMaxDepth.
struct Path {
  Step steps[kMaxDepth + 2];
  size_t count = 0;
  size_t size() const { return count; }
  Step& operator[](size_t i) { return steps[i]; }
  Step& back() { return steps[count - 1]; }
  void push_back(Step step) { steps[count++] = step; }
};

// The key range of the leaf a descent reaches, from the separators on either side of the
// children it took (the deepest ones bound it most).
struct Bounds {
  std::string_view lo, hi;
  bool hasLo = false, hasHi = false;
  void Take(const Node* branch, int i) {
    if (i >= 0) lo = branch->Key(size_t(i)), hasLo = true;
    if (size_t(i + 1) < branch->Count()) hi = branch->Key(size_t(i + 1)), hasHi = true;
  }
};

void NoteLeaf(Store* s, const Node* leaf, const Bounds& b) {
  LeafRange* r = nullptr;
  for (LeafRange& x : s->leaves)
    if (x.pgno == leaf->pgno) r = &x;
  if (!r) r = &s->leaves[s->nextLeaf++ % kLeafRanges];
  r->pgno = leaf->pgno;
  r->shape = s->shape;
  r->hasLo = b.hasLo;
  r->hasHi = b.hasHi;
  if (b.hasLo) r->lo.assign(b.lo);
  if (b.hasHi) r->hi.assign(b.hi);
}

// The cached leaf a noted range says holds `key`; nil when none does.
Node* NotedLeaf(Store* s, std::string_view key) {
  for (LeafRange& r : s->leaves) {
    if (!r.pgno || r.shape != s->shape) continue;
    if (r.hasLo && KeyCompare(key, r.lo) < 0) continue;
    if (r.hasHi && KeyCompare(key, r.hi) >= 0) continue;
    Node* n = s->Cached(r.pgno);
    if (!n || !n->leaf || n->pgno != r.pgno) continue;
    s->used[n->ringAt] = 1;
    return n;
  }
  return nullptr;
}

// One search over a sound tree meets each page at most once: more visits than the file has
// pages means branches share children (a damaged file), and the search stops.
struct Budget {
  uint32_t left;
  explicit Budget(const Store* s) : left(s->pageCount) {}
  Node* Visit(Store* s, uint32_t pg) {
    if (left-- == 0) Fail(kEngDamaged);
    return LoadNode(s, pg);
  }
};

// Leftmost / rightmost cell of a subtree.
bool Edge(Store* s, Budget& b, uint32_t pg, bool first, Cell* out, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  Node* n = b.Visit(s, pg);
  if (n->leaf) {
    if (n->Count() == 0) return false;
    *out = n->At(first ? 0 : n->Count() - 1);
    return true;
  }
  int count = int(n->Count());
  if (first) {
    for (int i = -1; i < count; i++)
      if (Edge(s, b, ChildAt(n, i), true, out, depth + 1)) return true;
    return false;
  }
  for (int i = count - 1; i >= -1; i--)
    if (Edge(s, b, ChildAt(n, i), false, out, depth + 1)) return true;
  return false;
}

bool NextIn(Store* s, Budget& b, uint32_t pg, std::string_view key, bool inclusive, Cell* out,
            LeafHint* hint, int depth, Bounds bounds) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  Node* n = b.Visit(s, pg);
  if (n->leaf) {
    size_t i = inclusive ? n->Lower(key) : n->Upper(key);
    if (i >= n->Count()) return false;
    *out = n->At(i);
    if (hint) *hint = LeafHint{pg, i, s->modCount};
    NoteLeaf(s, n, bounds);
    return true;
  }
  int i = ChildIndex(n, key);
  int count = int(n->Count());
  Bounds below = bounds;
  below.Take(n, i);
  if (NextIn(s, b, ChildAt(n, i), key, inclusive, out, hint, depth + 1, below)) return true;
  for (int j = i + 1; j < count; j++)
    if (Edge(s, b, n->Child(size_t(j)), true, out, depth + 1)) return true;
  return false;
}

bool PrevIn(Store* s, Budget& b, uint32_t pg, std::string_view key, Cell* out, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  Node* n = b.Visit(s, pg);
  if (n->leaf) {
    size_t i = n->Lower(key);
    if (i == 0) return false;
    *out = n->At(i - 1);
    return true;
  }
  // The child that may hold keys just below `key`.
  int i = int(n->Lower(key)) - 1;
  if (PrevIn(s, b, ChildAt(n, i), key, out, depth + 1)) return true;
  for (int j = i - 1; j >= -1; j--)
    if (Edge(s, b, ChildAt(n, j), false, out, depth + 1)) return true;
  return false;
}

// Descends to the leaf for `key`, making every node on the way modifiable.
Path WritePath(Store* s, std::string_view key) {
  Path path;
  // A branch already of this transaction changes in place only where a child moves (or a
  // split or merge reaches it, which keeps its state first); every other node is copied.
  auto enter = [&](Node* n) { return (n->leaf || n->gen != s->txn) ? Writable(s, n) : n; };
  Node* n = enter(LoadNode(s, s->root));
  s->root = n->pgno;
  Bounds bounds;
  while (!n->leaf) {
    if (path.size() > size_t(kMaxDepth)) Fail(kEngDamaged);
    int i = ChildIndex(n, key);
    bounds.Take(n, i);
    path.push_back({n, i});
    Node* c = enter(LoadNode(s, ChildAt(n, i)));
    if (ChildAt(n, i) != c->pgno) {
      BeforeChange(s, n);
      SetChildAt(n, i, c->pgno);
    }
    n = c;
  }
  path.push_back({n, 0});
  NoteLeaf(s, n, bounds);
  return path;
}

size_t SplitPoint(const Node* n, bool appending) {
  size_t count = n->Count();
  // Keys arriving in ascending order leave full pages behind instead of half-full ones.
  if (appending && count >= 2) {
    uint32_t acc = kPageHeader;
    size_t i = 0;
    for (; i < count; i++) {
      uint32_t b = n->PageBytes(i);
      if (acc + b > kPageSize) break;
      acc += b;
    }
    if (i >= 1 && i < count) return n->leaf ? i : std::min(i, count - 1);
  }
  uint32_t half = (n->bytes - kPageHeader) / 2, acc = 0;
  for (size_t i = 0; i + 1 < count; i++) {
    acc += n->PageBytes(i);
    if (acc >= half) return i + 1;
  }
  return count - 1;
}

void SplitUp(Store* s, Path& path, bool appending) {
  for (size_t d = path.size(); d-- > 0;) {
    Node* n = path[d].node;
    if (n->bytes <= kPageSize) return;
    BeforeChange(s, n);
    if (d > 0) BeforeChange(s, path[d - 1].node);
    Node* right = NewNode(s, n->leaf);
    size_t at = SplitPoint(n, appending);
    std::string sep;
    if (n->leaf) {
      for (size_t i = at; i < n->Count(); i++)
        right->Insert(right->Count(), n->Key(i), n->Kind(i), n->Value(i), 0);
      n->Truncate(at);
      sep.assign(right->Key(0));
    } else {
      if (at == 0) at = 1;
      right->left = n->Child(at);
      sep.assign(n->Key(at));
      for (size_t i = at + 1; i < n->Count(); i++)
        right->Insert(right->Count(), n->Key(i), kData, std::string_view(), n->Child(i));
      n->Truncate(at);
    }
    if (d == 0) {
      Node* root = NewNode(s, false);
      root->left = n->pgno;
      root->Insert(0, sep, kData, std::string_view(), right->pgno);
      s->root = root->pgno;
      return;
    }
    Node* parent = path[d - 1].node;
    int i = path[d - 1].index;
    parent->Insert(size_t(i + 1), sep, kData, std::string_view(), right->pgno);
  }
}

// Merges small nodes on the path with a neighbour. A node that cannot merge (its neighbour
// is too full) stays as it is, even a branch left with its leftmost child only; the level
// above is still looked at, since it may have shrunk too.
void Rebalance(Store* s, Path& path) {
  for (size_t d = path.size(); d-- > 1;) {
    Node* n = path[d].node;
    if (n->bytes >= kMergeBelow && n->Count() > 0) return;
    Node* parent = path[d - 1].node;
    int i = path[d - 1].index;
    if (parent->Count() == 0) continue;
    // merge the pair (left child at index a, right child at a+1)
    int a = (i + 1 < int(parent->Count())) ? i : i - 1;
    if (a < -1) continue;
    Node* r = LoadNode(s, parent->Child(size_t(a + 1)));
    Node* l = LoadNode(s, ChildAt(parent, a));
    uint32_t sepBytes = l->leaf ? 0 : 6 + parent->KeyLen(size_t(a + 1));
    if (l->bytes + r->bytes - kPageHeader + sepBytes > kPageSize) continue;
    BeforeChange(s, parent);
    l = Writable(s, l);
    SetChildAt(parent, a, l->pgno);
    r = LoadNode(s, parent->Child(size_t(a + 1)));
    if (!l->leaf)
      l->Insert(l->Count(), parent->Key(size_t(a + 1)), kData, std::string_view(), r->left);
    for (size_t k = 0; k < r->Count(); k++)
      l->Insert(l->Count(), r->Key(k), r->Kind(k), r->Value(k), r->Child(k));
    FreeNode(s, r);
    parent->Erase(size_t(a + 1));
  }
  // A root branch left without separators gives way to its only child.
  for (;;) {
    Node* root = LoadNode(s, s->root);
    if (root->leaf || root->Count() > 0) break;
    s->root = root->left;
    FreeNode(s, root);
  }
}

}  // namespace

const Node* TreeFindIn(Store* s, std::string_view key, size_t* index) {
  // A branch's child holds every key >= its separator, so the descent alone finds the leaf.
  Node* n = NotedLeaf(s, key);
  if (!n) {
    n = LoadNode(s, s->root);
    Bounds bounds;
    for (int depth = 0; !n->leaf; depth++) {
      if (depth > kMaxDepth) Fail(kEngDamaged);
      int i = ChildIndex(n, key);
      bounds.Take(n, i);
      n = LoadNode(s, ChildAt(n, i));
    }
    NoteLeaf(s, n, bounds);
  }
  size_t i = n->Lower(key);
  if (i >= n->Count() || KeyCompare(n->Key(i), key) != 0) return nullptr;
  *index = i;
  return n;
}

bool TreeFind(Store* s, const std::string& key, Cell* out) {
  size_t i = 0;
  const Node* n = TreeFindIn(s, key, &i);
  if (!n) return false;
  if (out) *out = n->At(i);
  return true;
}

bool TreeNext(Store* s, const std::string& key, bool inclusive, Cell* out, LeafHint* hint) {
  if (hint) hint->pgno = 0;
  // The answer lies in a noted leaf when that leaf holds the key and a cell after it.
  bool found = false;
  if (const Node* n = NotedLeaf(s, key)) {
    size_t i = inclusive ? n->Lower(key) : n->Upper(key);
    if (i < n->Count()) {
      *out = n->At(i);
      if (hint) *hint = LeafHint{n->pgno, i, s->modCount};
      found = true;
    }
  }
  Budget b(s);
  if (!found && !NextIn(s, b, s->root, key, inclusive, out, hint, 0, Bounds())) return false;
  // Separators that disagree with their children can hand back a key at or before the one
  // asked for: a walk would go round for ever.
  int order = KeyCompare(out->key, key);
  if (order < 0 || (order == 0 && !inclusive)) {
    if (hint) hint->pgno = 0;
    Fail(kEngDamaged);
  }
  return true;
}

const Node* TreeNextByHint(Store* s, LeafHint* hint, std::string_view at) {
  if (!hint->pgno || hint->modCount != s->modCount) return nullptr;
  const Node* n = s->Cached(hint->pgno);
  if (!n) return nullptr;
  if (!n->leaf || hint->index + 1 >= n->Count() || n->Key(hint->index) != at) return nullptr;
  hint->index++;
  return n;
}

bool TreePrev(Store* s, const std::string& key, Cell* out) {
  Budget b(s);
  if (!PrevIn(s, b, s->root, key, out, 0)) return false;
  if (KeyCompare(out->key, key) >= 0) Fail(kEngDamaged);
  return true;
}

void TreePut(Store* s, const std::string& key, uint8_t kind, std::string_view value) {
  // The pages a put can need, counted before anything changes: a copy of each node on the
  // path and a split of each plus a new root (16 covers a tree seven levels deep).
  ReservePages(s, 16);
  // A leaf of this transaction (its path is too) that takes the cell without a split.
  if (Node* leaf = NotedLeaf(s, key); leaf && leaf->gen == s->txn) {
    size_t i = leaf->Lower(key);
    bool there = i < leaf->Count() && leaf->Key(i) == key;
    int64_t grow = int64_t(leaf->CellHeader() + key.size() + value.size()) - (there ? int64_t(leaf->PageBytes(i)) : 0);
    if (int64_t(leaf->bytes) + grow <= int64_t(kPageSize)) {
      Writable(s, leaf);
      if (there) leaf->Erase(i);
      leaf->Insert(i, key, kind, value, 0);
      return;
    }
  }
  Path path = WritePath(s, key);
  Node* leaf = path.back().node;
  size_t i = leaf->Lower(key);
  bool appending = i == leaf->Count();
  if (i < leaf->Count() && leaf->Key(i) == key) leaf->Erase(i);
  leaf->Insert(i, key, kind, value, 0);
  SplitUp(s, path, appending);
}

size_t TreePutRun(Store* s, const Cell* cells, size_t count, bool stopAtLevel) {
  if (count == 0) return 0;
  ReservePages(s, 16);
  Path path = WritePath(s, cells[0].key);
  Node* leaf = path.back().node;
  // The leaf holds keys below the nearest separator right of the path.
  std::string limit;
  bool bounded = false;
  for (size_t d = path.size() - 1; d-- > 0 && !bounded;) {
    const Node* b = path[d].node;
    size_t next = size_t(path[d].index + 1);
    if (next < b->Count()) limit.assign(b->Key(next)), bounded = true;
  }
  size_t put = 0, at = leaf->Lower(cells[0].key);
  for (; put < count; put++) {
    const Cell& c = cells[put];
    if (put > 0) {
      if (KeyCompare(c.key, cells[put - 1].key) <= 0) Fail(kEngBadArg);
      if (bounded && KeyCompare(c.key, limit) >= 0) break;
      if (leaf->bytes + leaf->CellHeader() + c.key.size() + c.value.size() > kPageSize) break;  // a split of its own
    }
    while (at < leaf->Count() && KeyCompare(leaf->Key(at), c.key) < 0) at++;
    if (at < leaf->Count() && leaf->Key(at) == c.key) {
      if (stopAtLevel && leaf->Kind(at) == kLevel) break;
      leaf->Erase(at);
    }
    leaf->Insert(at, c.key, c.kind, c.value, 0);
    at++;
  }
  if (put > 0) SplitUp(s, path, at == leaf->Count());
  return put;
}

size_t TreeDeleteRun(Store* s, const std::string& key, std::string_view prefix) {
  Path path = WritePath(s, key);
  Node* leaf = path.back().node;
  size_t i = leaf->Lower(key), n = 0;
  if (i >= leaf->Count() || leaf->Key(i) != key || leaf->Kind(i) != kData) Fail(kEngDamaged);
  while (i < leaf->Count() && leaf->Kind(i) == kData && leaf->Key(i).substr(0, prefix.size()) == prefix) {
    leaf->Erase(i);
    n++;
  }
  Rebalance(s, path);
  return n;
}

bool TreeWalk::Next() {
  if (done_) return false;
  if (node_) {
    std::string_view was = node_->Key(index_);
    if (const Node* n = TreeNextByHint(s_, &hint_, was)) {
      node_ = n;
      index_ = hint_.index;
      return true;
    }
    at_.assign(was);
    inclusive_ = false;
  } else if (held_) {
    at_ = cell_.key;
    inclusive_ = false;
  }
  node_ = nullptr;
  held_ = false;
  if (!TreeNext(s_, at_, inclusive_, &cell_, &hint_)) {
    done_ = true;
    return false;
  }
  // Found past its leaf: a second descent places the walk in the leaf that holds it.
  if (!hint_.pgno) {
    std::string found = cell_.key;
    TreeNext(s_, found, true, &cell_, &hint_);
  }
  const Node* n = hint_.pgno ? s_->Cached(hint_.pgno) : nullptr;
  if (n && n->leaf && hint_.index < n->Count() && n->Key(hint_.index) == cell_.key) {
    node_ = n;
    index_ = hint_.index;
  } else {
    held_ = true;
  }
  return true;
}

bool TreeDelete(Store* s, const std::string& key) {
  size_t at = 0;
  // A leaf of this transaction that stays full enough needs no path to rebalance.
  if (Node* leaf = NotedLeaf(s, key); leaf && leaf->gen == s->txn) {
    at = leaf->Lower(key);
    if (at >= leaf->Count() || leaf->Key(at) != key) return false;
    if (leaf->Count() > 1 && leaf->bytes - leaf->PageBytes(at) >= kMergeBelow) {
      Writable(s, leaf);
      leaf->Erase(at);
      return true;
    }
  }
  if (!TreeFindIn(s, key, &at)) return false;  // nothing to copy on write
  Path path = WritePath(s, key);
  Node* leaf = path.back().node;
  size_t i = leaf->Lower(key);
  if (i >= leaf->Count() || leaf->Key(i) != key) Fail(kEngDamaged);
  leaf->Erase(i);
  Rebalance(s, path);
  return true;
}

}  // namespace eng
