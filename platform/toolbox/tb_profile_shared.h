// Values of HALVARD.INI that several running copies of the program write and one of
// them consumes (the documents handed over to the first copy). Both routines hold one
// named lock, shared by every process, for the whole read-modify-write, so no append
// is lost between a read and the clearing that follows it.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

// Longest value the two routines handle, terminating zero included.
constexpr int32_t kSharedProfileValueMax = 32768;

TB_BEGIN_C
// Appends text to the value, a blank between the old value and the text (no blank when
// the value was empty). False, with the value unchanged, when the lock cannot be had,
// the result would not fit in kSharedProfileValueMax, or the file cannot be written.
Boolean ML_AppendHalvardProfileString(const char* section, const char* key, const char* text,
                                      void* module);
// Copies the value into buffer (at most size - 1 bytes and a zero) and empties it, in one
// step under the lock. Returns the length copied; 0 when the value is missing or empty,
// or when the lock cannot be had (the value then stays). A value longer than the buffer
// is left in place and 0 returned, so nothing is lost.
int32_t ML_GetHalvardProfileStringClear(const char* section, const char* key, char* buffer,
                                        int32_t size, void* module);
TB_END_C
