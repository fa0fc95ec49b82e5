// The progress bar control: its state lives in a moveable block kept in the window's
// four extra bytes; a control without one draws and answers with the initial values.
#include "filter_shell.h"
#include "progress_bar_state.h"

namespace filters {

const char kStatusBarClass[] = "ZTDB3StatusBar";

namespace {

HGLOBAL StateBlock(HWND w) { return reinterpret_cast<HGLOBAL>(GetWindowLongA(w, 0)); }

// Works on a copy, so the block is locked just for the assignment and not while the caller
// computes or paints.
ProgressBarState ReadState(HWND w) {
  ProgressBarState s;
  if (HGLOBAL h = StateBlock(w)) {
    if (auto* p = static_cast<ProgressBarState*>(GlobalLock(h))) {
      s = *p;
      GlobalUnlock(h);
    }
  }
  return s;
}

// Without a block the change is dropped, and the next ReadState starts from the initial values
// again.
void WriteState(HWND w, const ProgressBarState& s) {
  if (HGLOBAL h = StateBlock(w)) {
    if (auto* p = static_cast<ProgressBarState*>(GlobalLock(h))) {
      *p = s;
      GlobalUnlock(h);
    }
  }
}

// Sending WM_PAINT directly paints before the call returns, so the bar moves even while a
// conversion keeps the message queue waiting. The invalidation must come first, because BeginPaint
// clips to the invalid region.
void Redraw(HWND w, WPARAM now, BOOL erase) {
  InvalidateRect(w, nullptr, erase);
  if (now) SendMessageA(w, WM_PAINT, 0, 0);
}

// A full bar has split equal to innerRight, so the rest would start one pixel beyond its own right
// edge; the first test drops it.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF c) {
  if (right < left) return;
  RECT r{left, top, right, bottom};
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Paint(HWND w) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  // Asks the parent as a static control would, so that it can set up the device context; the brush
  // it returns is not used.
  SendMessageA(GetParent(w), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w));
  RECT client;
  GetClientRect(w, &client);
  ProgressBarState s = ReadState(w);
  BarLayout l = LayoutBar(s, client.right, client.bottom);
  RECT bar{0, l.barTop, client.right, l.barBottom};
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWTEXT);
  FrameRect(dc, &bar, frame);
  HPEN pen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  // The marks run in the strips above and below the frame, which are empty when the bar is too low
  // for an inset.
  for (int32_t x : l.tickX) {
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, l.barTop);
    MoveToEx(dc, x, l.barBottom, nullptr);
    LineTo(dc, x, client.bottom);
  }
  // The pen has to leave the device context before it can be deleted. The frame brush belongs to
  // the system and is not deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  COLORREF done = GetNearestColor(dc, GetSysColor(COLOR_ACTIVEBORDER));
  COLORREF rest = GetNearestColor(dc, GetSysColor(COLOR_WINDOW));
  // The two parts must stay distinguishable on displays with few colours. If both come out white,
  // the inverse is black; if inverting does not separate them either, plain black and white are
  // used.
  if (done == rest) done = GetNearestColor(dc, ~done & 0xFFFFFF);
  if (done == rest) {
    done = RGB(0, 0, 0);
    rest = RGB(255, 255, 255);
  }
  Fill(dc, l.innerLeft, l.innerTop, l.split, l.innerBottom, done);
  Fill(dc, l.split + 1, l.innerTop, l.innerRight, l.innerBottom, rest);
  EndPaint(w, &ps);
}

LRESULT CALLBACK StatusBarProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_CREATE: {
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(ProgressBarState));
      if (h) {
        if (auto* p = static_cast<ProgressBarState*>(GlobalLock(h))) {
          *p = ProgressBarState{};
          GlobalUnlock(h);
        }
      }
      SetWindowLongA(w, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(h)));
      return 0;
    }
    case WM_DESTROY:
      if (HGLOBAL h = StateBlock(w)) GlobalFree(h);
      // Clearing the handle makes later messages fall back to the initial values instead of
      // reaching the freed block.
      SetWindowLongA(w, 0, 0);
      return 0;
    case WM_GETDLGCODE:
      return 0x100;
    case WM_PAINT:
      Paint(w);
      return 0;
    case kBarSetPosition:
    case kBarSetRange:
    case kBarSetTicks:
    case kBarStepPosition: {
      // Shared path of the four messages: read a copy, change it, write it back, redraw. wParam
      // asks for immediate painting and lParam carries the arguments. A refused value still
      // redraws, with the state unchanged.
      ProgressBarState s = ReadState(w);
      uint32_t result = 0;
      BOOL erase = FALSE;
      if (message == kBarSetPosition) {
        result = BarSetPosition(s, LOWORD(lp));
      } else if (message == kBarSetRange) {
        result = BarSetRange(s, LOWORD(lp), HIWORD(lp));
      } else if (message == kBarSetTicks) {
        result = BarSetTicks(s, LOWORD(lp));
        // Old tick marks lie outside the frame, where Paint fills nothing, so the background has
        // to be erased.
        erase = TRUE;
      } else {
        result = BarStepPosition(s, LOWORD(lp));
      }
      WriteState(w, s);
      Redraw(w, wp, erase);
      return static_cast<LRESULT>(result);
    }
    default:
      return DefWindowProcA(w, message, wp, lp);
  }
}

}  // namespace

bool RegisterStatusBar(HINSTANCE instance) {
  WNDCLASSA c{};
  c.style = CS_HREDRAW | CS_VREDRAW;
  c.lpfnWndProc = StatusBarProc;
  // Room for the block's handle at offset 0, which StateBlock reads.
  c.cbWndExtra = 4;
  c.hInstance = instance;
  c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = kStatusBarClass;
  return RegisterClassA(&c) != 0;
}

void UnregisterStatusBar(HINSTANCE instance) { UnregisterClassA(kStatusBarClass, instance); }

LRESULT SetBarPosition(HWND bar, int position) {
  return SendMessageA(bar, kBarSetPosition, 1, MAKELPARAM(position, 0));
}
LRESULT SetBarRange(HWND bar, int minimum, int maximum) {
  // Minimum travels in the low word and maximum in the high one, each cut to 16 bits.
  return SendMessageA(bar, kBarSetRange, 1, MAKELPARAM(minimum, maximum));
}
LRESULT SetBarTicks(HWND bar, int ticks) { return SendMessageA(bar, kBarSetTicks, 1, MAKELPARAM(ticks, 0)); }
LRESULT StepBarPosition(HWND bar, int step) {
  return SendMessageA(bar, kBarStepPosition, 1, MAKELPARAM(step, 0));
}

}  // namespace filters
