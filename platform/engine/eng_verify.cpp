// Whole-file checks and salvage.
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>

#include "eng_cursors.h"

using namespace eng;

namespace {

struct Walk {
  Store* s;
  std::vector<bool> seen;
  int leafDepth = -1;
};

// Checks one subtree: checksums (through the loader), key order within [lo, hi), equal depth.
void Check(Walk& w, uint32_t pg, const std::string* lo, const std::string* hi, int depth) {
  if (depth > kMaxDepth) Fail(kEngDamaged);
  if (pg < kFirstDataPage || pg >= w.s->pageCount || w.seen[pg]) Fail(kEngDamaged);
  w.seen[pg] = true;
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
  if (cells.empty()) Fail(kEngDamaged);
  Check(w, left, lo, &cells.front().key, depth + 1);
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
  while (TreeNext(s, pos, inclusive, &c)) {
    pos = c.key;
    inclusive = false;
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
  } catch (const std::bad_alloc&) {
    r = kEngNoMemory;
  }
  TrimCache(s);
  return r;
}

}  // namespace

extern "C" {

OSErr LocalVerify(int16_t id) {
  Cursor* c = BoundCursor(id);
  if (!c) return kEngBadId;
  // Every page read from the file during the walk has its checksum checked again.
  c->store->checked.clear();
  return OSErr(VerifyStore(c->store));
}

OSErr LocalHBCheck(const char* path, unsigned char* version) {
  if (version) version[0] = 0;
  if (!path) return kEngNotFound;
  for (Store* s : OpenStores())
    if (s->path == path && !s->readOnly) return kEngBusy;
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, false, false, &f))
    return r == kEngNotFound ? OSErr(kEngNotFound) : OSErr(-1);
  uint8_t a[kHeaderSize], b[kHeaderSize];
  int32_t ga = 0, gb = 0;
  OsReadAt(f, 0, a, kHeaderSize, &ga);
  OsReadAt(f, kPageSize, b, kHeaderSize, &gb);
  int lock = OsLockFile(f, false);
  OsCloseFile(f);
  Header h;
  const uint8_t* good = nullptr;
  if (ga == int32_t(kHeaderSize) && ReadHeaderSlot(a, &h))
    good = a;
  else if (gb == int32_t(kHeaderSize) && ReadHeaderSlot(b, &h))
    good = b;
  if (!good) return -1;
  if (version) {
    uint8_t n = std::min<uint8_t>(good[44], 31);
    version[0] = n;
    memcpy(version + 1, good + 45, n);
  }
  return lock == kEngBusy ? OSErr(kEngBusy) : OSErr(0);
}

// Salvage: every readable record of the damaged file goes into a new file. Records come from
// the newest committed tree where it can be read; where it cannot, leaf pages found anywhere
// in the file fill in, the newest generation winning.
OSErr HBRebuildFile(void*, const char* damagedPath, const char* newPath, int32_t* result) {
  if (!damagedPath || !newPath) return kEngBadArg;
  OsFile* f = nullptr;
  if (int r = OsOpenFile(damagedPath, false, false, &f)) return OSErr(r);
  int64_t size = 0;
  OsFileSize(f, &size);
  uint32_t pages = uint32_t(std::min<int64_t>(size / kPageSize, 0x80000));
  uint32_t maxGen = 0xFFFFFFFFu;
  {
    uint8_t a[kHeaderSize], b[kHeaderSize];
    int32_t ga = 0, gb = 0;
    OsReadAt(f, 0, a, kHeaderSize, &ga);
    OsReadAt(f, kPageSize, b, kHeaderSize, &gb);
    Header ha, hb;
    bool va = ga == int32_t(kHeaderSize) && ReadHeaderSlot(a, &ha);
    bool vb = gb == int32_t(kHeaderSize) && ReadHeaderSlot(b, &hb);
    if (va || vb) maxGen = std::max(va ? ha.gen : 0, vb ? hb.gen : 0);
  }
  // key -> (generation, cell)
  std::map<std::string, std::pair<uint32_t, Cell>> found;
  uint32_t nextLevel = 2;
  int64_t salvaged = 0;
  std::unique_ptr<uint8_t[]> page(new uint8_t[kPageSize]);
  for (uint32_t pg = kFirstDataPage; pg < pages; pg++) {
    int32_t got = 0;
    if (OsReadAt(f, int64_t(pg) * kPageSize, page.get(), kPageSize, &got) ||
        got != int32_t(kPageSize))
      continue;
    Node n;
    if (!DecodePage(page.get(), pg, &n) || !n.leaf || n.gen > maxGen) continue;
    salvaged += kPageSize;
    for (size_t ci = 0; ci < n.Count(); ci++) {
      Cell c = n.At(ci);
      auto it = found.find(c.key);
      if (it != found.end() && it->second.first >= n.gen) continue;
      if (c.kind == kLevel)
        nextLevel =
            std::max(nextLevel, Get32(reinterpret_cast<const uint8_t*>(c.value.data())) + 1);
      found[c.key] = {n.gen, c};
    }
  }
  OsCloseFile(f);
  // Drop deleted-then-reused level ids: a level claimed twice keeps its newest owner.
  std::map<uint32_t, std::pair<uint32_t, std::string>> owner;
  for (auto& [k, gc] : found)
    if (gc.second.kind == kLevel) {
      uint32_t l = Get32(reinterpret_cast<const uint8_t*>(gc.second.value.data()));
      auto it = owner.find(l);
      if (it == owner.end() || it->second.first < gc.first) owner[l] = {gc.first, k};
    }
  Store* s = nullptr;
  if (int r = CreateStore(newPath, &s)) return OSErr(r);
  int32_t records = 0;
  int r = 0;
  try {
    for (auto& [k, gc] : found) {
      Cell& c = gc.second;
      if (c.kind == kLevel) {
        uint32_t l = Get32(reinterpret_cast<const uint8_t*>(c.value.data()));
        if (l <= kLevelRoot || owner[l].second != k) continue;
      }
      TreePut(s, k, c.kind, c.value);
      records++;
      TrimCache(s);
    }
    s->nextLevel = std::max(s->nextLevel, nextLevel);
    r = CommitStore(s);
  } catch (const EngError& e) {
    r = e.code;
  }
  CloseStore(s);
  if (result) {
    result[0] = int32_t(salvaged / 1024);
    result[1] = records;
    result[2] = 0;
    result[3] = 0;
  }
  return OSErr(r);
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
  std::unique_ptr<uint8_t[]> buf(new uint8_t[65536]);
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
