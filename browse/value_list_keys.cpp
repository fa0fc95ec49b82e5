// Grid moves, type-select and lines of a field's text.
#include "value_list_keys.h"

#include <cstring>

#include "tb_text.h"

namespace {
constexpr int16_t kLeft = 28, kRight = 29, kUp = 30, kDown = 31;
constexpr unsigned char kReturn = 13;

// Meant for moves of one cell: anything below 0 gives the last index and anything past the end
// gives 0, with no remainder carried over.
int16_t Wrap(int16_t value, int16_t count) {
  if (value < 0) return int16_t(count - 1);
  if (value >= count) return 0;
  return value;
}
bool LineEquals(const unsigned char* bytes, ConstStr255Param line) {
  Str255 a, b;
  a[0] = line[0];
  // The bytes carry no count of their own, so the caller must have checked that line[0] of them
  // exist. Folding works on copies and leaves the field's text alone.
  std::memcpy(a + 1, bytes, line[0]);
  std::memcpy(b, line, size_t(line[0]) + 1);
  UpperString(a, 1);
  UpperString(b, 1);
  return IUEqualString(a, b) == 0;
}
}  // namespace

int16_t FindTypeSelectItem(const unsigned char* const* keys, int16_t count, int16_t highlighted,
                           ConstStr255Param prefix) {
  if (keys == nullptr || count <= 0 || prefix[0] == 0) return highlighted;
  // A highlight outside 0 to count starts the search at item 1.
  const int16_t from = highlighted >= 0 && highlighted <= count ? highlighted : 0;
  for (int16_t step = 1; step <= count; ++step) {
    // With 5 items and 3 highlighted the order is 4, 5, 1, 2, and the search ends on reaching 3.
    const int16_t item = int16_t((from + step - 1) % count + 1);
    if (item == highlighted) break;
    const unsigned char* key = keys[item - 1];
    // The length test comes first, so the comparison never reads past a key shorter than the
    // prefix.
    if (key != nullptr && key[0] >= prefix[0] &&
        IUMagIDString(key + 1, prefix + 1, prefix[0], prefix[0]) == 0)
      return item;
  }
  return highlighted;
}

int16_t MoveInCheckBoxGrid(int16_t start, int16_t key, const CheckBoxGrid* grid,
                           GridItemUsable usable, void* context) {
  if (grid == nullptr || grid->perColumn <= 0 || grid->columns <= 0 || start <= 0) return start;
  int16_t dc = 0, dr = 0;
  if (key == kLeft) dc = -1;
  else if (key == kRight) dc = 1;
  else if (key == kUp) dr = -1;
  else if (key == kDown) dr = 1;
  else return start;
  const int16_t r = grid->perColumn, c = grid->columns;
  // Items number down each column: with 4 to a column, item 6 is column 1, row 1, both counted
  // from 0.
  int16_t column = int16_t((start - 1) / r), row = int16_t((start - 1) % r);
  // A start outside the grid (a stale record): move from where it would wrap to.
  column = Wrap(column, c);
  // The walk visits at most every cell once before it comes round.
  for (int32_t steps = 0; steps < int32_t(r) * c + 1; ++steps) {
    column = Wrap(int16_t(column + dc), c);
    row = Wrap(int16_t(row + dr), r);
    const int16_t item = int16_t(r * column + row + 1);
    // An arrow changes only the row or only the column, so the walk circles one line of cells. A
    // start outside the grid is never met again, and then the step bound ends the walk.
    if (item == start) return start;
    if (usable == nullptr || usable(item, context)) return item;
  }
  return start;
}

void AddTypeSelectKey(TypeSelectBuffer* buffer, unsigned char character, uint32_t now,
                      uint32_t doubleClickTicks) {
  // The unsigned difference stays right when the tick count wraps past its maximum.
  if (uint32_t(now - buffer->lastKey) > doubleClickTicks || buffer->text[0] >= kTypeSelectLength)
    buffer->text[0] = 0;
  buffer->text[++buffer->text[0]] = character;
  buffer->lastKey = now;
}

bool FindLineInText(const unsigned char* text, int32_t length, ConstStr255Param line,
                    int32_t* start, int32_t* end) {
  if (text == nullptr && length > 0) return false;
  int32_t from = 0;
  // Running to i == length tests the last line, which has no Return after it; empty text therefore
  // counts as one empty line.
  for (int32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != kReturn) continue;
    const int32_t n = i - from;
    // Equal lengths are required first, which also keeps LineEquals inside the text.
    if (n == line[0] && LineEquals(text + from, line)) {
      if (start != nullptr) *start = from;
      if (end != nullptr) *end = i;
      return true;
    }
    from = i + 1;
  }
  return false;
}

void LineRemovalRange(int32_t length, int32_t* start, int32_t* end) {
  // Removing Red from the lines Red and Blue widens 0 to 3 into 0 to 4, leaving Blue. A line that
  // is the whole text has no Return to take, and its range stays.
  if (*start > 0) {
    --*start;
  } else if (*end < length) {
    ++*end;
  }
}
