// Whether a printer takes PostScript: its GETTECHNOLOGY answer compared, and the escapes
// asked on each platform. The answer is read into one buffer of kTechnologyBufferSize bytes.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int kTechnologyBufferSize = 60;
constexpr int kTechnologyCompareLength = 10;  // "postscript"

// The first 10 characters of the answer (never past the buffer, stopping at its end) equal
// "postscript", ignoring case.
Boolean TechnologyIsPostScript(const char* answer, int32_t size);
