// Prints the words the speller flags in a text read from standard input (Windows
// character set), one a line, the way SP_FindBadWord walks a text: clean a copy, let
// the engine find the next questionable word, go on after it.
// Usage: spell_text_tool MAIN.msp [--suggest]   (--suggest: each input line is a word;
// prints its suggestions, tab-separated)
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "hvspell.h"
#include "sp_char_map.h"
#include "sp_text_cleaning.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  alignas(4) uint8_t context[kSpellContextSize] = {};
  if (OpenMainDictionary(context, argv[1], 30000) != 0) return 3;
  uint8_t map[kSpellerCharMapSize];
  BuildSpellerCharMap(map);
  SetSpellerCharMap(context, map);
  if (argc > 2 && std::strcmp(argv[2], "--suggest") == 0) {
    std::string word;
    while (std::getline(std::cin, word)) {
      char block[64];
      std::cout << word;
      for (int rc = GetFirstAlternate(context, word.c_str(), block, nullptr); rc == 15;
           rc = GetNextAlternate(context, word.c_str(), block, nullptr))
        std::cout << '\t' << block;
      std::cout << '\n';
    }
  } else {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> copy(text.begin(), text.end());
    CleanTextForSpelling(copy.data(), static_cast<int>(copy.size()));
    size_t at = 0;
    while (at < copy.size()) {
      int32_t offset = 0, length = 0, state = 0;
      const char* rest = reinterpret_cast<const char*>(copy.data() + at);
      if (!SpellTextBlock(context, rest, static_cast<int32_t>(copy.size() - at), &offset, &length, &state, nullptr))
        break;
      std::cout << text.substr(at + size_t(offset), size_t(length)) << '\n';
      at += size_t(offset + length);
    }
  }
  CloseMainDictionary(context);
  return 0;
}
