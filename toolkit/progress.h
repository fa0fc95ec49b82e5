// Progress of long operations and the user's Escape. The executable calls these
// directly and hands the same table to the storage engine (InitAssistsCallbacks), so
// engine loops report progress the same way. No dialog appears for work that ends
// within 240 ticks; a shown dialog redraws at most every 45 ticks.
#pragma once

#include <cstdint>

#include "dialogs.h"
#include "tb_ports.h"
#include "tb_types.h"

struct ProgressRecord {
  int16_t dialogId;  // 0: this operation shows no dialog
  uint8_t cancellable;
  uint8_t cancelled;  // set when the user stopped the operation
  DialogPtr dialog;   // nil until shown
  GrafPtr savedPort;
  int16_t valueTextItem;  // 0 = none
  int16_t barItem;        // 0 = none
  int16_t cancelItem;     // 0 = none
  int32_t rangeStart;
  int32_t rangeEnd;
  int32_t lastValue;
  int32_t tick;                                      // of BeginProgress, later of every value shown
  int16_t pendingItem, pendingListId, pendingIndex;  // item -1 = none
  Str63 params[4];
};

// Record values of silent operations.
#define kSilentCancellable (static_cast<ProgressRecord*>(nullptr))
#define kSilentNotCancellable (reinterpret_cast<ProgressRecord*>(-1))

typedef void (*BeginSilentProgressProc)(ProgressRecord** record, Boolean cancellable);
typedef void (*BeginProgressProc)(ProgressRecord** record, Boolean cancellable, int16_t dialogId,
                                  int32_t rangeStart, int32_t rangeEnd);
typedef void (*EndProgressProc)(ProgressRecord** record);
typedef Boolean (*ProgressIdleProc)(ProgressRecord* record, int32_t value);
typedef void (*SetProgressRangeProc)(ProgressRecord* record, int32_t rangeStart, int32_t rangeEnd);
typedef void (*SetProgressItemTextProc)(ProgressRecord* record, int16_t item, int16_t listId,
                                        int16_t index);
typedef void (*SetProgressParamsProc)(ProgressRecord* record, ConstStr255Param s0,
                                      ConstStr255Param s1, ConstStr255Param s2,
                                      ConstStr255Param s3);
typedef DialogPtr (*ShowProgressNowProc)(ProgressRecord* record);

// Slot 1 first.
struct ProgressOps {
  BeginSilentProgressProc beginSilent;
  BeginProgressProc begin;
  EndProgressProc end;
  ProgressIdleProc idle;
  SetProgressRangeProc setRange;
  SetProgressItemTextProc setItemText;
  SetProgressParamsProc setParams;
  ShowProgressNowProc showNow;
};

extern int16_t ProgressDepth;

void InitProgressOps(ProgressOps* table);

void BeginSilentProgress(ProgressRecord** record, Boolean cancellable);
// Without memory for the record: *record is nil and the work runs as a cancellable
// silent one.
void BeginProgress(ProgressRecord** record, Boolean cancellable, int16_t dialogId,
                   int32_t rangeStart, int32_t rangeEnd);
void EndProgress(ProgressRecord** record);
// False when the work is to stop.
Boolean ProgressIdle(ProgressRecord* record, int32_t value);
void SetProgressRange(ProgressRecord* record, int32_t rangeStart, int32_t rangeEnd);
void SetProgressItemText(ProgressRecord* record, int16_t item, int16_t listId, int16_t index);
void SetProgressParams(ProgressRecord* record, ConstStr255Param s0, ConstStr255Param s1,
                       ConstStr255Param s2, ConstStr255Param s3);
DialogPtr ShowProgressNow(ProgressRecord* record);

// Escape, once start-up has finished; always one network poll and one cursor tick.
Boolean UserAborted();

// Clears the module's state (the last idle and flush ticks).
void ResetProgressState();
