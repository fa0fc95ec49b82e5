// The idle pass of the frame's timer: each window's pending work, one round over the slots,
// then script steps or the quieter background work.
#include "document_showing.h"
#include "document_tables.h"
#include "document_windows.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "pending_services.h"
#include "pending_updates.h"
#include "record_layer_services.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "window_search.h"
#include "script_engine.h"

namespace {
constexpr uint16_t kPendingMaintenance = 0x0020;
constexpr uint16_t kPendingChangeQueue = 0x0040;
constexpr uint16_t kPendingScriptsChanged = 0x0008 | 0x0010;
constexpr uint16_t kPendingReloadLayout = 0x0200;
constexpr uint16_t kPendingTextRuler = 0x0800;

Boolean TakeBit(FileRecord* file, uint16_t bits) {
  if (!(file->pendingWork & bits)) return 0;
  file->pendingWork &= uint16_t(~bits);
  return 1;
}
}  // namespace

Boolean IdleSeen = 0;

void WindowIdleWork(FileRecord* file, Boolean isFront) {
  // 1.
  if (TakeBit(file, kPendingChangeQueue)) ProcessRecordChangeQueue(file);
  if (TakeBit(file, kPendingMaintenance)) RecordMaintenancePass(file);
  // The refresh clears the bits itself once it could do its work.
  if (file->pendingWork & kPendingScriptsChanged) RefreshFileScripts(file);
  // 2.
  if (!ScriptEngine.running) {
    if ((file->pendingWork & kPendingReloadLayout) && EditActivity == 0) {
      file->pendingWork &= uint16_t(~kPendingReloadLayout);
      ReloadCurrentLayout(file);
    }
    if (isFront && TakeBit(file, kPendingTextRuler)) UpdateTextRuler(file, TextRulerApplies(file));
  }
  // 3.
  if (TakeBit(file, kPendingRedrawCurrentRecord)) DrawRecordInView(file, 4, 3);
  // 4.
  if (file->pendingWork & kPendingCloseWhenNoScript) {
    if (!ScriptEngine.running && !ScriptEngine.paused) CloseWindowCommand(file);
  } else if (TakeBit(file, kPendingCloseNow)) {
    CloseWindowCommand(file);
  }
}

void IdlePass() {
  // 1., 2.
  WindowRecord* front = FrontNonFloatingWindow();
  const int16_t start = IdleWindowSlot;
  do {
    if (++IdleWindowSlot > kDocumentSlots) IdleWindowSlot = 1;
    WindowRecord* window = WindowTable ? &WindowTable[IdleWindowSlot - 1] : nullptr;
    if (window && window->kind != kWindowKindFree && FileTable) {
      FileRecord* file = &FileTable[IdleWindowSlot - 1];
      WindowIdleWork(file, window == front);
      NetworkPoll(0);
      if (ScriptEngine.running || KeyEventWaiting()) break;
    }
  } while (IdleWindowSlot != start);
  // 3.
  IdleSeen = 1;
  // 4.
  if (ScriptEngine.running) {
    ScriptIdlePass();  // steps for at most 60 ticks, a network poll after each
    return;
  }
  // 5.
  if (PaintDepth == 0) FlushPendingUpdate(nullptr);
  FieldIdle();
  DbIdleFlush();
  if (ScriptEngine.paused) {
    ScriptIdlePass();  // resumes it once its resume time has passed
  } else if (QuitPending) {
    CloseAllWindowsAndQuit();
  }
  // 6.
  if (!ScriptEngine.running && TabOrderDialogOpen()) {
    if (WindowRecord* window = FrontDocumentWindow()) TabOrderIdle(FileRecordOfWindow(window));
  }
}
