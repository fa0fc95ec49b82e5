// The spelling front-end's wrappers as a speller over Debian's word list
// (/usr/share/dict/american-english): a word is known when the list holds it as written or
// with its first letter made small. What was loaded is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tb_types.h"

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

// The front-end's dialogs (fake_spelling_dialogs.cpp); ResetSpellDialogs forgets them.
void ResetSpellDialogs();
// The Spelling dialog: what it was opened and run with, and each word the program delivered
// with the replace-disabled flag it set in the dialog record.
struct SpellDialogRun {
  int32_t learn = 0, automatic = 0, contextShown = 0;
  Rect openedAt{};
  std::string label;
  int32_t wordCount = 0, questionable = 0, countEveryWord = 0, useSkipDictionary = 0;
  std::vector<std::string> words;
  std::vector<int32_t> replaceDisabled;
  bool closed = false, disposed = false;
};
std::vector<SpellDialogRun>& SpellDialogRuns();
// The user's answer to each word: a replacement, "" to skip it; nil skips every word. Runs
// after the program delivered the word.
std::function<std::string(const std::string& word)>& SpellDialogAnswer();
// What the dialog hands back when it is closed.
void SetSpellDialogClose(Rect rect, uint8_t contextShown);
// Spelling Options: the values the user leaves (result 1 when changed).
void SetSpellingOptionsAnswer(int16_t mode, int16_t placement);
// Select Dictionaries: the paths the user chooses; how often it ran.
void SetInstallDictionariesAnswer(const std::string& mainPath, const std::string& userPath);
int InstallDictionariesRuns();
struct EditUserDictionaryCall {
  std::string mainPath, userPath;
  int32_t ownSession;
};
std::vector<EditUserDictionaryCall>& EditUserDictionaryCalls();
}  // namespace fakes
