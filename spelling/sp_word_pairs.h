// The Spelling dialog's replace-all list (pairs: replaced word, replacement) and skip-all
// list (words), each a block: u16 total length in bytes (little-endian, counting these two;
// 2 when empty), then length-prefixed texts, then one NUL. Lookups compare lengths, then
// bytes; every length is checked against the total and the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kLongestWordList = 65535;
constexpr size_t kEmptyWordListSize = 3;  // the total and the NUL

uint16_t WordListTotal(const uint8_t* list);
void InitWordList(uint8_t* list);
// The replacement stored for `word`.
bool FindReplacement(const uint8_t* list, size_t blockSize, std::string_view word, std::string* replacement);
bool FindListedWord(const uint8_t* list, size_t blockSize, std::string_view word);
// The block size after adding a pair; 0 when the total would pass 65535 or a text is over
// 255 characters (nothing is added then).
size_t SizeWithPair(const uint8_t* list, std::string_view word, std::string_view replacement);
// Adds the pair; the block must hold SizeWithPair bytes.
void AppendPair(uint8_t* list, std::string_view word, std::string_view replacement);
