// Shows one dialog template of ZTRSRC.dll as the program would: the kind digit taken
// off every control text and the parameter texts filled with samples.
// usage: dialog_viewer <id or name>; closes on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "list_class.h"

namespace {

const char* const kSamples[4] = {"Contacts.KPL", "3.0", "12", "Server"};

std::string Substitute(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only '^' followed by 0 to 3 is replaced: "Find ^0" becomes "Find Contacts.KPL", while "^7"
    // or a '^' at the end stays as it is.
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      out += kSamples[text[i + 1] - '0'];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string WindowText(HWND w) {
  char buf[1024];
  int n = GetWindowTextA(w, buf, sizeof(buf));
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

BOOL CALLBACK PrepareControl(HWND control, LPARAM) {
  std::string text = WindowText(control);
  // The digit must go before the samples are put in. The text "^1" becomes "3.0", and stripping
  // afterwards would cut it to ".0".
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') text.erase(0, 1);
  SetWindowTextA(control, Substitute(text).c_str());
  return TRUE;
}

INT_PTR CALLBACK ViewerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      EnumChildWindows(dialog, PrepareControl, 0);
      SetWindowTextA(dialog, Substitute(WindowText(dialog)).c_str());
      return TRUE;
    case WM_COMMAND:
      return TRUE;  // buttons do nothing here
    case WM_CLOSE:
      // The dialog is modeless, so it is destroyed directly, and the quit message then ends the
      // loop in WinMain.
      DestroyWindow(dialog);
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  if (!library) return 3;
  // The list class must be registered before the dialog is created, because a control of an
  // unknown class makes the creation fail.
  if (!RegisterLibraryListClass(library)) return 4;
  const char* arg = __argv[1];
  char* end = nullptr;
  long number = std::strtol(arg, &end, 10);
  // The argument counts as a number only if strtol used all of it: "517" is an id, while "SAVEAS"
  // or "12x" is a name.
  LPCSTR name = (end && *end == 0) ? MAKEINTRESOURCEA(number) : arg;
  HWND dialog = CreateDialogParamA(library, name, nullptr, ViewerProc, 0);
  if (!dialog) return 4;
  ShowWindow(dialog, SW_SHOW);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // IsDialogMessageA has already dispatched the messages it accepts, so only the others go on.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  FreeLibrary(library);
  return 0;
}
