// The drawing port on the frame's device context held while the units start, for the
// drawing set-up that measures against the screen.
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "startup.h"
#include "tb_ports.h"

namespace {
HDC gFrameDC = nullptr;
GrafPort gFramePort;
bool gPortOpen = false;
}  // namespace

void OpenTemporaryFramePort() {
  if (gFrameDC != nullptr) return;
  HWND frame = static_cast<HWND>(FrameWindow);
  gFrameDC = GetDC(frame);
  RECT client{};
  GetClientRect(frame, &client);
  Rect r{0, 0, int16_t(client.right), int16_t(client.bottom)};
  gPortOpen = gFrameDC != nullptr && ML_OpenPort(&gFramePort, gFrameDC, kScreenPortKind, &r);
  // The units draw into the current port; the start-up clears it after closing this one.
  if (gPortOpen) CurrentPort = &gFramePort;
}

void CloseTemporaryFramePort() {
  if (gFrameDC == nullptr) return;
  if (gPortOpen) {
    if (CurrentPort == &gFramePort) CurrentPort = nullptr;
    ML_ClosePort(&gFramePort);
  }
  gPortOpen = false;
  ReleaseDC(static_cast<HWND>(FrameWindow), gFrameDC);
  gFrameDC = nullptr;
}
