// Windows: the start-up screen as a borderless pop-up painted from the three pictures.
#include <windows.h>

#include "tb_resources.h"
#include "tb_splash.h"

namespace {

// Puts up a start-up window made of three bitmap resources and one line of text. ShowHalvardScreen
// loads the pictures into gPieces, takes the window size from Layout and creates the window;
// SplashProc calls Layout again at each paint, so size and positions agree. HalvardSplashMessage
// stores new text and repaints at once, without waiting for a message loop. gScreen is non-null
// while the window is up, and the three entry points test it before acting.
constexpr char kClassName[] = "HalvardSplashScreen";
constexpr int kMargin = 8;
constexpr int kTextHeight = 20;

// info and bits are byte offsets from data, which points straight at the resource bytes; nothing
// is copied, so there is nothing to free.
struct Piece {
  const uint8_t* data = nullptr;
  uint32_t info = 0, bits = 0;
  int32_t width = 0, height = 0;
};

HWND gScreen = nullptr;
Piece gPieces[3];  // small title, wide title, the large picture

bool LoadPiece(void* instance, uint16_t id, Piece& piece) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ML_FindResourceBytes(instance, "SBITMAP", 0, id, &data, &size)) return false;
  piece.data = data;
  return tb::SplashBitmapParts(data, size, &piece.info, &piece.bits, &piece.width, &piece.height);
}

void DrawPiece(HDC dc, const Piece& piece, int x, int y) {
  const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(piece.data + piece.info);
  SetDIBitsToDevice(dc, x, y, DWORD(piece.width), DWORD(piece.height), 0, 0, 0, UINT(piece.height),
                    piece.data + piece.bits, info, DIB_RGB_COLORS);
}

// The large picture on the left; the wide title over the small one on the right; the
// progress line below them.
void Layout(int* width, int* height, RECT* textRect) {
  int right = gPieces[1].width > gPieces[0].width ? gPieces[1].width : gPieces[0].width;
  // Title heights of 20 and 30 give 30 + 8 + 20 + 8 + 20 = 86; beside a picture 100 high, inner is
  // 100 and the window 116.
  int column = gPieces[1].height + kMargin + gPieces[0].height + kMargin + kTextHeight;
  int inner = gPieces[2].height > column ? gPieces[2].height : column;
  *width = kMargin + gPieces[2].width + kMargin + right + kMargin;
  *height = kMargin + inner + kMargin;
  int left = kMargin + gPieces[2].width + kMargin;
  *textRect = {left, *height - kMargin - kTextHeight, *width - kMargin, *height - kMargin};
}

LRESULT CALLBACK SplashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    int width, height;
    RECT textRect;
    Layout(&width, &height, &textRect);
    int left = kMargin + gPieces[2].width + kMargin;
    DrawPiece(dc, gPieces[2], kMargin, kMargin);
    DrawPiece(dc, gPieces[1], left, kMargin);
    DrawPiece(dc, gPieces[0], left, kMargin + gPieces[1].height + kMargin);
    // HalvardSplashMessage invalidates without erasing, so the previous text has to be cleared
    // here or the new line would be drawn over it.
    FillRect(dc, &textRect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(dc, HalvardSplashText(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

extern "C" {

int16_t ShowHalvardScreen(void) {
  // A second call while the window is up reports success. Otherwise 1 means a missing or
  // unreadable picture, 2 a failed class or window.
  if (gScreen != nullptr) return 0;
  void* instance = GetZTToolsResourceInstance();
  if (instance == nullptr) return 1;
  HDC screen = GetDC(nullptr);
  int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  // A 24-bit screen with one plane loads 301 to 303; one with 4 planes of 1 bit has depth 4 and
  // loads 311 to 313.
  uint16_t first = depth >= 8 ? 301 : 311;
  for (uint16_t i = 0; i < 3; ++i)
    if (!LoadPiece(instance, uint16_t(first + i), gPieces[i])) return 1;

  HINSTANCE self = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SplashProc;
  wc.hInstance = self;
  wc.hCursor = LoadCursor(nullptr, IDC_WAIT);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  // Hiding the screen leaves the class registered, so a later show finds it already there and must
  // accept that.
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 2;
  int width, height;
  RECT textRect;
  Layout(&width, &height, &textRect);
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  gScreen = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP | WS_BORDER, x, y, width,
                            height, nullptr, nullptr, self, nullptr);
  if (gScreen == nullptr) return 2;
  ShowWindow(gScreen, SW_SHOWNOACTIVATE);
  // Sends WM_PAINT directly to SplashProc, so the pictures appear even if start-up runs on without
  // handling messages.
  UpdateWindow(gScreen);
  return 0;
}

void HalvardSplashMessage(const char* text) {
  tb::SetSplashText(text);
  if (gScreen == nullptr) return;
  InvalidateRect(gScreen, nullptr, FALSE);
  UpdateWindow(gScreen);
}

void HideHalvardScreen(void) {
  // Cleared even with no window, so a later show starts with an empty line.
  tb::SetSplashText("");
  if (gScreen == nullptr) return;
  DestroyWindow(gScreen);
  gScreen = nullptr;
}

}  // extern "C"
