// A screen point read back in a window port's local coordinates, past the port's origin.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "tb_mouse.h"
#include "tb_ports.h"

TEST(MousePoints, ScreenPointsBecomeThePortsOwn) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 120, 90, 300, 200, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  // Without a display the test is skipped, unless the environment variable is set; then a missing
  // window fails at the assertion below.
  if (window == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  GrafPort port{};
  const Rect area{0, 0, 200, 300};
  ASSERT_TRUE(ML_OpenPort(&port, dc, kScreenPortKind, &area));
  struct Case {
    Point origin;
    POINT client;
    Point local;
  };
  const Case cases[] = {
      {{0, 0}, {5, 7}, {5, 7}},
      {{30, 40}, {5, 7}, {35, 47}},
      {{-10, 250}, {0, 0}, {-10, 250}},
      {{0, 0}, {-20, -3}, {-20, -3}},  // left of and above the window
  };
  for (const Case& c : cases) {
    ML_SetOrigin(&port, c.origin.h, c.origin.v);
    POINT screen = c.client;
    // The screen point is taken from the window's actual place, so the expected values do not
    // depend on where it stands. With the client area at (120, 90), client point (5, 7) is (125,
    // 97) on the screen, and an origin of (30, 40) makes it (35, 47).
    ClientToScreen(window, &screen);
    Point p{int16_t(screen.x), int16_t(screen.y)};
    ML_GlobalToLocal(&port, &p);
    EXPECT_EQ(p.h, c.local.h) << c.client.x;
    EXPECT_EQ(p.v, c.local.v) << c.client.y;
  }
  ML_GlobalToLocal(&port, nullptr);  // no point: nothing happens
  // The port was opened on this device context, so it is closed before the context is released.
  ML_ClosePort(&port);
  ReleaseDC(window, dc);
  DestroyWindow(window);
}
