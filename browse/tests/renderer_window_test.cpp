// A document-like window whose WM_PAINT runs a drawing pass over the fixture layout for a real
// record, painted by sent messages at 50, 100 and 200 %: the paint sequence, pixel probes of
// the part fill, a hairline and the portal's row fills, and the window's pixels saved for the
// comparison with the approved baselines.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "renderer_records_fixture.h"
#include "window_pictures.h"

namespace {

using namespace renderer_records;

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

class RendererWindowTest : public RendererRecords {};

TEST_F(RendererWindowTest, TheFixtureLayoutPaintsAtThreeZooms) {
  ColorDisplayFlag = true;
  ASSERT_NO_FATAL_FAILURE(UseFixtureLayout());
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
  const COLORREF rowColour = RGB(kRowFill.red, kRowFill.green, kRowFill.blue);
  const COLORREF alternateColour = RGB(kAlternateFill.red, kAlternateFill.green, kAlternateFill.blue);
  for (int zoom : {50, 100, 200}) {
    file.zoom = int16_t(zoom);
    gPaints.clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    std::vector<std::string> expected = {"begin", "second begin refused", "part 0", "part 1", "end"};
    EXPECT_EQ(gPaints, expected) << zoom << " %";
    auto at = [zoom](int x, int y) { return POINT{x * zoom / 100, y * zoom / 100}; };
    // Probes: inside the header's fill right of its text, on the hairline's left side, and in
    // the portal's three rows between their two fields.
    std::vector<POINT> points = {at(195, 4), at(310, 100), at(156, 259), at(156, 279),
                                 at(156, 299)};
    std::vector<COLORREF> probes;
    std::string path = "renderer_window_" + std::to_string(zoom) + ".bmp";
    ASSERT_TRUE(SaveWindowBitmap(hwnd, path, &probes, points)) << path;
    auto inside = [](const POINT& p) { return p.x < kWidth && p.y < kHeight; };
    EXPECT_EQ(probes[0], RGB(kHeaderFill.red, kHeaderFill.green, kHeaderFill.blue)) << zoom << " %: part fill";
    if (inside(points[1])) EXPECT_EQ(probes[1], RGB(0, 0, 0)) << zoom << " %: hairline";
    if (inside(points[2])) EXPECT_EQ(probes[2], rowColour) << zoom << " %: row 1";
    if (inside(points[3])) EXPECT_EQ(probes[3], alternateColour) << zoom << " %: row 2";
    if (inside(points[4])) EXPECT_EQ(probes[4], rowColour) << zoom << " %: row 3";
  }
  DestroyWindow(hwnd);
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace
