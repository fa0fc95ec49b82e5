// Scroll bars whose range goes beyond a control's 16-bit values. The 32-bit value and
// maximum live in a block kept as the scroll bar's property "BigCtl"; the control holds
// them divided by the block's scale, so the control never passes 30000.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct BigCtlInfo {
  int32_t value;    // the 32-bit position, never above maximum
  int32_t maximum;  // the 32-bit range end, never below 0
  int32_t scale;    // 32-bit units per control unit, at least 1
};

constexpr int32_t kBigCtlControlRange = 30000;

// Registers the property's atom; start-up, before the first scroll bar.
void InitBigCtlAtom();
// False when no memory is left for the block or the control refuses the property (the
// control then has none).
Boolean AttachBigCtl(void* control);
void DetachBigCtl(void* control);

// Without the property: writes are ignored and reads give 0.
void SetBigCtlValue(void* control, int32_t value);  // above the maximum: the maximum
int32_t GetBigCtlValue(void* control);
void SetBigCtlMax(void* control, int32_t maximum);  // below 0: 0
int32_t GetBigCtlMax(void* control);
// The 32-bit value of a control position: at or above the control's maximum the full
// maximum, above its minimum position x scale, otherwise 0.
void BigCtlValueFromPos(void* control, int16_t position, int32_t* value);
