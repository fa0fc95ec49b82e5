// The two dictionary files and their readers.
//
// Main dictionary (.msp), all numbers big-endian:
//   8 bytes magic "HVMSP1\r\n"; u32 word count; u32 language (1 US English);
//   count u32 offsets into the word area, in word order; the word area: each word a
//   length byte and that many bytes of code page 850. Words are sorted bytewise.
// User dictionary (.usp): 8 bytes magic "HVUSP1\r\n"; u32 word count; the words, each a
// length byte and its bytes.
// Readers check every count, offset and length against the file: a damaged main
// dictionary gives kSpellInvalidMainDictionary, a damaged user one
// kSpellInvalidUserDictionary, and nothing is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char kMainDictionaryMagic[8] = {'H', 'V', 'M', 'S', 'P', '1', '\r', '\n'};
constexpr char kUserDictionaryMagic[8] = {'H', 'V', 'U', 'S', 'P', '1', '\r', '\n'};
constexpr uint32_t kUserDictionaryMaxWords = 20000;

struct MainDictionary {
  std::vector<uint8_t> bytes;  // the whole file
  uint32_t count = 0;
  uint32_t language = 0;
  size_t indexAt = 0, wordsAt = 0;
  std::string_view Word(uint32_t i) const;
  bool Contains(std::string_view word) const;
};

// Takes the file's bytes; 0 and `out` filled, or kSpellInvalidMainDictionary.
int ReadMainDictionary(std::vector<uint8_t> bytes, MainDictionary& out);
// The words (sorted, unique) or kSpellInvalidUserDictionary.
int ReadUserDictionary(const uint8_t* data, size_t size, std::vector<std::string>& words);
std::vector<uint8_t> WriteUserDictionary(const std::vector<std::string>& words);
