// Layout mode's presses on the real mouse: a borderless 600 x 400 window at the screen's top
// left (its client coordinates are the screen's) shows a layout of two rectangles and a text
// object from a real local store; each press goes to LayoutMouseDown, and afterwards one
// line is appended to the report file (argument 1):
// "press sel <indexes or -> r0 l,t,r,b r1 l,t,r,b r2 l,t,r,b opened <0|1>".
// The test ends when the window is closed; without a report file it is skipped.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content_view.h"
#include "fakes.h"
#include "geometry_test_scene.h"
#include "layout_clicks.h"
#include "tb_events.h"
#include "tb_ports.h"
#include "tb_time.h"
#include "window_frame_state.h"

// The layout may be changed (the edit lock's rules are the host tests'; linking them here
// would bring in every layout command and its dialogs).
Boolean CanModifyLayout(FileRecord*) { return 1; }

namespace {

const char kTitle[] = "Tessory Layout Clicks";
constexpr int16_t kWidth = 600, kHeight = 400;

class LayoutClickWindow : public GeometryScene {
 protected:
  void SetUp() override {
    GeometryScene::SetUp();
    self_ = this;
  }
  void TearDown() override {
    self_ = nullptr;
    ForgetContentView(file);
    GeometryScene::TearDown();
  }

  void Paint(HDC dc) {
    GrafPort port;
    Rect bounds{0, 0, kWidth, kHeight};
    if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) return;
    ML_EraseRect(&port, &bounds);
    for (int16_t i = 0; i < 3; ++i) {
      Rect r = At(i).bounds;
      ML_FrameRect(&port, &r);
    }
    ML_ClosePort(&port);
  }

  void Press(HWND window, Point where) {
    HDC dc = GetDC(window);
    GrafPort port;
    Rect bounds{0, 0, kWidth, kHeight};
    if (ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) {
      CurrentPort = &port;
      file->secondaryPort = &port;
      EventRecord e{};
      e.what = kMouseDownEvent;
      e.when = TickCount();
      e.where = where;
      if (GetKeyState(VK_SHIFT) < 0) e.modifiers |= kShiftModifier;
      if (GetKeyState(VK_CONTROL) < 0) e.modifiers |= kCommandModifier;
      fakes::Log().clear();
      LayoutMouseDown(file, &e);
      file->secondaryPort = nullptr;
      CurrentPort = nullptr;
      ML_ClosePort(&port);
    }
    ReleaseDC(window, dc);
    Report();
  }

  void Report() {
    std::string line = "press sel";
    const std::vector<int16_t> selected = Selected();
    if (selected.empty()) line += " -";
    for (size_t i = 0; i < selected.size(); ++i)
      line += (i ? "," : " ") + std::to_string(selected[i]);
    for (int16_t i = 0; i < 3; ++i) {
      const Rect& b = At(i).bounds;
      line += " r" + std::to_string(i) + " " + std::to_string(b.left) + "," + std::to_string(b.top) + "," +
              std::to_string(b.right) + "," + std::to_string(b.bottom);
    }
    bool opened = false;
    for (const std::string& call : fakes::Log()) opened = opened || call.rfind("BeginTextObjectEdit", 0) == 0;
    line += std::string(" opened ") + (opened ? "1" : "0") + "\n";
    if (FILE* f = std::fopen(report_.c_str(), "a")) {
      std::fputs(line.c_str(), f);
      std::fclose(f);
    }
  }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (self_) self_->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        if (self_) self_->Press(hwnd, Point{int16_t(short(LOWORD(lp))), int16_t(short(HIWORD(lp)))});
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  static LayoutClickWindow* self_;
  std::string report_;
};

LayoutClickWindow* LayoutClickWindow::self_ = nullptr;

TEST_F(LayoutClickWindow, PressesFromTheRealMouse) {
  // Only with a report file to write: run bare (as ctest does) there is no one to press.
  const std::string last = __argc > 1 ? __argv[__argc - 1] : "";
  if (last.size() < 4 || last.compare(last.size() - 4, 4, ".txt") != 0)
    GTEST_SKIP() << "usage: layout_click_window_test report.txt (layout_click_window_test.py drives it)";
  report_ = last;
  Lay({ShapeObject(kRectangleObject, {100, 100, 200, 150}), ShapeObject(kRectangleObject, {300, 100, 400, 150}),
       ShapeObject(kTextObject, {100, 250, 200, 300})});
  SetLayoutHeight(390);
  file->mode = kLayoutMode;
  ResetFrameState(file);
  ContentViewOf(file)->contentRect = Rect{0, 0, kWidth, kHeight};

  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TessoryLayoutClicks";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr,
                            wc.hInstance, nullptr);
  ASSERT_TRUE(hwnd);
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

}  // namespace
