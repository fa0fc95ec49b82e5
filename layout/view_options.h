// The view options of a layout: the bits of its header's option word (view as list,
// view as table, the text ruler, ...), changed from the Select menu, the View As step, the
// Text Ruler command and a new file made from a foreign one.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kViewAsListOption = 9;
constexpr int16_t kViewAsTableOption = 14;
constexpr int16_t kTextRulerOption = 12;

// The bit of option (0 to 15) in the option word: the value, or with toggle the opposite
// of its state. Options 9 and 14 exclude each other: both bits are cleared first and
// option 14 sets the two together.
void ChangeLayoutViewOptionBit(uint16_t* flags, int16_t option, Boolean toggle, Boolean value);

// Sets, clears or toggles one option of the window's current layout, stores the header
// and brings the window up to date. In Layout mode only when the layout may be changed; a
// window holding the layout's edit lock only changes the bit (stored when it leaves the
// layout). Otherwise the field edit is ended first (not for the text ruler), the edit lock
// is asked for unless a script step is being performed, and the header is stored (with the
// layout when the lock was taken, else alone; never for a read-only file).
void SetLayoutViewOption(FileRecord* file, int16_t option, Boolean toggle, Boolean value);
