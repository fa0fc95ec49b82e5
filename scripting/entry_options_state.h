// What the Entry Options dialog keeps between its uses while the program runs, and what its
// neighbours read of the field it is editing.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The tab shown last: 0 auto-enter, 1 validation.
extern int16_t EntryOptionsLastTab;
// Whether the working copy asks for unique or existing values (the storage options read it).
extern Boolean EntryOptionsAsksUnique;
// The repetitions being edited (the lookup dialog compares its source field with them).
extern int16_t EntryOptionsRepetitions;
