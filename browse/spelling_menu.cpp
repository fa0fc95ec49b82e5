// The Spelling menu (12): the four checks, the options, the dictionaries and the user
// dictionary, each through the spelling front-end.
#include <cstring>

#include "file_paths.h"
#include "file_record.h"
#include "help_ids.h"
#include "module_binding.h"
#include "spelling_check.h"
#include "spelling_dictionaries.h"
#include "spelling_session.h"
#include "spelling_typing.h"

namespace {
constexpr uint16_t kUserDictionaryHelp = 61700;

void SpecPath(const FileSpec& spec, char* path) {
  path[0] = 0;
  if (spec.name[0] != 0 && FileSpecToPath(spec, path) <= 0) path[0] = 0;
}

// The choice made in a dialog kept: unusable dictionaries replaced by the defaults, the
// file's record stored and the speller prepared again with the new choice.
void KeepChoice(FileRecord* file, SpellingDictionaries* settings) {
  AdoptDictionarySettings(settings);
  StoreFileSpellingSettings(file);
  UnloadSpeller();
  PrepareFileSpelling(file, true);
}

void SpellingOptionsCommand(FileRecord* file) {
  SpellingDictionaries* settings = FileSpellingSettings(file);
  int16_t mode = settings->typingCheck, placement = settings->placement;
  if (SpellerSpellingOptions(&mode, &placement) == 0) return;
  if (mode == kTypingCheckBeep || mode == kTypingCheckFlash || mode == kTypingCheckOff) settings->typingCheck = mode;
  if (placement == kPlacementAutomatic || placement == kPlacementUser) settings->placement = placement;
  KeepChoice(file, settings);
}

// The front-end's paths go through the same rule as a file's own: a path that is not an
// existing local dictionary of its kind is not taken.
void SelectDictionariesCommand(FileRecord* file) {
  SpellingDictionaries* settings = FileSpellingSettings(file);
  char mainPath[kFileSpecPathRoom], userPath[kFileSpecPathRoom];
  SpecPath(settings->mainDictionary, mainPath);
  SpecPath(settings->userDictionary, userPath);
  int16_t first = 0, second = 0;
  SpellerInstallDictionaries(mainPath, userPath, &first, &second, Speller.loaded, 0);
  mainPath[kFileSpecPathRoom - 1] = userPath[kFileSpecPathRoom - 1] = 0;
  SpellingDictionaries chosen = *settings;
  if (mainPath[0] == 0) std::memset(&chosen.mainDictionary, 0, sizeof chosen.mainDictionary);
  else PathToFileSpec(mainPath, chosen.mainDictionary);
  if (userPath[0] == 0) std::memset(&chosen.userDictionary, 0, sizeof chosen.userDictionary);
  else PathToFileSpec(userPath, chosen.userDictionary);
  *settings = chosen;
  KeepChoice(file, settings);
}
}  // namespace

void EditUserDictionaryCommand(FileRecord* file) {
  if (file == nullptr) return;
  SpellingDictionaries* settings = FileSpellingSettings(file);
  char mainPath[kFileSpecPathRoom], userPath[kFileSpecPathRoom];
  SpecPath(settings->mainDictionary, mainPath);
  SpecPath(settings->userDictionary, userPath);
  uint8_t mainPresent = Speller.mainPresent, userPresent = Speller.userPresent;
  PushHelpContext(kUserDictionaryHelp);
  SpellerEditUserDictionary(mainPath, userPath, 0, 0, &mainPresent, &userPresent, Speller.loaded ? 0 : 1, 0);
  PopHelpContext();
  if (Speller.loaded) {
    Speller.mainPresent = mainPresent != 0;
    Speller.userPresent = userPresent != 0;
  }
}

void SpellingMenuCommand(FileRecord* file, int16_t item) {
  if (file == nullptr) return;
  switch (item) {
    case 1: CheckSpelling(file, kSpellSelection); break;
    // In Layout mode Check Record checks the layout's text.
    case 2: CheckSpelling(file, file->mode == kLayoutMode ? kSpellLayoutText : kSpellRecord); break;
    case 3: CheckSpelling(file, kSpellAllRecords); break;
    case 5: CheckSpelling(file, kSpellCorrectWord); break;
    case 6: SpellingOptionsCommand(file); break;
    case 8: SelectDictionariesCommand(file); break;
    case 9: EditUserDictionaryCommand(file); break;
    default: break;
  }
}
