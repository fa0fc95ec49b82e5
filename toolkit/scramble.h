// A reversible byte scramble for passwords that are stored or sent. It hides nothing
// from anyone who has the program: what it scrambles must be treated as plaintext
// (never logged, never put into error texts). The format is fixed by stored files and
// peers: output byte i = previous output byte (the seed before the first) XOR input
// byte i XOR the low byte of (key >> (i mod 32)), i counted from 1.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kScrambleSeed = 0x5A;

void ScrambleString(ConstStr255Param text, Str255 out, uint32_t key);
void UnscrambleString(ConstStr255Param text, Str255 out, uint32_t key);
