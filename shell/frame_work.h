// The parts of the frame window procedure that need no window: the 500 ms timer's work,
// the route of WM_COMMAND and the pending font and settings changes.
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
// WM_COMMAND: true when the default frame handling should follow.
Boolean FrameCommand(uint16_t commandId);
void ApplyPendingChanges();
void ClearPendingChanges();  // start-up
