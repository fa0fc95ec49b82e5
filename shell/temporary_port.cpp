// The device context of the frame held while the units start, for the drawing set-up
// that measures against the screen.
#include <windows.h>

#include "app_globals.h"
#include "startup.h"

namespace {
HDC gFrameDC = nullptr;
}

void OpenTemporaryFramePort() {
  if (gFrameDC == nullptr) gFrameDC = GetDC(static_cast<HWND>(FrameWindow));
}

void CloseTemporaryFramePort() {
  if (gFrameDC == nullptr) return;
  ReleaseDC(static_cast<HWND>(FrameWindow), gFrameDC);
  gFrameDC = nullptr;
}
