/*
 * Turns a mode and its numbers into positioned label and number lines, and cuts a symbol from the
 * start of a menu item's text. Both work on the arguments alone.
 */
#include "status_counters.h"

#include <cstring>

#include "file_record.h"

namespace {
constexpr int16_t kRecordsLabel = 1, kRequestsLabel = 2, kFoundLabel = 4, kFirstSortLabel = 5;
constexpr int16_t kLayoutsLabel = 8, kPagesLabel = 9;

int16_t SortLabel(uint8_t sortState) {
  // A state above kSemiSorted gets the unsorted label.
  return int16_t(kFirstSortLabel + (sortState <= kSemiSorted ? sortState : kUnsorted));
}
}  // namespace

int CounterLinesFor(const CounterInput& in, CounterLine out[kMaxCounterLines]) {
  int n = 0;
  // No bound is checked here: Browse with a found subset is the longest case and fills exactly the
  // five entries of kMaxCounterLines.
  auto add = [&](int16_t line, int16_t label, int32_t number) { out[n++] = {line, label, number}; };
  switch (in.mode) {
    case kBrowseMode:
      add(0, kRecordsLabel, 0);
      add(1, 0, in.recordCount);
      if (in.foundSubset) {
        add(3, kFoundLabel, 0);
        add(4, 0, in.foundCount);
        add(6, SortLabel(in.sortState), 0);
      } else {
        add(3, SortLabel(in.sortState), 0);
      }
      break;
    case kFindMode:
      add(0, kRequestsLabel, 0);
      add(1, 0, in.requestCount);
      break;
    case kLayoutMode:
      add(0, kLayoutsLabel, 0);
      add(1, 0, in.layoutCount);
      break;
    case kPreviewMode:
      add(0, kPagesLabel, 0);
      add(1, 0, in.pageCount < 0 ? -1 : in.pageCount);
      break;
    default:
      break;
  }
  return n;
}

void SymbolOfItem(const unsigned char* itemText, int16_t item, Str255 symbol) {
  symbol[0] = 0;
  if (!itemText || item < 1 || item > kSymbolCount) return;
  int length = 1;
  if (item == 2 || item == 4 || item == 8 || item == 12) length = 2;
  if (item == 6) length = 3;
  // A text shorter than its symbol is copied only as far as it goes.
  if (length > itemText[0]) length = itemText[0];
  symbol[0] = uint8_t(length);
  std::memcpy(symbol + 1, itemText + 1, size_t(length));
}
