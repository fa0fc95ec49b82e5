/*
 * Turns type codes, text templates and packed byte layouts into the short counted strings that a
 * field report prints. The functions keep no state between calls and write into the caller's
 * Str255 buffers, so they may be called in any order. Names come from one string list that holds
 * both types and kinds, while the parts of a lookup or range are cut out by fixed offsets and
 * clipped to their slots.
 */
#include "report_field_texts.h"

#include <algorithm>
#include <cstring>

#include "structure_catalog.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kTypeNames = 2;
constexpr int16_t kCalculationName = 6, kSummaryName = 7, kGlobalName = 9;
constexpr int16_t kByPopulation = 8;

// A Str255 from a component of length byte at, at most maximum characters.
void Component(const unsigned char* record, int at, int maximum, Str255 out) {
  const int n = std::min<int>(record[at], maximum);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, record + at + 1, size_t(n));
}

void Append(Str255 text, const unsigned char* more, size_t n) {
  // Text past 255 characters is dropped: with 250 already there, 5 of 10 new ones are added.
  const size_t room = size_t(255 - text[0]);
  n = std::min(n, room);
  std::memcpy(text + 1 + text[0], more, n);
  text[0] = uint8_t(text[0] + n);
}

}  // namespace

void FieldTypeText(uint8_t kind, uint8_t type, Str255 text) {
  Str255 typeName;
  GetIndString(typeName, kTypeNames, type);
  int16_t kindName = 0;
  if (kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation)
    kindName = kCalculationName;
  else if (kind == kFieldKindSummary)
    kindName = kSummaryName;
  else if (kind == kFieldKindGlobal)
    kindName = kGlobalName;
  // No kind name was chosen, so the type name stands alone without parentheses.
  if (kindName == 0) {
    std::memcpy(text, typeName, size_t(typeName[0]) + 1);
    return;
  }
  GetIndString(text, kTypeNames, kindName);
  Append(text, reinterpret_cast<const unsigned char*>(" ("), 2);
  Append(text, typeName + 1, typeName[0]);
  Append(text, reinterpret_cast<const unsigned char*>(")"), 1);
}

int16_t SummarySuffixItem(uint8_t summaryKind) {
  // Deviation is type 6 but takes item 8; the other types from 1 to 7 are their own item numbers.
  if (summaryKind == kSummaryDeviation) return kByPopulation;
  return summaryKind >= 1 && summaryKind <= 7 ? int16_t(summaryKind) : 0;
}

void SerialTemplate(Str255 text) {
  int lastZero = 0;
  // Stops one short of the end because the character after the caret is read too. An existing "^1"
  // leaves the template untouched.
  for (int i = 1; i < text[0]; ++i) {
    if (text[i] != '^') continue;
    if (text[i + 1] == '1') return;
    if (text[i + 1] == '0') lastZero = i + 1;
    ++i;
  }
  int zeros = 0;
  for (int i = 1; i < text[0]; ++i)
    if (text[i] == '^' && text[i + 1] == '0') ++zeros, ++i;
  // A single "^0" is the current value and stays: "^0, ^0" becomes "^0, ^1", but "^0" alone is
  // unchanged.
  if (zeros >= 2) text[lastZero] = '1';
}

void LookupComponents(const unsigned char* lookup, Str255 sourceField, Str255 relationshipId) {
  // The slots lie back to back: a count byte at 2 and five characters put the next count byte at
  // 8.
  Component(lookup, 2, 5, sourceField);
  Component(lookup, 8, 5, relationshipId);
}

void RangeBounds(const unsigned char* range, Str255 lower, Str255 upper) {
  // Here too the second slot follows the first: 1 + 1 + 63 = 65.
  Component(range, 1, 63, lower);
  Component(range, 65, 63, upper);
}
