// A window whose content is one styled-text record: three style runs (plain, bold 14
// points, red italic) over a centred, a right-aligned and a double-spaced paragraph,
// drawn by the engine through a port over the window's device context. A borderless
// 240 x 180 window, so its X window is exactly its client area (for the screenshot).
#include <windows.h>

#include <cstring>

#include "toolbox.h"

// Shows one window and lays out its text afresh at each paint. WinMain starts the engine, creates
// the window and runs the message loop; WM_PAINT leads to DrawText, which builds the scraps, loads
// a record, draws it and releases everything again. No record is kept between paints, so the
// engine can be shut down once the loop ends.
static const char kTitle[] = "Tessory Styled Text";

static void DrawText(HDC dc) {
  GrafPort port;
  Rect bounds{0, 0, 240, 180};
  // Without a port nothing is drawn, and the caller still ends the paint normally.
  if (!ML_OpenPort(&port, dc, kScreenPortKind, &bounds)) return;
  ML_EraseRect(&port, &bounds);
  static const char text[] =
      "Centred text runs plain, bold and red.\r"
      "Right aligned: plain, bold, red.\r"
      "Double spaced: plain words, then bold ones, and red ones last.";
  int32_t length = int32_t(std::strlen(text));
  // Finds the first occurrence, so a search string needs enough context to be unique: "bold" alone
  // would give the first paragraph's word each time. The string must occur in the text, as a null
  // result isn't handled.
  auto at = [&](const char* word) { return int32_t(std::strstr(text, word) - text); };
  // The three runs repeat in every paragraph.
  struct Piece {
    // Entries must follow the order of the text, because run offsets have to ascend.
    const char* from;
    QTETextStyle style;
  } pieces[] = {
      {"Centred", {3, 0, 0, 10, {0, 0, 0}}},
      {"bold and", {3, 1, 0, 14, {0, 0, 0}}},
      {"red.\r", {3, 2, 0, 10, {0xFFFF, 0, 0}}},
      {"Right", {3, 0, 0, 10, {0, 0, 0}}},
      {"bold, red", {3, 1, 0, 14, {0, 0, 0}}},
      {"red.\rDouble", {3, 2, 0, 10, {0xFFFF, 0, 0}}},
      {"Double", {3, 0, 0, 10, {0, 0, 0}}},
      {"bold ones", {3, 1, 0, 14, {0, 0, 0}}},
      {"red ones", {3, 2, 0, 10, {0xFFFF, 0, 0}}},
  };
  Handle styles = MemNewHandle(Size(2 + sizeof pieces / sizeof pieces[0] * sizeof(QTEStyleRun)), kMemZeroFill);
  int16_t count = int16_t(sizeof pieces / sizeof pieces[0]);
  std::memcpy(*styles, &count, 2);
  for (int16_t i = 0; i < count; ++i) {
    QTEStyleRun r{};
    r.startChar = at(pieces[i].from);
    r.font = pieces[i].style.font, r.face = pieces[i].style.face, r.size = pieces[i].style.size;
    r.color = pieces[i].style.color;
    std::memcpy(*styles + 2 + i * sizeof r, &r, sizeof r);
  }
  ParaRun paras[3];
  QTEMakeDefaultParaStyle(&paras[0].style, kJustCenter, 0x10000);
  QTEMakeDefaultParaStyle(&paras[1].style, kJustRight, 0x10000);
  // 0x20000 is 2.0 in 16.16 fixed point, hence double spacing.
  QTEMakeDefaultParaStyle(&paras[2].style, kJustLeft, 0x20000);
  // Paragraph runs must start exactly at a paragraph's first character.
  paras[0].startChar = 0, paras[1].startChar = at("Right"), paras[2].startChar = at("Double");
  Handle paraScrap = MemNewHandle(Size(2 + sizeof paras), 0);
  int16_t three = 3;
  std::memcpy(*paraScrap, &three, 2);
  std::memcpy(*paraScrap + 2, paras, sizeof paras);

  QTEHandle te = QTENew(nullptr);
  QTESetup s{};
  s.rect = Rect{8, 8, 232, 172};
  s.heightLimit = 8000;
  s.text = reinterpret_cast<const unsigned char*>(text);
  s.length = length;
  s.styleScrap = styles;
  s.paraScrap = paraScrap;
  s.style = QTETextStyle{3, 0, 0, 10, {0, 0, 0}};
  s.lineSpacing = 0x10000;
  QTESetRecord(te, &s);
  // The port has to be set before QTEDraw, which is given none itself.
  QTESetPort(te, &port);
  QTEDraw(te, nullptr);
  // The record goes before the port it refers to is closed. The two scraps still belong to this
  // function after loading, so they are disposed of separately.
  QTEDispose(te);
  MemDisposeHandle(styles);
  MemDisposeHandle(paraScrap);
  ML_ClosePort(&port);
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      // BeginPaint and EndPaint must enclose the drawing: they mark the window as painted, and
      // without them WM_PAINT would keep coming.
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      DrawText(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      // Destroying the window sends WM_DESTROY, which posts the quit message that ends the loop in
      // WinMain.
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Must come before the window is shown, because the first paint already creates a record.
  ML_QTEInit(1, 128);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "TessoryStyledText";
  if (!RegisterClassA(&wc)) return 2;
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_POPUP, 40, 40, 240, 180, nullptr, nullptr,
                            instance, nullptr);
  if (!hwnd) return 3;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Paints at once instead of waiting for the message loop.
  UpdateWindow(hwnd);
  MSG msg;
  // GetMessage gives 0 for the quit message and -1 for an error; comparing with 0 ends the loop on
  // both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  QTEShutdown();
  return (int)msg.wParam;
}
