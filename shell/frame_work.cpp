/*
 * Decides what the frame window does with commands, help requests, title-bar presses, clipboard
 * messages and settings changes, mostly by returning a route for the caller to carry out. The help
 * states meet in shared globals: RecordMenuSelection keeps the highlighted item, RouteHelpRequest
 * answers from it and may set IgnoreNextCommand, and a later FrameCommand or RouteSystemCommand
 * uses that flag up. HelpJustShown holds ordinary commands back until the next FrameTimerTick. The
 * same tick applies the bits gathered in PendingChanges, but only when no other window procedure
 * call is nested around it.
 */
#include "frame_work.h"

#include "app_globals.h"
#include "command_dispatch.h"
#include "document_tables.h"
#include "frame_queries.h"
#include "host_guest_protocol.h"
#include "intl_formats.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"

uint8_t PendingChanges = 0;
Boolean IgnoreNextCommand = 0;
Boolean HelpJustShown = 0;
// Wider than the 16-bit command ids it holds, so that -1 for the system menu cannot be mistaken
// for id 0xFFFF.
int32_t HighlightedMenuItem = kNoMenuItem;

WindowProcDepthGuard::WindowProcDepthGuard() { ++WindowProcDepth; }
WindowProcDepthGuard::~WindowProcDepthGuard() { --WindowProcDepth; }

void ClearPendingChanges() { PendingChanges = 0; }

void AdjustAllMenusPosted() {
  // The guests' wait has its own dialog up; the menus follow once it ends.
  if (WaitingForGuests) return;
  AdjustMenus(nullptr, 0);
}

ClipboardRoute RouteClipboardMessage(uint32_t message) {
  switch (message) {
    case 0x305:
      return ClipboardRoute::kRender;
    case 0x306:
      return ClipboardRoute::kRenderAll;
    case 0x307:
    case 0x308:
    case 0x30D:
      return ClipboardRoute::kScrapNotice;
    default:
      return ClipboardRoute::kNone;
  }
}

void FrameTimerTick() {
  if (StackSpace() > kNetworkPollStackNeed) NetworkPoll(0);
  // Cleared before the depth test, so that a nested tick also ends the hold; otherwise
  // FrameCommand would go on answering kNothing until an outermost tick came.
  HelpJustShown = 0;
  // Inside a nested loop of another frame or document message: nothing more.
  if (WindowProcDepth != 1) return;
  if (!ScriptEngine.running) FlushPendingInvalidRegions();
  ApplyPendingChanges();
  IdlePass();
}

namespace {
constexpr uint16_t kFlagsMenuClosed = 0xFFFF;
constexpr uint16_t kPopupFlag = 0x0010;    // MF_POPUP
constexpr uint16_t kSysMenuFlag = 0x2000;  // MF_SYSMENU
constexpr uint16_t kFontMenuItem = 11;
constexpr uint32_t kCommandMessage = 0x111, kSysCommandMessage = 0x112;
constexpr int16_t kHitSysMenu = 3, kHitMenu = 5;

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The first four letters of the section are these, in any case.
bool SectionIs(const char* section, const char* four) {
  // Only the section is raised to upper case, so the pattern must already be in capitals. Longer
  // names match too: "fonts" passes for "FONT".
  for (int i = 0; i < 4; ++i)
    if (Upper(section[i]) != four[i]) return false;  // stops at the end of a shorter name
  return true;
}
}  // namespace

// The menu bar (5) and the system-menu box (3) also count as client here, so pressing them in
// context-help mode does not end the mode.
Boolean IsClientHitCode(int16_t hitCode) {
  if (hitCode == 2 || hitCode == 4) return 0;
  return hitCode >= 8 && hitCode <= 17 ? 0 : 1;
}

Boolean IsOwnSystemCommand(uint16_t command) {
  switch (command & 0xFFF0) {  // Windows keeps the low four bits for itself
    case 0xF000:  // SC_SIZE
    case 0xF010:  // SC_MOVE
    case 0xF020:  // SC_MINIMIZE
    case 0xF030:  // SC_MAXIMIZE
    case 0xF060:  // SC_CLOSE
    case 0xF120:  // SC_RESTORE
      return 0;
    default:
      return 1;
  }
}

void RecordMenuSelection(const MenuSelection& s) {
  if (s.flags == kFlagsMenuClosed && !s.hasMenu) return;  // the menu closed: keep the item
  if (s.item == kFontMenuItem) return;
  // The order matters: a maximised document's system menu is itself a pop-up entry, so testing
  // kPopupFlag first would record nothing for it. Other pop-up entries record no item because
  // theirs is a position, not a command id.
  if (!s.hasMenu || s.popupTracked)
    HighlightedMenuItem = kNoMenuItem;
  else if (s.childSystemMenu)
    HighlightedMenuItem = kSystemMenuItem;
  else if (s.flags & kPopupFlag)
    HighlightedMenuItem = kNoMenuItem;
  else if (s.flags & kSysMenuFlag)
    HighlightedMenuItem = kSystemMenuItem;
  else
    HighlightedMenuItem = s.item;
}

CommandRoute FrameCommand(uint16_t commandId, const FrameHelpFacts& facts) {
  PostFrameMessage(kAfterCommandMessage);
  // Tested before the ignore flag, so a system command id passing through here does not use up the
  // flag.
  if (commandId >= kFirstSystemCommandId) return CommandRoute::kDefault;
  if (IgnoreNextCommand) {
    IgnoreNextCommand = 0;
    return CommandRoute::kIgnored;
  }
  if (facts.helpMode) return CommandRoute::kHelpForCommand;
  if (facts.f1State) {
    // The user pressed F1 on the item, not the command: while a script runs nothing more.
    if (facts.scriptRunning) return CommandRoute::kF1StateEnded;
    HelpJustShown = 1;
    return CommandRoute::kHelpForHighlighted;
  }
  if (ModelessDialog != nullptr || HelpJustShown) return CommandRoute::kNothing;
  if (commandId == kStatusAreaKeyCommand) {
    WindowRecord* front = FrontDocumentWindow();
    StatusAreaKey(front ? FileRecordOfWindow(front) : nullptr, 'M', 0x100);
    return CommandRoute::kHandled;
  }
  return HandleCommandId(commandId) ? CommandRoute::kHandled : CommandRoute::kUnhandled;
}

SystemCommandRoute RouteSystemCommand(uint16_t command, const FrameHelpFacts& facts) {
  if (IgnoreNextCommand) {
    IgnoreNextCommand = 0;
    return SystemCommandRoute::kIgnored;
  }
  if (facts.helpMode)
    return IsOwnSystemCommand(command) ? SystemCommandRoute::kDefault : SystemCommandRoute::kEndHelpMode;
  if (facts.f1State) return SystemCommandRoute::kF1StateEnded;
  return SystemCommandRoute::kDefault;
}

HelpRequestRoute RouteHelpRequest(uintptr_t wParam, Boolean scriptRunning) {
  if (HighlightedMenuItem == kNoMenuItem || HighlightedMenuItem == kSystemMenuItem)
    return HelpRequestRoute::kNothing;
  if (scriptRunning) {
    IgnoreNextCommand = 1;
    return HelpRequestRoute::kIgnoreCommand;
  }
  HelpJustShown = 1;
  return wParam == 0 ? HelpRequestRoute::kDialogContext : HelpRequestRoute::kMenuItem;
}

PostCommandAnswer AnswerPostCommandQuestion() {
  // A result of 0 means a command is to be posted and the hook may close the menu; 1 means nothing
  // was highlighted, and the hook drops the F1 state.
  if (HighlightedMenuItem == kSystemMenuItem) return {kSysCommandMessage, 0, 0};
  if (HighlightedMenuItem != kNoMenuItem) return {kCommandMessage, uintptr_t(uint16_t(HighlightedMenuItem)), 0};
  return {0, 0, 1};
}

FramePressRoute RouteFramePress(Boolean buttonDown, int16_t hitCode, Boolean helpMode,
                                Boolean modelessDialog) {
  if (buttonDown && helpMode && !IsClientHitCode(hitCode)) return FramePressRoute::kEndHelpMode;
  if (modelessDialog && (hitCode == kHitMenu || hitCode == kHitSysMenu)) return FramePressRoute::kIgnored;
  return FramePressRoute::kDefault;
}

FrameCursorRoute RouteFrameCursor(Boolean helpMode, Boolean scriptRunning) {
  if (helpMode) return FrameCursorRoute::kHelpCursor;
  if (scriptRunning) return FrameCursorRoute::kScriptCursor;
  return FrameCursorRoute::kDefault;
}

uint8_t WinIniChangeWork(const char* section) {
  // No section at all gives 1 + 2 + 4 = 7; an empty name gives 3, without the relayout; an
  // unrelated name gives 0.
  if (section == nullptr) return kReloadFontMenu | kReloadIntlSettings | kRelayoutWindows;
  if (*section == 0) return kReloadFontMenu | kReloadIntlSettings;
  uint8_t work = 0;
  if (SectionIs(section, "FONT")) work |= kReloadFontMenu;
  if (SectionIs(section, "INTL")) work |= kReloadIntlSettings;
  return work;
}

void ApplyPendingChanges() {
  const uint8_t changes = PendingChanges;
  if (!(changes & (kFontsChanged | kIntlSettingsChanged))) return;
  // The formats are reloaded before any window is invalidated, so the repaint already finds the
  // new ones.
  if (changes & kIntlSettingsChanged) ReloadSystemFormats();
  for (int16_t slot = 0; FileTable && slot < kDocumentSlots; ++slot) {
    FileRecord* file = &FileTable[slot];
    if (!file->window) continue;
    // A settings change alone (2) keeps the font tables, yet the window is still redrawn.
    if (changes & kFontsChanged) ReloadFileFontTable(file);
    InvalidateWholeWindow(file);
  }
  PendingChanges = 0;
}
