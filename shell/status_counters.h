// What the status area writes for a mode, and what a Symbols choice pastes, without a
// window: the counter lines as string-list items and numbers, and the symbol of an item.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int16_t kStatusLabelList = 4;    // "Records:", "Requests:", "Found:" ... "Pages:"
constexpr int16_t kSymbolsList = 300;      // "<\tless than" ... the Symbols menu's items
constexpr int16_t kSymbolsMenuId = 10400;
constexpr int16_t kSymbolCount = 12;
constexpr int16_t kNoEditedFieldError = 3850;
constexpr int16_t kPasteRefusedError = 201;

// One line of the counters: a label (item of string list 4) at the left, or a number
// right-aligned; line k lies k lines below the counters' base.
struct CounterLine {
  int16_t line;
  int16_t labelItem;  // 0 for a number
  int32_t number;     // -1 for "?" (pages not yet counted)
};
constexpr int kMaxCounterLines = 5;

struct CounterInput {
  uint8_t mode;
  int32_t recordCount, foundCount;  // Browse
  Boolean foundSubset;              // the found set is smaller than the file
  uint8_t sortState;                // kUnsorted, kSorted, kSemiSorted
  int32_t requestCount;             // Find
  int16_t layoutCount;              // Layout
  int32_t pageCount;                // Preview; -1 while not paginated
};

// The counter lines of the mode, in drawing order; returns how many.
int CounterLinesFor(const CounterInput& in, CounterLine out[kMaxCounterLines]);

// The symbol a Symbols item pastes (the start of its text): 2 characters for items 2, 4,
// 8 and 12, 3 for item 6, else 1. Empty for an item outside 1 to 12.
void SymbolOfItem(const unsigned char* itemText, int16_t item, Str255 symbol);
