// Platform checks and the window classes.
#include <windows.h>
#include <commctrl.h>

#include "app_globals.h"
#include "control_3d_look.h"
#include "ctl3d_binding.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_resources.h"
#include "tb_splash.h"
#include "window_procedures.h"

namespace {
constexpr UINT kAppNameString = 10000;
constexpr UINT kOldNtString = 5001;
constexpr UINT kOldWin32sString = 5003;
constexpr WORD kHelpCursorId = 5000;

// The box has no owner window, because InitPlatform calls this before the window classes are
// registered. Nothing is returned, so start-up goes on once the user closes the box.
void Warn(UINT textId) {
  char caption[64], text[512];
  ML_LoadString(ResourceInstance, kAppNameString, caption, sizeof caption);
  ML_LoadString(ResourceInstance, textId, text, sizeof text);
  MessageBoxA(nullptr, text, caption, MB_SYSTEMMODAL | MB_ICONERROR);
}

// Win32s 1.30 or later: GetVersionExA looked up by name, as older Win32s lacks it.
bool Win32sRecentEnough() {
  typedef BOOL(WINAPI * GetVersionExProc)(OSVERSIONINFOA*);
  HMODULE kernel = GetModuleHandleA("Kernel32");
  GetVersionExProc proc = kernel ? reinterpret_cast<GetVersionExProc>(reinterpret_cast<void*>(
                                       GetProcAddress(kernel, "GetVersionExA")))
                                 : nullptr;
  if (proc == nullptr) return false;
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
  if (!proc(&info)) return false;
  // The minor number counts only when the major is exactly 1: 1.30 and 2.0 pass, 1.25 does not.
  return info.dwMajorVersion > 1 || (info.dwMajorVersion == 1 && info.dwMinorVersion >= 30);
}

bool RegisterOne(const char* name, UINT style, WNDPROC proc, HICON icon, HICON small,
                 HCURSOR cursor, HBRUSH background) {
  HINSTANCE self = static_cast<HINSTANCE>(ProgramInstance);
  // WNDCLASSA has no field for a small icon, so on Win32s the small one is left out.
  if (IsWin32s) {
    WNDCLASSA wc = {style, proc, 0, 0, self, icon, cursor, background, nullptr, name};
    return RegisterClassA(&wc) != 0;
  }
  WNDCLASSEXA wc = {sizeof wc, style,  proc,       0,       0,    self,
                    icon,      cursor, background, nullptr, name, HasNewShell ? small : nullptr};
  return RegisterClassExA(&wc) != 0;
}

bool RegisterWindowClasses() {
  HINSTANCE self = static_cast<HINSTANCE>(ProgramInstance);
  HICON frameIcon = LoadIconA(self, MAKEINTRESOURCEA(1));
  HICON documentIcon = LoadIconA(self, MAKEINTRESOURCEA(2));
  HICON frameSmall =
      static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, 0));
  HICON documentSmall =
      static_cast<HICON>(LoadImageA(self, MAKEINTRESOURCEA(2), IMAGE_ICON, 16, 16, 0));
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The chain stops at the first class that cannot be registered, and InitPlatform then returns 0.
  // A system colour is given as its index plus one, so that index 0 is not taken for a null brush.
  // The document class has no cursor of its own, which leaves the pointer's shape to its window
  // procedure.
  return RegisterOne("ZTDB3APP", 0, FrameWindowProc, frameIcon, frameSmall, arrow,
                     reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1)) &&
         RegisterOne("ZTDB3DOC", CS_DBLCLKS | CS_OWNDC, DocumentWindowProc, documentIcon,
                     documentSmall, nullptr, white) &&
         RegisterOne("ZTDBFLOAT", CS_OWNDC, FloatingWindowProc, nullptr, nullptr, arrow,
                     reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) &&
         RegisterOne("ZTDB3POPUPLIST", 0, PopupListWindowProc, nullptr, nullptr, arrow, white);
}
}  // namespace

// Returns 1 when start-up may go on. An old system only brings a warning; 0 comes from the splash
// screen or from a window class that fails. The version flags are set first, since the help cursor
// and RegisterOne depend on them.
Boolean InitPlatform() {
  DWORD version = GetVersion();
  uint8_t major = LOBYTE(LOWORD(version)), minor = HIBYTE(LOWORD(version));
  IsWindowsNT = IsWindows95 = IsWin32s = HasNewShell = 0;
  // A clear high bit means Windows NT. With it set, major 4 or more is the Windows 95 family and
  // anything lower is Win32s.
  if ((version & 0x80000000u) == 0) {
    IsWindowsNT = 1;
    HasNewShell = major >= 4;
  } else if (major >= 4) {
    IsWindows95 = 1;
    HasNewShell = 1;
  } else {
    IsWin32s = 1;
  }
  // The major number goes in the high byte, so versions compare as plain numbers: 3.51 becomes
  // 0x333, as 51 is 0x33, and 4.0 becomes 0x400.
  WindowsVersion = uint16_t(major << 8 | minor);
  if (IsWindowsNT && WindowsVersion < 0x333) Warn(kOldNtString);
  if (IsWin32s && !Win32sRecentEnough()) Warn(kOldWin32sString);

  // Type in the high word, subtype in the low; the mask keeps the subtype out of the type's half.
  KeyboardType = uint32_t(GetKeyboardType(0)) << 16 | (uint32_t(GetKeyboardType(1)) & 0xFFFF);

  // Tries 96 entries, then 85, 74 and so on down to 8, and stops at the first size granted.
  for (int entries = 96; entries > 0 && !SetMessageQueue(entries); entries -= 11) {
  }
  SetHandleCount(128);
  // A drive that is not ready now makes the call fail instead of raising a system box.
  SetErrorMode(SEM_FAILCRITICALERRORS);

  BindCtl3d(ProgramInstance);
  // Controls the dialog manager remakes take the 3-D library's look, when it is bound.
  SetControl3DLookProc(SubclassCtl3d);
  InitCommonControls();
  PostCommandMessage = RegisterWindowMessageA("OM_POST_WM_COMMAND");
  HelpCursor = HasNewShell ? LoadCursor(nullptr, IDC_HELP)
                           : LoadCursorA(static_cast<HINSTANCE>(ResourceInstance),
                                         MAKEINTRESOURCEA(kHelpCursorId));
  // A nonzero result ends start-up before any class is registered.
  if (ShowHalvardScreen() != 0) return 0;
  return RegisterWindowClasses() ? 1 : 0;
}
