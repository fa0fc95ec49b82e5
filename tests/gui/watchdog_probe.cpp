// Two window tests that break the rules on purpose, run by test_window_watchdog.py to
// prove the watchdog: one waits on a message box nobody closes, one leaves a window open.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Probe, WaitsOnAMessageBox) {
  MessageBoxA(nullptr, "Nobody closes this box but the watchdog.", "Watchdog probe box",
              MB_OKCANCEL);
}

TEST(Probe, LeavesAWindowOpen) {
  HWND window = CreateWindowExA(0, "STATIC", "Watchdog probe window", WS_POPUP | WS_VISIBLE, 10, 10,
                                200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
}
