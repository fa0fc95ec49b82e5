// Under Wine, on real windows: an update postponed while a window may not paint is taken out
// of Windows and comes back whole when flushed, in the window's coordinates.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "pending_updates.h"
#include "tb_window_record.h"

namespace {

class PendingUpdates : public ::testing::Test {
 protected:
  WindowRecord a{}, b{};
  void SetUp() override {
    // Wine creates no window without a display; the run under Xvfb checks them.
    if (!std::getenv("DISPLAY") && !std::getenv("TESSORY_REQUIRE_DISPLAY"))
      GTEST_SKIP() << "no display";
    for (WindowRecord* record : {&a, &b}) {
      HWND hwnd = CreateWindowExA(0, "STATIC", "pending", WS_POPUP | WS_VISIBLE, 20, 20, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
      ASSERT_NE(hwnd, nullptr);
      ValidateRect(hwnd, nullptr);
      record->window = hwnd;
      record->port.origin = Point{100, 50};
    }
  }
  void TearDown() override {
    for (WindowRecord* record : {&a, &b}) {
      FlushPendingUpdate(record);
      if (record->window != nullptr && IsWindow(Hwnd(*record))) DestroyWindow(Hwnd(*record));
    }
  }
  static HWND Hwnd(const WindowRecord& record) { return static_cast<HWND>(record.window); }
  static void Invalidate(const WindowRecord& record, RECT r) {
    InvalidateRect(Hwnd(record), &r, FALSE);
  }
  // True when the window's update region is exactly the union of the rectangles (none:
  // empty).
  static bool UpdateIs(const WindowRecord& record, std::initializer_list<RECT> rects) {
    HRGN update = CreateRectRgn(0, 0, 0, 0), expected = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetUpdateRgn(Hwnd(record), update, FALSE);
    for (const RECT& r : rects) {
      HRGN part = CreateRectRgnIndirect(&r);
      CombineRgn(expected, expected, part, RGN_OR);
      DeleteObject(part);
    }
    const bool same = rects.size() == 0 ? kind == NULLREGION : EqualRgn(update, expected) != 0;
    DeleteObject(update);
    DeleteObject(expected);
    return same;
  }
};

TEST_F(PendingUpdates, APostponedTwiceRegionComesBackAsTheUnionInWindowCoordinates) {
  Invalidate(a, {10, 10, 30, 20});
  DeferWindowUpdate(&a);
  EXPECT_TRUE(UpdateIs(a, {}));  // taken out of Windows
  Invalidate(a, {40, 5, 60, 25});
  DeferWindowUpdate(&a);
  EXPECT_TRUE(UpdateIs(a, {}));
  FlushPendingUpdate(&a);
  EXPECT_TRUE(UpdateIs(a, {{10, 10, 30, 20}, {40, 5, 60, 25}}));
  // Flushed once: nothing is left to come back.
  ValidateRect(Hwnd(a), nullptr);
  FlushPendingUpdate(&a);
  EXPECT_TRUE(UpdateIs(a, {}));
}

TEST_F(PendingUpdates, TheRegionIsKeptInThePortsCoordinatesAndFollowsItsOrigin) {
  Invalidate(a, {10, 10, 30, 20});
  DeferWindowUpdate(&a);
  // The content scrolled by (10, 5) meanwhile: the area to paint moved with it.
  a.port.origin = Point{110, 55};
  FlushPendingUpdate(&a);
  EXPECT_TRUE(UpdateIs(a, {{0, 5, 20, 15}}));
}

TEST_F(PendingUpdates, AnEmptyUpdateMakesNoEntry) {
  DeferWindowUpdate(&a);  // nothing to paint
  Invalidate(b, {5, 5, 15, 15});
  DeferWindowUpdate(&b);
  FlushPendingUpdate(nullptr);  // the first entry is b's
  EXPECT_TRUE(UpdateIs(b, {{5, 5, 15, 15}}));
  EXPECT_TRUE(UpdateIs(a, {}));
}

TEST_F(PendingUpdates, AGoneWindowsEntryIsSkippedAndTheNextFlushed) {
  Invalidate(a, {10, 10, 30, 20});
  DeferWindowUpdate(&a);
  Invalidate(b, {50, 50, 70, 70});
  DeferWindowUpdate(&b);
  DestroyWindow(Hwnd(a));
  FlushPendingUpdate(nullptr);
  EXPECT_TRUE(UpdateIs(b, {{50, 50, 70, 70}}));
  // One flush at a time: with b's handed back nothing else is pending.
  ValidateRect(Hwnd(b), nullptr);
  FlushPendingUpdate(nullptr);
  EXPECT_TRUE(UpdateIs(b, {}));
}

}  // namespace
