// The parts of the frame window procedure that need no window: the 500 ms timer's work,
// the routes of commands, system commands, help requests and presses on the frame in the
// help states, the menu item kept for F1, and the pending font and settings changes.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint32_t kAdjustAllMenusMessage = 0x403;
constexpr uint32_t kAfterCommandMessage = 0x404;  // posted before every command
constexpr uint32_t kApplyPendingChangesMessage = 0x5F5;
constexpr uint16_t kFirstSystemCommandId = 0xF000;
constexpr uint16_t kStatusAreaKeyCommand = 0x911;  // keyboard commands, item 17
constexpr uint16_t kNetworkPollStackNeed = 0x1000;

// Pending changes, applied at the next timer tick: fonts (1), international settings (2).
constexpr uint8_t kFontsChanged = 1;
constexpr uint8_t kIntlSettingsChanged = 2;
extern uint8_t PendingChanges;

// Set while handling a command must be skipped (help was shown for it instead).
extern Boolean IgnoreNextCommand;
extern Boolean HelpJustShown;

// The menu item last highlighted, for F1 help: an item's command id, or one of these.
constexpr int32_t kNoMenuItem = 0;
constexpr int32_t kSystemMenuItem = -1;
extern int32_t HighlightedMenuItem;

// The help states a route depends on.
struct FrameHelpFacts {
  Boolean helpMode;  // context-help mode
  Boolean f1State;   // F1 was pressed in an open menu
  Boolean scriptRunning;
};

// Hit-test codes (HT...) the frame tells apart: false for the caption (2), the size box
// (4) and the minimise, maximise and border codes (8 to 17).
Boolean IsClientHitCode(int16_t hitCode);
// False for the sizing and window commands the frame's title bar offers (size, move,
// minimise, maximise, close, restore).
Boolean IsOwnSystemCommand(uint16_t command);

// WM_MENUSELECT as the frame records it for F1 help.
struct MenuSelection {
  uint16_t item;       // LOWORD(wParam): a command id, or a position for a pop-up entry
  uint16_t flags;      // HIWORD(wParam)
  Boolean hasMenu;     // lParam not nil
  Boolean popupTracked;  // one of the program's pop-up menus is being tracked
  // The entry is the first pop-up of the frame's bar while a document window is
  // maximised: that window's system menu.
  Boolean childSystemMenu;
};
void RecordMenuSelection(const MenuSelection& selection);

// What the frame does with a WM_COMMAND.
enum class CommandRoute : uint8_t {
  kDefault,             // system commands: default frame handling
  kIgnored,             // the ignore flag was set (now cleared)
  kHelpForCommand,      // context-help mode: help for this command, the mode ends
  kHelpForHighlighted,  // F1 state: the state ends, help for the highlighted item
  kF1StateEnded,        // F1 state while a script runs: the state ends, nothing runs
  kNothing,             // a modeless dialog is up or help was just shown
  kHandled,             // run here (dispatched or the status-area key)
  kUnhandled,           // the dispatcher did not take it: default frame handling
};
// Posts 0x404 first; clears the ignore flag it obeys, sets the help-shown flag for the
// F1 state's help; runs the command itself when no help state claims it.
CommandRoute FrameCommand(uint16_t commandId, const FrameHelpFacts& facts);

enum class SystemCommandRoute : uint8_t {
  kIgnored,       // the ignore flag was set (now cleared)
  kEndHelpMode,   // a title-bar command in context-help mode only ends the mode
  kF1StateEnded,  // the F1 state ends, nothing else
  kDefault,
};
SystemCommandRoute RouteSystemCommand(uint16_t command, const FrameHelpFacts& facts);

// The help request 0x401 the message-filter hook posts.
enum class HelpRequestRoute : uint8_t {
  kNothing,        // no menu item was highlighted
  kIgnoreCommand,  // a script runs: only the ignore flag is set
  kDialogContext,  // wParam 0: the dialog's help context in lParam
  kMenuItem,       // help for the highlighted item
};
// Sets the ignore or help-shown flag as the route requires.
HelpRequestRoute RouteHelpRequest(uintptr_t wParam, Boolean scriptRunning);

// The "OM_POST_WM_COMMAND" question from the hook: what the frame posts itself and its
// answer; a non-zero answer accepts (the hook then ends the F1 state and swallows F1).
struct PostCommandAnswer {
  uint32_t post;     // 0, WM_COMMAND (0x111) or WM_SYSCOMMAND (0x112)
  uintptr_t wParam;  // the highlighted command
  intptr_t result;
};
PostCommandAnswer AnswerPostCommandQuestion();

// A press on the frame outside its client area (WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK).
enum class FramePressRoute : uint8_t {
  kEndHelpMode,  // on the title bar or a border in context-help mode: only the mode ends
  kIgnored,      // the menu bar or the system-menu box while a modeless dialog is up
  kDefault,      // the value-list pop-up ends, then default handling
};
FramePressRoute RouteFramePress(Boolean buttonDown, int16_t hitCode, Boolean helpMode,
                                Boolean modelessDialog);

enum class FrameCursorRoute : uint8_t {
  kHelpCursor,    // context-help mode
  kScriptCursor,  // a script runs: the cursor fixed, animated over the MDI client
  kDefault,
};
FrameCursorRoute RouteFrameCursor(Boolean helpMode, Boolean scriptRunning);

// What a WM_WININICHANGE for a section (nil or empty: any) asks for.
constexpr uint8_t kReloadFontMenu = 1;
constexpr uint8_t kReloadIntlSettings = 2;
constexpr uint8_t kRelayoutWindows = 4;  // no section named at all
uint8_t WinIniChangeWork(const char* section);

// Raises WindowProcDepth for one call of a frame or document procedure and lowers it on
// every way out.
class WindowProcDepthGuard {
 public:
  WindowProcDepthGuard();
  ~WindowProcDepthGuard();
  WindowProcDepthGuard(const WindowProcDepthGuard&) = delete;
  WindowProcDepthGuard& operator=(const WindowProcDepthGuard&) = delete;
};

// WM_TIMER: polls the network when the stack allows; the idle work only when no other
// frame or document message is being handled.
void FrameTimerTick();
void ApplyPendingChanges();
void ClearPendingChanges();  // start-up

// 0x403 (a document window changed size): every menu adjusted, except while the program
// waits for the guests of a shared file to close.
void AdjustAllMenusPosted();

// The clipboard's messages to the frame and where they go in the toolbox layer's scrap.
enum class ClipboardRoute : uint8_t {
  kNone,        // not a clipboard message
  kRender,      // WM_RENDERFORMAT: the one format (wParam) rendered, under the busy cursor
  kRenderAll,   // WM_RENDERALLFORMATS: every format, under the busy cursor
  kScrapNotice, // the clipboard emptied (0x307), its contents drawn (0x308), the viewer
                // chain changed (0x30D): the scrap's own bookkeeping
};
ClipboardRoute RouteClipboardMessage(uint32_t message);
