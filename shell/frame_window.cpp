// The frame window procedure: the messages the frame handles itself, the hand-over of
// documents from other copies and the frame's placement kept for the next start.
#include <windows.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "command_dispatch.h"
#include "cursor_stack.h"
#include "frame_work.h"
#include "menu_setup.h"
#include "palette_menus.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_profile.h"
#include "tb_profile_shared.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "window_procedures.h"

namespace {

constexpr UINT_PTR kIdleTimerId = 1;
constexpr UINT kBringForwardMessage = 0x5F7;
constexpr UINT kCloseMenuMessage = 0x405;
constexpr UINT kHelpRequestMessage = 0x401;  // posted by the help hook for F1
constexpr UINT kFirstNetworkMessage = 0x419;
constexpr UINT kLastNetworkMessage = 0x432;

char* SavedCommandLine = nullptr;
char* DroppedBlock = nullptr;     // our own copy of the handed-over line, freed on restore
int32_t HighlightedMenuItem = 0;  // for F1 help: 0 none, -1 the system menu

bool LoadPreferenceKey(uint16_t keyString, char* section, char* key) {
  return ML_LoadString(ResourceInstance, kPreferencesSectionString, section, 64) != 0 &&
         ML_LoadString(ResourceInstance, keyString, key, 64) != 0;
}

bool Blank(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return *text == 0;
}

// The section name of WM_WININICHANGE starts with these four letters, in any case.
bool SectionIs(const char* section, const char* four) {
  return section && _strnicmp(section, four, 4) == 0;
}

void FrameSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The status bar (when shown) sizes itself along the bottom; the MDI client takes the rest.
  HWND status = static_cast<HWND>(StatusBarWindow);
  int statusHeight = 0;
  if (status != nullptr && IsWindowVisible(status)) {
    SendMessageA(status, WM_SIZE, wParam, lParam);
    InvalidateRect(status, nullptr, TRUE);
    RECT r;
    GetWindowRect(status, &r);
    statusHeight = r.bottom - r.top;
  }
  if (MdiClientWindow != nullptr)
    MoveWindow(static_cast<HWND>(MdiClientWindow), 0, 0, LOWORD(lParam),
               HIWORD(lParam) - statusHeight, TRUE);
}

void RecordMenuSelection(WPARAM wParam, LPARAM lParam) {
  const UINT flags = HIWORD(wParam);
  if (flags == 0xFFFF && lParam == 0) return;  // the menu closed: keep the last item
  if (LOWORD(wParam) == kFontMenuId) return;
  if (lParam == 0 || (flags & MF_POPUP))
    HighlightedMenuItem = 0;
  else if (flags & MF_SYSMENU)
    HighlightedMenuItem = -1;
  else
    HighlightedMenuItem = LOWORD(wParam);
}

}  // namespace

Boolean ReadDroppedCommandLine(intptr_t lParam) {
  SavedCommandLine = CommandLine;
  DroppedBlock = nullptr;
  if (IsWin32s) {
    // One address space: the sender's command line travels with the message.
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr) return 0;
    size_t n = strnlen(text, 0x7FFF);
    DroppedBlock = new (std::nothrow) char[n + 1];
    if (DroppedBlock == nullptr) return 0;
    std::memcpy(DroppedBlock, text, n);
    DroppedBlock[n] = 0;
    CommandLine = DroppedBlock;
    return !Blank(CommandLine);
  }
  // Elsewhere lParam means nothing: any process can post the message. What other copies
  // left in "File Dropped" is read and cleared in one step.
  static char empty[1] = {0};
  CommandLine = empty;
  char section[64], key[64];
  if (!LoadPreferenceKey(kFileDroppedKeyString, section, key)) return 0;
  int32_t size = ML_GetHalvardProfileStringSize(section, key, nullptr);
  if (size <= 0) return 0;
  DroppedBlock = new (std::nothrow) char[size_t(size) + 1];
  if (DroppedBlock == nullptr) return 0;
  int32_t n = ML_GetHalvardProfileStringClear(section, key, DroppedBlock, size + 1, nullptr);
  DroppedBlock[n > 0 ? n : 0] = 0;
  CommandLine = DroppedBlock;
  return n > 0 && !Blank(CommandLine);
}

void RestoreCommandLine() {
  delete[] DroppedBlock;
  DroppedBlock = nullptr;
  CommandLine = SavedCommandLine;
}

void SaveFramePlacement() {
  HWND frame = static_cast<HWND>(FrameWindow);
  if (frame == nullptr || IsIconic(frame)) return;
  char section[64], key[64];
  if (!LoadPreferenceKey(kWindowKeyString, section, key)) return;
  std::string value;  // empty: the next start maximises the frame
  if (!IsZoomed(frame)) {
    RECT r;
    GetWindowRect(frame, &r);
    value = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
            std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
  }
  ML_WriteHalvardProfileString(section, key, value.c_str(), nullptr);
}

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowProcDepthGuard depth;
  const bool network = message >= kFirstNetworkMessage && message <= kLastNetworkMessage;
  if (message != WM_TIMER && !network) {
    uint32_t filtered = message;
    intptr_t result = ModalFrameMessageFilter(hwnd, MdiClientWindow, &filtered, wParam, lParam, 0);
    if (filtered == 0) return result;
  }
  switch (message) {
    case WM_TIMER:
      if (wParam == kIdleTimerId) FrameTimerTick();
      return 0;
    case WM_QUERYENDSESSION:
      BringWindowToTop(hwnd);
      if (IsAppBusy()) {
        PostMessageA(hwnd, kBringForwardMessage, 0, 0);
        return FALSE;
      }
      DoMenuCommand(nullptr, kFileMenuId, 17);
      return QuitInProgress ? TRUE : FALSE;
    case WM_CLOSE:
      if (ValueListPopupOpen()) EndValueListPopup();
      DoMenuCommand(nullptr, kFileMenuId, 17);  // Exit
      return 0;
    case WM_COMMAND:
      if (!FrameCommand(LOWORD(wParam))) return 0;
      break;
    case WM_MENUSELECT:
      MenuSelectStatusText(reinterpret_cast<void*>(lParam), HIWORD(wParam), int16_t(LOWORD(wParam)), hwnd);
      RecordMenuSelection(wParam, lParam);
      return 0;
    case kHelpRequestMessage:
      if (HighlightedMenuItem == 0 || HighlightedMenuItem == -1) return 0;
      HelpJustShown = 1;
      if (wParam == 0)
        ShowHelpContext(hwnd, uint32_t(lParam));
      else
        MenuHelpF1(nullptr, 0, int16_t(HighlightedMenuItem), hwnd);
      DrawMenuBar(hwnd);
      return 0;
    case WM_MEASUREITEM:
      if (MeasureOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (DrawOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_INITMENU:
      if (ValueListPopupOpen()) EndValueListPopup();
      AdjustMenus(nullptr, 0);
      return 0;
    case kAdjustAllMenusMessage:
      AdjustMenus(nullptr, 0);
      return 0;
    case kApplyPendingChangesMessage:
      ApplyPendingChanges();
      return 0;
    case kOpenDroppedFilesMessage:
      if (IsAppBusy()) return 0;
      PushCursor(kWaitCursor);
      // Only what was really handed over is opened: with nothing there the start-up
      // Open dialog must not appear.
      if (ReadDroppedCommandLine(lParam)) OpenCommandLineDocuments(0);
      RestoreCommandLine();
      PopCursor();
      return 0;
    case WM_DROPFILES:
      if (!IsAppBusy()) OpenDroppedFiles(reinterpret_cast<void*>(wParam));
      return 0;
    case kCloseMenuMessage:
      keybd_event(VK_ESCAPE, 0, 0, 0);
      keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
      return 0;
    case WM_KEYDOWN:
      SysBeep(1);  // keys reaching the frame itself do nothing
      return 0;
    case WM_FONTCHANGE:
      PendingChanges |= kFontsChanged;
      return 0;
    case WM_WININICHANGE: {
      const char* section = reinterpret_cast<const char*>(lParam);
      const bool any = section == nullptr || *section == 0;
      if (any || SectionIs(section, "FONT")) PendingChanges |= kFontsChanged;
      if (any || SectionIs(section, "INTL")) PendingChanges |= kIntlSettingsChanged;
      break;
    }
    case WM_SIZE:
      FrameSize(hwnd, wParam, lParam);
      return 0;
    case WM_CREATE:
      InitHelp(HelpCursor);
      AcceptDroppedFiles(hwnd, 1);
      HelpJustShown = 0;
      break;
    case WM_DESTROY:
      SaveFramePlacement();
      AcceptDroppedFiles(hwnd, 0);
      QuitHelp(hwnd);
      DisposeMenus();
      ML_StopWinScrap();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefFrameProcA(hwnd, static_cast<HWND>(MdiClientWindow), message, wParam, lParam);
}
