// Under Wine, in a window: a menu popped up from a drop-down box checks the current item,
// answers the chosen one, and takes away the waiting press on the box that closed the
// menu (and only that one), so the box does not open again.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls_3d.h"
#include "document_tables.h"
#include "fakes.h"
#include "tb_ports.h"
#include "toolkit_fakes.h"

namespace {

class PopUpFromControl : public ::testing::Test {
 protected:
  HWND window = nullptr;
  HDC dc = nullptr;
  GrafPort port{};
  MenuHandle menu = nullptr;
  int16_t box = 0;
  const Rect boxRect{10, 10, 110, 32};
  void SetUp() override {
    // Wine creates no window without a display; the run under Xvfb checks them.
    if (!std::getenv("DISPLAY") && !std::getenv("TESSORY_REQUIRE_DISPLAY"))
      GTEST_SKIP() << "no display";
    fakes::ResetToolkitServices();
    fakes::PopUpResults().clear();
    window = CreateWindowExA(0, "STATIC", "pop-up test", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    Rect bounds{0, 0, 200, 100};
    ASSERT_TRUE(ML_OpenPort(&port, dc, kScreenPortKind, &bounds));
    CurrentPort = &port;
    InitControls3D();
    box = NewControl3D(kControl3DDropDown);
    menu = ML_NewMenu(18, reinterpret_cast<const unsigned char*>("\x01" "C"));
    for (int i = 0; i < 8; ++i) M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    DropPresses();
  }
  void TearDown() override {
    if (!window) return;
    M_DisposeMenu(menu);
    CloseControls3D();
    CurrentPort = nullptr;
    ML_ClosePort(&port);
    ReleaseDC(window, dc);
    DestroyWindow(window);
  }
  // Only the presses: a paint message stays queued until the window is painted.
  void DropPresses() {
    MSG msg;
    while (PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
  }
  void PressAt(int x, int y) { PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  bool PressWaiting() {
    MSG msg;
    return PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE);
  }
};

TEST_F(PopUpFromControl, TheClosingPressOnTheBoxIsTakenAway) {
  fakes::PopUpResults().push_back((18 << 16) | 5);
  int16_t item = 3;
  PressAt(20, 20);  // the click on the box that closed the menu
  EXPECT_TRUE(PopUpControl3DMenu(box, &boxRect, menu, Point{160, 60}, &item, 1, 0, nullptr, false));
  EXPECT_EQ(item, 5);
  EXPECT_FALSE(PressWaiting());
  ASSERT_FALSE(fakes::Log().empty());
  EXPECT_EQ(fakes::Log().back(), "DoPopUpMenu 18 at 160,60 flags 0 button 1 checked 3");
  EXPECT_EQ(GetControl3DState(box), 0);  // drawn pressed only while the menu is up
}

TEST_F(PopUpFromControl, APressElsewhereStaysAndNothingChosenAnswersFalse) {
  int16_t item = 0;
  PressAt(150, 60);
  EXPECT_FALSE(PopUpControl3DMenu(box, &boxRect, menu, Point{0, 0}, &item, 1, 0, window, false));
  EXPECT_EQ(item, 0);
  EXPECT_TRUE(PressWaiting());
  EXPECT_EQ(fakes::Log().back(), "DoPopUpMenu 18 at 0,0 flags 0 button 1 checked");
}

TEST_F(PopUpFromControl, DevicePointsFollowThePortOrigin) {
  struct Case {
    Point origin;
    bool noConversion;
    bool removed;
  } cases[] = {{{0, 0}, false, true}, {{0, 20}, false, false}, {{0, 20}, true, true},
               {{-5, -5}, false, true}};
  for (const Case& c : cases) {
    ML_SetOrigin(&port, c.origin.h, c.origin.v);
    int16_t item = 0;
    PressAt(15, 15);
    PopUpControl3DMenu(0, &boxRect, menu, Point{0, 0}, &item, 1, 0, window, c.noConversion);
    EXPECT_EQ(!PressWaiting(), c.removed) << c.origin.v << " " << c.noConversion;
    DropPresses();
  }
}

}  // namespace
