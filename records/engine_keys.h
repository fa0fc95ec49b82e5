// Engine keys: length-prefixed strings of components (a length byte n, then n bytes),
// ordered by the engine as byte strings. Numbers inside keys are big-endian.
#pragma once

#include <cstdint>

#include "tb_types.h"

typedef unsigned char EngineKey[256];  // the Str255 form
typedef unsigned char KindKey[4];      // {2, 1, kind}, one spare byte
typedef unsigned char WordKey[4];      // {3, 2, high, low}
typedef unsigned char LongKey[6];      // {5, 4, four bytes}

void MakeKindKey(unsigned char* key, uint8_t kind);
void MakeLongKey(uint32_t value, unsigned char* key);
