// Natively the port's window lies at the screen's top left: a screen point only moves past
// the port's origin, held to 16 bits.
#include <gtest/gtest.h>

#include "tb_mouse.h"
#include "tb_ports.h"

TEST(MousePoints, ScreenPointsBecomeThePortsOwn) {
  GrafPort port{};
  const Rect area{0, 0, 200, 300};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &area));
  struct Case {
    Point origin, global, local;
  };
  const Case cases[] = {
      {{0, 0}, {5, 7}, {5, 7}},
      {{30, 40}, {5, 7}, {35, 47}},
      {{-10, 250}, {0, 0}, {-10, 250}},
      {{100, 100}, {32760, -32760}, {32767, -32660}},
  };
  for (const Case& c : cases) {
    ML_SetOrigin(&port, c.origin.h, c.origin.v);
    Point p = c.global;
    ML_GlobalToLocal(&port, &p);
    EXPECT_EQ(p.h, c.local.h) << c.global.h;
    EXPECT_EQ(p.v, c.local.v) << c.global.v;
  }
  Point untouched{3, 4};
  ML_GlobalToLocal(nullptr, &untouched);
  EXPECT_EQ(untouched.h, 3);
  ML_ClosePort(&port);
}
