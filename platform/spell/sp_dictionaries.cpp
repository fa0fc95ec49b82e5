/*
 * Turns dictionary files held in memory into searchable words, and writes user words back out as
 * file bytes. A main dictionary stays in its raw form: ReadMainDictionary checks the offsets,
 * lengths and word order once, and Word and Contains then follow the index without checking again,
 * so they rely on bytes that passed it. User words are copied out of the file into a sorted vector
 * instead.
 */
#include "sp_dictionaries.h"

#include <algorithm>
#include <cstring>

#include "sp_errors.h"

namespace {

uint32_t ReadBig32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void AppendBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

// i must be below count. The view points into bytes, so it is valid only while that vector stays
// unchanged.
std::string_view MainDictionary::Word(uint32_t i) const {
  uint32_t at = ReadBig32(bytes.data() + indexAt + 4 * size_t{i});
  const uint8_t* p = bytes.data() + wordsAt + at;
  return {reinterpret_cast<const char*>(p + 1), p[0]};
}

bool MainDictionary::Contains(std::string_view word) const {
  uint32_t lo = 0, hi = count;
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    std::string_view w = Word(mid);
    if (w == word) return true;
    // The range is half open: with count 5 the first probe is 2, and a word sorting after it is
    // sought in 3 to 4.
    if (w < word) lo = mid + 1; else hi = mid;
  }
  return false;
}

int ReadMainDictionary(std::vector<uint8_t> bytes, MainDictionary& out) {
  const size_t size = bytes.size();
  if (size < 16 || std::memcmp(bytes.data(), kMainDictionaryMagic, 8) != 0)
    return kSpellInvalidMainDictionary;
  uint32_t count = ReadBig32(bytes.data() + 8);
  // Dividing the room left keeps a huge count from passing: a 24-byte file holds at most two
  // offsets.
  if (count > (size - 16) / 4) return kSpellInvalidMainDictionary;
  size_t indexAt = 16, wordsAt = 16 + 4 * size_t{count};
  size_t area = size - wordsAt;
  std::string_view previous;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at = ReadBig32(bytes.data() + indexAt + 4 * size_t{i});
    if (at >= area) return kSpellInvalidMainDictionary;
    uint8_t len = bytes[wordsAt + at];
    // at is below area here, so the subtraction cannot wrap.
    if (len == 0 || len > area - at - 1) return kSpellInvalidMainDictionary;
    std::string_view w(reinterpret_cast<const char*>(bytes.data() + wordsAt + at + 1), len);
    // Strict order also refuses duplicate words.
    if (i > 0 && !(previous < w)) return kSpellInvalidMainDictionary;  // lookups need order
    previous = w;
  }
  // out is written only after the last word has passed, so a refused file leaves it untouched.
  out.language = ReadBig32(bytes.data() + 12);
  out.count = count;
  out.indexAt = indexAt;
  out.wordsAt = wordsAt;
  out.bytes = std::move(bytes);
  return kSpellOk;
}

int ReadUserDictionary(const uint8_t* data, size_t size, std::vector<std::string>& words) {
  if (size < 12 || std::memcmp(data, kUserDictionaryMagic, 8) != 0) return kSpellInvalidUserDictionary;
  uint32_t count = ReadBig32(data + 8);
  // A word takes at least one byte, so this bounds the loop before anything is read.
  if (count > kUserDictionaryMaxWords || count > size - 12) return kSpellInvalidUserDictionary;
  std::vector<std::string> read;
  size_t at = 12;
  for (uint32_t i = 0; i < count; ++i) {
    if (at >= size) return kSpellInvalidUserDictionary;
    uint8_t len = data[at++];
    if (len == 0 || len > size - at) return kSpellInvalidUserDictionary;
    read.emplace_back(reinterpret_cast<const char*>(data + at), len);
    at += len;
  }
  if (at != size) return kSpellInvalidUserDictionary;
  std::sort(read.begin(), read.end());
  read.erase(std::unique(read.begin(), read.end()), read.end());
  words = std::move(read);
  return kSpellOk;
}

std::vector<uint8_t> WriteUserDictionary(const std::vector<std::string>& words) {
  std::vector<uint8_t> out(kUserDictionaryMagic, kUserDictionaryMagic + 8);
  AppendBig32(out, static_cast<uint32_t>(words.size()));
  for (const std::string& w : words) {
    out.push_back(static_cast<uint8_t>(w.size()));
    out.insert(out.end(), w.begin(), w.end());
  }
  return out;
}
