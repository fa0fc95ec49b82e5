// Cells of a decoded page.
#include <string.h>

#include <algorithm>

#include "eng_internal.h"

namespace eng {

// Binary searches on the cell bytes in place; the loop invariants are hoisted by hand.
size_t Node::Lower(std::string_view key) const {
  const uint8_t* h = reinterpret_cast<const uint8_t*>(heap.data());
  const uint8_t* k = reinterpret_cast<const uint8_t*>(key.data());
  const uint32_t head = CellHeader();
  size_t lo = 0, hi = off.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    const uint8_t* c = h + off[mid];
    if (KeyCompare(c + head, Get16(c), k, key.size()) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

size_t Node::Upper(std::string_view key) const {
  const uint8_t* h = reinterpret_cast<const uint8_t*>(heap.data());
  const uint8_t* k = reinterpret_cast<const uint8_t*>(key.data());
  const uint32_t head = CellHeader();
  size_t lo = 0, hi = off.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    const uint8_t* c = h + off[mid];
    if (KeyCompare(k, key.size(), c + head, Get16(c)) < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

void Node::Insert(size_t i, std::string_view key, uint8_t kind, std::string_view value,
                  uint32_t child) {
  if (!leaf) value = std::string_view();
  uint32_t h = CellHeader();
  size_t need = h + key.size() + value.size();
  if (heap.size() + need > heap.capacity()) {
    // Grow by a little, not double: a cached page should cost about a page of memory.
    Compact();
    heap.reserve(heap.size() + need + kPageSize / 4);
  }
  uint32_t at = uint32_t(heap.size());
  heap.resize(at + need);
  uint8_t* p = reinterpret_cast<uint8_t*>(heap.data()) + at;
  Put16(p, uint16_t(key.size()));
  if (leaf) {
    Put16(p + 2, uint16_t(value.size()));
    p[4] = kind;
  } else {
    Put32(p + 2, child);
  }
  memcpy(p + h, key.data(), key.size());
  if (!value.empty()) memcpy(p + h + key.size(), value.data(), value.size());
  off.InsertAt(i, at);
  bytes += PageBytes(i);
}

void Node::Erase(size_t i) {
  uint32_t b = PageBytes(i);
  bytes -= b;
  garbage += b;
  off.EraseAt(i);
  if (garbage > 2 * kPageSize && garbage > heap.size() / 2) Compact();
}

void Node::Truncate(size_t n) {
  while (off.size() > n) Erase(off.size() - 1);
  Compact();
}

void Node::Compact() {
  if (garbage == 0) return;
  // The live cells go through a scratch buffer and back, so the node keeps its buffer and
  // nothing is allocated (the heap is slow under Wine). The engine runs on one thread.
  static std::vector<char> scratch;
  size_t live = heap.size() - garbage;
  if (scratch.capacity() < live) scratch.reserve(std::max<size_t>(live, kPageSize * 2));
  scratch.clear();
  for (size_t i = 0; i < off.size(); i++) {
    uint32_t len = PageBytes(i);
    uint32_t at = uint32_t(scratch.size());
    scratch.insert(scratch.end(), heap.data() + off[i], heap.data() + off[i] + len);
    off[i] = at;
  }
  heap.assign(scratch.begin(), scratch.end());
  garbage = 0;
}

}  // namespace eng
