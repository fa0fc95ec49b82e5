/*
 * Keeps 32-bit properties per window in two static vectors, one for each PropertyList, searched
 * from the front. Set, get and remove all reach their data through Chain. A window has a node only
 * while it holds at least one property, so counting windows is counting nodes. The pointer Find
 * gives is good only until a node is added to or removed from that chain.
 */
#include "hv_property_lists.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace {

struct WindowNode {
  uintptr_t window;
  std::vector<std::pair<uint32_t, uint32_t>> properties;  // key, value, in the order set
};

std::vector<WindowNode>& Chain(PropertyList list) {
  static std::vector<WindowNode> chains[2];
  // The enum value is the array index, so PropertyList must stay 0 and 1.
  return chains[static_cast<int>(list)];
}

WindowNode* Find(PropertyList list, uintptr_t window) {
  for (WindowNode& n : Chain(list)) if (n.window == window) return &n;
  return nullptr;
}

}  // namespace

int SetListProperty(PropertyList list, uintptr_t window, uint32_t key, uint32_t value) {
  try {
    WindowNode* node = Find(list, window);
    if (!node) {
      WindowNode fresh{window, {}};
      fresh.properties.reserve(4);
      fresh.properties.emplace_back(key, value);
      // The node joins the chain with its property already inside, so a failed allocation leaves
      // no empty node.
      Chain(list).push_back(std::move(fresh));
      return 1;
    }
    for (auto& p : node->properties) {
      if (p.first == key) { p.second = value; return 1; }
    }
    node->properties.emplace_back(key, value);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

uint32_t GetListProperty(PropertyList list, uintptr_t window, uint32_t key) {
  if (WindowNode* node = Find(list, window))
    for (auto& p : node->properties) if (p.first == key) return p.second;
  return 0;
}

uint32_t RemoveListProperty(PropertyList list, uintptr_t window, uint32_t key) {
  auto& chain = Chain(list);
  for (size_t n = 0; n < chain.size(); ++n) {
    auto& props = chain[n].properties;
    if (chain[n].window != window) continue;
    for (size_t i = 0; i < props.size(); ++i) {
      if (props[i].first != key) continue;
      uint32_t value = props[i].second;
      // The erase invalidates the entry, which is why value was copied first.
      props.erase(props.begin() + static_cast<long>(i));
      if (props.empty()) chain.erase(chain.begin() + static_cast<long>(n));
      return value;
    }
    return 0;
  }
  return 0;
}

int ListWindowCount(PropertyList list) { return static_cast<int>(Chain(list).size()); }
