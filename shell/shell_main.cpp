// The program's main routine: one running copy, the start-up stages, the message loop
// and the shutdown.
#include <windows.h>

#include "app_globals.h"
#include "document_tables.h"
#include "dropped_documents.h"
#include "host_call.h"
#include "menu_setup.h"
#include "message_loop.h"
#include "module_binding.h"
#include "password_prompt.h"
#include "pending_services.h"
#include "program_halt.h"
#include "startup.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_splash.h"
#include "tb_startup.h"

namespace {
constexpr char kInstanceName[] = "ZTDB3APP";  // the semaphore and the frame class
constexpr SIZE_T kMemoryReserve = 0x7FF0;
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleMs = 500;

[[noreturn]] void Exit(int32_t code) { ExitProcess(UINT(code)); }

// The start of what other copies handed over while this one started (enough to tell
// whether there is any).
void DroppedDocuments(char* value, int32_t size) {
  char section[64], key[64];
  value[0] = 0;
  if (ML_LoadString(ResourceInstance, kPreferencesSectionString, section, sizeof section) == 0 ||
      ML_LoadString(ResourceInstance, kFileDroppedKeyString, key, sizeof key) == 0)
    return;
  ML_GetHalvardProfileString(section, key, "", value, size, nullptr);
}

// Returns the semaphore of the first copy; a second copy hands over and ends here.
HANDLE ClaimSingleInstance() {
  HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, kInstanceName);
  DWORD error = GetLastError();
  bool existed = error == ERROR_ALREADY_EXISTS;
  if (existed && semaphore != nullptr) {
    CloseHandle(semaphore);
    semaphore = nullptr;
  }
  if (!existed && error != ERROR_CALL_NOT_IMPLEMENTED) return semaphore;
  HWND first = FindWindowA(kInstanceName, nullptr);
  if (first != nullptr) {
    SetForegroundWindow(first);
    if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
    SendMessageA(first, kComeForwardMessage, 0, 0);
    if (HandOverCommandLine()) {
      if (existed)
        PostMessageA(first, kOpenDroppedFilesMessage, 0, 0);
      else
        SendMessageA(first, kOpenDroppedFilesMessage, 0, reinterpret_cast<LPARAM>(CommandLine));
    }
    Exit(kHandedOverExit);
  }
  HandOverCommandLine();
  if (existed) Exit(kHandedOverExit);
  return semaphore;  // Win32s with no other copy: go on
}
// The shell's part of a fatal stop, which the record layer runs: the frame goes first, the
// late-bound libraries after the engine has stopped.
void RegisterFatalExit() {
  FatalExitProcs procs;
  procs.destroyFrame = [] {
    if (FrameWindow != nullptr) DestroyWindow(static_cast<HWND>(FrameWindow));
  };
  procs.releaseModules = [] {
    UnbindSpellingLibrary();
    FreeResourceLibrary();
  };
  SetFatalExitProcs(procs);
}
}  // namespace

[[noreturn]] void Main() {
  HGLOBAL reserve = GlobalAlloc(GMEM_FIXED, kMemoryReserve);
  HANDLE semaphore = ClaimSingleInstance();

  ClearModalWindowState();
  SetModelessStatusWindow(nullptr);
  WindowProcDepth = 0;
  StackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  RegisterFatalExit();
  SetHostPasswordPrompt(AskHostPasswordAgain);  // a host's refusal asks the user again

  if (!LoadResourceLibrary() || !InitPlatform() || !BindSpellingLibrary() ||
      !InitToolboxAndFrame() || !InitManagers())
    Exit(kStartupFailedExit);

  int32_t exitCode = kStartupFailedExit;
  if (InitUnits()) {
    if (reserve) GlobalFree(reserve);
    reserve = nullptr;
    InitDocumentTables();
    InstallContentAreaRoutines();
    SetUpOwnerDrawnMenus();

    HWND frame = static_cast<HWND>(FrameWindow);
    ShowWindow(frame, ShowCommand);
    ShowWindow(static_cast<HWND>(MdiClientWindow), SW_SHOW);
    UpdateWindow(frame);
    HideHalvardScreen();

    OpenCommandLineDocuments(1);

    SetTimer(frame, kIdleTimer, kIdleMs, nullptr);
    LoadAcceleratorTables();

    char dropped[64];
    DroppedDocuments(dropped, sizeof dropped);
    if (OpenDroppedDocumentsAtStart(IsWin32s, CommandLine, dropped))
      PostMessageA(frame, kOpenDroppedFilesMessage, 0, 0);

    StartupFinished = 1;
    exitCode = RunMessageLoop();
  }

  FrameWindow = nullptr;
  ML_SetFrameWindow(nullptr);
  QuitCleanup();
  if (semaphore != nullptr) CloseHandle(semaphore);
  Exit(exitCode);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  ProgramInstance = instance;
  ShowCommand = showCommand;
  CommandLine = commandLine;
  Main();
}
