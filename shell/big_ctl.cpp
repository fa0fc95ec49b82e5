/*
 * Gives a scroll bar 32-bit numbers by hanging a memory block on it as a window property and
 * handing the control itself only scaled-down ones. The atom is registered first, then a block is
 * attached to each control. The maximum goes in before the value, since a fresh block has maximum
 * 0 and would cut any positive value to 0.
 */
#include "big_ctl.h"

#include "tb_controls.h"
#include "tb_memory.h"

namespace {
uint16_t gBigCtlAtom = 0;

BigCtlInfo* Info(void* control) {
  if (!control || !gBigCtlAtom) return nullptr;
  Handle block = static_cast<Handle>(ML_GetWindowProp(control, gBigCtlAtom));
  return block ? reinterpret_cast<BigCtlInfo*>(*block) : nullptr;
}
}  // namespace

void InitBigCtlAtom() { gBigCtlAtom = ML_AddAtom("BigCtl"); }

Boolean AttachBigCtl(void* control) {
  if (!control || !gBigCtlAtom) return 0;
  Handle block = MemNewHandle(sizeof(BigCtlInfo), kMemZeroFill);
  if (!block) return 0;
  // The zero-filled block needs this before use, because SetBigCtlValue divides by the scale.
  reinterpret_cast<BigCtlInfo*>(*block)->scale = 1;
  if (!ML_SetWindowProp(control, gBigCtlAtom, block)) {
    // The block has no owner until the property holds it, so it is released here.
    MemDisposeHandle(block);
    return 0;
  }
  return 1;
}

void DetachBigCtl(void* control) {
  if (!control || !gBigCtlAtom) return;
  if (Handle block = static_cast<Handle>(ML_RemoveWindowProp(control, gBigCtlAtom)))
    MemDisposeHandle(block);
}

void SetBigCtlValue(void* control, int32_t value) {
  BigCtlInfo* info = Info(control);
  if (!info) return;
  info->value = value > info->maximum ? info->maximum : value;
  SetCtlValue(control, int16_t(info->value / info->scale));
}

int32_t GetBigCtlValue(void* control) {
  BigCtlInfo* info = Info(control);
  return info ? info->value : 0;
}

void SetBigCtlMax(void* control, int32_t maximum) {
  BigCtlInfo* info = Info(control);
  if (!info) return;
  info->maximum = maximum < 0 ? 0 : maximum;
  // The scale stays in 32 bits so that maximum / scale is below 30000 for every maximum.
  info->scale = info->maximum / kBigCtlControlRange + 1;
  // A maximum of 100001 gives scale 4 and a control maximum of 25000.
  SetCtlMax(control, int16_t(info->maximum / info->scale));
}

int32_t GetBigCtlMax(void* control) {
  BigCtlInfo* info = Info(control);
  return info ? info->maximum : 0;
}

void BigCtlValueFromPos(void* control, int16_t position, int32_t* value) {
  BigCtlInfo* info = Info(control);
  int32_t result = 0;
  if (info) {
    // Scaling drops the remainder: 25000 x 4 is only 100000 of 100001, so the end position returns
    // the stored maximum.
    if (position >= GetCtlMax(control)) {
      result = info->maximum;
    } else if (position > GetCtlMin(control)) {
      int64_t scaled = int64_t(position) * info->scale;
      result = scaled > info->maximum ? info->maximum : int32_t(scaled);
    }
  }
  if (value) *value = result;
}
