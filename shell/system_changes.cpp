// The frame's answers to changes of the whole system: its colours, and memory running low.
#include "system_changes.h"

#include <windows.h>

#include "app_globals.h"
#include "colors.h"
#include "mdi_client_proc.h"

void WinUiSysColorChanged() {
  LoadMenuColours();
  // The status bar is a common control: it takes its colours only when told.
  if (StatusBarWindow != nullptr)
    SendMessageA(static_cast<HWND>(StatusBarWindow), WM_SYSCOLORCHANGE, 0, 0);
  HWND client = static_cast<HWND>(MdiClientWindow);
  if (client == nullptr) return;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (DocumentRecordOfWindowHandle(child) != nullptr)
      RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void MemMaximize() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < count && i < 64; ++i) HeapCompact(heaps[i], 0);
}
