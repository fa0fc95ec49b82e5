// The button definition of Layout mode (dialog 5017): the step a button performs, picked
// from the step palette of the button context and given its options in the option panel.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kDefineButtonDialog = 5017;
constexpr int16_t kButtonValueMax = 5;  // bytes of a button's parameter value

// The step in and out: its code (0: none), options and parameter value (length-prefixed,
// at most 5 bytes). True for OK; the values come back with OK or Cancel alike.
Boolean RunButtonStepDialog(int16_t* code, uint32_t* options, unsigned char* value,
                            FileRecord* file);
