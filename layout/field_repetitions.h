// How many repetitions a field object shows, and the rectangle that shows them.
#pragma once

#include <cstdint>

struct FileRecord;
struct LayoutObject;

// Makes a field object show |repetitions| repetitions, side by side when repetitions is
// negative or the object already lays them out so, else downwards, at the frame of its
// first repetition. The count is kept within the field's defined repetitions (read from
// holder, the file the field belongs to; nil: not limited), within 1 for a summary field and
// within what fits in 8000 units. The rectangle grows or shrinks to show them.
void FitFieldRepetitions(LayoutObject* object, int16_t repetitions, FileRecord* holder);
