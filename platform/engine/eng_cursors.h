// Ids: each is a cursor on one level of one store.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "eng_internal.h"

namespace eng {

enum CursorState : uint8_t { kBeforeFirst = 0, kAtKey = 1, kAfterLast = 2 };

struct PackFrame {
  uint32_t level;
  std::string last;  // last key packed in this level (empty: none yet)
  bool started;
};

struct Cursor {
  bool used = false;
  Store* store = nullptr;
  uint32_t level = kLevelRoot;
  uint8_t state = kBeforeFirst;
  std::string pos;               // record key bytes when state is kAtKey
  std::vector<PackFrame> pack;   // pack walk in progress
  std::vector<uint32_t> unpack;  // levels of an unpack in progress
  bool unpacking = false;
  LeafHint hint;  // where the last forward step ended
};

constexpr int kMaxIds = 4096;
Cursor* CursorOf(int16_t id);     // nil when the id is not allocated
Cursor* BoundCursor(int16_t id);  // nil unless allocated and on a store
Cursor* Slot(int i);
void Bind(Cursor* c, Store* s, uint32_t level);
void Unbind(Cursor* c);

}  // namespace eng
