// Both dictionary readers over arbitrary bytes: a reader either accepts the file or
// returns its damage code, and an accepted main dictionary answers lookups safely.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sp_dictionaries.h"
#include "sp_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  int user = ReadUserDictionary(data, size, words);
  if (user != kSpellOk && user != kSpellInvalidUserDictionary) __builtin_trap();
  if (user == kSpellOk) (void)WriteUserDictionary(words);

  // The same bytes behind a main dictionary's magic, and as they are.
  for (int prefixed = 0; prefixed < 2; ++prefixed) {
    std::vector<uint8_t> bytes;
    if (prefixed) bytes.assign(kMainDictionaryMagic, kMainDictionaryMagic + 8);
    bytes.insert(bytes.end(), data, data + size);
    MainDictionary d;
    int main = ReadMainDictionary(std::move(bytes), d);
    if (main != kSpellOk && main != kSpellInvalidMainDictionary) __builtin_trap();
    if (main == kSpellOk) {
      (void)d.Contains("word");
      for (uint32_t i = 0; i < d.count && i < 64; ++i) (void)d.Word(i);
    }
  }
  return 0;
}
