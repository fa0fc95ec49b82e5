// The spelling front-end's wrappers as a speller over Debian's word list
// (/usr/share/dict/american-english): a word is known when the list holds it as written or
// with its first letter made small. What was loaded is recorded.
#pragma once

#include <string>
#include <vector>

namespace fakes {
// False when the word list is not installed.
bool SpellingWordListPresent();
bool KnownWord(const std::string& word);  // Windows character set
struct SpellerLoad {
  std::string mainPath, userPath;
};
std::vector<SpellerLoad>& SpellerLoads();
int SpellerUnloads();
int TypingTablesAlive();
void ResetSpeller();
}  // namespace fakes
