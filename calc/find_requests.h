// Find requests: checking and running the criteria typed into a request.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Criteria text for a field of fieldType, read in formats (a FileFormatBlock): 0, or the
// error of an invalid term: 500 date, 501 time, 502 number, 508 request.
int16_t CheckFindRequestText(uint8_t fieldType, const uint8_t* formats, ConstStr255Param text);
