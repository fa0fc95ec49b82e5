// A window's content painted for real under Wine: a Preview page, a Layout-mode page and the
// "Access Denied" box, each saved as a picture for the probes and the approved baselines; and
// the content-invalid byte making a second invalidation issue nothing.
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
#include "layout_fakes.h"
#include "layout_mode_areas.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "port_stack.h"
#include "layout_window_state.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_window_record.h"
#include "test_library.h"
#include "window_content.h"
#include "window_pictures.h"

namespace {

constexpr int kWidth = 600, kHeight = 400;

FileRecord* gFile = nullptr;

LRESULT CALLBACK ContentWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT || gFile == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  Rect bounds = {0, 0, kWidth, kHeight};
  // The window's record is its port: the content focuses it.
  GrafPtr port = &gFile->window->port;
  if (ML_OpenPort(port, dc, kScreenPortKind, &bounds)) {
    CurrentPort = port;
    ML_EraseRect(port, &bounds);
    DrawWindowContent(gFile);
    CurrentPort = nullptr;
    ML_ClosePort(port);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

class ContentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    fakes::ResetLayoutFakes();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ContentWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "TessoryContentWindow";
    RegisterClassA(&wc);
    hwnd_ = CreateWindowA(wc.lpszClassName, "Tessory Content Window", WS_POPUP, 30, 30, kWidth,
                          kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    // Wine creates no window without a display; the run under Xvfb paints it.
    if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
      GTEST_SKIP() << "no display";
    ASSERT_NE(hwnd_, nullptr);
    window_.kind = kWindowKindDocument;
    window_.window = hwnd_;
    file_.window = &window_;
    file_.mainFile = 1;
    file_.zoom = 50;
    window_.refCon = reinterpret_cast<intptr_t>(&file_);
    for (uint8_t mode : {kBrowseMode, kLayoutMode, kPreviewMode})
      SetModeAreaRoutines(mode, LayoutContentRect, LayoutContentExtent);
    ContentViewOf(&file_)->contentRect = {0, 0, kWidth, kHeight};
    WindowContentState* content = ContentStateOf(&file_);
    content->layoutAreaRect = {0, 0, kWidth, kHeight};
    content->paperRect = {-18, -18, 594, 774};
    content->pageRect = {0, 0, 576, 756};
    InitLayoutHeader(&LayoutStateOf(&file_)->header);
    LayoutStateOf(&file_)->layoutSlot = 0;  // as though loaded: nothing is switched
    ColorDisplayFlag = true;
    CurrentFile = &file_;
    gFile = &file_;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    gFile = nullptr;
    for (uint8_t mode : {kBrowseMode, kLayoutMode, kPreviewMode})
      SetModeAreaRoutines(mode, nullptr, nullptr);
    DisposeLayoutParts(&file_);
    ForgetContentView(&file_);
    ForgetLayoutState(&file_);
    CurrentFile = nullptr;
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    UnregisterClassA("TessoryContentWindow", GetModuleHandleA(nullptr));
  }
  // Paints the window afresh and saves it under name, with the colours at points.
  void Paint(const std::string& name, const std::vector<POINT>& points,
             std::vector<COLORREF>* probes) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    HDC dc = GetDC(hwnd_);
    ASSERT_TRUE(SaveDcPicture(dc, kWidth, kHeight, name + ".bmp", probes, points)) << name;
    ReleaseDC(hwnd_, dc);
  }
  void OneBodyPart(int16_t height) {
    PartList* parts = PartListOf(&file_);
    parts->parts = NewHandleClear(Size(sizeof(LayoutPart)));
    parts->count = 1;
    InitPartRecord(PartAt(parts, 0));
    PartAt(parts, 0)->partType = kPartBody;
    PartAt(parts, 0)->partHeight = height;
    PartAt(parts, 0)->objectListSlot = -1;
  }
  HWND hwnd_ = nullptr;
  FileRecord file_{};
  WindowRecord window_{};
};

constexpr COLORREF kMargin = RGB(0xEE, 0xEE, 0xEE), kOutside = RGB(0x88, 0x88, 0x88),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// At 50 % the 612 x 792 paper is 306 x 396 pixels with margins of 9.
TEST_F(ContentWindowTest, PreviewMarginsAreLightGreyInsideAClosedFrameAndMidGreyOutside) {
  file_.mode = kPreviewMode;
  std::vector<COLORREF> at;
  // The frame is drawn in the grey pattern: of two neighbouring pixels on a side one is black.
  Paint("content_preview", {{3, 200}, {150, 3}, {450, 200}, {8, 200}, {8, 201}, {150, 8},
                            {151, 8}, {297, 200}, {297, 201}, {150, 387}, {151, 387}},
        &at);
  ASSERT_EQ(at.size(), 11u);
  EXPECT_EQ(at[0], kMargin) << "left margin";
  EXPECT_EQ(at[1], kMargin) << "top margin";
  EXPECT_EQ(at[2], kOutside) << "right of the paper";
  for (size_t i = 3; i < 11; i += 2)
    EXPECT_TRUE(at[i] == kBlack || at[i + 1] == kBlack) << "frame side " << (i - 3) / 2;
}

TEST_F(ContentWindowTest, LayoutModeLeavesThePageFrameOpenAtTheBottom) {
  file_.mode = kLayoutMode;
  file_.viewOptions = kViewPageMargins;
  OneBodyPart(100);
  std::vector<COLORREF> at;
  // The 100-point body ends at 58: the left and right sides go down to it, nothing runs
  // along it; below the margin the window is mid grey.
  Paint("content_layout", {{8, 30}, {8, 31}, {297, 30}, {297, 31}, {150, 8}, {151, 8},
                           {150, 57}, {151, 57}, {3, 30}, {150, 70}},
        &at);
  ASSERT_EQ(at.size(), 10u);
  for (size_t i = 0; i < 6; i += 2)
    EXPECT_TRUE(at[i] == kBlack || at[i + 1] == kBlack) << "frame side " << i / 2;
  EXPECT_EQ(at[6], kWhite) << "the bottom stays open";
  EXPECT_EQ(at[7], kWhite) << "the bottom stays open";
  EXPECT_EQ(at[8], kMargin) << "margin";
  EXPECT_EQ(at[9], kOutside) << "outside";
}

TEST_F(ContentWindowTest, AUserWhoMayNotSeeTheLayoutSeesTheAccessDeniedBox) {
  file_.mode = kLayoutMode;
  file_.stateFlags = kLayoutHidden;
  std::vector<COLORREF> at;
  // The content is the grey pattern (neighbouring pixels differ); the box around the text,
  // grown by 20 and 6 pixels from (100, 100), has a solid line along its top and its bottom.
  Paint("content_access_denied", {{5, 5}, {6, 5}, {85, 94}, {86, 94}, {85, 121}, {86, 121}},
        &at);
  ASSERT_EQ(at.size(), 6u);
  EXPECT_NE(at[0], at[1]);
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(at[i], kBlack) << "box line " << i;
}

TEST_F(ContentWindowTest, ASecondInvalidationBeforeThePaintIssuesNothing) {
  file_.mode = kBrowseMode;
  UpdateWindow(hwnd_);
  ValidateRect(hwnd_, nullptr);
  InvalidateWindowContent(&file_);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(hwnd_, &update, FALSE));
  EXPECT_EQ(update.right, kWidth);
  ValidateRect(hwnd_, nullptr);
  InvalidateWindowContent(&file_);  // still waiting for its paint
  EXPECT_FALSE(GetUpdateRect(hwnd_, &update, FALSE));
  UpdateWindow(hwnd_);
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);  // the paint clears the byte
  ValidateRect(hwnd_, nullptr);
  InvalidateWindowContent(&file_);
  EXPECT_TRUE(GetUpdateRect(hwnd_, &update, FALSE));
}

}  // namespace
