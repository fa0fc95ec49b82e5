// Fields shown through their value lists, painted by a drawing pass in a window at 100 %:
// check boxes and radio buttons with the item the field editor highlights, and the frame and
// shadow of a pop-up-menu field. The pictures are saved for the comparison with the approved
// baselines (value_list_fields_test.py); probes check the highlight ring and the shadow.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"
#include "layout_renderer.h"
#include "renderer_fixture.h"
#include "tb_desktop.h"
#include "window_pictures.h"

namespace {

using namespace renderer_test;

constexpr int kWidth = 320, kHeight = 72;
constexpr Rect kFieldBounds = {10, 10, 300, 60};

// The fixture's style, with a solid one-pixel frame when asked.
bool StoreStyle(FileRecord* file, LayoutObject* object, const std::vector<std::string>& items,
                bool framed) {
  std::string key = recordtest::StoreCustomValueList(file, items);
  if (key.empty() || key.size() > 6) return false;
  unsigned char style[kFieldStyleSize] = {};
  TextFormat format = {};
  format.size = 12;
  format.flags = kAlignLeft;
  std::memcpy(style, &format, sizeof format);
  style[kStylePen] = framed ? kSolidPattern : kTransparentPattern;
  style[kStylePen + 1] = framed ? 1 : 0;
  style[kStyleFill] = kTransparentPattern;
  style[kStyleBaseline] = kTransparentPattern;
  std::memcpy(style + kStyleValueList, key.data(), key.size());
  return WriteObjectStyle(style, object, LayoutStateOf(file)->layoutSlot);
}

LRESULT CALLBACK PassWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  Rect bounds = {0, 0, int16_t(client.right), int16_t(client.bottom)};
  GrafPort port;
  if (ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) {
    CurrentPort = &port;
    if (BeginLayoutDrawing()) {
      PartList* parts = PartListOf(CurrentFile);
      for (int16_t i = 0; i < parts->count; ++i) DrawLayoutPart(i, 0, PartAt(parts, i)->partTop, 0, nullptr);
      EndLayoutDrawing();
    }
    CurrentPort = nullptr;
    ML_ClosePort(&port);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

class ValueListFieldsWinTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    ColorDisplayFlag = true;
    file_->settingsStore = store_->number();
    wc_.lpfnWndProc = PassWindowProc;
    wc_.hInstance = GetModuleHandleA(nullptr);
    wc_.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc_.lpszClassName = "TessoryValueListFields";
    RegisterClassA(&wc_);
    hwnd_ = CreateWindowA(wc_.lpszClassName, "Tessory Value List Fields", WS_POPUP, 40, 40, kWidth,
                          kHeight, nullptr, nullptr, wc_.hInstance, nullptr);
  }
  void TearDown() override {
    FullEditReset();
    Edit.buttonItem = 0;
    Edit.grid = {};
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    UnregisterClassA(wc_.lpszClassName, wc_.hInstance);
    RendererFixture::TearDown();
  }
  // The field of the style laid out alone, its value stored, and the editor's highlight on
  // item `highlighted` (0: the field not being edited).
  void UseValueListField(uint8_t displayStyle, const char* value, int16_t highlighted, bool framed) {
    LayoutObject o = Field(kFieldBounds, 1);
    o.field.displayStyle = displayStyle;
    o.dataKey[0] = 1;
    o.dataKey[1] = 40;
    fakes::SetStoredValue(file_, Key(1), 1, value);
    UseLayout({o}, kHeight);
    ASSERT_TRUE(StoreStyle(file_, &o, {"North", "South", "-", "East", "West"}, framed));
    FullEditReset();
    Edit.buttonItem = 0;
    Edit.grid = {};
    if (highlighted != 0) {
      EditKind = kEditKindField;
      EditActivity = kEditButtons;
      EditOwner = file_;
      Edit.objectIndex = 0;
      Edit.buttonItem = highlighted;
    }
  }
  // Paints the window and saves its picture; the probes' colours.
  std::vector<COLORREF> Paint(const std::string& name, const std::vector<POINT>& points) {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
    std::vector<COLORREF> probes;
    HDC dc = GetDC(hwnd_);
    EXPECT_TRUE(SaveDcPicture(dc, kWidth, kHeight, name + ".bmp", &probes, points)) << name;
    ReleaseDC(hwnd_, dc);
    return probes;
  }
  bool Shown() {
    // Wine creates no window without a display; the run under Xvfb paints it.
    if (hwnd_ == nullptr) return false;
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    return true;
  }
  // How many pixels of the row are not white.
  static int Inked(HDC dc, int y, int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return n;
  }
  int InkedInWindow(int y, int from, int to) {
    HDC dc = GetDC(hwnd_);
    const int n = Inked(dc, y, from, to);
    ReleaseDC(hwnd_, dc);
    return n;
  }

  WNDCLASSA wc_ = {};
  HWND hwnd_ = nullptr;
};

// The highlight is a ring drawn inverted around the item: the picture with it differs from
// the one without, and the grid the items were drawn in is kept for the arrow keys.
TEST_F(ValueListFieldsWinTest, CheckBoxesWithTheHighlightedItem) {
  if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_TRUE(Shown());
  ASSERT_NO_FATAL_FAILURE(UseValueListField(3, "North\rEast", 0, false));
  Paint("value_list_check_boxes_plain", {});
  std::vector<int> plain;
  for (int y = kFieldBounds.top; y < kFieldBounds.bottom; ++y) plain.push_back(InkedInWindow(y, 0, kWidth));
  ASSERT_NO_FATAL_FAILURE(UseValueListField(3, "North\rEast", 4, false));
  Paint("value_list_check_boxes", {});
  int changedRows = 0;
  for (int y = kFieldBounds.top; y < kFieldBounds.bottom; ++y)
    changedRows += InkedInWindow(y, 0, kWidth) != plain[size_t(y - kFieldBounds.top)];
  EXPECT_GT(changedRows, 0) << "the highlighted item is framed";
  EXPECT_GT(Edit.grid.perColumn, 0);
  EXPECT_GE(Edit.grid.perColumn * Edit.grid.columns, 5) << "every item has its place";
}

TEST_F(ValueListFieldsWinTest, RadioButtonsWithTheHighlightedItem) {
  if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_TRUE(Shown());
  ASSERT_NO_FATAL_FAILURE(UseValueListField(4, "South", 0, false));
  Paint("value_list_radio_buttons_plain", {});
  std::vector<int> plain;
  for (int y = kFieldBounds.top; y < kFieldBounds.bottom; ++y) plain.push_back(InkedInWindow(y, 0, kWidth));
  ASSERT_NO_FATAL_FAILURE(UseValueListField(4, "South", 2, false));
  Paint("value_list_radio_buttons", {});
  int changedRows = 0;
  for (int y = kFieldBounds.top; y < kFieldBounds.bottom; ++y)
    changedRows += InkedInWindow(y, 0, kWidth) != plain[size_t(y - kFieldBounds.top)];
  EXPECT_GT(changedRows, 0) << "the highlighted item is framed";
  EXPECT_GT(Edit.grid.perColumn, 0);
}

// A pop-up-menu field with a value: a frame one pixel inside the right and bottom edges and a
// shadow along them, starting two pixels in from the corners.
TEST_F(ValueListFieldsWinTest, PopUpMenuFieldFrame) {
  if (hwnd_ == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_TRUE(Shown());
  ASSERT_NO_FATAL_FAILURE(UseValueListField(2, "East", 0, true));
  const int16_t right = int16_t(kFieldBounds.right - 1), bottom = int16_t(kFieldBounds.bottom - 1);
  const int16_t midV = int16_t((kFieldBounds.top + kFieldBounds.bottom) / 2);
  const std::vector<POINT> points = {
      {kFieldBounds.left, midV},        // left edge of the frame
      {right - 1, midV},                // right edge of the frame
      {right, midV},                    // shadow on the right
      {right, kFieldBounds.top},        // no shadow at the top corner
      {(kFieldBounds.left + right) / 2, bottom},  // shadow along the bottom
      {kFieldBounds.left, bottom},      // no shadow at the bottom-left corner
  };
  const std::vector<COLORREF> p = Paint("value_list_popup_menu_frame", points);
  ASSERT_EQ(p.size(), points.size());
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  EXPECT_EQ(p[0], black) << "left edge";
  EXPECT_EQ(p[1], black) << "right edge";
  EXPECT_EQ(p[2], black) << "right shadow";
  EXPECT_EQ(p[3], white) << "the shadow starts below the corner";
  EXPECT_EQ(p[4], black) << "bottom shadow";
  EXPECT_EQ(p[5], white) << "the shadow starts right of the corner";
}

}  // namespace
