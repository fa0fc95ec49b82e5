// Where the repetitions of a field object and the rows of a portal lie, in layout units (no
// zoom): equal bands downwards, or side by side for a negative count, the last band taking
// what the division leaves.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The frame of repetition (1-based) of shown ones inside bounds, and the step to the next.
void RepetitionFrameInLayout(const Rect* bounds, int16_t objectRepetitions, int16_t shown,
                             int16_t repetition, Rect* frame, Point* step);
// The frame less the pen width (at least 1) on every side and a 13-unit scroll bar.
void RowContentInLayout(const Rect* frame, int16_t penWidth, Boolean scrollBar, Rect* content);
