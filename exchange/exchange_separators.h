// The seven characters the text readers and writers share, from resource WPIO.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Positions 1..7 (index 0 unused): record separator, tab, return inside a value,
// repetition separator, comma, quote, merge field separator.
constexpr int kRecordSeparator = 1;
constexpr int kTabSeparator = 2;
constexpr int kValueReturn = 3;
constexpr int kRepetitionSeparator = 4;
constexpr int kCommaSeparator = 5;
constexpr int kQuoteCharacter = 6;
constexpr int kMergeSeparator = 7;

extern uint8_t ExchangeSeparators[8];

// Copies all seven from the resource library's WPIO resource (kept as they are when the
// resource is missing or shorter than seven bytes).
void LoadSeparators(void);
// LoadSeparators, then positions 1..3 forced to CR, TAB and VT whatever the resource says.
void ResetSeparators(void);
