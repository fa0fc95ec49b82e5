// WinHelp, context-help mode and menu help in the status bar (Windows only).
#include "help.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "dialogs.h"
#include "document_tables.h"
#include "file_record.h"
#include "help_ids.h"
#include "menu_setup.h"
#include "ole_frame_services.h"
#include "record_layer_services.h"
#include "tb_resources.h"
#include "tb_text.h"

char HelpFilePath[260] = {0};
Boolean HelpMode = 0;
uint8_t F1HelpState = 0;
Boolean StatusTextSuppressed = 0;

namespace {

constexpr uint16_t kKeyboardShortcutsString = 2080;
constexpr UINT kFrameHelpRequest = 0x401;
constexpr int16_t kF1Key = VK_F1, kEscapeKey = VK_ESCAPE;
// The status bar's SB_SETTEXT: part 0, drawn normally (no right-to-left reading order).
constexpr WPARAM kStatusPartNormal = 0;

HHOOK gHook = nullptr;
// gCursorBefore is the cursor shown when context-help mode began; SetContextHelpMode puts it back
// when the mode ends.
HCURSOR gHelpCursor = nullptr, gCursorBefore = nullptr;

int32_t CallWinHelpA(void* window, const char* file, uint32_t command, uintptr_t data) {
  return WinHelpA(static_cast<HWND>(window), file, command, data);
}
WinHelpCall gWinHelp = CallWinHelpA;

constexpr UINT kFrameCloseMenu = 0x405;

// F1 in a dialog shows the dialog's help; F1 in a menu the help of the highlighted item,
// once the menu has closed; Tab in a menu closes it.
LRESULT CALLBACK MessageFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  // The hook edits this message in place, so the dialog or menu loop goes on with the edited
  // message when 0 is returned; returning 1 drops the key.
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  HWND frame = static_cast<HWND>(FrameWindow);
  if (code >= 0 && msg != nullptr && msg->message == WM_KEYDOWN && frame != nullptr) {
    if (msg->wParam == VK_F1 && code == MSGF_DIALOGBOX) {
      int32_t context = 0;
      // A dialog without a help context leaves F1 unchanged and passes it to the next hook.
      if (GetDialogHelpContext(&context)) {
        PostMessageA(frame, kFrameHelpRequest, 0, LPARAM(context));
        msg->message = WM_CANCELMODE;
        return 0;
      }
    } else if (msg->wParam == VK_F1 && code == MSGF_MENU) {
      // Raised before the frame is asked, so that the command it posts finds the F1 state already
      // on.
      SetF1HelpState(1);
      if (PostCommandMessage != 0 && SendMessageA(frame, PostCommandMessage, 0, 0) != 0) {
        SetF1HelpState(0);  // nothing highlighted to show help for
        return 1;
      }
      // The menu closes; the command the frame posted itself then shows the help.
      msg->message = WM_CANCELMODE;
      return 0;
    } else if (msg->wParam == VK_TAB && code == MSGF_MENU) {
      PostMessageA(frame, kFrameCloseMenu, 0, 0);
      return 1;
    }
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// Which program menu (2 .. 27) a submenu handle is.
int16_t ProgramMenuOf(HMENU handle) {
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id)
    if (MenuTable[id] != nullptr && ML_GetMenuWindowsHandle(MenuTable[id]) == handle) return id;
  // 0 can stand for "not found" because the table's menu ids start above it.
  return 0;
}

std::string StatusTextOf(const char* text) {
  // These are Pascal strings: byte 0 is the length and the text starts at byte 1. Starting them at
  // zero leaves the undo text empty when there is no Edit menu.
  Str255 name = {0}, undo = {0};
  GetCurrentFileTitle(name);
  if (MenuTable[kEditMenuId] != nullptr) GetItem(MenuTable[kEditMenuId], 1, undo);
  MapText(name + 1, name[0], 0);
  MapText(undo + 1, undo[0], 0);
  return ExpandStatusText(text, std::string(reinterpret_cast<char*>(name + 1), name[0]),
                          std::string(reinterpret_cast<char*>(undo + 1), undo[0]));
}

bool StatusBarVisible() {
  return StatusBarWindow != nullptr && IsWindowVisible(static_cast<HWND>(StatusBarWindow));
}

}  // namespace

void SetWinHelpCall(WinHelpCall call) { gWinHelp = call ? call : CallWinHelpA; }

void InitHelp(void* helpCursor) {
  gHelpCursor = static_cast<HCURSOR>(helpCursor);
  // Installed once and for the calling thread only; a second call keeps the existing hook.
  if (gHook == nullptr) gHook = SetWindowsHookExA(WH_MSGFILTER, MessageFilterHook, nullptr, GetCurrentThreadId());
  HelpMode = 0;
  F1HelpState = 0;
  StatusTextSuppressed = 0;
  char program[MAX_PATH] = {0};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  const std::string path = HelpFilePathFor(program);
  // A path of up to 259 characters is copied with its terminator. A longer one fills all 260
  // bytes, and the next line turns the last byte into the terminator.
  std::memcpy(HelpFilePath, path.c_str(), path.size() < sizeof HelpFilePath ? path.size() + 1 : sizeof HelpFilePath);
  HelpFilePath[sizeof HelpFilePath - 1] = 0;
  ClearHelpContexts();
  // The dialog manager reads the stack through a hook: the toolkit links no shell code.
  SetWindowHelpContextSource(TopHelpContext);
}

void QuitHelp(void* window) {
  SetWindowHelpContextSource(nullptr);
  if (gHook != nullptr) UnhookWindowsHookEx(gHook);
  // Cleared so that a later InitHelp can install the hook again.
  gHook = nullptr;
  CallWinHelp(window, HELP_QUIT, 0);
}

void CallWinHelp(void* window, uint32_t command, uintptr_t data) { gWinHelp(window, HelpFilePath, command, data); }

void ShowHelpTopic(int16_t item) {
  switch (item) {
    case 1:
      CallWinHelp(FrameWindow, HELP_CONTENTS, 0);
      break;
    case 2:
      CallWinHelp(FrameWindow, HELP_PARTIALKEY, reinterpret_cast<uintptr_t>(""));
      break;
    case 3: {
      char key[64] = {0};
      ML_LoadString(ResourceInstance, kKeyboardShortcutsString, key, sizeof key);
      CallWinHelp(FrameWindow, HELP_KEY, reinterpret_cast<uintptr_t>(key));
      break;
    }
    case 4:
      if (!HelpMode) SetContextHelpMode(1);
      break;
    default:
      break;
  }
}

// The result tells whether the key changed or showed anything: Escape outside context-help mode
// and Shift+F1 inside it both return 0, because SetContextHelpMode reports only real changes.
Boolean HandleHelpKey(int16_t key, Boolean shift, void* window) {
  if (key == kF1Key) {
    if (shift) return SetContextHelpMode(1);
    CallWinHelp(window, HELP_CONTENTS, 0);
    return 1;
  }
  if (key == kEscapeKey) return SetContextHelpMode(0);
  return 0;
}

Boolean SetContextHelpMode(Boolean on) {
  // Besides reporting no change, this protects gCursorBefore: switching on twice would save the
  // help cursor as the one to restore.
  if ((HelpMode != 0) == (on != 0)) return 0;
  if (on) {
    gCursorBefore = SetCursor(gHelpCursor);
  } else {
    SetCursor(gCursorBefore);
  }
  HelpMode = on ? 1 : 0;
  if (FileRecord* window = InPlaceObjectWindow()) ZtOleDocContextSensitiveHelp(window, HelpMode);
  return 1;
}

void SetF1HelpState(uint8_t state) {
  F1HelpState = state;
  if (InPlaceObjectWindow() != nullptr) ZtOleFrameSetF1HelpState(state);
}

void ShowHelpContext(void* window, uint32_t id) { CallWinHelp(window, HELP_CONTEXT, id); }

uint32_t MenuItemHelpId(void* menu, int16_t item, Boolean isSubmenu, FileRecord* file) {
  HMENU handle = static_cast<HMENU>(menu);
  if (isSubmenu) {
    // For a submenu, item is a zero-based position in the parent menu, hence the item + 1 passed
    // on for a program menu.
    HMENU sub = GetSubMenu(handle, item);
    const int16_t owner = ProgramMenuOf(sub);
    if (owner != 0) return SubmenuHelpId(SubmenuOwner::kProgramMenu, owner, int16_t(item + 1));
    if (MenuTable[kWindowMenuId] != nullptr && sub == ML_GetMenuWindowsHandle(MenuTable[kWindowMenuId]))
      return SubmenuHelpId(SubmenuOwner::kWindowMenu, kWindowMenuId, 0);
    // Any submenu that matches neither a table menu nor the Window menu is taken for the Help
    // menu.
    return SubmenuHelpId(SubmenuOwner::kHelpMenu, kHelpMenuId, 0);
  }
  // Commands arrive as their command code: menu x 256 + item (fonts 0xB000 + item).
  const uint16_t code = uint16_t(item);
  // Code 0x0305 is menu 3, item 5; 0xB002 is font item 2, not menu 0xB0. The comparison needs the
  // unsigned code, since 0xB002 held in an int16_t is negative and would fail it.
  const int16_t menuId = code >= 0xB000 ? kFontMenuId : int16_t(code >> 8);
  const int16_t itemNo = code >= 0xB000 ? int16_t(code - 0xB000) : int16_t(code & 0xFF);
  // Without a file the query assumes browse mode and an unshared file. The range test guards the
  // MenuTable index, because code >> 8 can lie far outside the table; the item count is then 0.
  CommandHelpQuery q{menuId, itemNo, file ? file->mode : kBrowseMode, file != nullptr && file->shared != 0,
                     int16_t(menuId >= kFirstTableMenu && menuId <= kLastTableMenu && MenuTable[menuId]
                                 ? CountMItems(MenuTable[menuId])
                                 : 0),
                     true};
  return CommandHelpId(q);
}

void MenuHelpF1(void* menu, uint32_t flags, int16_t item, void*) {
  ShowHelpContext(FrameWindow, MenuItemHelpId(menu, item, (flags & MF_POPUP) != 0, CurrentFile));
}

void MenuSelectStatusText(void* menu, uint32_t flags, int16_t item, void*) {
  if (!StatusBarVisible()) return;
  if (flags == 0xFFFF && menu == nullptr) {
    LoadStatusBarText(0, 1);
    return;
  }
  // A separator keeps id 0, which makes LoadStatusBarText clear the status bar.
  uint32_t id = 0;
  if (!(flags & MF_SEPARATOR)) {
    const bool submenu = (flags & MF_POPUP) != 0;
    id = MenuItemHelpId(menu, item, submenu, CurrentFile);
    if (!submenu && (item >> 8) == kHelpMenuId) id = uint32_t(uint16_t(item));  // the status text keeps its code
  }
  // The check mark is tested first, so an item both checked and greyed uses state 3, not 2.
  const int16_t state = (flags & MF_CHECKED) ? 3 : (flags & (MF_DISABLED | MF_GRAYED)) ? 2 : 1;
  LoadStatusBarText(id, state);
}

Boolean LoadStatusBarText(uint32_t helpId, int16_t state) {
  if (helpId == 0) {
    SetStatusText(nullptr);
    return 0;
  }
  // Looks in the table for the given state, then falls back to table 1. State 3 tries 3 and then
  // 1; state 1 is tried once.
  for (int16_t s = state;; s = 1) {
    HRSRC found = ResourceInstance ? FindResourceA(static_cast<HMODULE>(ResourceInstance), MAKEINTRESOURCEA(s),
                                                   "STATBARTEXT")
                                   : nullptr;
    HGLOBAL loaded = found ? LoadResource(static_cast<HMODULE>(ResourceInstance), found) : nullptr;
    const uint8_t* p = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (p != nullptr) {
      const uint8_t* end = p + SizeofResource(static_cast<HMODULE>(ResourceInstance), found);
      // Each entry is a 4-byte id followed directly by its zero-terminated text, and id 0 ends the
      // table. An entry with the text "Cut" takes 4 + 3 + 1 = 8 bytes.
      while (p + 4 <= end) {
        uint32_t id;
        // Copied bytewise because the texts vary in length, so an id may start at an unaligned
        // address.
        std::memcpy(&id, p, 4);
        p += 4;
        if (id == 0) break;
        const uint8_t* text = p;
        while (p < end && *p) ++p;
        // The text ran to the end of the resource without a terminator, so it is not used.
        if (p >= end) break;
        if (id == helpId) {
          SetStatusText(reinterpret_cast<const char*>(text));
          // 1 means that the text was found, not that it is visible: SetStatusText may still hold
          // it back.
          return 1;
        }
        ++p;
      }
    }
    if (s == 1) break;
  }
  SetStatusText(nullptr);
  return 0;
}

void SetStatusText(const char* text) {
  // These conditions block clearing as well, so the earlier text stays in the bar while a dialog
  // is up or the text is suppressed.
  if (!StatusBarVisible() || StatusTextSuppressed || CurrentDialog != nullptr) return;
  const std::string shown = text ? StatusTextOf(text) : std::string();
  // Sent rather than posted, because the string behind the pointer is destroyed when this function
  // returns.
  SendMessageA(static_cast<HWND>(StatusBarWindow), SB_SETTEXTA, kStatusPartNormal,
               reinterpret_cast<LPARAM>(shown.c_str()));
}

void SuppressStatusText(Boolean suppress) { StatusTextSuppressed = suppress ? 1 : 0; }
