// The frame window procedure: the messages the frame handles itself, the hand-over of
// documents from other copies and the frame's placement kept for the next start.
#include <windows.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "colors.h"
#include "command_dispatch.h"
#include "controls_3d.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "document_tables.h"
#include "document_window_rules.h"
#include "document_windows.h"
#include "font_menu.h"
#include "frame_queries.h"
#include "frame_work.h"
#include "system_command_help.h"
#include "help.h"
#include "layout_menu_command.h"
#include "window_search.h"
#include "ole_frame_services.h"
#include "host_guest_protocol.h"
#include "mdi_client_proc.h"
#include "menu_setup.h"
#include "network_binding.h"
#include "palette_menus.h"
#include "pending_services.h"
#include "popup_menus.h"
#include "script_engine.h"
#include "stack_space.h"
#include "startup.h"
#include "status_area.h"
#include "status_regions.h"
#include "system_changes.h"
#include "tb_profile.h"
#include "tb_profile_shared.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_time.h"
#include "window_procedures.h"
#include "window_scroll_bars.h"

namespace {

constexpr UINT_PTR kIdleTimerId = 1;
constexpr UINT kBringForwardMessage = 0x5F7;
constexpr UINT kCloseMenuMessage = 0x405;
constexpr UINT kHelpRequestMessage = 0x401;  // posted by the help hook for F1
constexpr UINT kHaltScriptMessage = 0x402;
constexpr UINT kSetHelpModeMessage = 0x6B3;  // from the OLE support library
constexpr UINT kSetF1StateMessage = 0x6B4;
constexpr UINT kFirstNetworkMessage = 0x419;
constexpr UINT kLastNetworkMessage = 0x432;

// Holds the program's own command line between ReadDroppedCommandLine and RestoreCommandLine.
char* SavedCommandLine = nullptr;
char* DroppedBlock = nullptr;  // our own copy of the handed-over line, freed on restore
Boolean AppActive = 0;         // the program is the active application
Boolean FrameActive = 0;       // the frame is the active window
// Set while palettes are being realised, so that a palette message arriving meanwhile is not
// answered with another round.
Boolean InPaletteChange = 0;

// Both buffers must hold 64 bytes. A string that cannot be loaded makes the whole lookup fail, and
// callers then leave the preferences alone.
bool LoadPreferenceKey(uint16_t keyString, char* section, char* key) {
  return ML_LoadString(ResourceInstance, kPreferencesSectionString, section, 64) != 0 &&
         ML_LoadString(ResourceInstance, keyString, key, 64) != 0;
}

bool Blank(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return *text == 0;
}

void FrameSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The status bar (when shown) sizes itself along the bottom; the MDI client takes the rest.
  HWND status = static_cast<HWND>(StatusBarWindow);
  int statusHeight = 0;
  if (status != nullptr && IsWindowVisible(status)) {
    // The bar takes its new size first and is measured afterwards. In a client area of 800 by 600,
    // a bar 20 high leaves 800 by 580 for the MDI client.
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

// Gathered afresh for each routing decision, since help mode and the running script can change
// between messages.
FrameHelpFacts HelpFacts() { return FrameHelpFacts{HelpMode, F1HelpState, ScriptEngine.running}; }

HWND ActiveChild() {
  HWND client = static_cast<HWND>(MdiClientWindow);
  return client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// A maximised document window puts its system menu first into the frame's bar.
bool IsChildSystemMenu(HWND frame, HMENU menu, UINT flags, UINT item) {
  if (menu == nullptr || !ActiveChildIsZoomed()) return false;
  HMENU bar = GetMenu(frame);
  // On the bar itself a pop-up is reported by position, so item 0 is the first one. Inside an open
  // menu, the menu handle is compared with the bar's first pop-up instead.
  if (menu == bar) return (flags & MF_POPUP) && item == 0;
  return bar != nullptr && menu == GetSubMenu(bar, 0);
}

// Without a mouse the pointer is shown only while something makes it visible: a busy
// pointer. There is no other record of it being forced visible.
bool PointerForcedVisible() {
  // With a mouse present the pointer's display count is left alone, so the activation code below
  // changes nothing.
  if (GetSystemMetrics(SM_MOUSEPRESENT) != 0) return false;
  const uint8_t kind = TopCursorKind();
  return kind >= kAbortableBusyCursor && kind <= 5;
}

// Brings the pointer's display count to at least 0 (shown) or back to -1.
void ShowPointer(bool show) {
  // Each ShowCursor call moves the count by one and returns the new value. Showing from -3 takes
  // three calls, to -2, -1 and 0. The limit of 64 ends the loop if the count does not get there.
  for (int i = 0; i < 64; ++i) {
    const int count = ShowCursor(show ? TRUE : FALSE);
    if (show ? count >= 0 : count <= -1) break;
  }
}

bool IsOurWindow(HWND window) {
  DWORD process = 0;
  // A zero thread id means the window no longer exists; it then counts as not ours.
  return window != nullptr && GetWindowThreadProcessId(window, &process) != 0 &&
         process == GetCurrentProcessId();
}

void RelayoutDocumentWindows() {
  // The height comes from the current system metric, which may have changed with the settings,
  // before the scroll bars of the open documents are laid out again.
  BarHeight = BarHeightFor(int16_t(GetSystemMetrics(SM_CYHSCROLL)), StatusLineHeight);
  for (int16_t slot = 0; FileTable && WindowTable && slot < kDocumentSlots; ++slot)
    if (WindowTable[slot].kind == kWindowKindDocument && FileTable[slot].window)
      LayoutScrollBars(&FileTable[slot], 1);
}

// The fonts changed: the Font menu now, the open files' font tables at the next tick.
void FontsChanged() {
  ReloadFontMenu();
  PendingChanges |= kFontsChanged;
}

// Returns 0 when the command is dealt with and -1 when it must go on to DefFrameProcA, which
// serves the MDI client's own window list commands.
LRESULT CommandMessage(HWND hwnd, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  switch (FrameCommand(id, HelpFacts())) {
    case CommandRoute::kHelpForCommand:
      MenuHelpF1(nullptr, 0, int16_t(id), hwnd);
      SetContextHelpMode(0);
      return 0;
    case CommandRoute::kHelpForHighlighted:
      SetF1HelpState(0);
      MenuHelpF1(nullptr, 0, int16_t(HighlightedMenuItem), hwnd);
      return 0;
    case CommandRoute::kF1StateEnded:
      SetF1HelpState(0);
      return 0;
    case CommandRoute::kDefault:
    case CommandRoute::kUnhandled:
      return -1;
    default:
      return 0;
  }
}

}  // namespace

// Points CommandLine at the handed-over text and tells whether it holds more than blanks. The old
// line is saved on entry, before a failure can occur, so RestoreCommandLine must follow whatever
// the result. Calls must not be nested: a second one would save the replaced line and lose the
// program's own.
Boolean ReadDroppedCommandLine(intptr_t lParam) {
  SavedCommandLine = CommandLine;
  DroppedBlock = nullptr;
  if (IsWin32s) {
    // One address space: the sender's command line travels with the message.
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr) return 0;
    // The length scan stops at 32767 bytes, so a text without a terminator is not followed
    // further.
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
  // From here on a failure leaves an empty line, not the program's start-up line, which would
  // otherwise be opened again.
  CommandLine = empty;
  char section[64], key[64];
  if (!LoadPreferenceKey(kFileDroppedKeyString, section, key)) return 0;
  // The text is measured first so the block can be allocated, with one extra byte for the
  // terminator.
  int32_t size = ML_GetHalvardProfileStringSize(section, key, nullptr);
  if (size <= 0) return 0;
  DroppedBlock = new (std::nothrow) char[size_t(size) + 1];
  if (DroppedBlock == nullptr) return 0;
  int32_t n = ML_GetHalvardProfileStringClear(section, key, DroppedBlock, size + 1, nullptr);
  // The terminator is placed by the count of the second call, since the stored text may have
  // changed after it was measured. A count of 0 or less gives an empty line.
  DroppedBlock[n > 0 ? n : 0] = 0;
  CommandLine = DroppedBlock;
  return n > 0 && !Blank(CommandLine);
}

void RestoreCommandLine() {
  // CommandLine may point into this block, so it is unusable until the last statement resets it.
  // Without a block, delete[] does nothing.
  delete[] DroppedBlock;
  DroppedBlock = nullptr;
  CommandLine = SavedCommandLine;
}

void SaveFramePlacement() {
  HWND frame = static_cast<HWND>(FrameWindow);
  // A minimised frame has no useful rectangle; the value stored earlier is kept.
  if (frame == nullptr || IsIconic(frame)) return;
  char section[64], key[64];
  if (!LoadPreferenceKey(kWindowKeyString, section, key)) return;
  std::string value;  // empty: the next start maximises the frame
  if (!IsZoomed(frame)) {
    RECT r;
    GetWindowRect(frame, &r);
    // Stored as left, top, width and height, the form PlaceFrame parses. Edges 10, 20, 650 and 500
    // become "10 20 640 480".
    value = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
            std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
  }
  ML_WriteHalvardProfileString(section, key, value.c_str(), nullptr);
}

// Messages pass through stages: network, modal filter, posted command question, clipboard, then
// the main switch. A case that returns has finished with the message; one that breaks also lets
// DefFrameProcA see it, which MDI frames depend on for menus, focus and activation.
LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowProcDepthGuard depth;
  HWND client = static_cast<HWND>(MdiClientWindow);
  const bool network = message >= kFirstNetworkMessage && message <= kLastNetworkMessage;
  if (network) {
    // The network layer gets the message in every case. The poll follows only when it asks for one
    // and enough stack is left, as this procedure can already be running deep inside other calls.
    if (NS_NetworkMsg(message, uint32_t(wParam), int32_t(lParam)) != 0 &&
        StackSpace() > kNetworkPollStackNeed)
      NetworkPoll(0);
    return 0;
  }
  // The timer skips the filter, so idle work goes on while a modal state holds other messages
  // back.
  if (message != WM_TIMER) {
    uint32_t filtered = message;
    intptr_t result = ModalFrameMessageFilter(hwnd, client, &filtered, wParam, lParam, 0);
    // The filter reports a message as used up by setting its number to 0. Any other number lets
    // the original message continue, since the code below does not read filtered.
    if (filtered == 0) return result;
  }
  // The number is tested for 0 first because WM_NULL is 0 and would otherwise match an unset
  // value.
  if (PostCommandMessage != 0 && message == PostCommandMessage) {
    const PostCommandAnswer answer = AnswerPostCommandQuestion();
    if (answer.post != 0) PostMessageA(hwnd, answer.post, answer.wParam, 0);
    return answer.result;
  }
  switch (RouteClipboardMessage(message)) {
    case ClipboardRoute::kRender:
      PushCursor(kWaitCursor);
      ML_RenderMsg(uint32_t(wParam));
      PopCursor();
      return 0;
    case ClipboardRoute::kRenderAll:
      PushCursor(kWaitCursor);
      ML_RenderAllMsg();
      PopCursor();
      return 0;
    case ClipboardRoute::kScrapNotice:
      return ML_ScrapNotice(message, wParam, lParam);
    case ClipboardRoute::kNone:
      break;
  }
  switch (message) {
    case WM_TIMER:
      // Ticks with another id are dropped here and do not reach the default procedure.
      if (wParam == kIdleTimerId) FrameTimerTick();
      return 0;
    case WM_QUERYENDSESSION:
      BringWindowToTop(hwnd);
      // FALSE keeps the Windows session open while the program is busy. Otherwise Exit runs at
      // once and QuitInProgress gives the answer, so an exit that was called off also stops the
      // shutdown.
      if (IsAppBusy()) {
        PostMessageA(hwnd, kBringForwardMessage, 0, 0);
        return FALSE;
      }
      DoMenuCommand(nullptr, kFileMenuId, 17);
      return QuitInProgress ? TRUE : FALSE;
    case WM_CLOSE:
      if (ValueListPopupOpen()) EndValueListPopup();
      DoMenuCommand(nullptr, kFileMenuId, 17);  // Exit
      // The default procedure would destroy the frame straight away; returning here leaves that
      // decision to the Exit command.
      return 0;
    case WM_GETMINMAXINFO:
      if (ActiveChildIsZoomed()) AdjustMinTrackSize(reinterpret_cast<void*>(lParam), 1);
      break;
    case WM_SYSCOMMAND:
      if (TakeSystemCommandRoute(RouteSystemCommand(uint16_t(wParam), HelpFacts()))) return 0;
      break;
    case WM_COMMAND:
      if (CommandMessage(hwnd, wParam) == 0) return 0;
      break;
    case WM_SETCURSOR:
      switch (RouteFrameCursor(HelpMode, ScriptEngine.running)) {
        case FrameCursorRoute::kHelpCursor:
          SetCursor(static_cast<HCURSOR>(HelpCursor));
          // TRUE ends the cursor handling; the default procedure would put the class cursor back.
          return TRUE;
        case FrameCursorRoute::kScriptCursor:
          ML_FixCursor();
          // wParam is the window under the pointer; the busy cursor advances only over the MDI
          // client itself.
          if (reinterpret_cast<HWND>(wParam) == client) AnimateCursor();
          return TRUE;
        case FrameCursorRoute::kDefault:
          break;
      }
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      switch (RouteFramePress(message == WM_NCLBUTTONDOWN, int16_t(wParam), HelpMode,
                              ModelessDialog != nullptr)) {
        case FramePressRoute::kEndHelpMode:
          SetContextHelpMode(0);
          return 0;
        case FramePressRoute::kIgnored:
          return 0;
        case FramePressRoute::kDefault:
          // A press on the frame's border or caption closes an open value list before the default
          // procedure starts moving or sizing.
          if (ValueListPopupOpen()) EndValueListPopup();
          break;
      }
      break;
    case WM_MENUSELECT: {
      // The low word is a command id, or a position for a pop-up, and the high word holds the
      // flags. When a menu closes, the menu handle is null and the flags are 0xFFFF.
      MenuSelectStatusText(reinterpret_cast<void*>(lParam), HIWORD(wParam), int16_t(LOWORD(wParam)), hwnd);
      HMENU menu = reinterpret_cast<HMENU>(lParam);
      RecordMenuSelection(MenuSelection{LOWORD(wParam), HIWORD(wParam), menu != nullptr, PopUpMenuInProgress,
                                        IsChildSystemMenu(hwnd, menu, HIWORD(wParam), LOWORD(wParam))});
      return 0;
    }
    case kHelpRequestMessage:
      switch (RouteHelpRequest(wParam, ScriptEngine.running)) {
        case HelpRequestRoute::kDialogContext:
          ShowHelpContext(hwnd, uint32_t(lParam));
          break;
        case HelpRequestRoute::kMenuItem:
          MenuHelpF1(nullptr, 0, int16_t(HighlightedMenuItem), hwnd);
          break;
        default:
          // Requests on other routes leave before the menu bar is redrawn.
          return 0;
      }
      DrawMenuBar(hwnd);
      return 0;
    case kHaltScriptMessage:
      HaltScript();
      return 0;
    case kSetHelpModeMessage:
      SetContextHelpMode(wParam != 0);
      return 0;
    case kSetF1StateMessage:
      SetF1HelpState(uint8_t(wParam));
      return 0;
    case WM_MEASUREITEM:
      // An item that is not one of the program's owner-drawn ones goes on to the default
      // procedure; the same holds for drawing.
      if (MeasureOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (DrawOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_INITMENU:
      ML_FixCursor();
      // The help pointer is set after ML_FixCursor so that it is the one that stays.
      if (HelpMode) SetCursor(static_cast<HCURSOR>(HelpCursor));
      if (ValueListPopupOpen()) EndValueListPopup();
      // Menus are brought up to date just before the user sees them. A pop-up menu in progress is
      // left out, as it is not part of the frame's bar.
      if (!PopUpMenuInProgress) {
        AdjustMenus(nullptr, 0);
        WindowRecord* front = FrontDocumentWindow();
        ListLayoutsSubmenu(front ? FileRecordOfWindow(front) : nullptr);
      }
      return 0;
    case WM_INITMENUPOPUP: {
      HMENU bar = GetMenu(hwnd);
      HWND child = ActiveChild();
      // The first pop-up on the bar is a child's system menu only while that child is maximised.
      // Other pop-ups take the default path.
      if (child && ActiveChildIsZoomed() && bar && reinterpret_cast<HMENU>(wParam) == GetSubMenu(bar, 0))
        return AdjustSystemMenu(reinterpret_cast<HMENU>(wParam), child);
      break;
    }
    case kAdjustAllMenusMessage:
      AdjustAllMenusPosted();
      return 0;
    case kApplyPendingChangesMessage:
      ApplyPendingChanges();
      return 0;
    case kOpenDroppedFilesMessage:
      // Leaving here happens before anything is read, so text waiting in the preferences stays
      // there for a later message. On Win32s the line came with this message and is not kept.
      if (IsAppBusy()) return 0;
      PushCursor(kWaitCursor);
      // Only what was really handed over is opened: with nothing there the start-up
      // Open dialog must not appear.
      if (ReadDroppedCommandLine(lParam)) OpenCommandLineDocuments(0);
      // Runs even when nothing was opened, because the read may already have replaced CommandLine.
      RestoreCommandLine();
      PopCursor();
      return 0;
    case WM_DROPFILES:
      if (!IsAppBusy()) OpenDroppedFiles(reinterpret_cast<void*>(wParam));
      return 0;
    case kCloseMenuMessage:
      // Imitates pressing and releasing Escape, which closes the open menu from outside its own
      // message loop. Without the release the key would still count as held down.
      keybd_event(VK_ESCAPE, 0, 0, 0);
      keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
      return 0;
    case WM_KEYDOWN:
      SysBeep(1);  // keys reaching the frame itself do nothing
      return 0;
    case WM_FONTCHANGE:
      FontsChanged();
      return 0;
    case WM_WININICHANGE: {
      // lParam names the changed section. The result is a set of bits, so several of the reactions
      // below can apply to one message.
      const uint8_t work = WinIniChangeWork(reinterpret_cast<const char*>(lParam));
      if (work & kReloadFontMenu) FontsChanged();
      if (work & kReloadIntlSettings) {
        PushCursor(kWaitCursor);
        // International settings are only marked here; ApplyPendingChanges is the separate step
        // for pending work.
        PendingChanges |= kIntlSettingsChanged;
        PopCursor();
      }
      if (work & kRelayoutWindows) RelayoutDocumentWindows();
      break;
    }
    case WM_ACTIVATEAPP:
      // An object active in place is told about the change instead of the document window.
      // Otherwise the document follows, unless a modeless status window is up.
      if (InPlaceObjectWindow() != nullptr) {
        ZtOleFrameWindowActivate(wParam ? 1 : 0);
      } else if (GetModelessStatusWindow() == nullptr && ActiveDocumentWindow != nullptr)
        ActivateDocumentWindow(ActiveDocumentWindow, wParam ? 1 : 0);
      if (!wParam) {
        AppActive = 0;
        if (PointerForcedVisible()) ShowPointer(false);
        break;
      }
      ML_FixCursor();
      // Guards against repeated activation messages. WM_CREATE already sets the flag, so the first
      // activation at start-up skips this block.
      if (!AppActive) {
        AppActive = 1;
        UpdateWindow(hwnd);
        PostMessageA(hwnd, kAfterCommandMessage, 0, 0);
        SetCursor(static_cast<HCURSOR>(GetKindCursor(TopCursorKind())));
      }
      if (PointerForcedVisible()) ShowPointer(true);
      break;
    case WM_ACTIVATE:
      // Only the low word tells the activation state; the high word says whether the window is
      // minimised.
      FrameActive = LOWORD(wParam) != WA_INACTIVE;
      if (!FrameActive) {
        if (ValueListPopupOpen()) EndValueListPopup();
        UpdateWindow(hwnd);
      }
      break;
    case WM_QUERYNEWPALETTE:
      return RealizeDocumentPalettes(ProgramPalette(), 0);
    case WM_PALETTECHANGED:
      // Realising a palette makes Windows send this message again. Changes caused by one of the
      // program's own windows are ignored, as answering them could go round without end.
      if (!InPaletteChange && !IsOurWindow(reinterpret_cast<HWND>(wParam))) {
        InPaletteChange = 1;
        RealizeDocumentPalettes(ProgramPalette(), wParam);
        InPaletteChange = 0;
      }
      return 0;
    case WM_SYSCOLORCHANGE:
      WinUiSysColorChanged();
      LoadButtonColours();
      break;
    case WM_COMPACTING:
      MemMaximize();
      return 0;
    case WM_MOVE: {
      // The default handling comes first, so the update regions are moved after the frame has
      // reached its new place.
      const LRESULT result = DefFrameProcA(hwnd, client, message, wParam, lParam);
      MoveDocumentUpdateRegions();
      return result;
    }
    case WM_SIZE:
      // An object active in place lays out the frame's tools itself.
      if (InPlaceObjectWindow() != nullptr)
        ZtOleFrameWindowResized(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
      else
        FrameSize(hwnd, wParam, lParam);
      // DefFrameProcA must not see this message: it would stretch the MDI client over the whole
      // client area and cover the status bar.
      return 0;
    case WM_SETFOCUS:
      // The default procedure still runs afterwards and passes the focus to the MDI client.
      if (InPlaceObjectWindow() != nullptr) ZtOleSetIPFocus();
      break;
    case WM_CREATE:
      DocumentClosingFlag = 0;
      InitHelp(HelpCursor);
      HelpJustShown = 0;
      AcceptDroppedFiles(hwnd, 1);
      // The frame starts out as active, so the first WM_ACTIVATEAPP with a true wParam posts no
      // follow-up message.
      AppActive = 1;
      LastOutsidePressTick = TickCount();
      ClickIgnoreCount = 0;
      break;
    case WM_DESTROY:
      // The placement is saved first, while the window still has its rectangle and its maximised
      // state.
      SaveFramePlacement();
      AcceptDroppedFiles(hwnd, 0);
      QuitHelp(hwnd);
      DisposeMenus();
      ML_StopWinScrap();
      if (PointerForcedVisible()) ShowPointer(false);
      // Comes after the clean-up and makes the message loop end.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  // The MDI client is passed along because the default frame handling forwards some messages to
  // it.
  return DefFrameProcA(hwnd, client, message, wParam, lParam);
}
