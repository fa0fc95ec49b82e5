// The toolbox's own pop-up as entries: the items in their order, each column ending at an
// item the program marked.
#include "tb_menu_data.h"

namespace tb {

TbMenu* TrackedPopUp = nullptr;

namespace {
constexpr int16_t kSubmenuCommand = 27;
}  // namespace

std::vector<PopUpEntry> PlanToolboxPopUp(const TbMenu* m) {
  std::vector<PopUpEntry> entries;
  if (!m) return entries;
  bool breakNext = false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const TbMenuItem& it = m->items[i];
    if (it.absent) continue;
    PopUpEntry e{};
    // Numbers count absent items too: with the second of three absent, the entries are 1 and 3.
    e.item = int16_t(i + 1);
    e.separator = it.separator;
    e.cell = it.ownerDrawn && !it.separator;
    // For menu 128, item 3, a cell gets 128 * 256 + 3 = 32771; a text item gets
    // kToolboxPopUpCommand + 3.
    e.command = e.separator ? 0
                : e.cell    ? uint32_t(uint16_t(m->id)) * 256u + uint32_t(e.item)
                            : kToolboxPopUpCommand + uint32_t(e.item);
    e.enabled = it.enabled && m->enabled && !it.separator;
    e.checked = it.mark != 0 && it.cmdChar != kSubmenuCommand;
    e.menuBreak = breakNext && !entries.empty();
    breakNext = it.columnBreak;
    entries.push_back(e);
  }
  return entries;
}

// Plans the menu again to turn a command back into its item, so the items must not change during
// the tracking. Menu 128, item 3 returns 0x00800003; no match returns 0.
uint32_t ToolboxPopUpResult(const TbMenu* m, uint32_t command) {
  if (!m || command == 0) return 0;
  for (const PopUpEntry& e : PlanToolboxPopUp(m))
    if (!e.separator && e.command == command)
      return (uint32_t(uint16_t(m->id)) << 16) | uint32_t(uint16_t(e.item));
  return 0;
}

}  // namespace tb
