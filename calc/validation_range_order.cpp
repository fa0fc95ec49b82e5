// A validation range put in order before it is stored: bounds entered the wrong way round are
// swapped, compared by the field's own sort key, so that the range reads the way the field
// sorts (numbers by value, dates by day, text by its index language).
#include <cstring>

#include "file_record.h"
#include "sort_orders.h"
#include "structure_catalog.h"

namespace {
constexpr int kLowerBound = 2;   // Str63 after the length byte and a reserved byte
constexpr int kUpperBound = 66;  // Str63
constexpr int kBoundSize = 64;
constexpr uint8_t kBoundMax = 63;

int CompareKeys(ConstStr255Param a, ConstStr255Param b) {
  const int n = a[0] < b[0] ? a[0] : b[0];
  const int c = std::memcmp(a + 1, b + 1, size_t(n));
  if (c != 0) return c;
  return int(a[0]) - int(b[0]);
}
}  // namespace

void OrderValidationRange(FileRecord* file, ConstStr255Param fieldKey, StringPtr range) {
  unsigned char* lower = range + kLowerBound;
  unsigned char* upper = range + kUpperBound;
  if (lower[0] > kBoundMax) lower[0] = kBoundMax;
  if (upper[0] > kBoundMax) upper[0] = kBoundMax;
  // A range open at either end is no range: both bounds go.
  if (lower[0] == 0 || upper[0] == 0) {
    std::memset(lower, 0, kBoundSize);
    std::memset(upper, 0, kBoundSize);
    return;
  }
  if (!HasSortKey(file, fieldKey, upper)) return;
  Str255 lowerKey, upperKey;
  TextSortKey(file->settingsStore, fieldKey, lower, lowerKey);
  TextSortKey(file->settingsStore, fieldKey, upper, upperKey);
  if (CompareKeys(lowerKey, upperKey) <= 0) return;
  unsigned char held[kBoundSize];
  std::memcpy(held, lower, kBoundSize);
  std::memcpy(lower, upper, kBoundSize);
  std::memcpy(upper, held, kBoundSize);
}
