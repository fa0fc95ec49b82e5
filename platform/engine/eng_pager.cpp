// Pages, the bounded page cache, and the copy-on-write commit with two alternating headers.
#include <string.h>

#include <algorithm>
#include <memory>
#include <new>

#include "eng_internal.h"

namespace eng {

uint32_t g_cacheLimit = kDefaultCachePages;
uint32_t g_pageLimit = kMaxPages;
EngineErrorProc g_errorProc = nullptr;

void Fail(int code) { throw EngError{code}; }

namespace {
// Slicing by eight: eight table lookups per eight bytes instead of one per byte.
struct CrcTables {
  uint32_t t[8][256];
  CrcTables() {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; i++)
      for (int k = 1; k < 8; k++) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};
const CrcTables g_crc;
}  // namespace

uint32_t Crc32(const uint8_t* data, size_t n) {
  const auto& t = g_crc.t;
  uint32_t c = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint8_t* p = data + i;
    uint32_t a = c ^ (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                      (uint32_t(p[3]) << 24));
    uint32_t b =
        uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
    c = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
        t[3][b & 0xFF] ^ t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
  }
  for (; i < n; i++) c = t[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

static const uint8_t kMagic[8] = {'T', 'S', 'S', 'T', 'O', 'R', 'E', 0};

bool AskRetry(Store* s, int code) {
  if (code != kEngReadError && code != kEngWriteError && code != kEngDiskFull) return false;
  return g_errorProc && g_errorProc(code, s ? s->path.c_str() : nullptr);
}

static int WriteRetry(Store* s, int64_t off, const void* buf, int32_t n) {
  for (;;) {
    int r = OsWriteAt(s->file, off, buf, n);
    if (r == 0) s->fileSize = std::max(s->fileSize, off + n);
    if (r == 0 || !AskRetry(s, r)) return r;
  }
}
static int SyncRetry(Store* s) {
  for (;;) {
    int r = OsSync(s->file);
    if (r == 0 || !AskRetry(s, r)) return r;
  }
}

int ReadPageRaw(Store* s, uint32_t pgno, uint8_t* page) {
  for (;;) {
    int32_t got = 0;
    int r = OsReadAt(s->file, int64_t(pgno) * kPageSize, page, kPageSize, &got);
    if (r == 0) return got == int32_t(kPageSize) ? 0 : kEngDamaged;
    if (!AskRetry(s, r)) return r;
  }
}

// ---- page encoding ----

bool EncodePage(const Node* n, uint8_t* p) {
  if (n->bytes > kPageSize || n->Count() > kMaxCells) return false;
  p[4] = n->leaf ? kLeaf : kBranch;
  p[5] = 0;
  Put16(p + 6, uint16_t(n->Count()));
  Put32(p + 8, n->pgno);
  Put32(p + 12, n->gen);
  Put32(p + 16, n->left);
  // The node keeps its cells in the page's format: copy them in key order.
  uint32_t o = kPageHeader;
  for (size_t i = 0; i < n->Count(); i++) {
    uint32_t len = n->PageBytes(i);
    if (o + len > kPageSize) return false;  // the byte count disagrees with the cells
    memcpy(p + o, n->Raw(i), len);
    o += len;
  }
  memset(p + o, 0, kPageSize - o);
  Put32(p + 20, o);
  Put32(p, Crc32(p + 4, kPageSize - 4));
  return true;
}

// Indexes the page held whole in n->heap; every length is checked before it is used.
static bool IndexPage(Node* n, uint32_t pgno, bool checkSum) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(n->heap.data());
  if (checkSum && Get32(p) != Crc32(p + 4, kPageSize - 4)) return false;
  if ((p[4] != kLeaf && p[4] != kBranch) || Get32(p + 8) != pgno) return false;
  n->leaf = p[4] == kLeaf;
  n->pgno = pgno;
  n->gen = Get32(p + 12);
  n->left = Get32(p + 16);
  n->dirty = false;
  uint32_t count = Get16(p + 6), end = Get32(p + 20);
  if (end < kPageHeader || end > kPageSize || count > kMaxCells) return false;
  n->off.resize(count);
  const uint32_t head = n->leaf ? 5 : 6;
  uint32_t o = kPageHeader, prevAt = 0, prevLen = 0;
  for (uint32_t i = 0; i < count; i++) {
    if (o + head > end) return false;
    uint32_t k = Get16(p + o), v = 0;
    if (n->leaf) {
      v = Get16(p + o + 2);
      uint8_t kind = p[o + 4];
      if (kind > kLevel || v > kEngMaxData || (kind == kLevel && v != 4)) return false;
    }
    if (k < 4 || k > 4 + kEngMaxKey || o + head + k + v > end) return false;
    uint32_t keyAt = o + head;
    // keys strictly ascending, shorter first on a common prefix
    if (i > 0 && KeyCompare(p + prevAt, prevLen, p + keyAt, k) >= 0) return false;
    prevAt = keyAt;
    prevLen = k;
    n->off[i] = o;
    o = keyAt + k + v;
  }
  if (o != end) return false;
  // The page header stays in front of the cells as dead bytes until the node is compacted.
  n->heap.resize(end);
  n->garbage = kPageHeader;
  n->bytes = end;
  return true;
}

bool DecodePage(const uint8_t* p, uint32_t pgno, Node* n, bool checkSum) {
  n->heap.assign(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(p) + kPageSize);
  return IndexPage(n, pgno, checkSum);
}

// ---- cache ----

static void SetSlot(Store* s, uint32_t pg, Node* n) {
  if (pg >= s->slot.size()) s->slot.resize(std::max<size_t>(pg + 1, s->slot.size() * 2), nullptr);
  s->slot[pg] = n;
}

static void Insert(Store* s, Node* n) {
  SetSlot(s, n->pgno, n);
  n->ringAt = uint32_t(s->ring.size());
  s->ring.push_back(n);
  s->used.push_back(1);
}

void RemoveFromCache(Store* s, Node* n) {
  if (n->pgno < s->slot.size() && s->slot[n->pgno] == n) s->slot[n->pgno] = nullptr;
  Node* last = s->ring.back();
  s->ring[n->ringAt] = last;
  s->used[n->ringAt] = s->used.back();
  last->ringAt = n->ringAt;
  s->ring.pop_back();
  s->used.pop_back();
}

Node* LoadNode(Store* s, uint32_t pgno) {
  if (Node* n = s->Cached(pgno)) {
    s->used[n->ringAt] = 1;
    return n;
  }
  if (pgno < kFirstDataPage || pgno >= s->pageCount) Fail(kEngDamaged);
  // A node dropped from the cache lends its buffers: no allocation per miss.
  std::unique_ptr<Node> n;
  if (!s->spare.empty()) {
    n.reset(s->spare.back());
    s->spare.pop_back();
  } else {
    n = std::make_unique<Node>();
  }
  if (n->heap.capacity() < kPageSize) std::vector<char>().swap(n->heap);
  n->heap.reserve(kPageSize);
  n->heap.resize(kPageSize);
  if (int r = ReadPageRaw(s, pgno, reinterpret_cast<uint8_t*>(n->heap.data()))) {
    s->spare.push_back(n.release());
    Fail(r);
  }
  // While we hold the file's lock no one else writes it: a page whose checksum held once
  // this session (or that we wrote ourselves) is not summed again each time it returns.
  bool known = s->Checked(pgno);
  // A page newer than the header in use was written by a transaction that never committed
  // (or by this session, for the transaction being built): the tree cannot point at it.
  if (!IndexPage(n.get(), pgno, !known) ||
      (n->gen > s->hdr.gen && !(n->gen == s->txn && s->Ours(pgno)))) {
    s->spare.push_back(n.release());
    Fail(kEngDamaged);
  }
  if (!known) s->MarkChecked(pgno);
  Node* raw = n.release();
  Insert(s, raw);
  return raw;
}

// ---- undoing a failed call ----

static bool Kept(const Store* s, uint32_t pg) {
  const auto& b = s->undo.keptBits;
  return (pg >> 3) < b.size() && (b[pg >> 3] >> (pg & 7) & 1);
}
static void Keep(Store* s, uint32_t pg) {
  auto& b = s->undo.keptBits;
  if ((pg >> 3) >= b.size()) b.resize((pg >> 3) + 1024, 0);
  s->undo.kept.push_back(pg);
  b[pg >> 3] = uint8_t(b[pg >> 3] | (1u << (pg & 7)));
}
static void LogOp(Store* s, Undo::Op op, uint32_t pg) {
  if (s->undo.active && !s->undo.lost) s->undo.ops.push_back({op, pg});
}
// A call that changes more pages of its own transaction than this keeps no record (memory
// stays bounded) and stops the store if it fails.
constexpr size_t kMaxImages = 1024;

static void KeepImage(Store* s, Node* n);

void BeforeChange(Store* s, Node* n) {
  KeepImage(s, n);
  // Changed in place: it must reach the file again even if it was written before.
  n->dirty = true;
  s->changed = true;
  s->modCount++;
}

static void KeepImage(Store* s, Node* n) {
  Undo& u = s->undo;
  if (!u.active || u.lost || n->gen != s->txn || Kept(s, n->pgno)) return;
  if (u.images.size() >= kMaxImages) {
    u.lost = true;
    return;
  }
  // A spare node lends its buffers: a put copies its leaf without an allocation.
  std::unique_ptr<Node> copy;
  if (!s->spare.empty()) {
    copy.reset(s->spare.back());
    s->spare.pop_back();
  } else {
    copy.reset(new Node);
  }
  copy->pgno = n->pgno;
  copy->gen = n->gen;
  copy->leaf = n->leaf;
  copy->left = n->left;
  copy->off.resize(n->Count());
  memcpy(copy->off.at, n->off.at, n->Count() * sizeof n->off.at[0]);
  copy->heap.assign(n->heap.begin(), n->heap.end());
  copy->garbage = n->garbage;
  copy->bytes = n->bytes;
  Room(u.images, 1);
  Room(u.kept, 1);
  u.images.push_back(copy.release());
  Keep(s, n->pgno);
}

static void ClearUndo(Store* s) {
  Undo& u = s->undo;
  for (Node* n : u.images) {
    if (n && s->spare.size() < 16 && s->spare.size() < s->spare.capacity())
      s->spare.push_back(n);
    else
      delete n;
  }
  u.images.clear();
  u.ops.clear();
  u.born.clear();
  for (uint32_t pg : u.kept) u.keptBits[pg >> 3] = 0;
  u.kept.clear();
  u.lost = false;
}

void BeginUndo(Store* s) {
  Undo& u = s->undo;
  ClearUndo(s);
  s->spare.reserve(16);
  u.active = true;
  u.root = s->root;
  u.pageCount = s->pageCount;
  u.nextLevel = s->nextLevel;
  u.changed = s->changed;
}

void EndUndo(Store* s) {
  ClearUndo(s);
  s->undo.active = false;
}

void ForgetUndo(Store* s) {
  bool active = s->undo.active;
  if (active) BeginUndo(s);  // what follows in the call is undone back to here
}

static void DropCached(Store* s, uint32_t pg) {
  if (Node* n = s->Cached(pg)) {
    RemoveFromCache(s, n);
    delete n;
  }
}

void RollBack(Store* s, int code) {
  Undo& u = s->undo;
  if (!u.active) return;
  bool changedSince = s->changed != u.changed || s->root != u.root || s->pageCount != u.pageCount ||
                      !u.ops.empty() || !u.images.empty();
  if (u.lost && changedSince) {
    // Too much changed to put back: nothing more may reach the file from this session.
    if (!s->broken) s->broken = code;
    EndUndo(s);
    return;
  }
  try {
    for (uint32_t pg : u.born) DropCached(s, pg);
    for (size_t i = u.ops.size(); i-- > 0;) {
      auto [op, pg] = u.ops[i];
      if (op == Undo::kTookFree)
        s->reusable.push_back(pg);
      else if (op == Undo::kFreedNow)
        s->reusable.pop_back();
      else
        s->pending.pop_back();
      DropCached(s, pg);
    }
    for (Node*& image : u.images) {
      DropCached(s, image->pgno);
      image->dirty = true;  // its place in the file may hold the failed call's version
      Insert(s, image);
      image = nullptr;
    }
    s->shape++;
    s->root = u.root;
    s->pageCount = u.pageCount;
    s->nextLevel = u.nextLevel;
    s->changed = u.changed;
    s->modCount++;
  } catch (...) {
    if (!s->broken) s->broken = code;
  }
  EndUndo(s);
}

static uint32_t AllocPage(Store* s) {
  if (s->undo.active) {
    Room(s->undo.ops, 1);
    Room(s->undo.born, 1);
    Room(s->undo.kept, 1);
  }
  uint32_t p;
  if (!s->reusable.empty()) {
    p = s->reusable.back();
    s->reusable.pop_back();
    LogOp(s, Undo::kTookFree, p);
  } else {
    if (s->pageCount >= g_pageLimit) Fail(kEngDiskFull);
    p = s->pageCount++;
  }
  if (s->undo.active && !s->undo.lost) {
    s->undo.born.push_back(p);
    Keep(s, p);
  }
  return p;
}

// Fails unless `count` more pages can be handed out, so that a split never stops half way
// for want of a page.
void ReservePages(Store* s, uint32_t count) {
  if (s->reusable.size() + (g_pageLimit > s->pageCount ? g_pageLimit - s->pageCount : 0) < count)
    Fail(kEngDiskFull);
}

Node* NewNode(Store* s, bool leaf) {
  // A spare node lends its buffer; a fresh one gets a page and a quarter at once, so that
  // filling it costs one allocation, not one per quarter page (the heap is slow under Wine).
  std::unique_ptr<Node> fresh;
  if (!s->spare.empty()) {
    fresh.reset(s->spare.back());
    s->spare.pop_back();
    std::vector<char> buffer;
    buffer.swap(fresh->heap);
    *fresh = Node();
    buffer.clear();
    fresh->heap.swap(buffer);
  } else {
    fresh.reset(new Node);
    fresh->heap.reserve(kPageSize + kPageSize / 4);
  }
  Room(s->ring, 1);
  Room(s->used, 1);
  Node* n = fresh.get();
  s->shape++;
  n->leaf = leaf;
  n->pgno = AllocPage(s);
  n->gen = s->txn;
  n->dirty = true;
  SetSlot(s, n->pgno, nullptr);  // grows the table before anything can fail half way
  Insert(s, fresh.release());
  s->changed = true;
  return n;
}

Node* Writable(Store* s, Node* n) {
  if (s->readOnly) Fail(kEngWritePerm);
  if (s->broken) Fail(s->broken);
  if (n->gen == s->txn) {
    BeforeChange(s, n);
    s->changed = true;
    s->modCount++;
    n->dirty = true;
    return n;
  }
  s->changed = true;
  s->modCount++;
  s->shape++;  // the page moves
  Room(s->pending, 1);
  if (s->undo.active) Room(s->undo.ops, 2);  // nothing fails past here
  uint32_t fresh = AllocPage(s);
  SetSlot(s, fresh, nullptr);
  if (s->Cached(n->pgno) == n) s->slot[n->pgno] = nullptr;
  s->pending.push_back(n->pgno);
  LogOp(s, Undo::kFreedLater, n->pgno);
  n->pgno = fresh;
  n->gen = s->txn;
  n->dirty = true;
  SetSlot(s, fresh, n);
  return n;
}

void FreeNode(Store* s, Node* n) {
  Room(s->reusable, 1);
  Room(s->pending, 1);
  if (s->undo.active) Room(s->undo.ops, 1);
  BeforeChange(s, n);
  s->shape++;
  // A page made in this generation is not part of the committed state: reuse it at once.
  if (n->gen == s->txn) {
    s->reusable.push_back(n->pgno);
    LogOp(s, Undo::kFreedNow, n->pgno);
  } else {
    s->pending.push_back(n->pgno);
    LogOp(s, Undo::kFreedLater, n->pgno);
  }
  RemoveFromCache(s, n);
  delete n;
}

static int WriteNode(Store* s, Node* n) {
  uint8_t page[kPageSize];
  if (!EncodePage(n, page)) return kEngDamaged;  // never written past a page
  s->written.push_back(n->pgno);
  s->MarkOurs(n->pgno);
  int r = WriteRetry(s, int64_t(n->pgno) * kPageSize, page, kPageSize);
  if (r == 0) {
    n->dirty = false;
    s->MarkChecked(n->pgno);
  }
  return r;
}

// Changed pages in page order, each run of consecutive pages (at most kRunPages) in one
// write: a system call per page is what costs under Wine. A page is clean only once the
// write of its run succeeded, so a failed run is written again, whole, by the next try.
static int WriteNodes(Store* s, const std::vector<Node*>& sorted) {
  constexpr size_t kRunPages = 64;
  std::unique_ptr<uint8_t[]> run(new (std::nothrow) uint8_t[kRunPages * kPageSize]);
  if (!run) {
    for (Node* n : sorted)
      if (int r = WriteNode(s, n)) return r;
    return 0;
  }
  for (size_t i = 0; i < sorted.size();) {
    size_t k = 0;
    while (i + k < sorted.size() && k < kRunPages &&
           sorted[i + k]->pgno == sorted[i]->pgno + k) {
      if (!EncodePage(sorted[i + k], run.get() + k * kPageSize)) return kEngDamaged;
      k++;
    }
    for (size_t j = 0; j < k; j++) {
      s->written.push_back(sorted[i + j]->pgno);
      s->MarkOurs(sorted[i + j]->pgno);
    }
    int r = WriteRetry(s, int64_t(sorted[i]->pgno) * kPageSize, run.get(),
                       int32_t(k * kPageSize));
    if (r) return r;
    for (size_t j = 0; j < k; j++) {
      sorted[i + j]->dirty = false;
      s->MarkChecked(sorted[i + j]->pgno);
    }
    i += k;
  }
  return 0;
}

void TrimCache(Store* s) {
  // Clock: a page used since the hand last passed gets another round.
  while (s->ring.size() > s->cacheLimit) {
    if (s->hand >= s->ring.size()) s->hand = 0;
    if (s->used[s->hand]) {
      s->used[s->hand] = 0;
      s->hand++;
      continue;
    }
    Node* n = s->ring[s->hand];
    // A dirty page goes to its own (uncommitted) place in the file; the committed state
    // never points there, so this is safe before the commit.
    if (n->dirty && WriteNode(s, n) != 0) return;
    RemoveFromCache(s, n);  // the ring's last node takes this place, under the hand
    if (s->spare.size() < 16)
      s->spare.push_back(n);
    else
      delete n;
  }
}

static void DropCache(Store* s) {
  for (Node* n : s->ring) delete n;
  for (Node* n : s->spare) delete n;
  s->ring.clear();
  s->used.clear();
  s->spare.clear();
  s->slot.clear();
  s->hand = 0;
}

// ---- headers ----

static void EncodeHeader(const Header& h, uint8_t* p) {
  memset(p, 0, kHeaderSize);
  memcpy(p, kMagic, 8);
  Put32(p + 8, kFormatVersion);
  Put32(p + 12, kPageSize);
  Put32(p + 16, h.gen);
  Put32(p + 20, h.root);
  Put32(p + 24, h.pageCount);
  Put32(p + 28, h.freeHead);
  Put32(p + 32, h.freeCount);
  Put32(p + 36, h.nextLevel);
  Put32(p + 40, h.identity);
  size_t vl = strlen(kVersionText);
  p[44] = uint8_t(vl);
  memcpy(p + 45, kVersionText, vl);
  Put32(p + kHeaderSize - 4, Crc32(p, kHeaderSize - 4));
}

bool ReadHeaderSlot(const uint8_t* p, Header* h) {
  if (memcmp(p, kMagic, 8) != 0) return false;
  if (Get32(p + kHeaderSize - 4) != Crc32(p, kHeaderSize - 4)) return false;
  if (Get32(p + 8) != kFormatVersion || Get32(p + 12) != kPageSize) return false;
  h->gen = Get32(p + 16);
  h->root = Get32(p + 20);
  h->pageCount = Get32(p + 24);
  h->freeHead = Get32(p + 28);
  h->freeCount = Get32(p + 32);
  h->nextLevel = Get32(p + 36);
  h->identity = Get32(p + 40);
  if (h->pageCount < kFirstDataPage + 1 || h->pageCount > 0x80000) return false;
  if (h->root < kFirstDataPage || h->root >= h->pageCount) return false;
  if (h->freeHead != 0 && (h->freeHead < kFirstDataPage || h->freeHead >= h->pageCount))
    return false;
  return true;
}

static int64_t HeaderOffset(const Store* s, uint32_t gen) {
  return (gen & 1) ? kPageSize : s->slotA;
}

static bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (p[i]) return false;
  return true;
}

int ChooseHeader(OsFile* f, HeaderChoice* out) {
  int64_t size = 0;
  uint8_t old[kHeaderSize], a[kHeaderSize], b[kHeaderSize];
  int32_t go = 0, ga = 0, gb = 0;
  int r = OsFileSize(f, &size);
  if (!r) r = OsReadAt(f, 0, old, kHeaderSize, &go);
  if (!r) r = OsReadAt(f, kHeaderAAt, a, kHeaderSize, &ga);
  if (!r) r = OsReadAt(f, kPageSize, b, kHeaderSize, &gb);
  if (r) return r;
  // Files made before page 0 began with the signature keep header A at its start.
  out->slotA = kHeaderAAt;
  if (go >= 8 && memcmp(old, kMagic, 8) == 0) {
    memcpy(a, old, kHeaderSize);
    ga = go;
    out->slotA = 0;
  }
  Header ha, hb;
  bool va = ga == int32_t(kHeaderSize) && ReadHeaderSlot(a, &ha);
  bool vb = gb == int32_t(kHeaderSize) && ReadHeaderSlot(b, &hb);
  if (!va && !vb) {
    bool ours = (ga >= 8 && memcmp(a, kMagic, 8) == 0) || (gb >= 8 && memcmp(b, kMagic, 8) == 0);
    return ours ? kEngDamaged : kEngNotOurs;
  }
  bool useA = va && (!vb || ha.gen > hb.gen);
  out->hdr = useA ? ha : hb;
  const uint8_t* raw = useA ? a : b;
  uint8_t n = std::min<uint8_t>(raw[44], 31);
  out->version[0] = n;
  memcpy(out->version + 1, raw + 45, n);
  // The newest commit's pages must all be in the file: a file cut short is damaged, not an
  // older state to open silently.
  if (int64_t(out->hdr.pageCount) * kPageSize > size) return kEngDamaged;
  // One slot unreadable: unless it was never written (a store with a single commit), it is a
  // torn newer header and this one may be older than the last flush.
  const uint8_t* other = useA ? b : a;
  int32_t otherGot = useA ? gb : ga;
  bool neverWritten =
      out->hdr.gen == 1 && (otherGot < int32_t(kHeaderSize) || AllZero(other, kHeaderSize));
  out->fellBack = !(va && vb) && !neverWritten;
  return 0;
}

// Reads the committed free list; false when it is damaged.
static bool LoadFreeList(Store* s) {
  uint32_t pg = s->hdr.freeHead, seen = 0;
  std::vector<bool> mark(s->pageCount, false);
  while (pg != 0) {
    if (pg < kFirstDataPage || pg >= s->pageCount || mark[pg] || ++seen > s->pageCount)
      return false;
    mark[pg] = true;
    uint8_t p[kPageSize];
    if (ReadPageRaw(s, pg, p) != 0) return false;
    if (Get32(p) != Crc32(p + 4, kPageSize - 4) || p[4] != kFreeList || Get32(p + 8) != pg)
      return false;
    uint32_t count = Get16(p + 6);
    if (count > (kPageSize - kPageHeader) / 4) return false;
    s->freePages.push_back(pg);
    for (uint32_t i = 0; i < count; i++) {
      uint32_t f = Get32(p + kPageHeader + 4 * i);
      if (f < kFirstDataPage || f >= s->pageCount || mark[f]) return false;
      mark[f] = true;
      s->reusable.push_back(f);
    }
    pg = Get32(p + 16);
  }
  return s->reusable.size() == s->hdr.freeCount;
}

// Nil when memory is short; the caller closes what it opened.
static Store* NewStoreObject(const char* path) {
  Store* s = new (std::nothrow) Store;
  if (!s) return nullptr;
  try {
    s->path = path;
  } catch (...) {
    delete s;
    return nullptr;
  }
  s->cacheLimit = g_cacheLimit;
  return s;
}

int OpenStore(const char* path, bool readOnly, Store** out) {
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, !readOnly, false, &f)) return r;
  std::unique_ptr<Store> s(NewStoreObject(path));
  if (!s) {
    OsCloseFile(f);
    return kEngNoMemory;
  }
  s->file = f;
  s->readOnly = readOnly;
  auto fail = [&](int code) {
    DropCache(s.get());
    OsCloseFile(f);
    return code;
  };
  // One writer per file inside this process too, under whatever spelling of its path.
  if (int r = OsFileIdentity(f, &s->fileIdHigh, &s->fileIdLow)) return fail(r);
  for (Store* o : OpenStores())
    if (o->fileIdHigh == s->fileIdHigh && o->fileIdLow == s->fileIdLow &&
        (!readOnly || !o->readOnly))
      return fail(kEngBusy);
  if (int r = OsLockFile(f, !readOnly)) return fail(r);
  HeaderChoice choice;
  if (int r = ChooseHeader(f, &choice)) return fail(r);
  if (int r = OsFileSize(f, &s->fileSize)) return fail(r);
  s->hdr = choice.hdr;
  s->slotA = choice.slotA;
  s->root = s->hdr.root;
  s->pageCount = s->hdr.pageCount;
  s->nextLevel = s->hdr.nextLevel;
  s->txn = s->hdr.gen + 1;
  try {
    if (!readOnly && !LoadFreeList(s.get())) return fail(kEngDamaged);
    LoadNode(s.get(), s->root);
  } catch (const EngError& e) {
    return fail(e.code);
  } catch (...) {
    return fail(kEngNoMemory);
  }
  if (choice.fellBack && g_errorProc) g_errorProc(kEngDamaged, path);  // may be an older commit
  *out = s.release();
  return 0;
}

// Writes the free list of the state being committed into pages taken from it; every page
// taken is in `newPages` (also when this fails half way), the count of free entries in
// `freeCount`.
static int WriteFreeList(Store* s, std::vector<uint32_t>& newPages, uint32_t* freeCount) {
  std::vector<uint32_t> entries;
  const uint32_t per = (kPageSize - kPageHeader) / 4;
  size_t total = s->reusable.size() + s->pending.size();
  size_t need = (total + per - 1) / per;
  newPages.reserve(need);
  for (size_t i = 0; i < need; i++) newPages.push_back(AllocPage(s));
  entries = s->reusable;
  entries.insert(entries.end(), s->pending.begin(), s->pending.end());
  size_t at = 0;
  for (size_t i = 0; i < newPages.size(); i++) {
    uint8_t p[kPageSize];
    memset(p, 0, kPageSize);
    p[4] = kFreeList;
    uint32_t count = uint32_t(std::min<size_t>(per, entries.size() - at));
    Put16(p + 6, uint16_t(count));
    Put32(p + 8, newPages[i]);
    Put32(p + 12, s->txn);
    Put32(p + 16, i + 1 < newPages.size() ? newPages[i + 1] : 0);
    for (uint32_t k = 0; k < count; k++) Put32(p + kPageHeader + 4 * k, entries[at++]);
    Put32(p + 20, kPageHeader + 4 * count);
    Put32(p, Crc32(p + 4, kPageSize - 4));
    if (int r = WriteRetry(s, int64_t(newPages[i]) * kPageSize, p, kPageSize)) return r;
  }
  *freeCount = uint32_t(entries.size());
  return 0;
}

// A failed sync may have dropped every page written since the last commit (the system can
// forget them once it reported the failure): what is still in memory is written again by the
// next try; a page that left the cache since cannot be, so the store stops.
static void RedoAfterFailedSync(Store* s, int code) {
  std::vector<uint32_t> freeNow;
  try {
    freeNow = s->reusable;
  } catch (...) {
    s->broken = code;
    return;
  }
  std::sort(freeNow.begin(), freeNow.end());
  for (uint32_t pg : s->written) {
    if (Node* n = s->Cached(pg)) {
      if (n->gen == s->txn) n->dirty = true;
    } else if (pg < s->pageCount && !std::binary_search(freeNow.begin(), freeNow.end(), pg)) {
      s->broken = code;
    }
  }
}

int CommitStore(Store* s) {
  if (s->readOnly || !s->changed) return 0;
  s->shape++;
  if (s->broken) return s->broken;
  // 1. every changed page to its new place
  std::vector<Node*> dirty;
  for (Node* n : s->ring)
    if (n->dirty) dirty.push_back(n);
  std::sort(dirty.begin(), dirty.end(),
            [](const Node* a, const Node* b) { return a->pgno < b->pgno; });
  Room(s->written, dirty.size());
  if (int r = WriteNodes(s, dirty)) return r;
  // 2. the free list of the new state: the old list's pages are freed by this commit
  size_t pendingBefore = s->pending.size();
  std::vector<uint32_t> newPages;
  uint32_t freeCount = 0;
  int r = 0;
  try {
    // Room for the bookkeeping after the header is written, so that nothing can fail there.
    Room(s->reusable, s->pending.size() + s->freePages.size() + 8);
    s->pending.insert(s->pending.end(), s->freePages.begin(), s->freePages.end());
    r = WriteFreeList(s, newPages, &freeCount);
  } catch (const EngError& e) {  // no page left for the list (the size limit)
    r = e.code;
  } catch (...) {
    r = kEngNoMemory;
  }
  Header h = s->hdr;
  h.gen = s->hdr.gen + 1;
  h.root = s->root;
  h.pageCount = s->pageCount;
  h.nextLevel = s->nextLevel;
  h.freeHead = newPages.empty() ? 0 : newPages[0];
  h.freeCount = freeCount;
  // 3. make the pages durable before the header that points at them; the file must reach
  // every counted page, also one that was allocated and freed again before being written
  if (!r && s->fileSize < int64_t(h.pageCount) * kPageSize) {
    for (;;) {
      r = OsTruncate(s->file, int64_t(h.pageCount) * kPageSize);
      if (r == 0 || !AskRetry(s, r)) break;
    }
    if (!r) s->fileSize = int64_t(h.pageCount) * kPageSize;
  }
  bool syncFailed = false;
  if (!r) {
    r = SyncRetry(s);
    syncFailed = r != 0;
  }
  if (r) {
    // Nothing committed: undo the free-list bookkeeping of this attempt.
    s->pending.resize(pendingBefore);
    for (uint32_t p : newPages) s->reusable.push_back(p);  // room reserved above
    if (syncFailed) RedoAfterFailedSync(s, r);
    return r;
  }
  // 4. the header into the slot of the older state, then durable
  uint8_t raw[kHeaderSize];
  EncodeHeader(h, raw);
  r = WriteRetry(s, HeaderOffset(s, h.gen), raw, kHeaderSize);
  if (!r) r = SyncRetry(s);
  if (r) {
    // Which header the disk now holds is unknown; stop writing to this store.
    s->broken = r;
    return r;
  }
  s->hdr = h;
  s->txn = h.gen + 1;
  s->reusable.insert(s->reusable.end(), s->pending.begin(), s->pending.end());
  s->pending.clear();
  s->freePages.swap(newPages);
  s->changed = false;
  s->written.clear();
  ForgetUndo(s);
  return 0;
}

int CreateStore(const char* path, Store** out) {
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, true, true, &f)) return r;
  if (int r = OsLockFile(f, true)) {
    OsCloseFile(f);
    return r;
  }
  std::unique_ptr<Store> s(NewStoreObject(path));
  if (!s) {
    OsCloseFile(f);
    OsDeletePath(path);
    return kEngNoMemory;
  }
  s->file = f;
  OsFileIdentity(f, &s->fileIdHigh, &s->fileIdLow);
  static uint32_t counter = 0;
  s->hdr.identity =
      Crc32(reinterpret_cast<const uint8_t*>(path), strlen(path)) ^ (++counter * 0x9E3779B9u);
  s->hdr.gen = 0;
  s->txn = 1;
  // Page 0: byte 0 stays 0 and "HBAM" at 525 tell other programs what the file is; the area
  // kept outside the keyed store at 1024; header A at 2048. Page 1: header B.
  uint8_t zero[2 * kPageSize];
  memset(zero, 0, sizeof zero);
  memcpy(zero + kSignatureAt, "HBAM", 4);
  int r = WriteRetry(s.get(), 0, zero, sizeof zero);
  if (r) {
    OsCloseFile(f);
    OsDeletePath(path);
    return r;
  }
  try {
    Node* root = NewNode(s.get(), true);
    s->root = root->pgno;
  } catch (...) {
    DropCache(s.get());
    OsCloseFile(f);
    OsDeletePath(path);
    return kEngNoMemory;  // a new store's first page can only fail for memory
  }
  r = CommitStore(s.get());
  // The new name must survive a power cut as well as the file's contents.
  if (!r) r = OsSyncDirectoryOf(path);
  if (r) {
    DropCache(s.get());
    OsCloseFile(f);
    OsDeletePath(path);
    return r;
  }
  *out = s.release();
  return 0;
}

void CloseStore(Store* s) {
  try {
    CommitStore(s);
  } catch (...) {  // out of memory: the last commit stays what the file holds
  }
  DropCache(s);
  OsCloseFile(s->file);
  delete s;
}

}  // namespace eng
