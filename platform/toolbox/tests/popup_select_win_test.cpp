// The toolbox's own pop-up tracked for real: a click sent while it is open picks an item,
// and the column-end marks start new columns.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tb_menus.h"
#include "tb_startup.h"

namespace {

constexpr int kCellSide = 20;

// The frame's part: the toolbox's text items, and plain grey cells for the program's.
LRESULT CALLBACK FrameProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    if (MenuHandleMeasureItem(reinterpret_cast<void*>(lParam))) return TRUE;
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    mis->itemWidth = mis->itemHeight = kCellSide;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    if (MenuHandleDrawItem(reinterpret_cast<void*>(lParam))) return TRUE;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return TRUE;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

HWND gFrame = nullptr;
int gClickItem = 0;            // position to click (0-based); -1 just look and dismiss
std::vector<RECT> gItemRects;  // the open pop-up's items on the screen
std::vector<UINT> gCommands;

HMENU OpenPopUp() {
  HWND popup = FindWindowA("#32768", nullptr);
  return popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
}

void CALLBACK WhileOpen(HWND, UINT, UINT_PTR timer, DWORD) {
  HMENU menu = OpenPopUp();
  if (!menu) return;  // not shown yet
  KillTimer(nullptr, timer);
  gItemRects.clear();
  gCommands.clear();
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    RECT r{};
    GetMenuItemRect(nullptr, menu, UINT(i), &r);
    gItemRects.push_back(r);
    gCommands.push_back(GetMenuItemID(menu, i));
  }
  if (gClickItem < 0 || size_t(gClickItem) >= gItemRects.size()) {
    PostMessageA(gFrame, WM_KEYDOWN, VK_ESCAPE, 1);
    return;
  }
  const RECT& r = gItemRects[size_t(gClickItem)];
  // A click as the user makes it: the pointer over the item, the button pressed and let go.
  const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  SetCursorPos(p.x, p.y);
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof(INPUT));
}

MenuHandle MenuOf(int16_t id, const std::vector<const char*>& items) {
  MenuHandle m = ML_NewMenu(id, reinterpret_cast<const unsigned char*>("\x01M"));
  for (const char* text : items) {
    unsigned char p[256];
    p[0] = uint8_t(std::strlen(text));
    std::memcpy(p + 1, text, p[0]);
    M_AppendMenu(m, p);
  }
  return m;
}

class ToolboxPopUpWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA c{};
    c.lpfnWndProc = FrameProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "TbPopUpFrame";
    RegisterClassA(&c);
    frame = CreateWindowExA(0, "TbPopUpFrame", "pop-up", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no display";
    ASSERT_NE(frame, nullptr);
    gFrame = frame;
    SetForegroundWindow(frame);
  }
  void TearDown() override {
    if (frame) DestroyWindow(frame);
    gFrame = nullptr;
  }
  uint32_t Track(MenuHandle m, int click) {
    gClickItem = click;
    gItemRects.clear();
    SetTimer(nullptr, 0, 100, WhileOpen);
    return ML_PopUpMenuSelect(m, 60, 60, nullptr, frame, 1, 0, 0);
  }
  HWND frame = nullptr;
};

TEST_F(ToolboxPopUpWindow, AClickPicksAnItem) {
  MenuHandle m = MenuOf(7, {"Alpha", "Beta", "Gamma"});
  CheckItem(m, 1, true);
  EXPECT_EQ(Track(m, 1), (7u << 16) | 2u);
  ASSERT_EQ(gCommands.size(), 3u);
  EXPECT_EQ(gCommands, (std::vector<UINT>{0x8001, 0x8002, 0x8003}));
  // Text items are measured in the menu font: each is as tall as a line at least.
  for (const RECT& r : gItemRects) EXPECT_GE(r.bottom - r.top, GetSystemMetrics(SM_CYMENUCHECK));
  EXPECT_EQ(Track(m, 2), (7u << 16) | 3u);
  EXPECT_EQ(Track(m, -1), 0u);  // dismissed
  M_DisposeMenu(m);
}

// Six cells in columns of two: the marks on 2 and 4 put 3 and 5 at the top of new columns.
TEST_F(ToolboxPopUpWindow, TheColumnEndMarksBreakColumns) {
  MenuHandle m = MenuOf(18, {"x", "x", "x", "x", "x", "x"});
  for (int16_t item = 1; item <= 6; ++item) ML_PlaceOwnerDrawnItem(m, item, int16_t(item - 1), false);
  ML_SetItemColumnBreak(m, 2, true);
  ML_SetItemColumnBreak(m, 4, true);
  EXPECT_EQ(Track(m, 4), (18u << 16) | 5u);
  ASSERT_EQ(gItemRects.size(), 6u);
  EXPECT_EQ(gCommands[4], 18u * 256u + 5u);  // a cell keeps its menu's command
  for (int column = 0; column < 3; ++column) {
    const RECT& top = gItemRects[size_t(2 * column)];
    const RECT& below = gItemRects[size_t(2 * column + 1)];
    EXPECT_EQ(below.left, top.left) << column;
    EXPECT_GE(below.top, top.bottom) << column;
    if (column > 0) {
      EXPECT_EQ(top.top, gItemRects[0].top) << column;
      EXPECT_GE(top.left, gItemRects[size_t(2 * column - 2)].right) << column;
    }
  }
  M_DisposeMenu(m);
}

}  // namespace
