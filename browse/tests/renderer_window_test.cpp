// A document-like window whose WM_PAINT runs a drawing pass over a fixture layout, painted by
// sent messages at 50, 100 and 200 %: the paint sequence, pixel probes of the part fill and a
// hairline, and the window's pixels saved for the comparison with the approved baselines.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "colors.h"
#include "display_formats.h"
#include "layout_renderer.h"
#include "renderer_fixture.h"
#include "window_pictures.h"

namespace {

using namespace renderer_test;

constexpr int kWidth = 400, kHeight = 260;
std::vector<std::string> gPaints;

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
    Boolean begun = BeginLayoutDrawing();
    gPaints.push_back(begun ? "begin" : "begin refused");
    if (begun) {
      gPaints.push_back(BeginLayoutDrawing() ? "second begin" : "second begin refused");
      PartList* parts = PartListOf(CurrentFile);
      for (int16_t i = 0; i < parts->count; ++i) {
        DrawLayoutPart(i, 0, PartAt(parts, i)->partTop, 0, nullptr);
        gPaints.push_back("part " + std::to_string(i));
      }
      EndLayoutDrawing();
      gPaints.push_back("end");
    }
    CurrentPort = nullptr;
    ML_ClosePort(&port);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

// The window's pixels, with probes of some of them.
bool SaveWindowBitmap(HWND hwnd, const std::string& path, std::vector<COLORREF>* probes,
                      const std::vector<POINT>& points) {
  HDC windowDc = GetDC(hwnd);
  const bool ok = SaveDcPicture(windowDc, kWidth, kHeight, path, probes, points);
  ReleaseDC(hwnd, windowDc);
  return ok;
}

class RendererWindowTest : public RendererFixture {};

TEST_F(RendererWindowTest, TheFixtureLayoutPaintsAtThreeZooms) {
  ColorDisplayFlag = true;
  LayoutObject header = Text({10, 8, 200, 30}, 1);
  LayoutObject label = Text({10, 50, 60, 70}, 2);
  LayoutObject name = Field({70, 50, 250, 70}, 1);
  name.field.fieldKind = 1;
  LayoutObject narrow = Field({260, 50, 285, 70}, 2), wide = Field({300, 50, 390, 70}, 2);
  LayoutObject bevelled = Shape(kRectangleObject, {10, 80, 110, 130});
  bevelled.shape.fill.reserved = 1;  // 3-D effect
  LayoutObject oval = Shape(kOvalObject, {120, 80, 200, 130}, 2, {0xFF, 0xC0, 0x80, 0});
  LayoutObject rounded = Shape(kRoundRectObject, {210, 80, 300, 130}, 1, {0xC0, 0xFF, 0xC0, 0});
  rounded.shape.fill.reserved = 1;
  LayoutObject hairline = Shape(kRectangleObject, {310, 80, 390, 130}, kHairlineWidth);
  hairline.shape.fill.pattern = kTransparentPattern;
  LayoutObject line = Shape(kFallingLineObject, {10, 140, 110, 170}, 2);
  LayoutObject missing = Field({120, 140, 200, 160}, 1);
  missing.stateFlags = 0x01;
  LayoutObject boxes = Field({210, 140, 390, 200}, 1);
  boxes.field.displayStyle = 3;
  boxes.dataKey[0] = 1;
  boxes.dataKey[1] = 40;
  // Through the text engine: a centred text of two lines, and a merge field's negative number.
  LayoutObject centred = Text({10, 198, 120, 238}, 3, 0x0001);
  LayoutObject balance = Text({130, 210, 390, 230}, 4, 0x0008);
  std::vector<LayoutObject> objects = {header, label,   name, narrow,  wide,    bevelled, oval,
                                       rounded, hairline, line, missing, boxes, centred, balance};
  objecttext::SetObjectText(header.dataKey, "Customers");
  objecttext::SetObjectText(label.dataKey, "Name:");
  objecttext::SetObjectText(centred.dataKey, "Centred words wrap");
  objecttext::SetObjectText(balance.dataKey, "Balance " + MergeField(2) + " due " + MergeField(1));
  fakes::SetStoredValue(file_, Key(1), 1, "Ada Lovelace");
  fakes::SetStoredValue(file_, Key(2), 1, "-1234567");
  TestPart headerPart = {kPartHeader, 40, kSolidPattern, {0xC0, 0xE0, 0xFF, 0}, {0}};
  TestPart bodyPart = {kPartBody, 200, kTransparentPattern, {0xFF, 0xFF, 0xFF, 0},
                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}};
  UseLayout(objects, std::vector<TestPart>{headerPart, bodyPart});
  ASSERT_TRUE(StoreFieldValueList(&boxes, {"Ada Lovelace", "Grace Hopper", "Emmy Noether"}));
  TextFormat centredFormat = {};
  centredFormat.size = 12;
  centredFormat.flags = kAlignCentre;
  ASSERT_TRUE(StoreTextStyle(&centred, centredFormat));
  TextFormat balanceFormat = {};
  balanceFormat.size = 12;
  balanceFormat.flags = kAlignLeft;
  balanceFormat.colour = {0, 0, 0x80, 0};
  NumberFormat number = {};
  number.flags = kNumberNegativeColour;
  number.negativeColour = {0xD0, 0, 0, 0};
  ASSERT_TRUE(StoreTextStyle(&balance, balanceFormat, &number));

  WNDCLASSA wc = {};
  wc.lpfnWndProc = PassWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "TessoryRendererPass";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA(wc.lpszClassName, "Tessory Renderer Pass", WS_POPUP, 40, 40, kWidth,
                            kHeight, nullptr, nullptr, wc.hInstance, nullptr);
  // Wine creates no window without a display; the run under Xvfb paints it.
  if (hwnd == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  ASSERT_NE(hwnd, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  for (int zoom : {50, 100, 200}) {
    file_->zoom = int16_t(zoom);
    gPaints.clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    std::vector<std::string> expected = {"begin", "second begin refused", "part 0", "part 1", "end"};
    EXPECT_EQ(gPaints, expected) << zoom << " %";
    // Probes: inside the header's fill right of its text, and on the hairline's left side.
    int px = 195 * zoom / 100, py = 4 * zoom / 100;
    int hx = 310 * zoom / 100, hy = 100 * zoom / 100;
    std::vector<COLORREF> probes;
    std::string path = "renderer_window_" + std::to_string(zoom) + ".bmp";
    ASSERT_TRUE(SaveWindowBitmap(hwnd, path, &probes, {{px, py}, {hx, hy}})) << path;
    EXPECT_EQ(probes[0], RGB(0xC0, 0xE0, 0xFF)) << zoom << " %: part fill";
    if (hy < kHeight && hx < kWidth) {
      EXPECT_EQ(probes[1], RGB(0, 0, 0)) << zoom << " %: hairline";
    }
  }
  DestroyWindow(hwnd);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
