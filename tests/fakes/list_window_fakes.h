// The native list control's windows, scripted by tests: the item window's size, the
// focus, the mouse while a click is tracked, and the scroll bars' values.
#pragma once

#include <vector>

#include "tb_ports.h"
#include "tb_types.h"

struct FakeListWindowState {
  Rect clientRect{0, 0, 200, 164};
  bool visible = true;
  bool focused = true;
  bool enabled = true;
  bool largeImages = false;
  uint32_t doubleClickTicks = 30;
  RGBColor grayText{0x8080, 0x8080, 0x8080};  // the system's gray-text colour
  std::vector<Point> mouse;  // one position per ListStillDown, then the button is up
  Point current{0, 0};
};
FakeListWindowState& FakeListWindow();
// Fresh state (tests call it in SetUp).
void ResetFakeListWindow();
