// The small rules of the script report's entries, apart from the stores: which option texts
// a step gets, in order, and how its parameter area is read.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct ScriptStep;

constexpr int kMostStepOptions = 8;

// The option paragraphs of a step as string list and item pairs, in the report's order; the
// count.
int StepOptionTexts(const ScriptStep* step, int16_t texts[kMostStepOptions][2]);
// A record selector prints its number only when it is "By Number...".
Boolean StepKeepsNumber(const ScriptStep* step);
// Steps whose file is part of their own listing, not their parameter.
Boolean StepNamesFileItself(uint8_t code);
// The 32-bit number after the selector byte of a parameter area, stored big-endian; 0 when
// the area is too short to hold it.
int32_t StepStoredNumber(const unsigned char* params);
