#include "step_table.h"

#include <cstring>

#include "menu_item_map.h"
#include "script_step.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr ResType kStepTableType = MakeResType('V', 'R', 'B', '_');
constexpr ResType kPaletteRowsType = MakeResType('V', 'R', 'B', 'X');

bool IsStepCode(int16_t code) { return code >= kFirstStepCode && code <= kLastStepCode; }

uint16_t Little16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Items of the STR_ list: its count word, read from the list itself.
int32_t StepNameCount() {
  Handle list = ML_GetNamedTypeResource(nullptr, "STR_", kStepTableId);
  if (list == nullptr) return 0;
  int32_t count = GetHandleSize(list) >= 2 ? Little16(reinterpret_cast<uint8_t*>(*list)) : 0;
  ML_ReleaseResource(list);
  return count;
}

}  // namespace

void GetStepTableEntry(StepTableEntry* entry, int16_t code) {
  std::memset(entry, 0, sizeof *entry);
  if (!IsStepCode(code)) return;
  Handle table = ML_GetResource(kStepTableType, kStepTableId);
  if (table == nullptr) return;
  const Size offset = Size(code - 1) * Size(sizeof *entry);
  if (GetHandleSize(table) >= offset + Size(sizeof *entry)) {
    const uint8_t* p = reinterpret_cast<uint8_t*>(*table) + offset;
    entry->menuId = int16_t(Little16(p));
    entry->item = int16_t(Little16(p + 2));
    // The table numbers items as the runtime menus show them; the dispatcher and the
    // menus in use count every command of the full menus.
    if (entry->menuId != 0) entry->item = RuntimeToDispatcherItem(entry->menuId, entry->item);
    entry->offered = uint32_t(Little16(p + 4)) | uint32_t(Little16(p + 6)) << 16;
  }
  ML_ReleaseResource(table);
}

Boolean StepOffersOption(int16_t code, int16_t bit) {
  if (bit < 0 || bit > 31) return 0;
  StepTableEntry entry;
  GetStepTableEntry(&entry, code);
  return (entry.offered >> bit) & 1;
}

void StepName(Str255 name, int16_t code) {
  GetIndString(name, kScriptTextsList, kUnknownStepItem);
  if (!IsStepCode(code)) return;
  Handle rows = ML_GetResource(kPaletteRowsType, kStepTableId);
  if (rows == nullptr) return;
  // The walk stops at whichever ends first: the list's items or the table's bytes.
  int32_t count = StepNameCount();
  const Size size = GetHandleSize(rows);
  if (count > size) count = int32_t(size);
  int32_t found = 0;
  const uint8_t* p = reinterpret_cast<uint8_t*>(*rows);
  for (int32_t i = 0; i < count; ++i) {
    if (p[i] == code) found = i + 1;
  }
  ML_ReleaseResource(rows);
  if (found) GetIndString(name, kStepTableId, int16_t(found));
}
