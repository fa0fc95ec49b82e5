// Cells of a decoded page.
#include <string.h>

#include "eng_internal.h"

namespace eng {

size_t Node::Lower(std::string_view key) const {
  size_t lo = 0, hi = off.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (Key(mid) < key) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

size_t Node::Upper(std::string_view key) const {
  size_t lo = 0, hi = off.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (key < Key(mid)) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

void Node::Insert(size_t i, std::string_view key, uint8_t kind, std::string_view value, uint32_t child) {
  if (!leaf) value = std::string_view();
  uint32_t at = uint32_t(heap.size());
  heap.resize(at + 9 + key.size() + value.size());
  uint8_t* p = reinterpret_cast<uint8_t*>(heap.data()) + at;
  Put16(p, uint16_t(key.size()));
  Put16(p + 2, uint16_t(value.size()));
  p[4] = kind;
  Put32(p + 5, child);
  memcpy(p + 9, key.data(), key.size());
  if (!value.empty()) memcpy(p + 9 + key.size(), value.data(), value.size());
  off.insert(off.begin() + long(i), at);
  bytes += PageBytes(i);
}

void Node::Erase(size_t i) {
  uint32_t b = PageBytes(i);
  bytes -= b;
  garbage += 9 + KeyLen(i) + ValueLen(i);
  off.erase(off.begin() + long(i));
  if (garbage > 2 * kPageSize && garbage > heap.size() / 2) Compact();
}

void Node::Truncate(size_t n) {
  while (off.size() > n) Erase(off.size() - 1);
  Compact();
}

void Node::Compact() {
  if (garbage == 0) return;
  std::string fresh;
  fresh.reserve(heap.size() - garbage);
  for (uint32_t& o : off) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(heap.data()) + o;
    size_t len = 9 + Get16(p) + Get16(p + 2);
    uint32_t at = uint32_t(fresh.size());
    fresh.append(heap.data() + o, len);
    o = at;
  }
  heap.swap(fresh);
  garbage = 0;
}

}  // namespace eng
