// Settings in HALVARD.INI. Sections and keys are matched without regard to case; the
// first match wins; values are trimmed; the default is returned when missing.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

TB_BEGIN_C
// Copies at most size - 1 bytes and a zero; returns the length copied.
int32_t ML_GetHalvardProfileString(const char* section, const char* key, const char* defaultValue,
                                   char* buffer, int32_t size, void* module);
int32_t ML_GetHalvardProfileStringSize(const char* section, const char* key, void* module);
int16_t ML_GetHalvardProfileInt(const char* section, const char* key, int16_t defaultValue,
                                void* module);
Boolean ML_WriteHalvardProfileString(const char* section, const char* key, const char* value,
                                     void* module);
// Native build: the file the routines use (Windows: HALVARD.INI in the Windows folder).
void SetHalvardProfilePathForHost(const char* path);
TB_END_C
