/*
 * Checks a whole thesaurus image once, then searches it in place. ReadThesaurus takes over the
 * bytes and proves the sizes, ranges and order; LookUpSynonyms relies on this and reads offsets
 * without checking them again. Keys are views into the bytes, so they last only as long as the
 * ThesaurusFile keeps them.
 */
#include "th_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'H', 'V', 'T', 'H', 'E', 'S', '0', '1'};
constexpr size_t kHeaderSize = 16, kEntrySize = 12;

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Decoded field by field: the packed entry has answerAt at byte 6, where a struct laid over it
// would have padding.
struct Entry {
  uint32_t keyAt;
  uint16_t keyLength;
  uint32_t answerAt;
  uint16_t answerLength;
};

Entry EntryAt(const ThesaurusFile& f, uint32_t i) {
  const uint8_t* p = f.bytes.data() + f.indexAt + size_t(i) * kEntrySize;
  return {Get32(p), Get16(p + 4), Get32(p + 6), Get16(p + 10)};
}

// ASCII letters only; other bytes compare as unsigned values.
uint8_t Fold(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// Folded comparison, then bytes: the index's order.
int Compare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = Fold(uint8_t(a[i])), y = Fold(uint8_t(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

std::string_view Key(const ThesaurusFile& f, const Entry& e) {
  return {reinterpret_cast<const char*>(f.bytes.data() + f.textAt + e.keyAt), e.keyLength};
}

}  // namespace

int32_t ReadThesaurus(std::vector<uint8_t> bytes, ThesaurusFile& file) {
  file = ThesaurusFile{};
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return kThesaurusDamaged;
  const uint64_t entries = Get32(bytes.data() + 8), textSize = Get32(bytes.data() + 12);
  // In 64 bits the largest count and size cannot wrap; the exact match also refuses trailing
  // bytes.
  if (kHeaderSize + entries * kEntrySize + textSize != bytes.size()) return kThesaurusDamaged;
  ThesaurusFile f;
  f.bytes = std::move(bytes);
  f.entries = uint32_t(entries);
  f.indexAt = kHeaderSize;
  f.textAt = kHeaderSize + size_t(entries) * kEntrySize;
  std::string_view previous;
  for (uint32_t i = 0; i < f.entries; ++i) {
    const Entry e = EntryAt(f, i);
    // Widened for the same reason: 0xFFFFFFFF + 2 would be 1 in 32 bits and pass.
    if (e.keyLength == 0 || uint64_t(e.keyAt) + e.keyLength > textSize ||
        uint64_t(e.answerAt) + e.answerLength > textSize)
      return kThesaurusDamaged;
    const std::string_view key = Key(f, e);
    // Equal keys are allowed; a lookup finds the first of them.
    if (i > 0 && Compare(previous, key) > 0) return kThesaurusDamaged;  // lookups are binary searches
    previous = key;
  }
  file = std::move(f);
  return kThesaurusOk;
}

int32_t LookUpSynonyms(const ThesaurusFile& file, std::string_view word, size_t neighbours, std::string* answer) {
  answer->clear();
  // Entries before low sort below the word, those from high on do not; low may end at
  // file.entries.
  uint32_t low = 0, high = file.entries;
  while (low < high) {  // the first entry not below the word
    const uint32_t mid = low + (high - low) / 2;
    if (Compare(Key(file, EntryAt(file, mid)), word) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  if (low < file.entries) {
    const Entry e = EntryAt(file, low);
    if (Compare(Key(file, e), word) == 0) {
      answer->assign(reinterpret_cast<const char*>(file.bytes.data() + file.textAt + e.answerAt), e.answerLength);
      return kThesaurusOk;
    }
  }
  const uint32_t half = uint32_t(neighbours / 2);
  uint32_t first = low > half ? low - half : 0;
  const uint32_t end = std::min<uint64_t>(file.entries, uint64_t(first) + neighbours);
  // Near the end the window moves back to stay full: with 100 entries, 18 neighbours and low 98,
  // first goes from 89 to 82.
  if (end - first < neighbours && end >= neighbours) first = uint32_t(end - neighbours);
  for (uint32_t i = first; i < end; ++i) {
    if (!answer->empty()) answer->append(", ");
    answer->append(Key(file, EntryAt(file, i)));
  }
  return kThesaurusNotFound;
}
