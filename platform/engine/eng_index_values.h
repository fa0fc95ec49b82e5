// What the finds, matches and sort keys share with the field indexes: the folding of texts,
// the words of a value, the byte forms of numbers and of day and second counts, and where a
// store's records and indexes lie below the level an id walks.
#pragma once
#include <string>
#include <vector>

#include "eng_internal.h"

namespace eng {

constexpr size_t kIndexValueMax = 63;

// Capitals without accents (Macintosh set), at most 63 bytes.
std::string FoldIndexText(const std::string& text);
// Runs of letters and digits, an apostrophe between two of them included.
std::vector<std::string> IndexWords(const std::string& text);
// Runs of spaces, tabs and returns made one space; none at either end.
std::string IndexWholeText(const std::string& text);
// 8 bytes whose byte order is the numbers' order.
std::string NumberIndexValue(double v);
// 4 bytes, sign bit flipped.
std::string CountIndexValue(int32_t v);
// The index of a field ({1}{field key} below base); 0 when there is none.
uint32_t IndexLevelOf(Store* s, uint32_t base, const std::string& field);
// The records ({5} below base); 0 when there are none.
uint32_t RecordsLevelOf(Store* s, uint32_t base);
// A stored value (a big record's chunks joined, at most about 4 KiB).
std::string StoredValueOf(Store* s, const Cell& c);

}  // namespace eng
