// The graphic rulers painted for real under Wine at 100 and 200 %: the ticks probed against
// the 3-D colours where the rules put them, and each picture saved for the approved baselines.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "colors.h"
#include "content_areas.h"
#include "content_view.h"
#include "document_tables.h"
#include "file_record.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_storage.h"
#include "layout_units.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "ruler_scale.h"
#include "tb_ports.h"
#include "tb_window_record.h"
#include "test_library.h"
#include "window_content.h"
#include "window_pictures.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

// The window procedure finds the record to draw through this pointer. While it is null, WM_PAINT
// falls through to default processing.
FileRecord* gFile = nullptr;

LRESULT CALLBACK RulerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT || gFile == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Rect bounds = {0, 0, kWidth, kHeight};
  GrafPtr port = &gFile->window->port;
  if (ML_OpenPort(port, dc, kScreenPortKind, &bounds)) {
    // CurrentPort is set only while the port is open over the paint DC, and cleared again before
    // the port closes and EndPaint gives the DC back.
    CurrentPort = port;
    ML_EraseRect(port, &bounds);
    gFile->focusArea = 0;
    DrawRulers(gFile, kHorizontalRulerFlag | kVerticalRulerFlag);
    CurrentPort = nullptr;
    ML_ClosePort(port);
  }
  // Pairs with BeginPaint even when the port did not open.
  EndPaint(hwnd, &ps);
  return 0;
}

class RulerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RulerWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "TessoryRulerWindow";
    RegisterClassA(&wc);
    // A popup without border or caption has a client area equal to its full size, so probe
    // coordinates run from 0 to 399 and 0 to 299.
    hwnd_ = CreateWindowA(wc.lpszClassName, "Tessory Ruler Window", WS_POPUP, 30, 30, kWidth,
                          kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    // With TESSORY_REQUIRE_DISPLAY set the skip is not taken and the next assertion fails instead.
    // TearDown runs after either outcome, hence its null check on the window.
    if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no display";
    ASSERT_NE(hwnd_, nullptr);
    window_.kind = kWindowKindDocument;
    window_.window = hwnd_;
    file_.window = &window_;
    file_.mainFile = 1;
    file_.mode = kLayoutMode;
    file_.viewOptions = kViewGraphicRulers;
    window_.refCon = reinterpret_cast<intptr_t>(&file_);
    SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
    ContentViewOf(&file_)->contentRect = {0, 0, kWidth, kHeight};
    InitLayoutHeader(&LayoutStateOf(&file_)->header);
    LayoutStateOf(&file_)->header.layoutFlags = 0;
    RulerThickness = 18;
    ColorDisplayFlag = true;
    CurrentFile = &file_;
    gFile = &file_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    // Cleared first, so a paint message during the teardown no longer draws from state being
    // forgotten.
    gFile = nullptr;
    SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
    ForgetContentView(&file_);
    ForgetLayoutState(&file_);
    CurrentFile = nullptr;
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    // Windows refuses to unregister a class that still has a window, so this follows
    // DestroyWindow. The next test registers the same name again.
    UnregisterClassA("TessoryRulerWindow", GetModuleHandleA(nullptr));
  }
  // UpdateWindow sends WM_PAINT straight to the window procedure, so drawing has finished before
  // the pixels are read. Zoom and unit must be set before the call. A failed assertion leaves only
  // this method, and the test goes on to Check.
  void Paint(const std::string& name, const std::vector<POINT>& points, std::vector<COLORREF>* probes) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    HDC dc = GetDC(hwnd_);
    ASSERT_TRUE(SaveDcPicture(dc, kWidth, kHeight, name + ".bmp", probes, points)) << name;
    ReleaseDC(hwnd_, dc);
  }
  HWND hwnd_ = nullptr;
  FileRecord file_{};
  WindowRecord window_{};
};

struct Probe {
  POINT at;
  bool dark;  // a tick's pixel, else the band's face
  const char* what;
};

void Check(const std::vector<Probe>& probes, const std::vector<COLORREF>& got) {
  // The expected colours are read from the system, so the probes follow whatever colour scheme is
  // active.
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
  ASSERT_EQ(got.size(), probes.size());
  for (size_t i = 0; i < probes.size(); ++i)
    EXPECT_EQ(got[i], probes[i].dark ? dark : face) << probes[i].what;
}

// Keeps the order of the probes, because Check pairs colours with probes by index.
std::vector<POINT> Points(const std::vector<Probe>& probes) {
  std::vector<POINT> points;
  for (const Probe& p : probes) points.push_back(p.at);
  return points;
}

// Inches at 100 %: the scale's zero 18 pixels in (past the vertical band), a unit 72 pixels,
// a tick every 9; each tick stands on row 16 (column 16 on the vertical band).
TEST_F(RulerWindowTest, InchesAt100PercentTickEveryNinePixels) {
  file_.zoom = 100;
  SetMeasurementUnit(&file_, kUnitInches);
  // Inch 1 is at 18 + 72 = 90, its half at 18 + 36 = 54. A tick 10 long covers rows 7 to 16, so
  // row 8 is dark and row 5 is face. The vertical 63 is 90 - 3 x 9, the third tick counted back
  // from the inch. Column 200 lies between ticks, so its dark pixel can only be the bottom line.
  const std::vector<Probe> probes = {
      {{90, 1}, true, "the inch's tick reaches the top"},
      {{91, 1}, false, "right of it the face"},
      {{54, 8}, true, "the half inch, 10 long"},
      {{54, 5}, false, "above the half inch"},
      {{81, 12}, true, "an eighth, 6 long"},
      {{81, 9}, false, "above the eighth"},
      {{72, 10}, true, "a quarter, 8 long"},
      {{72, 7}, false, "above the quarter"},
      {{200, 17}, true, "the band's bottom line"},
      {{1, 90}, true, "the vertical band's inch"},
      {{12, 63}, true, "the vertical band's third eighth"},
      {{9, 63}, false, "left of it"},
  };
  std::vector<COLORREF> got;
  Paint("rulers_100", Points(probes), &got);
  Check(probes, got);
}

// At 200 % the inch is 144 pixels and the ticks 18 apart.
TEST_F(RulerWindowTest, InchesAt200PercentDoubleTheSpacing) {
  file_.zoom = 200;
  SetMeasurementUnit(&file_, kUnitInches);
  // The inch moves to 18 + 144 = 162 and its half to 90, where the whole inch stood at 100 %. Tick
  // lengths do not grow with the zoom, so the rows probed stay the same. 81 is midway between the
  // ticks at 72 and 90.
  const std::vector<Probe> probes = {
      {{162, 1}, true, "the inch's tick"},
      {{90, 8}, true, "the half inch"},
      {{90, 5}, false, "above the half inch"},
      {{144, 12}, true, "an eighth"},
      {{144, 9}, false, "above the eighth"},
      {{81, 12}, false, "no tick where 100 % had one"},
      {{1, 162}, true, "the vertical band's inch"},
  };
  std::vector<COLORREF> got;
  Paint("rulers_200", Points(probes), &got);
  Check(probes, got);
}

}  // namespace
