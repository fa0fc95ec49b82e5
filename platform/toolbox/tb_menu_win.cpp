// Windows: a popup HMENU rebuilt from the menu data after every change.
#include <windows.h>

#include "tb_menu_data.h"
#include "tb_text.h"

namespace tb {

void SeamMenuChanged(TbMenu* m) {
  HMENU h = static_cast<HMENU>(m->native);
  if (!h) {
    h = CreatePopupMenu();
    if (!h) return;
    m->native = h;
  }
  while (GetMenuItemCount(h) > 0) DeleteMenu(h, 0, MF_BYPOSITION);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const TbMenuItem& it = m->items[i];
    UINT id = UINT(uint16_t(m->id)) * 256u + UINT(i + 1);
    if (it.separator) {
      AppendMenuA(h, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string text = it.text + it.suffix;
    MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
    UINT flags = MF_STRING | (it.enabled && m->enabled ? MF_ENABLED : MF_GRAYED) |
                 (it.mark ? MF_CHECKED : 0);
    AppendMenuA(h, flags, id, text.c_str());
  }
}

void SeamMenuDisposed(TbMenu* m) {
  if (m->native) DestroyMenu(static_cast<HMENU>(m->native));
  m->native = nullptr;
}

}  // namespace tb
