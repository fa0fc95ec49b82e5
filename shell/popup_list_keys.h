// Keys in the value-list pop-up: which end the pop-up, with what event, and what the field's
// window is told afterwards.
#pragma once

#include <cstdint>

#include "tb_events.h"
#include "tb_types.h"

enum class PopupKeyFollowUp {
  kNone,
  kNextField,  // a Tab is posted to the field's window
  kPassOn,     // the key is posted to the field's window again
};

struct PopupKeyResult {
  Boolean handled;  // false: the pop-up keeps the key to itself (default handling)
  Boolean dismiss;  // the pop-up ends without a choice
  EventRecord event;
  PopupKeyFollowUp followUp;
};

// virtualKey of a WM_KEYDOWN with its lParam; shift and control as held.
PopupKeyResult MapPopupListKey(int16_t virtualKey, int32_t lParam, Boolean shiftDown,
                               Boolean controlDown, uint32_t when);
