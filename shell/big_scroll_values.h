// Scroll bars with 32-bit values: the value, the maximum and the scale kept beside the
// control (its 16-bit range holds value / scale). Controls are window handles.
#pragma once

#include <cstdint>

#include "tb_types.h"

// False when the value block cannot be had or attached.
Boolean AttachBigCtl(void* control);
void DetachBigCtl(void* control);
void SetBigCtlValue(void* control, int32_t value);  // at most the maximum
int32_t GetBigCtlValue(void* control);              // 0 without a block
void SetBigCtlMax(void* control, int32_t maximum);
int32_t GetBigCtlMax(void* control);
void BigCtlValueFromPos(void* control, int32_t position, int32_t* value);
