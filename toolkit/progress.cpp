/*
 * Brackets long work between a begin call, which pushes a busy cursor and fills a record, and
 * EndProgress, which releases both. In between the work calls ProgressIdle repeatedly; an idle
 * that passes the throttle updates the display, opens the dialog once the wait is over, looks for
 * Escape or Cancel and polls the network. Texts, parameters and range set before the dialog exists
 * wait in the record until CreateDialog applies them. The idle and flush ticks belong to the
 * module, not to a record, so nested operations share one throttle.
 */
#include "progress.h"

#include <cstdio>
#include <cstring>

#include "engine_record_layer.h"
#include "cursor_stack.h"
#include "engine.h"
#include "host_guest_protocol.h"
#include "network_binding.h"
#include "port_stack.h"
#include "preferences.h"
#include "script_engine.h"
#include "startup.h"
#include "tb_desktop.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "text_utils.h"
#include "ticks.h"

int16_t ProgressDepth = 0;

namespace {

constexpr uint32_t kCheapTicks = 6;
constexpr uint32_t kRedrawTicks = 45;
constexpr uint32_t kDialogWaitTicks = 240;
constexpr uint16_t kProgressDialogFlags = 0x1803;
constexpr uint32_t kWmUser = 0x400;
// Messages one idle takes at most: a window whose paint is never validated, or a stream of
// posted messages, would otherwise keep the long operation from ever going on.
constexpr int kMaxMessagesPerIdle = 64;

uint32_t gLastIdle = 0;
uint32_t gLastFlush = 0;

bool IsSentinel(const ProgressRecord* r) {
  return r == kSilentCancellable || r == kSilentNotCancellable;
}

bool UserAbortOff() { return ScriptEngine.running && ScriptEngine.userAbortOff; }

// Unsigned subtraction stays right when the tick count wraps: now 5 and tick -5 give 10.
uint32_t Since(uint32_t now, int32_t tick) { return now - uint32_t(tick); }

// Cuts in a local copy, so the caller's string stays whole and the result fits the 63 characters
// of a Str63. A nil string counts as empty.
void CopyCut(ConstStr255Param s, Str63 out) {
  Str255 t;
  uint8_t n = s ? s[0] : 0;
  t[0] = n;
  if (n) std::memcpy(t + 1, s + 1, n);
  TruncateWithEllipsis(t, 63);
  std::memcpy(out, t, size_t(t[0]) + 1);
}

// Also works before the dialog exists, since both item numbers are still 0 then: it only stamps
// the record and may flush. The new tick restarts the redraw interval, or the wait for a dialog
// not yet shown.
void ShowValue(ProgressRecord* r, int32_t value) {
  if (r->barItem) SetProgressItemValue(r->dialog, r->barItem, value);
  if (r->valueTextItem) {
    Str255 text;
    text[0] = 0;
    // An operation without a range (0 to 0) shows no number while its value is 0.
    if (!(r->rangeStart == 0 && r->rangeEnd == 0 && value == 0)) {
      char b[16];
      int n = std::snprintf(b, sizeof b, "%ld", long(value));
      text[0] = uint8_t(n);
      std::memcpy(text + 1, b, size_t(n));
    }
    SetDialogItemText(r->dialog, r->valueTextItem, text);
  }
  uint32_t now = ToolkitTicks();
  r->tick = int32_t(now);
  r->lastValue = value;
  // The engine may write while the user waits anyway.
  if (FlushIntervalTicks == 0) {
    LocalIdleFlush();
  } else if (now - gLastFlush > uint32_t(FlushIntervalTicks)) {
    DbFlushBuffers();
    gLastFlush = now;
  }
}

void CreateDialog(ProgressRecord* r) {
  r->savedPort = CurrentPort;
  DialogPtr d = GetNewDialog(r->dialogId, kProgressDialogFlags);
  if (!d) {
    // With the id at 0, UpdateWithValue returns at once and ShowProgressNow answers nil.
    r->dialogId = 0;  // no second attempt
    return;
  }
  r->dialog = d;
  ParamText(r->params[0], r->params[1], r->params[2], r->params[3]);
  // Roles go by kind, not by number: among items 2 to 4 the first user item becomes the bar, the
  // first button Cancel, and the first static text that is empty the value text. A text with
  // wording of its own is left alone.
  for (int16_t item = 2; item <= 4; ++item) {
    int16_t kind = GetDialogItemKind(d, item);
    if (kind == kNoSuchItem) continue;
    kind = int16_t(kind & 0x7F);
    if (kind == kUserItem && !r->barItem) {
      r->barItem = item;
      InstallProgressItem(d, item, r->rangeStart, r->rangeEnd);
    } else if (kind == kButtonItem && !r->cancelItem) {
      r->cancelItem = item;
      if (UserAbortOff()) HideDialogItemAway(d, item);
    } else if (kind == kStaticTextItem && !r->valueTextItem) {
      Str255 text;
      GetDialogItemText(d, item, text);
      if (text[0] == 0) r->valueTextItem = item;
    }
  }
  SetDialogDefaultItems(0, r->cancelItem);
  // Applies the one text that SetProgressItemText kept while there was no dialog, then marks the
  // slot empty.
  if (r->pendingItem != -1) {
    Str255 text;
    GetIndString(text, r->pendingListId, r->pendingIndex);
    SetDialogItemText(d, r->pendingItem, text);
    r->pendingItem = -1;
  }
  // The value goes in before ShowDialog, so the dialog first appears with its current state.
  ShowValue(r, r->lastValue);
  ShowDialog(d);
  UpdateDialogNow(d);
}

void TryCreateDialog(ProgressRecord* r) {
  // An inactive application gets no dialog (0x800); keep the id and try at a later
  // idle, so that the user still gets the dialog and its Cancel.
  if (!ApplicationActive()) return;
  CreateDialog(r);
}

// Shows the value, holds it back or tries to open the dialog, depending on the ticks since the
// last stamp. For a stamp of 1000, a value at 1045 is held back and one at 1046 is shown; a hidden
// dialog is first tried at 1241.
void UpdateWithValue(ProgressRecord* r, int32_t value) {
  if (r->dialogId == 0) return;
  uint32_t now = ToolkitTicks();
  if (r->dialog) {
    if (Since(now, r->tick) <= kRedrawTicks) {
      // Without a range the bar moves at every idle that gets here, but the tick is not stamped,
      // so the number keeps its slower pace.
      if (r->rangeStart == r->rangeEnd) {
        if (r->barItem) SetProgressItemValue(r->dialog, r->barItem, value);
      } else if (value == r->rangeEnd) {
        ShowValue(r, value);
      }
      return;
    }
    ShowValue(r, value);
    return;
  }
  if (Since(now, r->tick) > kDialogWaitTicks) {
    // Kept for CreateDialog, which shows lastValue as its first value.
    r->lastValue = value;
    TryCreateDialog(r);
  }
}

bool TestAbort(bool cancellable, ProgressRecord* r) {
  bool aborted = cancellable && UserAborted();
  if (!aborted && !IsSentinel(r)) {
    // With a dialog, at least one step runs, then more while messages wait, up to the limit or
    // until Cancel is hit. Without one, only the network message range is taken, and other
    // messages stay in the queue.
    if (r->dialog) {
      int taken = 0;
      do {
        int16_t hit = 0;
        if (ModalDialogStep(r->dialog, nullptr, &hit) && cancellable && r->cancelItem &&
            hit == r->cancelItem)
          aborted = true;
      } while (!aborted && ++taken < kMaxMessagesPerIdle && ML_MessagePending());
    } else {
      uint32_t message, wParam;
      int32_t lParam;
      while (ML_TakeQueuedMessage(kWmUser + 25, kWmUser + 50, &message, &wParam, &lParam))
        NS_NetworkMsg(message, wParam, lParam);
    }
  }
  NetworkPoll(0);
  AnimateCursor();
  return aborted;
}

}  // namespace

void ResetProgressState() {
  // Zero ticks let the next idle and the next timed flush through as soon as the tick count
  // exceeds their intervals.
  gLastIdle = 0;
  gLastFlush = 0;
  ProgressDepth = 0;
}

void InitProgressOps(ProgressOps* table) {
  table->beginSilent = BeginSilentProgress;
  table->begin = BeginProgress;
  table->end = EndProgress;
  table->idle = ProgressIdle;
  table->setRange = SetProgressRange;
  table->setItemText = SetProgressItemText;
  table->setParams = SetProgressParams;
  table->showNow = ShowProgressNow;
}

Boolean UserAborted() {
  // Before start-up has finished the Escape key is not even taken from the queue.
  bool aborted = StartupFinished && ML_TakeEscapeKey();
  NetworkPoll(0);
  AnimateCursor();
  return aborted;
}

void BeginSilentProgress(ProgressRecord** record, Boolean cancellable) {
  PushCursor(cancellable ? kAbortableBusyCursor : kWaitCursor);
  *record = cancellable ? kSilentCancellable : kSilentNotCancellable;
  ++ProgressDepth;
}

void BeginProgress(ProgressRecord** record, Boolean cancellable, int16_t dialogId,
                   int32_t rangeStart, int32_t rangeEnd) {
  // Cleared before the silent begin, so that the cursor and the record agree that the user cannot
  // stop the work.
  if (UserAbortOff()) cancellable = 0;
  BeginSilentProgress(record, cancellable);
  auto* r = reinterpret_cast<ProgressRecord*>(NewPtrClear(sizeof(ProgressRecord)));
  *record = r;  // nil: a cancellable silent operation
  if (!r) return;
  r->dialogId = dialogId;
  r->cancellable = cancellable ? 1 : 0;
  r->rangeStart = rangeStart;
  r->rangeEnd = rangeEnd;
  r->lastValue = rangeStart;
  r->tick = int32_t(ToolkitTicks());
  r->pendingItem = -1;
  // The parameter texts are captured now because the dialog may open much later, when others could
  // be in force.
  Str255 p[4];
  GetParamTexts(p[0], p[1], p[2], p[3]);
  for (int i = 0; i < 4; ++i) CopyCut(p[i], r->params[i]);
}

// Call it once for each begin, silent ones included: it always lowers the depth and pops a cursor.
// A shown dialog is first brought to its end value. Sentinel records own no memory and are left as
// they are.
void EndProgress(ProgressRecord** record) {
  ProgressRecord* r = *record;
  if (!IsSentinel(r)) {
    if (r->dialog) {
      ShowValue(r, r->rangeEnd);
      DisposeDialog(&r->dialog);
      SetCurrentPort(r->savedPort);
    }
    DisposePtr(reinterpret_cast<Ptr>(r));
    *record = nullptr;
  }
  --ProgressDepth;
  PopCursor();
}

// Returns 1 at once within 6 ticks of the last full idle: after one that ended at 500, a call at
// 506 is skipped and its value dropped, while 507 does the work. A stop is not remembered for
// later calls, so the caller must act on the first 0 or read cancelled.
Boolean ProgressIdle(ProgressRecord* record, int32_t value) {
  uint32_t now = ToolkitTicks();
  if (now - gLastIdle <= kCheapTicks) return 1;
  bool cancellable;
  if (IsSentinel(record)) {
    cancellable = record == kSilentCancellable;
  } else {
    cancellable = record->cancellable != 0;
    UpdateWithValue(record, value);
  }
  bool aborted = TestAbort(cancellable, record);
  if (aborted) {
    SetCursorKind(kWaitCursor);
    if (!IsSentinel(record)) record->cancelled = 1;
  }
  // Read again, so that time spent handling messages does not count towards the interval.
  gLastIdle = ToolkitTicks();
  return aborted ? 0 : 1;
}

void SetProgressRange(ProgressRecord* record, int32_t rangeStart, int32_t rangeEnd) {
  if (record == kSilentCancellable) return;
  if (record == kSilentNotCancellable) return;
  // The old range is shown complete before the new one replaces it. Both ShowValue calls stamp the
  // tick, so a hidden dialog waits its 240 ticks anew from here.
  ShowValue(record, record->rangeEnd);
  record->rangeStart = rangeStart;
  record->rangeEnd = rangeEnd;
  if (record->dialog && record->barItem) {
    SetProgressItemRange(record->dialog, record->barItem, rangeStart, rangeEnd);
    SetProgressItemValue(record->dialog, record->barItem, rangeStart);
  }
  ShowValue(record, rangeStart);
}

// Before the dialog opens there is room for one text only: a second call replaces the first, even
// for another item.
void SetProgressItemText(ProgressRecord* record, int16_t item, int16_t listId, int16_t index) {
  if (IsSentinel(record)) return;
  if (record->dialog) {
    Str255 text;
    GetIndString(text, listId, index);
    SetDialogItemText(record->dialog, item, text);
    return;
  }
  record->pendingItem = item;
  record->pendingListId = listId;
  record->pendingIndex = index;
}

void SetProgressParams(ProgressRecord* record, ConstStr255Param s0, ConstStr255Param s1,
                       ConstStr255Param s2, ConstStr255Param s3) {
  if (IsSentinel(record)) return;
  if (record->dialog) {
    ParamTextRedraw(s0, s1, s2, s3);
    return;
  }
  // Parameters kept for later are cut to 63 characters; those for an open dialog are passed on
  // uncut.
  CopyCut(s0, record->params[0]);
  CopyCut(s1, record->params[1]);
  CopyCut(s2, record->params[2]);
  CopyCut(s3, record->params[3]);
}

// Skips both the 240-tick wait and the check for an active application. The result is nil for
// silent records, for dialog id 0 and when creation fails.
DialogPtr ShowProgressNow(ProgressRecord* record) {
  if (IsSentinel(record)) return nullptr;
  if (!record->dialog && record->dialogId != 0) CreateDialog(record);
  return record->dialog;
}
