/*
 * Decides whether words are known, finds the first questionable one in a text and suggests
 * replacements for it. A lookup bundles the main, user and skipped words, and it is passed down
 * through each check, so nothing is kept between calls. The text scan cuts out words and asks the
 * same word test that single words go through, which tries other letter cases and initials.
 * Suggestions come from editing the word once, then twice, and keeping the results the
 * dictionaries hold.
 */
#include "sp_check.h"

#include <algorithm>
#include <set>

#include "sp_letters.h"

namespace {

// The user and skipped lists must be sorted, because binary search misses words in an unsorted
// one.
bool InDictionaries(const SpellLookup& lookup, std::string_view word) {
  if (lookup.main && lookup.main->Contains(word)) return true;
  if (lookup.user && std::binary_search(lookup.user->begin(), lookup.user->end(), word)) return true;
  if (lookup.skipped && std::binary_search(lookup.skipped->begin(), lookup.skipped->end(), word)) return true;
  return false;
}

// Capitals are forgiven, missing ones are not. "PARIS" is tried as "PARIS", "paris" and "Paris",
// but "paris" doesn't match an entry "Paris", and mixed case must match exactly.
bool KnownInSomeCase(const SpellLookup& lookup, std::string_view word) {
  if (InDictionaries(lookup, word)) return true;
  SpCase c = SpCaseOf(word);
  if (c == SpCase::Capitalised || c == SpCase::AllCapitals) {
    std::string lower = SpLowered(word);
    if (InDictionaries(lookup, lower)) return true;
    if (c == SpCase::AllCapitals && InDictionaries(lookup, SpInCase(lower, SpCase::Capitalised))) return true;
  }
  return false;
}

bool IsWordChar(uint8_t c) { return SpIsLetter(c) || SpIsDigit(c); }

// Every piece between periods is one letter: initials such as "U.S" or "e.g".
bool AllInitials(std::string_view word) {
  // Counts characters since the last period. "U.S" passes with 1 at the period and 1 at the end;
  // "U.S." would end on 0 and fail.
  size_t run = 0;
  for (char ch : word) {
    if (ch == '.') { if (run != 1) return false; run = 0; }
    else ++run;
  }
  return run == 1;
}

}  // namespace

bool SpellWordKnown(const SpellLookup& lookup, std::string_view word, bool periodFollows) {
  if (word.empty()) return true;
  if (KnownInSomeCase(lookup, word)) return true;
  // Abbreviations may be stored with their period, so "etc" before a period is also tried as
  // "etc.".
  if (periodFollows && KnownInSomeCase(lookup, std::string(word) + ".")) return true;
  // Without the search for a period, any single letter would pass as an initial.
  if (word.find('.') != std::string_view::npos && AllInitials(word)) return true;
  return false;
}

TextBlockResult SpellTextBlockIn(const SpellLookup& lookup, const uint8_t* text, int length) {
  TextBlockResult r;
  int end = 0;
  while (end < length && text[end] != 0) ++end;
  int i = 0;
  while (i < end) {
    if (!IsWordChar(text[i])) { ++i; continue; }
    int start = i;
    bool digit = false;
    while (i < end) {
      uint8_t c = text[i];
      if (IsWordChar(c)) { digit = digit || SpIsDigit(c); ++i; continue; }
      // An apostrophe or period belongs to the word only between word characters.
      if ((c == '\'' || c == '.') && i + 1 < end && IsWordChar(text[i + 1])) { ++i; continue; }
      break;
    }
    // Words containing a digit, such as "4th", are neither looked up nor counted.
    if (digit) continue;
    std::string_view word(reinterpret_cast<const char*>(text + start), static_cast<size_t>(i - start));
    bool periodFollows = i < end && text[i] == '.';
    if (!SpellWordKnown(lookup, word, periodFollows)) {
      r.found = true;
      r.offset = start;
      r.length = i - start;
      return r;
    }
    // Reached only by known words, so the count leaves out the questionable one.
    ++r.wordsChecked;
  }
  return r;
}

namespace {

// The letters edits may insert or substitute: those of the dictionary's words.
std::string EditAlphabet() {
  std::string letters = "abcdefghijklmnopqrstuvwxyz'";
  return letters;
}

// The order of the edits is the order of the suggestions. Results may repeat; the caller filters
// them. A three-letter lower-case word gives 2 swaps, 78 substitutions, 3 deletions and 108
// insertions, 191 in all.
void Edits1(const std::string& w, const std::string& alphabet, std::vector<std::string>& out) {
  for (size_t i = 0; i + 1 < w.size(); ++i) {  // transpositions first: the commonest slip
    std::string t = w;
    std::swap(t[i], t[i + 1]);
    out.push_back(t);
  }
  for (size_t i = 0; i < w.size(); ++i)
    for (char c : alphabet) {
      if (c == w[i]) continue;
      std::string t = w;
      t[i] = c;
      out.push_back(t);
    }
  for (size_t i = 0; i < w.size(); ++i) out.push_back(w.substr(0, i) + w.substr(i + 1));
  for (size_t i = 0; i <= w.size(); ++i)
    for (char c : alphabet) out.push_back(w.substr(0, i) + c + w.substr(i));
}

}  // namespace

std::vector<std::string> SpellAlternates(const SpellLookup& lookup, std::string_view word, size_t limit) {
  std::vector<std::string> result;
  if (word.empty() || word.size() > 40 || limit == 0) return result;
  SpCase wordCase = SpCaseOf(word);
  // Edits use lower-case letters, so the word is lowered first and its case put back in `offer`:
  // "TEH" becomes "teh", then "the", and is shown as "THE".
  std::string base = (wordCase == SpCase::Mixed) ? std::string(word) : SpLowered(word);
  const std::string alphabet = EditAlphabet();
  // Starting with the word itself keeps two edits that cancel out from suggesting it again.
  std::set<std::string> seen{base};
  auto offer = [&](const std::string& candidate) {
    if (result.size() >= limit || !seen.insert(candidate).second) return;
    std::string shown = wordCase == SpCase::Mixed ? candidate : SpInCase(candidate, wordCase);
    if (InDictionaries(lookup, candidate)) { result.push_back(shown); return; }
    // A proper name: the dictionary holds it Capitalised.
    std::string capital = SpInCase(candidate, SpCase::Capitalised);
    if (InDictionaries(lookup, capital))
      result.push_back(wordCase == SpCase::AllCapitals ? shown : capital);
  };
  std::vector<std::string> first;
  Edits1(base, alphabet, first);
  for (const std::string& c : first) offer(c);
  // Runs only while there is room, so words one edit away always come before those two away.
  if (result.size() < limit && base.size() > 1) {
    std::vector<std::string> second;
    for (const std::string& c : first) {
      second.clear();
      Edits1(c, alphabet, second);
      for (const std::string& d : second) {
        offer(d);
        // Leaves as soon as the list is full: for a three-letter lower-case word this pass would
        // otherwise go through 42,256 candidates.
        if (result.size() >= limit) return result;
      }
    }
  }
  return result;
}
