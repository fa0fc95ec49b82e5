// Whole-file checks and salvage.
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>

#include "eng_cursors.h"
#include "eng_progress.h"

using namespace eng;

namespace {

struct Walk {
  Store* s;
  std::vector<bool> seen;
  int leafDepth = -1;
  int32_t pages = 0;  // visited so far, the progress value
};

// Checks one subtree: checksums (through the loader), key order within [lo, hi), equal depth.
void Check(Walk& w, uint32_t pg, const std::string* lo, const std::string* hi, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  if (pg < kFirstDataPage || pg >= w.s->pageCount || w.seen[pg]) Fail(kEngDamaged);
  w.seen[pg] = true;
  WorkIdle(w.s, ++w.pages);
  Node* n = LoadNode(w.s, pg);
  bool leaf = n->leaf;
  std::vector<Cell> cells;
  for (size_t i = 0; i < n->Count(); i++) cells.push_back(n->At(i));
  uint32_t left = n->left;
  if (!cells.empty()) {
    if (lo && cells.front().key < *lo) Fail(kEngDamaged);
    if (hi && !(cells.back().key < *hi)) Fail(kEngDamaged);
  }
  if (leaf) {
    if (w.leafDepth < 0)
      w.leafDepth = depth;
    else if (w.leafDepth != depth)
      Fail(kEngDamaged);
    TrimCache(w.s);
    return;
  }
  // A branch may be left with its leftmost child only (its neighbours were too full to merge
  // with); every leaf still lies at the same depth.
  Check(w, left, lo, cells.empty() ? hi : &cells.front().key, depth + 1);
  for (size_t i = 0; i < cells.size(); i++)
    Check(w, cells[i].child, &cells[i].key, i + 1 < cells.size() ? &cells[i + 1].key : hi,
          depth + 1);
  TrimCache(w.s);
}

void CheckFreeList(Walk& w) {
  Store* s = w.s;
  uint32_t pg = s->hdr.freeHead, count = 0;
  while (pg) {
    if (pg < kFirstDataPage || pg >= s->pageCount || w.seen[pg]) Fail(kEngDamaged);
    w.seen[pg] = true;
    WorkIdle(s, ++w.pages);
    uint8_t p[kPageSize];
    if (int r = ReadPageRaw(s, pg, p)) Fail(r);
    if (Get32(p) != Crc32(p + 4, kPageSize - 4) || p[4] != kFreeList || Get32(p + 8) != pg)
      Fail(kEngDamaged);
    uint32_t n = Get16(p + 6);
    if (n > (kPageSize - kPageHeader) / 4) Fail(kEngDamaged);
    for (uint32_t i = 0; i < n; i++) {
      uint32_t f = Get32(p + kPageHeader + 4 * i);
      if (f < kFirstDataPage || f >= s->pageCount || w.seen[f]) Fail(kEngDamaged);
      w.seen[f] = true;
    }
    count += n;
    pg = Get32(p + 16);
  }
  if (count != s->hdr.freeCount) Fail(kEngDamaged);
}

// Every level record points at a level that no other record claims.
void CheckLevels(Store* s) {
  std::vector<uint32_t> claimed;
  std::string pos;
  bool inclusive = true;
  Cell c;
  int32_t records = 0;
  while (TreeNext(s, pos, inclusive, &c)) {
    pos = c.key;
    inclusive = false;
    if ((++records & 63) == 0) WorkIdle(s, records);
    if (c.kind == kLevel) {
      uint32_t l = Get32(reinterpret_cast<const uint8_t*>(c.value.data()));
      if (l <= kLevelRoot || l >= s->nextLevel) Fail(kEngDamaged);
      claimed.push_back(l);
    }
    TrimCache(s);
  }
  std::sort(claimed.begin(), claimed.end());
  if (std::adjacent_find(claimed.begin(), claimed.end()) != claimed.end()) Fail(kEngDamaged);
}

int VerifyStore(Store* s) {
  int r = 0;
  try {
    // The committed state is what gets verified: flush first.
    if (int e = CommitStore(s)) return e;
    Walk w{s, std::vector<bool>(s->pageCount, false)};
    Check(w, s->root, nullptr, nullptr, 0);
    CheckFreeList(w);
    CheckLevels(s);
  } catch (const EngError& e) {
    r = e.code;
  } catch (...) {
    r = kEngNoMemory;
  }
  try {
    TrimCache(s);
  } catch (...) {
  }
  return r;
}

}  // namespace

extern "C" {

OSErr LocalVerify(int16_t id) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  // Every page read from the file during the walk has its checksum checked again.
  c->store->checked.clear();
  return OSErr(Guard(VerifyStore(c->store)));
}

OSErr LocalHBCheck(const char* path, unsigned char* version) {
  if (version) version[0] = 0;
  if (!path) return OSErr(Guard(kEngNotFound));
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, false, false, &f))
    return OSErr(Guard(r == kEngNotFound ? kEngNotFound : kEngNotOurs));
  uint64_t high = 0, low = 0;
  bool busy = false;
  if (OsFileIdentity(f, &high, &low) == 0)
    for (Store* s : OpenStores())
      if (s->fileIdHigh == high && s->fileIdLow == low && !s->readOnly) busy = true;
  HeaderChoice choice;
  int r = ChooseHeader(f, &choice);
  if (!busy) busy = OsLockFile(f, false) == kEngBusy;
  OsCloseFile(f);
  // A file cut short is still a store (one for Recover).
  if (r != 0 && !(r == kEngDamaged && choice.hdr.gen != 0)) return OSErr(Guard(kEngNotOurs));
  if (version) memcpy(version, choice.version, size_t(choice.version[0]) + 1);
  return OSErr(Guard(busy ? kEngBusy : 0));
}

namespace {

// Salvage. The newest committed tree is read first, every page of it that passes its checks
// giving its cells; the key ranges below pages that do not are then filled from the other
// leaf pages of the file (newest generation first per key). Records deleted before the last
// commit therefore stay deleted wherever that tree can still be read. Cells go straight into
// the new store (its cache is bounded); generations of filled-in keys wait in a second
// store beside it, deleted at the end.
struct Range {
  std::string lo, hi;  // [lo, hi); hi empty: no upper bound
  bool Holds(const std::string& k) const {
    return KeyCompare(k, lo) >= 0 && (hi.empty() || KeyCompare(k, hi) < 0);
  }
};

struct Salvage {
  OsFile* file = nullptr;
  uint32_t pages = 0, maxGen = 0xFFFFFFFFu;
  Store* out = nullptr;
  Store* gens = nullptr;  // key -> generation of the cell taken for it (filled-in ranges)
  std::string gensPath;
  std::vector<Range> missing;     // ascending, disjoint
  std::vector<uint8_t> fromTree;  // pages whose cells came from the newest tree
  struct Owner {
    uint32_t gen;
    std::string key;
  };
  std::map<uint32_t, Owner> owners;  // level id -> the record that claims it
  uint32_t nextLevel = 2;
  int32_t records = 0;
  int64_t salvagedBytes = 0;
  RebuildProgress* progress = nullptr;
  bool stopped = false;  // the user stopped the rebuild

  bool ReadPage(uint32_t pg, Node* n) {
    uint8_t page[kPageSize];
    int32_t got = 0;
    if (pg < kFirstDataPage || pg >= pages) return false;
    if (OsReadAt(file, int64_t(pg) * kPageSize, page, kPageSize, &got) || got != int32_t(kPageSize))
      return false;
    return DecodePage(page, pg, n) && n->gen <= maxGen;
  }

  // Takes one cell; false when a newer one already holds its key or its level.
  void Take(const Cell& c, uint32_t gen) {
    if (c.kind == kLevel) {
      uint32_t l = Get32(reinterpret_cast<const uint8_t*>(c.value.data()));
      if (l <= kLevelRoot || l == 0xFFFFFFFFu) return;
      auto it = owners.find(l);
      if (it != owners.end()) {
        if (it->second.gen >= gen) return;  // a newer record owns that level
        if (TreeDelete(out, it->second.key)) records--;
      }
      owners[l] = Owner{gen, c.key};
      nextLevel = std::max(nextLevel, l + 1);
    }
    Cell old;
    if (!TreeFind(out, c.key, &old)) records++;
    TreePut(out, c.key, c.kind, c.value);
    TrimCache(out);
  }

  // The newest tree, depth first with each subtree's key range; a page seen twice or
  // deeper than a tree can be counts as unreadable.
  void WalkTree(uint32_t root) {
    struct Todo {
      uint32_t pg;
      Range range;
      int depth;
    };
    std::vector<Todo> todo{{root, Range{std::string(), std::string()}, 0}};
    std::vector<uint8_t> seen((pages >> 3) + 1, 0);
    int32_t read = 0;
    while (!todo.empty()) {
      if (!progress->Idle(++read)) {
        stopped = true;
        return;
      }
      Todo t = std::move(todo.back());
      todo.pop_back();
      Node n;
      bool again = t.pg < pages && (seen[t.pg >> 3] >> (t.pg & 7) & 1);
      if (again || t.depth > kMaxDepth || !ReadPage(t.pg, &n)) {
        AddMissing(t.range);
        continue;
      }
      seen[t.pg >> 3] = uint8_t(seen[t.pg >> 3] | (1u << (t.pg & 7)));
      if (n.leaf) {
        fromTree[t.pg >> 3] = uint8_t(fromTree[t.pg >> 3] | (1u << (t.pg & 7)));
        salvagedBytes += kPageSize;
        for (size_t i = 0; i < n.Count(); i++) {
          Cell c = n.At(i);
          if (t.range.Holds(c.key)) Take(c, n.gen);
        }
        continue;
      }
      // Children pushed last first, so that keys arrive in ascending order.
      size_t count = n.Count();
      for (size_t i = count + 1; i-- > 0;) {
        Range r;
        r.lo = i == 0 ? t.range.lo : std::string(n.Key(i - 1));
        r.hi = i < count ? std::string(n.Key(i)) : t.range.hi;
        // separators outside the parent's range: keep the parent's bounds
        if (KeyCompare(r.lo, t.range.lo) < 0) r.lo = t.range.lo;
        if (!t.range.hi.empty() && (r.hi.empty() || KeyCompare(r.hi, t.range.hi) > 0))
          r.hi = t.range.hi;
        if (!r.hi.empty() && KeyCompare(r.lo, r.hi) >= 0) continue;
        todo.push_back({i == 0 ? n.left : n.Child(i - 1), std::move(r), t.depth + 1});
      }
    }
  }

  void AddMissing(const Range& r) {
    // Ranges arrive in ascending order; one that touches the last joins it.
    if (!missing.empty() && missing.back().hi == r.lo && !r.lo.empty()) {
      missing.back().hi = r.hi;
      return;
    }
    missing.push_back(r);
  }

  bool InMissing(const std::string& k) const {
    size_t lo = 0, hi = missing.size();
    while (lo < hi) {  // the last range starting at or before k
      size_t mid = (lo + hi) / 2;
      if (KeyCompare(missing[mid].lo, k) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo > 0 && missing[lo - 1].Holds(k);
  }

  // Every other leaf of the file, for the keys the tree could not give.
  void FillIn() {
    for (uint32_t pg = kFirstDataPage; pg < pages; pg++) {
      if (!progress->Idle(int32_t(pg))) {
        stopped = true;
        return;
      }
      if (fromTree[pg >> 3] >> (pg & 7) & 1) continue;
      Node n;
      if (!ReadPage(pg, &n) || !n.leaf) continue;
      bool any = false;
      for (size_t i = 0; i < n.Count(); i++) {
        Cell c = n.At(i);
        if (!InMissing(c.key)) continue;
        uint8_t gen[4];
        Put32(gen, n.gen);
        Cell seen;
        if (TreeFind(gens, c.key, &seen) &&
            Get32(reinterpret_cast<const uint8_t*>(seen.value.data())) >= n.gen)
          continue;
        TreePut(gens, c.key, kData, std::string(reinterpret_cast<char*>(gen), 4));
        TrimCache(gens);
        Take(c, n.gen);
        any = true;
      }
      if (any) salvagedBytes += kPageSize;
    }
  }
};

int Rebuild(RebuildProgress* progress, const char* damagedPath, const char* newPath,
            int32_t* result) {
  Salvage v;
  v.progress = progress;
  if (int r = OsOpenFile(damagedPath, false, false, &v.file)) return r;
  struct CloseLater {
    Salvage& v;
    const char* newPath;
    bool ok = false;
    ~CloseLater() {
      if (v.out) {
        if (!ok) v.out->broken = kEngDamaged;  // nothing more reaches the new file
        CloseStore(v.out);
      }
      if (v.gens) {
        v.gens->broken = kEngDamaged;
        CloseStore(v.gens);
        OsDeletePath(v.gensPath.c_str());
      }
      if (!ok) OsDeletePath(newPath);
      OsCloseFile(v.file);
    }
  } later{v, newPath};
  if (OsLockFile(v.file, false) == kEngBusy) return kEngBusy;
  int64_t size = 0;
  if (int r = OsFileSize(v.file, &size)) return r;
  v.pages = uint32_t(std::min<int64_t>(size / kPageSize, kMaxPages));
  v.fromTree.assign((v.pages >> 3) + 1, 0);
  HeaderChoice choice;
  ChooseHeader(v.file, &choice);  // a header cut off from its pages still names a tree
  bool tree = choice.hdr.gen != 0;
  if (int r = CreateStore(newPath, &v.out)) {
    later.newPath = "";
    return r;
  }
  progress->Begin(int32_t(v.pages));
  progress->Step(1, int32_t(v.pages));
  if (tree) {
    v.maxGen = choice.hdr.gen;
    v.nextLevel = std::max(v.nextLevel, choice.hdr.nextLevel);
    v.WalkTree(choice.hdr.root);
  } else {
    v.missing.push_back(Range{std::string(), std::string()});
  }
  if (v.stopped) return kEngCancelled;
  progress->Step(2, int32_t(v.pages));
  if (!v.missing.empty()) {
    v.gensPath = std::string(newPath) + ".salvage";
    OsDeletePath(v.gensPath.c_str());
    if (int r = CreateStore(v.gensPath.c_str(), &v.gens)) return r;
    v.FillIn();
    if (v.stopped) return kEngCancelled;
  }
  // Neither a header nor a single page of ours: not a store file, so no new file either.
  if (!tree && v.salvagedBytes == 0) return kEngNotOurs;
  progress->Step(3, 1);
  v.out->nextLevel = std::max(v.out->nextLevel, v.nextLevel);
  if (int r = CommitStore(v.out)) return r;
  if (!progress->Idle(1)) return kEngCancelled;
  later.ok = true;
  if (result) {
    result[0] = int32_t(v.salvagedBytes / 1024);
    result[1] = v.records;
    result[2] = 0;
    result[3] = 0;
  }
  return 0;
}

}  // namespace

// Every readable record of a damaged file into a new one; the damaged file is only read.
OSErr HBRebuildFile(void* progressRecord, const char* damagedPath, const char* newPath,
                    int32_t* result) {
  if (!damagedPath || !newPath) return OSErr(Guard(kEngBadArg));
  RebuildProgress progress(static_cast<void**>(progressRecord));
  int r = 0;
  try {
    r = Rebuild(&progress, damagedPath, newPath, result);
  } catch (const EngError& e) {
    r = e.code;
  } catch (...) {
    r = kEngNoMemory;
  }
  if (r) progress.End();  // only a finished rebuild hands its progress on
  return OSErr(Guard(r));
}

// Files of the previous block format are not produced by this engine; a store file of the
// current format is copied as it is.
OSErr HBConvertSmallBlkFile(int16_t oldRefNum, const char* newPath) {
  int32_t size = 0;
  if (OSErr r = OSGetEOF(oldRefNum, &size)) return r;
  if (OSErr r = OSCreate(newPath)) return r;
  int16_t out = 0;
  if (OSErr r = OSOpen(newPath, 3, &out)) return r;
  OSSetFPos(oldRefNum, 0);
  std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[65536]);
  if (!buf) {
    OSClose(out);
    return OSErr(Guard(kEngNoMemory));
  }
  OSErr r = 0;
  for (int32_t done = 0; done < size && r == 0;) {
    int32_t n = std::min<int32_t>(65536, size - done);
    r = OSRead(oldRefNum, &n, buf.get());
    if (r == kEngEndOfFile && n > 0) r = 0;
    if (r == 0) r = OSWrite(out, &n, buf.get());
    done += n;
    if (n == 0) break;
  }
  OSClose(out);
  return r;
}

}  // extern "C"
