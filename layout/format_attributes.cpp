/*
 * Keeps a set of format attributes as one bit each, attribute 20 being bit 4 of byte 2; numbers
 * outside 0 to kFormatAttributeCount - 1 are ignored when added and reported as absent.
 */
#include "format_records.h"

#include <cstring>

void ClearAttributeSet(FormatAttributeSet* set) { std::memset(set->bits, 0, sizeof set->bits); }

void AddAttribute(FormatAttributeSet* set, FormatAttribute attribute) {
  if (attribute < 0 || attribute >= kFormatAttributeCount) return;
  set->bits[attribute / 8] = uint8_t(set->bits[attribute / 8] | (1 << (attribute % 8)));
}

// Both ends are included; a first above last adds nothing.
void AddAttributeRange(FormatAttributeSet* set, FormatAttribute first, FormatAttribute last) {
  for (FormatAttribute a = first; a <= last; ++a) AddAttribute(set, a);
}

Boolean AttributeInSet(const FormatAttributeSet* set, FormatAttribute attribute) {
  if (attribute < 0 || attribute >= kFormatAttributeCount) return false;
  return (set->bits[attribute / 8] >> (attribute % 8)) & 1;
}
