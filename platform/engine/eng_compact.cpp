// Compaction: live pages move down into free ones, then the file is cut at the last live
// page. Every move is an ordinary copy-on-write change committed by the ordinary flush, and
// the file is cut only after the header that no longer counts the tail is durable.
#include <algorithm>
#include <functional>

#include "eng_internal.h"
#include "eng_progress.h"

namespace eng {

namespace {

// Free pages lowest last, so that the next page handed out is the lowest one.
void LowestFirst(Store* s) {
  std::sort(s->reusable.begin(), s->reusable.end(), std::greater<uint32_t>());
}

std::vector<uint32_t> Children(const Node* n) {
  std::vector<uint32_t> out;
  if (n->leaf) return out;
  out.reserve(n->Count() + 1);
  out.push_back(n->left);
  for (size_t i = 0; i < n->Count(); i++) out.push_back(n->Child(i));
  return out;
}

// Every page of the tree. Pages are named by number only, so the cache may drop any of them
// on the way and memory stays bounded however large the file is.
// A page met twice means branches sharing children (a damaged file): the walk stops there,
// so it ends, and the moves below (which follow the same pages) do too.
void TreePages(Store* s, uint32_t pg, int depth, std::vector<uint32_t>& out,
               std::vector<bool>& seen) {
  if (depth > kMaxDepth || pg >= seen.size() || seen[pg]) Fail(kEngDamaged);
  seen[pg] = true;
  out.push_back(pg);
  WorkIdle(s, int32_t(out.size()));
  std::vector<uint32_t> kids = Children(LoadNode(s, pg));
  for (uint32_t k : kids) TreePages(s, k, depth + 1, out, seen);
  TrimCache(s);
}

// Moves every page at or above `limit` to the lowest free page (its parents are copied as
// usual); returns the page's number afterwards.
uint32_t Relocate(Store* s, uint32_t pg, uint32_t limit, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  WorkIdle(s, int32_t(pg));  // no page of the pass is held across the call
  std::vector<uint32_t> kids = Children(LoadNode(s, pg));
  std::vector<std::pair<int, uint32_t>> moved;
  for (size_t i = 0; i < kids.size(); i++) {
    uint32_t now = Relocate(s, kids[i], limit, depth + 1);
    if (now != kids[i]) moved.push_back({int(i) - 1, now});
  }
  Node* n = LoadNode(s, pg);
  bool lower = pg >= limit && !s->reusable.empty() && s->reusable.back() < limit;
  if (lower || !moved.empty()) {
    n = Writable(s, n);
    for (auto [i, now] : moved) {
      if (i < 0)
        n->left = now;
      else
        n->SetChild(size_t(i), now);
    }
  }
  uint32_t result = n->pgno;
  TrimCache(s);
  return result;
}

// Back to the state of the last commit: a pass stopped half way (a damaged page, a failed
// read) must not leave parents pointing at pages that were moved or handed out twice.
void Rollback(Store* s, const std::vector<uint32_t>& reusable) {
  std::vector<Node*> moved;
  for (Node* n : s->ring)
    if (n->dirty || n->gen == s->txn) moved.push_back(n);
  for (Node* n : moved) {
    RemoveFromCache(s, n);
    delete n;
  }
  s->shape++;
  s->root = s->hdr.root;
  s->pageCount = s->hdr.pageCount;
  s->nextLevel = s->hdr.nextLevel;
  s->reusable = reusable;
  s->pending.clear();
  s->written.clear();  // nothing written since the commit is needed any more
  s->changed = false;
  s->modCount++;
  ForgetUndo(s);
}

}  // namespace

int CompactStore(Store* s) {
  if (s->readOnly) return 0;
  try {
    for (int round = 0;; round++) {
      LowestFirst(s);
      if (int r = CommitStore(s)) return r;
      std::vector<uint32_t> used;
      std::vector<bool> seen(s->pageCount, false);
      TreePages(s, s->root, 0, used, seen);
      used.insert(used.end(), s->freePages.begin(), s->freePages.end());
      uint32_t end = *std::max_element(used.begin(), used.end()) + 1;
      if (end < s->pageCount) {
        // The tail is free in the committed state and in this one: stop counting it, commit,
        // and only then cut it off.
        s->reusable.erase(std::remove_if(s->reusable.begin(), s->reusable.end(),
                                         [end](uint32_t p) { return p >= end; }),
                          s->reusable.end());
        s->pageCount = end;
        s->changed = true;
        LowestFirst(s);
        if (int r = CommitStore(s)) return r;
        int64_t size = int64_t(s->pageCount) * kPageSize;
        if (s->fileSize > size) {
          for (;;) {
            int r = OsTruncate(s->file, size);
            if (r == 0) break;
            if (!AskRetry(s, r)) return r;
          }
          s->fileSize = size;
        }
      }
      // Where the file would end with no free page inside it.
      uint32_t tight = kFirstDataPage + uint32_t(used.size());
      if (s->pageCount <= tight + 1 || round == 4) return 0;
      std::vector<uint32_t> freeBefore = s->reusable;
      try {
        s->root = Relocate(s, s->root, tight, 0);
        s->shape++;
      } catch (...) {
        Rollback(s, freeBefore);
        throw;
      }
      if (!s->changed) return 0;
    }
  } catch (const EngError& e) {
    return e.code;
  } catch (...) {
    return kEngNoMemory;
  }
}

}  // namespace eng
