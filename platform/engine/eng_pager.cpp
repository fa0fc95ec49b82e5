// Pages, the bounded page cache, and the copy-on-write commit with two alternating headers.
#include <string.h>

#include <algorithm>
#include <memory>

#include "eng_internal.h"

namespace eng {

uint32_t g_cacheLimit = 2048;
EngineErrorProc g_errorProc = nullptr;

void Fail(int code) { throw EngError{code}; }

uint32_t Crc32(const uint8_t* data, size_t n) {
  // Slicing by four: the check runs on every page read, so it has to be quick.
  static uint32_t table[4][256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; i++)
      for (int t = 1; t < 4; t++) table[t][i] = (table[t - 1][i] >> 8) ^ table[0][table[t - 1][i] & 0xFF];
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    c ^= uint32_t(data[i]) | (uint32_t(data[i + 1]) << 8) | (uint32_t(data[i + 2]) << 16) | (uint32_t(data[i + 3]) << 24);
    c = table[3][c & 0xFF] ^ table[2][(c >> 8) & 0xFF] ^ table[1][(c >> 16) & 0xFF] ^ table[0][c >> 24];
  }
  for (; i < n; i++) c = table[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

static const uint8_t kMagic[8] = {'T', 'S', 'S', 'T', 'O', 'R', 'E', 0};

int ReportIo(Store* s, int code) {
  if (code == 0) return 0;
  if (code != kEngReadError && code != kEngWriteError && code != kEngDiskFull) return code;
  if (g_errorProc && g_errorProc(code, s ? s->path.c_str() : nullptr)) return -1;  // retry
  return code;
}

static int WriteRetry(Store* s, int64_t off, const void* buf, int32_t n) {
  for (;;) {
    int r = ReportIo(s, OsWriteAt(s->file, off, buf, n));
    if (r == 0) s->fileSize = std::max(s->fileSize, off + n);
    if (r != -1) return r;
  }
}
static int SyncRetry(Store* s) {
  for (;;) {
    int r = ReportIo(s, OsSync(s->file));
    if (r != -1) return r;
  }
}

int ReadPageRaw(Store* s, uint32_t pgno, uint8_t* page) {
  for (;;) {
    int32_t got = 0;
    int r = OsReadAt(s->file, int64_t(pgno) * kPageSize, page, kPageSize, &got);
    if (r == 0) return got == int32_t(kPageSize) ? 0 : kEngDamaged;
    r = ReportIo(s, r);
    if (r != -1) return r;
  }
}

// ---- page encoding ----

void EncodePage(const Node* n, uint8_t* p) {
  memset(p, 0, kPageSize);
  p[4] = n->leaf ? kLeaf : kBranch;
  Put16(p + 6, uint16_t(n->Count()));
  Put32(p + 8, n->pgno);
  Put32(p + 12, n->gen);
  Put32(p + 16, n->left);
  uint32_t o = kPageHeader;
  for (size_t i = 0; i < n->Count(); i++) {
    uint32_t k = n->KeyLen(i);
    Put16(p + o, uint16_t(k));
    if (n->leaf) {
      uint32_t v = n->ValueLen(i);
      Put16(p + o + 2, uint16_t(v));
      p[o + 4] = n->Kind(i);
      memcpy(p + o + 5, n->Raw(i) + 9, k + v);
      o += 5 + k + v;
    } else {
      Put32(p + o + 2, n->Child(i));
      memcpy(p + o + 6, n->Raw(i) + 9, k);
      o += 6 + k;
    }
  }
  Put32(p + 20, o);
  Put32(p, Crc32(p + 4, kPageSize - 4));
}

bool DecodePage(const uint8_t* p, uint32_t pgno, Node* n) {
  if (Get32(p) != Crc32(p + 4, kPageSize - 4)) return false;
  if ((p[4] != kLeaf && p[4] != kBranch) || Get32(p + 8) != pgno) return false;
  n->leaf = p[4] == kLeaf;
  n->pgno = pgno;
  n->gen = Get32(p + 12);
  n->left = Get32(p + 16);
  uint32_t count = Get16(p + 6), end = Get32(p + 20);
  if (end > kPageSize || count > kPageSize / 5) return false;
  n->off.clear();
  n->off.reserve(count);
  n->heap.clear();
  n->heap.reserve(end + 4 * count);
  n->garbage = 0;
  n->bytes = kPageHeader;
  uint32_t o = kPageHeader;
  std::string_view prev;
  for (uint32_t i = 0; i < count; i++) {
    uint32_t k, v = 0, child = 0;
    uint8_t kind = kData;
    if (o + (n->leaf ? 5 : 6) > end) return false;
    k = Get16(p + o);
    if (n->leaf) {
      v = Get16(p + o + 2);
      kind = p[o + 4];
      if (kind > kLevel || v > kEngMaxData || (kind == kLevel && v != 4)) return false;
      o += 5;
    } else {
      child = Get32(p + o + 2);
      o += 6;
    }
    if (k < 4 || k > 4 + kEngMaxKey || o + k + v > end) return false;
    std::string_view key(reinterpret_cast<const char*>(p + o), k);
    if (i > 0 && !(prev < key)) return false;
    prev = key;
    n->Insert(i, key, kind, std::string_view(reinterpret_cast<const char*>(p + o + k), v), child);
    o += k + v;
  }
  return o == end && n->bytes == end;
}

// ---- cache ----

static void Touch(Store* s, Node* n) {
  s->lru.splice(s->lru.begin(), s->lru, n->lru);
}

static void Insert(Store* s, Node* n) {
  s->lru.push_front(n);
  n->lru = s->lru.begin();
  s->cache[n->pgno] = n;
}

Node* LoadNode(Store* s, uint32_t pgno) {
  auto it = s->cache.find(pgno);
  if (it != s->cache.end()) {
    Touch(s, it->second);
    return it->second;
  }
  if (pgno < kFirstDataPage || pgno >= s->pageCount) Fail(kEngDamaged);
  uint8_t page[kPageSize];
  if (int r = ReadPageRaw(s, pgno, page)) Fail(r);
  auto n = std::make_unique<Node>();
  if (!DecodePage(page, pgno, n.get())) Fail(kEngDamaged);
  Node* raw = n.release();
  Insert(s, raw);
  return raw;
}

static uint32_t AllocPage(Store* s) {
  if (!s->reusable.empty()) {
    uint32_t p = s->reusable.back();
    s->reusable.pop_back();
    return p;
  }
  if (s->pageCount >= 0x7FFFF) Fail(kEngDiskFull);  // 2 GiB of 4 KiB pages
  return s->pageCount++;
}

Node* NewNode(Store* s, bool leaf) {
  Node* n = new Node;
  n->leaf = leaf;
  n->pgno = AllocPage(s);
  n->gen = s->txn;
  n->dirty = true;
  Insert(s, n);
  s->changed = true;
  return n;
}

Node* Writable(Store* s, Node* n) {
  if (s->readOnly) Fail(kEngWritePerm);
  if (s->broken) Fail(s->broken);
  s->changed = true;
  s->modCount++;
  if (n->gen == s->txn) {
    n->dirty = true;
    return n;
  }
  uint32_t fresh = AllocPage(s);
  s->cache.erase(n->pgno);
  s->pending.push_back(n->pgno);
  n->pgno = fresh;
  n->gen = s->txn;
  n->dirty = true;
  s->cache[fresh] = n;
  return n;
}

void FreeNode(Store* s, Node* n) {
  s->cache.erase(n->pgno);
  s->lru.erase(n->lru);
  // A page made in this generation is not part of the committed state: reuse it at once.
  if (n->gen == s->txn) s->reusable.push_back(n->pgno);
  else s->pending.push_back(n->pgno);
  delete n;
}

static int WriteNode(Store* s, Node* n) {
  uint8_t page[kPageSize];
  EncodePage(n, page);
  int r = WriteRetry(s, int64_t(n->pgno) * kPageSize, page, kPageSize);
  if (r == 0) n->dirty = false;
  return r;
}

void TrimCache(Store* s) {
  while (s->cache.size() > s->cacheLimit && !s->lru.empty()) {
    Node* n = s->lru.back();
    // A dirty page goes to its own (uncommitted) place in the file; the committed state
    // never points there, so this is safe before the commit.
    if (n->dirty && WriteNode(s, n) != 0) return;
    s->lru.pop_back();
    s->cache.erase(n->pgno);
    delete n;
  }
}

static void DropCache(Store* s) {
  for (Node* n : s->lru) delete n;
  s->lru.clear();
  s->cache.clear();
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
  if (h->freeHead != 0 && (h->freeHead < kFirstDataPage || h->freeHead >= h->pageCount)) return false;
  return true;
}

static int64_t HeaderOffset(uint32_t gen) { return (gen & 1) ? kPageSize : 0; }

// Reads the committed free list; false when it is damaged.
static bool LoadFreeList(Store* s) {
  uint32_t pg = s->hdr.freeHead, seen = 0;
  std::vector<bool> mark(s->pageCount, false);
  while (pg != 0) {
    if (pg < kFirstDataPage || pg >= s->pageCount || mark[pg] || ++seen > s->pageCount) return false;
    mark[pg] = true;
    uint8_t p[kPageSize];
    if (ReadPageRaw(s, pg, p) != 0) return false;
    if (Get32(p) != Crc32(p + 4, kPageSize - 4) || p[4] != kFreeList || Get32(p + 8) != pg) return false;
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

static Store* NewStoreObject(const char* path) {
  Store* s = new Store;
  s->path = path;
  s->cacheLimit = g_cacheLimit;
  return s;
}

int OpenStore(const char* path, bool readOnly, Store** out) {
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, !readOnly, false, &f)) return r;
  if (int r = OsLockFile(f, !readOnly)) {
    OsCloseFile(f);
    return r;
  }
  std::unique_ptr<Store> s(NewStoreObject(path));
  s->file = f;
  s->readOnly = readOnly;
  int64_t& size = s->fileSize;
  uint8_t a[kHeaderSize], b[kHeaderSize];
  int32_t ga = 0, gb = 0;
  int r = OsFileSize(f, &size);
  if (!r) r = OsReadAt(f, 0, a, kHeaderSize, &ga);
  if (!r) r = OsReadAt(f, kPageSize, b, kHeaderSize, &gb);
  if (r) {
    OsCloseFile(f);
    return r;
  }
  Header ha, hb;
  bool va = ga == int32_t(kHeaderSize) && ReadHeaderSlot(a, &ha);
  bool vb = gb == int32_t(kHeaderSize) && ReadHeaderSlot(b, &hb);
  // A header whose pages are not all in the file (a truncated file) cannot be used.
  if (va && int64_t(ha.pageCount) * kPageSize > size) va = false;
  if (vb && int64_t(hb.pageCount) * kPageSize > size) vb = false;
  if (!va && !vb) {
    bool ours = (ga >= 8 && memcmp(a, kMagic, 8) == 0) || (gb >= 8 && memcmp(b, kMagic, 8) == 0);
    OsCloseFile(f);
    return ours ? kEngDamaged : kEngNotOurs;
  }
  s->hdr = (va && (!vb || ha.gen > hb.gen)) ? ha : hb;
  s->root = s->hdr.root;
  s->pageCount = s->hdr.pageCount;
  s->nextLevel = s->hdr.nextLevel;
  s->txn = s->hdr.gen + 1;
  if (!readOnly && !LoadFreeList(s.get())) {
    OsCloseFile(f);
    return kEngDamaged;
  }
  try {
    LoadNode(s.get(), s->root);
  } catch (const EngError& e) {
    DropCache(s.get());
    OsCloseFile(f);
    return e.code;
  }
  *out = s.release();
  return 0;
}

static int WriteFreeList(Store* s, std::vector<uint32_t>& newPages) {
  std::vector<uint32_t> entries;
  const uint32_t per = (kPageSize - kPageHeader) / 4;
  size_t total = s->reusable.size() + s->pending.size();
  size_t need = (total + per - 1) / per;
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
  s->hdr.freeCount = uint32_t(entries.size());
  return 0;
}

int CommitStore(Store* s) {
  if (s->readOnly || !s->changed) return 0;
  if (s->broken) return s->broken;
  // 1. every changed page to its new place
  for (Node* n : s->lru)
    if (n->dirty)
      if (int r = WriteNode(s, n)) return r;
  // 2. the free list of the new state: the old list's pages are freed by this commit
  std::vector<uint32_t> oldList = s->freePages;
  size_t pendingBefore = s->pending.size(), reusableBefore = s->reusable.size();
  uint32_t pageCountBefore = s->pageCount;
  s->pending.insert(s->pending.end(), oldList.begin(), oldList.end());
  std::vector<uint32_t> newPages;
  int r = WriteFreeList(s, newPages);
  Header h = s->hdr;
  h.gen = s->hdr.gen + 1;
  h.root = s->root;
  h.pageCount = s->pageCount;
  h.nextLevel = s->nextLevel;
  h.freeHead = newPages.empty() ? 0 : newPages[0];
  h.freeCount = s->hdr.freeCount;
  // 3. make the pages durable before the header that points at them; the file must reach
  // every counted page, also one that was allocated and freed again before being written
  if (!r && s->fileSize < int64_t(h.pageCount) * kPageSize) {
    for (;;) {
      r = ReportIo(s, OsTruncate(s->file, int64_t(h.pageCount) * kPageSize));
      if (r != -1) break;
    }
    if (!r) s->fileSize = int64_t(h.pageCount) * kPageSize;
  }
  if (!r) r = SyncRetry(s);
  if (r) {
    // Nothing committed: undo the free-list bookkeeping of this attempt.
    s->pending.resize(pendingBefore);
    for (uint32_t p : newPages) s->reusable.push_back(p);
    (void)reusableBefore;
    (void)pageCountBefore;
    return r;
  }
  // 4. the header into the slot of the older state, then durable
  uint8_t raw[kHeaderSize];
  EncodeHeader(h, raw);
  r = WriteRetry(s, HeaderOffset(h.gen), raw, kHeaderSize);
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
  s->freePages = newPages;
  s->changed = false;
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
  s->file = f;
  static uint32_t counter = 0;
  s->hdr.identity = Crc32(reinterpret_cast<const uint8_t*>(path), strlen(path)) ^ (++counter * 0x9E3779B9u);
  s->hdr.gen = 0;
  s->txn = 1;
  // Page 0 holds header A and, at 1024, the area kept outside the keyed store.
  uint8_t zero[2 * kPageSize];
  memset(zero, 0, sizeof zero);
  int r = WriteRetry(s.get(), 0, zero, sizeof zero);
  if (r) {
    OsCloseFile(f);
    OsDeletePath(path);
    return r;
  }
  try {
    Node* root = NewNode(s.get(), true);
    s->root = root->pgno;
  } catch (const EngError& e) {
    OsCloseFile(f);
    return e.code;
  }
  r = CommitStore(s.get());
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
  CommitStore(s);
  DropCache(s);
  OsCloseFile(s->file);
  delete s;
}

}  // namespace eng
