// What the user sees of a script: each step's line (its name and, in brackets, the options
// it has chosen), the indent of each row inside If and Loop blocks, and the check that
// every block is closed before the steps are stored.
#pragma once

#include <cstdint>

#include "list_control.h"
#include "tb_types.h"

struct StepPanel;

// The bracket part of a step line rewritten from the step record (a ScriptStep handle).
void ComposeStepLine(Str255 line, Handle step, StepPanel* panel);

// The indent level of each of count rows of step codes: If and Loop raise the level after
// themselves, End If and End Loop lower it before, Else is drawn one level out.
void StepIndentLevels(const int16_t* codes, int32_t count, int16_t* levels);
// The step list's row-indent callback over the rows of the list being drawn.
int16_t StepRowIndent(int32_t row);
void ResetStepIndentCache();

// The block check of a script. On success every If, Else, Loop and End Loop gets the row
// it jumps to in jumps (-1 for the others) and true is answered. On failure the row to
// select and the message (kInvalidStepMessage or kMissingEndMessage) come back.
constexpr int16_t kInvalidStepMessage = 10, kMissingEndMessage = 11;  // STR_ 49 items
Boolean CheckStepBlocks(const int16_t* codes, int32_t count, int32_t* jumps, int32_t* badRow,
                        int16_t* message);

// The text of an option as a step line quotes it: cut to max (max - 3 and "...") and put in
// double quote characters.
void QuoteOption(Str255 out, const unsigned char* text, int16_t max);
