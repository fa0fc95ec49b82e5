// A window in which a press on the part boundary (the band 195..200 of a part running from
// 100 down) runs the line drag tracker on the real mouse. Each drag prints one line:
// "drag <moved h> <moved v> dropped <0|1> collapsed <0|1> bottom <region bottom>".
// Argument 1: the zoom percentage; argument 2: the file the lines are appended to. A borderless 400 x 400 window at the screen's top left,
// so its client coordinates are the screen's.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "content_view.h"
#include "document_tables.h"
#include "file_record.h"
#include "line_drag.h"
#include "tb_ports.h"
#include "tb_regions.h"

static const char kTitle[] = "Tessory Line Drag";
static const Rect kBand{0, 195, 400, 200};
static const char* gReport = nullptr;

static void Report(const char* line) {
  if (!gReport) return;
  if (FILE* f = std::fopen(gReport, "a")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}

static void Paint(HDC dc) {
  GrafPort port;
  Rect bounds{0, 0, 400, 400};
  if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) return;
  ML_EraseRect(&port, &bounds);
  ML_PaintRect(&port, &kBand);  // the boundary, black
  ML_ClosePort(&port);
}

static void Track(HWND window, Point start) {
  HDC dc = GetDC(window);
  GrafPort port;
  Rect bounds{0, 0, 400, 400};
  if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) {
    ReleaseDC(window, dc);
    return;
  }
  CurrentPort = &port;
  RgnHandle region = ML_NewRgn();
  ML_RectRgn(region, &kBand);
  Boolean dropped = 0, collapsed = 0, alternative = 0;
  Point moved{0, 0};
  const Rect limits{0, 100, 400, 390};
  const Rect tracked{0, 100, 400, 200};
  TrackLineDrag(region, start, Point{-1, -1}, limits, tracked, 0, 0, kVerticalDrag, 0, &dropped,
                &collapsed, &alternative, kPartBoundaryDrag, &moved);
  Rect b;
  ML_GetRegionBounds(region, &b);
  char line[120];
  std::snprintf(line, sizeof line, "drag %d %d dropped %d collapsed %d bottom %d\n", moved.h, moved.v,
                dropped, collapsed, b.bottom);
  Report(line);
  ML_DisposeRgn(region);
  CurrentPort = nullptr;
  ML_ClosePort(&port);
  ReleaseDC(window, dc);
}

static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SetCapture(hwnd);
      Track(hwnd, Point{int16_t(short(LOWORD(lp))), int16_t(short(HIWORD(lp)))});
      ReleaseCapture();
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const int zoom = __argc > 1 ? std::atoi(__argv[1]) : 100;
  gReport = __argc > 2 ? __argv[2] : nullptr;
  FileRecord* file = &FileTable[0];
  *file = FileRecord{};
  file->zoom = int16_t(zoom > 0 ? zoom : 100);
  ContentViewOf(file)->contentRect = Rect{0, 0, 400, 400};
  CurrentFile = file;
  WNDCLASSA wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "TessoryLineDrag";
  if (!RegisterClassA(&wc)) return 2;
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_POPUP, 0, 0, 400, 400, nullptr, nullptr,
                            instance, nullptr);
  if (!hwnd) return 3;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return 0;
}
