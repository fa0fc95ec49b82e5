// Thesaurus files (.mth) of our own format, made by tools/build_thesaurus.py: a header
// ("HVTHES01", u32 entries, u32 text size), an index of entries (u32 key offset, u16 key
// length, u32 answer offset, u16 answer length) sorted by the folded key, then the text.
// Every number is big-endian; every offset and length is checked when the file is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kThesaurusOk = 0;
constexpr int32_t kThesaurusNoFile = 3;      // the file cannot be opened
constexpr int32_t kThesaurusDamaged = 4;     // it is not a thesaurus of ours, or damaged
constexpr int32_t kThesaurusNotFound = 7;    // no such word: the answer lists its neighbours
constexpr int32_t kThesaurusUnknownCommand = 16;
constexpr int32_t kThesaurusBufferTooSmall = 17;
constexpr int32_t kThesaurusNotOpen = 80;

struct ThesaurusFile {
  std::vector<uint8_t> bytes;
  uint32_t entries = 0;
  size_t indexAt = 0, textAt = 0;
};

// 0, or kThesaurusDamaged (and `file` left empty).
int32_t ReadThesaurus(std::vector<uint8_t> bytes, ThesaurusFile& file);

// The answer for `word` (letters A-Z folded to lower case): its meanings as the dialog reads
// them; not found gives up to `neighbours` index words around where it would be, ", " apart.
int32_t LookUpSynonyms(const ThesaurusFile& file, std::string_view word, size_t neighbours, std::string* answer);
