// What only the Windows library has: its entry procedure, the timing resource, the
// Specify Host dialog and the warning box, handed to the core at process attach.
#include <windows.h>

#include <cstring>

#include "tcp_state.h"
#include "tcp_strings.h"

namespace {

// Resources are looked up through this handle, since a null one would search the host program
// instead of the library.
HINSTANCE gModule = nullptr;

// The open dialog's state.
IdleProc gDialogIdle = nullptr;
// Carries the result from the dialog procedure back to SpecifyHost. As it is shared, only one such
// dialog may be open at a time.
char gDialogText[32];
bool gDialogPermanent = false;

// False when the resource is missing or too short, which makes Start fail with kNetNoTiming.
// Resource memory belongs to the module and needs no release.
bool LoadTiming(uint8_t timing[kTimingSize]) {
  HRSRC found = FindResourceA(gModule, "CNFG1", MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr || SizeofResource(gModule, found) < kTimingSize) return false;
  HGLOBAL loaded = LoadResource(gModule, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return false;
  std::memcpy(timing, bytes, kTimingSize);
  return true;
}

// A string that cannot be loaded leaves the text from the dialog template in place.
void SetItemFromString(HWND dialog, int item, UINT string) {
  char text[256];
  if (LoadStringA(gModule, string, text, sizeof text) > 0) SetDlgItemTextA(dialog, item, text);
}

// On a screen 1024 wide, a dialog 300 wide is placed at x = 362. SWP_NOSIZE makes the zero width
// and height be ignored.
void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK SpecifyHostProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // A modal dialog runs its own message loop, so the caller's idle procedure is called from here
  // to keep its work going. It gets the dialog's handle in place of the usual user value.
  if (gDialogIdle) gDialogIdle(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dialog)));
  switch (message) {
    case WM_INITDIALOG:
      SetItemFromString(dialog, TCP_ITEM_LABEL, TCP_STR_ENTER_HOST);
      SetItemFromString(dialog, TCP_ITEM_PERMANENT, TCP_STR_PERMANENT);
      SendDlgItemMessageA(dialog, TCP_ITEM_HOST, EM_LIMITTEXT, 32, 0);
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      CentreOnScreen(dialog);
      return TRUE;
    case WM_COMMAND:
      // OK follows the edit field, so an empty host cannot be confirmed.
      if (LOWORD(wParam) == TCP_ITEM_HOST && HIWORD(wParam) == EN_UPDATE) {
        EnableWindow(GetDlgItem(dialog, IDOK),
                     GetWindowTextLengthA(GetDlgItem(dialog, TCP_ITEM_HOST)) > 0);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        GetDlgItemTextA(dialog, TCP_ITEM_HOST, gDialogText, sizeof gDialogText);
        gDialogPermanent = IsDlgButtonChecked(dialog, TCP_ITEM_PERMANENT) == BST_CHECKED;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        gDialogText[0] = 0;
        gDialogPermanent = false;
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// True only when OK was pressed and a host was entered. The shared fields are cleared first, so a
// dialog that fails to open yields an empty text and false.
bool SpecifyHost(void*, IdleProc idle, uint32_t, char text[32], bool* permanent) {
  gDialogIdle = idle;
  gDialogText[0] = 0;
  gDialogPermanent = false;
  HWND parent = GetActiveWindow();
  INT_PTR ok = DialogBoxParamA(gModule, MAKEINTRESOURCEA(TCP_DIALOG_SPECIFY_HOST), parent,
                               SpecifyHostProc, 0);
  gDialogIdle = nullptr;
  if (parent) SetFocus(parent);
  // The idle procedure was last given a dialog handle that no longer exists; 0 replaces it.
  if (idle) idle(0);
  std::memcpy(text, gDialogText, 32);
  text[31] = 0;
  *permanent = gDialogPermanent;
  return ok == 1 && text[0] != 0;
}

void Warn(const char* text) {
  MessageBeep(MB_ICONWARNING);
  MessageBoxA(GetActiveWindow(), text, nullptr, MB_ICONWARNING | MB_TASKMODAL | MB_OK);
}

}  // namespace

// Attach merely records the handle and three function pointers. Loading resources and starting
// sockets wait for NS_NetworkInit, because the loader lock is held during this call.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    gModule = module;
    TcpCurrent()->services = {LoadTiming, SpecifyHost, Warn};
  }
  return TRUE;
}
