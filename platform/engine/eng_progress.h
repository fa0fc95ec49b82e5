// The program's progress table, kept from InitAssistsCallbacks, as the engine's long loops
// call it. The table belongs to the program for the whole run; a nil table (or a nil slot)
// means no call.
#pragma once

#include <stdint.h>

#include "eng_internal.h"

namespace eng {

// Eight slots in the program's order, slot 1 first. Records are the program's; the engine
// only hands them back.
struct ProgressTable {
  void (*beginSilent)(void** record, Boolean cancellable);
  void (*begin)(void** record, Boolean cancellable, int16_t dialogId, int32_t rangeStart,
                int32_t rangeEnd);
  void (*end)(void** record);
  Boolean (*idle)(void* record, int32_t value);  // false: the user stopped the work
  void (*setRange)(void* record, int32_t rangeStart, int32_t rangeEnd);
  void (*setItemText)(void* record, int16_t item, int16_t listId, int16_t index);
  void (*setParams)(void* record, const uint8_t* s0, const uint8_t* s1, const uint8_t* s2,
                    const uint8_t* s3);
  void* (*showNow)(void* record);
};

void KeepProgressTable(const void* table);

// Slot 4 from a loop over `s` that the user may not stop (the not-cancellable record): the
// pointer keeps turning and guests keep being served. While the slot runs, `s` is held:
// every call on it answers kEngBusy and no flush commits it half moved.
void WorkIdle(Store* s, int32_t value);

// The rebuild's progress, begun in the caller's record variable (nil: none asked for) with
// the Recover dialog; cancellable.
class RebuildProgress {
 public:
  explicit RebuildProgress(void** record) : record_(record) {}
  void Begin(int32_t rangeEnd);
  // Shows step `step` (1..3) of the Recover texts and puts the bar on 0 .. rangeEnd.
  void Step(int16_t step, int32_t rangeEnd);
  // False when the user stopped the rebuild.
  bool Idle(int32_t value);
  // Ends a progress begun here (the rebuild failed or was stopped).
  void End();

 private:
  void** record_;
  bool begun_ = false;
};

}  // namespace eng
