// Checking words and text blocks, and making suggestions, in code page 850.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sp_dictionaries.h"

// What one check consults: the main dictionary, the open user dictionary, if any, and the
// words skipped during the current check (the open temporary dictionary), if any.
struct SpellLookup {
  const MainDictionary* main = nullptr;
  const std::vector<std::string>* user = nullptr;
  const std::vector<std::string>* skipped = nullptr;
};

// A word is known as written, or (Capitalised or all capitals) lower-cased, or (all
// capitals) Capitalised; an abbreviation with inner periods also when it is known
// with its final period or is made of single letters.
bool SpellWordKnown(const SpellLookup& lookup, std::string_view word, bool periodFollows = false);

struct TextBlockResult {
  bool found = false;       // a questionable word
  int offset = 0, length = 0;
  int32_t wordsChecked = 0;  // words checked before the questionable one (all, when none)
};
// Words are runs of letters with inner apostrophes and inner periods; a run with a
// digit is no word. Stops at the first unknown word, a NUL or `length`.
TextBlockResult SpellTextBlockIn(const SpellLookup& lookup, const uint8_t* text, int length);

// Suggestions: known words one edit away, then two, in the word's case; at most `limit`.
std::vector<std::string> SpellAlternates(const SpellLookup& lookup, std::string_view word, size_t limit);
