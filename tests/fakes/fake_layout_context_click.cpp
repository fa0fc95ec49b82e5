// The context menu of a Layout-mode control-click recorded in fakes::Log()
// ("LayoutContextClick index"), for the click tests; the real menus are layout_interaction's.
#include <string>

#include "fakes.h"
#include "layout_click_partners.h"

void LayoutContextClick(FileRecord*, int16_t index, Point) {
  fakes::Log().push_back("LayoutContextClick " + std::to_string(index));
}
