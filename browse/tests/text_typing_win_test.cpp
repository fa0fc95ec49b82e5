// Under Wine: WM_CHAR messages sent to a window whose procedure types them into the
// editing record stop the frame's idle timer (id 1) for the time the key is in the engine
// and start it again afterwards. The engine's scroll procedure, called while the key is
// in the engine, is the hook that looks at the timer (KillTimer answers whether it ran).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_globals.h"
#include "shared_text_edit.h"
#include "text_typing.h"

namespace {

std::vector<bool> gRunningDuringKey;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) {
    KeyIntoTextRecord(EditingTextRecord, int16_t(wParam & 0xFF), 0, 1);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ProbeTimer(QTEHandle, const Rect*) {
  BOOL running = KillTimer(static_cast<HWND>(FrameWindow), kIdleTimerId);
  gRunningDuringKey.push_back(running != 0);
  if (running) SetTimer(static_cast<HWND>(FrameWindow), kIdleTimerId, kIdleTimerMs, nullptr);
}

TEST(TextTypingWin, WmCharsPauseAndRestartTheIdleTimer) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TessoryTypingFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowA(wc.lpszClassName, "Typing", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
  if (frame == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display";
  ASSERT_NE(frame, nullptr);
  FrameWindow = frame;
  InitSharedTextEdit();
  QTESetup s{};
  s.rect = Rect{0, 0, 200, 20};
  s.style = QTETextStyle{3, 0, 0, 12, {0, 0, 0}};
  s.mode = kQTEGrowHeight;
  s.editing = 1;
  ASSERT_EQ(QTESetRecord(EditingTextRecord, &s), noErr);
  QTEProcs procs{};
  procs.scroll = ProbeTimer;
  QTESetProcs(EditingTextRecord, &procs);
  ASSERT_TRUE(SetTimer(frame, kIdleTimerId, kIdleTimerMs, nullptr));
  for (char c : std::string("abc")) {
    SendMessageA(frame, WM_CHAR, WPARAM(uint8_t(c)), 1);
    // Running again: stopping it succeeds (then it is started once more).
    EXPECT_TRUE(KillTimer(frame, kIdleTimerId)) << c;
    SetTimer(frame, kIdleTimerId, kIdleTimerMs, nullptr);
  }
  EXPECT_EQ(gRunningDuringKey, std::vector<bool>(3, false));
  Handle text = QTEGetText(EditingTextRecord);
  EXPECT_EQ(std::string(*text, size_t(QTEGetTextLen(EditingTextRecord))), "abc");
  KillTimer(frame, kIdleTimerId);
  DisposeSharedTextEdit();
  DestroyWindow(frame);
  FrameWindow = nullptr;
}

}  // namespace
