// The spelling front-end's wrappers over a word list.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "module_binding.h"
#include "spelling_fakes.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

// Where this list cannot be opened, SpellingWordListPresent answers false and KnownWord knows no
// word, so tests that depend on real words have to ask first.
const char kWordList[] = "/usr/share/dict/american-english";

struct Speller {
  bool read = false;
  bool present = false;
  std::unordered_set<std::string> words;
  std::vector<fakes::SpellerLoad> loads;
  int unloads = 0;
  int tables = 0;
};

// Reads the list on the first call from anywhere and keeps it for the whole run. The read flag is
// set before the file is opened, so a missing list is not looked for again.
Speller& State() {
  static Speller s;
  if (!s.read) {
    s.read = true;
    // The list is UTF-8; the speller sees code page 1252, so accented words are converted.
    if (FILE* f = std::fopen(kWordList, "rb")) {
      char line[256];
      while (std::fgets(line, sizeof line, f)) {
        std::string w(line);
        while (!w.empty() && (w.back() == '\n' || w.back() == '\r')) w.pop_back();
        std::string out;
        for (size_t i = 0; i < w.size(); ++i) {
          unsigned char c = static_cast<unsigned char>(w[i]);
          if (c < 0x80) {
            out += char(c);
          } else if ((c & 0xE0) == 0xC0 && i + 1 < w.size()) {
            // Joins the low five bits of the lead byte with the low six of the next: C3 A9 gives 3
            // * 64 + 41 = 233, which is E9, the e with an acute accent in page 1252.
            unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(w[i + 1]) & 0x3F);
            ++i;
            out += code < 0x100 ? char(code) : '?';
          } else {
            // Longer sequences land here byte by byte, one question mark each. As '?' is no word
            // character, SpellerFindBadWord never cuts a word that would match such an entry.
            out += '?';
          }
        }
        s.words.insert(out);
      }
      std::fclose(f);
      s.present = !s.words.empty();
    }
  }
  return s;
}

// Letters and the apostrophe, in page 1252; D7 and F7 are the multiplication and division signs
// among the accented letters. Digits count as breaks.
bool IsWordChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

char Small(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return char(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return char(u + 32);
  return c;
}

}  // namespace

namespace fakes {
bool SpellingWordListPresent() { return State().present; }
// Tries the word as given, then with its first letter made small, so "House" is found through
// "house". The rest keeps its case: "HOUSE" is looked up as "hOUSE".
bool KnownWord(const std::string& word) {
  const auto& words = State().words;
  if (words.count(word)) return true;
  std::string lower = word;
  if (!lower.empty()) lower[0] = Small(lower[0]);
  return words.count(lower) > 0;
}
std::vector<SpellerLoad>& SpellerLoads() { return State().loads; }
int SpellerUnloads() { return State().unloads; }
int TypingTablesAlive() { return State().tables; }
// Clears the counts and the loads but keeps the word list, which would be slow to read again for
// each test.
void ResetSpeller() {
  State().loads.clear();
  State().unloads = 0;
  State().tables = 0;
}
}  // namespace fakes

// Opens no dictionary: a path counts as present when it is not empty. The load is recorded even
// when the answer is 1 for a lacking main path.
int32_t SpellerLoadSpell(const char* mainPath, const char* userPath, int32_t, int32_t,
                         uint8_t* mainPresent, uint8_t* userPresent, int32_t) {
  State().loads.push_back({mainPath ? mainPath : "", userPath ? userPath : ""});
  if (mainPresent) *mainPresent = mainPath && mainPath[0];
  if (userPresent) *userPresent = userPath && userPath[0];
  return mainPath && mainPath[0] ? 0 : 1;
}
int32_t SpellerUnloadSpell(uint8_t* mainPresent, uint8_t* userPresent) {
  ++State().unloads;
  if (mainPresent) *mainPresent = 0;
  if (userPresent) *userPresent = 0;
  return 0;
}
// Returns 1 at the first unknown word, with its offset and length, and 0 when there is none,
// leaving those two untouched. In "the 'qzx' cat", with "the" listed, it reports offset 5, length
// 3 and one word checked.
int32_t SpellerFindBadWord(const char* text, int32_t length, int32_t* wordsChecked,
                           int32_t* wordOffset, int32_t* wordLength, int32_t) {
  int32_t checked = 0;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  for (int32_t i = 0; i < length;) {
    // Leading apostrophes are passed over, so a word starts on a letter and trimming the closing
    // ones below cannot empty it.
    if (!IsWordChar(t[i]) || t[i] == '\'') {
      ++i;
      continue;
    }
    int32_t start = i;
    while (i < length && IsWordChar(t[i])) ++i;
    int32_t end = i;
    while (end > start && t[end - 1] == '\'') --end;
    std::string word(text + start, size_t(end - start));
    if (!fakes::KnownWord(word)) {
      if (wordsChecked) *wordsChecked = checked;
      if (wordOffset) *wordOffset = start;
      if (wordLength) *wordLength = end - start;
      return 1;
    }
    ++checked;
  }
  if (wordsChecked) *wordsChecked = checked;
  return 0;
}
uint16_t SpellerInitAYT(Handle* table) {
  *table = NewHandleClear(256);
  if (*table == nullptr) return 1;
  ++State().tables;
  return 0;
}
// Lowers the count only for a real table, so TypingTablesAlive returns to zero when each table
// made has been destroyed once.
int32_t SpellerDestroyAYT(Handle table) {
  if (table != nullptr) {
    DisposeHandle(table);
    --State().tables;
  }
  return 0;
}
namespace {
// The start of the last run of word or of break characters (the text in the Windows set).
int16_t LastRun(const unsigned char* text, int16_t length) {
  if (length <= 0) return 0;
  // The last character decides which kind of run is sought: "the cat" gives 4, the start of "cat",
  // and "the " gives 3, the start of the space.
  bool word = IsWordChar(text[length - 1]);
  int16_t i = int16_t(length - 1);
  while (i > 0 && IsWordChar(text[i - 1]) == word) --i;
  return i;
}
}  // namespace

// Both take the program's set and, as the wrappers do, see it in the Windows set.
int16_t SpellerFindLastWord(unsigned char* text, int16_t length, Handle) {
  // Converted in a copy, so the caller's text stays in the program's set. A negative length
  // becomes an empty copy, for which LastRun answers 0.
  std::string copy(reinterpret_cast<char*>(text), size_t(length > 0 ? length : 0));
  MapText(copy.data(), int32_t(copy.size()), 0);
  return LastRun(reinterpret_cast<const unsigned char*>(copy.data()), length);
}
int16_t SpellerSpellLastWord(unsigned char* text, int16_t length, int16_t* position,
                             int16_t* wordStart, int16_t* wordLength, Handle table) {
  std::string copy(reinterpret_cast<char*>(text), size_t(length > 0 ? length : 0));
  MapText(copy.data(), int32_t(copy.size()), 0);
  const unsigned char* t = reinterpret_cast<const unsigned char*>(copy.data());
  int16_t b = LastRun(t, length);
  (void)table;
  // Checks the word at *position, not the last run, which may still be growing. In "teh " with
  // position 0 the last run starts at 3, so "teh" is checked and position moves to 3; a second
  // call then stops here and leaves the outputs alone.
  if (*position >= b) return 0;
  int16_t start = *position, n = 0;
  while (start + n < length && IsWordChar(t[start + n])) ++n;
  std::string word(copy.data() + start, size_t(n));
  *wordStart = start;
  *wordLength = n;
  *position = b;
  // A position on a break gives n = 0 and no error, though position has still moved on.
  return n > 0 && !fakes::KnownWord(word) ? 1 : 0;
}

