// The part bands painted for real under Wine: a Layout-mode window at 100 % with a header, a
// body and a footer, the body's label selected; the boundaries, the last one, the page's
// right edge and the tabs probed, and the picture saved for its approved baseline.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "colors.h"
#include "content_areas.h"
#include "content_view.h"
#include "document_tables.h"
#include "fakes.h"
#include "file_record.h"
#include "layout_mode_areas.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_window_state.h"
#include "port_stack.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_window_record.h"
#include "test_library.h"
#include "window_content.h"
#include "window_pictures.h"

// The layout may be changed: no edit lock is taken here.
Boolean CanModifyLayout(FileRecord*) { return 1; }

namespace {

constexpr int kWidth = 600, kHeight = 400;
FileRecord* gFile = nullptr;

LRESULT CALLBACK PartWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT || gFile == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Rect bounds = {0, 0, kWidth, kHeight};
  GrafPtr port = &gFile->window->port;
  if (ML_OpenPort(port, dc, kScreenPortKind, &bounds)) {
    CurrentPort = port;
    gFile->focusArea = 0;
    ML_EraseRect(port, &bounds);
    DrawWindowContent(gFile);
    CurrentPort = nullptr;
    ML_ClosePort(port);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

class PartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PartWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "TessoryPartWindow";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA(wc.lpszClassName, "Tessory Part Window", WS_POPUP, 30, 30, kWidth, kHeight,
                          nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ASSERT_NE(hwnd_, nullptr);
    window_.kind = kWindowKindDocument;
    window_.window = hwnd_;
    file_.window = &window_;
    file_.mainFile = 1;
    file_.zoom = 100;
    file_.mode = kLayoutMode;
    window_.refCon = reinterpret_cast<intptr_t>(&file_);
    SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
    ContentViewOf(&file_)->contentRect = {0, 0, kWidth, kHeight};
    WindowContentState* content = ContentStateOf(&file_);
    content->layoutAreaRect = {0, 0, kWidth, kHeight};
    content->paperRect = {-18, -18, 594, 774};
    content->pageRect = {0, 0, 540, 300};  // a short page: the body shows a page break
    InitLayoutHeader(&LayoutStateOf(&file_)->header);
    LayoutStateOf(&file_)->header.layoutFlags = 0;
    LayoutStateOf(&file_)->layoutSlot = 0;  // as though loaded
    ColorDisplayFlag = true;
    // The label column as start-up measures it: the small interface font's height and 5.
    int16_t ascent = 0, descent = 0, leading = 0, widths[256];
    ML_GetFontMeasures(GetInterfaceFonts()->smallFont, GetInterfaceFonts()->smallSize, 0, &ascent, &descent,
                       &leading, widths);
    LabelColumnWidth = int16_t(ascent + descent + 5);
    CurrentFile = &file_;
    gFile = &file_;
    PartList* parts = PartListOf(&file_);
    parts->parts = NewHandleClear(Size(3 * sizeof(LayoutPart)));
    parts->count = 3;
    const uint8_t types[3] = {kPartHeader, kPartBody, kPartFooter};
    const int16_t heights[3] = {50, 300, 40};
    for (int16_t i = 0; i < 3; ++i) {
      InitPartRecord(PartAt(parts, i));
      PartAt(parts, i)->partType = types[i];
      PartAt(parts, i)->partHeight = heights[i];
    }
    RecomputePartTops(&file_);
    parts->selected = 1;
    parts->labelsStale = 1;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    gFile = nullptr;
    SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
    DisposeLayoutParts(&file_);
    ForgetContentView(&file_);
    ForgetLayoutState(&file_);
    CurrentFile = nullptr;
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    UnregisterClassA("TessoryPartWindow", GetModuleHandleA(nullptr));
  }
  HWND hwnd_ = nullptr;
  FileRecord file_{};
  WindowRecord window_{};
};

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

TEST_F(PartWindowTest, BoundariesLabelsAndThePageBreakArePainted) {
  InvalidateRect(hwnd_, nullptr, TRUE);
  UpdateWindow(hwnd_);
  const Rect header = PartAt(PartListOf(&file_), 0)->labelRect;
  const Rect body = PartAt(PartListOf(&file_), 1)->labelRect;
  // The header and footer leave 300 - 90 = 210 for records: a mark 210 below the body's top.
  const std::vector<POINT> points = {
      {300, 49}, {301, 49},    // the header's boundary, grey: one of two neighbours black
      {300, 150}, {301, 150},  // inside the body: white
      {300, 389}, {301, 389},  // the last boundary, black
      {300, 259}, {301, 259}, {302, 259}, {303, 259},  // the page-break mark
      {LONG(header.left + 4), LONG(header.top + 4)},   // the header's tab: button face
      {LONG(body.left + 4), LONG(body.top + 4)}, {LONG(body.left + 5), LONG(body.top + 4)},  // dithered
  };
  std::vector<COLORREF> at;
  HDC dc = GetDC(hwnd_);
  ASSERT_TRUE(SaveDcPicture(dc, kWidth, kHeight, "part_bands.bmp", &at, points));
  ReleaseDC(hwnd_, dc);
  ASSERT_EQ(at.size(), points.size());
  EXPECT_NE(at[0], at[1]) << "a grey boundary alternates";
  EXPECT_TRUE(at[0] == kBlack || at[1] == kBlack);
  EXPECT_EQ(at[2], kWhite);
  EXPECT_EQ(at[3], kWhite);
  EXPECT_EQ(at[4], kBlack) << "the layout's end";
  EXPECT_EQ(at[5], kBlack);
  int black = 0;
  for (int i = 6; i < 10; ++i) black += at[size_t(i)] == kBlack;
  EXPECT_EQ(black, 2) << "pattern CC: two of four pixels";
  EXPECT_NE(at[10], kWhite) << "the tab is a panel";
  EXPECT_NE(at[11], at[12]) << "the selected tab is dithered";
}

}  // namespace
