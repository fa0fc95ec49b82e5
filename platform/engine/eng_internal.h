// Internals shared by the engine's files: the store, its page cache and its B-tree.
#pragma once
#include <stdint.h>

#include <list>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine.h"
#include "eng_io.h"

namespace eng {

constexpr uint32_t kPageSize = 4096;
constexpr uint32_t kFirstDataPage = 2;     // page 0: header A and the host area; page 1: header B
constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kPageHeader = 24;
constexpr uint32_t kLevelRoot = 1;         // the level a freshly opened id walks
constexpr uint32_t kLevelDefinitions = 0;  // field definitions
constexpr int kMaxDepth = 48;
constexpr uint32_t kFormatVersion = 1;
constexpr const char* kVersionText = "Dex 3.0";

enum PageType : uint8_t { kLeaf = 1, kBranch = 2, kFreeList = 3 };
enum CellKind : uint8_t { kData = 0, kLevel = 1 };

// Raised inside the engine and turned into an error code at the interface.
struct EngError {
  int code;
};
[[noreturn]] void Fail(int code);

inline uint32_t Get32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
inline void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
uint32_t Crc32(const uint8_t* data, size_t n);

struct Cell {
  std::string key;    // level id (4 bytes) then the record key bytes
  std::string value;  // data, or the 4-byte level id below
  uint32_t child = 0; // branch cells: the page holding keys >= key
  uint8_t kind = kData;
};

// A decoded page: its cells back to back in one buffer, found through an offset table in
// key order (few allocations per page, so loading and dropping pages stays cheap).
struct Node {
  uint32_t pgno = 0;
  uint32_t gen = 0;      // generation that wrote the page; == store txn: modifiable in place
  bool leaf = true;
  bool dirty = false;
  uint32_t left = 0;     // branch: the page holding keys below the first cell
  std::vector<uint32_t> off;  // cell i starts at heap[off[i]]: u16 key, u16 value, u8 kind, u32 child
  std::string heap;
  uint32_t garbage = 0;       // heap bytes no longer referenced
  uint32_t bytes = kPageHeader;  // size of the encoded page
  std::list<Node*>::iterator lru;

  size_t Count() const { return off.size(); }
  const uint8_t* Raw(size_t i) const { return reinterpret_cast<const uint8_t*>(heap.data()) + off[i]; }
  uint32_t KeyLen(size_t i) const { return Get16(Raw(i)); }
  uint32_t ValueLen(size_t i) const { return Get16(Raw(i) + 2); }
  uint8_t Kind(size_t i) const { return Raw(i)[4]; }
  uint32_t Child(size_t i) const { return Get32(Raw(i) + 5); }
  void SetChild(size_t i, uint32_t pg) { Put32(reinterpret_cast<uint8_t*>(heap.data()) + off[i] + 5, pg); }
  std::string_view Key(size_t i) const {
    return std::string_view(heap.data() + off[i] + 9, KeyLen(i));
  }
  std::string_view Value(size_t i) const {
    return std::string_view(heap.data() + off[i] + 9 + KeyLen(i), ValueLen(i));
  }
  uint32_t PageBytes(size_t i) const { return (leaf ? 5 : 6) + KeyLen(i) + (leaf ? ValueLen(i) : 0); }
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

struct Header {
  uint32_t gen = 0, root = 0, pageCount = kFirstDataPage, freeHead = 0, freeCount = 0;
  uint32_t nextLevel = 2, identity = 0;
};

struct Store {
  std::string path;
  OsFile* file = nullptr;
  bool readOnly = false;
  int broken = 0;        // the error of a commit that failed after its header write began
  Header hdr;            // last committed state
  uint32_t root = 0, pageCount = kFirstDataPage, nextLevel = 2;
  uint32_t txn = 1;
  bool changed = false;
  std::vector<uint32_t> reusable;   // free in the committed state and now
  std::vector<uint32_t> pending;    // freed since the last commit (still used by it)
  std::vector<uint32_t> freePages;  // pages holding the committed free list
  std::unordered_map<uint32_t, Node*> cache;
  std::list<Node*> lru;             // front = most recent
  uint32_t cacheLimit = 2048;
  int refs = 0;
  int16_t refNum = 0;
  uint32_t modCount = 0;
  int64_t fileSize = 0;   // bytes known to exist in the file
};

// Pager (eng_pager.cpp).
int ReportIo(Store* s, int code);          // runs the error callback; returns the final code
Node* LoadNode(Store* s, uint32_t pgno);
Node* NewNode(Store* s, bool leaf);
Node* Writable(Store* s, Node* n);
void FreeNode(Store* s, Node* n);
void TrimCache(Store* s);

// Runs `body` at the interface: turns an engine failure into its code (nothing is thrown
// out of the engine) and trims the caches afterwards.
template <typename F>
int Protect(Store* s, F body) {
  int r = 0;
  try {
    body();
  } catch (const EngError& e) {
    r = e.code;
  } catch (const std::bad_alloc&) {
    r = kEngNoMemory;
  }
  if (s) {
    try {
      TrimCache(s);
    } catch (...) {
    }
  }
  return r;
}
int OpenStore(const char* path, bool readOnly, Store** out);
int CreateStore(const char* path, Store** out);
int CommitStore(Store* s);
void CloseStore(Store* s);   // commits (best effort) and frees
bool DecodePage(const uint8_t* page, uint32_t pgno, Node* n);   // false: damaged
void EncodePage(const Node* n, uint8_t* page);
bool ReadHeaderSlot(const uint8_t* raw, Header* h);
int ReadPageRaw(Store* s, uint32_t pgno, uint8_t* page);

// B-tree on full keys (eng_btree.cpp).
bool TreeFind(Store* s, const std::string& key, Cell* out);
struct LeafHint {
  uint32_t pgno = 0;
  size_t index = 0;
  uint32_t modCount = 0;
};
bool TreeNext(Store* s, const std::string& key, bool inclusive, Cell* out, LeafHint* hint = nullptr);
// The cell after the one a hint names, when the tree has not changed since; false: unknown.
// The leaf and index of the cell after `at` when a hint still holds; nil: unknown.
const Node* TreeNextByHint(Store* s, LeafHint* hint, std::string_view at);
bool TreePrev(Store* s, const std::string& key, Cell* out);
void TreePut(Store* s, const std::string& key, uint8_t kind, const std::string& value);
bool TreeDelete(Store* s, const std::string& key);

// Levels (eng_levels.cpp).
std::string LevelPrefix(uint32_t level);
std::string FullKey(uint32_t level, const uint8_t* key, size_t n);
uint32_t NewLevel(Store* s);
void DeleteLevel(Store* s, uint32_t level, int depth = 0);
void DeleteRecord(Store* s, uint32_t level, const std::string& key);  // with its level
void CopyLevel(Store* from, uint32_t fromLevel, Store* to, uint32_t toLevel, int depth = 0);
void CopyRecordInto(Store* from, const Cell& src, Store* to, uint32_t toLevel, const std::string& key);

extern uint32_t g_cacheLimit;
extern EngineErrorProc g_errorProc;

}  // namespace eng

namespace eng {
// OS file references (eng_os.cpp): a store's own file is lent to OSWrite and friends.
int16_t LendRefNum(OsFile* file);
void ReturnRefNum(int16_t refNum);
}  // namespace eng
