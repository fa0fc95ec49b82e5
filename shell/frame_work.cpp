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

WindowProcDepthGuard::WindowProcDepthGuard() { ++WindowProcDepth; }
WindowProcDepthGuard::~WindowProcDepthGuard() { --WindowProcDepth; }

void ClearPendingChanges() { PendingChanges = 0; }

void FrameTimerTick() {
  if (StackSpace() > kNetworkPollStackNeed) NetworkPoll(0);
  HelpJustShown = 0;
  // Inside a nested loop of another frame or document message: nothing more.
  if (WindowProcDepth != 1) return;
  if (!ScriptEngine.running) FlushPendingInvalidRegions();
  ApplyPendingChanges();
  IdlePass();
}

Boolean FrameCommand(uint16_t commandId) {
  PostFrameMessage(kAfterCommandMessage);
  if (commandId >= kFirstSystemCommandId) return 1;
  if (IgnoreNextCommand) {
    IgnoreNextCommand = 0;
    return 0;
  }
  if (ModelessDialog != nullptr || HelpJustShown) return 0;
  if (commandId == kStatusAreaKeyCommand) {
    WindowRecord* front = FrontDocumentWindow();
    StatusAreaKey(front ? FileRecordOfWindow(front) : nullptr, 'M', 0x100);
    return 0;
  }
  return HandleCommandId(commandId) ? 0 : 1;
}

void ApplyPendingChanges() {
  const uint8_t changes = PendingChanges;
  if (!(changes & (kFontsChanged | kIntlSettingsChanged))) return;
  if (changes & kIntlSettingsChanged) ReloadSystemFormats();
  for (int16_t slot = 0; FileTable && slot < kDocumentSlots; ++slot) {
    FileRecord* file = &FileTable[slot];
    if (!file->window) continue;
    if (changes & kFontsChanged) ReloadFileFontTable(file);
    InvalidateWholeWindow(file);
  }
  PendingChanges = 0;
}
