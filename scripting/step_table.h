// The step table of the resource library: VRB_ 60 gives each step code 1..110 its menu
// command and the options it offers (8 bytes a code, little-endian); VRBX 60 gives each
// row of the step palette (the items of STR_ 60) the step code it shows, 0 for a header.
// Both are read when asked for and released at once.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct StepTableEntry {
  int16_t menuId;  // 0: the engine performs the step itself
  int16_t item;
  uint32_t offered;  // option bits the step offers
};
static_assert(sizeof(StepTableEntry) == 8, "a VRB_ entry is 8 bytes");

constexpr int16_t kStepTableId = 60;       // VRB_, VRBX and the STR_ list of step names
constexpr int16_t kStepTableSize = 880;    // 110 entries
constexpr int16_t kStepPaletteRows = 113;  // bytes of VRBX
constexpr int16_t kScriptTextsList = 16;   // STR_ 16: texts of the script engine
constexpr int16_t kUnknownStepItem = 17;   // "<unknown>"

// The entry of a code, its item in the dispatcher's numbering; all zero for a code outside
// 1..110 or a table that cannot be read.
void GetStepTableEntry(StepTableEntry* entry, int16_t code);
// One offered bit (0..31) of a code; false outside 1..110.
Boolean StepOffersOption(int16_t code, int16_t bit);
// The display name of a code: the STR_ 60 item of the last palette row showing it, within
// both the rows of STR_ 60 and the 113 bytes of VRBX; "<unknown>" for a code no row shows.
void StepName(Str255 name, int16_t code);
