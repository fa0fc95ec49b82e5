/*
 * Searches and extends the length-prefixed lists in place. Both lookups use the same bounded walk,
 * which stops at the first text that does not fit. To add a pair, the caller asks SizeWithPair,
 * which writes nothing, provides a block of that size holding the list, then calls AppendPair,
 * which checks no sizes itself.
 */
#include "sp_word_pairs.h"

#include <cstring>

namespace {

// Walks length-prefixed texts in [2, total) of a block of `blockSize` bytes.
struct TextWalk {
  const uint8_t* list;
  size_t end;
  size_t at = 2;
  bool Next(std::string_view* text) {
    if (at >= end) return false;
    const size_t n = list[at];
    if (at + 1 + n > end) return false;  // damaged: stop
    *text = std::string_view(reinterpret_cast<const char*>(list + at + 1), n);
    at += 1 + n;
    return true;
  }
};

TextWalk Walk(const uint8_t* list, size_t blockSize) {
  // A null list, a block under 2 bytes or a total of 2 or less puts the end at or before the
  // walk's start, so no text is returned.
  size_t total = list && blockSize >= 2 ? WordListTotal(list) : 0;
  if (total > blockSize) total = blockSize;
  return TextWalk{list, total};
}

}  // namespace

uint16_t WordListTotal(const uint8_t* list) { return uint16_t(list[0] | list[1] << 8); }

void InitWordList(uint8_t* list) {
  list[0] = 2;
  list[1] = 0;
  list[2] = 0;
}

bool FindReplacement(const uint8_t* list, size_t blockSize, std::string_view word, std::string* replacement) {
  TextWalk walk = Walk(list, blockSize);
  std::string_view replaced, with;
  // Texts are taken two at a time, so a replacement is not compared as a replaced word. The first
  // matching pair wins.
  while (walk.Next(&replaced) && walk.Next(&with)) {
    if (replaced.size() == word.size() && std::memcmp(replaced.data(), word.data(), word.size()) == 0) {
      replacement->assign(with);
      return true;
    }
  }
  return false;
}

bool FindListedWord(const uint8_t* list, size_t blockSize, std::string_view word) {
  TextWalk walk = Walk(list, blockSize);
  std::string_view listed;
  while (walk.Next(&listed))
    if (listed.size() == word.size() && std::memcmp(listed.data(), word.data(), word.size()) == 0) return true;
  return false;
}

size_t SizeWithPair(const uint8_t* list, std::string_view word, std::string_view replacement) {
  if (word.size() > 255 || replacement.size() > 255) return 0;
  // The 2 is for the two length bytes: adding "teh" and "the" to an empty list gives 2 + 2 + 6 =
  // 10, and 11 with the NUL.
  const uint32_t total = uint32_t(WordListTotal(list)) + 2 + uint32_t(word.size() + replacement.size());
  return total > kLongestWordList ? 0 : size_t(total) + 1;
}

void AppendPair(uint8_t* list, std::string_view word, std::string_view replacement) {
  size_t at = WordListTotal(list);
  // Writing starts on the old NUL, which the first length byte replaces.
  for (std::string_view text : {word, replacement}) {
    list[at++] = uint8_t(text.size());
    std::memcpy(list + at, text.data(), text.size());
    at += text.size();
  }
  list[0] = uint8_t(at);
  list[1] = uint8_t(at >> 8);
  list[at] = 0;
}
