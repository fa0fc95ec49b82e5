// Internals shared by the engine's files: the store, its page cache and its B-tree.
#pragma once
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "eng_io.h"

namespace eng {

constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kFirstDataPage = 2;  // page 0: signature, host area, header A; page 1: header B
constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kSignatureAt = 525;  // "HBAM", byte 0 stays 0: how other programs tell our files
constexpr uint32_t kHeaderAAt = 2048;   // header A, after the host area (1024-2047)
constexpr uint32_t kMaxPages = 0x7FFFF;  // page count limit: a file stays below 2 GiB
constexpr uint32_t kPageHeader = 24;
constexpr uint32_t kLevelRoot = 1;         // the level a freshly opened id walks
constexpr uint32_t kLevelDefinitions = 0;  // field definitions
constexpr int kMaxDepth = 48;
constexpr uint32_t kDefaultCachePages = kEngDefaultCachePages;
constexpr uint32_t kFormatVersion = 1;
constexpr const char* kVersionText = "Dex 3.0";

enum PageType : uint8_t { kLeaf = 1, kBranch = 2, kFreeList = 3 };
enum CellKind : uint8_t { kData = 0, kLevel = 1 };

// The page count limit in force (kMaxPages; tests lower it to reach "disk full" quickly).
extern uint32_t g_pageLimit;

// Makes room for `extra` more elements before a change that must not fail half way,
// growing geometrically (an exact reserve per push would copy the vector every time).
template <typename V>
void Room(V& v, size_t extra) {
  if (v.size() + extra > v.capacity()) v.reserve(std::max(v.capacity() * 2, v.size() + extra));
}

// Raised inside the engine and turned into an error code at the interface.
struct EngError {
  int code;
};
[[noreturn]] void Fail(int code);

inline uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);  // one load and a byte swap (every build here is little-endian x86)
  return __builtin_bswap32(v);
}
inline uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
uint32_t Crc32(const uint8_t* data, size_t n);

// Byte-string order of keys (shorter first on a common prefix), four bytes at a time: the
// binary searches spend most of their time here.
inline int KeyCompare(const uint8_t* a, size_t an, const uint8_t* b, size_t bn) {
  size_t n = an < bn ? an : bn, i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t x = Get32(a + i), y = Get32(b + i);
    if (x != y) return x < y ? -1 : 1;
  }
  for (; i < n; i++)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return an < bn ? -1 : (an > bn ? 1 : 0);
}
inline int KeyCompare(std::string_view a, std::string_view b) {
  return KeyCompare(reinterpret_cast<const uint8_t*>(a.data()), a.size(),
                    reinterpret_cast<const uint8_t*>(b.data()), b.size());
}

struct Cell {
  std::string key;     // level id (4 bytes) then the record key bytes
  std::string value;   // data, or the 4-byte level id below
  uint32_t child = 0;  // branch cells: the page holding keys >= key
  uint8_t kind = kData;
};

// The most cells a page can hold (the smallest cell is 9 bytes), with room for the one cell
// an insert adds before the page splits.
constexpr uint32_t kMaxCells = 512;

struct CellOffsets {
  uint32_t n = 0;
  uint16_t at[kMaxCells];  // every heap offset is below 64 KiB: a node's buffer stays near a page
  size_t size() const { return n; }
  uint16_t operator[](size_t i) const { return at[i]; }
  uint16_t& operator[](size_t i) { return at[i]; }
  void resize(size_t count) { n = uint32_t(count); }
  void InsertAt(size_t i, uint32_t v) {
    if (n >= kMaxCells || v > 0xFFFF) Fail(kEngDamaged);
    memmove(at + i + 1, at + i, (n - i) * sizeof at[0]);
    at[i] = uint16_t(v);
    n++;
  }
  void EraseAt(size_t i) {
    memmove(at + i, at + i + 1, (n - i - 1) * sizeof at[0]);
    n--;
  }
};

// A page in memory: its cells in the page's own cell format, back to back in one buffer,
// found through an offset table in key order. Loading a page copies its cell area once and
// indexes it; nothing is decoded per record.
struct Node {
  uint32_t pgno = 0;
  uint32_t gen = 0;  // generation that wrote the page; == store txn: modifiable in place
  bool leaf = true;
  bool dirty = false;
  uint32_t left = 0;  // branch: the page holding keys below the first cell
  // leaf cell: u16 key length, u16 value length, u8 kind, key, value
  // branch cell: u16 key length, u32 child, key
  CellOffsets off;               // cell i starts at heap[off[i]]; inside the node, next to
                                 // its other fields, so a search starts with one less miss
  std::vector<char> heap;        // a vector: its reserve is exact, so memory stays about a page
  uint32_t garbage = 0;          // heap bytes no longer referenced
  uint32_t bytes = kPageHeader;  // size of the encoded page
  uint32_t ringAt = 0;           // place in the store's clock ring

  size_t Count() const { return off.size(); }
  const uint8_t* Raw(size_t i) const {
    return reinterpret_cast<const uint8_t*>(heap.data()) + off[i];
  }
  uint32_t CellHeader() const { return leaf ? 5 : 6; }
  uint32_t KeyLen(size_t i) const { return Get16(Raw(i)); }
  uint32_t ValueLen(size_t i) const { return leaf ? Get16(Raw(i) + 2) : 0; }
  uint8_t Kind(size_t i) const { return leaf ? Raw(i)[4] : uint8_t(kData); }
  uint32_t Child(size_t i) const { return leaf ? 0 : Get32(Raw(i) + 2); }
  void SetChild(size_t i, uint32_t pg) {
    Put32(reinterpret_cast<uint8_t*>(heap.data()) + off[i] + 2, pg);
  }
  std::string_view Key(size_t i) const {
    return std::string_view(heap.data() + off[i] + CellHeader(), KeyLen(i));
  }
  std::string_view Value(size_t i) const {
    return std::string_view(heap.data() + off[i] + CellHeader() + KeyLen(i), ValueLen(i));
  }
  uint32_t PageBytes(size_t i) const { return CellHeader() + KeyLen(i) + ValueLen(i); }
  Cell At(size_t i) const {
    Cell c;
    c.key.assign(Key(i));
    c.value.assign(Value(i));
    c.kind = Kind(i);
    c.child = Child(i);
    return c;
  }
  // Index of the first cell whose key is >= key (lower) or > key (upper).
  size_t Lower(std::string_view key) const;
  size_t Upper(std::string_view key) const;
  void Insert(size_t i, std::string_view key, uint8_t kind, std::string_view value, uint32_t child);
  void Erase(size_t i);
  void Truncate(size_t n);  // keeps the first n cells
  void Compact();
};

// What a write call changed, so that a failure half way can put the store back as it was.
struct Undo {
  bool active = false;
  bool lost = false;  // too much changed to keep: a failure must stop the store instead
  uint32_t root = 0, pageCount = 0, nextLevel = 0;
  bool changed = false;
  enum Op : uint8_t { kTookFree, kFreedNow, kFreedLater };
  std::vector<std::pair<Op, uint32_t>> ops;  // free-page bookkeeping, undone in reverse
  std::vector<uint32_t> born;                // pages this call gave out: drop their nodes
  std::vector<Node*> images;                 // pages of this transaction as they were before
  std::vector<uint32_t> kept;                // pages born or imaged (no second image)...
  std::vector<uint8_t> keptBits;             // ...and the same as one bit per page
};

// A leaf lately reached by a descent and the keys it holds (lo <= key < hi): a lookup, put
// or delete of a key in that range goes straight to the leaf. Valid while the store's shape
// is the one it was noted in.
struct LeafRange {
  uint32_t pgno = 0;  // 0: none
  uint32_t shape = 0;
  bool hasLo = false, hasHi = false;
  std::string lo, hi;
};
constexpr size_t kLeafRanges = 4;

struct Header {
  uint32_t gen = 0, root = 0, pageCount = kFirstDataPage, freeHead = 0, freeCount = 0;
  uint32_t nextLevel = 2, identity = 0;
};

struct Store {
  std::string path;
  OsFile* file = nullptr;
  bool readOnly = false;
  int broken = 0;  // the error of a commit that failed after its header write began
  int held = 0;    // its long work waits on the program's progress call: no call may touch it
  Header hdr;      // last committed state
  uint32_t root = 0, pageCount = kFirstDataPage, nextLevel = 2;
  uint32_t txn = 1;
  bool changed = false;
  std::vector<uint32_t> reusable;   // free in the committed state and now
  std::vector<uint32_t> pending;    // freed since the last commit (still used by it)
  std::vector<uint32_t> freePages;  // pages holding the committed free list
  // The page cache: a table by page number and a clock ring for choosing what to drop
  // (touching a page sets one flag; no list to relink on every access).
  std::vector<Node*> slot;
  std::vector<Node*> ring;
  std::vector<uint8_t> used;  // by ring place: touched since the hand last passed (kept
                              // apart so the sweep reads one byte, not a node)
  size_t hand = 0;
  std::vector<Node*> spare;  // dropped nodes kept for their buffers
  Node* Cached(uint32_t pg) const { return pg < slot.size() ? slot[pg] : nullptr; }
  uint32_t cacheLimit = kDefaultCachePages;
  std::vector<uint8_t> checked;  // one bit per page whose checksum held (or that we wrote)
  bool Checked(uint32_t pg) const {
    return (pg >> 3) < checked.size() && (checked[pg >> 3] >> (pg & 7) & 1);
  }
  void MarkChecked(uint32_t pg) {
    if ((pg >> 3) >= checked.size()) checked.resize((pg >> 3) + 1024, 0);
    checked[pg >> 3] = uint8_t(checked[pg >> 3] | (1u << (pg & 7)));
  }
  // Pages this session wrote: one of those may carry the generation being built; any other
  // page newer than the header in use is left over from a transaction that never committed.
  std::vector<uint8_t> ours;
  bool Ours(uint32_t pg) const {
    return (pg >> 3) < ours.size() && (ours[pg >> 3] >> (pg & 7) & 1);
  }
  void MarkOurs(uint32_t pg) {
    if ((pg >> 3) >= ours.size()) ours.resize((pg >> 3) + 1024, 0);
    ours[pg >> 3] = uint8_t(ours[pg >> 3] | (1u << (pg & 7)));
  }
  std::vector<uint32_t>
      written;  // pages written since the last commit (redone after a failed sync)
  Undo undo;
  // Bumped whenever a page is made, freed or moved, a call is rolled back or the store
  // commits: every noted leaf range is forgotten.
  uint32_t shape = 1;
  LeafRange leaves[kLeafRanges];
  uint32_t nextLeaf = 0;
  uint32_t slotA = kHeaderAAt;  // 0 in files made before the signature took page 0's start
  uint64_t fileIdHigh = 0, fileIdLow = 0;  // the file itself, however its path is spelled
  int refs = 0;
  int16_t refNum = 0;
  uint32_t modCount = 0;
  int64_t fileSize = 0;  // bytes known to exist in the file
};

// Pager (eng_pager.cpp).
// An I/O failure goes to the error callback: true when it asks to try again.
bool AskRetry(Store* s, int code);
std::vector<Store*>& OpenStores();
Node* LoadNode(Store* s, uint32_t pgno);
Node* NewNode(Store* s, bool leaf);
void ReservePages(Store* s, uint32_t count);  // kEngDiskFull unless that many can be had
Node* Writable(Store* s, Node* n);
void FreeNode(Store* s, Node* n);
void TrimCache(Store* s);
void RemoveFromCache(Store* s, Node* n);  // the node itself stays the caller's

// A node of this transaction about to change in place: marked for writing, and while a write
// call is open its state before the call is kept.
void BeforeChange(Store* s, Node* n);
void BeginUndo(Store* s);
void EndUndo(Store* s);             // the call completed
void RollBack(Store* s, int code);  // the call failed: back to the state before it
void ForgetUndo(Store* s);          // a commit or a rollback of its own made the record moot

// The code of the most recent call, for LocalLastError.
int Guard(int code);

// Runs `body` at the interface: turns every failure into its code (nothing is thrown out of
// the engine), records it for the last-error query and trims the caches afterwards. With
// `writes`, a failure also undoes what the call changed in that store.
template <typename F>
int Protect(Store* s, F body, Store* writes = nullptr) {
  if ((s && s->held) || (writes && writes->held)) return Guard(kEngBusy);
  int r = 0;
  try {
    if (writes) BeginUndo(writes);
    body();
  } catch (const EngError& e) {
    r = e.code;
  } catch (const std::bad_alloc&) {
    r = kEngNoMemory;
  } catch (...) {
    r = kEngNoMemory;
  }
  if (writes) {
    if (r)
      RollBack(writes, r);
    else
      EndUndo(writes);
  }
  for (Store* t : {s, writes}) {
    if (!t) continue;
    try {
      TrimCache(t);
    } catch (...) {
    }
  }
  return Guard(r);
}
template <typename F>
int ProtectWrite(Store* s, F body) {
  return Protect(s, body, s);
}
int OpenStore(const char* path, bool readOnly, Store** out);
int CreateStore(const char* path, Store** out);
int CommitStore(Store* s);
int CompactStore(Store* s);  // commits, moves live pages down and cuts the file
void CloseStore(Store* s);   // commits (best effort) and frees
// false: damaged. checkSum false skips the checksum of a page already known good.
bool DecodePage(const uint8_t* page, uint32_t pgno, Node* n, bool checkSum = true);
bool EncodePage(const Node* n, uint8_t* page);  // false: the node does not fit a page
bool ReadHeaderSlot(const uint8_t* raw, Header* h);
// Both header slots of a file, and the one to use.
struct HeaderChoice {
  Header hdr;
  uint32_t slotA = kHeaderAAt;
  bool fellBack = false;  // the other slot is torn: this may be an older commit
  uint8_t version[32] = {};
};
// 0, kEngDamaged (ours, but no usable header, or a file cut short: then `hdr` is the newest
// header, its generation not 0) or kEngNotOurs.
int ChooseHeader(OsFile* f, HeaderChoice* out);
int ReadPageRaw(Store* s, uint32_t pgno, uint8_t* page);

// B-tree on full keys (eng_btree.cpp).
bool TreeFind(Store* s, const std::string& key, Cell* out);
// The leaf holding exactly `key` and its index there; nil when the key is absent.
const Node* TreeFindIn(Store* s, std::string_view key, size_t* index);
struct LeafHint {
  uint32_t pgno = 0;
  size_t index = 0;
  uint32_t modCount = 0;
};
// The first cell after `key` (or at it when inclusive); every answer lies strictly past the
// key asked for, or the tree is damaged.
bool TreeNext(Store* s, const std::string& key, bool inclusive, Cell* out,
              LeafHint* hint = nullptr);
// The leaf and index of the cell after `at` when a hint still holds; nil: unknown.
const Node* TreeNextByHint(Store* s, LeafHint* hint, std::string_view at);
bool TreePrev(Store* s, const std::string& key, Cell* out);
void TreePut(Store* s, const std::string& key, uint8_t kind, std::string_view value);
bool TreeDelete(Store* s, const std::string& key);
// Puts cells[0..count) (full keys, ascending and distinct), as TreePut would one by one,
// while they belong in the leaf of the first and it has room: one descent for the run. A key
// already there with a level below ends the run before it (with stopAtLevel; the caller
// deletes that level first). The number put; 0 only when the first key is such a key.
size_t TreePutRun(Store* s, const Cell* cells, size_t count, bool stopAtLevel);
// Deletes `key` (present, with no level below) and the data cells after it in its leaf
// while they begin with `prefix`, as TreeDelete would one by one. The number deleted.
size_t TreeDeleteRun(Store* s, const std::string& key, std::string_view prefix);

// A forward walk over the cells from a key on (or after it): one descent per leaf, then
// steps inside the leaf. The tree must not change while the walk is used.
class TreeWalk {
 public:
  TreeWalk(Store* s, std::string_view from, bool inclusive) : s_(s), at_(from), inclusive_(inclusive) {}
  bool Next();  // false past the last cell
  std::string_view Key() const { return node_ ? node_->Key(index_) : std::string_view(cell_.key); }
  uint8_t Kind() const { return node_ ? node_->Kind(index_) : cell_.kind; }
  std::string_view Value() const { return node_ ? node_->Value(index_) : std::string_view(cell_.value); }

 private:
  Store* s_;
  std::string at_;
  bool inclusive_;
  bool done_ = false, held_ = false;  // held_: the current cell is the copy in cell_
  const Node* node_ = nullptr;
  size_t index_ = 0;
  LeafHint hint_;
  Cell cell_;
};

// Levels (eng_levels.cpp).
std::string LevelPrefix(uint32_t level);
std::string FullKey(uint32_t level, const uint8_t* key, size_t n);
uint32_t NewLevel(Store* s);
void DeleteLevel(Store* s, uint32_t level, int depth = 0);
// Puts each cell (a full key, its kind and value), as TreePut would one by one after
// deleting a level below its key; the cells are sorted here (of one key the last one counts),
// then put a leaf's worth per descent.
void PutCells(Store* s, std::vector<Cell>* cells);
bool DeleteRecord(Store* s, uint32_t level,
                  const std::string& key);  // with its level; false: absent
void CopyLevel(Store* from, uint32_t fromLevel, Store* to, uint32_t toLevel, int depth = 0);
void CopyRecordInto(Store* from, const Cell& src, Store* to, uint32_t toLevel,
                    const std::string& key);

extern uint32_t g_cacheLimit;
extern EngineErrorProc g_errorProc;

}  // namespace eng

namespace eng {
// OS file references (eng_os.cpp): a store's own file is lent to OSWrite and friends.
int16_t LendRefNum(OsFile* file);
void ReturnRefNum(int16_t refNum);
}  // namespace eng
