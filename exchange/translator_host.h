// The installed import translators, as the rest of the exchange code reads them. (Only
// what is used so far is declared here; the translator host provides them.)
#pragma once

#include <cstdint>

#include "tb_types.h"

// Number of installed translators, numbered from 0 in the order of "3.0 Data Filters".
int16_t TranslatorCount(void);
// Translator k's type code; 0 when k is out of range.
OSType TranslatorType(int16_t k);
// Translator k's record of the extension table: its four-byte type code, then one 7-byte
// entry per extension (length byte, at most 5 upper-case characters, a zero). Nil and size
// 0 when k is out of range.
const uint8_t* TranslatorExtensions(int16_t k, int32_t* size);
