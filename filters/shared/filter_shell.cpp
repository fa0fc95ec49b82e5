/*
 * Holds the library's instance handle and the window services its dialogs share. FilterShellEntry
 * must run at load before FilterInstance has a handle to give. Cancelling works through a window
 * property: PumpFilterMessages dispatches the click that sets it, and CancelRequested looks for
 * it.
 */
#include "filter_shell.h"

namespace filters {
namespace {

HINSTANCE gInstance;
bool gRegistered;

}  // namespace

void FilterShellEntry(HINSTANCE instance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) {
    gInstance = instance;
    gRegistered = RegisterStatusBar(instance);
  } else if (reason == DLL_PROCESS_DETACH && gRegistered) {
    UnregisterStatusBar(instance);
    gRegistered = false;
  }
}

HINSTANCE FilterInstance() { return gInstance; }

void CenterDialog(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // On a screen 1920 wide a dialog of 400 gets left = (1920 - 400) / 2 = 760.
  int left = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  int top = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  MoveWindow(window, left, top, w, h, FALSE);
}

bool CancelRequested(HWND dialog, const char* cancelProperty) {
  return dialog && GetPropA(dialog, cancelProperty) != nullptr;
}

void PumpFilterMessages(HWND dialog, const char* cancelProperty) {
  MSG m;
  // The property is tested before each message, so pumping ends right after a cancel and later
  // messages stay queued.
  while (!CancelRequested(dialog, cancelProperty) && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
WaitCursor::~WaitCursor() { SetCursor(previous_); }

void FillPictureInfo(uint8_t* pictureInfo, HGLOBAL bits, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, int16_t unitsPerInch) {
  ImportPictureInfo i;
  i.bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bits));
  i.left = left;
  i.top = top;
  i.right = right;
  i.bottom = bottom;
  i.unitsPerInch = unitsPerInch;
  WriteImportPictureInfo(i, pictureInfo);
}

}  // namespace filters
