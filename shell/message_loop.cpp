// The accelerator tables and the one message loop of the program.
#include <windows.h>

#include "app_globals.h"
#include "message_loop.h"
#include "pending_services.h"
#include "startup.h"

Boolean MdiAcceleratorFilter(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  // Ctrl+Tab belongs to the program's own table.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000))
    return 0;
  return TranslateMDISysAccel(static_cast<HWND>(MdiClientWindow), msg) ? 1 : 0;
}

int32_t RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (ModelessDialog != nullptr && IsDialogMessageA(static_cast<HWND>(ModelessDialog), &msg))
      continue;
    if (MdiAcceleratorFilter(&msg)) continue;
    if (TranslateAcceleratorA(static_cast<HWND>(FrameWindow),
                              static_cast<HACCEL>(CurrentAccelerators), &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return int32_t(msg.wParam);
}
