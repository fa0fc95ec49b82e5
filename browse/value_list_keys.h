// What the keyboard does to a field shown as check boxes or radio buttons, apart from the
// field: moves in the grid the items are drawn in, the type-select prefix, and the lines of
// a field's text that the items stand for.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The items are drawn column by column, perColumn to a column, in columns columns; unknown
// (nothing recorded yet) while perColumn is 0.
struct CheckBoxGrid {
  int16_t perColumn;
  int16_t columns;
};

// Whether item n (1-based) may take the highlight: it exists, has text and is not a "-".
typedef bool (*GridItemUsable)(int16_t item, void* context);

// The item an arrow key (28 left, 29 right, 30 up, 31 down) moves the highlight to from
// start: columns and rows wrap both ways, items that may not take the highlight are passed
// over, and the move gives start back when it comes round to it. An unknown grid, a start
// of 0 or another key give start.
int16_t MoveInCheckBoxGrid(int16_t start, int16_t key, const CheckBoxGrid* grid,
                           GridItemUsable usable, void* context);

// Up to 19 characters typed in a row. A key later than the double-click time after the one
// before, or a 20th character, starts a new prefix.
constexpr int kTypeSelectLength = 19;
struct TypeSelectBuffer {
  unsigned char text[kTypeSelectLength + 1];  // counted
  uint32_t lastKey;                           // ticks
};
void AddTypeSelectKey(TypeSelectBuffer* buffer, unsigned char character, uint32_t now,
                      uint32_t doubleClickTicks);

// The item type-select highlights: searching from the item after highlighted to the last,
// then from the first, stopping when it comes back to highlighted, the first item whose key
// begins with prefix (both folded as the index folds them: capitals without accents, by the
// caller); highlighted when none does. keys[i] is item i + 1's key.
int16_t FindTypeSelectItem(const unsigned char* const* keys, int16_t count, int16_t highlighted,
                           ConstStr255Param prefix);

// Whether text (length bytes, lines joined by Return) has line as one of its lines, by the
// toolbox's international equality with case folded; the line's range from its first byte
// to the byte past it when it has.
bool FindLineInText(const unsigned char* text, int32_t length, ConstStr255Param line,
                    int32_t* start, int32_t* end);
// The range that removing the line at [start, end) deletes: with the Return before it, or
// the Return after it when it is the first line.
void LineRemovalRange(int32_t length, int32_t* start, int32_t* end);
