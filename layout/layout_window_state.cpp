/*
 * Keeps one layout state per open file in a map keyed by the record's address, made on first
 * request and dropped by ForgetLayoutState.
 */
#include "layout_window_state.h"

#include <cstring>
#include <map>

#include "file_record.h"
#include "tb_memory.h"
#include "tb_menus.h"

namespace {

std::map<const FileRecord*, LayoutWindowState>& States() {
  static std::map<const FileRecord*, LayoutWindowState> states;
  return states;
}

}  // namespace

// Map entries do not move when others come or go, so the pointer stays good until
// ForgetLayoutState erases this entry.
LayoutWindowState* LayoutStateOf(const FileRecord* file) {
  auto [it, made] = States().try_emplace(file);
  if (made) {
    // Zero suits most fields; those set below to -1 or kNoFileNumber need another value for "none"
    // or "unknown".
    std::memset(&it->second, 0, sizeof it->second);
    it->second.currentLayoutKey[0] = 0;
    it->second.layoutSlot = -1;
    it->second.selectedCount = 0;
    it->second.acquisitions = 0;
    it->second.parts.selected = -1;
    it->second.parts.summary.bodyIndex = -1;
    it->second.layoutCount = -1;
    it->second.layoutsLevel = kNoFileNumber;
  }
  return &it->second;
}

void NoteCurrentLayout(FileRecord* file) {
  const LayoutWindowState* state = LayoutStateOf(file);
  static_assert(sizeof file->currentLayoutKey > kLayoutKeyMax);
  // A length byte above 5 is treated as an empty key.
  const size_t n = state->currentLayoutKey[0] <= kLayoutKeyMax ? state->currentLayoutKey[0] : 0;
  std::memset(file->currentLayoutKey, 0, sizeof file->currentLayoutKey);
  std::memcpy(file->currentLayoutKey, state->currentLayoutKey, n + 1);
  file->currentLayoutKey[0] = uint8_t(n);
  file->currentLayoutNumber = state->position > 0 ? int16_t(state->position) : int16_t(-1);
}

void ForgetLayoutState(const FileRecord* file) {
  auto it = States().find(file);
  if (it == States().end()) return;
  // Erasing the entry frees neither the menu nor the handle, so both go first.
  if (it->second.layoutsMenu != nullptr) M_DisposeMenu(it->second.layoutsMenu);
  if (it->second.drawStrings != nullptr) MemDisposeHandle(it->second.drawStrings);
  States().erase(it);
}
