#include "menu_item_map.h"

#include <array>
#include <cstddef>

namespace {

constexpr int16_t kFileMenu = 2;
constexpr int16_t kEditMenu = 3;
constexpr int16_t kModeMenu = 4;

// File: indexed by runtime item; 0 = no command.
constexpr std::array<int16_t, 28> kFileItems = {
    0,                                    // (no item 0)
    7, 9, 10, 11, 12, 13, 14, 16, 17,     // the runtime menu's nine items
    0,                                    // 10: accelerator without a runtime item
    0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  // 11-20 unused
    1, 2, 3,  5,  6,  8,  15,             // 21-27: commands of script steps only
};

// Edit and Mode: items from this one on move up by one.
constexpr int16_t kEditShiftFrom = 9;
constexpr int16_t kModeShiftFrom = 3;

int16_t ShiftFrom(int16_t menuId) {
  if (menuId == kEditMenu) return kEditShiftFrom;
  if (menuId == kModeMenu) return kModeShiftFrom;
  return 0;
}

}  // namespace

extern "C" int16_t RuntimeToDispatcherItem(int16_t menuId, int16_t runtimeItem) {
  if (runtimeItem <= 0) return 0;
  if (menuId == kFileMenu) {
    if (runtimeItem >= static_cast<int16_t>(kFileItems.size())) return 0;
    return kFileItems[static_cast<std::size_t>(runtimeItem)];
  }
  const int16_t from = ShiftFrom(menuId);
  if (from != 0 && runtimeItem >= from) {
    if (runtimeItem >= 255) return 0;
    return static_cast<int16_t>(runtimeItem + 1);
  }
  return runtimeItem;
}

extern "C" int16_t DispatcherToRuntimeItem(int16_t menuId, int16_t dispatcherItem) {
  if (dispatcherItem <= 0) return 0;
  if (menuId == kFileMenu) {
    for (std::size_t i = 1; i < kFileItems.size(); ++i)
      if (kFileItems[i] == dispatcherItem) return static_cast<int16_t>(i);
    return 0;
  }
  const int16_t from = ShiftFrom(menuId);
  if (from != 0 && dispatcherItem >= from) {
    // The item just before the shifted range has no runtime counterpart.
    return dispatcherItem == from ? 0 : static_cast<int16_t>(dispatcherItem - 1);
  }
  return dispatcherItem;
}

namespace {

using ItemMap = int16_t (*)(int16_t, int16_t);

uint16_t MapCommand(uint16_t command, ItemMap map) {
  const auto menuId = static_cast<int16_t>(command >> 8);
  // Only File, Edit and Mode differ; every other command (Font items with bit 15,
  // the MDI window list, Help) passes unchanged.
  if (menuId != kFileMenu && menuId != kEditMenu && menuId != kModeMenu) return command;
  const auto item = static_cast<int16_t>(command & 0xFF);
  const int16_t mapped = map(menuId, item);
  if (mapped <= 0 || mapped > 0xFF) return 0;
  return static_cast<uint16_t>((static_cast<uint16_t>(menuId) << 8) |
                               static_cast<uint16_t>(mapped));
}

}  // namespace

extern "C" uint16_t RuntimeToDispatcherCommand(uint16_t runtimeCommand) {
  return MapCommand(runtimeCommand, RuntimeToDispatcherItem);
}

extern "C" uint16_t DispatcherToRuntimeCommand(uint16_t dispatcherCommand) {
  return MapCommand(dispatcherCommand, DispatcherToRuntimeItem);
}
