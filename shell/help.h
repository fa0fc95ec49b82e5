// Online help through WinHelp, context-help mode, and menu help in the frame's status bar.
#pragma once

#include <cstdint>

#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

// HelpFilePath: the help file beside the program ("?" when its folder is too long).
extern char HelpFilePath[260];
extern Boolean HelpMode;
extern uint8_t F1HelpState;
extern Boolean StatusTextSuppressed;

// How WinHelp is called (tests record the calls instead).
typedef int32_t (*WinHelpCall)(void* window, const char* file, uint32_t command, uintptr_t data);
void SetWinHelpCall(WinHelpCall call);

// Start-up: the message-filter hook for F1 in dialogs and menus, the states cleared, the
// path built, the stack emptied. Shutdown: the hook removed, HELP_QUIT sent.
void InitHelp(void* helpCursor);
void QuitHelp(void* window);
void CallWinHelp(void* window, uint32_t command, uintptr_t data);
// Help menu items 1 contents, 2 search, 3 "Keyboard shortcuts", 4 context-help mode.
void ShowHelpTopic(int16_t item);
// F1 (Shift: context-help mode) and Escape (leaves the mode); true when handled.
Boolean HandleHelpKey(int16_t key, Boolean shift, void* window);
// Enters or leaves context-help mode; true when it changed.
Boolean SetContextHelpMode(Boolean on);
void SetF1HelpState(uint8_t state);
void ShowHelpContext(void* window, uint32_t id);
// The help id of a menu item (a submenu title when isSubmenu); the file gives mode and
// sharing.
// A click (window coordinates) while context-help mode is on: the mode ends; on the front
// document window the help of the element clicked is shown.
struct WindowRecord;
void DocumentHelpClick(Point point, WindowRecord* window);
uint32_t MenuItemHelpId(void* menu, int16_t item, Boolean isSubmenu, FileRecord* file);
void MenuHelpF1(void* menu, uint32_t flags, int16_t item, void* window);
// WM_MENUSELECT of the frame: the item's status text.
void MenuSelectStatusText(void* menu, uint32_t flags, int16_t item, void* window);
// The STATBARTEXT entry of helpId for the state (1 enabled, 2 disabled, 3 checked, then
// 1); id 0 or none found clears the text. True when a text was found.
Boolean LoadStatusBarText(uint32_t helpId, int16_t state);
void SetStatusText(const char* text);
void SuppressStatusText(Boolean suppress);
