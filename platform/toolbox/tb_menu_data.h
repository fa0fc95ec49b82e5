// The menu record behind a MenuHandle (internal to the toolbox).
#pragma once

#include <string>
#include <vector>

#include "tb_menus.h"

struct TbMenuItem {
  std::string text;    // Macintosh set
  std::string suffix;  // accelerator text shown after the item
  bool enabled = true;
  bool separator = false;
  int16_t mark = 0, cmdChar = 0, style = 0;
};

struct TbMenu {
  uint32_t magic;
  int16_t id;
  std::string title;
  bool enabled = true;
  std::vector<TbMenuItem> items;
  void* native = nullptr;  // HMENU in the Windows build
};

namespace tb {
// Bring the system menu in step after any change; release it on disposal.
void SeamMenuChanged(TbMenu* menu);
void SeamMenuDisposed(TbMenu* menu);
}  // namespace tb
