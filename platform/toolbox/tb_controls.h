// Controls and window properties. A control is a Windows scroll bar control (its window
// handle); in the native build any distinct pointer names a control whose value, minimum
// and maximum are kept in a table, so routines over controls are tested there.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// The control's value is kept within its minimum and maximum by the system; a nil
// control reads 0 and ignores writes.
void SetCtlValue(void* control, int16_t value);
void SetCtlMax(void* control, int16_t maximum);
void SetCtlMin(void* control, int16_t minimum);
int16_t GetCtlValue(void* control);
int16_t GetCtlMax(void* control);
int16_t GetCtlMin(void* control);

// A global atom for a property name; 0 when the system has none left.
uint16_t ML_AddAtom(const char* name);
// Properties of a window under an atom. ML_SetWindowProp is false when the window or the
// system refuses; ML_RemoveWindowProp returns what was kept (nil when nothing was).
Boolean ML_SetWindowProp(void* window, uint16_t atom, void* data);
void* ML_GetWindowProp(void* window, uint16_t atom);
void* ML_RemoveWindowProp(void* window, uint16_t atom);
TB_END_C
