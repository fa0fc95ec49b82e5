// Window services: the exported property list, centring, the common-dialog hook.
#include "hv_library.h"
#include "hv_property_lists.h"

// Values are filed under the window handle and the key together, and whoever sets one must remove
// it before the handle goes out of use.
HV_API int HSetProp(HWND window, uint32_t key, uint32_t value) {
  return SetListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(window), key, value);
}
HV_API uint32_t HGetProp(HWND window, uint32_t key) {
  return GetListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(window), key);
}
HV_API uint32_t HRemoveProp(HWND window, uint32_t key) {
  return RemoveListProperty(PropertyList::Windows, reinterpret_cast<uintptr_t>(window), key);
}

HV_API int SPCenterWindow(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return 0;
  int w = r.right - r.left, h = r.bottom - r.top;
  // A window larger than the screen would get a negative position, so 0 is used and its top left
  // corner stays visible: width 1000 on 800 gives -100, hence 0.
  int x = (GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2;
  SetWindowPos(window, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return 1;
}

HV_API UINT_PTR CenterHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // In the Explorer-style file dialog the hook receives a child of the visible dialog, so the
    // parent is the window to move.
    HWND top = GetParent(dialog) ? GetParent(dialog) : dialog;
    SPCenterWindow(top);
    return TRUE;
  }
  HBRUSH brush = HvState().dialogBrush;
  if (brush && !HvIsWindows95() &&
      (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG)) {
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<UINT_PTR>(brush);
  }
  return FALSE;
}
